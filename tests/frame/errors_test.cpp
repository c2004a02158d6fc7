/*
 * Follows an error from its errno value to the exit status of the program. ErrorNumberFor turns
 * errno and the kind of access into an error number; the trap's Report passes over it, prompts at
 * the printer or throws FatalStop, depending on that number; RunProgram turns whatever leaves the
 * body into an exit status and a log line. The fixture joins a screen in memory to a keyboard that
 * notes the screen each time a key is asked for, so prompts that are wiped afterwards can still be
 * checked.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "frame/errors.h"
#include "frame/keys.h"
#include "tests/support/expect_error.h"
#include "trap_fixture.h"

namespace payroll {
namespace {

using testing::Throws;
using testing::ThrowsFatalStop;
using testing::TrapFixture;
using testing::WatchingKeyboard;

TEST(ErrorNumbers, FromErrno) {
  struct Row {
    int errnum;
    IoKind kind;
    int number;
  };
  // The kind decides as much as errno does. ENOENT is 53, file not found, on a read, but 76 on a
  // write. ENOSPC is 61 for a file and 57 for a printer, one of the numbers that bring up the
  // printer prompt.
  for (const Row& r : std::vector<Row>{
           {ENOENT, IoKind::kRead, 53},   {ENOENT, IoKind::kWrite, 76}, {EACCES, IoKind::kRead, 70},
           {EPERM, IoKind::kWrite, 70},   {EROFS, IoKind::kWrite, 70},  {ENOSPC, IoKind::kWrite, 61},
           {ENOTDIR, IoKind::kRead, 76},  {EISDIR, IoKind::kWrite, 75}, {EIO, IoKind::kRead, 72},
           {EMFILE, IoKind::kRead, 67},   {EEXIST, IoKind::kWrite, 58},
           {ENOSPC, IoKind::kPrinter, 57}, {EIO, IoKind::kPrinter, 57},
           {EPIPE, IoKind::kPrinter, 25}, {ENXIO, IoKind::kPrinter, 25},
           {ETIMEDOUT, IoKind::kPrinter, 24}, {EAGAIN, IoKind::kPrinter, 24},
           {EBADF, IoKind::kPrinter, 57}}) {
    EXPECT_EQ(ErrorNumberFor(r.errnum, r.kind), r.number) << r.errnum;
  }
}

TEST(ErrorTrap, FileNotFoundAndPermissionDeniedShowNothing) {
  for (int number : {53, 70}) {
    // A key is ready, so an unwanted prompt would be answered and go unnoticed but for the record
    // in seen.
    TrapFixture f({"x"});
    f.screen.Locate(9, 34);
    f.trap.Report(number);
    EXPECT_TRUE(f.keys.seen.empty()) << "waited for a key";
    EXPECT_EQ(f.screen.Dump(), MemoryScreen().Dump());
    EXPECT_EQ(f.screen.beeps(), 0);
  }
}

TEST(ErrorTrap, PrinterFaultPromptsWaitsAndGoesOn) {
  for (int number : {24, 25, 27, 57}) {
    TrapFixture f({"k"});
    // Colours, position and a hidden cursor are set beforehand, so that the checks after the key
    // can tell whether Report put them back.
    f.screen.SetColor(0, 11);
    f.screen.Locate(12, 30);
    f.screen.ShowCursor(false);
    f.trap.Report(number);

    ASSERT_EQ(f.keys.seen.size(), 1u);
    // The screen as it stood when the key was asked for. It cannot be checked after Report
    // returns, because rows 4 and 5 are blank by then.
    const WatchingKeyboard::Seen& at_key = f.keys.seen[0];
    const std::string& prompt = WatchingKeyboard::kPrompt;
    // CentredColumn counts from 1, so one less is the number of blanks before the text.
    EXPECT_EQ(at_key.row4, std::string(static_cast<std::size_t>(CentredColumn(prompt.size()) - 1), ' ') + prompt);
    EXPECT_EQ(at_key.first4, (ScreenCell{'P', 14 + kBlink, 0}));  // blinking highlight
    EXPECT_EQ(at_key.row5, std::string(static_cast<std::size_t>(CentredColumn(kPrinterStopHint.size()) - 1), ' ') +
                               std::string(kPrinterStopHint));
    EXPECT_EQ(at_key.beeps, 1);
    // Rows 4 and 5 blanked with 78 blanks in normal colour, columns 2 to 79.
    EXPECT_EQ(f.screen.RowUtf8(4), "");
    EXPECT_EQ(f.screen.RowUtf8(5), "");
    // Foreground 11 on background 0: the blanks do not take the program's own colours, which were
    // set the other way round.
    EXPECT_EQ(f.screen.Cell(4, 2), (ScreenCell{' ', 11, 0}));
    EXPECT_EQ(f.screen.Cell(4, 79), (ScreenCell{' ', 11, 0}));
    // The program carries on where it was.
    EXPECT_EQ(f.screen.row(), 12);
    EXPECT_EQ(f.screen.column(), 30);
    EXPECT_EQ(f.screen.foreground(), 0);
    EXPECT_EQ(f.screen.background(), 11);
    EXPECT_FALSE(f.screen.cursor_visible());
  }
}

// A printer that never comes back: any key tries again, Esc stops the
// program with the printer's error as a fatal stop, the reason shown.
TEST(ErrorTrap, EscAtThePrinterPromptIsAFatalStop) {
  // The keys are taken in order: x answers the first prompt, Esc the second, and k the wait of the
  // fatal stop that Esc brings on.
  TrapFixture f({"x", keys::kEscape, "k"});
  f.trap.Report(err::kDeviceIo, "the printer \"/dev/full\" takes no output: No space left on device");
  EXPECT_EQ(f.keys.seen.size(), 1u);  // the prompt, answered
  EXPECT_TRUE(ThrowsFatalStop(57, [&] {
    f.trap.Report(err::kDeviceIo, "the printer \"/dev/full\" takes no output: No space left on device");
  })) << "Esc did not stop";
  ASSERT_EQ(f.keys.seen.size(), 3u);  // the two prompts, then the fatal stop's key
  // The line is 46 characters long, which leaves 34 of 80 columns, 17 on each side.
  EXPECT_EQ(f.keys.seen[2].row2, std::string(17, ' ') + "*** FATAL ERROR 57 OCCURRED - CALL SUPPORT ***");
  // The reason up to "stopped with" is 78 characters long and fills row 3, so the rest goes to row
  // 4. That rest is looked for separately, as the blanks that centre it may come in between.
  const std::string reason = f.keys.seen[2].row3 + " " + f.keys.seen[2].row4;
  EXPECT_NE(reason.find("the printer \"/dev/full\" takes no output: No space left on device; "
                        "stopped with"),
            std::string::npos)
      << f.screen.Dump();
  EXPECT_NE(reason.find("Esc at the off-line prompt"), std::string::npos) << f.screen.Dump();
  EXPECT_EQ(f.keys.seen[2].row5, "");  // the prompt's hint is gone
}

TEST(ErrorTrap, PrinterPromptWithoutKeysEndsTheRun) {
  TrapFixture f;
  // With no key to read, the prompt ends in EndOfInput instead of waiting for ever.
  EXPECT_THROW(f.trap.Report(err::kDeviceFault), EndOfInput);
}

TEST(ErrorTrap, OtherErrorsStopAfterAKey) {
  // Running out of keys here still ends in FatalStop, unlike at the printer prompt. With two keys
  // ready, only one is taken.
  for (bool have_key : {true, false}) {
    TrapFixture f(have_key ? std::deque<std::string>{"k", "more"} : std::deque<std::string>{});
    EXPECT_TRUE(ThrowsFatalStop(62, [&] { f.trap.Report(62); }));
    ASSERT_EQ(f.keys.seen.size(), 1u);
    EXPECT_EQ(f.keys.seen[0].row2,
              std::string(17, ' ') + "*** FATAL ERROR 62 OCCURRED - CALL SUPPORT ***");
  }
  TrapFixture f({"k"});
  EXPECT_THROW(f.trap.Report(11), FatalStop);
  EXPECT_EQ(f.screen.RowUtf8(2), std::string(17, ' ') + "*** FATAL ERROR 11 OCCURRED - CALL SUPPORT ***");
}

TEST(RunProgram, HowTheRunEndedIsTheExitStatus) {
  {
    TrapFixture f;
    std::ostringstream err;
    EXPECT_EQ(RunProgram("payrun", f.trap, err, [] { return kExitOk; }), kExitOk);
    EXPECT_EQ(err.str(), "");
  }
  {
    TrapFixture f({"k"});
    std::ostringstream err;
    EXPECT_EQ(RunProgram("payrun", f.trap, err, [&]() -> int {
                f.trap.Report(62, "1234.EMP holds a short record");
                return kExitOk;  // never reached: no chaining after a fatal error
              }),
              kExitFatal);
    EXPECT_NE(err.str().find("fatal error 62 (1234.EMP holds a short record)"), std::string::npos)
        << err.str();
  }
  {
    TrapFixture f;
    std::ostringstream err;
    // The keyboard is empty, so ReadKey throws EndOfInput; the cast only gives the lambda its int.
    EXPECT_EQ(RunProgram("taxforms", f.trap, err, [&]() -> int { return static_cast<int>(f.keys.ReadKey().size()); }),
              kExitEndOfInput);
    EXPECT_NE(err.str().find("taxforms: end of input"), std::string::npos) << err.str();
  }
}

TEST(RunProgram, UnhandledErrorsGoThroughTheFatalStop) {
  struct Row {
    std::function<int()> body;
    int number;
    std::string logged;
  };
  // A PayrollError keeps its own number, while std::out_of_range, which carries none, is reported
  // as 51.
  const std::vector<Row> rows = {
      {[]() -> int { throw PayrollError(err::kDivisionByZero, "division by zero in the FUTA limit"); },
       11, "division by zero in the FUTA limit"},
      // A 53 that no caller tested for is no silent matter.
      {[]() -> int { throw PayrollError(err::kFileNotFound, "ACME.EMP not found"); }, 53,
       "ACME.EMP not found"},
      {[]() -> int { throw std::out_of_range("check number has more than 5 digits"); }, 51,
       "check number has more than 5 digits"},
  };
  for (const Row& r : rows) {
    TrapFixture f({"k"});
    std::ostringstream err;
    EXPECT_EQ(RunProgram("payrun", f.trap, err, r.body), kExitFatal);
    EXPECT_EQ(f.screen.RowUtf8(2).find("*** FATAL ERROR " + std::to_string(r.number) + " OCCURRED"),
              17u)
        << f.screen.Dump();
    // The reason, centred under the fatal line, on the screen as in the log.
    const std::size_t column = static_cast<std::size_t>(CentredColumn(r.logged.size()) - 1);
    EXPECT_EQ(f.screen.RowUtf8(3), std::string(column, ' ') + r.logged) << f.screen.Dump();
    EXPECT_EQ(f.keys.seen.size(), 1u);
    EXPECT_NE(err.str().find(r.logged), std::string::npos) << err.str();
  }
}

TEST(ErrorTrap, ALongReasonTakesAtMostFourRowsUnderTheFatalLine) {
  TrapFixture f({"k"});
  f.screen.Locate(3, 1);
  f.screen.Print("what the program showed on row 3");
  std::string why;
  // Sixty words with their blanks make 10 x 6 + 50 x 7 = 410 characters, more than the 312 that
  // four rows of 78 can hold. The text on the screen is therefore cut: it takes rows 3 to 6, ends
  // in "..." and leaves row 7 empty.
  for (int k = 0; k < 60; ++k) why += "word" + std::to_string(k) + " ";
  // The whole reason goes with the stop, for the log.
  EXPECT_TRUE(Throws<FatalStop>([&] { f.trap.Fatal(62, why); },
                                [&](const FatalStop& stop) { EXPECT_EQ(stop.reason(), why); }));
  EXPECT_EQ(f.screen.RowUtf8(3).find("what the program"), std::string::npos);
  EXPECT_EQ(f.screen.RowUtf8(3).find_first_not_of(' '), f.screen.RowUtf8(3).find("word0 word1"))
      << f.screen.Dump();
  EXPECT_NE(f.screen.RowUtf8(6), "");
  EXPECT_EQ(f.screen.RowUtf8(6).substr(f.screen.RowUtf8(6).size() - 3), "...");
  EXPECT_EQ(f.screen.RowUtf8(7), "");
}

}  // namespace
}  // namespace payroll
