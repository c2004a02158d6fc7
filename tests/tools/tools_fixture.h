// Scratch directories and an in-process paydata for the tool tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/paydata_cli.h"
#include "tests/support/scratch_dir.h"

namespace payroll::testing {

// Every file of a directory with its content.
inline std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (!IsLockFileName(e.path().filename().string()))
      files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

struct Ran {
  int status = 0;
  std::string out;
  std::string err;
};

inline Ran RunPaydata(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  Ran r;
  r.status = paydata::RunPaydata(args, "/opt/payroll/", {in, out, err});
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The lines of a text.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

}  // namespace payroll::testing
