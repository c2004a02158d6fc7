// The 80 x 25 text screen. Rows and columns count from 1, row 1 at the top,
// as LOCATE row, column always has. Texts are code page 437 bytes.
//
// Screen keeps the cursor and colour rules in one place; an implementation
// only draws cells. Printing a character puts it at the cursor and moves the
// cursor right; after column 80 the cursor stays on the character until the
// next one is printed, which starts the next row (a text of exactly 80
// characters does not leave an empty row behind). A line end moves to column
// 1 of the next row; below row 25 the screen scrolls up one row.
#pragma once

#include <iostream>
#include <string>
#include <string_view>

#include "frame/colors.h"

namespace payroll {

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  virtual ~Screen() = default;

  // Throws PayrollError(err::kBadInput) for a position off the screen.
  void Locate(int row, int column);
  // Foreground 0-15, or 16-31 for blinking; background 0-15. Other values
  // throw PayrollError(err::kBadInput).
  void SetColor(int foreground, int background);
  // Shows text at the cursor, with no line end.
  void Print(std::string_view text);
  // Shows text, then ends the line.
  void PrintLine(std::string_view text = {});
  // Blanks every cell in the current colour; cursor to row 1, column 1.
  void Clear();
  void ShowCursor(bool visible);
  void Beep();
  // Sends what is drawn to a screen that holds its output back
  // (TerminalScreen::HoldOutput); nothing for one that shows it at once.
  virtual void Flush() {}

  int row() const { return row_; }
  int column() const { return column_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  bool cursor_visible() const { return cursor_visible_; }

 protected:
  virtual void DrawCell(int row, int column, unsigned char ch, int fg, int bg) = 0;
  // Characters side by side on one row from `column` on, as DrawCell draws
  // each of them.
  virtual void DrawCells(int row, int column, std::string_view chars, int fg, int bg);
  virtual void DrawScroll(int fg, int bg) = 0;  // all rows up one, new row 25 blank
  virtual void DrawClear(int fg, int bg) = 0;
  virtual void DrawCursor(int row, int column, bool visible) = 0;  // after every operation
  virtual void DrawBeep() = 0;

 private:
  void Advance();
  void NextRow();
  // Draws text from the cursor on, wrapping at the end of a row, and moves
  // the cursor past it.
  void Draw(std::string_view text);

  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;
  int fg_ = 7;
  int bg_ = 0;
  bool cursor_visible_ = true;
};

// Colour shortcuts: highlight and normal colour, optionally blinking, and
// the selection bar.
void UseNormal(Screen& screen, const Colors& colors, bool blinking = false);
void UseHighlight(Screen& screen, const Colors& colors, bool blinking = false);
void UseSelection(Screen& screen, const Colors& colors);

// Shows text on the given row, starting in column 41 - length/2 with no line
// end: a 26-character text starts in column 28, a 30-character text in
// column 26. For an odd length the half column goes to the left neighbour (a
// 29-character text starts in column 26, 78 blanks in column 2). A text
// longer than the screen starts in column 1.
void ShowCentred(Screen& screen, int row, std::string_view text);
int CentredColumn(std::size_t length);

// A title in a single-line box (code page 437 box characters), centred on
// rows 1 to 3 in the colour in force: "┌───┐", "│" title "│", "└───┘", the
// box two columns wider than the title.
void ShowTitleBox(Screen& screen, std::string_view title);

// The screen on a terminal (standard output unless told otherwise) through
// ANSI/VT sequences: colours, cursor placement and visibility, scrolling
// within rows 1 to 25, and code page 437 shown as UTF-8 so that box and block
// characters look right. The screen is cleared at the start; at the end (the
// destructor, and also at exit, on a fatal signal and before chaining, see
// RestoreTerminal in keys.h) colours, cursor and scrolling are put back.
// Meanwhile what the program writes to err (standard error, most often the
// same terminal) is held back and written after the reset, below the
// screen, instead of in the middle of it.
class TerminalScreen : public Screen {
 public:
  explicit TerminalScreen(int fd = 1, std::ostream& err = std::cerr);
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Without holding, every operation goes to the terminal as it is done.
  // Held, the drawing waits until a few kilobytes have come together or
  // Flush is called: a program that holds it must Flush before it waits
  // for a key (FlushBeforeKeys, keys.h) and before it chains.
  void HoldOutput(bool hold) { hold_ = hold; }
  void Flush() override;

 protected:
  void DrawCell(int row, int column, unsigned char ch, int fg, int bg) override;
  void DrawCells(int row, int column, std::string_view chars, int fg, int bg) override;
  void DrawScroll(int fg, int bg) override;
  void DrawClear(int fg, int bg) override;
  void DrawCursor(int row, int column, bool visible) override;
  void DrawBeep() override;

 private:
  void MoveTo(int row, int column);
  void Colour(int fg, int bg);

  int fd_;
  bool hold_ = false;
  std::string out_;
  int at_row_ = 0;  // where the terminal's cursor is; 0 when not known
  int at_column_ = 0;
  int at_fg_ = -1;
  int at_bg_ = -1;
  int shown_ = -1;  // cursor visibility the terminal has; -1 when not known
};

// The select graphic rendition sequence for a colour pair, such as
// "\x1b[0;5;93;40m" for blinking yellow on black.
std::string AnsiColour(int fg, int bg);

}  // namespace payroll
