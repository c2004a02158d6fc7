// A printer file laid out on paper as the report printer or the cheque
// printer would have put it there: pages of text runs, each at its line and
// its position across the page, at the pitch the printer was in.
//
// The printer understood these bytes:
//   the control strings of the hand-over file
//            CompressedPitch switches to 17.1 characters an inch, NormalPitch
//            back to 10; they print nothing and take no room.
//   CR       back to the start of the line (CR LF ends a line; a CR alone
//            makes the next text print over the line).
//   LF       the next line, from its start.
//   FF       the top of the next sheet; at the top of a sheet no further.
//   NUL      nothing (the programs send two to see that the printer is on).
// Every other byte below 32, and 127, is a printer command of a kind the
// hand-over file does not name: it takes no room and prints nothing, and is
// counted. The bytes 32 to 255 are code page 437 characters, one a column.
//
// Continuous paper goes on past the end of a sheet: the line after the last
// line of a sheet is the first line of the next sheet, as with the W-2 forms,
// three to a sheet with no form feed between sheets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/common.h"

namespace payroll::print {

inline constexpr double kNormalPitch = 10;       // characters an inch
inline constexpr double kCompressedPitch = 17.1;
inline constexpr int kLinesPerInch = 6;
inline constexpr int kSheetLines = 66;            // an 11-inch sheet
inline constexpr int kChequeFormLines = 42;       // a stub with its cheque below it
inline constexpr int kStubFormLines = 21;         // a stub alone
inline constexpr double kPaperWidth = 8.5;        // inches
inline constexpr double kSideMargin = 0.25;       // inches left of the first column, and right

// The printer commands of a hand-over file: byte strings that begin with a
// control byte. A value that begins with a printable character is printed by
// a printer as text, so it is no command here either.
struct ControlStrings {
  std::string normal;               // NormalPitch, or empty
  std::string compressed;           // CompressedPitch, or empty
  std::vector<std::string> others;  // any other text member that is a command
};
ControlStrings ControlStringsOf(const CommonBlock& common);
bool IsControlByte(unsigned char c);

// Text printed in one go: same line, same pitch, no carriage return between.
struct TextRun {
  int line = 0;         // on its sheet, from 0
  double x = 0;         // inches from the first column
  double pitch = kNormalPitch;
  std::string text;     // UTF-8, one character a column
  int columns = 0;
  double end() const { return x + columns / pitch; }
};

struct Sheet {
  std::vector<TextRun> runs;
};

struct Printout {
  std::vector<Sheet> sheets;
  int sheet_lines = kSheetLines;
  double width = kPaperWidth;    // inches: wider than the paper when a line is
  int unknown_controls = 0;      // control bytes left out (NUL not counted)
  double height() const { return static_cast<double>(sheet_lines) / kLinesPerInch; }
};

// Lays the printer file's bytes out on sheets of sheet_lines lines. A sheet
// that nothing was printed on at the end of the file is no sheet; a file
// that prints nothing at all gives no sheets. Every sheet has the width of
// the paper, or, when a line reaches further, that line's width and the
// margins: a line is never cut.
Printout LayOut(std::string_view bytes, const ControlStrings& controls,
                int sheet_lines = kSheetLines);

}  // namespace payroll::print
