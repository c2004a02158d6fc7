/*
 * Keeps the screen as an array of cells, which the drawing overrides change and the reading
 * methods look up. Callers count rows and columns from 1, the array from 0. Reading goes through
 * Cell and its range check.
 */
#include "tests/support/memory_screen.h"

#include "frame/errors.h"
#include "frame/text.h"

namespace payroll {

// The count is set back so that clears() leaves out this first clear.
MemoryScreen::MemoryScreen() { DrawClear(7, 0); clears_ = 0; }

const ScreenCell& MemoryScreen::Cell(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw PayrollError(err::kBadInput, "no cell at row " + std::to_string(row) +
                                           ", column " + std::to_string(column));
  }
  return cells_[row - 1][column - 1];
}

std::string MemoryScreen::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= kColumns; ++c) text += static_cast<char>(Cell(row, c).ch);
  return text;
}

std::string MemoryScreen::RowUtf8(int row) const {
  std::string text = RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::string utf8;
  for (char c : text) utf8 += Cp437GlyphToUtf8(static_cast<unsigned char>(c));
  return utf8;
}

std::string MemoryScreen::Dump() const {
  std::string all;
  for (int r = 1; r <= kRows; ++r) all += RowUtf8(r) + "\n";
  return all;
}

// Row and column must already lie on the screen, as no range is checked here.
void MemoryScreen::DrawCell(int row, int column, unsigned char ch, int fg, int bg) {
  cells_[row - 1][column - 1] = {ch, fg, bg};
}

void MemoryScreen::DrawScroll(int fg, int bg) {
  // Copying from the top down reads each row before it is overwritten; the old top row is lost.
  for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kRows - 1].fill({' ', fg, bg});
}

void MemoryScreen::DrawClear(int fg, int bg) {
  for (auto& row : cells_) row.fill({' ', fg, bg});
  ++clears_;
}

}  // namespace payroll
