// A program of the build started as a child of a test: its standard input
// a pipe the test gives keys through, its standard output and error one pipe
// the test reads, so that a test can wait for what the program shows before
// it gives the next key, hold two programs side by side, and stop one that
// waits for ever.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace payroll::testing {

// A gate children wait at before they start their program, so that several
// start at the same moment.
class StartGate {
 public:
  StartGate();
  ~StartGate();
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;
  int wait_fd() const { return fds_[0]; }
  // Lets `children` children through at once.
  void Open(int children);

 private:
  int fds_[2] = {-1, -1};
};

class ChildProgram {
 public:
  // argv[0] is the program's path. In the folder `cwd` (the test's own when
  // empty); after `gate` opens, when one is given.
  explicit ChildProgram(const std::vector<std::string>& argv, const std::string& cwd = {},
                        const StartGate* gate = nullptr);
  // A child still running is killed.
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Reads what the program shows until it holds one of `texts`: its index,
  // or nothing when `seconds` passed first or the program closed its output.
  std::optional<std::size_t> WaitFor(std::initializer_list<std::string_view> texts,
                                     double seconds);
  void Send(std::string_view keys);
  void CloseInput();
  // Reads the rest of the output and waits for the end, killing the program
  // when `seconds` pass first: its exit status, or -1 when it was killed so
  // (or ended by a signal).
  int Finish(double seconds);
  bool timed_out() const { return timed_out_; }
  const std::string& output() const { return output_; }

 private:
  // Takes what the output holds now, waiting until `deadline` (seconds of
  // the monotonic clock) for some; false at its end or at the deadline.
  bool ReadSome(double deadline);

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool timed_out_ = false;
  std::string output_;
};

// Runs a program to its end with these keys (its standard input then
// closed), killed after `seconds`.
struct ChildResult {
  int status = -1;  // -1: killed at the time limit, or ended by a signal
  bool timed_out = false;
  std::string output;  // standard output and error
};
ChildResult RunChild(const std::vector<std::string>& argv, std::string_view keys = {},
                     double seconds = 60, const std::string& cwd = {});

}  // namespace payroll::testing
