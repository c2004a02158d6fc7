// The year-to-date figures of an employee after a pay, as the earnings
// register and the cheque stub print them: every quarter's and the year's,
// read once from the record's text numbers (and the two deduction singles
// the register prints). A run keeps these for every entry it has worked
// out, not the whole record.
#pragma once

#include <array>

#include "files/ytd.h"

namespace payroll {

struct YtdFigures {
  YtdFigures() = default;
  // Not explicit: whoever holds the record prints from it as from its
  // figures.
  YtdFigures(const YtdRecord& ytd);  // NOLINT(google-explicit-constructor)

  // Quarters 1 to 4 at 0 to 3.
  std::array<double, 4> gross_q{}, federal_tax_q{}, fica_q{}, state_tax_q{}, sdi_q{}, tips_q{},
      meals_q{};
  double gross = 0, federal_tax = 0, fica = 0, state_tax = 0, sdi = 0, tips = 0, meals = 0;
  float deduction_3 = 0, deduction_4 = 0;  // Deduction3Ytd, Deduction4Ytd
  bool operator==(const YtdFigures&) const = default;
};

}  // namespace payroll
