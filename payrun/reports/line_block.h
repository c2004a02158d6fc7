// The printed lines of one register entry or one cheque, made one after the
// other in one buffer: no line needs a string of its own, and the buffer
// keeps its room from one entry to the next. The lines are all made before
// the first is printed, so that an entry whose lines cannot be made prints
// nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

// Pieces of printed lines, appended to the line being made.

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

// A field without its trailing blanks.
inline std::string_view TrimmedRight(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

class LineBlock {
 public:
  // Room for a cheque with its stub, or a register entry, from the start.
  LineBlock() {
    text_.reserve(4096);
    ends_.reserve(48);
  }

  void Clear() {
    text_.clear();
    ends_.clear();
  }

  // The line being made is what text() holds after the last line ended:
  // text appended to it goes on that line.
  std::string& text() { return text_; }
  void EndLine() { ends_.push_back(text_.size()); }
  void Add(std::string_view line) {
    text_ += line;
    EndLine();
  }
  void AddEmpty(std::size_t count = 1) { ends_.insert(ends_.end(), count, text_.size()); }

  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t k) const {
    const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(text_).substr(begin, ends_[k] - begin);
  }
  std::vector<std::string> Strings() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t k = 0; k < size(); ++k) lines.emplace_back((*this)[k]);
    return lines;
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

}  // namespace payroll
