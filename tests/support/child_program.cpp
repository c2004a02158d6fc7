/*
 * Starts a program with its input and output joined to pipes, and collects what it prints in one
 * growing text. WaitFor and Finish both fill that text through ReadSome, each turning its seconds
 * into a single deadline on the monotonic clock. Finish also reaps the process, so it comes last;
 * without it the destructor kills and reaps.
 */
#include "tests/support/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace payroll::testing {

namespace {

double Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

StartGate::StartGate() {
  if (::pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
}

StartGate::~StartGate() {
  CloseFd(fds_[0]);
  CloseFd(fds_[1]);
}

void StartGate::Open(int children) {
  const std::string bytes(static_cast<std::size_t>(children), 'g');
  // One byte for each child, as each reads a single one: Open(3) writes "ggg". The bytes stay in
  // the pipe, so a child that reaches the gate late still passes.
  if (::write(fds_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("the gate did not open");
}

ChildProgram::ChildProgram(const std::vector<std::string>& argv, const std::string& cwd,
                           const StartGate* gate) {
  int in[2], out[2];
  // Close-on-exec keeps a second child from inheriting the first one's input end, which would hide
  // the end of input from it. dup2 clears the flag on 0, 1 and 2.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  // The program's SIGPIPE is its own business; ours is ignored so that a
  // key sent to a program that ended is no signal to the test.
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    if (gate) {
      char c;
      while (::read(gate->wait_fd(), &c, 1) < 0 && errno == EINTR) {
      }
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  in_ = in[1];
  out_ = out[0];
}

ChildProgram::~ChildProgram() {
  CloseFd(in_);
  CloseFd(out_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool ChildProgram::ReadSome(double deadline) {
  if (out_ < 0) return false;
  const double left = deadline - Now();
  if (left <= 0) return false;
  pollfd p{out_, POLLIN, 0};
  // Rounded up: 0.4 ms left would become 0, and poll would return without waiting.
  const int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
  // An interrupted poll returns true, so the caller tries again under the same deadline.
  if (ready <= 0) return ready < 0 && errno == EINTR;
  char buffer[4096];
  const ssize_t n = ::read(out_, buffer, sizeof buffer);
  if (n <= 0) {
    if (n < 0 && errno == EINTR) return true;
    CloseFd(out_);
    return false;
  }
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::optional<std::size_t> ChildProgram::WaitFor(std::initializer_list<std::string_view> texts,
                                                 double seconds) {
  const double deadline = Now() + seconds;
  for (;;) {
    std::size_t k = 0;
    // Searches all output so far, so text shown before the call counts. List order decides: with
    // "B A" shown, {"A", "B"} gives 0.
    for (std::string_view t : texts) {
      if (output_.find(t) != std::string::npos) return k;
      ++k;
    }
    if (!ReadSome(deadline)) return std::nullopt;
  }
}

void ChildProgram::Send(std::string_view keys) {
  if (in_ < 0) return;
  // A program that ended takes no keys (EPIPE): what it did is what counts.
  [[maybe_unused]] const ssize_t n = ::write(in_, keys.data(), keys.size());
}

void ChildProgram::CloseInput() { CloseFd(in_); }

int ChildProgram::Finish(double seconds) {
  const double deadline = Now() + seconds;
  while (ReadSome(deadline)) {
  }
  int status = 0;
  for (;;) {
    // Asked before the clock is looked at, so a program that has already ended is not marked timed
    // out.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (Now() >= deadline) {
      timed_out_ = true;
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    ::usleep(10000);
  }
  // Keeps the destructor from signalling a process number that is already reaped.
  pid_ = -1;
  CloseFd(out_);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildResult RunChild(const std::vector<std::string>& argv, std::string_view keys, double seconds,
                     const std::string& cwd) {
  ChildProgram child(argv, cwd);
  child.Send(keys);
  child.CloseInput();
  ChildResult r;
  r.status = child.Finish(seconds);
  r.timed_out = child.timed_out();
  r.output = child.output();
  return r;
}

}  // namespace payroll::testing
