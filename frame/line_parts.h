// Pieces of printed lines, appended to the line being made (LineBlock,
// frame/printer.h): every page of both programs is made of them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace payroll {

// n blanks; none for n below 1.
inline void AppendBlank(std::string& out, long n) {
  out.append(static_cast<std::size_t>(std::max(0L, n)), ' ');
}

// Characters from..from+count of a field, blank where the field is short.
inline void AppendPart(std::string& out, std::string_view field, std::size_t from,
                       std::size_t count) {
  const std::string_view part = from < field.size() ? field.substr(from, count) : std::string_view();
  out += part;
  out.append(count - part.size(), ' ');
}

// The pieces one after the other.
inline void AppendAll(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) out += piece;
}

}  // namespace payroll
