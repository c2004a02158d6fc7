/*
 * Checks text-screen behaviour at two levels: what the screen holds, read cell by cell from an
 * in-memory screen, and what a terminal is sent, read back as bytes from a pipe. The pipe tests
 * depend on one order: the screen lives in an inner block so that its closing sequence is written
 * when the block ends, then the write end is closed, and then the read end is drained. Rows and
 * columns count from 1 on a grid of 25 by 80.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "frame/colors.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "tests/support/expect_error.h"
#include "tests/support/memory_screen.h"

namespace payroll {
namespace {

using testing::ThrowsPayrollError;

// A blank counts as unused, so the result is the column of the first visible character, or 0 for
// an empty row, which no real column can be.
int FirstUsedColumn(const MemoryScreen& s, int row) {
  for (int c = 1; c <= Screen::kColumns; ++c) {
    if (s.Cell(row, c).ch != ' ') return c;
  }
  return 0;
}

TEST(ShowCentred, StartColumns) {
  // Length 29 gives 41 - 14.5 = 26.5, so column 26. Length 85 would give -1.5 and is held at
  // column 1.
  struct Row {
    std::size_t length;
    int column;
  };
  // 41 - length/2; an odd length's half column goes to the left.
  for (const Row& r : std::vector<Row>{
           {26, 28}, {30, 26}, {29, 26}, {27, 27}, {1, 40}, {2, 40}, {78, 2}, {80, 1}, {85, 1}}) {
    MemoryScreen s;
    ShowCentred(s, 16, std::string(r.length, 'x'));
    EXPECT_EQ(FirstUsedColumn(s, 16), r.column) << r.length;
    EXPECT_EQ(CentredColumn(r.length), r.column) << r.length;
  }
  // Checked apart from the table because an empty text leaves no cell for FirstUsedColumn to find.
  EXPECT_EQ(CentredColumn(0), 41);
}

TEST(ShowCentred, LeavesTheCursorAfterTheTextWithNoLineEnd) {
  MemoryScreen s;
  ShowCentred(s, 2, "*** FATAL ERROR 62 OCCURRED - CALL SUPPORT ***");
  // The text has 46 characters, so it starts at 41 - 23 = 18, after 17 blanks. RowUtf8 leaves out
  // the blanks to the right of the text.
  EXPECT_EQ(s.RowUtf8(2), std::string(17, ' ') + "*** FATAL ERROR 62 OCCURRED - CALL SUPPORT ***");
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.column(), 18 + 46);
}

TEST(Colors, SetFromColourFlag) {
  struct Row {
    std::string flag;
    Colors expected;
  };
  const Colors colour{0, 11, 14, 0, 11, 0};
  const Colors mono{0, 7, 14, 0, 7, 0};
  // Only the exact flag COL gives colour; lower case, a trailing blank or an empty flag falls back
  // to mono.
  for (const Row& r : std::vector<Row>{{"COL", colour}, {"", mono}, {"col", mono}, {"MON", mono},
                                       {"COL ", mono}}) {
    const Colors c = ColorsFor(r.flag);
    EXPECT_EQ(c.selection_fg, r.expected.selection_fg) << r.flag;
    EXPECT_EQ(c.selection_bg, r.expected.selection_bg) << r.flag;
    EXPECT_EQ(c.highlight_fg, r.expected.highlight_fg) << r.flag;
    EXPECT_EQ(c.highlight_bg, r.expected.highlight_bg) << r.flag;
    EXPECT_EQ(c.normal_fg, r.expected.normal_fg) << r.flag;
    EXPECT_EQ(c.normal_bg, r.expected.normal_bg) << r.flag;
  }
}

TEST(MemoryScreen, CellsKeepCharacterAndColours) {
  MemoryScreen s;
  const Colors c = ColorsFor("COL");
  s.Locate(1, 26);
  UseHighlight(s, c, true);
  s.Print("\xDA\xC4\xBF");  // ┌─┐
  UseSelection(s, c);
  s.Print("A");
  // Cells hold the code page 437 byte, not its UTF-8 form, and blinking is carried as an addition
  // to the foreground number.
  EXPECT_EQ(s.Cell(1, 26), (ScreenCell{0xDA, 14 + kBlink, 0}));
  EXPECT_EQ(s.Cell(1, 28), (ScreenCell{0xBF, 14 + kBlink, 0}));
  EXPECT_EQ(s.Cell(1, 29), (ScreenCell{'A', 0, 11}));
  // A cell nothing was printed to keeps the starting colours, 7 on 0, whatever was selected later.
  EXPECT_EQ(s.Cell(1, 30), (ScreenCell{' ', 7, 0}));
  EXPECT_EQ(s.RowUtf8(1), std::string(25, ' ') + "┌─┐A");
  // Unlike RowUtf8, RowText keeps the full width of the row.
  EXPECT_EQ(s.RowText(1).size(), 80u);
}

TEST(MemoryScreen, WrapsAfterColumn80AndScrollsBelowRow25) {
  MemoryScreen s;
  s.Locate(3, 79);
  s.Print("abc");
  EXPECT_EQ(s.Cell(3, 79).ch, 'a');
  EXPECT_EQ(s.Cell(3, 80).ch, 'b');
  EXPECT_EQ(s.Cell(4, 1).ch, 'c');

  // Exactly 80 characters and a line end leave no empty row.
  s.Locate(10, 1);
  // The 80th character must not move the cursor down by itself: if it did, the line end would move
  // it again and y would land on row 12.
  s.PrintLine(std::string(80, 'x'));
  s.Print("y");
  EXPECT_EQ(s.Cell(11, 1).ch, 'y');

  // A line end on the last row scrolls the screen, so the text moves to row 24 and the cursor
  // stays on row 25.
  s.Locate(25, 1);
  s.Print("bottom");
  s.PrintLine();
  EXPECT_EQ(s.RowUtf8(24), "bottom");
  EXPECT_EQ(s.RowUtf8(25), "");
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.column(), 1);
  EXPECT_EQ(s.Cell(2, 79).ch, 'a');  // everything moved up one row
}

TEST(MemoryScreen, ClearCursorAndBeep) {
  MemoryScreen s;
  s.Locate(5, 5);
  s.Print("x");
  // Clear fills with the colours in force, so this call must come before it for the blank cell to
  // show 7 on 1.
  s.SetColor(7, 1);
  s.Clear();
  EXPECT_EQ(s.Cell(5, 5), (ScreenCell{' ', 7, 1}));
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 1);
  EXPECT_TRUE(s.cursor_visible());
  s.ShowCursor(false);
  EXPECT_FALSE(s.cursor_visible());
  s.Beep();
  s.Beep();
  EXPECT_EQ(s.beeps(), 2);
}

TEST(MemoryScreen, PositionsAndColoursOffTheScreenAreErrors) {
  MemoryScreen s;
  // Each pair is one step outside a different edge: above, below, left and right.
  for (const std::pair<int, int>& at :
       std::vector<std::pair<int, int>>{{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, [&] { s.Locate(at.first, at.second); }))
        << at.first << "," << at.second;
  }
  // Foreground 32 and background 16 are both refused, as is a negative number. The foreground
  // range is wider because it also has to hold a colour plus kBlink.
  EXPECT_THROW(s.SetColor(32, 0), PayrollError);
  EXPECT_THROW(s.SetColor(7, 16), PayrollError);
  EXPECT_THROW(s.SetColor(-1, 0), PayrollError);
}

TEST(TerminalScreen, ColourSequences) {
  struct Row {
    int fg, bg;
    std::string sgr;
  };
  // Screen colours and ANSI colours number blue and red the other way round, so 1 on 4 becomes 34
  // and 41. Colours from 8 up use the bright codes: 11 is bright cyan, 96 as foreground and 106 as
  // background. The leading 0 clears earlier attributes, so a blink does not carry over into the
  // next colour.
  for (const Row& r : std::vector<Row>{{7, 0, "\x1b[0;37;40m"},
                                       {11, 0, "\x1b[0;96;40m"},
                                       {14 + kBlink, 0, "\x1b[0;5;93;40m"},
                                       {0, 7, "\x1b[0;30;47m"},
                                       {0, 11, "\x1b[0;30;106m"},
                                       {1, 4, "\x1b[0;34;41m"},
                                       {6, 3, "\x1b[0;33;46m"}}) {
    EXPECT_EQ(AnsiColour(r.fg, r.bg), r.sgr) << r.fg << "," << r.bg;
  }
}

// Reads until end of file, which a pipe reports only once every write end is closed; called
// earlier, it would block. Nothing reads before this, so a test's whole output has to fit in the
// pipe's buffer.
std::string Drain(int fd) {
  std::string all;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
  return all;
}

TEST(TerminalScreen, ShowsCodePage437AsUtf8AndRestoresTheTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    TerminalScreen s(fds[1]);
    s.Locate(2, 10);
    s.SetColor(14 + kBlink, 0);
    s.Print("\xC9\xCD\xBB \xDB");  // ╔═╗ █
    s.ShowCursor(false);
    s.Beep();
  }
  ::close(fds[1]);
  const std::string out = Drain(fds[0]);
  ::close(fds[0]);
  // The scrolling region is limited to the 25 rows, and the window is cleared.
  EXPECT_NE(out.find("\x1b[1;25r"), std::string::npos);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  // Position, colour and text must arrive in this order with nothing between them.
  EXPECT_NE(out.find("\x1b[2;10H\x1b[0;5;93;40m╔═╗ █"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
  EXPECT_NE(out.find('\a'), std::string::npos);
  // At the end: plain colours, whole-window scrolling, cursor shown.
  const std::string reset = "\x1b[0m\x1b[r\x1b[?25h\x1b[25;1H\r\n";
  // Without this check a shorter output would make the subtraction below wrap round and substr
  // throw.
  ASSERT_GE(out.size(), reset.size());
  EXPECT_EQ(out.substr(out.size() - reset.size()), reset);
}

TEST(TerminalScreen, TextPastColumn80GoesOnAtTheStartOfTheNextRow) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    TerminalScreen s(fds[1]);
    s.Locate(2, 78);
    // Columns 78 to 80 take ABC and DE goes to row 3, which leaves the cursor at column 3.
    s.Print("ABCDE");
    EXPECT_EQ(s.row(), 3);
    EXPECT_EQ(s.column(), 3);
  }
  ::close(fds[1]);
  const std::string out = Drain(fds[0]);
  ::close(fds[0]);
  // Each row's part in one piece, the next row placed explicitly.
  EXPECT_NE(out.find("ABC\x1b[3;1HDE"), std::string::npos) << out;
}

// An output stream straight onto a file descriptor, as standard error is.
class FdStream : public std::ostream {
 public:
  explicit FdStream(int fd) : std::ostream(&buf_), buf_(fd) {}

 private:
  // Has no buffer of its own, so characters reach the descriptor at once and their order in the
  // pipe is the order of the calls.
  struct Buf : std::streambuf {
    explicit Buf(int fd) : fd(fd) {}
    int_type overflow(int_type c) override {
      // An end-of-file argument means there is no character to write; not_eof reports that as
      // success.
      if (c == traits_type::eof()) return traits_type::not_eof(c);
      const char ch = traits_type::to_char_type(c);
      return ::write(fd, &ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      return ::write(fd, s, static_cast<std::size_t>(n));
    }
    int fd;
  };
  Buf buf_;
};

// Standard error on the same terminal: what the program says there while
// the screen is up comes after the reset, on lines of its own, and the
// reset is sent once, whether the program chains (RestoreTerminal) or ends.
TEST(TerminalScreen, ErrorOutputWaitsUntilTheTerminalIsPutBack) {
  const std::string reset = "\x1b[0m\x1b[r\x1b[?25h\x1b[25;1H\r\n";
  // With false the destructor puts the terminal back; with true RestoreTerminal does so first and
  // the destructor must not send the reset again.
  for (bool chains : {false, true}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    FdStream err(fds[1]);
    {
      // Given the error stream as well, the screen can hold back what is written to it while the
      // screen is up.
      TerminalScreen s(fds[1], err);
      s.Locate(2, 17);
      s.Print("*** FATAL ERROR 62 OCCURRED - CALL SUPPORT ***");
      err << "payrun: 1234.CHK is damaged\n";
      s.Locate(3, 1);
      s.Print("MORE");
      // Has no line end, yet the expected tail has one after it, so the held text is completed
      // before later output.
      err << "payrun: stopped by fatal error 62";
      if (chains) RestoreTerminal();
    }
    err << "after the screen\n";
    ::close(fds[1]);
    const std::string out = Drain(fds[0]);
    ::close(fds[0]);
    const std::string tail =
        reset + "payrun: 1234.CHK is damaged\npayrun: stopped by fatal error 62\nafter the screen\n";
    ASSERT_GE(out.size(), tail.size()) << chains;
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << chains;
    // Finds the first reset in the output; an earlier one would give a smaller position than the
    // start of the tail.
    EXPECT_EQ(out.find(reset), out.size() - tail.size()) << "reset sent twice; chains " << chains;
  }
}

}  // namespace
}  // namespace payroll
