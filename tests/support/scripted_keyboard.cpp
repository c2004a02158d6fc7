/*
 * Queues the scripted keys and hands them out in order, counting those read so that the error at
 * the end tells how far the script got.
 */
#include "tests/support/scripted_keyboard.h"

#include <iterator>

namespace payroll {

ScriptedKeyboard::ScriptedKeyboard(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A 0 as the last byte has no partner and becomes a key by itself.
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      keys_.emplace_back(bytes.substr(i, 2));
      ++i;
    } else {
      keys_.emplace_back(1, bytes[i]);
    }
  }
}

ScriptedKeyboard::ScriptedKeyboard(std::vector<std::string> keys)
    : keys_(std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end())) {}

std::string ScriptedKeyboard::ReadKey() {
  if (keys_.empty()) {
    throw EndOfInput("end of input while waiting for a key (after " +
                     std::to_string(read_) + " scripted keys)");
  }
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  ++read_;
  return k;
}

}  // namespace payroll
