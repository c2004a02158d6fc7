// paymenu FILE [--once CHOICE]: the menu program stand-in. CHOICE is
// payroll, quarter, year, earnings or quit (or 1 to 4, q); without --once
// the choice is read from standard input.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "frame/chain.h"
#include "frame/errors.h"
#include "tools/paymenu.h"

namespace {

constexpr const char* kUsage =
    "usage: paymenu HAND-OVER-FILE [--once CHOICE]\n"
    "\n"
    "A small stand-in for the menu program: keeps the common block in the\n"
    "hand-over file and starts payrun or taxforms, which come back to it.\n"
    "CHOICE (or a line of standard input) is 1 or payroll, 2 or quarter (the\n"
    "quarter-end reports), 3 or year (the year-end reports), 4 or earnings (the\n"
    "earnings report), q or quit. A payroll run starts with the check number\n"
    "after the last one used. With --once it makes that one choice; when the\n"
    "program comes back, the menu reads its next choice from standard input.\n"
    "When the last payroll run stopped before its update was complete, the menu\n"
    "starts payrun first, whatever the choice, which completes it.\n"
    "\n"
    "Exit status: 0 quit or end of input; 1 a program that cannot be started,\n"
    "or with --once a run that cannot be prepared (no check number left, the\n"
    "company in use by another program); 3 wrong arguments, a choice with --once\n"
    "that is not one, or a hand-over file that cannot be read. A program it\n"
    "starts takes its place, and the exit status is then that program's.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace payroll;
  if (AsksForHelp(argc, argv)) {
    std::cout << kUsage;
    return kExitOk;
  }
  std::optional<std::string> once;
  if (argc == 4 && std::string(argv[2]) == "--once") {
    once = argv[3];
  } else if (argc != 2) {
    std::cerr << "usage: paymenu HAND-OVER-FILE [--once payroll|quarter|year|earnings|quit]\n";
    return kExitBadStart;
  }
  // The choice is read a character at a time, never ahead: what follows it
  // on standard input belongs to the program it starts (its keys), as a
  // terminal would give it.
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  SystemProgramStarter starter;
  return RunMenu(argv[1], once, std::cin, std::cout, std::cerr, starter);
}
