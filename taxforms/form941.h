// Form 941 facsimile with its deposit schedule (record of federal tax
// liability) for one quarter.
#pragma once

#include "taxforms/report_io.h"

namespace payroll {

// Walks the employee files and the tax deposit accumulator, opens the
// report printer, prints the page and closes the printer.
void PrintForm941(ReportIo& io, int quarter);

}  // namespace payroll
