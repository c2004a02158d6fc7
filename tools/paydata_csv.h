// Comma-separated values as RFC 4180 has them: fields separated by commas,
// records by line ends (CR LF written, LF alone read too), a field in double
// quotes may hold commas, line ends and quotes (doubled).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace payroll::paydata {

struct CsvRow {
  int line = 0;  // line of the text on which the row starts, from 1
  std::vector<std::string> cells;
};

// A text that is not well-formed CSV: the line and the character on it
// (both from 1) where reading stopped.
class CsvError : public std::runtime_error {
 public:
  CsvError(int line, int character, const std::string& what)
      : std::runtime_error(what), line_(line), character_(character) {}
  int line() const { return line_; }
  int character() const { return character_; }

 private:
  int line_;
  int character_;
};

// All rows of the text, the header row included. A UTF-8 byte-order mark at
// the start is skipped, and so are lines that hold nothing at all. A quote
// inside an unquoted field, text after a closing quote and a quoted field
// left open at the end are CsvErrors.
std::vector<CsvRow> ParseCsv(std::string_view text);

// One field as written: in quotes (inner quotes doubled) when it holds a
// comma, a quote, a line end, or blanks at either end; as it stands otherwise.
std::string CsvField(std::string_view value);
// One record, fields joined by commas, ended with CR LF.
std::string CsvLine(const std::vector<std::string>& values);

}  // namespace payroll::paydata
