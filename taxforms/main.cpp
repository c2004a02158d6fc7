// taxforms FILE: the quarter-end or year-end reports chosen by the common
// block in FILE, on the real screen, keyboard and printers, then back to the
// menu program.
#include <iostream>
#include <memory>
#include <optional>

#include "frame/chain.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "taxforms/driver.h"
#include "taxforms/yearend/de43.h"
#include "taxforms/yearend/earnings_report.h"
#include "taxforms/yearend/form1099.h"
#include "taxforms/yearend/form940.h"
#include "taxforms/yearend/w2.h"

int main(int argc, char** argv) {
  using namespace payroll;
  std::optional<CommonBlock> block = TakeOverBlock(argc, argv, "taxforms", std::cerr);
  if (!block) return kExitBadStart;
  TerminalScreen screen;
  std::unique_ptr<Keyboard> keys = MakeStandardKeyboard();
  SystemPrinterOpener printers;
  SystemProgramStarter starter;
  const YearEndReports reports{PrintW2Forms, Print1099Forms, PrintW3,
                               PrintDe43,    PrintForm940,   PrintEarningsReport};
  return RunTaxformsProgram(*block, argv[1], {screen, *keys, printers, starter, std::cerr},
                            reports);
}
