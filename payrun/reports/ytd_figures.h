// The year-to-date figures of an employee after a pay, as the earnings
// register and the cheque stub print them: the pay's quarter and the year,
// read once from the record's text numbers (and the two deduction singles
// the register prints). A run keeps these for every entry it has worked
// out, not the whole record.
#pragma once

#include "files/ytd.h"

namespace payroll {

struct YtdFigures {
  int quarter = 1;  // of the quarter figures, 1 to 4
  double gross_q = 0, federal_tax_q = 0, fica_q = 0, state_tax_q = 0, sdi_q = 0, tips_q = 0,
         meals_q = 0;
  double gross = 0, federal_tax = 0, fica = 0, state_tax = 0, sdi = 0, tips = 0, meals = 0;
  float deduction_3 = 0, deduction_4 = 0;  // Deduction3Ytd, Deduction4Ytd
  bool operator==(const YtdFigures&) const = default;
};

// The figures of `ytd` for quarter 1 to 4 (std::invalid_argument otherwise).
YtdFigures YtdFiguresOf(const YtdRecord& ytd, int quarter);

}  // namespace payroll
