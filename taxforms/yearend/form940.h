// The 940 facsimile: the federal annual unemployment (FUTA) tax return.
// One page on plain paper, printed even when no employee is on it.
//
// On the return: every record that is not a contractor's (ContractorFlag
// "1") and whose FicaFlag is "Y" (the payroll run keeps no FUTA wages for an
// employee outside social security). Part I works from the payments: the
// year's gross, the meals exempt from FUTA, and the part of each employee's
// wages (gross less meals) above the 7000 FUTA wage limit; what is left is
// the taxable wages, taxed at 0.008 in Part II. Part IV taxes the FUTA wages
// the payroll run kept, quarter by quarter; the two need not agree.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "frame/common.h"
#include "taxforms/report_io.h"

namespace payroll {

struct Form940Totals {
  double total_payments = 0;        // GrossYtd
  double meals = 0;                 // MealsYtd
  double payments_above_limit = 0;  // GrossYtd - MealsYtd beyond 7000, per employee
  std::array<double, 4> futa_wages_q{};
  double futa_wages = 0;            // FutaWagesYtd
  double sui_wages = 0;             // SuiWagesYtd

  double ExemptPayments() const { return meals + payments_above_limit; }
  double TaxableWages() const { return total_payments - meals - payments_above_limit; }
};

// True for a record on the 940: FicaFlag "Y" and not a contractor.
bool On940(const EmployeeYear& e);

Form940Totals TotalsOf940(std::span<const EmployeeYear> employees);

// The page, before its form feed.
void AddForm940Lines(LineBlock& lines, const Form940Totals& totals, const CommonBlock& common);

// Year-end menu item 5: the 940 of records 1 to the employee count (read
// again from the control file).
void PrintForm940(ReportIo& io);

}  // namespace payroll
