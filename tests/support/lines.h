// The lines and texts the page code makes, as tests compare them: what an
// AddXLines function adds to an empty block, what an AppendX function adds
// to an empty text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "frame/printer.h"

namespace payroll::testing {

template <class Add, class... Args>
std::vector<std::string> LinesOf(Add add, Args&&... args) {
  LineBlock lines;
  add(lines, std::forward<Args>(args)...);
  return lines.Strings();
}

template <class Append, class... Args>
std::string TextOf(Append append, Args&&... args) {
  std::string text;
  append(text, std::forward<Args>(args)...);
  return text;
}

}  // namespace payroll::testing
