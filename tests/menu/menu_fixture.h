// The menu program in a test: its screen in memory, the clerk's keys given
// in advance, the programs it starts recorded instead of started.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/emp.h"
#include "tests/payrun/run_fixture.h"
#include "tools/menu/main_menu.h"

namespace payroll::testing {

// Keys as a ScriptedKeyboard reads them: a 0 takes the byte after it.
namespace k {
inline const std::string kF2 = std::string("\0<", 2);
inline const std::string kF10 = std::string("\0D", 2);
inline const std::string kUp = std::string("\0H", 2);
inline const std::string kDown = std::string("\0P", 2);
inline const std::string kLeft = std::string("\0K", 2);
inline const std::string kRight = std::string("\0M", 2);
inline const std::string kHome = std::string("\0G", 2);
inline const std::string kEnd = std::string("\0O", 2);
inline const std::string kPageDown = std::string("\0Q", 2);
inline const std::string kShiftTab = std::string("\0\x0F", 2);
inline const std::string kEsc = "\x1b";
}  // namespace k

// Scripted keys that call `before` when key number `at` (from 1) is asked
// for: another program's doing while the menu is open.
class KeysWithAnEvent : public Keyboard {
 public:
  KeysWithAnEvent(std::string_view keys, std::size_t at, std::function<void()> before)
      : keys_(keys), at_(at), before_(std::move(before)) {}
  std::string ReadKey() override {
    if (++asked_ == at_ && before_) before_();
    if (screen) seen.push_back(screen->Dump());
    return keys_.ReadKey();
  }
  std::size_t remaining() const { return keys_.remaining(); }

  const MemoryScreen* screen = nullptr;
  std::vector<std::string> seen;  // the screen whenever a key was asked for

 private:
  ScriptedKeyboard keys_;
  std::size_t asked_ = 0;
  std::size_t at_;
  std::function<void()> before_;
};

// The programs the menu runs beside it, recorded; `paydata print` leaves a
// page file of a few bytes where it is told to.
class RecordingRunner : public ProgramRunner {
 public:
  int Run(const std::string&, const std::vector<std::string>& args) override {
    ran.push_back(args);
    if (args.size() >= 2 && args[1] == "print") WriteBytes(args.back(), "%PDF-1.4 pages of " + args[args.size() - 2]);
    return 0;
  }
  std::vector<std::vector<std::string>> ran;
};

// One session of the menu on a company's hand-over file.
struct MenuSession {
  explicit MenuSession(std::string_view keys, std::size_t event_at = 0,
                       std::function<void()> event = {}, std::string program_path = "/programs/")
      : keyboard(keys, event_at, std::move(event)),
        platform{screen, keyboard, starter, runner, err, std::move(program_path)} {
    keyboard.screen = &screen;
  }

  // True when the screen showed `text` at some key.
  bool Showed(std::string_view text) const {
    for (const std::string& s : keyboard.seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  int Run(const std::string& handover, std::optional<std::string> once = std::nullopt) {
    return menu::RunMenu(handover, once, platform);
  }
  int New(const std::string& handover) { return menu::NewCompanyMenu(handover, platform); }

  MemoryScreen screen;
  KeysWithAnEvent keyboard;
  RecordingStarter starter;
  RecordingRunner runner;
  std::ostringstream err;
  menu::MenuPlatform platform;
};

// A field's value typed over what it holds, then Tab to the next field.
inline std::string Type(std::string_view value) { return std::string(value) + "\t"; }

// The company screen's keys for a new company: every field in its order,
// typed or (empty) left as the screen offers it, then F10.
inline std::string CompanyKeys(const std::vector<std::string>& values) {
  std::string keys;
  for (const std::string& v : values) keys += Type(v);
  return keys + k::kF10;
}

// The fields of the company screen in their order, with a company's values.
inline std::vector<std::string> OrchardCompany(const std::string& first_cheque = "1001",
                                               const std::string& start = "S") {
  return {"1234",        "ORCHARD SUPPLY CO", "94-1234567", "123-4567-8", "3.4", "0.1", "W",
          "100 MAIN ST", "FRESNO, CA 93701",  "",           "209-555-0100", "COL", "", "",
          "MEDICAL",     "UNION",             "LOAN",       "ADVANCE",    "C",   first_cheque,
          start};
}

// The employee screen's keys: the values of the fields named, in record
// order, every other field passed with Tab; then F10. `values` maps a
// field's name to what is typed; without `number` the screen is that of a
// stored employee, whose number is fixed.
inline std::string EmployeeKeys(const std::map<std::string, std::string>& values,
                                bool number = true) {
  std::string keys;
  for (std::size_t n = 0; n < EMP.size(); ++n) {
    const std::string name = EMP[n == 0 ? EMP.size() - 1 : n - 1].name;
    if (n == 0 && !number) continue;  // fixed: the cursor starts after it
    const auto v = values.find(name);
    keys += Type(v == values.end() ? "" : v->second);
  }
  return keys + k::kF10;
}

}  // namespace payroll::testing
