#include "taxforms/yearend/de43.h"

namespace payroll {

void PrintDe43(ReportIo&) {}

}  // namespace payroll
