#include "tools/menu/printer_device.h"

namespace payroll::menu {

// The place of the programs' own check of a printer device (the one that
// refuses a company file, the hand-over file or a program): until it is
// called here, every device the field's kind takes is accepted.
std::optional<std::string> PrinterDeviceProblem(std::string_view /*member*/,
                                                std::string_view /*device*/,
                                                const CommonBlock& /*block*/,
                                                const std::string& /*handover_file*/) {
  return std::nullopt;
}

}  // namespace payroll::menu
