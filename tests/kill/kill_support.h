// What the kill tests share: starting a program of the build with keys on
// its standard input and the preloaded killer in its environment, and the
// points a counted run gives to kill it at.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace payroll::testing::kill {

inline const std::string kBin = std::string(PAYROLL_BINARY_DIR) + "/";
inline const std::string kPreload = std::string(PAYROLL_BINARY_DIR) + "/kill_at.so";

// The temporary file of a replace (NAME.XXXXXX), which a kill may leave
// behind and no program reads.
inline bool IsTemporary(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0 && name.size() - dot == 7 && name.find('.') < dot;
}

// Starts args[0] with the keys file as standard input, standard output
// and error appended to the screen file, this environment without a
// killer of its own plus extra_env; returns its wait status.
inline int Spawn(const std::vector<std::string>& args, const std::string& keys,
                 const std::string& screen, const std::vector<std::string>& extra_env = {}) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v = *e;
    if (!v.starts_with("LD_PRELOAD=") && !v.starts_with("ASAN_OPTIONS=") && !v.starts_with("KILL_"))
      env_strings.emplace_back(v);
  }
  const char* asan = std::getenv("ASAN_OPTIONS");
  env_strings.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
  env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> env;
  for (std::string& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> arg_strings = args;
  std::vector<char*> argv;
  for (std::string& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, keys.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, screen.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) ADD_FAILURE() << "cannot start " << args[0];
  int status = -1;
  if (failed == 0) ::waitpid(pid, &status, 0);
  return status;
}

// The environment that kills `program` at call `at` of those that change a
// file in `folder` (0: counts them only, into `trace` when given), or with
// `interrupt` presses Ctrl-C there instead.
inline std::vector<std::string> KillEnv(const std::string& folder, const std::string& program,
                                        long at, bool half, const std::string& trace = "",
                                        bool interrupt = false) {
  std::vector<std::string> env = {"LD_PRELOAD=" + kPreload, "KILL_DIR=" + folder,
                                  "KILL_PROGRAM=" + program, "KILL_AT=" + std::to_string(at),
                                  std::string("KILL_HALF=") + (half ? "1" : "0")};
  if (!trace.empty()) env.push_back("KILL_TRACE=" + trace);
  if (interrupt) env.push_back("KILL_SIGNAL=INT");
  return env;
}

// Files of a folder by name, with their bytes.
using Files = std::map<std::string, std::string>;

// The names of the files that differ between a and b, or are in one only.
inline std::vector<std::string> Differing(const Files& a, const Files& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.contains(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.contains(name)) names.push_back(name);
  return names;
}

inline bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
inline bool Interrupted(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT; }

// A call to kill a run at: the n-th call that changes a file (0: none), the
// write of that call half done or not; or to press Ctrl-C at.
struct KillPoint {
  long at = 0;
  bool half = false;
  std::string call;  // "write /path" as the counting run saw it
  bool interrupt = false;
};

inline std::string Describe(const KillPoint& p) {
  return std::string(p.interrupt ? "Ctrl-C at " : "") + "call " + std::to_string(p.at) + " (" +
         p.call + ")" + (p.half ? " half written" : "");
}

inline bool IsWrite(const std::string& call) {
  return call.starts_with("write ") || call.starts_with("pwrite ") || call.starts_with("writev ");
}

// Every call of a counted run a kill point, each write also half done.
inline std::vector<KillPoint> PointsOf(const std::vector<std::string>& calls) {
  std::vector<KillPoint> points;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    points.push_back({static_cast<long>(i + 1), false, calls[i]});
    if (IsWrite(calls[i])) points.push_back({static_cast<long>(i + 1), true, calls[i]});
  }
  return points;
}

// The calls a counted run wrote into its trace, in their order: those
// numbered from 1 on (a program of the same name it chains to counts from
// 1 again and is left out).
inline std::vector<std::string> TracedCalls(const std::string& trace_text) {
  std::vector<std::string> calls;
  std::size_t at = 0;
  while (at < trace_text.size()) {
    const std::size_t end = trace_text.find('\n', at);
    const std::string line = trace_text.substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? trace_text.size() : end + 1;
    if (!line.starts_with(std::to_string(calls.size() + 1) + " ")) break;
    calls.push_back(line.substr(line.find(' ') + 1));
  }
  return calls;
}

}  // namespace payroll::testing::kill
