// The employee screen and the year-to-date screen.
//
// The employee screen is laid out by the employee field table EMP: every
// field of the record at the table's column and row, in record order (the
// employee number, then entries 1 to 54; the month, day and year of a date
// are three fields), with its kind's check and the check of the values the
// programs act on. F2 opens the year-to-date screen of the employee: the
// quarter figures of every group of the year-to-date record, the year's
// figure of each group kept as the sum of its quarters. The year to date
// can be entered only once the company's year has begun in its files (a
// tax deposit file: a company that started during the year, or after its
// first run); before that, the first run starts every employee at zero.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/layout.h"
#include "frame/common.h"
#include "tools/menu/form.h"
#include "tools/menu/main_menu.h"

namespace payroll::menu {

// The employee screen for `record` (281 bytes). `employees` are the
// company's records, for the check that the number is given to nobody else;
// `block` gives the deduction names shown as labels and the pay cycle. A
// new employee's number can be typed; a stored one's is fixed.
Form EmployeeForm(const std::string& record, const std::vector<std::string>& employees,
                  const CommonBlock& block, bool new_employee);

// The year-to-date screen for `record` (458 bytes) of the employee `who`.
Form YtdForm(const std::string& record, const CommonBlock& block, std::string_view who);

// `record` with the fields of the form that differ from `shown` (the form
// as it was shown) set through the record's field table. The same for both
// screens.
std::string RecordOf(const Form& form, const Form& shown, RecordKind kind, std::string record);

// The screen of a new employee; stored, he is added at the next record
// number with the year to date entered with F2. Returns what the employee
// list says afterwards (empty when left without storing).
std::string AddEmployeeScreen(const std::string& handover_file, MenuPlatform& platform);

// The screen of employee record n, shown as `record` was read.
std::string ChangeEmployeeScreen(const std::string& handover_file, long n,
                                 const std::string& record, MenuPlatform& platform);

}  // namespace payroll::menu
