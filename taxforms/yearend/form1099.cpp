#include "taxforms/yearend/form1099.h"

namespace payroll {

void Print1099Forms(ReportIo&) {}

}  // namespace payroll
