// The year-to-date figures of an employee after a pay, as the earnings
// register and the cheque stub print them: the quarter's of the pay and the
// year's, read once from the record's text numbers (and the two deduction
// singles the register prints). A run keeps these for every entry it has
// worked out, not the whole record.
#pragma once

#include "files/ytd.h"

namespace payroll {

struct YtdFigures {
  YtdFigures() = default;
  // Of the quarter `quarter` (1 to 4 for the pay date's quarter;
  // PayrollError err::kInternal otherwise) and of the year.
  YtdFigures(const YtdRecord& ytd, int quarter);

  // The quarter to date.
  double gross_q = 0, federal_tax_q = 0, fica_q = 0, state_tax_q = 0, sdi_q = 0, tips_q = 0,
         meals_q = 0;
  // The year to date.
  double gross = 0, federal_tax = 0, fica = 0, state_tax = 0, sdi = 0, tips = 0, meals = 0;
  float deduction_3 = 0, deduction_4 = 0;  // Deduction3Ytd, Deduction4Ytd
  bool operator==(const YtdFigures&) const = default;
};

}  // namespace payroll
