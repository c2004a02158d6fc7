// Form 941 facsimile with its deposit schedule (record of federal tax
// liability) for one quarter.
//
// The figures are pure: the quarter totals come from the employee master
// and year-to-date records, the deposit schedule from the tax deposit
// accumulator record and line 14. The page is printed from both.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "files/tax.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "taxforms/report_io.h"

namespace payroll {

// An employee's taxable social security wages and tips of one quarter.
struct SocialSecuritySplit {
  double wages = 0;
  double tips = 0;
};

// Splits the quarter's wages (gross less meals, tips included) and tips
// against the wage base, with the wages and tips through the end of the
// quarter. Wages come first in the base: tips are taxable only in what the
// wages leave. The quarter never takes more than the base leaves after the
// earlier quarters.
SocialSecuritySplit SocialSecurityOfQuarter(const YtdRecord& ytd, int quarter);

// The amounts of lines 1a to 16.
struct Form941Figures {
  int quarter = 1;
  long count_1a = 0;          // employees paid in the quarter, contractors not counted
  double wages = 0;           // line 2: wages less meals, less the 401(k) plan deductions
  double income_tax = 0;      // lines 3 and 5
  double ss_wages = 0;        // line 6
  double ss_wages_tax = 0;
  double ss_tips = 0;         // line 7a
  double ss_tips_tax = 0;
  double ss_tax = 0;          // lines 8 and 10
  double total_taxes = 0;     // lines 14 and 16
};

// The totals of the employees paid in the quarter (GrossQ not zero) who are
// not contractors. Social security wages and tips only of those whose
// FicaFlag is "Y"; a deduction 3 or 4 comes off line 2 only when its name
// holds "401".
Form941Figures Form941FiguresOf(const CommonBlock& common,
                                const std::vector<EmployeeYear>& employees, int quarter);

// The eighth-monthly period (1 to 8) a day of the month falls in, 0 for a
// day below 1.
int DepositPeriodOfDay(int day);

// The record of federal tax liability: 8 periods by the 3 months of the
// quarter in whole cents, and the liability of each month, the sum of its
// periods.
struct DepositSchedule {
  std::array<std::array<double, 3>, 8> cells{};  // [period - 1][month - 1]
  std::array<double, 3> monthly{};
  double Total() const { return monthly[0] + monthly[1] + monthly[2]; }
};

// Puts every week entry of the quarter into the cell of its pay date (two
// entries of one cell add up), then brings each month's periods to the
// month's liability, months 1, 2 and 3 in turn. The liabilities are the
// monthly ones of the record in whole cents, except the last month holding
// a liability: it takes total_taxes (line 14) as printed less the other two,
// so that the quarter's total is line 14 to the cent. A week entry stands
// under the last pay date of its week, so a payroll at the end of a month
// may sit in the next month's periods A and B: what a month lacks is first
// moved back from there (only what entries dated the 1st to the 6th put
// there) into its period H, the rest goes to its last period holding at
// least 1.00 (H when none does), and what it holds too much comes off its
// periods from H back to A, none below 0 (a month brought below 0 shows 0).
// Without any monthly liability the periods stay as the week entries give
// them.
DepositSchedule DepositScheduleOf(const TaxAccumulatorRecord& tax, int quarter,
                                  double total_taxes);

// The printed page, line by line (the form feed that ends it not included).
void AddForm941PageLines(LineBlock& lines, const CommonBlock& common, const Form941Figures& f,
                         const DepositSchedule& schedule);

// Reads the employee files and the tax deposit accumulator record, opens
// the report printer, prints the page and closes the printer.
void PrintForm941(ReportIo& io, int quarter);

}  // namespace payroll
