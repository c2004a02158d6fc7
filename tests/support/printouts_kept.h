// The printouts the menu keeps (tools/menu/printouts.h): a test that runs a
// program through the menu finds its printer files there.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace payroll::testing {

// The bytes of printer file `name` in the newest folder of the printouts
// kept in `data_dir` (ending with its separator) that holds one; empty when
// none does.
inline std::string KeptPrintout(const std::string& data_dir, const std::string& name) {
  std::vector<std::string> folders;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(data_dir + "PRINTOUTS", ec))
    if (std::filesystem::exists(e.path() / name)) folders.push_back((e.path() / name).string());
  if (folders.empty()) return {};
  return ReadBytes(*std::max_element(folders.begin(), folders.end()));
}

}  // namespace payroll::testing
