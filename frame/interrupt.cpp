#include "frame/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <utility>

#include "frame/keys.h"

namespace payroll {

namespace {

// What the handler reads: lock-free atomics, which a signal handler may use.
static_assert(std::atomic<const char*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<const char*> g_program{nullptr};
std::atomic<const char*> g_what{nullptr};
std::atomic<bool> g_held{false};
std::atomic<bool> g_waiting{false};  // a Ctrl-C came while held

// Only the program itself reads these, never the handler.
const char* g_if_error = nullptr;
std::function<void()> g_notice;
bool g_notice_shown = false;

// "program: what" and a line end in one write, with async-signal-safe
// calls only.
void WriteStopLine() {
  char line[256];
  std::size_t n = 0;
  const auto put = [&](const char* s) {
    for (; s != nullptr && *s != '\0' && n < sizeof line - 1; ++s) line[n++] = *s;
  };
  put(g_program.load());
  put(": ");
  put(g_what.load());
  line[n++] = '\n';
  for (std::size_t done = 0; done < n;) {
    const ssize_t w = ::write(STDERR_FILENO, line + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
}

// The program ends as SIGINT ends it without a handler. In the handler
// SIGINT is blocked: it is let through once its action is the default.
[[noreturn]] void EndBySigint() {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
  ::raise(SIGINT);
  ::_exit(128 + SIGINT);
}

void OnInterrupt(int) {
  if (g_held.load()) {
    g_waiting.store(true);
    return;
  }
  RestoreTerminalFromSignal();
  WriteStopLine();
  EndBySigint();
}

}  // namespace

void CatchInterrupt(const char* program, const char* what) {
  g_program.store(program);
  g_what.store(what);
  struct sigaction old {};
  ::sigaction(SIGINT, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // started without a Ctrl-C (in the background)
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  // Calls that a held Ctrl-C interrupts go on; the key wait on a terminal
  // is a poll, which it ends all the same (keys.cpp).
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
}

void SayOnInterrupt(const char* what) {
  g_what.store(what);
  g_held.store(false);
  g_notice = nullptr;
  if (!g_waiting.exchange(false)) return;
  // The Ctrl-C held until here: the program stops now, where the text is
  // true (another Ctrl-C meanwhile changes nothing). The error output held
  // for the screen goes out first.
  g_held.store(true);
  RestoreTerminal();
  WriteStopLine();
  EndBySigint();
}

void HoldInterrupt(const char* if_error, std::function<void()> notice) {
  g_if_error = if_error;
  g_notice = std::move(notice);
  g_notice_shown = false;
  g_held.store(true);
}

void EndInterruptHold() {
  if (g_held.load()) SayOnInterrupt(g_if_error);
}

void NoticeHeldInterrupt() {
  if (!g_waiting.load() || g_notice_shown || !g_notice) return;
  g_notice_shown = true;
  g_notice();
}

}  // namespace payroll
