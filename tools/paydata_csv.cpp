/*
 * Turns CSV text into rows of cells and values back into CSV lines. The reader makes one pass with
 * a single index through rows, fields and characters, moving the line count and line start along
 * so that an error can name its place. Cells are neither trimmed nor checked for equal numbers per
 * row; that is left to the caller.
 */
#include "tools/paydata_csv.h"

namespace payroll::paydata {

std::vector<CsvRow> ParseCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::vector<CsvRow> rows;
  std::size_t i = 0;
  int line = 1;
  const std::size_t n = text.size();

  // A CR counts only with an LF right after it; a lone CR stays in the cell as data.
  auto at_line_end = [&](std::size_t k) {
    return k < n && (text[k] == '\n' || (text[k] == '\r' && k + 1 < n && text[k + 1] == '\n'));
  };
  auto skip_line_end = [&](std::size_t& k) {
    k += text[k] == '\r' ? 2 : 1;
    ++line;
  };

  while (i < n) {
    if (at_line_end(i)) {  // an empty line is no row
      skip_line_end(i);
      continue;
    }
    CsvRow row;
    row.line = line;
    std::size_t line_start = i;  // for the column numbers of errors
    bool row_done = false;
    while (!row_done) {
      std::string cell;
      if (i < n && text[i] == '"') {
        // Kept apart because line and line_start move on when the quoted field spans several
        // lines.
        const int open_line = line;
        const std::size_t open_column = i - line_start + 1;
        ++i;
        while (true) {
          if (i >= n)
            throw CsvError(open_line, static_cast<int>(open_column),
                           "the quoted field opened here is never closed");
          const char c = text[i];
          if (c == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              cell += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // The line end stays in the cell. Counting at the LF takes CR LF as one line.
          if (c == '\n') {
            ++line;
            line_start = i + 1;
          }
          cell += c;
          ++i;
        }
        if (i < n && text[i] != ',' && !at_line_end(i))
          throw CsvError(line, static_cast<int>(i - line_start + 1),
                         "text after the closing quote of a field (a quote inside a quoted "
                         "field is written twice)");
      } else {
        while (i < n && text[i] != ',' && !at_line_end(i)) {
          if (text[i] == '"')
            throw CsvError(line, static_cast<int>(i - line_start + 1),
                           "a quote inside a field that does not start with one (put the "
                           "field in quotes and write the quote twice)");
          cell += text[i];
          ++i;
        }
      }
      row.cells.push_back(std::move(cell));
      if (i < n && text[i] == ',') {
        ++i;
        // So "a," gives two cells, "a" and "", even at the end of the text.
        continue;  // another field follows, maybe an empty one at the line end
      }
      row_done = true;
      // Short of the end, only a line end can stand here: a comma has continued above and anything
      // else has thrown.
      if (i < n) skip_line_end(i);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CsvField(std::string_view value) {
  const bool quote = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    // For example, 5" pan is written as "5"" pan".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) out += ',';
    out += CsvField(values[k]);
  }
  return out + "\r\n";
}

}  // namespace payroll::paydata
