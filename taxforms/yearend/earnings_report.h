// The quarter and year-to-date earnings report.
#pragma once

#include "taxforms/report_io.h"

namespace payroll {

void PrintEarningsReport(ReportIo& io);

}  // namespace payroll
