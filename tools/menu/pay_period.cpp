/*
 * Works out the next period to pay, shows it as a form of two dates and stores the accepted dates
 * in the hand-over file. PeriodScreen drives it: it reads the company and the last pay date paid,
 * OfferedPeriod picks the dates to start from with NextPayDate, and PeriodForm lays them out. On
 * the way back PeriodOf joins the fields into MM/DD/YYYY texts, which go through PeriodRefusal,
 * then the warnings, then the write. Form fields are found by name, so the prefixes PayDate and
 * PeriodEndingDate must agree throughout.
 */
#include "tools/menu/pay_period.h"

#include "frame/dates.h"
#include "frame/text.h"
#include "payrun/preview.h"
#include "payrun/warnings.h"
#include "tools/menu/editor.h"
#include "tools/menu/menu_store.h"

namespace payroll::menu {

namespace {

constexpr int kLabelColumn = 5;
constexpr int kDateColumn = 30;

std::string CycleWord(std::string_view cycle) {
  static constexpr std::pair<char, const char*> words[] = {
      {'D', "DAILY"}, {'W', "WEEKLY"},   {'B', "BI-WEEKLY"},
      {'S', "SEMI-MONTHLY"}, {'M', "MONTHLY"}, {'A', "ANNUALLY"}};
  for (const auto& [code, word] : words)
    if (cycle.size() == 1 && cycle[0] == code) return std::string(1, code) + " " + word;
  // An unknown code is shown as it stands, so the clerk sees what the company file holds.
  return cycle.empty() ? std::string("NONE SET (CHOICE 7)") : std::string(cycle);
}

// The three fields of a date, at `row`.
void AddDate(Form& form, const std::string& name, int row, const std::string& label,
             const std::string& help, const std::string& date) {
  const std::string parts[] = {name + "Month", name + "Day", name + "Year"};
  const Kind kinds[] = {Kind::kMonth, Kind::kDay, Kind::kYear};
  const int widths[] = {2, 2, 4};
  const bool valid = IsValidDate(date);
  for (int k = 0; k < 3; ++k) {
    ScreenField f;
    f.name = parts[k];
    f.row = row;
    // Columns 30, 33 and 36; the slashes go in the gaps at 32 and 35.
    f.column = kDateColumn + 3 * k;
    f.width = widths[k];
    f.kind = kinds[k];
    f.help = help;
    f.required = true;
    if (k == 0) {
      f.label = label;
      f.label_column = kLabelColumn;
    }
    // The day is checked against the month and year fields, which it finds by their names.
    if (k == 1) f.check = DayOfMonth(parts[0], parts[2]);
    form.Add(std::move(f));
    // Month, day and year start at 0, 3 and 6 of MM/DD/YYYY. A date that is not valid leaves the
    // three fields blank.
    if (valid) form.Hold(form.fields.size() - 1, date.substr(k == 0 ? 0 : k == 1 ? 3 : 6, widths[k]));
  }
  form.texts.push_back({row, kDateColumn + 2, "/"});
  form.texts.push_back({row, kDateColumn + 5, "/"});
}

std::string DateOf(const Form& form, const std::string& name) {
  return form.Held(name + "Month") + "/" + form.Held(name + "Day") + "/" + form.Held(name + "Year");
}

// What a payroll run refuses of the two dates, as it says it; or nothing.
std::optional<FieldRefusal> PeriodRefusal(const CommonBlock& block, const PayPeriod& period) {
  // The checks take a whole block, so the dates on the screen are put into a copy and the caller's
  // block stays as it was.
  CommonBlock b = block;
  b.PayDate = period.pay_date;
  b.PeriodEndingDate = period.period_ending;
  // Only the first problem is returned; its wording decides which date it is shown at.
  for (const std::string& p : PayPeriodProblems(b))
    return FieldRefusal{p.find("period-ending") != std::string::npos ? "PeriodEndingDateMonth"
                                                                    : "PayDateMonth",
                        UpperAscii(p)};
  try {
    CheckPayRunMembers(b, "");
  } catch (const HandOverError& e) {
    std::string why = e.what();
    // Drops whatever the message says before these words.
    if (const std::size_t at = why.find("the period ending"); at != std::string::npos)
      why = why.substr(at);
    return FieldRefusal{"PeriodEndingDateMonth", UpperAscii(why)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NextPayDate(std::string_view last_paid, std::string_view cycle) {
  const std::optional<long> day = DayNumber(last_paid);
  if (!day || cycle.size() != 1) return std::nullopt;
  const CalendarDay d = DayOf(*day);
  const int month_days = DaysInMonth(d.year, d.month);
  // Month 13 becomes January of the next year, and a day past the month's end becomes its last
  // day: 31 in February 1989 gives 02/28/1989.
  const auto on = [](int year, int month, int dd) {
    if (month > 12) ++year, month = 1;
    return DateText(*DayNumber(CalendarDay{year, month, std::min(dd, DaysInMonth(year, month))}));
  };
  switch (cycle[0]) {
    case 'D': {
      // Weekdays 0 and 6 are the weekend: after Friday 06/30/1989 comes Monday 07/03/1989.
      long next = *day + 1;
      while (Weekday(next) == 0 || Weekday(next) == 6) ++next;
      return DateText(next);
    }
    case 'W':
      return DateText(*day + 7);
    case 'B':
      return DateText(*day + 14);
    case 'S':
      // 06/10 gives 06/15, 06/15 gives 06/30, and 06/30 gives 07/15.
      if (d.day < 15) return on(d.year, d.month, 15);
      if (d.day < month_days) return on(d.year, d.month, month_days);
      return on(d.year, d.month + 1, 15);
    case 'M':
      // A last day asks for 31, which is cut to the next month's length, so 04/30 gives 05/31 and
      // not 05/30.
      return on(d.year, d.month + 1, d.day == month_days ? 31 : d.day);
    case 'A':
      return on(d.year + 1, d.month, d.day);
    default:
      return std::nullopt;
  }
}

PayPeriod OfferedPeriod(const CommonBlock& block, const std::optional<std::string>& last_paid) {
  const std::optional<long> pay = DayNumber(block.PayDate);
  const std::optional<long> end = DayNumber(block.PeriodEndingDate);
  const PayPeriod as_set{pay ? block.PayDate : "", end ? block.PeriodEndingDate : ""};
  if (!last_paid) return as_set;
  const std::optional<long> last = DayNumber(*last_paid);
  // A pay date already later than the last one paid is a period still to be paid, so it is not
  // moved on.
  if (!last || (pay && *pay > *last)) return as_set;
  const std::optional<std::string> next = NextPayDate(*last_paid, block.PayCycle);
  if (!next) return as_set;
  long lag = 0;
  // The lag is kept only when the old dates are in order and not too far apart; otherwise the
  // period ends on the pay date. Weekly, with 06/30/1989 paid for a period ending 06/25/1989, the
  // lag is 5 and the offer is 07/07/1989 and 07/02/1989.
  if (pay && end && *pay >= *end && *pay - *end <= kMostDaysBetweenPayDates) lag = *pay - *end;
  return {*next, DateText(*DayNumber(*next) - lag)};
}

Form PeriodForm(const CommonBlock& block, const PayPeriod& offered,
                const std::optional<std::string>& last_paid) {
  Form form;
  form.title = "PAY ENTRY: THE PAY PERIOD";
  form.keys = "ENTER NEXT  UP PREVIOUS  F10 STORE, THEN THE ENTRIES  ESC MAIN MENU";
  form.texts = {
      {5, kLabelColumn, "LAST PAY DATE PAID"},
      {5, kDateColumn, last_paid ? *last_paid : std::string("NONE YET")},
      {6, kLabelColumn, "PAY CYCLE"},
      {6, kDateColumn, CycleWord(block.PayCycle)},
      {12, kLabelColumn, "THE PAY DATE IS PRINTED ON THE CHECKS AND DECIDES THE QUARTER;"},
      {13, kLabelColumn, "THE PERIOD ENDS ON OR BEFORE IT."},
  };
  AddDate(form, "PayDate", 8, "PAY DATE", "THE DAY THE EMPLOYEES ARE PAID: MONTH, DAY AND YEAR (1989)",
          offered.pay_date);
  AddDate(form, "PeriodEndingDate", 9, "PERIOD ENDING",
          "THE LAST DAY OF THE PERIOD WORKED: MONTH, DAY AND YEAR", offered.period_ending);
  // The block is captured by value because the form outlives this call.
  form.verify = [block](const Form& f) { return PeriodRefusal(block, PeriodOf(f)); };
  return form;
}

PayPeriod PeriodOf(const Form& form) {
  return {DateOf(form, "PayDate"), DateOf(form, "PeriodEndingDate")};
}

bool PeriodScreen(const std::string& handover_file, MenuPlatform& platform, std::string& said) {
  CommonBlock block;
  std::optional<std::string> last_paid;
  try {
    const CompanyRead read(handover_file);
    block = read.block();
    last_paid = LastPayDatePaid(read.files());
  } catch (const PayrollError& e) {
    said = e.what();
    return false;
  }
  Form form = PeriodForm(block, OfferedPeriod(block, last_paid), last_paid);
  FormEditor editor(platform.screen, platform.keys, ColorsFor(block.ColourFlag), form);
  const EditOutcome outcome = editor.Run([&](FormEditor& e) -> std::optional<FieldRefusal> {
    const PayPeriod period = PeriodOf(form);
    const std::vector<std::string> warnings = PayDateWarnings(period.pay_date, last_paid);
    // Anything but a yes keeps the hand-over file unchanged.
    if (!warnings.empty() && !e.AskYes("STORE THIS PAY DATE ALL THE SAME? (Y/N)", warnings))
      return FieldRefusal{"PayDateMonth", "THE PERIOD IS NOT STORED"};
    try {
      CompanyWrite write(handover_file);
      // Dates that are already in the file are not written again, yet count as stored.
      if (write.block().PayDate != period.pay_date ||
          write.block().PeriodEndingDate != period.period_ending)
        write.UpdateHandOver([&](CommonBlock& b) {
          b.PayDate = period.pay_date;
          b.PeriodEndingDate = period.period_ending;
        });
    } catch (const PayrollError& e2) {
      // A failed write is shown as a refusal tied to no field, so it does not end the screen as an
      // exception.
      return FieldRefusal{"", e2.what()};
    }
    return std::nullopt;
  });
  // After Esc the result is false with nothing put in said, which tells it apart from a company
  // that could not be read.
  return outcome == EditOutcome::kStored;
}

}  // namespace payroll::menu
