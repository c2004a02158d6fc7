// Keys given in advance, for tests. From a string every byte is a key,
// except that a character 0 takes the byte after it along as an extended
// key: ScriptedKeyboard(std::string("1\0P\r", 4)) is "1", down, Enter. When
// the keys run out, ReadKey throws EndOfInput as a closed input does.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/keys.h"

namespace payroll {

class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string_view bytes = {});
  explicit ScriptedKeyboard(std::vector<std::string> keys);
  std::string ReadKey() override;
  void Add(std::string key) { keys_.push_back(std::move(key)); }
  std::size_t remaining() const { return keys_.size(); }
  std::size_t read() const { return read_; }

 private:
  std::deque<std::string> keys_;
  std::size_t read_ = 0;
};

}  // namespace payroll
