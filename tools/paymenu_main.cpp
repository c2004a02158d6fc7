// paymenu FILE [--once CHOICE]: the menu program stand-in. CHOICE is
// payroll, quarter, year, earnings or quit (or 1 to 4, q); without --once
// the choice is read from standard input.
#include <iostream>
#include <optional>
#include <string>

#include "frame/chain.h"
#include "frame/errors.h"
#include "tools/paymenu.h"

int main(int argc, char** argv) {
  using namespace payroll;
  std::optional<std::string> once;
  if (argc == 4 && std::string(argv[2]) == "--once") {
    once = argv[3];
  } else if (argc != 2) {
    std::cerr << "usage: paymenu HAND-OVER-FILE [--once payroll|quarter|year|earnings|quit]\n";
    return kExitBadStart;
  }
  SystemProgramStarter starter;
  return RunMenu(argv[1], once, std::cin, std::cout, std::cerr, starter);
}
