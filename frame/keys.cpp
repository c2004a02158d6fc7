#include "frame/keys.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

#include "frame/interrupt.h"

namespace payroll {

namespace keys {
// Built from a list of characters because a C string would end at the leading 0; n = 1 gives scan
// code 59.
std::string FunctionKey(int n) { return std::string{'\0', static_cast<char>(58 + n)}; }
}  // namespace keys

int NavigationCode(std::string_view key) {
  if (key.empty()) return kNavOther;
  if (key.front() == '\0') {
    // A lone character 0, which ReadKey returns when the input ends right after a 0 byte, is its
    // own last character and falls to the default.
    switch (static_cast<unsigned char>(key.back())) {
      case 80:  // down
      case 77:  // right
        return kNavNext;
      case 72:  // up
      case 75:  // left
        return kNavPrevious;
      default:
        return kNavOther;
    }
  }
  if (key == "\r") return kNavConfirm;
  if (key == " ") return kNavNext;
  return kNavOther;
}

// -------------------------------------------------------- file descriptor

int FdKeyboard::Next(bool briefly) {
  if (!pushed_.empty()) {
    const int b = pushed_.front();
    pushed_.pop_front();
    return b;
  }
  if (terminal_) {
    // A Ctrl-C held while the key is awaited is told at once: SIGINT gets
    // through only inside the wait, which it ends (a poll is never resumed
    // after a signal), and none comes unseen between the look and the wait.
    pollfd p{fd_, POLLIN, 0};
    sigset_t interrupt, outside;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &interrupt, &outside);
    const timespec brief{0, 50'000'000};
    int r;
    do {
      NoticeHeldInterrupt();
      r = ::ppoll(&p, 1, briefly ? &brief : nullptr, &outside);
    } while (r < 0 && errno == EINTR);
    ::pthread_sigmask(SIG_SETMASK, &outside, nullptr);
    if (briefly && r <= 0) return -1;
  }
  for (;;) {
    unsigned char c;
    const ssize_t n = ::read(fd_, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

namespace {

std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The key of a complete sequence ESC [ params final (or ESC O final); empty
// when it is not one of ours.
std::string SequenceKey(int introducer, const std::string& params, int final) {
  switch (final) {
    case 'A': return keys::kUp;
    case 'B': return keys::kDown;
    case 'C': return keys::kRight;
    case 'D': return keys::kLeft;
    case 'H': return keys::kHome;
    case 'F': return keys::kEnd;
    case 'Z': return introducer == '[' ? keys::kShiftTab : std::string();
    default: break;
  }
  if (introducer == 'O' && final >= 'P' && final <= 'S') return keys::FunctionKey(final - 'P' + 1);
  if (introducer == '[' && final == '~') {
    const int n = std::atoi(params.c_str());  // the first parameter
    switch (n) {
      case 1: case 7: return keys::kHome;
      case 4: case 8: return keys::kEnd;
      case 2: return keys::kInsert;
      case 3: return keys::kDelete;
      case 5: return keys::kPageUp;
      case 6: return keys::kPageDown;
      default: break;
    }
    if (n >= 11 && n <= 15) return keys::FunctionKey(n - 10);
    if (n >= 17 && n <= 21) return keys::FunctionKey(n - 11);
  }
  return {};
}

}  // namespace

// Returns the key of a sequence, kEscape when the bytes form none, or an empty text for a complete
// sequence without a key, on which ReadKey goes on to the next byte.
std::string FdKeyboard::Escape() {
  const int intro = Next(true);
  if (intro < 0) return keys::kEscape;
  if (intro != '[' && intro != 'O') {
    pushed_.push_back(intro);
    return keys::kEscape;
  }
  std::string params;
  for (;;) {
    const int b = Next(true);
    if (b >= 0x30 && b <= 0x3F) {
      params += static_cast<char>(b);
      continue;
    }
    if (b >= 0x20 && b <= 0x2F) continue;
    if (b >= 0x40 && b <= 0x7E) {
      std::string key = SequenceKey(intro, params, b);
      return key;  // empty: a sequence we do not use, skipped
    }
    // Not a sequence after all: ESC is the Escape key and the rest are keys.
    pushed_.push_back(intro);
    for (char c : params) pushed_.push_back(static_cast<unsigned char>(c));
    // A timeout or the end of input is no byte to give back: ESC [ 5 followed by silence reads as
    // Escape, "[" and "5".
    if (b >= 0) pushed_.push_back(b);
    return keys::kEscape;
  }
}

std::string FdKeyboard::ReadKey() {
  NoticeHeldInterrupt();
  for (;;) {
    const int b = Next(false);
    if (b < 0) throw EndOfInput("end of input while waiting for a key");
    if (b == 0) {
      const int scan = Next(false);
      return scan < 0 ? std::string(1, '\0') : Extended(scan);
    }
    if (b == 27) {
      std::string key = Escape();
      if (!key.empty()) return key;
      continue;
    }
    if (terminal_ && b == 127) return keys::kBackspace;
    return std::string(1, static_cast<char>(b));
  }
}

// -------------------------------------------------------------- terminal

namespace {

// Everything RestoreTerminal needs, kept where a signal handler may read it.
volatile std::sig_atomic_t g_keyboard_saved = 0;
int g_keyboard_fd = -1;
termios g_keyboard_termios;
volatile std::sig_atomic_t g_reset_length = 0;
int g_screen_fd = -1;
char g_reset_text[64];
bool g_hooks_installed = false;

constexpr int kRestoreSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

void RestoreKeyboard() {
  if (g_keyboard_saved) {
    ::tcsetattr(g_keyboard_fd, TCSANOW, &g_keyboard_termios);
    // Cleared only after the settings are back: a signal in between restores them twice rather
    // than not at all.
    g_keyboard_saved = 0;
  }
}

void RestoreScreen() {
  const std::sig_atomic_t n = g_reset_length;
  g_reset_length = 0;
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(n)) {
    const ssize_t w = ::write(g_screen_fd, g_reset_text + done, static_cast<std::size_t>(n) - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
}

// Error output held while the screen is up. The buffer is made with new and
// left alone at exit, so that it is still there when AtExit runs.
std::ostream* g_held_stream = nullptr;
std::streambuf* g_held_original = nullptr;
std::stringbuf* g_held_text = nullptr;

void ReleaseErrorOutput() {
  if (!g_held_stream) return;
  std::ostream& err = *g_held_stream;
  // The stream gets its own buffer back first, or the held text would be written into the buffer
  // it came from.
  err.rdbuf(g_held_original);
  const std::string text = g_held_text->str();
  delete g_held_text;
  g_held_stream = nullptr;
  g_held_original = nullptr;
  g_held_text = nullptr;
  if (!text.empty()) {
    err << text;
    if (text.back() != '\n') err << '\n';
  }
  err.flush();
}

void OnFatalSignal(int sig) {
  RestoreTerminalFromSignal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void AtExit() { RestoreTerminal(); }

void InstallHooks() {
  if (g_hooks_installed) return;
  g_hooks_installed = true;
  std::atexit(AtExit);
  for (int sig : kRestoreSignals) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    // Ignored (SIGHUP under nohup) or handled by the program itself
    // (CatchInterrupt): left alone.
    if (old.sa_handler != SIG_DFL) continue;
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

void RestoreTerminal() {
  RestoreTerminalFromSignal();
  ReleaseErrorOutput();
}

void RestoreTerminalFromSignal() {
  RestoreScreen();
  RestoreKeyboard();
}

void HoldErrorOutput(std::ostream& err) {
  // A stream still held is released first, or its original buffer would be lost. The stream passed
  // in must outlive the hold.
  ReleaseErrorOutput();
  InstallHooks();
  g_held_text = new std::stringbuf;
  g_held_stream = &err;
  g_held_original = err.rdbuf(g_held_text);
}

void SetTerminalResetText(int fd, std::string_view text) {
  g_reset_length = 0;
  if (text.empty()) return;
  InstallHooks();
  const std::size_t n = std::min(text.size(), sizeof g_reset_text);
  std::memcpy(g_reset_text, text.data(), n);
  g_screen_fd = fd;
  // Set last, once the text and the descriptor are complete, so that a signal arriving earlier
  // finds length 0 and writes nothing.
  g_reset_length = static_cast<std::sig_atomic_t>(n);
}

TerminalKeyboard::TerminalKeyboard(int fd) : FdKeyboard(fd, true) {
  termios saved;
  if (::tcgetattr(fd, &saved) != 0) return;  // not a terminal: read it as it comes
  termios raw = saved;
  // ISIG is left on, which is why Ctrl-C still interrupts.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // Without ICRNL Enter arrives as byte 13, the kEnter that NavigationCode expects, and not as a
  // line feed.
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  InstallHooks();
  g_keyboard_fd = fd;
  g_keyboard_termios = saved;
  // Raised after the saved settings are in place but before raw mode starts, so that no signal can
  // leave the terminal raw.
  g_keyboard_saved = 1;
  ::tcsetattr(fd, TCSANOW, &raw);  // TCSANOW: keys typed ahead are kept
}

TerminalKeyboard::~TerminalKeyboard() { RestoreKeyboard(); }

std::unique_ptr<Keyboard> MakeStandardKeyboard() {
  if (::isatty(0)) return std::make_unique<TerminalKeyboard>(0);
  return std::make_unique<FdKeyboard>(0);
}

}  // namespace payroll
