// The W-2 forms and the W-3 transmittal: the social security split, the
// selection, the plan deductions, the printed forms and the facsimile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "taxforms/yearend/form1099.h"
#include "taxforms/yearend/w2.h"
#include "tests/support/taxforms_fixture.h"
#include "tests/support/lines.h"

namespace payroll::testing {
namespace {

// The year figures of one year-to-date record, as stored text.
struct Year {
  // Amounts are text because the year-to-date record keeps them as text. A test names just the
  // figures it needs, and the rest stay "0", a readable amount and not a blank.
  const char* gross = "0";
  const char* federal = "0";
  const char* fica = "0";
  const char* state = "0";
  const char* sdi = "0";
  const char* tips = "0";
  const char* meals = "0";
  // Plan deductions are singles in the record, so they are assigned without going through text. A
  // value such as 1234.56 is therefore the nearest single and not exact cents.
  float deduction3 = 0;
  float deduction4 = 0;
};

// Starts from a zeroed record, so members without a counterpart in Year, the quarter figures among
// them, keep what ZeroYtd gives. Text members go through Num; the two deductions are plain
// assignments.
YtdRecord YearOf(const Year& a) {
  YtdRecord y = ZeroYtd();
  Num(y.GrossYtd, a.gross);
  Num(y.FederalTaxYtd, a.federal);
  Num(y.FicaYtd, a.fica);
  Num(y.StateTaxYtd, a.state);
  Num(y.SdiYtd, a.sdi);
  Num(y.TipsYtd, a.tips);
  Num(y.MealsYtd, a.meals);
  y.Deduction3Ytd = a.deduction3;
  y.Deduction4Ytd = a.deduction4;
  return y;
}

// Works on its own copy of the record and returns it, so a call can wrap Worker(...) inside an
// initializer list. In these tests contractor "1" marks a contractor, and " " or "0" an employee.
EmployeeRecord WithFlags(EmployeeRecord e, const char* contractor, const char* fica) {
  Txt(e.ContractorFlag, contractor);
  Txt(e.FicaFlag, fica);
  return e;
}

// The figures of the form the fixtures below print.
const Year kAdamsYear{.gross = "50000",
                      .federal = "6543.21",
                      .fica = "3604.8",
                      .state = "1234.5",
                      .sdi = "197.1",
                      .tips = "3000",
                      .deduction4 = 1200.0f};

// The 22 lines of ADAMS's W-2 with kAdamsYear, deduction 4 a 401 plan.
// Each amount checked by hand: federal wages 50000 - 1200; N = 47000,
// so social security wages 47000 and tips 48000 - 47000.
std::vector<std::string> AdamsForm() {
  // Neighbouring literals without a comma between them join into one printed line, so a missing or
  // extra comma changes the number of lines. The short pieces of blanks are the gaps between the
  // amount columns.
  std::vector<std::string> form = {
      "",
      "                                94-1234567 123-4567-8",
      "ORCHARD SUPPLY CO",
      "100 MAIN ST",
      "FRESNO, CA 93701",
      "USA",
      "",
      "123-45-6789"
      "       "
      "   6,543.21"
      "      "
      "  48,800.00"
      "    "
      "   3,604.80",
      "",
      "PAT        Q ADAMS           "
      "      "
      "  47,000.00"
      "    "
      "   1,000.00",
      "",
      "                                 401-K 1200.00",
      "1 ELM ST                         CA-SDI197.10",
      "FRESNO, CA  93701     ",
      "                                "
      "1,234.50"
      "  50,000.00"
      "   Calif.",
  };
  // The 15 lines above plus 7 empty ones make the fixed 22 of a form. Three forms then fill 66
  // lines, which the form feed test below relies on.
  form.insert(form.end(), 7, "");
  return form;
}

class W2Test : public ::testing::Test {
 protected:
  // The "401" in the name is what makes deduction 4 a plan, so its amount comes off federal wages.
  // Deduction 3 gets no name here; tests that need one set it themselves.
  W2Test() { company.common.DeductionName4 = "401K PLAN      "; }
  ReportCompany company;
};

// W includes the tips T, and N = W - T. Wages are N held to the base of 48000, and tips get what
// is left under it. With W 48500 and T 1000, N is 47500, which leaves 500 for tips. Tax of zero or
// below clears both amounts.
TEST(W2FiguresTest, SocialSecuritySplitAgainstTheWageBase) {
  struct Case {
    double w, t, fica;
    bool fica_flag;
    SocialSecurityAmounts expected;
  };
  const std::vector<Case> cases = {
      {30000, 500, 100, true, {29500, 500}},
      {50000, 3000, 100, true, {47000, 1000}},  // tips fill what N leaves of the base
      {50000, 0, 100, true, {48000, 0}},        // wages capped
      {50000, 1000, 100, true, {48000, 0}},     // N = 49000 is past the base: no tips
      {48000, 0, 100, true, {48000, 0}},
      {48000, 1000, 100, true, {47000, 1000}},  // W not beyond the base: all tips
      {48500, 1000, 100, true, {47500, 500}},
      {30000, 500, 0, true, {0, 0}},       // no FICA withheld
      {30000, 500, -1, true, {0, 0}},
      {30000, 500, 0, false, {0, 0}},
      {30000, 500, 100, false, {0, 500}},  // the tips rule does not look at the flag
  };
  // The comparison is exact, with no tolerance, so the split must give whole results for these
  // inputs. The trace names the three amounts of a failing row.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " " + std::to_string(c.t) + " " + std::to_string(c.fica));
    EXPECT_EQ(W2SocialSecurity(c.w, c.t, c.fica, c.fica_flag), c.expected);
  }
}

// A deduction counts as a plan when its name holds "401", at the start or further in, as "MY 401
// PLAN" shows. Both plans come off federal wages, 20000 - 500 - 1200 = 18300, but leave social
// security wages at 20000.
TEST(W2FiguresTest, PlanDeductionsMealsAndTheFicaFlag) {
  CommonBlock common;
  common.DeductionName3 = "LOAN           ";
  common.DeductionName4 = "401K PLAN      ";
  struct Case {
    const char* name3;
    Year year;
    const char* fica_flag;
    double plan3, plan4, federal_wages, ss_wages, ss_tips;
  };
  const std::vector<Case> cases = {
      {"LOAN           ", {.gross = "20000", .fica = "1", .deduction3 = 500, .deduction4 = 1200},
       "Y", 0, 1200, 18800, 20000, 0},
      {"MY 401 PLAN    ", {.gross = "20000", .fica = "1", .deduction3 = 500, .deduction4 = 1200},
       "Y", 500, 1200, 18300, 20000, 0},
      // A single holding 1234.56 is a little off it; the form takes the cents.
      {"401            ", {.gross = "20000", .fica = "1", .deduction3 = 1234.56f}, "Y", 1234.56, 0,
       18765.44, 20000, 0},
      // A record written blank: its singles read as next to nothing.
      {"401            ", {.gross = "20000", .fica = "1", .deduction3 = 1e-30f}, "Y", 0, 0,
       20000, 20000, 0},
      // Meals are out of FICA wages (not out of federal wages); tips apart.
      {"LOAN           ", {.gross = "1000", .fica = "1", .tips = "100", .meals = "50"}, "Y", 0, 0,
       1000, 850, 100},
      {"LOAN           ", {.gross = "1000", .fica = "0", .tips = "100"}, "N", 0, 0, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name3 + std::string(" ") + c.year.gross);
    // The name has to be in the common block before FiguresOfW2 runs, since the plan test reads it
    // from there. Deduction 4 keeps its plan name in all rows, so its 1200 counts even where
    // deduction 3 is a loan.
    common.DeductionName3 = c.name3;
    const EmployeeYear e{1, WithFlags(Worker("1", "ADAMS"), " ", c.fica_flag), YearOf(c.year)};
    const W2Figures f = FiguresOfW2(e, common);
    EXPECT_EQ(f.plan_deduction_3, c.plan3);
    EXPECT_EQ(f.plan_deduction_4, c.plan4);
    // Exact equality holds because the plan amount is taken to the cent first: 20000 - 1234.56
    // gives 18765.44, while the raw single would leave a small remainder.
    EXPECT_EQ(f.federal_wages(), c.federal_wages);
    // Meals and tips both come off the wages part: 1000 - 50 - 100 = 850, with the 100 of tips
    // shown apart. In the last row no FICA was withheld, so the tips of 100 come out as 0 too.
    EXPECT_EQ(f.social_security, (SocialSecurityAmounts{c.ss_wages, c.ss_tips}));
  }
}

// Two conditions decide: gross above zero, where one cent is enough, and a contractor flag other
// than "1". The FICA flag has no say, so an employee exempt from the tax still gets a form.
TEST(W2FiguresTest, WhoGetsAW2) {
  struct Case {
    const char* gross;
    const char* contractor;
    const char* fica_flag;
    bool w2;
  };
  const std::vector<Case> cases = {
      {"1000", " ", "Y", true},  {".01", " ", "Y", true},  {"1000", " ", "N", true},
      {"1000", "0", "Y", true},  {"0", " ", "Y", false},   {"-25", " ", "Y", false},
      {"1000", "1", "Y", false}, {"1000", "1", "N", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gross + std::string(" ") + c.contractor + c.fica_flag);
    const EmployeeYear e{1, WithFlags(Worker("1", "ADAMS"), c.contractor, c.fica_flag),
                         YearOf({.gross = c.gross})};
    EXPECT_EQ(GetsW2(e), c.w2);
  }
}

TEST_F(W2Test, FormLinesOfOneEmployee) {
  const EmployeeYear e{1, Worker("1", "ADAMS"), YearOf(kAdamsYear)};
  // LinesOf takes the line-adding function itself together with its arguments, so the layout is
  // compared without a printer, a key press or a form feed.
  EXPECT_EQ(LinesOf(AddW2FormLines, e.employee, FiguresOfW2(e, company.common), company.common), AdamsForm());
}

// An amount wider than its column is printed in full behind a "%" and pushes the line out instead
// of being cut. The plan column takes up to 9999.99 and the SDI column up to 999.99; the third row
// goes just past both limits.
TEST_F(W2Test, NoPlanLeavesLine12EmptyAndWideAmountsOverflow) {
  company.common.DeductionName3 = "401K           ";
  company.common.DeductionName4 = "ADVANCE        ";
  struct Case {
    // Here deduction 3 is the plan and deduction 4 is not, the reverse of the fixture. That is why
    // the third row prints 10000.00 and not 10500.00.
    float deduction3, deduction4;
    const char* sdi;
    std::string line12, line13;
  };
  const std::string street = "1 ELM ST                         CA-SDI";
  const std::vector<Case> cases = {
      {0, 1200, "0", "", street + "  0.00"},  // deduction 4 is no plan
      {9999.99f, 0, "999.99", "                                 401-K 9999.99", street + "999.99"},
      {10000, 500, "1000", "                                 401-K %10000.00", street + "%1000.00"},
      {-50, 0, "0", "", street + "  0.00"},  // a plan refund alone prints no line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line12);
    const EmployeeYear e{1, Worker("1", "ADAMS"),
                         YearOf({.gross = "50000", .sdi = c.sdi, .deduction3 = c.deduction3,
                                 .deduction4 = c.deduction4})};
    const std::vector<std::string> l =
        LinesOf(AddW2FormLines, e.employee, FiguresOfW2(e, company.common), company.common);
    ASSERT_EQ(l.size(), 22u);
    EXPECT_EQ(l[11], c.line12);
    EXPECT_EQ(l[12], c.line13);
  }
}

TEST_F(W2Test, PrintsTheTestPageUntilPThenTheFormsOfTheSelected) {
  // Employees and year figures are paired by position. ADAMS and DAVIS are to get forms; BAKER is
  // a contractor despite a gross of 9000, and CLARK has no gross.
  company.SetEmployees(
      {Worker("1", "ADAMS"), WithFlags(Worker("2", "BAKER", "222222222"), "1", "Y"),
       Worker("3", "CLARK", "333333333"), WithFlags(Worker("4", "DAVIS", "444444444"), " ", "N")},
      {YearOf(kAdamsYear), YearOf({.gross = "9000"}), YearOf({.gross = "0"}),
       YearOf({.gross = "100"})});
  // The x prints the test page once and the P starts the forms. A run given P alone, as in the
  // next test, prints no test page.
  ReportRun r(company, "xP");
  PrintW2Forms(r.io);
  std::vector<std::string> expected = {
      "",
      "                                94-1234567 123-4567-8",
      "IF YOUR FEDERAL ID AND STATE ID",
      "ARE PRINTED IN BOXES 3&4,",
      "PRESS 'P' TO PRINT FORMS.",
      "\f",
  };
  const std::vector<std::string> adams = AdamsForm();
  expected.insert(expected.end(), adams.begin(), adams.end());
  const std::vector<std::string> lines = PrintedLines(r.Output());
  // The test page takes 6 lines, its form feed included, and ADAMS's form 22, which makes the 28
  // compared below. DAVIS's form adds 22 more and the closing form feed 1, so 51 in all. The check
  // is fatal because fixed positions are read next.
  ASSERT_EQ(lines.size(), expected.size() + 22 + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 28), expected);
  // The contractor and the zero gross get none; DAVIS (no FICA) gets one.
  EXPECT_EQ(lines[28 + 7], "444-44-4444"
            "       "
            "       0.00"
            "      "
            "     100.00"
            "    "
            "       0.00");
  EXPECT_EQ(lines.back(), "\f");  // two forms: the page is moved out
  // The probe is two NUL bytes sent ahead of the first line. It is checked on the raw output
  // because PrintedLines does not show it: the first line compared above is empty.
  EXPECT_EQ(r.Output().substr(0, 2), std::string("\0\0", 2));  // the probe
  EXPECT_FALSE(r.printer.is_open());
  EXPECT_EQ(r.screen.RowUtf8(19), "");
}

// Three forms of 22 lines fill a page of 66, so after 3 or 6 forms the paper already stands at a
// new page and a feed would waste a sheet. One form gives 22 + 1 lines, four give 88 + 1, and none
// gives no line at all.
TEST_F(W2Test, FormFeedOnlyAfterAPartPage) {
  for (int n : {0, 1, 3, 4, 6}) {
    SCOPED_TRACE(n);
    // The round brackets matter: they ask for n copies of one record, where braces would list
    // elements. The copies share an employee number, which does not keep any of them from getting
    // a form.
    company.SetEmployees(std::vector<EmployeeRecord>(static_cast<std::size_t>(n), Worker("1", "A")),
                         std::vector<YtdRecord>(static_cast<std::size_t>(n),
                                                YearOf({.gross = "10"})));
    ReportRun r(company, "P");
    PrintW2Forms(r.io);
    const std::vector<std::string> lines = PrintedLines(r.Output());
    const bool feed = n % 3 != 0;
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(22 * n + (feed ? 1 : 0)));
    // With n = 0 there are no lines, and back() on an empty vector is undefined, so the last line
    // is looked at only when a feed is expected.
    if (feed) {
      EXPECT_EQ(lines.back(), "\f");
    }
    // find gives the first form feed. If that is also the last byte, there is exactly one and
    // nothing follows it.
    EXPECT_EQ(r.Output().find('\f'), feed ? r.Output().size() - 1 : std::string::npos);
  }
}

// The first run object is built while the company has one employee, and the files are replaced
// afterwards. The 45 lines are two forms of 22 and a form feed, so the count came from the control
// record when the report ran.
TEST_F(W2Test, ReadsTheCountAgainAndRefusesAShortFileBeforePrinting) {
  company.SetEmployees({Worker("1", "ADAMS")}, {YearOf(kAdamsYear)});
  ReportRun r(company, "P");
  // A count grown since start is read again...
  company.SetEmployees({Worker("1", "ADAMS"), Worker("2", "BAKER")},
                       {YearOf(kAdamsYear), YearOf(kAdamsYear)});
  PrintW2Forms(r.io);
  EXPECT_EQ(PrintedLines(r.Output()).size(), 45u);
  // ...and one beyond the files stops the report before the printer opens.
  for (Report report : {Report(PrintW2Forms), Report(PrintW3)}) {
    // Control record 1 now claims 3 employees while the files hold 2. Both reports must find this
    // before opening the printer; otherwise part of a batch could be on paper when the error
    // comes.
    company.files().WriteControlRecord(1, 3, "");
    ReportRun s(company, "P");
    EXPECT_THROW(report(s.io), PayrollError);
    EXPECT_TRUE(s.printers.output().empty());
  }
}

// ADAMS (kAdamsYear), BAKER without FICA, a contractor and a zero gross;
// deduction 3 a plan with 300 taken from BAKER, deduction 4 with 1200 from
// ADAMS.
class W3Test : public W2Test {
 protected:
  // The base constructor has already named deduction 4 a plan, so with this name both deductions
  // count. Two of the four employees get a W-2: CLARK is a contractor and DAVIS has no gross.
  W3Test() {
    company.common.DeductionName3 = "401 MATCH      ";
    company.SetEmployees({Worker("1", "ADAMS"), WithFlags(Worker("2", "BAKER"), " ", "N"),
                          WithFlags(Worker("3", "CLARK"), "1", "Y"), Worker("4", "DAVIS")},
                         {YearOf(kAdamsYear),
                          YearOf({.gross = "12000.5", .federal = "1000.1", .deduction3 = 300}),
                          YearOf({.gross = "8000", .federal = "50", .fica = "10"}),
                          YearOf({.gross = "0", .fica = "99"})});
  }
};

// The totals follow the rule that picks the W-2 forms, so the two documents agree. Of five records
// two count: gross 12000.50 + 20000 = 32000.50, and federal wages are that less the 300 of the
// plan. The 900 of deduction 4 stays out because "ADVANCE" is no plan.
TEST(W3TotalsTest, EveryW2FormIsCountedAndTotalled) {
  CommonBlock common;
  common.DeductionName3 = "401 MATCH      ";
  common.DeductionName4 = "ADVANCE        ";
  const auto one = [](const char* contractor, const char* fica_flag, const Year& year) {
    return EmployeeYear{1, WithFlags(Worker("1", "A"), contractor, fica_flag), YearOf(year)};
  };
  const std::vector<EmployeeYear> all = {
      // No social security tax: on the W-3 as on the W-2, with wages and tax.
      one(" ", "N", {.gross = "12000.5", .federal = "1000.1", .deduction3 = 300}),
      one(" ", "Y", {.gross = "20000", .federal = "2000", .fica = "1502", .deduction4 = 900}),
      one("1", "Y", {.gross = "8000", .federal = "50", .fica = "10"}),  // a 1099
      one(" ", "Y", {.gross = "-40", .federal = "-5", .fica = "-3"}),   // no W-2
      one(" ", "Y", {.gross = "0", .fica = "99"}),
  };
  const W3Totals t = TotalsOfW3(all, common);
  EXPECT_EQ(t.count, 2);
  EXPECT_EQ(t.gross, 32000.5);
  EXPECT_EQ(t.federal_tax, 3000.1);
  EXPECT_EQ(t.fica_tax, 1502);
  EXPECT_EQ(t.plan_deduction_3, 300);
  EXPECT_EQ(t.plan_deduction_4, 0);  // not a plan
  EXPECT_EQ(t.federal_wages(), 31700.5);
  // Social security wages leave out the first employee's 12000.50, since no FICA was withheld,
  // although that gross is part of the total above.
  EXPECT_EQ(t.social_security_wages, 20000);
  EXPECT_EQ(t.social_security_tips, 0);
}

TEST_F(W3Test, FacsimileOnPlainPaper) {
  // No keys are scripted, unlike the W-2 runs: the W-3 prints without waiting for a P.
  ReportRun r(company);
  PrintW3(r.io);
  // Federal tax 6543.21 + 1000.10; wages 50000 - 1200 + 12000.50 - 300;
  // FICA and social security figures ADAMS's alone.
  const std::vector<std::string> expected = {
      "",
      "                                  W-3 (Facsimile)",
      "",
      "                    941/941e",
      "                       X",
      "                                               # Of statements attached",
      std::string(61, ' ') + "   2",
      "",
      "",
      "      Federal Tax              Wages/Tips          Fica Withheld",
      "    "
      "     7,543.31"
      "          "
      "     60,500.50"
      "         "
      "      3,604.80",
      "                               Fica Wages              Fica Tips",
      "     123-4567-8"
      "       "
      "     47,000.00"
      "         "
      "      1,000.00",
      "",
      "        94-1234567",
      "",
      "     ORCHARD SUPPLY CO",
      "     100 MAIN ST",
      "     FRESNO, CA 93701",
      "     USA",
      "\f",
  };
  // The whole output is compared, down to the closing form feed. CLARK's FICA of 10 and DAVIS's of
  // 99 would show in the 3,604.80 if either were added in.
  EXPECT_EQ(PrintedLines(r.Output()), expected);
  EXPECT_FALSE(r.printer.is_open());
}

// CLARK is a contractor and DAVIS has no gross, so the count of forms is zero. The report has to
// know this before it touches the printer, which the attempt count of 0 proves.
TEST_F(W3Test, NothingAtAllWithoutAStatement) {
  company.SetEmployees({WithFlags(Worker("1", "CLARK"), "1", "Y"), Worker("2", "DAVIS")},
                       {YearOf({.gross = "8000", .fica = "10"}), YearOf({.gross = "0"})});
  ReportRun r(company);
  PrintW3(r.io);
  EXPECT_TRUE(r.printers.output().empty());
  EXPECT_EQ(r.printers.attempts(), 0);  // not even the probe
}

TEST_F(W3Test, EachRunFromTheMenuPrintsTheSameAgain) {
  company.common.ReportSelector = 2;
  const YearEndReports reports{PrintW2Forms, Print1099Forms, PrintW3, {}, {}, {}};
  const std::string enter = keys::kEnter, down = keys::kDown, up = keys::kUp;
  // Enter takes the first report of the list, whose forms then wait for P. Two steps down reach
  // the third, the W-3, which needs no further key. The entries left empty above are not chosen by
  // these keys.
  const std::string w2 = enter + "P", w3 = down + down + enter;
  for (const std::string& report : {w2, w3}) ExpectTheSameEachRun(company, reports, report, up + enter);
}

}  // namespace
}  // namespace payroll::testing
