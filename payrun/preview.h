// The run's check over a company's pay input (plan.h), without printing or
// storing anything: what each entry would be paid, in register
// order (pre-paid entries first, each file in its sorted order).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "frame/common.h"
#include "payrun/pay/pay_result.h"
#include "payrun/reports/pass.h"

namespace payroll {

struct PreviewEntry {
  Pass pass = Pass::kPayroll;
  long record_number = 0;     // in its input file
  std::string employee_number;  // of the entry, as stored
  long employee_record = 0;   // record number of the employee; 0 when none
  bool has_pay = false;       // result worked out
  PayResult result;
  std::vector<std::string> problems;  // as the refusal of a run names them
  std::vector<std::string> warnings;  // what the run pays but may not be meant (warnings.h)
};

struct Preview {
  std::vector<PreviewEntry> entries;     // register order, every entry
  std::vector<std::string> run_problems;  // of the run as a whole
  std::vector<std::string> run_warnings;  // of the period as a whole (its pay date)
  bool ok() const;                        // no problem anywhere; warnings stop nothing
};

// Reads the company files named by the common block (DataPath,
// AccountNumber) and works out every entry's pay as a run would, on copies
// in memory (with a missing .TAX, as a new tax year), with the problems the
// run's check would refuse it for: of each entry (no such employee, a pay
// that does not compute, ...) and of the run (dates, counts, cheque
// numbers, no entries at all, the files the run writes, a printer that
// would destroy a file, ...); with `handover_file`, also whether the run
// could write it back (CheckRunOutputs, entries.h). Each entry, and the
// period, also carries its warnings (warnings.h). Writes nothing; throws
// PayrollError only for a file that cannot be read.
Preview PreviewPayroll(const CommonBlock& common, const std::string& handover_file = "");

// The problems the run's check finds in the pay date and the period-ending
// date of the block, as it names them; empty when a run takes them.
std::vector<std::string> PayPeriodProblems(const CommonBlock& common);

// One JSON object a line per entry: "employee_number" (of the pay result,
// the employee's as stored, where the pay was worked out; else the
// entry's), "pass" (its digit, 2 or 1), "record_number", "employee_record",
// then, where the pay was worked out, every other member of the pay result
// by name (amounts as numbers with up to 17 significant digits,
// pay_frequency as its code letter, flags as true/false, texts as strings),
// and "problems", a list of texts, for an entry that cannot be paid, and
// "warnings", a list of texts, for one that has any. The problems and the
// warnings of the run as a whole follow on a last line of their own,
// {"problems":[...],"warnings":[...]}, each list when there is one. Texts are code page 437, as the files and the refusal screen
// hold them, written as the UTF-8 of their characters (frame/json.h).
void WritePreviewJsonLines(std::ostream& out, const Preview& preview);

}  // namespace payroll
