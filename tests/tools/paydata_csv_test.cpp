// The CSV reader and writer of paydata.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/expect_error.h"
#include "tools/paydata_csv.h"

namespace payroll::paydata {
namespace {

using Cells = std::vector<std::vector<std::string>>;

Cells CellsOf(const std::vector<CsvRow>& rows) {
  Cells c;
  for (const auto& r : rows) c.push_back(r.cells);
  return c;
}

TEST(Csv, ReadsQuotedFieldsLineEndsAndEmptyCells) {
  struct Case {
    std::string text;
    Cells cells;
  };
  const Case cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},                            // LF, no last line end
      {"a,,\n", {{"a", "", ""}}},                                         // empty cells, last one too
      {"\"x, y\",\"say \"\"hi\"\"\"\n", {{"x, y", "say \"hi\""}}},        // comma and quotes
      {"\"two\r\nlines\",z\n", {{"two\r\nlines", "z"}}},                  // line end inside quotes
      {"\"\",\" lead\"\n", {{"", " lead"}}},                              // empty and blank-led
      {"\xEF\xBB\xBF" "a\n\n\nb\n", {{"a"}, {"b"}}},                      // BOM, empty lines
      {"P\xC3\x91" "A,\xE2\x82\xAC\n", {{"P\xC3\x91" "A", "\xE2\x82\xAC"}}},  // UTF-8 as it stands
  };
  for (const auto& c : cases) EXPECT_EQ(CellsOf(ParseCsv(c.text)), c.cells) << c.text;
}

TEST(Csv, RowsKnowTheLineTheyStartOn) {
  const auto rows = ParseCsv("h1,h2\n\"a\nb\nc\",1\n\nx,2\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].line, 6);
}

TEST(Csv, MalformedTextIsRefusedWithItsPlace) {
  struct Case {
    std::string text;
    int line;
    int character;
  };
  const Case cases[] = {
      {"a,b\n1,2\"3\n", 2, 4},        // quote inside an unquoted field
      {"a\n\"ab\"c,d\n", 2, 5},       // text after the closing quote
      {"a\nb,\"open\nstill\n", 2, 3},  // a quoted field never closed
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(testing::Throws<CsvError>([&] { ParseCsv(c.text); },
                                          [&](const CsvError& e) {
                                            EXPECT_EQ(e.line(), c.line) << c.text;
                                            EXPECT_EQ(e.character(), c.character) << c.text;
                                          }))
        << "accepted: " << c.text;
  }
}

TEST(Csv, WritesWhatItReadsBack) {
  const std::vector<std::string> values = {"plain", "", "a,b", "say \"hi\"", "two\nlines",
                                           " lead", "trail ", "P\xC3\x91" "A"};
  const std::string line = CsvLine(values);
  EXPECT_EQ(line, "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\" lead\",\"trail \",P\xC3\x91" "A\r\n");
  const auto rows = ParseCsv(line);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, values);
}

}  // namespace
}  // namespace payroll::paydata
