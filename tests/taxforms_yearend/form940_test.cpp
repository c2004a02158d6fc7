// The 940 return: who is on it, Part I from the payments, Part IV from the
// FUTA wages kept, and the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "taxforms/yearend/form940.h"
#include "tests/support/taxforms_fixture.h"
#include "tests/support/lines.h"

namespace payroll::testing {
namespace {

// Checks the 940 return from its arithmetic up to the printed page. A record is described by a
// FutaYear, whose defaults are an employee who counts but has no wages, so a case names only the
// fields it changes. RecordOf turns that into an employee and year-to-date pair, which goes either
// straight to TotalsOf940 or, through the fixture, into company files for PrintForm940 to read.
// The later tests repeat the printing in one run and from the year-end menu, to show that one
// return leaves nothing behind for the next.
struct FutaYear {
  const char* fica_flag = "Y";
  const char* contractor = "";
  const char* gross = "0";
  const char* meals = "0";
  std::array<const char*, 4> futa = {"0", "0", "0", "0"};
  const char* futa_year = "0";
  const char* sui_year = "0";
};

// Quarter and year figures are copied as given and never added up, so a case that needs them to
// agree must say so itself. Every record is made as employee 1, even the three that the fixture
// stores together, so these tests say nothing about numbering.
EmployeeYear RecordOf(const FutaYear& a, const char* last = "ADAMS") {
  EmployeeYear e{1, Worker("1", last), ZeroYtd()};
  Txt(e.employee.FicaFlag, a.fica_flag);
  Txt(e.employee.ContractorFlag, a.contractor);
  Num(e.ytd.GrossYtd, a.gross);
  Num(e.ytd.MealsYtd, a.meals);
  for (std::size_t k = 0; k < 4; ++k) Num(e.ytd.FutaWagesQ[k], a.futa[k]);
  Num(e.ytd.FutaWagesYtd, a.futa_year);
  Num(e.ytd.SuiWagesYtd, a.sui_year);
  return e;
}

TEST(Form940Totals, PaymentsMealsAndWagesAboveTheLimit) {
  struct Case {
    const char* what;
    FutaYear record;
    double total, meals, above, taxable;
  };
  // Meals come off first, then whatever is left above 7000. For 9000 with 250 of meals: 9000 - 250
  // = 8750, so 1750 is above the limit and 9000 - 250 - 1750 = 7000 is taxable. For 7500 with 1000
  // of meals only 6500 is left, so nothing is above the limit. A negative gross is carried through
  // as it is, not raised to zero. A blank FicaFlag keeps an employee off the return just as N
  // does.
  const Case cases[] = {
      {"10000 without meals", {.gross = "10000"}, 10000, 0, 3000, 7000},
      {"under the limit", {.gross = "5000"}, 5000, 0, 0, 5000},
      {"over 7000 only with the meals", {.gross = "7500", .meals = "1000"}, 7500, 1000, 0, 6500},
      {"meals are not taken out twice", {.gross = "9000", .meals = "250"}, 9000, 250, 1750, 7000},
      {"a negative gross", {.gross = "-200"}, -200, 0, 0, -200},
      {"FicaFlag N: not on the return", {.fica_flag = "N", .gross = "10000"}, 0, 0, 0, 0},
      {"FicaFlag blank: not on the return", {.fica_flag = " ", .gross = "10000"}, 0, 0, 0, 0},
      {"a contractor", {.contractor = "1", .gross = "10000"}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<EmployeeYear> one = {RecordOf(c.record)};
    const Form940Totals t = TotalsOf940(one);
    EXPECT_DOUBLE_EQ(t.total_payments, c.total);
    EXPECT_DOUBLE_EQ(t.meals, c.meals);
    EXPECT_DOUBLE_EQ(t.payments_above_limit, c.above);
    // Both derived figures are checked against the table's own columns, so an error in either sum
    // shows even when the three stored totals are right.
    EXPECT_DOUBLE_EQ(t.ExemptPayments(), c.meals + c.above);
    EXPECT_DOUBLE_EQ(t.TaxableWages(), c.taxable);
  }
}

class Form940Test : public ::testing::Test {
 protected:
  // ADAMS is on the return; BAKER (FicaFlag N) and CARR (a contractor) are
  // not, and nothing of theirs counts.
  void SetUp() override {
    // The FUTA quarters add up to the year, 4000 + 3000 = 7000, and this also equals the taxable
    // wages in Part I, so Part II and the Part IV total both come to 56.00.
    const EmployeeYear adams = RecordOf(
        {.gross = "10000", .futa = {"4000", "3000", "0", "0"}, .futa_year = "7000",
         .sui_year = "7000"},
        "ADAMS");
    const EmployeeYear baker = RecordOf(
        {.fica_flag = "N", .gross = "5000", .meals = "100", .futa = {"500", "0", "0", "0"},
         .futa_year = "500", .sui_year = "5000"},
        "BAKER");
    const EmployeeYear carr = RecordOf(
        {.contractor = "1", .gross = "8000", .futa = {"800", "0", "0", "0"},
         .futa_year = "800", .sui_year = "7000"},
        "CARR");
    company.SetEmployees({adams.employee, baker.employee, carr.employee},
                         {adams.ytd, baker.ytd, carr.ytd});
  }
  ReportCompany company;
};

// By hand: state unemployment (0.034 + 0.001) x 7000 = 245.00; line 1
// 10,000.00, line 3 3,000.00, line 4 3,000.00, line 5 7,000.00; Part II
// 0.008 x 7000 = 56.00; Part IV 0.008 x 4000, x 3000, 0, 0 and x 7000.
TEST_F(Form940Test, PrintsTheReturn) {
  ReportRun run(company);
  PrintForm940(run.io);
  // The form is 54 lines followed by a form feed. Lines without content are printed as blanks and
  // not closed up, so that each item keeps its place on the page.
  const std::vector<std::string> expected = {
      "",
      "                                FORM 940",
      "                               (Facsimile)",
      "", "",
      "          ORCHARD SUPPLY CO                    1989",
      "",
      "          100 MAIN ST",
      "",
      "          FRESNO, CA 93701",
      "          USA                    94-1234567",
      "",
      "  A.  Did you pay all contributions by the due date of form 940?  YES",
      "      Enter the amount you paid to state unemployment funds       245.00",
      "  B.  Are you required to pay contributions to only one state     YES",
      "                      Enter the state name              California",
      "                      Enter your state reporting number 123-4567-8",
      "  Part  I",
      "  1.  Total payments during year for services of employees     10,000.00",
      "", "",
      "",  // no meals: no line 2
      "", "", "",
      "  3.  Payments for services in excess of $7,000     3,000.00",
      "  4.  Total exempt payments                                    3,000.00",
      "  5.  Total taxable wages                                      7,000.00",
      "", "", "", "",
      "  PART II",
      "",
      "  1.  Futa tax multiply the wages in part 1, line 5 by .008       56.00",
      "",
      "  3.  Total Futa Tax                                              56.00",
      "  4.  Minus:  Total futa deposited for the year             ___________",
      "  5.  Balance Due (subtract line 4 from line 3)             ___________",
      "", "", "", "", "", "", "", "", "", "", "", "",
      "  PART IV",
      "  Quarter      First       Second        Third       Fourth        Total",
      "               32.00        24.00         0.00         0.00        56.00",
      "\f",
  };
  EXPECT_EQ(PrintedLines(run.Output()), expected);
  EXPECT_FALSE(run.printer.is_open());
}

TEST_F(Form940Test, MealsPrintLineTwoAndCountAsExempt) {
  const std::vector<EmployeeYear> one = {RecordOf({.gross = "9000", .meals = "250"})};
  const std::vector<std::string> lines = LinesOf(AddForm940Lines, TotalsOf940(one), company.common);
  ASSERT_EQ(lines.size(), 54u);
  EXPECT_EQ(lines[21], "  2.  Exempt payments - Meals                         250.00");
  EXPECT_EQ(lines[25], "  3.  Payments for services in excess of $7,000     1,750.00");
  EXPECT_EQ(lines[26], "  4.  Total exempt payments                                    2,000.00");
  EXPECT_EQ(lines[27], "  5.  Total taxable wages                                      7,000.00");
}

TEST_F(Form940Test, PrintsWithNobodyOnItAndTheSameEachRun) {
  ReportRun run(company);
  PrintForm940(run.io);
  const std::string first = run.Output();
  PrintForm940(run.io);
  // Output gathers both printings, so the second must be an exact copy of the first; totals
  // carried over from one printing to the next would make it differ.
  EXPECT_EQ(run.Output(), first + first);

  company.SetEmployees({});
  // A new run keeps the two earlier returns out of this output. With no employees the whole form
  // is still printed, 55 lines with the form feed, and its amounts are 0.00.
  ReportRun empty(company);
  PrintForm940(empty.io);
  const std::vector<std::string> lines = PrintedLines(empty.Output());
  ASSERT_EQ(lines.size(), 55u);
  EXPECT_EQ(lines[18], "  1.  Total payments during year for services of employees          0.00");
  EXPECT_EQ(lines[53], "                0.00         0.00         0.00         0.00         0.00");
}

// Item 5 of the year-end menu twice, then back to the main menu: two equal
// returns, the same Part IV both times.
TEST_F(Form940Test, TwiceFromTheYearEndMenu) {
  company.common.ReportSelector = 2;
  YearEndReports reports;
  reports.form_940 = PrintForm940;
  std::string item_5;
  // Four steps down from the first item reach the fifth.
  for (int i = 0; i < 4; ++i) item_5 += keys::kDown;
  item_5 += keys::kEnter;
  const std::vector<std::string> lines =
      PrintedLines(ExpectTheSameEachRun(company, reports, item_5, keys::kUp + keys::kEnter));
  // The length of a single return, form feed included, although the item is chosen twice; the
  // helper hands back one copy after comparing the runs.
  ASSERT_EQ(lines.size(), 55u);
  EXPECT_EQ(lines[53], "               32.00        24.00         0.00         0.00        56.00");
}

}  // namespace
}  // namespace payroll::testing
