// payrun FILE: one payroll run on the real screen, keyboard, clock and
// printers, handing the common block in FILE back to the menu program.
#include <iostream>
#include <optional>
#include <utility>

#include "frame/chain.h"
#include "frame/clock.h"
#include "frame/errors.h"
#include "frame/interrupt.h"
#include "frame/message_stream.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "payrun/later_pages.h"
#include "payrun/run.h"

namespace {

constexpr const char* kUsage =
    "usage: payrun HAND-OVER-FILE\n"
    "\n"
    "Processes one pay period of the company the hand-over file names: the\n"
    "earnings register, the payroll pages, after confirmation the checks and\n"
    "the update of the company files. The menu program starts it and is started\n"
    "again at the end (ProgramPath + 1989MENU.EXE).\n"
    "\n"
    "Exit status: 0 done; 1 stopped by a fatal error; 2 the keys ran out; 3 wrong\n"
    "arguments or a hand-over file that cannot be read; 4 the run was refused\n"
    "(by its check, or the company was in use by another program: nothing printed\n"
    "or stored) and the menu program was not there to go back to. When the menu\n"
    "program starts, it takes the place of payrun.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace payroll;
  if (AsksForHelp(argc, argv)) {
    std::cout << kUsage;
    return kExitOk;
  }
  // Static, so that it outlasts the hooks that write held messages at exit.
  static MessageGuard messages(std::cerr);
  CatchInterrupt("payrun", interrupted::kNothingStored);
  if (argc != 2) {
    std::cerr << "usage: payrun HAND-OVER-FILE\n";
    return kExitBadStart;
  }
  std::optional<CommonBlock> block = ReadRunBlock(argv[1], std::cerr);
  if (!block) return kExitBadStart;
  TerminalScreen screen;
  // The run sends the screen out before every key and before it chains.
  screen.HoldOutput(true);
  std::unique_ptr<Keyboard> keys = MakeStandardKeyboard();
  SystemClock clock;
  SystemPrinterOpener printers;
  SystemProgramStarter starter;
  StandardLaterPages pages;
  RunPlatform platform{screen, *keys, clock, printers, starter, std::cerr, argv[1]};
  return RunPayrollProgram(std::move(*block), argv[1], platform, pages);
}
