// The register pass's computation over a company's pay input, without
// printing or storing anything: what each entry would be paid, in register
// order (pre-paid entries first, each file in its sorted order).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "frame/common.h"
#include "payrun/pay/pay_result.h"

namespace payroll {

struct PreviewEntry {
  int pass = 1;               // 2 pre-paid file, 1 payroll file
  long record_number = 0;     // in its input file
  std::string employee_number;  // of the entry, as stored
  long employee_record = 0;   // record number of the employee
  PayResult result;
};

// Reads the company files named by the common block (DataPath,
// AccountNumber) and works out every entry's pay as a run would, on copies
// in memory (with a missing .TAX, as a new tax year). The same checks as a
// run: an entry that matches no employee, a count beyond its file or the
// limits, a bad date, a cheque that could not be printed throw PayrollError
// naming the entry. Writes nothing.
std::vector<PreviewEntry> PreviewPayroll(const CommonBlock& common);

// One JSON object a line per entry: "employee_number" (of the pay result:
// the employee's as stored), "pass", "record_number", "employee_record",
// then every other member of the pay result by name (amounts as
// numbers with up to 17 significant digits, pay_frequency as its code
// letter, flags as true/false, texts as strings).
void WritePreviewJsonLines(std::ostream& out, const std::vector<PreviewEntry>& entries);

}  // namespace payroll
