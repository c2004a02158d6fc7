// The DE-43 facsimile.
#pragma once

#include "taxforms/report_io.h"

namespace payroll {

void PrintDe43(ReportIo& io);

}  // namespace payroll
