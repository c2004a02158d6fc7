#include "taxforms/de3.h"

namespace payroll {

void PrintDe3(ReportIo&, int) {}

}  // namespace payroll
