#include "frame/screen.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>

#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/text.h"

namespace payroll {

namespace {

// The reset sent when the program ends: colours, scrolling region, cursor
// shown, and the cursor below the screen so that the shell's prompt follows.
constexpr std::string_view kTerminalReset = "\x1b[0m\x1b[r\x1b[?25h\x1b[25;1H\r\n";

void RequireColour(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) {
    throw PayrollError(err::kBadInput, "colour " + std::to_string(fg) + "," +
                                           std::to_string(bg) + " does not exist");
  }
}

}  // namespace

void Screen::Locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw PayrollError(err::kBadInput, "screen position row " + std::to_string(row) +
                                           ", column " + std::to_string(column) +
                                           " is off the screen");
  }
  row_ = row;
  column_ = column;
  wrap_pending_ = false;
  DrawCursor(row_, column_, cursor_visible_);
}

void Screen::SetColor(int foreground, int background) {
  RequireColour(foreground, background);
  fg_ = foreground;
  bg_ = background;
}

void Screen::NextRow() {
  if (row_ == kRows) {
    DrawScroll(fg_, bg_);
  } else {
    ++row_;
  }
  column_ = 1;
  wrap_pending_ = false;
}

void Screen::Advance() {
  if (column_ == kColumns) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

void Screen::DrawCells(int row, int column, std::string_view chars, int fg, int bg) {
  for (char c : chars) DrawCell(row, column++, static_cast<unsigned char>(c), fg, bg);
}

void Screen::Draw(std::string_view text) {
  while (!text.empty()) {
    if (wrap_pending_) NextRow();
    // As far as the row goes; the cursor then stands after the last
    // character, or waits at column 80 to wrap with the next one.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kColumns - column_ + 1));
    DrawCells(row_, column_, text.substr(0, n), fg_, bg_);
    column_ += static_cast<int>(n) - 1;
    Advance();
    text.remove_prefix(n);
  }
}

void Screen::Print(std::string_view text) {
  Draw(text);
  DrawCursor(row_, column_, cursor_visible_);
}

void Screen::PrintLine(std::string_view text) {
  Draw(text);
  NextRow();
  DrawCursor(row_, column_, cursor_visible_);
}

void Screen::Clear() {
  DrawClear(fg_, bg_);
  row_ = 1;
  column_ = 1;
  wrap_pending_ = false;
  DrawCursor(row_, column_, cursor_visible_);
}

void Screen::ShowCursor(bool visible) {
  cursor_visible_ = visible;
  DrawCursor(row_, column_, cursor_visible_);
}

void Screen::Beep() {
  DrawBeep();
  DrawCursor(row_, column_, cursor_visible_);
}

void UseNormal(Screen& screen, const Colors& colors, bool blinking) {
  screen.SetColor(colors.normal_fg + (blinking ? kBlink : 0), colors.normal_bg);
}

void UseHighlight(Screen& screen, const Colors& colors, bool blinking) {
  screen.SetColor(colors.highlight_fg + (blinking ? kBlink : 0), colors.highlight_bg);
}

void UseSelection(Screen& screen, const Colors& colors) {
  screen.SetColor(colors.selection_fg, colors.selection_bg);
}

int CentredColumn(std::size_t length) {
  if (length >= 80) return 1;
  return 41 - static_cast<int>((length + 1) / 2);
}

void ShowCentred(Screen& screen, int row, std::string_view text) {
  screen.Locate(row, CentredColumn(text.size()));
  screen.Print(text);
}

void ShowTitleBox(Screen& screen, std::string_view title) {
  const std::string rule(title.size(), '\xC4');  // ─
  ShowCentred(screen, 1, "\xDA" + rule + "\xBF");  // ┌ ┐
  ShowCentred(screen, 2, "\xB3" + std::string(title) + "\xB3");  // │ │
  ShowCentred(screen, 3, "\xC0" + rule + "\xD9");  // └ ┘
}

// -------------------------------------------------------------- terminal

namespace {

// Text-mode colour numbers count blue 1, green 2, red 4; ANSI counts red 1,
// green 2, blue 4.
int AnsiIndex(int colour) {
  return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

}  // namespace

std::string AnsiColour(int fg, int bg) {
  std::string s = "\x1b[0;";
  if (fg >= kBlink) s += "5;";
  const int f = fg & 15;
  s += std::to_string((f < 8 ? 30 : 90) + AnsiIndex(f & 7)) + ";";
  const int b = bg & 15;
  s += std::to_string((b < 8 ? 40 : 100) + AnsiIndex(b & 7)) + "m";
  return s;
}

TerminalScreen::TerminalScreen(int fd, std::ostream& err) : fd_(fd) {
  // A closed terminal or pipe must show up as a failed write, not end the
  // program by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  SetTerminalResetText(fd_, kTerminalReset);
  HoldErrorOutput(err);
  out_ += "\x1b[1;25r";  // scroll rows 1 to 25 only, however large the window
  DrawClear(7, 0);
  DrawCursor(1, 1, true);
}

TerminalScreen::~TerminalScreen() {
  Flush();
  // Sends the reset once, whoever comes first (this, chaining, exit), then
  // the error output held meanwhile.
  RestoreTerminal();
}

void TerminalScreen::MoveTo(int row, int column) {
  if (row == at_row_ && column == at_column_) return;
  char move[32] = "\x1b[";
  char* at = std::to_chars(move + 2, move + 14, row).ptr;
  *at++ = ';';
  at = std::to_chars(at, at + 12, column).ptr;
  *at++ = 'H';
  out_.append(move, at);
  at_row_ = row;
  at_column_ = column;
}

void TerminalScreen::Colour(int fg, int bg) {
  if (fg == at_fg_ && bg == at_bg_) return;
  out_ += AnsiColour(fg, bg);
  at_fg_ = fg;
  at_bg_ = bg;
}

void TerminalScreen::DrawCell(int row, int column, unsigned char ch, int fg, int bg) {
  const char c = static_cast<char>(ch);
  DrawCells(row, column, std::string_view(&c, 1), fg, bg);
}

void TerminalScreen::DrawCells(int row, int column, std::string_view chars, int fg, int bg) {
  if (chars.empty()) return;
  MoveTo(row, column);
  Colour(fg, bg);
  // Printable ASCII is the same character in UTF-8: it goes out a run at a
  // time, every other byte as its glyph.
  const auto plain = [](char c) {
    const auto ch = static_cast<unsigned char>(c);
    return ch >= 0x20 && ch < 0x7F;
  };
  for (std::size_t i = 0; i < chars.size();) {
    std::size_t j = i;
    while (j < chars.size() && plain(chars[j])) ++j;
    out_.append(chars.data() + i, j - i);
    if (j < chars.size()) out_ += Cp437GlyphToUtf8(static_cast<unsigned char>(chars[j++]));
    i = j;
  }
  // A window wider than 80 columns would not wrap where this screen does;
  // the next cell is always placed explicitly after column 80.
  const int last = column + static_cast<int>(chars.size()) - 1;
  at_column_ = last < kColumns ? last + 1 : 0;
}

void TerminalScreen::DrawScroll(int fg, int bg) {
  Colour(fg, bg);
  out_ += "\x1b[25;1H\x1b" "D";  // index at the bottom of the region scrolls it
  at_row_ = 25;
  at_column_ = 1;
}

void TerminalScreen::DrawClear(int fg, int bg) {
  Colour(fg, bg);
  out_ += "\x1b[2J\x1b[H";
  at_row_ = 1;
  at_column_ = 1;
}

void TerminalScreen::DrawCursor(int row, int column, bool visible) {
  MoveTo(row, column);
  if (shown_ != static_cast<int>(visible)) {
    out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
    shown_ = visible;
  }
  // Held, the terminal still sees the progress of a long run now and then.
  if (!hold_ || out_.size() >= 4096) Flush();
}

void TerminalScreen::DrawBeep() { out_ += '\a'; }

void TerminalScreen::Flush() {
  std::size_t done = 0;
  while (done < out_.size()) {
    const ssize_t n = ::write(fd_, out_.data() + done, out_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nowhere to show it; the run goes on regardless
    done += static_cast<std::size_t>(n);
  }
  out_.clear();
}

}  // namespace payroll
