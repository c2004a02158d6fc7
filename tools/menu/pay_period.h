// The first screen of pay entry (choice 6): the period to be paid, its pay
// date and its period-ending date, kept in the hand-over file (PayDate,
// PeriodEndingDate), which payrun reads them from.
//
// The screen offers the period after the last one paid: the last pay date
// paid (the latest of the tax deposit record and the cheque history,
// warnings.h) moved on by the company's pay cycle, the period ending as
// many days before it as in the hand-over file's last period. A period set
// already, after the last pay date paid, is offered as it stands; so is the
// hand-over file's of a company that has paid nothing yet. The dates are
// checked as payrun checks them; the warnings of the pay date (at or before
// the last one paid, or more than 31 days after it) ask for a Y.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/common.h"
#include "tools/menu/form.h"
#include "tools/menu/main_menu.h"

namespace payroll::menu {

// The pay date after `last_paid` (MM/DD/YYYY) by the pay cycle code: D the
// next working day (Monday to Friday), W 7 days on, B 14, S the 15th and
// the last day of each month, M the same day of the next month (the last
// day after a last day), A the same day a year on; nothing for another
// code or a text that is no date.
std::optional<std::string> NextPayDate(std::string_view last_paid, std::string_view cycle);

struct PayPeriod {
  std::string pay_date;       // MM/DD/YYYY, or empty
  std::string period_ending;  // MM/DD/YYYY, or empty
};

// The period the screen offers (the module comment).
PayPeriod OfferedPeriod(const CommonBlock& block, const std::optional<std::string>& last_paid);

// The period screen: the two dates as month, day and year, with the last
// pay date paid and the pay cycle beside them.
Form PeriodForm(const CommonBlock& block, const PayPeriod& offered,
                const std::optional<std::string>& last_paid);

// The period on the screen, MM/DD/YYYY each.
PayPeriod PeriodOf(const Form& form);

// The screen; true when the period was stored (or left as it was) with
// F10, false when the clerk left it with Esc. A company file that cannot
// be read comes back in `said`.
bool PeriodScreen(const std::string& handover_file, MenuPlatform& platform, std::string& said);

}  // namespace payroll::menu
