// The 1099 forms of the contractors.
#pragma once

#include "taxforms/report_io.h"

namespace payroll {

void Print1099Forms(ReportIo& io);

}  // namespace payroll
