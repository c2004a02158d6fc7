/*
 * Runs the keyboard on a pseudo-terminal to check how keys are decoded and that the terminal
 * settings come back, whether the keyboard is destroyed, the process exits or a signal ends it.
 * The settings are noted first and compared afterwards through a slave descriptor the test keeps
 * open.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace payroll
