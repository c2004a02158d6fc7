/*
 * Runs pay-run figures through the quarterly deposit record and checks both the stored sums and
 * the printed text built from them. A run's totals become DepositFigures, UpdateTaxAccumulator
 * folds those into a TaxAccumulatorRecord, and the resulting DepositUpdate feeds the state box,
 * the federal week schedule and the instruction page. Tests with several runs pass the record
 * through StoredAndReadBack between updates, so the encoding is exercised along with the
 * arithmetic. The cases sit close to the amounts where a deposit becomes due or is taken as made,
 * since a single cent changes both the next stored sum and the wording of the page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/tax.h"
#include "frame/errors.h"
#include "payrun/reports/deposits.h"
#include "payrun/reports/totals.h"
#include "tests/support/expect_error.h"
#include "totals_printer_fixture.h"
#include "tests/support/lines.h"

namespace payroll {
namespace {

using testing::LinesOf;
using testing::TextOf;

using testing::kCompressed;
using testing::kMargin;
using testing::kNormal;
using testing::PagesCommon;
using testing::PrinterFixture;
using testing::ThrowsPayrollError;
using T = TaxAccumulatorRecord;

// Expected lines spell their column gaps as counted blanks, because a miscounted run of spaces
// inside a literal is hard to see.
std::string B(std::size_t n) { return std::string(n, ' '); }

// Amounts left out are zero, so a test names just the taxes it is about. The quarter is passed
// beside the date and not derived from it, which lets a test hand over a pair that does not match.
DepositFigures Figures(const std::string& pay_date, int quarter, double federal, double swt = 0,
                       double sdi = 0, double sui_wages = 0, double futa_wages = 0,
                       double year_futa_wages = 0) {
  DepositFigures f;
  f.pay_date = pay_date;
  f.quarter = quarter;
  f.federal_liability = federal;
  f.state_tax = swt;
  f.sdi_tax = sdi;
  f.sui_wages = sui_wages;
  f.futa_wages = futa_wages;
  f.year_futa_wages = year_futa_wages;
  return f;
}

// The page and schedule builders get the pay date through the common block, while the update gets
// it through Figures. A test that prints must give both the same date.
CommonBlock CommonOn(const std::string& pay_date) {
  CommonBlock c = PagesCommon();
  c.PayDate = pay_date;
  return c;
}

// The instruction page's margin for the fixture's two-blank ReportMargin.
const std::string M = " ";

// The stored record as the commit writes it and the next run reads it.
T StoredAndReadBack(const T& rec) { return DecodeTaxAccumulator(Encode(rec)); }

// Everything from the first paragraph to the SUI sentence.
std::vector<std::string> Paragraphs(const std::vector<std::string>& page) {
  // Six lines of heading come before the first paragraph, hence the start at index 6. The blank
  // line that closes a paragraph is kept, so a four-line paragraph counts as five entries, and a
  // page without paragraphs gives an empty list.
  std::vector<std::string> out;
  for (std::size_t i = 6; i < page.size(); ++i) {
    if (page[i].find("SUI PAYMENTS") != std::string::npos) break;
    out.push_back(page[i]);
  }
  return out;
}

TEST(DepositPeriod, MonthDayOffsetAndWeek) {
  struct Row {
    const char* date;
    int quarter, month, offset, week;
  };
  // The offset counts days from the first day of the quarter, and the week is offset / 7 + 1. For
  // 02/28/1989 that is 31 + 27 = 58, and 58 / 7 + 1 = 9. For 09/30/1989 the offset 91 would give
  // week 14, which is held at 13 because the quarter has 13 week rows.
  const Row rows[] = {
      {"01/01/1989", 1, 1, 0, 1},   {"01/07/1989", 1, 1, 6, 1},  {"01/08/1989", 1, 1, 7, 2},
      {"02/28/1989", 1, 2, 58, 9},  {"03/31/1989", 1, 3, 89, 13}, {"04/14/1989", 2, 1, 13, 2},
      {"06/30/1989", 2, 3, 90, 13}, {"09/30/1989", 3, 3, 91, 13},  // the 14th week counts as 13
      {"12/31/1989", 4, 3, 91, 13}, {"12/15/1989", 4, 3, 75, 11},
      {"03/01/1988", 1, 3, 60, 9},  // a leap year counts its 29 February
  };
  for (const Row& r : rows) {
    const DepositPeriod p = DepositPeriodOf(r.date, r.quarter);
    EXPECT_EQ(p.quarter, r.quarter) << r.date;
    EXPECT_EQ(p.month, r.month) << r.date;
    EXPECT_EQ(p.day_offset, r.offset) << r.date;
    EXPECT_EQ(p.week, r.week) << r.date;
  }
}

TEST(DepositPeriod, RefusesDatesItCannotPlace) {
  // Covers a one-digit month, wrong separators, month 13, a day the month lacks, month 0, a valid
  // date outside the quarter given, quarter 0, and a letter among the digits. April 1 with quarter
  // 1 matters most: the date is fine by itself, but it has no month or week in that quarter.
  const std::pair<const char*, int> bad[] = {{"1/13/1989", 1},  {"01-13-1989", 1}, {"13/01/1989", 4},
                                             {"02/30/1989", 1}, {"00/10/1989", 1}, {"04/01/1989", 1},
                                             {"01/13/1989", 0}, {"0a/13/1989", 1}};
  for (const auto& [date, quarter] : bad) {
    // C++17 does not let a lambda capture structured bindings by name, so the pair is copied into
    // captures of its own.
    const auto period_of = [d = date, q = quarter] { DepositPeriodOf(d, q); };
    EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, date, period_of))
        << date << " in quarter " << quarter;
  }
}

TEST(DepositUpdate, FiguresOfARun) {
  // Every amount differs from the others, so a figure taken from the wrong total shows up as a
  // failure.
  RunTotals t;
  t.current.fica_tax = 104.25;
  t.current.federal_tax = 150.1;
  t.current.state_tax = 20.33;
  t.current.sdi_tax = 12.46;
  t.current.sui_wages = 1384.75;
  t.current.futa_wages = 1234.56;
  t.futa_wages_ytd = 5234.56;
  const DepositFigures f = DepositFiguresOf(CommonOn("02/10/1989"), t, EmployerFica(t), 1);
  EXPECT_EQ(f.pay_date, "02/10/1989");
  EXPECT_EQ(f.quarter, 1);
  // The liability holds FICA twice, the employee's share and the employer's equal share: 104.25 +
  // 150.10 + 104.25 = 358.60.
  EXPECT_DOUBLE_EQ(f.federal_liability, 104.25 + 150.1 + 104.25);
  EXPECT_DOUBLE_EQ(f.state_tax, 20.33);
  EXPECT_DOUBLE_EQ(f.sdi_tax, 12.46);
  EXPECT_DOUBLE_EQ(f.sui_wages, 1384.75);
  EXPECT_DOUBLE_EQ(f.futa_wages, 1234.56);
  // The year's FUTA wages come from the totals themselves, not from the current-run part, and
  // already include this run's 1234.56.
  EXPECT_DOUBLE_EQ(f.year_futa_wages, 5234.56);
}

// The month and week sums are rounded to cents; the undeposited sums are
// plain single-precision sums.
TEST(DepositUpdate, RoundedAndPlainSums) {
  T stored = NewTaxAccumulatorRecord("001234");
  // Marking FUTA as started keeps the first-quarter seeding out of this case, so the undeposited
  // wages are this run's 50.004 alone.
  stored.FutaStarted() = 1;
  const DepositUpdate u =
      UpdateTaxAccumulator(stored, Figures("01/13/1989", 1, 400.004, 10.004, 2.006, 99.996, 50.004));
  const T& r = u.record;
  // Month and Week take the place within the quarter first and the quarter second. The undeposited
  // arrays are indexed by quarter alone, counted from 0, so quarter 1 is element 0.
  EXPECT_EQ(r.FederalMonthly[T::Month(1, 1)], 400.0F);
  EXPECT_EQ(r.WeeklyLiability[T::Week(2, 1)], 400.0F);
  // The federal undeposited sum comes out at 400.00 and not 400.004, unlike the state and SDI sums
  // below, which keep their fractions of a cent.
  EXPECT_EQ(r.FederalUndeposited[0], 400.0F);
  EXPECT_EQ(r.StateTaxMonthly[T::Month(1, 1)], 10.0F);
  // The amounts are picked so that rounding shows in both directions: 2.006 goes up to 2.01 and
  // 99.996 to 100.00, while 10.004 goes down to 10.00.
  EXPECT_EQ(r.SdiMonthly[T::Month(1, 1)], 2.01F);
  EXPECT_EQ(r.SuiWagesMonthly[T::Month(1, 1)], 100.0F);
  EXPECT_EQ(r.StateUndeposited[0], 10.004F);
  EXPECT_EQ(r.SdiUndeposited[0], 2.006F);
  EXPECT_EQ(r.FutaUndepositedWages(), 50.004F);
  // The quarter is remembered so that a later run can tell whether the undeposited FUTA wages
  // belong to an earlier quarter.
  EXPECT_EQ(r.FutaLastQuarter(), 1.0F);
  // January 13 has offset 12, and 12 / 7 + 1 = 2, so the run lands in week 2. The date is stored
  // as month and day without the year.
  EXPECT_EQ(r.WeeklyPayDate[T::Week(2, 1)], "01/13");
  // Nothing else moves; the stored record is not touched.
  T expected = stored;
  expected.FederalMonthly[T::Month(1, 1)] = 400.0F;
  expected.WeeklyLiability[T::Week(2, 1)] = 400.0F;
  expected.WeeklyPayDate[T::Week(2, 1)] = "01/13";
  expected.FederalUndeposited[0] = 400.0F;
  expected.StateTaxMonthly[T::Month(1, 1)] = 10.0F;
  expected.SdiMonthly[T::Month(1, 1)] = 2.01F;
  expected.SuiWagesMonthly[T::Month(1, 1)] = 100.0F;
  expected.StateUndeposited[0] = 10.004F;
  expected.SdiUndeposited[0] = 2.006F;
  expected.FutaUndepositedWages() = 50.004F;
  expected.FutaLastQuarter() = 1.0F;
  // Comparing the records as a whole catches changes to fields no line above names. An update that
  // starts to change another field needs that field set in expected too.
  EXPECT_EQ(r, expected);
  EXPECT_EQ(stored.FederalMonthly[T::Month(1, 1)], 0.0F);
}

TEST(DepositUpdate, FutaSeedAndEarlierQuarterDeposit) {
  // First run of the year with FUTA wages paid before it: the earlier wages
  // are undeposited too, once.
  T first = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"),
                                 Figures("02/10/1989", 1, 0, 0, 0, 0, 800, 5000))
                .record;
  EXPECT_EQ(first.FutaStarted(), 1.0F);
  EXPECT_EQ(first.FutaUndepositedWages(), 5000.0F);  // 4200 before and 800 now
  const T second =
      UpdateTaxAccumulator(first, Figures("02/17/1989", 1, 0, 0, 0, 0, 700, 5700)).record;
  // The year figure of 5700 again includes 5000 of earlier wages, but FutaStarted is now 1, so
  // just the 700 of this run is added: 5000 + 700 = 5700.
  EXPECT_EQ(second.FutaUndepositedWages(), 5700.0F);
  // Not seeded outside the first quarter.
  const T q2 = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"),
                                    Figures("04/14/1989", 2, 0, 0, 0, 0, 800, 5000))
                   .record;
  // A second-quarter run ignores the 4200 paid earlier in the year and leaves the flag at 0.
  EXPECT_EQ(q2.FutaStarted(), 0.0F);
  EXPECT_EQ(q2.FutaUndepositedWages(), 800.0F);

  // A new quarter: the deposit of the earlier one (above 100) is taken as
  // made; at 100 or below it is carried on.
  T big = first;
  // The limit applies to the tax and not to the wages: at 0.008, wages of 12600 give 100.80 and
  // wages of 12500 give exactly 100.00.
  big.FutaUndepositedWages() = 12600;  // 100.80 tax
  // The stored last quarter is 1 and the run is in quarter 2, so the 12600 is dropped and the sum
  // starts again at 300.
  EXPECT_EQ(UpdateTaxAccumulator(big, Figures("04/14/1989", 2, 0, 0, 0, 0, 300)).record
                .FutaUndepositedWages(),
            300.0F);
  T small = first;
  small.FutaUndepositedWages() = 12500;  // 100.00 tax
  // A tax of exactly 100.00 does not pass the limit, so the old wages stay: 12500 + 300 = 12800.
  EXPECT_EQ(UpdateTaxAccumulator(small, Figures("04/14/1989", 2, 0, 0, 0, 0, 300)).record
                .FutaUndepositedWages(),
            12800.0F);
  // Within the same quarter nothing is taken as deposited.
  EXPECT_EQ(UpdateTaxAccumulator(big, Figures("03/10/1989", 1, 0, 0, 0, 0, 300)).record
                .FutaUndepositedWages(),
            12900.0F);
}

TEST(DepositUpdate, StateDepositAbove350IsTakenAsMade) {
  T stored = NewTaxAccumulatorRecord("001234");
  // The limit is tested against the state tax stored before the run is added. One cent above 350
  // restarts both state and SDI at this run's amounts, although the SDI of 40 is small by itself;
  // the federal sum is not affected and grows from 200 to 300.
  stored.StateUndeposited[0] = 350.01F;
  stored.SdiUndeposited[0] = 40;
  stored.FederalUndeposited[0] = 200;
  const T r = UpdateTaxAccumulator(stored, Figures("01/20/1989", 1, 100, 30, 5)).record;
  EXPECT_EQ(r.StateUndeposited[0], 30.0F);
  EXPECT_EQ(r.SdiUndeposited[0], 5.0F);
  EXPECT_EQ(r.FederalUndeposited[0], 300.0F);
  // At exactly 350 both sums are carried. State and SDI together are 390 here, which shows that
  // the limit looks at state tax alone.
  stored.StateUndeposited[0] = 350;
  const T kept = UpdateTaxAccumulator(stored, Figures("01/20/1989", 1, 100, 30, 5)).record;
  EXPECT_EQ(kept.StateUndeposited[0], 380.0F);
  EXPECT_EQ(kept.SdiUndeposited[0], 45.0F);
}

// Two runs in a row, the second reading the record the first stored: a
// month-1 liability of 400 moves into month 2, and what is undeposited is
// the month-2 liability.
TEST(DepositUpdate, TwoRunsMonthOneLiabilityMovesIntoMonthTwo) {
  const DepositUpdate jan = UpdateTaxAccumulator(
      NewTaxAccumulatorRecord("001234"), Figures("01/13/1989", 1, 400, 80.25, 12.5, 1000, 1000, 1000));
  EXPECT_EQ(jan.record.FederalUndeposited[0], 400.0F);
  EXPECT_EQ(jan.record.FutaUndepositedWages(), 1000.0F);
  EXPECT_EQ(jan.record.FutaStarted(), 1.0F);

  // February 10 has offset 31 + 9 = 40, and 40 / 7 + 1 = 6, hence week 6 of month 2.
  const DepositUpdate feb = UpdateTaxAccumulator(
      StoredAndReadBack(jan.record), Figures("02/10/1989", 1, 300, 60, 10, 800, 800, 1800));
  const T& r = feb.record;
  EXPECT_EQ(feb.period.month, 2);
  EXPECT_EQ(feb.period.week, 6);
  EXPECT_FALSE(feb.month_over_3000);
  // Moving the liability empties month 1. If the 400 stayed there as well as in month 2, a later
  // sum over the months would count it twice.
  EXPECT_EQ(r.FederalMonthly[T::Month(1, 1)], 0.0F);
  EXPECT_EQ(r.FederalMonthly[T::Month(2, 1)], 700.0F);
  EXPECT_EQ(r.FederalUndeposited[0], 700.0F);
  // State and SDI restart with February, 60 rather than 80.25 + 60, yet the monthly state history
  // keeps January's 80.25. The move between months is a federal matter only.
  EXPECT_EQ(r.StateUndeposited[0], 60.0F);  // the month-2 figures
  EXPECT_EQ(r.SdiUndeposited[0], 10.0F);
  EXPECT_EQ(r.StateTaxMonthly[T::Month(1, 1)], 80.25F);
  // The week rows record when the liability arose and do not move with the month sums, so
  // January's 400 stays in week 2.
  EXPECT_EQ(r.WeeklyLiability[T::Week(2, 1)], 400.0F);
  EXPECT_EQ(r.WeeklyLiability[T::Week(6, 1)], 300.0F);
  EXPECT_EQ(r.WeeklyPayDate[T::Week(6, 1)], "02/10");
  // FUTA wages run on across the months of a quarter: 1000 + 800. The seed adds nothing in
  // January, since the year's 1000 is the run's own wages.
  EXPECT_EQ(r.FutaUndepositedWages(), 1800.0F);
  EXPECT_EQ(r.AccountNumber, "001234");
  // An account number longer than its field keeps its first 6 characters
  // through the runs.
  const T long_account = UpdateTaxAccumulator(StoredAndReadBack(NewTaxAccumulatorRecord("0012345")),
                                              Figures("02/10/1989", 1, 300))
                             .record;
  EXPECT_EQ(StoredAndReadBack(long_account).AccountNumber, "001234");

  const CommonBlock common = CommonOn("02/10/1989");
  const std::vector<std::string> schedule = LinesOf(AddFederalScheduleLines, r, 1, common);
  // Sixteen blanks stand for a week without a pay date: the 11-blank gap, then the five places of
  // MM/DD.
  const std::string none = B(11) + B(5);
  // Three heading lines come first, so index 3 + n is the row of week n + 1. The labels of the
  // months sit on rows 2, 6 and 10, and the month's amount is on the row after its label.
  EXPECT_EQ(schedule[3 + 1], "WEEK- 2   400.00" + B(11) + "01/13" + B(10) + "1ST MONTH");
  EXPECT_EQ(schedule[3 + 2], "WEEK- 3     0.00" + none + B(9) + "      0.00");
  EXPECT_EQ(schedule[3 + 5], "WEEK- 6   300.00" + B(11) + "02/10" + B(10) + "2ND MONTH");
  EXPECT_EQ(schedule[3 + 6], "WEEK- 7     0.00" + none + B(9) + "    700.00");

  const std::vector<std::string> page = LinesOf(AddDepositInstructionLines, feb, common);
  // The 700.00 lies between 500 and 3000, which calls for the monthly paragraph: due on the 15th
  // of the month after the pay date.
  EXPECT_EQ(Paragraphs(page),
            (std::vector<std::string>{
                M + "A DEPOSIT OF 700.00 IS DUE BY MARCH 15th, 1989.  USE A DEPOSIT COUPON FROM",
                M + "YOUR BLUE BOOK.  MARK THE OVALS FOR THE 941, THE 1st QUARTER, AND FILL IN THE",
                M + "AMOUNTS IN THE APPROPRIATE BOXES.  TAKE THE COUPON AND YOUR CHECK TO THE BANK.",
                M + "DO NOT MAKE THIS DEPOSIT UNLESS THIS IS YOUR LAST PAYROLL FOR FEBRUARY.",
                ""}));

  // Month 3: month 2 above 500 stays where it is, and the schedule names
  // its due date now that month 3 has a liability.
  const DepositUpdate mar = UpdateTaxAccumulator(StoredAndReadBack(r),
                                                 Figures("03/10/1989", 1, 250, 50, 8, 700, 700, 2500));
  EXPECT_EQ(mar.record.FederalMonthly[T::Month(2, 1)], 700.0F);
  EXPECT_EQ(mar.record.FederalMonthly[T::Month(3, 1)], 250.0F);
  // February's 700 is not added to March, because a month above 500 has its own deposit date and
  // is taken as paid by then. What is left undeposited is the 250 of this run.
  EXPECT_EQ(mar.record.FederalUndeposited[0], 250.0F);
  EXPECT_EQ(mar.record.StateUndeposited[0], 50.0F);
  const std::vector<std::string> s3 = LinesOf(AddFederalScheduleLines, mar.record, 1, CommonOn("03/10/1989"));
  EXPECT_EQ(s3[3 + 6], "WEEK- 7     0.00" + none + B(9) + "    700.00   DUE BY MARCH 15th");
  // March's 250 is below 500, so its row shows the amount without a due date.
  EXPECT_EQ(s3[3 + 10], "WEEK-11     0.00" + none + B(9) + "    250.00");
}

// Month 3: a month-2 liability below 500 moves into month 3; a month-1
// liability never carried (no run in month 2) stays undeposited.
TEST(DepositUpdate, MonthThreeCarryAndUndepositedEarlierMonths) {
  const T feb = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"), Figures("02/10/1989", 1, 300))
                    .record;
  EXPECT_EQ(feb.FederalUndeposited[0], 300.0F);
  // The carry is 300 + 250 = 550. Neither run alone reaches 500, but the sum does, so the page
  // asks for a deposit by April 15.
  const DepositUpdate mar = UpdateTaxAccumulator(StoredAndReadBack(feb), Figures("03/10/1989", 1, 250));
  EXPECT_EQ(mar.record.FederalMonthly[T::Month(2, 1)], 0.0F);
  EXPECT_EQ(mar.record.FederalMonthly[T::Month(3, 1)], 550.0F);
  EXPECT_EQ(mar.record.FederalUndeposited[0], 550.0F);
  const std::vector<std::string> page = LinesOf(AddDepositInstructionLines, mar, CommonOn("03/10/1989"));
  EXPECT_EQ(page[6], M + "A DEPOSIT OF 550.00 IS DUE BY APRIL 15th, 1989.  USE A DEPOSIT COUPON FROM");

  const T jan = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"), Figures("01/13/1989", 1, 400, 20, 3))
                    .record;
  // Only the month just before is carried. With no run in February, January's 400 stays in its own
  // month, and the undeposited sum is taken over both months: 400 + 300 = 700. State and SDI also
  // add up, 20 + 30 and 3 + 4.
  const T mar2 = UpdateTaxAccumulator(StoredAndReadBack(jan), Figures("03/10/1989", 1, 300, 30, 4)).record;
  EXPECT_EQ(mar2.FederalMonthly[T::Month(1, 1)], 400.0F);
  EXPECT_EQ(mar2.FederalMonthly[T::Month(3, 1)], 300.0F);
  EXPECT_EQ(mar2.FederalUndeposited[0], 700.0F);
  EXPECT_EQ(mar2.StateUndeposited[0], 50.0F);
  EXPECT_EQ(mar2.SdiUndeposited[0], 7.0F);
}

// A federal deposit of exactly 3000.00 calls for neither the monthly nor
// the three-day paragraph, but week row 1 shows it; the next run does not
// take it as deposited (that needs more than 3000), the run after that does.
TEST(DepositUpdate, FederalDepositOfExactly3000) {
  const CommonBlock common = CommonOn("04/14/1989");
  const DepositUpdate first =
      UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"), Figures("04/14/1989", 2, 3000, 100, 20));
  // Element 1 is quarter 2.
  EXPECT_EQ(first.record.FederalUndeposited[1], 3000.0F);
  EXPECT_FALSE(first.month_over_3000);

  const std::vector<std::string> schedule = LinesOf(AddFederalScheduleLines, first.record, 2, common);
  // Week 1 has no liability of its own; its row carries the three-day column, which prints with a
  // thousands comma and a date in compressed type. The week and month amounts on the other rows
  // have no comma.
  EXPECT_EQ(schedule[3], "WEEK- 1     0.00" + B(11) + B(5) + B(19) + "         3,000.00" + kCompressed +
                             "  04/14/1989" + kNormal);
  EXPECT_EQ(schedule[4], "WEEK- 2  3000.00" + B(11) + "04/14" + B(10) + "1ST MONTH");
  const std::vector<std::string> page = LinesOf(AddDepositInstructionLines, first, common);
  // Exactly 3000 falls between the two rules, since the monthly one needs less and the three-day
  // one needs more. The state tax of 100 is below its own limit, so no paragraph remains and the
  // SUI sentence moves up to index 6.
  EXPECT_EQ(Paragraphs(page), std::vector<std::string>{});
  EXPECT_EQ(page[7], "");
  EXPECT_EQ(page[8], M + "THERE ARE NO OTHER SPECIAL DEPOSIT REQUIREMENTS AS OF 04/14/1989.");

  const DepositUpdate second =
      UpdateTaxAccumulator(StoredAndReadBack(first.record), Figures("04/21/1989", 2, 100, 30, 6));
  // The first 3000 was carried, so this run brings the sum to 3100 and over the limit.
  EXPECT_EQ(second.record.FederalUndeposited[1], 3100.0F);
  EXPECT_EQ(second.record.StateUndeposited[1], 130.0F);
  const std::vector<std::string> p2 = LinesOf(AddDepositInstructionLines, second, CommonOn("04/21/1989"));
  // The state paragraph appears although 130 is far below 350: a three-day federal deposit brings
  // the state deposit with it. The amounts are 100 + 30 = 130 for state, 20 + 6 = 26 for SDI, and
  // 156 in total.
  EXPECT_EQ(Paragraphs(p2),
            (std::vector<std::string>{
                M + "LAST PAY DATE WAS 04/21/1989.  A DEPOSIT OF 3100.00 IS DUE WITHIN THREE",
                M + "BANKING DAYS.  USE A DEPOSIT COUPON FROM YOUR BLUE BOOK.  MARK THE OVALS FOR",
                M + "THE 941, THE 2nd QUARTER, AND FILL IN THE AMOUNTS IN THE APPROPRIATE BOXES.",
                M + "TAKE THE COUPON AND YOUR CHECK TO THE BANK.",
                "",
                M + "LAST PAY DATE WAS 04/21/1989.  A DEPOSIT OF 130.00 SWT AND 26.00 SDI IS DUE",
                M + "WITHIN THREE BANKING DAYS.  USE A DEPOSIT COUPON FROM YOUR WHITE BOOK.  IN",
                M + "COLUMN #1 MARK THE DATE PAYROLL WAS PAID (04/21/1989.)  IN COLUMN #2 MARK",
                M + "THE PAY PERIOD.  IN BOX A ENTER THE SDI AMOUNT (26.00) IN BOX B ENTER THE",
                M + "STATE WITHHOLDING AMOUNT (130.00)  ENTER THE TOTAL (156.00) IN THE LAST BOX.",
                M + "SEND THE COUPON AND YOUR CHECK TO THE EMPLOYMENT DEVELOPMENT DEPARTMENT.",
                M + "THERE IS A MAILING LABEL IN THE BACK OF YOUR COUPON BOOK.",
                ""}));

  const DepositUpdate third =
      UpdateTaxAccumulator(StoredAndReadBack(second.record), Figures("04/28/1989", 2, 50, 10, 2));
  // The stored 3100 is above 3000 and is taken as made, leaving just this run's 50. State and SDI
  // restart as well, at 10 and 2, even though the stored 130 would have been carried under the
  // state limit alone.
  EXPECT_EQ(third.record.FederalUndeposited[1], 50.0F);
  EXPECT_EQ(third.record.StateUndeposited[1], 10.0F);
  EXPECT_EQ(third.record.SdiUndeposited[1], 2.0F);
  // Taking a deposit as made does not clear the week rows; April 21 has offset 20 and stays in
  // week 3, April 28 has offset 27 and goes to week 4.
  EXPECT_EQ(third.record.WeeklyLiability[T::Week(3, 2)], 100.0F);
  EXPECT_EQ(third.record.WeeklyLiability[T::Week(4, 2)], 50.0F);
}

TEST(DepositSections, StateBoxLineByLine) {
  T rec = NewTaxAccumulatorRecord("001234");
  rec.StateTaxMonthly[T::Month(1, 3)] = 80.25F;
  rec.StateTaxMonthly[T::Month(3, 3)] = 1234.5F;
  rec.SdiMonthly[T::Month(2, 3)] = 12.5F;
  rec.SuiWagesMonthly[T::Month(1, 3)] = 1000;
  rec.SuiWagesMonthly[T::Month(2, 3)] = 2000.5F;
  rec.StateTaxMonthly[T::Month(1, 1)] = 999;  // another quarter
  // The SUI row shows tax and not the stored wages: 1000 x 0.035 = 35.00, and 2000.5 x 0.035 =
  // 70.0175, which prints as 70.02.
  EXPECT_EQ(LinesOf(AddStateDepositBoxLines, rec, 3, 0.035),
            (std::vector<std::string>{
                "",
                "           ** STATE TAX DEPOSIT DUE IF SWT-AMT EXCEEDS $350.00 **",
                "           *                MONTH-1      MONTH-2      MONTH-3   *",
                "           *                                                    *",
                "           * 1)       SWT     80.25         0.00      1234.50   *",
                "           * 2)   DIS-INS      0.00        12.50         0.00   *",
                "           * 3)       SUI     35.00        70.02         0.00   *",
                "           *                                                    *",
                "           ******************************************************",
                ""}));
}

TEST(DepositSections, PrintedWithTheReportMargin) {
  PrinterFixture f;
  const CommonBlock common = CommonOn("01/13/1989");
  const DepositUpdate u = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"),
                                               Figures("01/13/1989", 1, 400, 80.25, 12.5, 1000));
  PrintDepositSections(f.printer, u, common);
  const std::vector<std::string> p = f.Pieces();
  // Ten lines of state box, three heading lines and 13 week rows. The size is asserted before the
  // indexing below, which would otherwise read past the end.
  ASSERT_EQ(p.size(), 26u);
  EXPECT_EQ(p[0], "\r\n");  // empty lines carry no margin
  EXPECT_EQ(p[4], kMargin + "           * 1)       SWT     80.25         0.00         0.00   *\r\n");
  EXPECT_EQ(p[6], kMargin + "           * 3)       SUI     35.00         0.00         0.00   *\r\n");
  EXPECT_EQ(p[9], "\r\n");
  EXPECT_EQ(p[10], kMargin + B(5) + "* FEDERAL DEPOSITS *               * MONTHLY *         * 3-DAY *   \r\n");
  EXPECT_EQ(p[11], kMargin + B(5) + "    (AMOUNT OF         DATE       DEPOSIT AMOUNT     DEPOSIT AMOUNT\r\n");
  EXPECT_EQ(p[12], kMargin + B(5) + "     LIABILITY)\r\n");
  const std::string none = B(11) + B(5);
  // Trailing blanks are part of the expected rows, so an empty week is still padded to its full
  // width.
  const std::vector<std::string> rows = {
      "WEEK- 1     0.00" + none + B(19),
      "WEEK- 2   400.00" + B(11) + "01/13" + B(10) + "1ST MONTH",
      "WEEK- 3     0.00" + none + B(9) + "    400.00",
      "WEEK- 4     0.00" + none + B(19),
      "WEEK- 5     0.00" + none + B(19),
      "WEEK- 6     0.00" + none + B(10) + "2ND MONTH",
      "WEEK- 7     0.00" + none + B(9) + "      0.00",
      "WEEK- 8     0.00" + none + B(19),
      "WEEK- 9     0.00" + none + B(19),
      "WEEK-10     0.00" + none + B(10) + "3RD MONTH",
      "WEEK-11     0.00" + none + B(9) + "      0.00",
      "WEEK-12     0.00" + none + B(19),
      "WEEK-13     0.00" + none + B(19),
  };
  for (std::size_t w = 0; w < rows.size(); ++w) EXPECT_EQ(p[13 + w], kMargin + rows[w] + "\r\n") << w + 1;
}

// The whole page when no paragraph applies: the SUI sentence, the "no
// other" text and the fillers up to line 43.
TEST(DepositInstructionPage, NoParagraphLineByLine) {
  // Each amount stays under its limit: federal 400 under 500, state 80.25 under 350, and FUTA tax
  // of 1000 x 0.008 = 8.00 under 100.
  const DepositUpdate u = UpdateTaxAccumulator(
      NewTaxAccumulatorRecord("001234"), Figures("01/13/1989", 1, 400, 80.25, 12.5, 1000, 1000, 1000));
  std::vector<std::string> expected = {
      M + "                          * * * IMPORTANT * * *",
      "",
      "",
      M + "PLEASE PAY CLOSE ATTENTION TO THIS PAGE, IT CONTAINS YOUR FEDERAL AND STATE",
      M + "DEPOSIT REQUIREMENTS AS OF 01/13/1989.",
      "",
      M + "SUI PAYMENTS ARE NOT REQUIRED UNTIL QUARTER END AND ARE PAID WITH YOUR DE-3.",
      "",
      M + "THERE ARE NO OTHER SPECIAL DEPOSIT REQUIREMENTS AS OF 01/13/1989.",
      "",
  };
  expected.resize(43, "");
  EXPECT_EQ(LinesOf(AddDepositInstructionLines, u, CommonOn("01/13/1989")), expected);

  PrinterFixture f;
  PrintDepositInstructionPage(f.printer, u, CommonOn("01/13/1989"));
  const std::vector<std::string> p = f.Pieces();
  ASSERT_EQ(p.size(), 43u);
  EXPECT_EQ(p[0], M + "                          * * * IMPORTANT * * *\r\n");  // own margin only
  EXPECT_EQ(p[42], "\r\n");
}

// A December run: the monthly deposit is due in JANUARY of the next year,
// and the fourth quarter's FUTA deposit on 31 January of the next year. The
// FUTA date names the next year in every month of the quarter.
TEST(DepositInstructionPage, DecemberAndFourthQuarterFuta) {
  // FUTA wages of 15000 give 15000 x 0.008 = 120.00, above the limit of 100, and the federal 800
  // is above 500, so both paragraphs are expected.
  const DepositUpdate dec = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"),
                                                 Figures("12/15/1989", 4, 800, 0, 0, 0, 15000));
  EXPECT_EQ(dec.record.FederalUndeposited[3], 800.0F);
  const std::vector<std::string> page = LinesOf(AddDepositInstructionLines, dec, CommonOn("12/15/1989"));
  EXPECT_EQ(Paragraphs(page),
            (std::vector<std::string>{
                M + "A DEPOSIT OF 800.00 IS DUE BY JANUARY 15th, 1990.  USE A DEPOSIT COUPON FROM",
                M + "YOUR BLUE BOOK.  MARK THE OVALS FOR THE 941, THE 4th QUARTER, AND FILL IN THE",
                M + "AMOUNTS IN THE APPROPRIATE BOXES.  TAKE THE COUPON AND YOUR CHECK TO THE BANK.",
                M + "DO NOT MAKE THIS DEPOSIT UNLESS THIS IS YOUR LAST PAYROLL FOR DECEMBER.",
                "",
                M + "A FUTA DEPOSIT OF 120.00 IS DUE BY 01/31/90 USE A DEPOSIT COUPON FROM YOUR",
                M + "BLUE BOOK.  MARK THE OVALS FOR 940 AND THE 4th QUARTER.  TAKE THE COUPON AND",
                M + "YOUR CHECK TO THE BANK.  DO NOT MAKE THIS DEPOSIT UNLESS THIS IS YOUR LAST",
                M + "PAYROLL FOR DECEMBER.",
                ""}));
  const std::vector<std::string> schedule = LinesOf(AddFederalScheduleLines, dec.record, 4, CommonOn("12/15/1989"));
  // December 15 falls in week 11, the row that also holds the month-3 amount, so the pay date and
  // the month figure share a line. The due date shows in the same run, whereas a month-2 amount
  // waits until month 3 has a liability.
  EXPECT_EQ(schedule[3 + 10], "WEEK-11   800.00" + B(11) + "12/15" + B(9) + "    800.00   DUE BY JANUARY 15th");

  const DepositUpdate oct = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"),
                                                 Figures("10/13/1989", 4, 0, 0, 0, 0, 15000));
  const std::vector<std::string> p_oct = Paragraphs(LinesOf(AddDepositInstructionLines, oct, CommonOn("10/13/1989")));
  // Stops the test here if no paragraph was written, since the next line reads the first element.
  ASSERT_FALSE(p_oct.empty());
  EXPECT_EQ(p_oct[0], M + "A FUTA DEPOSIT OF 120.00 IS DUE BY 01/31/90 USE A DEPOSIT COUPON FROM YOUR");

  // Other quarters name their own year.
  const DepositUpdate jul = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"),
                                                 Figures("07/14/1989", 3, 0, 0, 0, 0, 15000));
  const std::vector<std::string> p_jul = Paragraphs(LinesOf(AddDepositInstructionLines, jul, CommonOn("07/14/1989")));
  // Four lines of FUTA paragraph and the blank line after it.
  ASSERT_EQ(p_jul.size(), 5u);
  EXPECT_EQ(p_jul[0], M + "A FUTA DEPOSIT OF 120.00 IS DUE BY 10/31/89 USE A DEPOSIT COUPON FROM YOUR");
  // The paragraph names the last month of the quarter, not the month of the run, because the
  // deposit covers the whole quarter.
  EXPECT_EQ(p_jul[3], M + "PAYROLL FOR SEPTEMBER.");
}

// After a month above 3000 the monthly paragraph gives way to the
// large-month paragraphs of months 2 and 3; with the state and FUTA
// paragraphs the page holds 19 lines of paragraphs and still has 43 lines.
TEST(DepositInstructionPage, AfterALargeMonth) {
  T stored = NewTaxAccumulatorRecord("001234");
  stored.FederalMonthly[T::Month(1, 1)] = 3500;
  stored.FederalUndeposited[0] = 3500;
  stored.StateUndeposited[0] = 90;
  // With FUTA started and the last quarter set to the run's own, the 14000 is neither seeded again
  // nor taken as deposited. It stays at a tax of 14000 x 0.008 = 112.00.
  stored.FutaStarted() = 1;
  stored.FutaLastQuarter() = 1;
  stored.FutaUndepositedWages() = 14000;
  const DepositUpdate feb = UpdateTaxAccumulator(stored, Figures("02/17/1989", 1, 900, 400, 50));
  EXPECT_TRUE(feb.month_over_3000);
  EXPECT_EQ(feb.record.FederalUndeposited[0], 900.0F);  // the 3500 was deposited in three days
  // The stored 90 is below 350 but is dropped anyway, because it went with the three-day federal
  // deposit of 3500. The new 400 is above 350 and brings the state paragraph by itself.
  EXPECT_EQ(feb.record.StateUndeposited[0], 400.0F);
  // A month above 500 is not moved into the next one. The 3500 staying in month 1 is what keeps
  // month_over_3000 true for the rest of the quarter.
  EXPECT_EQ(feb.record.FederalMonthly[T::Month(1, 1)], 3500.0F);

  const std::vector<std::string> page = LinesOf(AddDepositInstructionLines, feb, CommonOn("02/17/1989"));
  ASSERT_EQ(page.size(), 43u);
  const std::vector<std::string> paragraphs = Paragraphs(page);
  // Six lines for the federal paragraph, eight for state and five for FUTA, blanks included. They
  // start at indexes 0, 6 and 14, which the checks below rely on.
  ASSERT_EQ(paragraphs.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(paragraphs.begin(), paragraphs.begin() + 6),
            (std::vector<std::string>{
                M + "A DEPOSIT OF 900.00 IS DUE BY THE END OF MARCH, 1989.  USE A DEPOSIT COUPON",
                M + "FROM YOUR BLUE BOOK.  MARK THE OVALS FOR THE 941, THE 1st QUARTER, AND FILL",
                M + "IN THE AMOUNTS IN THE APPROPRIATE BOXES.  TAKE THE COUPON AND YOUR CHECK TO",
                M + "THE BANK.  YOU MUST DEPOSIT THIS AMOUNT IF IT AND THE REST OF YOUR TOTAL",
                M + "FEDERAL TAXES TO THE END OF THIS QUARTER WILL NOT EXCEED $3000.",
                ""}));
  EXPECT_EQ(paragraphs[6], M + "LAST PAY DATE WAS 02/17/1989.  A DEPOSIT OF 400.00 SWT AND 50.00 SDI IS DUE");
  EXPECT_EQ(paragraphs[10], M + "STATE WITHHOLDING AMOUNT (400.00)  ENTER THE TOTAL (450.00) IN THE LAST BOX.");
  EXPECT_EQ(paragraphs[14], M + "A FUTA DEPOSIT OF 112.00 IS DUE BY 04/30/89 USE A DEPOSIT COUPON FROM YOUR");
  EXPECT_EQ(paragraphs[17], M + "PAYROLL FOR MARCH.");
  EXPECT_EQ(page[6 + 19], M + "SUI PAYMENTS ARE NOT REQUIRED UNTIL QUARTER END AND ARE PAID WITH YOUR DE-3.");
  // From index 26 on there are fillers only: the sentence about no other requirements is left out
  // once a paragraph has been printed.
  for (std::size_t i = 26; i < page.size(); ++i) EXPECT_EQ(page[i], "") << i;

  // Month 3 of a quarter with a large month.
  T third = StoredAndReadBack(feb.record);
  // February's 900 is still undeposited, so 900 + 600 = 1500 is due. The flag stays true because
  // of January, although neither February nor March is above 3000.
  const DepositUpdate mar = UpdateTaxAccumulator(third, Figures("03/17/1989", 1, 600));
  EXPECT_TRUE(mar.month_over_3000);
  const std::vector<std::string> p3 = Paragraphs(LinesOf(AddDepositInstructionLines, mar, CommonOn("03/17/1989")));
  // The iterator range below needs at least six lines; with fewer, begin() + 6 would pass the end.
  ASSERT_GE(p3.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(p3.begin(), p3.begin() + 6),
            (std::vector<std::string>{
                M + "A DEPOSIT OF 1500.00 IS DUE BY APRIL 15th, 1989.  USE A DEPOSIT COUPON",
                M + "FROM YOUR BLUE BOOK.  MARK THE OVALS FOR THE 941, THE 1st QUARTER, AND FILL",
                M + "IN THE AMOUNTS IN THE APPROPRIATE BOXES.  TAKE THE COUPON AND YOUR CHECK TO",
                M + "THE BANK.  DO NOT MAKE THIS DEPOSIT UNLESS THIS IS YOUR LAST PAYROLL FOR",
                M + "MARCH.",
                ""}));
}

// Voids can leave a negative liability: it is shown with its sign and never
// reads as a deposit due.
TEST(DepositInstructionPage, NegativeLiabilityCallsForNoDeposit) {
  // Without their signs, 600 and 400 would pass the federal limit of 500 and the state limit of
  // 350, so the case fails if a size is compared without its sign.
  const DepositUpdate u = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"),
                                               Figures("01/20/1989", 1, -600, -400, -50, 0, -20000));
  EXPECT_EQ(u.record.FederalUndeposited[0], -600.0F);
  const std::vector<std::string> page = LinesOf(AddDepositInstructionLines, u, CommonOn("01/20/1989"));
  EXPECT_EQ(Paragraphs(page), std::vector<std::string>{});
  EXPECT_EQ(page[8], M + "THERE ARE NO OTHER SPECIAL DEPOSIT REQUIREMENTS AS OF 01/20/1989.");

  // An amount below 1 drops its leading zero, but zero itself prints as 0.00, and a negative that
  // rounds to zero loses its sign. The nearest double to 2.675 lies slightly below it, so a plain
  // two-decimal format would give 2.67; the text must be 2.68.
  const std::pair<double, const char*> texts[] = {
      {1234.5, "1234.50"}, {0.5, ".50"}, {0, "0.00"}, {-12.5, "-12.50"}, {-0.004, "0.00"}, {2.675, "2.68"}};
  for (const auto& [v, t] : texts) EXPECT_EQ(DepositAmountText(v), t) << v;
}

TEST(DepositInstructionPage, Margin) {
  // The page margin is a little under two thirds of the report margin, rounded to whole blanks: 10
  // gives 6, 30 gives 19 and 31 gives 20. A margin of one blank does not vanish.
  const std::pair<std::size_t, std::size_t> rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2},
                                                      {4, 3}, {10, 6}, {30, 19}, {31, 20}};
  for (const auto& [margin, blanks] : rows)
    EXPECT_EQ(InstructionMargin(std::string(margin, ' ')), std::string(blanks, ' ')) << margin;
  CommonBlock c = CommonOn("01/13/1989");
  c.ReportMargin = B(10);
  const DepositUpdate u = UpdateTaxAccumulator(NewTaxAccumulatorRecord("001234"), Figures("01/13/1989", 1, 0));
  EXPECT_EQ(LinesOf(AddDepositInstructionLines, u, c)[3],
            B(6) + "PLEASE PAY CLOSE ATTENTION TO THIS PAGE, IT CONTAINS YOUR FEDERAL AND STATE");
}

TEST(DepositUpdate, RefusesWhatASingleCannotHold) {
  T stored = NewTaxAccumulatorRecord("001234");
  // Keeps the stored wages in play: in a new quarter they would be taken as deposited, and the
  // run's 1.0e38 alone would fit. Together they make 4.0e38, above the largest single of about
  // 3.4e38.
  stored.FutaLastQuarter() = 1;
  stored.FutaUndepositedWages() = 3.0e38F;
  EXPECT_THROW(UpdateTaxAccumulator(stored, Figures("01/13/1989", 1, 0, 0, 0, 0, 1.0e38)),
               std::range_error);
  EXPECT_THROW(UpdateTaxAccumulator(stored, Figures("01/13/1989", 1, 1.0e39)), std::range_error);
  // A January date in quarter 2 is bad input and not an overflow, so the error type differs.
  EXPECT_THROW(UpdateTaxAccumulator(stored, Figures("01/13/1989", 2, 10)), PayrollError);
}

}  // namespace
}  // namespace payroll
