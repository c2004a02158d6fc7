// The check of a printer device typed on the company screen.
//
// A printer device that names one of the company's files, the hand-over
// file or a program would be overwritten by the first page printed. The
// programs refuse such a device with one shared check; the company screen
// refuses it the same way, as the field is left and when the screen is
// stored, through this function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/common.h"

namespace payroll::menu {

// Why `device`, typed for the block's member `member` (ReportPrinterDevice
// or ChequePrinterDevice), cannot be used as a printer, or nothing. `block`
// is the company as the screen stands (DataPath, AccountNumber, ProgramPath
// set); `handover_file` the hand-over file it is kept in.
std::optional<std::string> PrinterDeviceProblem(std::string_view member, std::string_view device,
                                                const CommonBlock& block,
                                                const std::string& handover_file);

}  // namespace payroll::menu
