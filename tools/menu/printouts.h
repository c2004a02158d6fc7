// Printouts kept (choice 8). A printer that is a file is emptied by the next
// program that prints on it, so the menu keeps what each program printed:
// when the program comes back to the menu (or, should it never come back,
// at the menu's next start, and in any case before the menu starts another
// program), each printer file that holds something (a file, not a port or
// another device) is moved into a folder of its own in the company's data
// folder,
//
//   PRINTOUTS/1989-06-30 01 PAYROLL/REPORT.PRN
//
// named by the pay date of the block, a number counting the folders of that
// date, and the kind of the program the menu started (PAYROLL, QUARTER-END,
// YEAR-END, EARNINGS; PRINTOUT when the menu did not start it), so that the
// names sort as the printouts were made. A payroll run that stored nothing
// (refused at its confirmation, or stopped) leaves its pay input waiting: its
// folder ends in "NOT PROCESSED". Beside the printer files the folder holds
// HANDOVER.TXT, the hand-over file they were printed with, its printers
// naming them, and their pages as PDF, which `paydata print` makes: the
// menu runs it as a program (ProgramPath + "paydata"), so that the menu
// itself never loads the drawing library.
//
// A folder is made new for every printout and nothing in one is ever
// written again but a PDF that is missing: a printout kept is never emptied
// or overwritten. The files are gathered in PRINTOUTS/.GATHERING and the
// folder named last, so that a kill at any moment leaves every printer file
// in its place or in that folder, which the next start gathers on and
// names; it also makes the pages that are missing.
#pragma once

#include <string>
#include <vector>

#include "files/company.h"
#include "frame/chain.h"
#include "frame/common.h"
#include "tools/menu/main_menu.h"
#include "tools/menu/menu_store.h"

namespace payroll::menu {

// The hand-over file's line of the menu's own that says what program it
// started last, for the name of the folder its printouts go to.
inline constexpr std::string_view kPrintoutLine = "MenuPrintout";

// The kind of printout of a choice that starts a program.
std::string PrintoutKind(MenuChoice choice);

// The printer files of the block that hold something: each printer that is
// a regular file, once (both printers may name one file).
std::vector<std::string> PrinterFilesToKeep(const CommonBlock& block);

// Whether a program's printouts wait to be kept: the line of the program
// started is there, a printer file holds something, or a kill left a
// printout half gathered or its pages unmade.
bool PrintoutsWaiting(const CommonBlock& block);

// Keeps them as the module comment says and takes the line out of the
// hand-over file; then makes the pages missing in every folder. Returns the
// folder made, empty when there was nothing to keep.
std::string KeepPrintouts(CompanyWrite& write, ProgramRunner& runner);

// A folder of printouts: its name, its path and its files.
struct KeptPrintouts {
  std::string name;
  std::string path;
  std::vector<std::string> files;  // in name order
};

// The folders, newest first.
std::vector<KeptPrintouts> ListPrintouts(const CompanyFiles& files);

// Choice 8: the list of the folders, newest first with their paths; Enter
// shows the files of the one under the bar. Returns what the main menu says
// afterwards.
std::string PrintoutsScreen(const std::string& handover_file, MenuPlatform& platform);

}  // namespace payroll::menu
