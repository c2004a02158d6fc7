#include "taxforms/yearend/w2.h"

namespace payroll {

void PrintW2Forms(ReportIo&) {}
void PrintW3(ReportIo&) {}

}  // namespace payroll
