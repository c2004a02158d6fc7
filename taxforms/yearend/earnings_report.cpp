#include "taxforms/yearend/earnings_report.h"

namespace payroll {

void PrintEarningsReport(ReportIo&) {}

}  // namespace payroll
