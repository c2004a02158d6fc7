// The 1989 payroll-tax limits of a pay: the employee's FICA and SDI with
// their annual caps, the wages of the pay that count towards FUTA and SUI,
// and the quarter and year-to-date update of the employee. The rates and
// wage bases are those of frame/rules89.h.
#pragma once

#include <string_view>

#include "files/emp.h"
#include "files/ytd.h"
#include "payrun/pay/pay_result.h"
#include "frame/rules89.h"

namespace payroll {

struct FicaSdi {
  double fica_tax = 0;
  double sdi_tax = 0;
};

// FICA and SDI of the pay before the caps: an amount entered for the pay
// when its field is not blank, else 7.51% of (gross - meals) when FicaFlag
// is "Y" and 0.9% of gross when SdiFlag is "Y". Unrounded.
FicaSdi FicaAndSdiOfPay(double gross_pay, double meals, const EmployeeRecord& employee,
                        std::string_view fica_override, std::string_view sdi_override);

struct WageLimits {
  double fica_tax = 0;  // capped, unrounded
  double sdi_tax = 0;
  double futa_wages = 0;  // unrounded; negative in a void
  double sui_wages = 0;
};

// Caps FICA and SDI against the year to date and works out the FUTA and SUI
// wages of the pay. FUTA wages follow the FICA flag (none when it is "N"),
// SUI wages the SDI flag (only when it is "Y"); a contractor has neither.
// A pay below zero (a void) takes back FUTA/SUI wages: all of it, unless
// the year's wages had reached the base, when only what the void brings
// the gross below the base is taken back.
WageLimits ApplyWageLimits(double gross_pay, double meals, double fica_tax, double sdi_tax,
                           const EmployeeRecord& employee, const YtdRecord& ytd);

// Adds the pay into quarter q (1 to 4) and the year of the year-to-date
// record: the text totals through AmountText, the deduction singles through
// AddToSingle, and the quarter's weeks worked by the pay frequency (capped
// at 99, the most the 2-character counter holds). Returns the new record and
// leaves the given one alone; a total that no longer fits its field (or a
// deduction single too large to hold the cent) throws PayrollError naming
// the employee and the field.
YtdRecord UpdateYearToDate(YtdRecord ytd, const PayResult& pay, int quarter);

}  // namespace payroll
