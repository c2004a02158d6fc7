// The W-2 forms and the W-3 transmittal.
#pragma once

#include "taxforms/report_io.h"

namespace payroll {

void PrintW2Forms(ReportIo& io);
void PrintW3(ReportIo& io);

}  // namespace payroll
