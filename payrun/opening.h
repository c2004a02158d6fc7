// Opening the run totals: the company's quarter-to-date and year-to-date
// figures from the employees' year-to-date records, before the register
// pass adds this run's pay.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/company.h"
#include "files/emp.h"
#include "files/ytd.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

// True when the four bytes of Deduction1Q[1] are blanks: a record never
// written, whose deduction singles must be set to 0 before they are added.
bool HasBlankDeductions(std::string_view ytd_bytes);

// All twenty deduction singles (quarters and year) set to 0.
void ZeroDeductions(YtdRecord& ytd);

// Adds one employee's year-to-date record into the quarter-to-date group
// (quarter 1 to 4), the year-to-date group and the FUTA wages. The total
// deductions of both groups are the sums of their four deductions.
void AddOpeningFigures(RunTotals& totals, const YtdRecord& ytd, int quarter);

// The run totals as the run opens them after its file preparation (in a new
// tax year from blank records), and the year-to-date records (record number,
// bytes) of the employees whose blank deduction singles that set to 0: the
// work copy of the cheque pass takes them, and the commit stores them with
// the run's pay. Contractors are left out of both. Reads without writing
// anything.
struct RunOpening {
  RunTotals totals;
  std::vector<std::pair<long, std::string>> zeroed_deductions;
};
RunOpening OpenRunTotals(const CompanyFiles& files, long employee_count, int quarter,
                         bool new_tax_year);

// The totals alone.
RunTotals OpeningTotals(const CompanyFiles& files, long employee_count, int quarter,
                        bool new_tax_year);

}  // namespace payroll
