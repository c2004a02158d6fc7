/*
 * Keeps the year's tax deposit sums and prints from them what has to be deposited and when.
 * DepositFiguresOf gathers a run's figures, and UpdateTaxAccumulator adds them to a copy of the
 * stored record, using DepositPeriodOf to find the month and week of the quarter. The resulting
 * DepositUpdate feeds both PrintDepositSections (state box and federal schedule) and
 * PrintDepositInstructionPage. Nothing here stores the record; the caller gets it back in the
 * update. Each update adds the run again, so a run must pass through it once.
 */
#include "payrun/reports/deposits.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "files/encoding.h"
#include "frame/dates.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

using T = TaxAccumulatorRecord;

// JANUARY stands again at the end so that "the month after" needs no wrap: for December callers
// ask for month 13. A number outside 1 to 13 makes at() throw in MonthName.
constexpr std::array<std::string_view, 13> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",     "JULY",
    "AUGUST",  "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER", "JANUARY"};
constexpr std::array<std::string_view, 4> kQuarterWords = {"1st", "2nd", "3rd", "4th"};
constexpr std::array<std::string_view, 4> kFutaDueDates = {"04/30/", "07/31/", "10/31/", "01/31/"};

// A federal liability that the monthly rule deposits by the 15th of the next
// month: above the monthly threshold and below the three-day one.
bool IsMonthlyDeposit(double amount) {
  return amount > kFederalMonthlyThreshold && amount < kFederalThreeDayThreshold;
}

std::string MonthName(int k) { return std::string(kMonthNames.at(static_cast<std::size_t>(k - 1))); }
std::string QuarterWord(int q) { return std::string(kQuarterWords.at(static_cast<std::size_t>(q - 1))); }

// s + a narrowed to the nearest single, without rounding to cents.
float PlainAdd(float s, double a) { return ToSingle(static_cast<double>(s) + a); }

[[noreturn]] void BadPayDate(std::string_view pay_date, const std::string& why) {
  throw PayrollError(err::kBadInput, "the pay date \"" + std::string(pay_date) + "\" " + why);
}

// Does no checking of its own, so the text must hold digits only; DepositPeriodOf makes sure of
// that for the pay date before it uses this. An empty text gives 0.
int Digits(std::string_view t) {
  int n = 0;
  for (char c : t) n = n * 10 + (c - '0');
  return n;
}

// Relies on the fixed MM/DD/YYYY positions: "05/17/1989" gives 1989 here and 5 in MonthOf.
int YearOf(std::string_view pay_date) { return Digits(pay_date.substr(6, 4)); }
int MonthOf(std::string_view pay_date) { return Digits(pay_date.substr(0, 2)); }

// The remainder carries the century over: 1989 gives "89", 2000 gives "00".
std::string TwoDigits(int year) { return ZeroPad(year % 100, 2); }

// The year the deposits of this pay date are due in, as two digits: the
// next year for a December pay date.
std::string DueYear(std::string_view pay_date) {
  const int year = YearOf(pay_date);
  return TwoDigits(MonthOf(pay_date) == 12 ? year + 1 : year);
}

// The fourth quarter's FUTA deposit is due on 31 January of the following
// year, whichever month of the quarter the pay date lies in.
std::string FutaDueDate(int q, std::string_view pay_date) {
  // A pay date of 10/20/1989 gives "01/31/90", where DueYear alone would give 89, since it moves
  // on only in December. In quarters 1 to 3 DueYear is simply the year of the pay date.
  const std::string year = q == 4 ? TwoDigits(YearOf(pay_date) + 1) : DueYear(pay_date);
  return std::string(kFutaDueDates.at(static_cast<std::size_t>(q - 1))) + year;
}

// The amount as the instruction page compares it: rounded to cents, signed.
double DepositValue(double amount) { return RoundCents(amount); }

}  // namespace

DepositFigures DepositFiguresOf(const CommonBlock& common, const RunTotals& totals,
                                double employer_fica, int quarter) {
  const CurrentRunTotals& cur = totals.current;
  DepositFigures f;
  f.pay_date = common.PayDate;
  f.quarter = quarter;
  // What is owed to the federal side is the FICA and income tax withheld from the employees plus
  // the employer's own FICA.
  f.federal_liability = cur.fica_tax + cur.federal_tax + employer_fica;
  f.state_tax = cur.state_tax;
  f.sdi_tax = cur.sdi_tax;
  // SUI and FUTA are kept as wages, not tax; the rates are applied only when the box and the
  // instruction page are made.
  f.sui_wages = cur.sui_wages;
  f.futa_wages = cur.futa_wages;
  // Has to include this run already, because step 4 of UpdateTaxAccumulator subtracts the run's
  // own FUTA wages from it.
  f.year_futa_wages = totals.futa_wages_ytd;
  return f;
}

// Checks the date from the outside in, since each test relies on the one before: the shape before
// digits are read, the month before its days are looked up, and the real date before its quarter
// is compared. Example: 05/17/1989 in quarter 2 is month 2, day offset 46 from April 1, and week
// 46 / 7 + 1 = 7.
DepositPeriod DepositPeriodOf(std::string_view pay_date, int quarter) {
  if (pay_date.size() != 10 || pay_date[2] != '/' || pay_date[5] != '/')
    BadPayDate(pay_date, "is not a date written MM/DD/YYYY");
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (pay_date[i] < '0' || pay_date[i] > '9') BadPayDate(pay_date, "is not a date written MM/DD/YYYY");
  const int year = YearOf(pay_date);
  const int month = MonthOf(pay_date);
  const int day = Digits(pay_date.substr(3, 2));
  if (month < 1 || month > 12) BadPayDate(pay_date, "has no month " + std::to_string(month));
  const int days = DaysInMonth(year, month);
  if (day < 1 || day > days) BadPayDate(pay_date, "has no day " + std::to_string(day));
  // Once this holds, the month computed below lies from 1 to 3 and the day offset cannot be
  // negative.
  if (QuarterOf(pay_date) != quarter)
    BadPayDate(pay_date, "does not lie in quarter " + std::to_string(quarter));

  DepositPeriod p;
  p.quarter = quarter;
  p.month = month - 3 * (quarter - 1);
  const int first_month = 3 * (quarter - 1) + 1;
  // Both dates are known to exist by now, so the DayNumber results are dereferenced without a
  // test.
  p.day_offset = static_cast<int>(*DayNumber(CalendarDay{year, month, day}) -
                                   *DayNumber(CalendarDay{year, first_month, 1}));
  p.week = p.day_offset / 7 + 1;
  // A quarter of 92 days has a day at offset 91, which would open a 14th week. September 30 and
  // December 31 are therefore counted in week 13, the last one the schedule prints.
  if (p.week == 14) p.week = 13;
  return p;
}

// Brings the record up to date in numbered steps whose order matters: sums whose deposit was
// called for earlier are cleared before this run is added, and the monthly rules then look at the
// months with this run in them. A pay date that DepositPeriodOf refuses throws before any amount
// is touched.
DepositUpdate UpdateTaxAccumulator(const TaxAccumulatorRecord& stored, const DepositFigures& run) {
  DepositUpdate u;
  u.period = DepositPeriodOf(run.pay_date, run.quarter);
  u.pay_date = run.pay_date;
  // All changes go into this copy; `stored` stays as it was, so a caller can still drop the
  // update.
  u.record = stored;
  T& r = u.record;
  const int q = u.period.quarter;
  const int m = u.period.month;
  const std::size_t qi = T::Quarter(q);
  const std::size_t mq = T::Month(m, q);
  const double liability = run.federal_liability;

  // 1. The run's liabilities into its month.
  r.FederalMonthly[mq] = AddToSingle(r.FederalMonthly[mq], liability);
  r.StateTaxMonthly[mq] = AddToSingle(r.StateTaxMonthly[mq], run.state_tax);
  r.SdiMonthly[mq] = AddToSingle(r.SdiMonthly[mq], run.sdi_tax);
  r.SuiWagesMonthly[mq] = AddToSingle(r.SuiWagesMonthly[mq], run.sui_wages);
  // (2. The state box is printed from these.)

  // 3. A FUTA deposit called for in an earlier quarter is taken as made.
  if (r.FutaLastQuarter() < static_cast<float>(q) &&
      static_cast<double>(r.FutaUndepositedWages()) * kFutaRate > kFutaDepositThreshold)
    r.FutaUndepositedWages() = 0;
  // 4. The first run of the year seeds the undeposited FUTA wages with what
  // was paid before it.
  if (r.FutaStarted() == 0 && run.year_futa_wages > 0 && q == 1) {
    // The run's own wages are left out because step 8 adds them. With 5000 paid in the year and
    // 1200 of it in this run, 3800 is set here and step 8 brings it to 5000.
    r.FutaUndepositedWages() = ToSingle(run.year_futa_wages - run.futa_wages);
    // Keeps later runs from seeding again, which would overwrite the sum built up since.
    r.FutaStarted() = 1;
  }
  // 5. A three-banking-day deposit was called for last time and is taken as
  // made, state included.
  if (r.FederalUndeposited[qi] > kFederalThreeDayThreshold) {
    // The test sees the sum as the previous run left it. Clearing it before step 8 makes the new
    // sum start with this run's liability alone; after step 8 the run's own liability would be
    // lost.
    r.FederalUndeposited[qi] = 0;
    r.StateUndeposited[qi] = 0;
    r.SdiUndeposited[qi] = 0;
  }
  // 6. Likewise a state deposit.
  if (r.StateUndeposited[qi] > kStateDepositThreshold) {
    r.StateUndeposited[qi] = 0;
    r.SdiUndeposited[qi] = 0;
  }
  // 7. The week of the pay date.
  const std::size_t wq = T::Week(u.period.week, q);
  // Pay dates that fall in the same week add up in one amount, while the date beside it is that of
  // the latest run only.
  r.WeeklyLiability[wq] = AddToSingle(r.WeeklyLiability[wq], liability);
  r.WeeklyPayDate[wq] = run.pay_date.substr(0, 5);
  // 8. The undeposited sums.
  r.FederalUndeposited[qi] = AddToSingle(r.FederalUndeposited[qi], liability);
  // These sums keep their fractions of a cent; the instruction page rounds them through
  // DepositValue before it compares or prints them.
  r.StateUndeposited[qi] = PlainAdd(r.StateUndeposited[qi], run.state_tax);
  r.SdiUndeposited[qi] = PlainAdd(r.SdiUndeposited[qi], run.sdi_tax);
  r.FutaUndepositedWages() = PlainAdd(r.FutaUndepositedWages(), run.futa_wages);
  // Must follow step 3, which needs the quarter of the previous run to tell whether a new quarter
  // has begun.
  r.FutaLastQuarter() = static_cast<float>(q);
  // 9, 10. A month below the monthly limit is carried into the next one.
  const auto carry = [&](int from) {
    // References into the record, so the carry changes both months in place.
    float& earlier = r.FederalMonthly[T::Month(from, q)];
    float& later = r.FederalMonthly[T::Month(from + 1, q)];
    if (earlier < kFederalMonthlyThreshold) {
      later = PlainAdd(later, earlier);
      // Emptying the earlier month keeps the carry from counting twice: the next run in the same
      // month finds 0 there and adds nothing. If 300 is below the limit and the later month holds
      // 400, the months become 0 and 700.
      earlier = 0;
    }
  };
  // Only the month just before the pay date's is moved. Month 2 may already hold what a run in
  // that month carried over from month 1, so both then reach month 3 together.
  if (m == 2) carry(1);
  if (m == 3) carry(2);
  // 11.
  for (int k = 1; k <= 3; ++k)
    if (r.FederalMonthly[T::Month(k, q)] > kFederalThreeDayThreshold) u.month_over_3000 = true;
  // 12. Under the monthly rule the earlier month was deposited by the 15th:
  // what is undeposited is the latest month's liability.
  if (m != 1 && !u.month_over_3000) {
    // The last month with a liability wins: with 800 in month 2 and 900 in month 3 the sum is set
    // to 800 and then to 900. If month 2 is empty, for instance because step 10 carried it, the
    // loop stops at once and the sum from step 8 stands.
    for (int k = 2; k <= 3; ++k) {
      const std::size_t kq = T::Month(k, q);
      if (!(r.FederalMonthly[kq] > 0)) break;
      r.FederalUndeposited[qi] = r.FederalMonthly[kq];
      // The federal month alone decides here; the state sums are replaced along with it by the
      // same month's figures.
      r.StateUndeposited[qi] = r.StateTaxMonthly[kq];
      r.SdiUndeposited[qi] = r.SdiMonthly[kq];
    }
  }
  return u;
}

// Adds the box with one column for each month of the quarter. The first two rows show tax as
// accumulated, but the third holds wages and is multiplied by `sui_rate`, a fraction: 7000 at
// 0.034 shows 238.00.
void AddStateDepositBoxLines(LineBlock& lines, const TaxAccumulatorRecord& rec, int quarter,
                                              double sui_rate) {
  const auto month = [&](const std::array<float, 12>& a, int k, double factor = 1) {
    return static_cast<double>(a.at(T::Month(k, quarter))) * factor;
  };
  lines.AddEmpty();
  lines.Add("           ** STATE TAX DEPOSIT DUE IF SWT-AMT EXCEEDS $350.00 **");
  lines.Add("           *                MONTH-1      MONTH-2      MONTH-3   *");
  lines.Add("           *                                                    *");
  lines.Add(Picture("           * 1)       SWT   ####.##      ####.##      ####.##   *",
                      {month(rec.StateTaxMonthly, 1), month(rec.StateTaxMonthly, 2),
                       month(rec.StateTaxMonthly, 3)}));
  lines.Add(Picture("           * 2)   DIS-INS   ####.##      ####.##      ####.##   *",
                      {month(rec.SdiMonthly, 1), month(rec.SdiMonthly, 2), month(rec.SdiMonthly, 3)}));
  lines.Add(Picture("           * 3)       SUI   ####.##      ####.##      ####.##   *",
                      {month(rec.SuiWagesMonthly, 1, sui_rate), month(rec.SuiWagesMonthly, 2, sui_rate),
                       month(rec.SuiWagesMonthly, 3, sui_rate)}));
  lines.Add("           *                                                    *");
  lines.Add("           ******************************************************");
  lines.AddEmpty();
}

// Adds one row for each of the 13 weeks. The monthly column has no rows of its own: month names
// are set beside weeks 2, 6 and 10, and the month's liability beside the week after each.
void AddFederalScheduleLines(LineBlock& lines, const TaxAccumulatorRecord& rec, int quarter,
                                              const CommonBlock& common) {
  const int q = quarter;
  const auto monthly = [&](int k) { return static_cast<double>(rec.FederalMonthly.at(T::Month(k, q))); };
  const std::string five(5, ' ');
  lines.Add(five + "* FEDERAL DEPOSITS *               * MONTHLY *         * 3-DAY *   ");
  lines.Add(five + "    (AMOUNT OF         DATE       DEPOSIT AMOUNT     DEPOSIT AMOUNT");
  lines.Add(five + "     LIABILITY)");

  // The monthly column of a row showing month k: its liability and, when a
  // monthly deposit of it is due, the month it is due in.
  const auto month_row = [&](int k) {
    std::string t = std::string(9, ' ') + Picture("#######.##", {monthly(k)});
    // A month counts as finished once the next one has a liability; the third month is shown as
    // due without that test. Testing k == 3 first also keeps monthly() from being asked for a
    // fourth month.
    const bool due = IsMonthlyDeposit(monthly(k)) && (k == 3 || monthly(k + 1) > 0);
    // For quarter 1 and month 2 this is 3 - 3 + 2 + 1 = 3, MARCH; for quarter 4 and month 3 it is
    // 13, the second JANUARY.
    if (due) t += "   DUE BY " + MonthName(3 * q - 3 + k + 1) + " 15th";
    return t;
  };
  for (int w = 1; w <= 13; ++w) {
    const std::size_t wq = T::Week(w, q);
    std::string row = Picture("WEEK-## #####.##", {static_cast<double>(w),
                                                   static_cast<double>(rec.WeeklyLiability.at(wq))});
    row += std::string(11, ' ') + rec.WeeklyPayDate.at(wq);
    switch (w) {
      case 2: row += std::string(10, ' ') + "1ST MONTH"; break;
      case 6: row += std::string(10, ' ') + "2ND MONTH"; break;
      case 10: row += std::string(10, ' ') + "3RD MONTH"; break;
      case 3: row += month_row(1); break;
      case 7: row += month_row(2); break;
      case 11: row += month_row(3); break;
      // 19 blanks match the width of the other cases (10 blanks and a nine-letter heading, or 9
      // blanks and a ten-character amount), so the three-day column starts in the same place.
      default: row += std::string(19, ' '); break;
    }
    const double undeposited = rec.FederalUndeposited.at(T::Quarter(q));
    // The undeposited sum belongs to the whole quarter, so it is shown once, on the first row. The
    // pay date after it is set in compressed pitch, and NormalPitch must follow or the next rows
    // would be compressed too.
    if (w == 1 && undeposited >= kFederalThreeDayThreshold)
      row += Picture("       ######,.##", {undeposited}) + common.CompressedPitch + "  " +
             common.PayDate + common.NormalPitch;
    lines.Add(row);
  }
}

void PrintDepositSections(Printer& printer, const DepositUpdate& update, const CommonBlock& common) {
  // Both sections are formatted before the first line is printed.
  LineBlock lines;
  // The two rates are added because the box has a single SUI row for both taxes on the same wages.
  AddStateDepositBoxLines(lines, update.record, update.period.quarter,
                          common.SuiRate + common.TrainingTaxRate);
  AddFederalScheduleLines(lines, update.record, update.period.quarter, common);
  printer.PrintLines(lines);
}

// Only the length of the report margin counts, not its text. A margin of 10 gives (650 + 49) / 100
// = 6, one of 11 gives (715 + 49) / 100 = 7.
std::string InstructionMargin(std::string_view report_margin) {
  // length x 0.65 to the nearest whole number, an exact half down.
  return std::string((report_margin.size() * 65 + 49) / 100, ' ');
}

std::string DepositAmountText(double amount) {
  // The sign is judged after rounding, so an amount such as -0.004 prints without a minus.
  const double v = DepositValue(amount);
  return v < 0 ? "-" + AmountText2(v) : AmountText2(v);
}

// Writes the page from the updated record, one paragraph for each deposit that is due. Several may
// apply at once, though the monthly paragraph and those for a quarter with a large month exclude
// each other through month_over_3000.
void AddDepositInstructionLines(LineBlock& lines, const DepositUpdate& update,
                                                 const CommonBlock& common) {
  const T& r = update.record;
  const int q = update.period.quarter;
  const int m = update.period.month;
  // The calendar month of the pay date: month 2 of quarter 3 is 2 + 6 = 8, AUGUST.
  const int c = m + 3 * (q - 1);
  const std::size_t qi = T::Quarter(q);
  const std::string& pay_date = update.pay_date;
  const std::string due_year = DueYear(pay_date);
  const std::string quarter_word = QuarterWord(q);

  const double federal_amount = r.FederalUndeposited[qi];
  const double swt_amount = r.StateUndeposited[qi];
  const double sdi_amount = r.SdiUndeposited[qi];
  const double futa_amount = static_cast<double>(r.FutaUndepositedWages()) * kFutaRate;
  const std::string federal = DepositAmountText(federal_amount);
  const std::string swt = DepositAmountText(swt_amount);
  const std::string sdi = DepositAmountText(sdi_amount);
  const std::string state_total = DepositAmountText(swt_amount + sdi_amount);
  const std::string futa = DepositAmountText(futa_amount);
  // The tests below use amounts rounded to cents, the same ones that are printed, so a stray
  // fraction in a single cannot call for a deposit that the printed figure does not support.
  const double federal_value = DepositValue(federal_amount);
  const double swt_value = DepositValue(swt_amount);
  const double futa_value = DepositValue(futa_amount);
  // The whole liability of the pay date's month, which can be larger than what is still
  // undeposited once a three-day deposit has been taken as made.
  const double month_liability = r.FederalMonthly[T::Month(m, q)];

  const std::string margin = InstructionMargin(common.ReportMargin);
  // The margin is part of the text itself, which is why the page is printed with
  // PrintLinesNoMargin. Empty lines stay empty.
  const auto add = [&](const std::string& text) { lines.Add(text.empty() ? text : margin + text); };
  int count = 0;
  const auto paragraph = [&](std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) add(text);
    add("");
    count += static_cast<int>(texts.size()) + 1;
  };

  add("                          * * * IMPORTANT * * *");
  add("");
  add("");
  add("PLEASE PAY CLOSE ATTENTION TO THIS PAGE, IT CONTAINS YOUR FEDERAL AND STATE");
  add("DEPOSIT REQUIREMENTS AS OF " + pay_date + ".");
  add("");

  if (!update.month_over_3000 && IsMonthlyDeposit(federal_value))
    paragraph({"A DEPOSIT OF " + federal + " IS DUE BY " + MonthName(c + 1) + " 15th, 19" + due_year +
                   ".  USE A DEPOSIT COUPON FROM",
               "YOUR BLUE BOOK.  MARK THE OVALS FOR THE 941, THE " + quarter_word +
                   " QUARTER, AND FILL IN THE",
               "AMOUNTS IN THE APPROPRIATE BOXES.  TAKE THE COUPON AND YOUR CHECK TO THE BANK.",
               "DO NOT MAKE THIS DEPOSIT UNLESS THIS IS YOUR LAST PAYROLL FOR " + MonthName(c) + "."});
  // Some month of the quarter went over the three-day limit and this month is over the monthly
  // one, but what is left undeposited is below three-day size. That happens after
  // UpdateTaxAccumulator has cleared a sum whose deposit was called for.
  const bool after_large_month = update.month_over_3000 &&
                                 month_liability > kFederalMonthlyThreshold &&
                                 federal_value < kFederalThreeDayThreshold;
  // In month 2 the date named is the end of the quarter's third month; in month 3 it is the 15th
  // of the month after the quarter. No paragraph is printed for month 1.
  if (after_large_month && m == 2)
    paragraph({"A DEPOSIT OF " + federal + " IS DUE BY THE END OF " + MonthName(c + 1) + ", 19" +
                   due_year + ".  USE A DEPOSIT COUPON",
               "FROM YOUR BLUE BOOK.  MARK THE OVALS FOR THE 941, THE " + quarter_word +
                   " QUARTER, AND FILL",
               "IN THE AMOUNTS IN THE APPROPRIATE BOXES.  TAKE THE COUPON AND YOUR CHECK TO",
               "THE BANK.  YOU MUST DEPOSIT THIS AMOUNT IF IT AND THE REST OF YOUR TOTAL",
               "FEDERAL TAXES TO THE END OF THIS QUARTER WILL NOT EXCEED $3000."});
  if (after_large_month && m == 3)
    paragraph({"A DEPOSIT OF " + federal + " IS DUE BY " + MonthName(c + 1) + " 15th, 19" + due_year +
                   ".  USE A DEPOSIT COUPON",
               "FROM YOUR BLUE BOOK.  MARK THE OVALS FOR THE 941, THE " + quarter_word +
                   " QUARTER, AND FILL",
               "IN THE AMOUNTS IN THE APPROPRIATE BOXES.  TAKE THE COUPON AND YOUR CHECK TO",
               "THE BANK.  DO NOT MAKE THIS DEPOSIT UNLESS THIS IS YOUR LAST PAYROLL FOR",
               MonthName(c) + "."});
  if (federal_value > kFederalThreeDayThreshold)
    paragraph({"LAST PAY DATE WAS " + pay_date + ".  A DEPOSIT OF " + federal +
                   " IS DUE WITHIN THREE",
               "BANKING DAYS.  USE A DEPOSIT COUPON FROM YOUR BLUE BOOK.  MARK THE OVALS FOR",
               "THE 941, THE " + quarter_word +
                   " QUARTER, AND FILL IN THE AMOUNTS IN THE APPROPRIATE BOXES.",
               "TAKE THE COUPON AND YOUR CHECK TO THE BANK."});
  // A federal three-day deposit brings the state one with it even when the state tax is below its
  // own limit. This matches step 5 of UpdateTaxAccumulator, which clears the state sums together
  // with the federal one.
  if (federal_value > kFederalThreeDayThreshold || swt_value > kStateDepositThreshold)
    paragraph({"LAST PAY DATE WAS " + pay_date + ".  A DEPOSIT OF " + swt + " SWT AND " + sdi +
                   " SDI IS DUE",
               "WITHIN THREE BANKING DAYS.  USE A DEPOSIT COUPON FROM YOUR WHITE BOOK.  IN",
               "COLUMN #1 MARK THE DATE PAYROLL WAS PAID (" + pay_date + ".)  IN COLUMN #2 MARK",
               "THE PAY PERIOD.  IN BOX A ENTER THE SDI AMOUNT (" + sdi + ") IN BOX B ENTER THE",
               "STATE WITHHOLDING AMOUNT (" + swt + ")  ENTER THE TOTAL (" + state_total +
                   ") IN THE LAST BOX.",
               "SEND THE COUPON AND YOUR CHECK TO THE EMPLOYMENT DEVELOPMENT DEPARTMENT.",
               "THERE IS A MAILING LABEL IN THE BACK OF YOUR COUPON BOOK."});
  // Once asked for, this deposit is taken as made by step 3 when a run of a later quarter arrives;
  // until then the wages go on adding up and the paragraph comes back with each run.
  if (futa_value > kFutaDepositThreshold)
    paragraph({"A FUTA DEPOSIT OF " + futa + " IS DUE BY " + FutaDueDate(q, pay_date) +
                   " USE A DEPOSIT COUPON FROM YOUR",
               "BLUE BOOK.  MARK THE OVALS FOR 940 AND THE " + quarter_word +
                   " QUARTER.  TAKE THE COUPON AND",
               "YOUR CHECK TO THE BANK.  DO NOT MAKE THIS DEPOSIT UNLESS THIS IS YOUR LAST",
               "PAYROLL FOR " + MonthName(3 * q) + "."});

  add("SUI PAYMENTS ARE NOT REQUIRED UNTIL QUARTER END AND ARE PAID WITH YOUR DE-3.");
  if (count == 0) {
    add("");
    add("THERE ARE NO OTHER SPECIAL DEPOSIT REQUIREMENTS AS OF " + pay_date + ".");
    add("");
    // Keeps the page at 43 lines: 6 of heading, the SUI line, these 3 and 36 - 3 = 33 fillers.
    count += 3;
  }
  // Fillers: the general-ledger summary starts on line 44.
  for (int i = 0; i < 5 + 31 - count; ++i) add("");
}

// The page is built completely before it is sent, so an exception while formatting leaves nothing
// half printed.
void PrintDepositInstructionPage(Printer& printer, const DepositUpdate& update,
                                 const CommonBlock& common) {
  LineBlock lines;
  AddDepositInstructionLines(lines, update, common);
  printer.PrintLinesNoMargin(lines);
}

}  // namespace payroll
