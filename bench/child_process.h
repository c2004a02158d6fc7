// Starting one program of the benchmarks as a child process and timing it
// by the wall clock, from before the fork to the end of the wait.
#pragma once

#include <string>
#include <vector>

namespace payroll::bench {

struct ChildRun {
  int exit_status = -1;   // -1 when the child did not end by exit
  int signal = 0;         // the signal that ended it, if one did
  double wall_ms = 0;
  long peak_resident_kib = 0;  // ru_maxrss of the child, over every program it became
};

// Runs program with args (args[0] is the program's own name) in the
// directory cwd, standard input from the file keys (or /dev/null when
// empty), standard output and error to the file log (or /dev/null).
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, const std::string& keys, const std::string& log);

// Flushes the dirty pages of the file system that holds dir, so that the
// write-back of a fresh copy made before a round is not paid by the
// program timed in it.
void SyncFileSystem(const std::string& dir);

}  // namespace payroll::bench
