// The company screen: every member of the common block a clerk sets, in the
// block's storage order, then the first cheque number and the start of the
// company's year. `paymenu --new FILE` shows it for a new company; choice 7
// of the main menu for the company of the hand-over file, its account
// number fixed.
//
// The rates are typed as percentages (3.4) and kept as fractions (0.034);
// the deduction names are kept 15 characters wide, as the ledger summary
// and the stubs print them.
#pragma once

#include <string>

#include "frame/common.h"
#include "tools/menu/form.h"
#include "tools/menu/main_menu.h"
#include "tools/menu/menu_store.h"

namespace payroll::menu {

// The screen's fields hold `block`. For a new company the account number
// is typed and the first cheque number asked for; later the account number
// is fixed, the next cheque number is shown (NextRunChequeNumber) and the
// start is fixed unless `start_can_change`. `handover_file` is for the
// check of the printer devices.
Form CompanyForm(const CommonBlock& block, bool new_company, YearStart start,
                 bool start_can_change, const std::string& handover_file);

// The block of a new company before the clerk fills it in: its data and
// program folders, the defaults of the screen, empty pay dates (the pay
// entry sets them), the printer control strings of the usual printers.
CommonBlock NewCompanyBlock(const std::string& data_path, const std::string& program_path);

// The members of the form set on the block: every one, or with `only_changed`
// those that differ from `shown` (the form as it was shown).
void ApplyCompanyForm(const Form& form, CommonBlock& block, const Form* shown = nullptr);

// The year's start the form holds.
YearStart StartOf(const Form& form);

// The percentage text of a rate kept as a fraction ("3.4" for 0.034), and
// the fraction of a percentage text that passed the rate field's check.
std::string PercentText(double fraction);
double FractionOfPercent(std::string_view percent);

// paymenu --new: the screen, then the new company's files and hand-over
// file. True when stored.
bool NewCompanyScreen(const std::string& handover_file, MenuPlatform& platform);

// Choice 7: the company screen of the hand-over file's company; what is
// stored is set on the hand-over file as it stands then. Returns what the
// main screen says afterwards.
std::string CompanySettingsScreen(const std::string& handover_file, MenuPlatform& platform);

}  // namespace payroll::menu
