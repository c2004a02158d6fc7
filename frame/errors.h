// Errors of a run, numbered as the payroll programs have always numbered
// them: 53 file not found, 70 permission denied, 24/25/27/57 printer faults,
// anything else fatal. Code that fails throws PayrollError; the error trap
// (ErrorTrap, below) decides what the operator sees.
#pragma once

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "frame/colors.h"

namespace payroll {

namespace err {
inline constexpr int kBadInput = 5;       // an input value the run cannot use (illegal function call)
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kInternal = 51;      // a fault of the program itself
inline constexpr int kBadFileNumber = 52;  // output to a channel that is not open
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileData = 62;   // a damaged or short company file
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskMedia = 72;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

class PayrollError : public std::runtime_error {
 public:
  PayrollError(int code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// What an operating-system error (errno) means in the numbering above
// depends on what was being done.
//
//   errno                        kRead / kWrite            kPrinter
//   ENOENT                       53 (kWrite: 76)           57
//   ENOTDIR                      76                        57
//   EACCES, EPERM, EROFS         70                        57
//   ENOSPC, EDQUOT, EFBIG        61                        57
//   EEXIST                       58                        57
//   EMFILE, ENFILE               67                        57
//   ENAMETOOLONG, EINVAL         64                        57
//   EISDIR, EBUSY, ETXTBSY       75                        EBUSY 25, else 57
//   EIO                          72                        57
//   EAGAIN, ETIMEDOUT            75                        24
//   EPIPE, ENXIO, ENODEV,
//   ECONNRESET                   75                        25
//   anything else                75                        57
//
// kRead is opening an existing file, reading it or deleting it; kWrite is
// creating or writing a company file (a missing directory is "path not
// found"); kPrinter is output to an open printer channel, so every failure of
// it is a printer fault and brings up the off-line prompt. Opening a printer
// channel maps its own errors (printer.h).
enum class IoKind { kRead, kWrite, kPrinter };
int ErrorNumberFor(int errnum, IoKind kind);

// A fatal error stopped the run: thrown by the trap once the operator has
// seen the message, caught only in main, which logs its number and reason.
// Deliberately not a std::exception, so that no handler for library errors
// stops it on its way out.
class FatalStop {
 public:
  FatalStop(int number, std::string reason) : number_(number), reason_(std::move(reason)) {}
  int number() const { return number_; }
  // Why, as reported with the error; empty when it came without a reason.
  const std::string& reason() const { return reason_; }

 private:
  int number_;
  std::string reason_;
};

class Screen;
class Keyboard;

// The error handling in force for a whole program run.
//
//  - 53 and 70 show nothing and return: the code that met them acts on them
//    (a printer channel whose opening was refused stays closed, and output
//    to it then stops the program with 52).
//  - 24, 25, 27 and 57 show "Printer is off-line, please correct and press
//    any key to continue." centred on row 4 in blinking highlight colour,
//    and under it (kPrinterStopHint) that Esc stops the program; beep, wait
//    for a key, blank rows 4 and 5. Esc ends the program there with the
//    fatal stop of the printer's error number (a printer that never comes
//    back must not hold the operator for ever); any other key returns: the
//    output that failed is lost, and the printer call that met the fault
//    says so to its caller, which repeats it where it must (printer.h). The
//    cursor, colour and cursor visibility the program had are put back.
//  - every other number shows "*** FATAL ERROR n OCCURRED - CALL SUPPORT ***"
//    centred on row 2 and, centred on the rows under it, why (when the
//    error came with a reason); waits for a key and throws FatalStop: the
//    program ends without chaining to the menu.
class ErrorTrap {
 public:
  ErrorTrap(Screen& screen, Keyboard& keys, const Colors& colors)
      : screen_(screen), keys_(keys), colors_(colors) {}

  // Handles error `number` as above; `why` says what failed. Returns for
  // the silent and the printer numbers (unless Esc is pressed at the
  // prompt), throws FatalStop for any other. 0 is no error and is ignored.
  void Report(int number, std::string_view why = {});
  [[noreturn]] void Fatal(int number, std::string_view why = {});

  static bool IsSilent(int number) {
    return number == err::kFileNotFound || number == err::kPermissionDenied;
  }
  static bool IsPrinterFault(int number) {
    return number == err::kDeviceTimeout || number == err::kDeviceFault ||
           number == err::kOutOfPaper || number == err::kDeviceIo;
  }

 private:
  void PrinterPrompt(int number, std::string_view why);
  void ShowReason(std::string_view why);

  Screen& screen_;
  Keyboard& keys_;
  Colors colors_;
};

// The line under the off-line prompt.
inline constexpr std::string_view kPrinterStopHint =
    "Esc stops the program here; nothing more is printed or stored.";

// Exit statuses of payrun and taxforms.
inline constexpr int kExitOk = 0;           // work done (and chained, or the menu is missing)
inline constexpr int kExitFatal = 1;        // fatal error stop
inline constexpr int kExitEndOfInput = 2;   // the keys ran out while a key was awaited
inline constexpr int kExitBadStart = 3;     // wrong arguments or a bad hand-over file

// The outer frame of main: runs body and turns how it ended into the exit
// status. A FatalStop gives kExitFatal, the end of the keys kExitEndOfInput
// (both with a line on err). A PayrollError or another exception that no
// caller handled goes through the fatal stop of the trap first, with its
// message as the reason on the screen and on err: nothing escapes
// unnoticed, not even a 53 that its caller did not expect. (On the real
// terminal err is standard error, which the TerminalScreen holds back until
// the terminal is put back, keys.h.)
int RunProgram(std::string_view program, ErrorTrap& trap, std::ostream& err,
               const std::function<int()>& body);

// A payroll run refused by its check (nothing printed or stored) whose menu
// program was not there to go back to. A refused run is no success.
inline constexpr int kExitRefused = 4;

}  // namespace payroll
