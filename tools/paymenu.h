// paymenu: a small stand-in for the menu program. It keeps the common block
// in its hand-over file, offers the functions of the two programs, sets
// what they need in the block and chains to them; they chain back to it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "frame/chain.h"
#include "frame/common.h"

namespace payroll {

enum class MenuChoice { kPayroll, kQuarterEnd, kYearEnd, kEarnings, kQuit };

// "1" or "payroll", "2" or "quarter", "3" or "year", "4" or "earnings",
// "q" or "quit" (any case, blanks around ignored); anything else is none.
std::optional<MenuChoice> ParseMenuChoice(std::string_view text);

// The cheque number a payroll run starts with: one more than the last one
// used, the largest of the block's ChequeNumber (payrun hands back the last
// number it used), the second field of control record 4 (the last number
// of the last stored run), the company's note of the last number put on
// a form and the highest number in the cheque history (last_cheque.h), as
// five zero-padded digits. Throws PayrollError
// (err::kBadInput) when the next number would not have five digits or
// ChequeNumber is not a number.
std::string NextRunChequeNumber(const CommonBlock& block);

// Sets the block for the choice and returns the program to start:
// ProgramPath + "payrun" (ChequeNumber as NextRunChequeNumber gives it) or
// ProgramPath + "taxforms" (ReportSelector 1 quarter-end, 2 year-end,
// 3 earnings report). Not for kQuit.
std::string PrepareMenuChoice(CommonBlock& block, MenuChoice choice);

// The menu: reads the hand-over file, shows the choices on out and reads
// one a line from in (or takes `once` without asking; Esc alone on a line
// asks again), writes the block back and starts the program. A company
// whose last payroll run left its update unfinished (a commit journal) gets
// payrun first, whatever the choice: it completes the update. End of input or "quit" ends it with 0; a
// hand-over file that cannot be read, 3; a program that cannot be started,
// 1.
int RunMenu(const std::string& handover_file, const std::optional<std::string>& once,
            std::istream& in, std::ostream& out, std::ostream& err, ProgramStarter& starter);

}  // namespace payroll
