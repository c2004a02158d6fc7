// The printed lines of one register entry or one cheque, made one after the
// other in one buffer: no line needs a string of its own, and the buffer
// keeps its room from one entry to the next. The lines are all made before
// the first is printed, so that an entry whose lines cannot be made prints
// nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

class LineBlock {
 public:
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
