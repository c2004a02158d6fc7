// Ctrl-C (SIGINT) in payrun and taxforms.
//
// A Ctrl-C stops the program where it comes and says in one line on
// standard error what it leaves: the program's name and the text set for
// the point the program is at ("payrun: stopped: nothing of this pay
// period was stored"), written after the terminal is put back. The program
// then ends by SIGINT, as it would without a handler (a shell sees exit
// status 130).
//
// Where stopping would leave what no text can tell truly (cheques printed
// and their pay not stored yet), the program holds Ctrl-C (HoldInterrupt):
// a Ctrl-C is then only noted, the program says on the screen that it will
// stop (NoticeHeldInterrupt, where it waits for a key or between forms),
// and it stops at the next SayOnInterrupt, whose text is true there.
//
// Only CatchInterrupt, called by main, takes SIGINT over; without it (a
// program run in a test) the rest only sets what a Ctrl-C would say, and
// SIGINT keeps its usual course. The texts given are literals: the handler
// reads them as they are.
#pragma once

#include <functional>

namespace payroll {

// What a Ctrl-C leaves, in the clerk's words.
namespace interrupted {
// payrun before its confirmation.
inline constexpr const char* kNothingStored = "stopped: nothing of this pay period was stored";
// payrun from its confirmation until the commit journal is gone (held until
// the journal is written).
inline constexpr const char* kNextStartCompletes =
    "stopped: the next start of payrun or of the menu completes the update";
// payrun once the commit journal is gone.
inline constexpr const char* kUpdateComplete = "stopped: the update of the pay period is complete";
// taxforms.
inline constexpr const char* kNothingChanged = "stopped: nothing was changed";
}  // namespace interrupted

// Takes SIGINT over for the program of this name, saying `what` until told
// otherwise. A program started with SIGINT ignored keeps ignoring it.
void CatchInterrupt(const char* program, const char* what);

// From now on a Ctrl-C stops the program at once, saying `what`. It ends a
// hold: a Ctrl-C held until here stops the program now, saying `what`.
void SayOnInterrupt(const char* what);

// From now on a Ctrl-C is only noted, until the next SayOnInterrupt.
// `if_error` is what a Ctrl-C leaves should an error stop the program
// during the hold (EndInterruptHold); `notice`, when given, tells the
// operator on the screen that the program will stop (NoticeHeldInterrupt).
void HoldInterrupt(const char* if_error, std::function<void()> notice = {});

// An error stops the program (ErrorTrap::Fatal): a hold ends with its
// if_error text, and a Ctrl-C held stops the program now. Nothing when
// nothing is held.
void EndInterruptHold();

// Called where the program waits for a key and between the forms it
// prints: the first time it finds a Ctrl-C held, the hold's notice is shown.
void NoticeHeldInterrupt();

}  // namespace payroll
