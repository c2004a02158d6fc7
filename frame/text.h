// Code page 437, the character set of the company files, the printers and
// the screen, and its conversion to and from UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

// Code page 437 text as UTF-8, for any of the 256 bytes: 0x20-0x7E are ASCII,
// 0x80-0xFF their code page characters ("\xC9\xCD\xBB" is "╔═╗", 0xFF the
// no-break space U+00A0). Control bytes 0x00-0x1F and 0x7F stay the same
// control characters; ordinary text never shows them as pictures.
std::string Cp437ToUtf8(std::string_view cp437);

// What the screen shows for one byte: the control bytes 0x01-0x1F and 0x7F
// as their code page graphics (0x01 "☺", 0x03 "♥", 0x10 "►", 0x7F "⌂"),
// 0x00 as a blank, every other byte as Cp437ToUtf8 gives it.
std::string Cp437GlyphToUtf8(unsigned char byte);

// UTF-8 text as code page 437, the inverse of Cp437ToUtf8. Throws
// std::invalid_argument for text that is not valid UTF-8 and for a character
// without a code page 437 byte (such as "€"), naming the character and its
// byte offset. The control graphics of Cp437GlyphToUtf8 ("☺", "♥", "§", ...)
// are rejected too: they would put control bytes into a file.
std::string Utf8ToCp437(std::string_view utf8);

// A piece of outside text (a line of a file, a cell) fit to quote in a
// message: in double quotes, at most `most` bytes of it, control bytes,
// bytes above 0x7E, the quote and the backslash written as \xHH, and "..."
// after the closing quote when the text was longer. A binary record given
// where a text was wanted cannot reach the terminal this way: the text
// A, ESC, [2J is quoted as "A\x1B[2J".
std::string QuoteExcerpt(std::string_view text, std::size_t most = 40);

// The whole text quoted the same way: a file name in a message.
inline std::string QuoteText(std::string_view text) {
  return QuoteExcerpt(text, std::string_view::npos);
}

// The text with its ASCII letters a to z as capitals, every other byte as
// it is (code page 437 letters above 0x7F included).
std::string UpperAscii(std::string_view text);

// The text cut or padded with blanks on the right to `width` characters
// (a column of a list on the screen), and the text without its blanks
// around, padded with blanks on the left to `width` (a longer one whole).
std::string PadRight(std::string text, std::size_t width);
std::string AlignRight(std::string_view text, std::size_t width);

// The text in lines of at most `width` characters, broken at blanks (the
// blanks at a break are dropped); a word longer than a line is cut. Every
// line after the first starts with `indent`, which counts in its width.
std::vector<std::string> WrapText(std::string_view text, std::size_t width,
                                  std::string_view indent = {});

}  // namespace payroll
