// Opening the run totals: the company's quarter-to-date and year-to-date
// figures from the employees' year-to-date records, before the register
// pass adds this run's pay.
#pragma once

#include <string_view>

#include "files/emp.h"
#include "files/ytd.h"
#include "payrun/record_store.h"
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

// The run totals as a run opens them from the records it starts from: every
// employee but a contractor (ContractorFlag "1") added, a year-to-date
// record never written (HasBlankDeductions) with its deductions set to 0,
// in the store too, as the run stores it with its pay.
RunTotals OpenRunTotals(RecordStore& store, int quarter);

}  // namespace payroll
