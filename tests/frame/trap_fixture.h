// An in-memory screen, keys that note what the screen showed whenever a key
// was awaited, and the error trap on both.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "frame/colors.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "tests/support/memory_screen.h"

namespace payroll::testing {

class WatchingKeyboard : public Keyboard {
 public:
  struct Seen {
    std::string row2, row3, row4, row5;
    ScreenCell first4;  // the first character of the prompt on row 4
    int beeps;
  };

  WatchingKeyboard(const MemoryScreen& screen, std::deque<std::string> keys)
      : screen_(screen), keys_(std::move(keys)) {}

  std::string ReadKey() override {
    seen.push_back({screen_.RowUtf8(2), screen_.RowUtf8(3), screen_.RowUtf8(4), screen_.RowUtf8(5),
                    screen_.Cell(4, CentredColumn(kPrompt.size())), screen_.beeps()});
    if (keys_.empty()) throw EndOfInput("end of input while waiting for a key");
    std::string k = keys_.front();
    keys_.pop_front();
    return k;
  }

  static inline const std::string kPrompt =
      "Printer is off-line, please correct and press any key to continue.";
  std::vector<Seen> seen;

 private:
  const MemoryScreen& screen_;
  std::deque<std::string> keys_;
};

struct TrapFixture {
  explicit TrapFixture(std::deque<std::string> keys = {}, std::string colour_flag = "COL")
      : colors(ColorsFor(colour_flag)), keys(screen, std::move(keys)), trap(screen, this->keys, colors) {}

  MemoryScreen screen;
  Colors colors;
  WatchingKeyboard keys;
  ErrorTrap trap;
};

}  // namespace payroll::testing
