// Form 941: the quarter's totals with the social security wage base, the
// deposit schedule with its reconciliation, and the printed page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/numbers.h"
#include "payrun/reports/deposits.h"
#include "taxforms/form941.h"
#include "tests/support/expect_error.h"
#include "tests/support/taxforms_fixture.h"
#include "tests/support/lines.h"

namespace payroll::testing {
namespace {

using Four = std::array<double, 4>;

// A year-to-date record with these quarter amounts and their year sums.
YtdRecord YearOf(const Four& gross, const Four& tips = {}, const Four& meals = {},
                 const Four& federal_tax = {}) {
  // Quarters left out of a Four are 0, so {10000} is pay in quarter 1 only. Gross includes the
  // tips and the meals, as the expected figures below show.
  YtdRecord y = ZeroYtd();
  double g = 0, t = 0, m = 0, f = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    // The record keeps its amounts as text fields, so each figure goes through AmountText before
    // it is stored.
    Num(y.GrossQ[k], AmountText(gross[k]));
    Num(y.TipsQ[k], AmountText(tips[k]));
    Num(y.MealsQ[k], AmountText(meals[k]));
    Num(y.FederalTaxQ[k], AmountText(federal_tax[k]));
    g += gross[k];
    t += tips[k];
    m += meals[k];
    f += federal_tax[k];
  }
  // The year fields are summed from the same arguments, so that a record never contradicts itself
  // whichever of the two a calculation reads.
  Num(y.GrossYtd, AmountText(g));
  Num(y.TipsYtd, AmountText(t));
  Num(y.MealsYtd, AmountText(m));
  Num(y.FederalTaxYtd, AmountText(f));
  return y;
}

TEST(Form941Figures, SocialSecurityWagesAndTipsAgainstTheWageBase) {
  // Wages here are gross less tips less meals, and wages and tips share one yearly base of 48000,
  // filled quarter by quarter. In the first case 10000 - 500 - 200 leaves 9300.
  struct Case {
    const char* what;
    int quarter;
    Four gross, tips, meals;
    double wages, ss_tips;
  };
  // Pay of earlier quarters uses up the base first: after 30000, a quarter of 25000 has room for
  // 18000. Within a quarter the wages come before the tips: after 40000, wages of 6000 leave room
  // for 2000 of the 3000 tips. With wages of 14000 the remaining 8000 is all wages and the tips
  // get nothing.
  const std::vector<Case> cases = {
      {"within the base: wages less tips, and the tips", 1, {10000}, {500}, {200}, 9300, 500},
      {"base crossed, no tips", 2, {30000, 25000}, {}, {}, 18000, 0},
      {"meals are not wages", 2, {30000, 25000}, {}, {0, 1000}, 18000, 0},
      {"later quarters do not count", 3, {20000, 20000, 10000, 5000}, {}, {}, 8000, 0},
      {"earlier quarters already over the base", 2, {50000, 5000}, {}, {}, 0, 0},
      {"wages alone over the base: no tips", 2, {40000, 15000}, {0, 1000}, {}, 8000, 0},
      {"the tips take the excess", 2, {40000, 9000}, {0, 3000}, {}, 6000, 2000},
      // 48500 through quarter 2 with 1000 tips, 300 of them in quarter 2.
      // The tips cannot take the whole excess of 500: the other 200 comes off
      // the wages, so that the year's quarters hold 48000 and no more.
      {"quarter 1 of the year below", 1, {33500, 15000}, {700, 300}, {}, 32800, 700},
      {"excess beyond the tips comes off the wages", 2, {33500, 15000}, {700, 300}, {}, 14500, 0},
      {"base used up by earlier quarters, tips left", 2, {49000, 1000}, {5000, 100}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole year goes in along with the quarter, since the room left under the base depends on
    // the quarters before it.
    const SocialSecuritySplit s = SocialSecurityOfQuarter(YearOf(c.gross, c.tips, c.meals), c.quarter);
    EXPECT_DOUBLE_EQ(s.wages, c.wages);
    EXPECT_DOUBLE_EQ(s.tips, c.ss_tips);
  }
}

TEST(Form941Figures, ReportedEmployeesAndPlanDeductions) {
  ReportCompany company;
  EmployeeRecord subject = Worker("1", "ADAMS");
  EmployeeRecord no_fica = Worker("2", "BAKER");
  Txt(no_fica.FicaFlag, "N");
  EmployeeRecord contractor = Worker("3", "COLE");
  // Left out of every figure checked below, although this record has the largest pay and tax of
  // quarter 1.
  Txt(contractor.ContractorFlag, "1");
  EmployeeRecord later = Worker("4", "DAVIS");  // paid in quarter 2 only

  std::vector<EmployeeYear> employees = {
      {1, subject, YearOf({1000, 500}, {}, {}, {100, 50})},
      {2, no_fica, YearOf({2000}, {}, {100}, {200})},
      {3, contractor, YearOf({5000}, {}, {}, {700})},
      {4, later, YearOf({0, 3000}, {}, {}, {0, 300})},
  };
  employees[0].ytd.Deduction3Q[0] = 50;
  employees[0].ytd.Deduction4Q[0] = 20;
  employees[1].ytd.Deduction4Q[0] = 30;
  employees[2].ytd.Deduction3Q[0] = 400;  // a contractor's deductions count nowhere

  struct Case {
    const char* name3;
    const char* name4;
    double line_2;
  };
  for (const Case& c : std::vector<Case>{{"401K PLAN      ", "UNION DUES     ", 2850},
                                         {"UNION DUES     ", "401K PLAN      ", 2850},
                                         {"LOAN           ", "ADVANCE        ", 2900},
                                         {"401(K) A       ", "PLAN 401 B     ", 2800}}) {
    SCOPED_TRACE(c.name3);
    company.common.DeductionName3 = c.name3;
    company.common.DeductionName4 = c.name4;
    const Form941Figures f = Form941FiguresOf(company.common, employees, 1);
    EXPECT_EQ(f.count_1a, 2);
    EXPECT_DOUBLE_EQ(f.wages, c.line_2);
    EXPECT_DOUBLE_EQ(f.income_tax, 300);
    EXPECT_DOUBLE_EQ(f.ss_wages, 1000);  // the FicaFlag "N" employee adds nothing
    EXPECT_DOUBLE_EQ(f.ss_tips, 0);
    // The rate is a single widened to double, and the expected value has to be formed the same
    // way: 0.1502 written as a double differs by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(f.ss_wages_tax, static_cast<double>(0.1502f) * 1000);
    EXPECT_DOUBLE_EQ(f.total_taxes, static_cast<double>(0.1502f) * 1000 + 300);
  }
  // The deduction names are still those of the last case above; that does not matter for the two
  // figures checked here.
  const Form941Figures q2 = Form941FiguresOf(company.common, employees, 2);
  EXPECT_EQ(q2.count_1a, 2);  // ADAMS and DAVIS
  // 50 for ADAMS and 300 for DAVIS. BAKER has no pay in quarter 2 and is not counted.
  EXPECT_DOUBLE_EQ(q2.income_tax, 350);
}

TEST(DepositSchedule, WeekEntriesFallIntoTheirMonthAndPeriod) {
  // Month is the place within the quarter, 1 to 3, so 08/31 is month 2 of quarter 3. The eight
  // periods begin on days 1, 4, 8, 12, 16, 20, 23 and 26; the 14th therefore falls into period 4
  // and the 31st into period 8.
  struct Case {
    int quarter;
    const char* date;
    int month;   // 0: not entered
    int period;
  };
  const std::vector<Case> cases = {
      {1, "02/14", 2, 4}, {1, "03/26", 3, 8}, {1, "01/03", 1, 1}, {3, "08/31", 2, 8},
      {2, "04/04", 1, 2}, {2, "05/11", 2, 3}, {4, "12/22", 3, 6}, {4, "10/23", 1, 7},
      {4, "11/19", 2, 5}, {1, "03/12", 3, 4}, {1, "01/07", 1, 2},
      {1, "     ", 0, 0},   // no pay date in the week
      {1, "02/00", 0, 0},   // no day
      {2, "02/14", 0, 0},   // not a month of the quarter
      {1, "04/01", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.quarter) + " " + c.date);
    TaxAccumulatorRecord tax = NewTaxAccumulatorRecord("1234");
    // The amount always sits in week 5, whatever the date, which shows that the pay date and not
    // the week's number chooses the cell.
    tax.WeeklyLiability[TaxAccumulatorRecord::Week(5, c.quarter)] = 123.45f;
    tax.WeeklyPayDate[TaxAccumulatorRecord::Week(5, c.quarter)] = c.date;
    const DepositSchedule s = DepositScheduleOf(tax, c.quarter, 0);
    // All 24 cells are compared, so an amount with an unusable date must not turn up anywhere.
    // That 123.45f equals the double 123.45 here shows that the cells are held in whole cents, not
    // as the widened single.
    for (int p = 1; p <= 8; ++p) {
      for (int m = 1; m <= 3; ++m) {
        const double expected = (p == c.period && m == c.month) ? 123.45 : 0;
        EXPECT_EQ(s.cells[p - 1][m - 1], expected) << "period " << p << " month " << m;
      }
    }
  }
}

TEST(DepositSchedule, TwoWeeksInOnePeriodAddUp) {
  TaxAccumulatorRecord tax = NewTaxAccumulatorRecord("1234");
  tax.WeeklyLiability[TaxAccumulatorRecord::Week(9, 1)] = 400.25f;
  tax.WeeklyPayDate[TaxAccumulatorRecord::Week(9, 1)] = "03/01";
  tax.WeeklyLiability[TaxAccumulatorRecord::Week(10, 1)] = 100.50f;
  tax.WeeklyPayDate[TaxAccumulatorRecord::Week(10, 1)] = "03/03";
  tax.FederalMonthly[TaxAccumulatorRecord::Month(3, 1)] = 500.75f;
  const DepositSchedule s = DepositScheduleOf(tax, 1, 500.75);
  EXPECT_EQ(s.cells[0][2], 500.75);
  EXPECT_EQ(s.Total(), 500.75);
}

// A payroll of the year: its pay date (MM/DD of 1989) and federal liability.
struct Payroll {
  const char* date;
  double liability;
};

// The accumulator record after these payrolls, each one put in as payrun's
// update does it: its week under its own pay date, its month, and a month
// below 500 carried into the next.
TaxAccumulatorRecord RecordOfPayrolls(const std::vector<Payroll>& payrolls) {
  TaxAccumulatorRecord record = NewTaxAccumulatorRecord("1234");
  for (const Payroll& p : payrolls) {
    DepositFigures run;
    run.pay_date = std::string(p.date) + "/1989";
    // Whole-number division turns the month into its quarter: 02 gives 4 / 3 = 1, 04 gives 6 / 3 =
    // 2 and 12 gives 14 / 3 = 4.
    run.quarter = (std::stoi(run.pay_date.substr(0, 2)) + 2) / 3;
    run.federal_liability = p.liability;
    // Each update starts from the record the one before it left, so the payrolls have to be listed
    // in date order for the carrying between months to work as in a real year.
    record = UpdateTaxAccumulator(record, run).record;
  }
  return record;
}

// What the schedule's part of the page must show whatever the record: no
// period below 0, and each month line the sum of its eight rows as printed,
// the quarter line the sum of the months.
void ExpectPrintedMonthsAddUp(const DepositSchedule& s) {
  for (int p = 0; p < 8; ++p)
    for (int m = 0; m < 3; ++m) EXPECT_GE(s.cells[p][m], 0) << "period " << p + 1 << " month " << m + 1;

  // Only the schedule is filled in; the company block and the figures are left at their defaults
  // because no line read here depends on them.
  const std::vector<std::string> page = LinesOf(AddForm941PageLines, CommonBlock{}, Form941Figures{}, s);
  const auto header = std::find(page.begin(), page.end(),
                                "   DATE WAGES PAID    1ST MONTH OF QTR   2nd MONTH OF QTR    3rd MONTH OF QTR");
  // The header, eight period rows and two total lines. If the header is not found the distance is
  // 0, so this also stops the helper before it indexes past the page.
  ASSERT_GE(page.end() - header, 11);
  // Whole cents, so that adding the printed amounts brings in no rounding of its own.
  std::array<long long, 3> cents{};
  for (int p = 1; p <= 8; ++p) {
    // The last five words of a row: month 1's amount, a letter, month 2's
    // amount, a letter, month 3's amount.
    std::istringstream row(header[p]);
    std::vector<std::string> words{std::istream_iterator<std::string>(row), {}};
    ASSERT_GE(words.size(), 5u);
    for (int m = 0; m < 3; ++m) {
      // Counted from the end, so that the row's label does not matter. In "12th - 15th D 1,546.19
      // L 200.00 T 0.00" there are nine words, and the amounts are words 4, 6 and 8 counting from
      // 0.
      std::string amount = words[words.size() - 5 + 2 * m];
      // The thousands comma goes out before the text is read as a number.
      std::erase(amount, ',');
      cents[m] += std::llround(ReadNumber(amount) * 100);
    }
  }
  const auto dollars = [&](long long c) { return static_cast<double>(c) / 100; };
  // The expected total is built from the rows as printed, not from s.monthly, so a rounding
  // difference between the two shows up here.
  EXPECT_EQ(header[9], Picture("    Liability for month 1 ########,.## Month 2#######,.## Month 3########,.##",
                               {dollars(cents[0]), dollars(cents[1]), dollars(cents[2])}));
  EXPECT_EQ(header[10], Picture("                                     Total liability for quarter ########,.##",
                                {dollars(cents[0] + cents[1] + cents[2])}));
}

TEST(DepositSchedule, PeriodsBroughtToTheMonthlyLiabilities) {
  struct Cell {
    int period, month;
    double amount;
  };
  struct Case {
    const char* what;
    // A week holds one amount and one pay date. Payrolls of 01/31 and 02/03 share a week dated
    // 02/03, so their 1000 first stands in February although 700 of it belongs to January; the
    // monthly liabilities, 1700 and 1100, show how much has to go back.
    std::vector<Payroll> payrolls;
    // Empty means that the months are kept as the update left them. With values given, the months
    // may disagree with the week entries: January of 1600 against 1000 takes back the 500 of 01/31
    // and 02/04, and the last 100 is added in period H.
    std::optional<std::array<float, 3>> monthly;  // in place of what the payrolls left
    // A difference goes into the month's last period of at least 1.00: 1000.50 against 1000.00
    // adds 0.50 to the 399.50 of period 5, not to the 0.50 in period 8. A shortfall is taken from
    // the back: 1570 against 1620 empties the 20 of period 8 and takes the other 30 from period 1,
    // leaving 970.
    double line_14;
    std::vector<Cell> cells;  // every cell not listed holds 0
    std::array<double, 3> months;
  };
  // Weeks of the first quarter: Jan 1-7, 8-14, 15-21, 22-28, Jan 29-Feb 4,
  // Feb 5-11, 12-18, 19-25, Feb 26-Mar 4, ...; of the second: Apr 1-7, ...,
  // May 27-Jun 2, ...
  const std::vector<Case> cases = {
      {"line 14 a little above: the last period holding 1.00 takes it",
       {{"01/04", 600}, {"01/16", 399.50}, {"01/27", 0.50}}, {}, 1000.50,
       {{2, 1, 600}, {5, 1, 400}, {8, 1, 0.50}}, {1000.50, 0, 0}},
      {"a cent is enough",
       {{"01/04", 1000}}, {}, 1000.01, {{2, 1, 1000.01}}, {1000.01, 0, 0}},
      {"less than a cent: line 14 as printed",
       {{"01/04", 1000}, {"02/08", 700}}, {}, 1700.009, {{2, 1, 1000}, {3, 2, 700.01}}, {1000, 700.01, 0}},
      {"the last month with a liability takes the difference",
       {{"01/02", 600}, {"02/09", 500}}, {}, 1100.75, {{1, 1, 600}, {3, 2, 500.75}}, {600, 500.75, 0}},
      {"no period holds 1.00: period H takes it",
       {{"03/01", 0.50}}, {}, 300.25, {{1, 3, 0.50}, {8, 3, 299.75}}, {0, 0, 300.25}},
      {"the monthly payroll of 01/31 in the week of 02/03 goes back to January",
       {{"01/13", 1000}, {"01/31", 700}, {"02/03", 300}, {"02/17", 800}}, {}, 2800,
       {{4, 1, 1000}, {8, 1, 700}, {1, 2, 300}, {5, 2, 800}}, {1700, 1100, 0}},
      {"the monthly payroll of 02/28 in the week of 03/03 goes back to February",
       {{"01/13", 900}, {"02/10", 600}, {"02/24", 400}, {"02/28", 500}, {"03/03", 350}, {"03/17", 700}},
       {}, 3450,
       {{4, 1, 900}, {3, 2, 600}, {7, 2, 400}, {8, 2, 500}, {1, 3, 350}, {5, 3, 700}}, {900, 1500, 1050}},
      {"05/31 in the week of 06/02, and line 14 a little below",
       {{"04/07", 1399.09}, {"05/26", 407.91}, {"05/31", 1613.94}, {"06/02", 1292.25}, {"06/30", 3193.58}},
       {}, 7906.29,
       {{2, 1, 1399.09}, {8, 2, 2021.85}, {1, 3, 1292.25}, {8, 3, 3193.10}}, {1399.09, 2021.85, 4485.35}},
      {"January below 500 is carried into February",
       {{"01/20", 400}, {"02/10", 900}, {"03/10", 900}}, {}, 2200,
       {{3, 2, 1300}, {3, 3, 900}}, {0, 1300, 900}},
      {"line 14 below the last month by more than its last period",
       {{"01/13", 600}, {"03/03", 1000}, {"03/31", 20}}, {}, 1570,
       {{4, 1, 600}, {1, 3, 970}}, {600, 0, 970}},
      // 900 in period B of February: 500 of a week that began in January
      // (01/31 and 02/04), 400 of 02/07. January lacks 600.
      {"only what the entries of the 1st to the 6th put there moves back",
       {{"01/13", 1000}, {"01/31", 300}, {"02/04", 200}, {"02/07", 400}, {"02/17", 100}, {"03/10", 800}},
       std::array<float, 3>{1600, 500, 800}, 2900,
       {{4, 1, 1000}, {8, 1, 600}, {2, 2, 400}, {5, 2, 100}, {3, 3, 800}}, {1600, 500, 800}},
      {"no week entries: each month in its period H",
       {}, std::array<float, 3>{1000, 0, 450.25f}, 1450.25, {{8, 1, 1000}, {8, 3, 450.25}}, {1000, 0, 450.25}},
      {"no monthly liabilities: the periods as the week entries give them",
       {{"01/06", 100}, {"02/03", 50}}, std::array<float, 3>{0, 0, 0}, 150,
       {{2, 1, 100}, {1, 2, 50}}, {100, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaxAccumulatorRecord tax = RecordOfPayrolls(c.payrolls);
    // std::stoi stops at the slash, so "04/07" gives 4 and quarter 2. A case without payrolls has
    // no date to go by and uses quarter 1.
    const int quarter = c.payrolls.empty() ? 1 : (std::stoi(c.payrolls[0].date) + 2) / 3;
    if (c.monthly)
      for (int m = 1; m <= 3; ++m) tax.FederalMonthly[TaxAccumulatorRecord::Month(m, quarter)] = (*c.monthly)[m - 1];
    const DepositSchedule s = DepositScheduleOf(tax, quarter, c.line_14);

    // Starts at 0 throughout, so a cell that the case does not list is tested as well and a
    // leftover amount in it fails.
    std::array<std::array<double, 3>, 8> expected{};
    for (const Cell& cell : c.cells) expected[cell.period - 1][cell.month - 1] = cell.amount;
    for (int p = 0; p < 8; ++p)
      for (int m = 0; m < 3; ++m)
        EXPECT_EQ(s.cells[p][m], expected[p][m]) << "period " << p + 1 << " month " << m + 1;
    // Compared with ==, so the months have to be the nearest doubles to whole cents, without the
    // remains of single arithmetic.
    for (int m = 0; m < 3; ++m) EXPECT_EQ(s.monthly[m], c.months[m]) << "month " << m + 1;
    ExpectPrintedMonthsAddUp(s);
  }
}

TEST(DepositSchedule, TheQuarterTotalIsLine14ToTheCent) {
  struct Case {
    const char* what;
    std::array<float, 3> monthly;
    double line_14;
    std::array<double, 3> months;
  };
  const std::vector<Case> cases = {
      // 17,944.16 + 0.005 as a single is 17,944.1640625: it would print
      // 17,944.16 and the quarter 40,944.16.
      {"above 16,384.00 with half a cent of difference",
       {12000, 11000, 17944.16f}, 40944.165, {12000, 11000, 17944.17}},
      // 150,000.12 as a single is 150,000.125.
      {"150,000.00 against 150,000.12", {0, 0, 150000}, 150000.12, {0, 0, 150000.12}},
      {"less than a cent above", {1000, 700, 0}, 1700.004, {1000, 700, 0}},
      {"less than a cent below", {1000, 700, 0}, 1699.996, {1000, 700, 0}},
      {"the last month with a liability", {500, 250.25f, 0}, 800, {500, 300, 0}},
      {"the other months in whole cents", {333.333f, 0, 666.666f}, 1000, {333.33, 0, 666.67}},
      // Line 14 prints 1,000.00 although RoundCents would make it 1000.01.
      {"line 14 as printed", {1000, 0, 0}, 1000.00499999, {1000, 0, 0}},
  };
  const std::string total = "                                     Total liability for quarter ########,.##";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaxAccumulatorRecord tax = NewTaxAccumulatorRecord("1234");
    // No week entries are made, so the periods have nothing but these months to go by; a second
    // quarter is used so that the month index is not simply 1 to 3.
    for (int m = 1; m <= 3; ++m) tax.FederalMonthly[TaxAccumulatorRecord::Month(m, 2)] = c.monthly[m - 1];
    const DepositSchedule s = DepositScheduleOf(tax, 2, c.line_14);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(s.monthly[m], c.months[m]) << "month " << m + 1;
    const std::vector<std::string> page =
        LinesOf(AddForm941PageLines, CommonBlock{}, Form941Figures{}, s);
    EXPECT_EQ(page.back(), Picture(total, {c.line_14}));
    ExpectPrintedMonthsAddUp(s);
  }
}

// A small company for the page: two employees and a contractor paid in
// quarter 1, the week entries of five payrolls.
class Form941Page : public ::testing::Test {
 protected:
  // The address lines are longer than the form has room for: the page shows the first 34
  // characters of one and the first 27 of the other.
  Form941Page() {
    company.common.CompanyAddress1 = "1234 LONG INDUSTRIAL PARKWAY, BUILDING 7";
    company.common.CompanyAddress2 = "SAN LUIS OBISPO, CA 93401-1234";
    company.common.DeductionName3 = "401K PLAN      ";
    EmployeeRecord contractor = Worker("3", "COLE");
    Txt(contractor.ContractorFlag, "1");
    std::vector<YtdRecord> ytd = {YearOf({12000}, {}, {}, {1500}),
                                  YearOf({5000}, {400}, {100}, {600}),
                                  YearOf({2000}, {}, {}, {300})};
    ytd[0].Deduction3Q[0] = 100;
    company.SetEmployees({Worker("1", "ADAMS"), Worker("2", "BAKER"), contractor}, ytd);

    TaxAccumulatorRecord tax = company.NewTaxRecord();
    // Fills the local record through a reference; nothing reaches the file until SetTaxRecord at
    // the end.
    const auto week = [&tax](int w, const char* date, float amount) {
      tax.WeeklyPayDate[TaxAccumulatorRecord::Week(w, 1)] = date;
      tax.WeeklyLiability[TaxAccumulatorRecord::Week(w, 1)] = amount;
    };
    week(1, "01/06", 1500.00f);
    week(2, "01/13", 1546.19f);
    week(6, "02/10", 800.00f);
    week(7, "02/14", 200.00f);
    week(11, "03/17", 590.00f);
    tax.FederalMonthly[TaxAccumulatorRecord::Month(1, 1)] = 3046.19f;
    tax.FederalMonthly[TaxAccumulatorRecord::Month(2, 1)] = 1000.00f;
    tax.FederalMonthly[TaxAccumulatorRecord::Month(3, 1)] = 590.00f;
    company.SetTaxRecord(tax);
  }
  ReportCompany company;
};

TEST_F(Form941Page, PrintsTheWholePage) {
  ReportRun r(company);
  PrintForm941(r.io, 1);
  // The form closes the printer itself, so its output is complete when PrintForm941 returns.
  EXPECT_FALSE(r.printer.is_open());
  EXPECT_EQ(r.Output().substr(0, 2), std::string("\0\0", 2));  // the probe
  EXPECT_EQ(r.Output().back(), '\f');

  // The form begins seven lines down the page. These blank lines count in the line numbers used by
  // the next test.
  std::vector<std::string> expected(7, "");
  const auto add = [&expected](std::vector<std::string> lines) {
    expected.insert(expected.end(), lines.begin(), lines.end());
  };
  // Line 2: 12000 + (5000 - 100) - 100 of the 401(k) plan. Line 6: 12000 +
  // (4900 - 400), line 7a 400, at 0.1502 as a single: 2478.2999..., 60.0799...
  // Line 14: 2538.3799... + 2100. The months hold 4636.19, 2.19 short of
  // line 14: month 3, the last with a liability, and its period E take it.
  add({"                     FEDERAL FORM 941 (Facsimile)",
       "",
       "",
       "                  ORCHARD SUPPLY CO",
       "                  1234 LONG INDUSTRIAL PARKWAY, BUIL 03/31/89",
       "",
       "                  SAN LUIS OBISPO, CA 93401-1  94-1234567",
       "",
       "                  USA",
       "", "", "", "", "", "", "", "",
       "  1a Number of employees in the pay period that includes March 12th         2",
       "",
       "",
       "  2  Total wages and tips subject to withholding                    16,800.00",
       "  3  Total income tax withheld from wages, tips, pensions, etc.      2,100.00",
       "",
       "  5  Adjusted total of income tax withheld                           2,100.00",
       "  6  Taxable social security wages     16,500.00                     2,478.30",
       "  7a Taxable tips reported                400.00                        60.08",
       "",
       "",
       "  8  Total social security taxes (add lines 6, 7a, and 7b)           2,538.38",
       "",
       " 10  Adjusted total of social security taxes                         2,538.38",
       "",
       "",
       "",
       " 14  Total taxes (add lines 5, 10, and 13)                           4,638.38",
       "",
       "",
       " 16  Net taxes                                                       4,638.38",
       " 17  Total deposits for quarter                                   ___________",
       " 18  Balance due (subtract line 17 from line 16).                 ___________",
       "",
       "",
       "",
       "   DATE WAGES PAID    1ST MONTH OF QTR   2nd MONTH OF QTR    3rd MONTH OF QTR",
       "    1st  thru  3rd       A        0.00      I        0.00       Q        0.00",
       "    4th   -    7th       B    1,500.00      J        0.00       R        0.00",
       "    8th   -   11th       C        0.00      K      800.00       S        0.00",
       "   12th   -   15th       D    1,546.19      L      200.00       T        0.00",
       "   16th   -   19th       E        0.00      M        0.00       U      592.19",
       "   20th   -   22nd       F        0.00      N        0.00       V        0.00",
       "   23rd   -   25th       G        0.00      O        0.00       W        0.00",
       "   26th   -   last       H        0.00      P        0.00       X        0.00",
       "    Liability for month 1     3,046.19 Month 2   1,000.00 Month 3      592.19",
       "                                     Total liability for quarter     4,638.38",
       "\f"});
  const std::vector<std::string> lines = PrintedLines(r.Output());
  // The sizes are compared without stopping, and the loop runs to the shorter of the two, so a
  // page of the wrong length still reports which lines differ without reading past either end.
  EXPECT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(Form941Page, OtherQuartersPrintNoCountAndTheirOwnDate) {
  // A short address is not filled up to the 34 places: the date follows after one blank.
  company.common.CompanyAddress1 = "100 MAIN ST";
  ReportRun r(company);
  PrintForm941(r.io, 2);
  const std::vector<std::string> lines = PrintedLines(r.Output());
  // 61 printed lines and the form feed, which stands as a line of its own after the last line end.
  ASSERT_EQ(lines.size(), 62u);
  EXPECT_EQ(lines[11], "                  100 MAIN ST 06/30/89");
  // March 12th lies in quarter 1, so the text is printed here without a number after it.
  EXPECT_EQ(lines[24], "  1a Number of employees in the pay period that includes March 12th");
  // Nothing paid in quarter 2: a page of zeros.
  EXPECT_EQ(lines[27], "  2  Total wages and tips subject to withholding                         0.00");
  // The week of 01/06 put 1,500.00 into this row for quarter 1; the zeros show that the entries
  // are looked up by quarter.
  EXPECT_EQ(lines[52], "    4th   -    7th       B        0.00      J        0.00       R        0.00");
  EXPECT_EQ(lines[59], "    Liability for month 1         0.00 Month 2       0.00 Month 3        0.00");
  EXPECT_EQ(lines[60], "                                     Total liability for quarter         0.00");
}

TEST_F(Form941Page, DamagedFilesStopTheFormBeforeThePrinterOpens) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* named;
  };
  const std::vector<Case> cases = {
      {"tax record missing",
       [&] { company.files().Remove(CompanyFile::kTaxAccumulator);
             // Opening the removed file again leaves one that exists but holds no records, so it
             // is the missing record and not a missing file that is tested.
             company.files().Open(CompanyFile::kTaxAccumulator); },
       "1234.TAX"},
      {"employee master short", [&] { company.files().WriteControlRecord(1, 4, ""); }, "1234.EMP"},
  };
  // The damage adds up, as the fixture is not rebuilt between cases. In the second the tax file is
  // still empty, yet the error names 1234.EMP, so the employee master is checked before the tax
  // record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before ReportRun, whose constructor takes the employee count from the company
    // files.
    c.damage();
    ReportRun r(company);
    EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, c.named, [&] { PrintForm941(r.io, 1); }))
        << "printed from a damaged file";
    // Without even the probe's characters in the output, the printer cannot have been opened, so
    // no form was wasted on bad data.
    EXPECT_TRUE(r.printers.output().empty());
  }
}

}  // namespace
}  // namespace payroll::testing
