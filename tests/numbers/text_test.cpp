// Code page 437 <-> UTF-8.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/text.h"
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

// Checks the conversion between code page 437 bytes and UTF-8 in both directions, then the two
// helpers that prepare text for messages, quoting an excerpt and wrapping lines. The conversion
// must lose nothing: all 256 byte values go out and come back unchanged, and no two share a
// character. Screen glyphs for control bytes have a separate one-way function, since in ordinary
// text those bytes stay controls.
TEST(Cp437, EveryByteRoundTripsAndMapsToItsOwnCharacter) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    // insert reports false in second when the character is already in the set, so a clash is
    // reported at the later of the two bytes.
    EXPECT_TRUE(seen.insert(Cp437ToUtf8(one)).second) << "byte " << b << " shares a character";
  }
}

TEST(Cp437, TextCharacters) {
  struct Row { const char* cp437; const char* utf8; };
  for (const Row& r : {
           Row{"SMITH, JOHN 123-45-6789", "SMITH, JOHN 123-45-6789"},
           Row{"\xC9\xCD\xBB", "╔═╗"}, Row{"\xBA \xBA", "║ ║"}, Row{"\xC8\xCD\xBC", "╚═╝"},
           Row{"\xDA\xC4\xBF", "┌─┐"}, Row{"\xB3", "│"}, Row{"\xC0\xC4\xD9", "└─┘"},
           Row{"\xC3\xC5\xB4\xC2\xC1", "├┼┤┬┴"}, Row{"\xCC\xCE\xB9\xCB\xCA", "╠╬╣╦╩"},
           Row{"\xB0\xB1\xB2\xDB\xDC\xDF", "░▒▓█▄▀"},
           Row{"\x80\x81\x82\x8E\x99\x9A\xA4\xA5", "ÇüéÄÖÜñÑ"},
           Row{"\x9B\x9C\x9D\x9E\x9F", "¢£¥₧ƒ"}, Row{"\xE0\xE1\xE3\xE6\xEA", "αßπµΩ"},
           Row{"\xF1\xF8\xFA\xFD\xFE", "±°·²■"}, Row{"\xFF", "\u00A0"},
           Row{"\x1B\x0F\x7F", "\x1B\x0F\x7F"},  // printer control codes stay controls
       }) {
    EXPECT_EQ(Cp437ToUtf8(r.cp437), r.utf8) << r.utf8;
    EXPECT_EQ(Utf8ToCp437(r.utf8), r.cp437) << r.utf8;
  }
}

// Byte 0x7F shows the difference from Cp437ToUtf8, which leaves it a control code while the glyph
// form is a house. Byte 0x00 appears as a blank.
TEST(Cp437, ScreenGlyphsOfControlBytes) {
  EXPECT_EQ(Cp437GlyphToUtf8(0x00), " ");
  EXPECT_EQ(Cp437GlyphToUtf8(0x01), "☺");
  EXPECT_EQ(Cp437GlyphToUtf8(0x03), "♥");
  EXPECT_EQ(Cp437GlyphToUtf8(0x07), "•");
  EXPECT_EQ(Cp437GlyphToUtf8(0x10), "►");
  EXPECT_EQ(Cp437GlyphToUtf8(0x1F), "▼");
  EXPECT_EQ(Cp437GlyphToUtf8(0x7F), "⌂");
  EXPECT_EQ(Cp437GlyphToUtf8('A'), "A");
  EXPECT_EQ(Cp437GlyphToUtf8(0xC9), "╔");
}

TEST(Cp437, RejectsCharactersWithoutAByteAndBadUtf8) {
  // The smiley is refused although the glyph function produces it for 0x01, so glyph output cannot
  // be converted back. The byte strings are, in order, a cut-off sequence, an overlong NUL, a
  // surrogate, a byte UTF-8 never uses, a stray continuation byte and a value above U+10FFFF.
  for (const char* bad : {"€", "☺", "§", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xFF",
                          "A\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_THROW(Utf8ToCp437(bad), std::invalid_argument) << bad;
  }
  EXPECT_TRUE(testing::ThrowsWithMessage<std::invalid_argument>({"€", "U+20AC"},
                                                                [] { Utf8ToCp437("COST 5€"); }));
}

// Quotes and backslashes inside the text are written as hex too, so a bare quote can only be the
// closing one. The limit leaves out the enclosing quotes and the dots: six characters fit a limit
// of 6, and a seventh brings the dots.
TEST(QuoteExcerpt, QuotesAShortPrintablePart) {
  struct Row {
    std::string text;
    std::size_t most;
    std::string quoted;
  };
  const std::vector<Row> rows = {
      {"PAYDATE", 40, "\"PAYDATE\""},
      {"", 40, "\"\""},
      {"CAF\x90 \"A\" \\ \x7F\x1B", 40, "\"CAF\\x90 \\x22A\\x22 \\x5C \\x7F\\x1B\""},
      {"abcdef", 6, "\"abcdef\""},
      {"abcdefg", 6, "\"abcdef\"..."},
  };
  for (const Row& r : rows) EXPECT_EQ(QuoteExcerpt(r.text, r.most), r.quoted) << r.text;
}

TEST(WrapText, BreaksAtBlanksAndCutsWhatHasNone) {
  // The first line fills the width exactly, 17 characters. Adding " after" to the 13 of the second
  // would make 19, so it moves down.
  EXPECT_EQ(WrapText("the period ending 06/30/1990 is after", 17),
            (std::vector<std::string>{"the period ending", "06/30/1990 is", "after"}));
  EXPECT_EQ(WrapText("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(WrapText("", 10), std::vector<std::string>{});
  // No line starts with the blanks of a break; the lines after the first
  // are indented within the width.
  EXPECT_EQ(WrapText("ab   cd", 3), (std::vector<std::string>{"ab ", "cd"}));
  // The indent counts towards the width: two blanks and "three" make exactly 7.
  EXPECT_EQ(WrapText("one two three", 7, "  "),
            (std::vector<std::string>{"one two", "  three"}));
}

}  // namespace
}  // namespace payroll
