/*
 * Turns a map of field values into the keystrokes that fill in the employee screen.
 */
#include "tests/menu/menu_fixture.h"

#include "files/emp.h"

namespace payroll::testing {

std::string EmployeeKeys(const std::map<std::string, std::string>& values, bool number) {
  std::string keys;
  for (std::size_t k = 0; k < EMP.size(); ++k) {
    // EMP's last field is typed first, then the rest in order: three fields go 2, 0, 1.
    const std::string name = EMP[k == 0 ? EMP.size() - 1 : k - 1].name;
    if (k == 0 && !number) continue;  // fixed: the cursor starts after it
    const auto v = values.find(name);
    keys += Type(v == values.end() ? "" : v->second);
  }
  return keys + k::kF10;
}

}  // namespace payroll::testing
