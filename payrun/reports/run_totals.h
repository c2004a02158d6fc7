// The run totals: sums the run's check adds up from the pay of its entries
// (period.h), read by the totals page, the deposit requirements and the
// general-ledger summary. They grow
// by the amounts of each pay without further rounding.
#pragma once

#include <array>

namespace payroll {

// The sums every group keeps: this run's, the company's quarter to date and
// its year to date.
struct CompanyTotals {
  double gross_pay = 0;
  double federal_tax = 0;
  double fica_tax = 0;
  double state_tax = 0;
  double sdi_tax = 0;
  double tips = 0;
  double meals = 0;
  std::array<double, 4> deductions{};  // deductions 1 to 4
  double total_deductions = 0;
};

// This run's sums: those of every group, and what is kept of this run only.
struct CurrentRunTotals : CompanyTotals {
  double regular_pay = 0;
  double overtime_pay = 0;  // overtime plus double time
  double bonus_pay = 0;
  double net_pay = 0;
  double futa_wages = 0;
  double sui_wages = 0;
};

struct RunTotals {
  CurrentRunTotals current;
  CompanyTotals quarter_to_date;
  CompanyTotals year_to_date;
  std::array<double, 4> futa_wages_by_quarter{};  // quarters 1 to 4
  double futa_wages_ytd = 0;
};

}  // namespace payroll
