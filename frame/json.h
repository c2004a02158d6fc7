// JSON as the tools write it, one object a line: strings, numbers and lists
// of texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace payroll {

// A UTF-8 text as a JSON string: the quote and the backslash escaped, LF, CR
// and TAB as \n, \r, \t, the other control characters as \u00XX.
std::string JsonString(std::string_view utf8);

// A code page 437 text (a field of a company file, a message naming one) as
// the JSON string of its characters: an "É" stored as 0x90 is "É".
std::string JsonText(std::string_view cp437);

// The code page 437 texts as a JSON list of strings.
std::string JsonTextList(const std::vector<std::string>& cp437_texts);

// A number in the shortest form that reads back as the same double (or, for
// a float, the same single); null for infinity and NaN, which JSON has no
// number for; -0 as 0.
std::string JsonNumber(double value);
std::string JsonNumber(float value);

}  // namespace payroll
