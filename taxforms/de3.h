// The California DE-3 quarterly contribution return and, when more than
// eight employees are to be listed, the DE-3B wage listing forms.
#pragma once

#include "taxforms/report_io.h"

namespace payroll {

// The DE-3 of the quarter, then the DE-3B forms (after their alignment
// dialogue) when the DE-3 cannot hold the listing. Opens and closes the
// report printer for each.
void PrintDe3(ReportIo& io, int quarter);

}  // namespace payroll
