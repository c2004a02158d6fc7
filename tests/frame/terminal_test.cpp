#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "frame/interrupt.h"
#include "frame/keys.h"

namespace payroll {
namespace {

// A pseudo-terminal: the test types on the master side, the keyboard reads
// the slave side.
class Pty {
 public:
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The slave can be opened only after grantpt and unlockpt. If a step fails, slave_ stays -1
    // and the tests skip.
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    }
  }
  ~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return slave_ >= 0; }
  int slave() const { return slave_; }
  // A failed assertion here leaves only Type; the calling test goes on.
  void Type(const std::string& s) const { ASSERT_EQ(::write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  tcflag_t lflag() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t.c_lflag;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(TerminalKeyboard, RawModeWithoutEchoAndPutBackAfterwards) {
  Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  const tcflag_t before = pty.lflag();
  // Echo and line mode must be on at first, or finding them off later would prove nothing.
  ASSERT_TRUE(before & ECHO);
  ASSERT_TRUE(before & ICANON);
  {
    TerminalKeyboard k(pty.slave());
    EXPECT_FALSE(pty.lflag() & ECHO);
    EXPECT_FALSE(pty.lflag() & ICANON);
    EXPECT_TRUE(pty.lflag() & ISIG);  // Ctrl-C still interrupts
    // Typed in one go, so the keyboard must split the bytes into four keys and take the three of
    // the arrow sequence as one.
    pty.Type("y\x1b[A\r\x7f");
    EXPECT_EQ(k.ReadKey(), "y");
    EXPECT_EQ(k.ReadKey(), keys::kUp);
    EXPECT_EQ(k.ReadKey(), "\r");  // not turned into a line feed
    EXPECT_EQ(k.ReadKey(), keys::kBackspace);
    pty.Type("\x1b");  // the Escape key alone, nothing after it
    EXPECT_EQ(k.ReadKey(), keys::kEscape);
  }
  EXPECT_EQ(pty.lflag(), before);
}

TEST(TerminalKeyboard, PutBackWhenTheProgramIsKilledOrExits) {
  Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  const tcflag_t before = pty.lflag();
  for (bool killed : {true, false}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      static TerminalKeyboard* k = new TerminalKeyboard(pty.slave());  // never destroyed
      (void)k;
      // The parent expects death by SIGTERM, so the settings must be restored without swallowing
      // the signal.
      if (killed) std::raise(SIGTERM);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGTERM);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
    }
    EXPECT_EQ(pty.lflag(), before) << (killed ? "after SIGTERM" : "after exit");
  }
}

// A byte from fd, or -1 when none comes within a few seconds (a child that
// hangs must not hang the test).
int ByteFrom(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) != 1) return -1;
  char c = 0;
  return ::read(fd, &c, 1) == 1 ? c : -1;
}

std::string AllFrom(int fd) {
  std::string all;
  char buf[256];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<std::size_t>(n));
  return all;
}

// A Ctrl-C while a key is awaited: at once, or held, its notice shown while
// the key is still awaited, the stop coming when the hold ends (with the
// text then in force, or the hold's own when an error ends it). Each stop
// puts the terminal back and says one line, and the program ends by SIGINT.
TEST(Interrupt, StopsAtOnceOrWhenTheHoldEnds) {
  Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  const tcflag_t before = pty.lflag();
  enum class End { kNone, kNextText, kError };
  struct Row {
    const char* what;
    bool hold;
    End end;
    const char* said;
  };
  const Row rows[] = {
      {"not held", false, End::kNone, "test: stopped: at once\n"},
      {"held until the next text", true, End::kNextText, "test: stopped: after the hold\n"},
      {"held until an error", true, End::kError, "test: stopped: by an error\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    int ready[2], notice[2], err[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(notice), 0);
    ASSERT_EQ(::pipe(err), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(err[1], STDERR_FILENO);
      CatchInterrupt("test", "stopped: at once");
      static TerminalKeyboard* k = new TerminalKeyboard(pty.slave());  // never destroyed
      if (r.hold) HoldInterrupt("stopped: by an error", [&] { (void)!::write(notice[1], "N", 1); });
      (void)!::write(ready[1], "R", 1);
      if (k->ReadKey() != "p") ::_exit(3);
      if (r.end == End::kNextText) SayOnInterrupt("stopped: after the hold");
      if (r.end == End::kError) EndInterruptHold();
      ::_exit(4);  // not stopped
    }
    ::close(err[1]);
    ASSERT_EQ(ByteFrom(ready[0]), 'R');
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    if (r.hold) {
      EXPECT_EQ(ByteFrom(notice[0]), 'N') << "no notice while the key is awaited";
      pty.Type("p");
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(AllFrom(err[0]), r.said);
    EXPECT_EQ(pty.lflag(), before);
    for (int fd : {ready[0], ready[1], notice[0], notice[1], err[0]}) ::close(fd);
  }
}

}  // namespace
}  // namespace payroll
