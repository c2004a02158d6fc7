/*
 * Shows the employee file as a list and runs it key by key. Each turn of the loop reads the file
 * again, draws one screen of it and handles one key, so what the add and change screens stored
 * shows at the next turn. The bar and the message live outside the loop and carry over. A search
 * works on the records just read, and the bar's line plus one is the record number handed to the
 * change screen.
 */
#include "tools/menu/employee_list.h"

#include <algorithm>
#include <cctype>

#include "files/emp.h"
#include "frame/colors.h"
#include "frame/numbers.h"
#include "frame/text.h"
#include "tools/menu/editor.h"
#include "tools/menu/employee_screen.h"
#include "tools/menu/menu_store.h"

namespace payroll::menu {

namespace {

constexpr int kFirstRow = 6;
constexpr int kRows = 17;  // rows 6 to 22
constexpr std::string_view kHeading =
    " NUMBER  NAME                           DEPT      RATE TYPE  FREQ  TERMINATED";
constexpr std::string_view kKeys =
    "A ADD  ENTER CHANGE  F FIND  UP/DOWN  PGUP/PGDN  HOME/END  ESC MAIN MENU";

}  // namespace

// A blank first name or initial is left out along with its comma or blank.
std::string EmployeeName(const EmployeeRecord& e) {
  std::string name = TrimRight(e.LastName);
  if (!IsBlank(e.FirstName)) name += ", " + TrimRight(e.FirstName);
  if (!IsBlank(e.MiddleInitial)) name += " " + e.MiddleInitial;
  return name;
}

std::string EmployeeLine(const std::string& record) {
  const EmployeeRecord e = DecodeEmployee(record);
  const std::string name = EmployeeName(e);
  // The number, name and rate are padded to fixed widths to keep the columns in line. The date's
  // eight characters are cut 2, 2 and 4, so "03151990" is shown as 03/15/1990.
  std::string line = "  " + AlignRight(e.EmployeeNumber, 4) + "  " + PadRight(name, 31) + "  " +
                     e.Department + "  " + AlignRight(e.PayRate1, 10) + "  " + e.RateType1 +
                     "     " + e.PayFrequency + "    ";
  // A day of two blanks: still employed.
  if (!IsBlank(e.TerminationDate.substr(2, 2)))
    line += e.TerminationDate.substr(0, 2) + "/" + e.TerminationDate.substr(2, 2) + "/" +
            e.TerminationDate.substr(4, 4);
  return line;
}

long FindEmployee(const std::vector<std::string>& records, std::string_view text, long after) {
  const std::string wanted = UpperAscii(Trim(text));
  if (wanted.empty() || records.empty()) return -1;
  // Digits alone are compared by value, so 0012 finds employee 12; anything else is matched with
  // the start of the last name.
  const bool number = wanted.find_first_not_of("0123456789") == std::string::npos;
  const auto n = static_cast<long>(records.size());
  for (long k = 1; k <= n; ++k) {
    // Starts one past after and wraps: with 5 records and after 4, k = 1 gives 0. The last try, k
    // = n, is after itself, so the employee under the bar is found when he alone matches.
    const long i = ((after + k) % n + n) % n;
    const EmployeeRecord e = DecodeEmployee(records[static_cast<std::size_t>(i)]);
    if (number ? ReadNumber(e.EmployeeNumber) == ReadNumber(wanted)
               : UpperAscii(e.LastName).starts_with(wanted))
      return i;
  }
  return -1;
}

std::string EmployeesScreen(const std::string& handover_file, MenuPlatform& platform) {
  Screen& screen = platform.screen;
  ListBar bar;
  long& at = bar.at;
  const long& top = bar.top;
  std::string said;
  bool refusal = false;
  for (;;) {
    EmployeeFile file;
    try {
      file = ReadEmployees(handover_file);
    } catch (const PayrollError& e) {
      return e.what();
    }
    const Colors colors = ColorsFor(file.block.ColourFlag);
    const auto count = static_cast<long>(file.records.size());
    // The count may differ from the last turn's; at must be a line of this list before records is
    // indexed by it.
    bar.Clamp(count, kRows);

    UseNormal(screen, colors);
    screen.Clear();
    UseHighlight(screen, colors);
    ShowTitleBox(screen, "EMPLOYEES OF " + TrimRight(file.block.CompanyName));
    UseNormal(screen, colors);
    screen.Locate(4, 1);
    // Lines count from 1 for the clerk: with top 17 of 50 employees this says 18 TO 34 SHOWN.
    screen.Print(std::to_string(count) + (count == 1 ? " EMPLOYEE" : " EMPLOYEES") +
                 (count > 0 ? ", " + std::to_string(top + 1) + " TO " +
                                  std::to_string(std::min(count, top + kRows)) + " SHOWN"
                            : std::string()));
    screen.Locate(5, 1);
    screen.Print(kHeading);
    for (long k = top; k < std::min(count, top + kRows); ++k) {
      screen.Locate(kFirstRow + static_cast<int>(k - top), 1);
      if (k == at) UseSelection(screen, colors);
      screen.Print(PadRight(EmployeeLine(file.records[static_cast<std::size_t>(k)]), 80));
      UseNormal(screen, colors);
    }
    if (count == 0) {
      screen.Locate(kFirstRow, 3);
      screen.Print("NO EMPLOYEES YET: A ADDS THE FIRST");
    }
    if (refusal) UseHighlight(screen, colors);
    ShowOnRow(screen, 24, said);
    UseNormal(screen, colors);
    ShowOnRow(screen, 25, kKeys);
    screen.ShowCursor(false);
    // Cleared once drawn, so a message stands until the next key.
    said.clear();
    refusal = false;

    const std::string key = platform.keys.ReadKey();
    if (key == keys::kEscape) {
      screen.ShowCursor(true);
      return {};
    } else if (bar.Move(key, count, kRows)) {
    } else if (key == "a" || key == "A") {
      said = AddEmployeeScreen(handover_file, platform);
      // count is from before the addition and so is the index of the new record; Clamp accepts it
      // once the file has been read again.
      if (!said.empty()) at = count;  // the new one, last
    } else if (key == keys::kEnter || key == "\n") {
      if (count == 0) {
        said = "NO EMPLOYEES YET: A ADDS THE FIRST";
        refusal = true;
        continue;
      }
      said = ChangeEmployeeScreen(handover_file, at + 1, file.records[static_cast<std::size_t>(at)],
                                  platform);
    } else if (key == "f" || key == "F") {
      UseNormal(screen, colors);
      const std::string prompt = "FIND NUMBER OR NAME: ";
      ShowOnRow(screen, 24, prompt);
      const std::optional<std::string> wanted =
          ReadLine(screen, platform.keys, 24, static_cast<int>(prompt.size()) + 1, 20, true);
      if (!wanted || Trim(*wanted).empty()) continue;
      const long found = FindEmployee(file.records, *wanted, at);
      if (found < 0) {
        said = "NO EMPLOYEE " + std::string(Trim(*wanted));
        refusal = true;
      } else {
        at = found;
      }
    } else {
      screen.Beep();
    }
  }
}

}  // namespace payroll::menu
