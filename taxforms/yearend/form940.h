// The 940 facsimile.
#pragma once

#include "taxforms/report_io.h"

namespace payroll {

void PrintForm940(ReportIo& io);

}  // namespace payroll
