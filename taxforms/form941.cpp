#include "taxforms/form941.h"

namespace payroll {

void PrintForm941(ReportIo&, int) {}

}  // namespace payroll
