// The menu program's main screen: the company, the last cheque used and the
// choices, taken at the "Choice:" prompt. It keeps the common block in its
// hand-over file, sets there what a program needs, and starts payrun or
// taxforms, which come back to it; it opens the employee and company
// screens.
//
// The keys are read one at a time, so that a program started gets the keys
// that follow, as from a terminal: `printf '1\nyP' | paymenu FILE` leaves
// payrun its y and P.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "frame/chain.h"
#include "frame/common.h"
#include "frame/keys.h"
#include "frame/screen.h"

namespace payroll::menu {

enum class MenuChoice {
  kPayroll,     // 1: payrun
  kQuarterEnd,  // 2: taxforms, the quarter-end reports
  kYearEnd,     // 3: taxforms, the year-end reports
  kEarnings,    // 4: taxforms, the earnings report
  kEmployees,   // 5: the employee list and screens
  kPayEntry,    // 6: the period's pay input
  kCompany,     // 7: the company screen
  kPrintouts,   // 8: the printouts kept
  kQuit,        // Q
};

// "1" or "payroll", "2" or "quarter", "3" or "year", "4" or "earnings",
// "5" or "employees", "6" or "entry", "7" or "company", "8" or "printouts",
// "q" or "quit" (any case, blanks around ignored); anything else is none.
std::optional<MenuChoice> ParseMenuChoice(std::string_view text);

// The cheque number a payroll run starts with: one more than the last one
// used, the largest of the block's ChequeNumber (payrun hands back the last
// number it used), the second field of control record 4 (the last number
// of the last stored run), the company's note of the last number put on a
// form and the highest number in the cheque history (last_cheque.h), as
// five zero-padded digits. Throws PayrollError
// (err::kBadInput) when the next number would not have five digits or
// ChequeNumber is not a number.
std::string NextRunChequeNumber(const CommonBlock& block);

// Sets the block for a choice of a program and returns the program to
// start: ProgramPath + "payrun" (ChequeNumber as NextRunChequeNumber gives
// it) or ProgramPath + "taxforms" (ReportSelector 1 quarter-end, 2
// year-end, 3 earnings report). Only for choices 1 to 4.
std::string PrepareMenuChoice(CommonBlock& block, MenuChoice choice);

// The platform the menu runs on.
struct MenuPlatform {
  Screen& screen;
  Keyboard& keys;
  ProgramStarter& starter;
  ProgramRunner& runner;  // paydata print, for the pages of a printout kept
  std::ostream& err;
  // The folder of the programs, ending with its separator: the ProgramPath
  // of a new company.
  std::string program_path;
};

// The menu of the company in the hand-over file: the main screen and its
// choices, or with `once` that one choice without asking. A program started
// takes the menu's place. Exit status: 0 quit, or the keys ran out at the
// prompt; 2 the keys ran out on a data screen (nothing of it stored); 3 a
// hand-over file that cannot be read, or a `once` that is no choice; 1 a
// program that cannot be started, or with `once` a run that cannot be
// prepared.
int RunMenu(const std::string& handover_file, const std::optional<std::string>& once,
            MenuPlatform& platform);

// paymenu --new FILE: the company screen of a new company; stored, its
// files and the hand-over file are written and the menu goes on with it.
// Left without storing, nothing is written and the status is 0.
int NewCompanyMenu(const std::string& handover_file, MenuPlatform& platform);

}  // namespace payroll::menu
