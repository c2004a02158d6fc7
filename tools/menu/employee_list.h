// Choice 5: the company's employees in record order, a screen at a time
// (number, name, department, rate and its type, pay frequency, the day a
// terminated employee left). Up and Down move the bar, PgUp and PgDn a
// screen, Home and End to the first and the last; F finds an employee by
// number or by the start of his name; A adds one, Enter opens the one under
// the bar; Esc goes back to the main menu. A record is never deleted or
// moved: its number pairs it with its year-to-date record and its history,
// and an employee leaves through his termination date.
#pragma once

#include <string>
#include <vector>

#include "files/emp.h"
#include "tools/menu/main_menu.h"

namespace payroll::menu {

// The employee's name as the lists show it: "LAST, FIRST M".
std::string EmployeeName(const EmployeeRecord& employee);

// The line of the list for one employee record (281 bytes).
std::string EmployeeLine(const std::string& record);

// The record index (from 0) of the first employee after `after` (wrapping
// round) whose number is `text` or whose last name begins with it (any
// case); -1 when there is none.
long FindEmployee(const std::vector<std::string>& records, std::string_view text, long after);

// The list; returns what the main screen says afterwards (a damaged
// company file: its error).
std::string EmployeesScreen(const std::string& handover_file, MenuPlatform& platform);

}  // namespace payroll::menu
