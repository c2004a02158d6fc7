// payrun FILE: one payroll run on the real screen, keyboard, clock and
// printers, handing the common block in FILE back to the menu program.
#include <iostream>
#include <optional>
#include <utility>

#include "frame/chain.h"
#include "frame/clock.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "payrun/later_pages.h"
#include "payrun/run.h"

int main(int argc, char** argv) {
  using namespace payroll;
  if (argc != 2) {
    std::cerr << "usage: payrun HAND-OVER-FILE\n";
    return kExitBadStart;
  }
  std::optional<CommonBlock> block = ReadRunBlock(argv[1], std::cerr);
  if (!block) return kExitBadStart;
  TerminalScreen screen;
  std::unique_ptr<Keyboard> keys = MakeStandardKeyboard();
  SystemClock clock;
  SystemPrinterOpener printers;
  SystemProgramStarter starter;
  StandardLaterPages pages;
  RunPlatform platform{screen, *keys, clock, printers, starter, std::cerr, argv[1]};
  return RunPayrollProgram(std::move(*block), argv[1], platform, pages);
}
