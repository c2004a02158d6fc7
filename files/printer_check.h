// A printer that is a file is emptied when a program first opens it and
// written from then on: one that names a company file would destroy it. A
// printer device text is therefore checked, before anything is printed or
// written, against every file a printer must never be: a file of the
// company (every one of its record files, the work copies, the lock, the
// commit journal, the note of the last cheque number, the ledger file, and
// the temporary file of a replace of any of them), the hand-over file, a
// program (a file that may be run), and any file in the folder of the
// printouts the menu keeps (CompanyFiles::PrintoutsFolder). The device is compared as it would be
// opened: relative to the folder the program runs in, with every link
// followed (one that points nowhere yet too, since opening it would make
// the file it points to), and by the file it is, so that a second name
// (a hard link) of a company file is found as well. Ports (LPT, COM) are
// devices and never a company file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/common.h"

namespace payroll {

// The file a printer device would destroy: what it is ("the company
// file", "a temporary file of the company file", "the hand-over file", "the
// program", "a file in the printouts kept") and its name as the device opens it.
struct PrinterConflict {
  std::string what;
  std::string file;
};
// The file the printer device that the block's member `member` names would
// destroy, or nullopt.
std::optional<PrinterConflict> FindPrinterConflict(const CommonBlock& block, std::string_view member,
                                                   const std::string& handover_file);

// What is wrong with the printer device that the block's member `member`
// names ("ReportPrinterDevice", "ChequePrinterDevice"), or nullopt; the text
// names the member, its value and the file it would destroy:
//   the printer ReportPrinterDevice "1234.YTD" is the company file
//   "/pay/1234.YTD"; printing there would destroy it
// `handover_file` is the hand-over file the block was read from (none when
// empty). A block whose AccountNumber cannot name files has no company
// files to compare with.
std::optional<std::string> PrinterDeviceProblem(const CommonBlock& block, std::string_view member,
                                                const std::string& handover_file);

}  // namespace payroll
