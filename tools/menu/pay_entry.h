// Choice 6, pay entry: the period (pay_period.h), then the period's entries,
// those of the payroll file and then those of the pre-paid file, a screen at
// a time with each employee's name and hours or gross pay. Up, Down, PgUp,
// PgDn, Home and End move the bar; row 24 says what the payroll run's check
// would refuse of the entry under the bar, or its warnings (warnings.h).
//
//   A  adds a payroll entry: the employee's number (or the start of his
//      name), then the pay entry screen;
//   H  adds a hand-written cheque: a pre-paid entry of the amounts written;
//   Enter changes the entry under the bar (a void is not changed: it is its
//      cheque's; D deletes it);
//   D  deletes the entry under the bar, after a Y;
//   W  walks through every active employee in record order: his payroll
//      entry, or a new one; F10 stores it and goes on to the next, Enter
//      through every field leaves him out, Esc ends the walk; at its end the
//      employees it left without an entry are named;
//   S  the totals of the input (entries, hours, amounts entered), with what
//      the run would refuse and the warnings;
//   V  voids a cheque printed earlier: its check number, the cheque as the
//      history holds it, and on Y its void (void_entry.h);
//   P  the period again; Esc the main menu.
//
// The pay entry screen is laid out by the input field table PRE: the 27
// fields at its columns and rows, in its order, with the employee's name,
// rates, frequency and standing deductions below them. An entry is stored
// with F10 after its warnings, if any, were answered with a Y; what the
// run's check finds in it is said as it is stored, from the check's own
// code (payrun/preview.h).
#pragma once

#include <string>
#include <vector>

#include "frame/common.h"
#include "payrun/reports/pass.h"
#include "tools/menu/form.h"
#include "tools/menu/main_menu.h"
#include "tools/menu/menu_store.h"

namespace payroll::menu {

// The pay entry screen of `entry` (217 bytes) for the employee record
// `employee` (281 bytes; empty when the entry's number names none).
Form PayEntryForm(const std::string& entry, const std::string& employee, const CommonBlock& block,
                  std::string title);

// `entry` with the form's 27 input fields.
std::string EntryOf(const Form& form, std::string entry);

// A new entry of the employee record: his number as the record holds it,
// every other field blank.
std::string NewEntryFor(const std::string& employee);

// The line of the list for the entry at `place`.
std::string PayEntryLine(EntryPlace place, const std::string& entry,
                         const std::vector<std::string>& employees);

// The totals of the input: the entries of each file, the hours of both
// rates, and every amount entered (the voids' apart), as lines.
std::vector<std::string> InputTotals(const PayInput& input);

// Choice 6; returns what the main menu says afterwards (a company file that
// cannot be read: its error).
std::string PayEntryScreen(const std::string& handover_file, MenuPlatform& platform);

}  // namespace payroll::menu
