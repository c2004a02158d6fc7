/*
 * Builds pieces of JSON as strings. Code page 437 texts are turned into UTF-8 before they are
 * escaped, and lists are joined from such strings. Both number overloads go through one template,
 * so that a float is printed with a float's digits and not those of the double it widens to.
 */
#include "frame/json.h"

#include <charconv>
#include <cmath>

#include "frame/text.h"

namespace payroll {

namespace {

template <class Number>
std::string Shortest(Number value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) value = 0;  // no "-0"
  // The shortest form of a double takes far fewer than 64 characters, so the error code needs no
  // check.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  // Unsigned, so that the bytes of a multi-byte UTF-8 character do not count as below 0x20 and
  // pass through unchanged.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string JsonText(std::string_view cp437) { return JsonString(Cp437ToUtf8(cp437)); }

std::string JsonTextList(const std::vector<std::string>& cp437_texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < cp437_texts.size(); ++i) {
    if (i > 0) out += ',';
    out += JsonText(cp437_texts[i]);
  }
  return out + "]";
}

std::string JsonNumber(double value) { return Shortest(value); }
std::string JsonNumber(float value) { return Shortest(value); }

}  // namespace payroll
