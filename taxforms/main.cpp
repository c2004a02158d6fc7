// taxforms FILE: the quarter-end or year-end reports chosen by the common
// block in FILE, on the real screen, keyboard and printers, then back to the
// menu program.
#include <iostream>
#include <memory>
#include <optional>

#include "frame/chain.h"
#include "frame/errors.h"
#include "frame/interrupt.h"
#include "frame/message_stream.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "taxforms/driver.h"
#include "taxforms/yearend/de43.h"
#include "taxforms/yearend/earnings_report.h"
#include "taxforms/yearend/form1099.h"
#include "taxforms/yearend/form940.h"
#include "taxforms/yearend/w2.h"

namespace {

constexpr const char* kUsage =
    "usage: taxforms HAND-OVER-FILE\n"
    "\n"
    "Prints the reports ReportSelector in the hand-over file chooses: 1 the\n"
    "quarter-end forms (941, DE-3, DE-3B), 2 the year-end menu (W-2, 1099, W-3,\n"
    "DE-43, 940), 3 the quarter and year-to-date earnings report. The menu\n"
    "program starts it and is started again at the end (ProgramPath +\n"
    "1989MENU.EXE). It only reads the company files (it creates the tax deposit\n"
    "accumulator file when it is missing).\n"
    "\n"
    "Exit status: 0 done; 1 stopped by a fatal error; 2 the keys ran out; 3 wrong\n"
    "arguments or a hand-over file that cannot be read; 4 refused (the company in\n"
    "use by another program, a printer that names a company file) and the menu\n"
    "program was not there to go back to. When the menu program starts, it takes\n"
    "the place of taxforms.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace payroll;
  if (AsksForHelp(argc, argv)) {
    std::cout << kUsage;
    return kExitOk;
  }
  // Static, so that it outlasts the hooks that write held messages at exit.
  static MessageGuard messages(std::cerr);
  CatchInterrupt("taxforms", interrupted::kNothingChanged);
  std::optional<CommonBlock> block = TakeOverBlock(argc, argv, "taxforms", std::cerr);
  if (!block) return kExitBadStart;
  TerminalScreen screen;
  // The program sends the screen out before every key and before it chains.
  screen.HoldOutput(true);
  std::unique_ptr<Keyboard> keys = MakeStandardKeyboard();
  SystemPrinterOpener printers;
  SystemProgramStarter starter;
  const YearEndReports reports{PrintW2Forms, Print1099Forms, PrintW3,
                               PrintDe43,    PrintForm940,   PrintEarningsReport};
  return RunTaxformsProgram(*block, argv[1], {screen, *keys, printers, starter, std::cerr},
                            reports);
}
