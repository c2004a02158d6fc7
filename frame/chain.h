// The hand-back to the menu program at the end of a run.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/common.h"

namespace payroll {

// The start of main: the one argument is the hand-over file, which is read.
// A wrong call or a bad file is said on err ("payrun: hand-over file ...")
// and gives nullopt; main then ends with kExitBadStart, having changed
// nothing.
std::optional<CommonBlock> TakeOverBlock(int argc, const char* const* argv, std::string_view program,
                                         std::ostream& err);

// True when the one argument is "--help" or "-h": the program then prints
// its usage on standard output and ends with 0, touching nothing.
bool AsksForHelp(int argc, const char* const* argv);

// The tax year of these programs; also part of the menu program's name.
inline constexpr std::string_view TaxYear = "1989";

// ProgramPath + "1989" + "MENU.EXE".
std::string MenuProgramPath(const CommonBlock& block);

// Starts another program in place of this one.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Replaces the process by program with these arguments (argv, the first
  // being the program itself). Returns only when that failed, with the
  // errno; a stand-in for tests returns 0 to say "replaced".
  virtual int Exec(const std::string& program, const std::vector<std::string>& args) = 0;
};

// execv, after putting the terminal back (RestoreTerminal) and flushing the
// standard streams. Open files are not inherited: every file of the frame is
// opened close-on-exec.
class SystemProgramStarter : public ProgramStarter {
 public:
  int Exec(const std::string& program, const std::vector<std::string>& args) override;
};

// Runs another program beside this one and waits for it to end: the
// menu's start of `paydata print`, which draws the pages of a printout.
class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // The program's exit status; -1 when it could not be started or did not
  // end by itself (a signal).
  virtual int Run(const std::string& program, const std::vector<std::string>& args) = 0;
};

// posix_spawn, with standard input, output and error on /dev/null, so that
// nothing of it reaches the screen the menu shows.
class SystemProgramRunner : public ProgramRunner {
 public:
  int Run(const std::string& program, const std::vector<std::string>& args) override;
};

// Chain to menu: writes the block back to the hand-over file (atomically;
// a failure throws PayrollError and nothing is started), then starts
// MenuProgramPath(block) with the hand-over file as its only argument.
// When the menu program is missing or cannot be started, says so on err and
// returns status_if_not_started: kExitOk when the run's work is done and
// stored. The caller closes its files first (they are closed on exec
// anyway).
int ChainToMenu(const CommonBlock& block, const std::string& handover_file,
                ProgramStarter& starter, std::ostream& err, int status_if_not_started = 0);

// The same without writing the block: the menu program gets the hand-over
// file as it stands (a program refused before it did anything changes
// nothing).
int StartMenu(const CommonBlock& block, const std::string& handover_file,
              ProgramStarter& starter, std::ostream& err, int status_if_not_started = 0);

}  // namespace payroll
