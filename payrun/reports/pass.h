// The two passes of a payroll run over its pay input: the pre-paid entries
// (.PRE) first, then the payroll entries (.PAY). The register prints both;
// the cheque pass prints a cheque for every payroll entry.
#pragma once

#include "files/company.h"

namespace payroll {

enum class Pass { kPrepay, kPayroll };

// In the order a run takes them.
inline constexpr Pass kPasses[] = {Pass::kPrepay, Pass::kPayroll};

// The digit that stands for the pass in the net-pay list: 2 pre-paid, 1 payroll.
constexpr int PassDigit(Pass pass) { return pass == Pass::kPrepay ? 2 : 1; }

// The pay input file the pass reads.
constexpr CompanyFile InputFileOf(Pass pass) {
  return pass == Pass::kPrepay ? CompanyFile::kPrepaid : CompanyFile::kPayroll;
}

}  // namespace payroll
