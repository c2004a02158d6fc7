/*
 * Converts text between code page 437 and UTF-8, and quotes, wraps, pads and aligns it for
 * messages and fixed-width output. Both directions share the table kHigh: a byte from 0x80 up
 * indexes it, and the way back searches it for the code point. Only Utf8ToCp437 can reject its
 * input, by throwing std::invalid_argument.
 */
#include "frame/text.h"

#include <cstdio>
#include <stdexcept>

#include "frame/numbers.h"

namespace payroll {

namespace {

// Unicode code points of bytes 0x80-0xFF.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Screen graphics of the control bytes 0x00-0x1F (0x00 shows as a blank).
constexpr char16_t kControlGlyph[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};
constexpr char16_t kDeleteGlyph = 0x2302;

// Three bytes are the longest form needed, since the tables hold 16-bit values. U+2502 becomes E2
// 94 82.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Control bytes stay control characters here, so a line end survives Cp437ToUtf8.
char32_t CodePoint(unsigned char byte) {
  return byte < 0x80 ? byte : kHigh[byte - 0x80];
}

// Pads with zeros to the given digits but never cuts: 0xA with 2 digits is "0A".
std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
  return out;
}

// Differs from Cp437ToUtf8 for 0x00-0x1F and 0x7F, which become visible glyphs, so such a byte
// drawn on a terminal does not act as a control code.
std::string Cp437GlyphToUtf8(unsigned char byte) {
  std::string out;
  if (byte < 0x20) {
    AppendUtf8(out, kControlGlyph[byte]);
  } else if (byte == 0x7F) {
    AppendUtf8(out, kDeleteGlyph);
  } else {
    AppendUtf8(out, CodePoint(byte));
  }
  return out;
}

// The UTF-8 bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9, found at index 2 of kHigh, hence byte
// 0x82. Glyphs that stand only in kControlGlyph, such as U+2665, have no byte here and throw.
std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    size_t at = i;
    unsigned char lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      continue;
    }
    int more = 0;
    // least is the smallest code point that needs this many bytes; it exposes overlong forms such
    // as C0 AF, which decodes to 0x2F, below 0x80.
    char32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
      more = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      throw std::invalid_argument("text is not valid UTF-8: byte 0x" + Hex(lead, 2) +
                                  " at offset " + std::to_string(at));
    }
    for (int k = 0; k < more; ++k) {
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
        throw std::invalid_argument("text is not valid UTF-8: incomplete character at offset " +
                                    std::to_string(at));
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    }
    // Surrogates and values past U+10FFFF are not characters, even when their bytes are well
    // formed.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      throw std::invalid_argument("text is not valid UTF-8: bad character U+" + Hex(cp, 4) +
                                  " at offset " + std::to_string(at));
    int byte = -1;
    for (int k = 0; k < 128; ++k) {
      if (kHigh[k] == cp) {
        byte = 0x80 + k;
        break;
      }
    }
    if (byte < 0)
      throw std::invalid_argument("character \"" + std::string(utf8.substr(at, i - at)) +
                                  "\" (U+" + Hex(cp, 4) + ") at offset " + std::to_string(at) +
                                  " has no code page 437 byte");
    out += static_cast<char>(byte);
  }
  return out;
}

// most counts bytes of the text, not of the result, where an escaped byte takes four characters:
// a"b with most 2 gives "a\x22"... with the dots outside the quotes.
std::string QuoteExcerpt(std::string_view text, std::size_t most) {
  std::string q = "\"";
  for (unsigned char c : text.substr(0, most)) {
    // Quote and backslash are escaped as well, so the closing quote and the escapes stay
    // unambiguous.
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
      q += "\\x" + Hex(c, 2);
    } else {
      q += static_cast<char>(c);
    }
  }
  q += '"';
  if (text.size() > most) q += "...";
  return q;
}

std::vector<std::string> WrapText(std::string_view text, std::size_t width,
                                  std::string_view indent) {
  std::vector<std::string> lines;
  // An indent as wide as the line would leave no room for text, and the loop would never advance.
  if (width <= indent.size()) return lines;
  std::string_view lead;  // none on the first line
  while (!text.empty()) {
    const std::size_t room = width - lead.size();
    std::size_t cut = text.size();
    if (cut > room) {
      // The search includes position room itself, so a word ending exactly at the width stays: at
      // width 10, "ABCDE FGHI KL" breaks at the blank at 10 into "ABCDE FGHI" and "KL".
      cut = text.rfind(' ', room);
      // A word longer than the room is cut in the middle; a cut of 0, from a leading blank, would
      // add an empty line.
      if (cut == std::string_view::npos || cut == 0) cut = room;
    }
    lines.push_back(std::string(lead) + std::string(text.substr(0, cut)));
    // The blanks at the break go too, so no line after the first starts with one beyond its
    // indent, and trailing blanks after a break make no extra line.
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    lead = indent;
  }
  return lines;
}

// Changes a to z only, whatever the locale; code page 437 letters from 0x80 up stay as they are.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Also cuts: "ABCDE" at width 3 becomes "ABC".
std::string PadRight(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Unlike PadRight, keeps a text wider than the field whole, so the result can exceed width.
std::string AlignRight(std::string_view text, std::size_t width) {
  const std::string_view t = Trim(text);
  return t.size() >= width ? std::string(t) : std::string(width - t.size(), ' ') + std::string(t);
}

}  // namespace payroll
