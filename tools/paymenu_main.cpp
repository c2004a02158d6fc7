// paymenu: the menu program. `paymenu FILE` opens the company of the
// hand-over file FILE, `paymenu FILE --once CHOICE` makes one choice without
// asking, `paymenu --new FILE` sets up a new company whose hand-over file is
// FILE. This file only wires the terminal's screen and keyboard and the
// starting of programs into the menu (tools/menu/).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "frame/chain.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/message_stream.h"
#include "frame/screen.h"
#include "tools/menu/main_menu.h"

namespace {

constexpr const char* kUsage =
    "usage: paymenu HAND-OVER-FILE [--once CHOICE]\n"
    "       paymenu --new HAND-OVER-FILE\n"
    "\n"
    "The menu program: keeps the common block in the hand-over file, starts\n"
    "payrun and taxforms, which come back to it, and keeps the company's\n"
    "employees, settings and pay input. The choices, typed at \"Choice:\" and\n"
    "Enter (or given with --once): 1 or payroll (after a Y to the pay input's\n"
    "warnings, if any), 2 or quarter (the quarter-end reports), 3 or year (the\n"
    "year-end reports), 4 or earnings, 5 or employees, 6 or entry (the pay\n"
    "period and its entries, hand-written checks and voids), 7 or company (the\n"
    "company screen), 8 or printouts (the printouts kept), q or quit. --new\n"
    "shows the company screen of a new company, which writes its files and the\n"
    "hand-over file. A payroll run or a change of the pay input left half done\n"
    "is completed first. What a program printed on a printer file is kept in\n"
    "PRINTOUTS in the data folder, with its pages. The keys are read one at a\n"
    "time: what follows a choice is left to the program it starts.\n"
    "\n"
    "Exit status: 0 quit or end of input at the prompt; 1 a program that\n"
    "cannot be started, or with --once a run that cannot be prepared (no check\n"
    "number left, the company in use by another program, its warnings not\n"
    "answered with a Y); 2 the keys ran out on a data screen (nothing of it\n"
    "stored); 3 wrong arguments, a --once choice that is not one, or a\n"
    "hand-over file that cannot be read. A program it starts takes its place;\n"
    "the status is then that program's.\n";

// The folder this program was started from, with its separator: where
// payrun, taxforms and 1989MENU.EXE are.
std::string ProgramFolder(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string() + "/";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace payroll;
  // Static, so that it outlasts the hooks that write held messages at exit.
  static MessageGuard messages(std::cerr);
  if (AsksForHelp(argc, argv)) {
    std::cout << kUsage;
    return kExitOk;
  }
  std::optional<std::string> once;
  std::string handover;
  bool new_company = false;
  if (argc == 3 && std::string(argv[1]) == "--new") {
    new_company = true;
    handover = argv[2];
  } else if (argc == 4 && std::string(argv[2]) == "--once") {
    handover = argv[1];
    once = argv[3];
  } else if (argc == 2 && std::string(argv[1]).rfind("--", 0) != 0) {
    handover = argv[1];
  } else {
    std::cerr << "usage: paymenu HAND-OVER-FILE [--once CHOICE] | paymenu --new HAND-OVER-FILE\n";
    return kExitBadStart;
  }
  TerminalScreen screen;
  // Held, the screen goes out before every key and before a program starts.
  screen.HoldOutput(true);
  std::unique_ptr<Keyboard> terminal = MakeStandardKeyboard();
  FlushBeforeKeys keys(*terminal, [&] { screen.Flush(); });
  SystemProgramStarter starter;
  SystemProgramRunner runner;
  menu::MenuPlatform platform{screen, keys, starter, runner, std::cerr, ProgramFolder(argv[0])};
  return new_company ? menu::NewCompanyMenu(handover, platform)
                     : menu::RunMenu(handover, once, platform);
}
