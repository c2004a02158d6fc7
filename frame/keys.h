// The keyboard. A key is text of one character, or of two for an extended
// key: character 0, then the scan code (the arrows are 0,72 up, 0,80 down,
// 0,75 left, 0,77 right).
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace payroll {

namespace keys {
inline const std::string kEnter = "\r";
inline const std::string kSpace = " ";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kShiftTab{"\0\x0F", 2};  // 0, 15
inline const std::string kUp{"\0H", 2};     // 0, 72
inline const std::string kDown{"\0P", 2};   // 0, 80
inline const std::string kLeft{"\0K", 2};   // 0, 75
inline const std::string kRight{"\0M", 2};  // 0, 77
inline const std::string kHome{"\0G", 2};   // 0, 71
inline const std::string kEnd{"\0O", 2};    // 0, 79
inline const std::string kPageUp{"\0I", 2};    // 0, 73
inline const std::string kPageDown{"\0Q", 2};  // 0, 81
inline const std::string kInsert{"\0R", 2};    // 0, 82
inline const std::string kDelete{"\0S", 2};    // 0, 83
// F1 to F10 are 0, 59 to 0, 68.
std::string FunctionKey(int n);
inline const std::string kF2{"\0<", 2};   // 0, 60
inline const std::string kF10{"\0D", 2};  // 0, 68
}  // namespace keys

// Navigation codes of the bar menus.
inline constexpr int kNavOther = 0;
inline constexpr int kNavNext = 1;      // space, down, right
inline constexpr int kNavPrevious = 2;  // up, left
inline constexpr int kNavConfirm = 3;   // Enter (13)

// An extended key (first character 0) is classified by its last character.
int NavigationCode(std::string_view key);

struct KeyPress {
  std::string text;
  int navigation = kNavOther;
};

// The keys ran out while the program waited for one: the run ends with a
// message and a non-zero status, storing nothing more. Caught only in main
// (RunProgram); like FatalStop deliberately not a std::exception.
class EndOfInput {
 public:
  explicit EndOfInput(std::string what) : what_(std::move(what)) {}
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key (no echo) and returns it; a key already waiting
  // is returned at once. Throws EndOfInput when no key can come any more.
  virtual std::string ReadKey() = 0;
  // The key and its navigation code.
  KeyPress WaitKey() {
    KeyPress k{ReadKey()};
    k.navigation = NavigationCode(k.text);
    return k;
  }
};

// Keys read through it first call `before`, which sends out what the
// program holds back (screen and printer output), so that all of it is on
// the screen and on paper whenever the operator is asked for a key.
class FlushBeforeKeys : public Keyboard {
 public:
  FlushBeforeKeys(Keyboard& keys, std::function<void()> before)
      : keys_(keys), before_(std::move(before)) {}
  std::string ReadKey() override {
    before_();
    return keys_.ReadKey();
  }

 private:
  Keyboard& keys_;
  std::function<void()> before_;
};

// Keys from a file descriptor: one key a byte; a 0 byte and the byte after it
// are one extended key; the terminal sequences ESC [ A, B, C, D (and ESC O
// A..D) are up, down, right and left, ESC [ H / F home and end, ESC [ n ~
// insert, delete, page up and down, and F1 to F10, ESC [ Z Shift-Tab; other
// escape sequences are skipped. Tab is byte 9. An ESC with nothing recognisable after it is the Escape key. End
// of file or a read error is EndOfInput. Enter is byte 13; a line feed (10)
// is a key of its own.
class FdKeyboard : public Keyboard {
 public:
  explicit FdKeyboard(int fd) : FdKeyboard(fd, false) {}
  std::string ReadKey() override;

 protected:
  // A terminal: after ESC it waits only briefly for the rest of a sequence
  // (so that the Escape key alone is seen), and DEL (127) is Backspace.
  FdKeyboard(int fd, bool terminal) : fd_(fd), terminal_(terminal) {}

 private:
  // The next byte, or -1 at the end; `briefly` waits 50 ms at most on a
  // terminal.
  int Next(bool briefly);
  std::string Escape();

  int fd_;
  bool terminal_;
  std::deque<int> pushed_;
};

// The keyboard of a terminal: raw mode without echo from construction to
// destruction. The terminal's own settings are also put back at exit, on
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT (after which the signal takes
// its usual course; a signal the program ignores or handles itself, such as
// SIGINT under CatchInterrupt, is left to it) and before chaining to the
// menu program. Ctrl-C stays an interrupt: a Ctrl-C held while a key is
// awaited shows its notice at once (interrupt.h). Only one may exist at a
// time.
class TerminalKeyboard : public FdKeyboard {
 public:
  explicit TerminalKeyboard(int fd = 0);
  ~TerminalKeyboard() override;
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;
};

// Standard input as a keyboard: a TerminalKeyboard on a terminal, an
// FdKeyboard on a pipe or file.
std::unique_ptr<Keyboard> MakeStandardKeyboard();

// Puts the terminal back as it was before the program: the screen's reset
// text (colours, cursor, scrolling), the keyboard's settings, and then what
// was held back for standard error (HoldErrorOutput), so that it stands on
// lines of its own below the screen. Safe to call more than once. At exit
// it is called by itself; on a fatal signal only the terminal is put back
// (the held text is dropped: it cannot be written safely there).
void RestoreTerminal();
// What a signal handler may do of RestoreTerminal, with async-signal-safe
// calls only: the screen's reset text and the keyboard's settings.
void RestoreTerminalFromSignal();
// What RestoreTerminal writes to fd for the screen (at most 63 bytes); empty
// for nothing. Set by TerminalScreen.
void SetTerminalResetText(int fd, std::string_view text);
// From now until RestoreTerminal, what the program writes to err waits in
// memory instead of landing among the cells of the screen. Set by
// TerminalScreen for std::cerr; one stream at a time.
void HoldErrorOutput(std::ostream& err);

}  // namespace payroll
