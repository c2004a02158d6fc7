// The DE-43 facsimile: the California annual reconciliation of state income
// tax withheld, the year's amount on the W-2 forms against the four quarterly
// returns, with the number of W-2 forms. One page on plain paper.
//
// Reported records: not a contractor's (ContractorFlag "1") and GrossYtd
// not 0. Their StateTaxQ make the quarterly amounts A to D, and their sum is
// the total E. The W-2 side (line 1 and the number of forms) counts exactly
// the records the W-2 run prints a form for (GrossYtd above 0), so a record
// of negative gross, reported on the quarterly returns but without a W-2,
// shows as a difference between line 1 and line E.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "frame/common.h"
#include "taxforms/report_io.h"

namespace payroll {

struct De43Totals {
  long reported = 0;           // records with a gross, not contractors
  long w2_count = 0;           // W-2 forms the same files give
  double w2_state_tax = 0;     // StateTaxYtd on those forms: line 1
  std::array<double, 4> quarter_state_tax{};  // StateTaxQ of the reported: A to D

  double TotalE() const {
    return quarter_state_tax[0] + quarter_state_tax[1] + quarter_state_tax[2] +
           quarter_state_tax[3];
  }
};

De43Totals TotalsOfDe43(std::span<const EmployeeYear> employees);

// The page, before its form feed.
void AddDe43Lines(LineBlock& lines, const De43Totals& totals, const CommonBlock& common);

// Year-end menu item 4: the DE-43 of records 1 to the employee count (read
// again from the control file); nothing at all, the printer not even
// opened, when no record is reported.
void PrintDe43(ReportIo& io);

}  // namespace payroll
