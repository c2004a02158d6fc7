// The screen in memory, for tests: every cell's character and colours, the
// cursor, and how often it beeped or was cleared.
#pragma once

#include <array>
#include <string>

#include "frame/screen.h"

namespace payroll {

struct ScreenCell {
  unsigned char ch = ' ';
  int fg = 7;
  int bg = 0;
  bool operator==(const ScreenCell&) const = default;
};

class MemoryScreen : public Screen {
 public:
  MemoryScreen();

  const ScreenCell& Cell(int row, int column) const;
  // The 80 characters of a row as code page 437 bytes.
  std::string RowText(int row) const;
  // The row as UTF-8 ("┌───┐" rather than "\xDA\xC4..."), trailing blanks removed.
  std::string RowUtf8(int row) const;
  // All 25 rows as UTF-8 lines, for failure messages.
  std::string Dump() const;
  int beeps() const { return beeps_; }
  int clears() const { return clears_; }

 protected:
  void DrawCell(int row, int column, unsigned char ch, int fg, int bg) override;
  void DrawScroll(int fg, int bg) override;
  void DrawClear(int fg, int bg) override;
  void DrawCursor(int, int, bool) override {}
  void DrawBeep() override { ++beeps_; }

 private:
  std::array<std::array<ScreenCell, kColumns>, kRows> cells_;
  int beeps_ = 0;
  int clears_ = 0;
};

}  // namespace payroll
