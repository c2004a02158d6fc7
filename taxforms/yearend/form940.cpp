#include "taxforms/yearend/form940.h"

namespace payroll {

void PrintForm940(ReportIo&) {}

}  // namespace payroll
