/*
 * Forks and execs a program with its standard streams tied to files, then waits and reports how it
 * ended, its wall time and its peak memory. The child cannot throw back to its parent, so a failed
 * setup shows up as exit status 126 and a failed exec as 127; errors in the parent throw with the
 * errno text. Flushing a file system is a separate call.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace payroll::bench {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeProgram(const char* program, char* const* argv, const char* cwd,
                                const char* keys, const char* log) {
  if (::chdir(cwd) != 0) ::_exit(126);
  // The chdir has already happened, so relative names for keys and log resolve against cwd.
  const int in = ::open(*keys ? keys : "/dev/null", O_RDONLY);
  const int out = ::open(*log ? log : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  ::close(in);
  ::close(out);
  ::execv(program, argv);
  ::_exit(127);
}

}  // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, const std::string& keys, const std::string& log) {
  // Built before the fork, since allocating in the child is not async-signal-safe. The pointers
  // borrow from args, and execv needs the closing null.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) BecomeProgram(program.c_str(), argv.data(), cwd.c_str(), keys.c_str(), log.c_str());
  int status = 0;
  rusage usage{};
  // A signal handled here can interrupt the wait, so EINTR only means waiting again.
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) Fail("wait4");
  }
  const auto end = std::chrono::steady_clock::now();
  run.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  run.peak_resident_kib = usage.ru_maxrss;
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

void SyncFileSystem(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) Fail("open " + dir);
  const int rc = ::syncfs(fd);
  ::close(fd);
  if (rc != 0) Fail("syncfs " + dir);
}

}  // namespace payroll::bench
