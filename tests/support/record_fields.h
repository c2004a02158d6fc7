// Setting record fields in test fixtures as the files store them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "files/encoding.h"

namespace payroll::testing {

// A number text right-aligned in its field.
inline void Num(std::string& field, std::string_view text) {
  if (text.size() > field.size()) throw std::logic_error("fixture text too wide");
  field = std::string(field.size() - text.size(), ' ') + std::string(text);
}

// A text left-aligned and blank-padded.
inline void Txt(std::string& field, std::string_view text) { PutText(field, text); }

}  // namespace payroll::testing
