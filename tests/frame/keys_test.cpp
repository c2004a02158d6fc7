/*
 * Checks how key presses are represented, read and turned into navigation codes. A key is a
 * string: usually one character, or a zero followed by a scan code. Scripted keys exercise the
 * reading calls without a terminal, while a pipe feeds raw bytes to FdKeyboard, which splits them
 * into keys and translates terminal escape sequences. Both sources throw EndOfInput when they run
 * out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frame/keys.h"
#include "tests/support/expect_error.h"
#include "tests/support/scripted_keyboard.h"

namespace payroll {
namespace {

using testing::Throws;

// The braces matter: they make a string of these two characters, while parentheses would mean zero
// copies of the second one, an empty string.
std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(Keys, NavigationCodes) {
  struct Row {
    std::string key;
    int code;
  };
  for (const Row& r : std::vector<Row>{{"\r", 3},
                                       {" ", 1},
                                       {Ext(80), 1},
                                       {Ext(77), 1},
                                       {Ext(72), 2},
                                       {Ext(75), 2},
                                       {"\n", 0},
                                       {"P", 0},  // the letter, not the down arrow
                                       {"H", 0},
                                       {"\x1b", 0},
                                       {Ext(71), 0},
                                       {std::string(1, '\0'), 0},
                                       {"", 0}}) {
    // Some keys cannot be printed, so a failure shows the last character's number, or -1 for the
    // empty key.
    EXPECT_EQ(NavigationCode(r.key), r.code) << static_cast<int>(r.key.empty() ? -1 : r.key.back());
  }
  EXPECT_EQ(keys::kUp, Ext(72));
  EXPECT_EQ(keys::kDown, Ext(80));
  EXPECT_EQ(keys::kLeft, Ext(75));
  EXPECT_EQ(keys::kRight, Ext(77));
  EXPECT_EQ(keys::FunctionKey(1), Ext(59));
  EXPECT_EQ(keys::FunctionKey(10), Ext(68));
  EXPECT_EQ(keys::kF2, keys::FunctionKey(2));
  EXPECT_EQ(keys::kF10, keys::FunctionKey(10));
  EXPECT_EQ(keys::kShiftTab, Ext(15));
}

TEST(Keys, ScriptedKeysThenEndOfInput) {
  // The length is given because the first zero would otherwise end the text after the 1. The 7
  // characters make 5 keys, as each zero joins the character after it: 1, down, up, y, Enter.
  ScriptedKeyboard k(std::string("1\0P\0Hy\r", 7));
  EXPECT_EQ(k.remaining(), 5u);
  EXPECT_EQ(k.ReadKey(), "1");
  const KeyPress down = k.WaitKey();
  EXPECT_EQ(down.text, keys::kDown);
  EXPECT_EQ(down.navigation, kNavNext);
  EXPECT_EQ(k.WaitKey().navigation, kNavPrevious);
  EXPECT_EQ(k.WaitKey().text, "y");
  EXPECT_EQ(k.WaitKey().navigation, kNavConfirm);
  EXPECT_EQ(k.read(), 5u);
  EXPECT_TRUE(Throws<EndOfInput>(
      [&] { k.WaitKey(); },
      [](const EndOfInput& e) { EXPECT_NE(e.what().find("end of input"), std::string::npos); }));

  ScriptedKeyboard listed({keys::kLeft, "p"});
  EXPECT_EQ(listed.WaitKey().navigation, kNavPrevious);
  EXPECT_EQ(listed.ReadKey(), "p");
  EXPECT_THROW(listed.ReadKey(), EndOfInput);
}

std::vector<std::string> ReadAllFromPipe(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  // All the bytes are written before any is read, so they must fit in the pipe's buffer. Closing
  // the write end then lets the reader meet the end of input; left open, the last ReadKey would
  // wait forever.
  EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  FdKeyboard k(fds[0]);
  std::vector<std::string> got;
  try {
    for (;;) got.push_back(k.ReadKey());
  } catch (const EndOfInput&) {
  }
  ::close(fds[0]);
  return got;
}

TEST(Keys, PipeOneKeyAByteWithTerminalSequences) {
  const std::string input = std::string("a\x1b[A\x1b[B\x1b[C\x1b[D") +  // arrows
                            "\x1bOA" +                              // application mode up
                            "\x1b\x1bx" +                           // Escape twice, then x
                            std::string("\0H", 2) +                 // 0 and a scan code
                            "\r\n" + "\x1b[5~\x1b[1;5C" +           // page up, ctrl-right
                            "\x1b[Z\t" +                            // Shift-Tab, Tab
                            "\x1b[3;5~\x1b[99~" +                    // delete, skipped
                            "\x1b[15~\x1bOQ\x1b[21~" +               // F5, F2, F10
                            "z\x1b";                                // Escape at the end
  // Modifiers are dropped, so ctrl-right gives plain right, and the unknown 99~ leaves no key at
  // all.
  const std::vector<std::string> expected = {
      "a", keys::kUp, keys::kDown, keys::kRight, keys::kLeft, keys::kUp, "\x1b", "\x1b", "x",
      keys::kUp, "\r", "\n", keys::kPageUp, keys::kRight, keys::kShiftTab, keys::kTab,
      keys::kDelete, keys::FunctionKey(5), keys::kF2, keys::kF10, "z", "\x1b"};
  EXPECT_EQ(ReadAllFromPipe(input), expected);
}

TEST(Keys, PipeBrokenSequenceGivesItsBytesBack) {
  // A sequence cut short by the end of input, or broken by a byte that does not fit, comes back as
  // single keys in the order sent, so no byte is lost.
  EXPECT_EQ(ReadAllFromPipe("\x1b[1"), (std::vector<std::string>{"\x1b", "[", "1"}));
  EXPECT_EQ(ReadAllFromPipe("\x1b[\n"), (std::vector<std::string>{"\x1b", "[", "\n"}));
  EXPECT_EQ(ReadAllFromPipe(std::string(1, '\0')), (std::vector<std::string>{std::string(1, '\0')}));
  EXPECT_TRUE(ReadAllFromPipe("").empty());
}

}  // namespace
}  // namespace payroll
