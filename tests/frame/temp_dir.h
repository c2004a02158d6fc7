// A fresh directory per test, removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "tests/support/scratch_dir.h"

namespace payroll::testing {

using TempDir = ScratchDir;

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as empty.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces earlier content; the temporary stream closes at the end of the statement, so the bytes
// can be read on return.
inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace payroll::testing
