// Opening the run totals: the company's quarter-to-date and year-to-date
// figures from the employees' year-to-date records, before the register
// pass adds this run's pay.
#pragma once

#include <string_view>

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

// Adds one employee into the opening run totals as the run opens them: a
// contractor (ContractorFlag "1") is left out; a year-to-date record never
// written (HasBlankDeductions) is taken with its deductions set to 0, and
// the run stores it so with its pay. True when the deductions were set to 0.
// The employee comes as the bytes of its record: only its ContractorFlag is
// read.
bool AddOpeningEmployee(RunTotals& totals, std::string_view employee_bytes,
                        std::string_view ytd_bytes, int quarter);

}  // namespace payroll
