// DE-3 and DE-3B: the quarter's California figures, the DE-3 page with its
// listing, the DE-3B forms of a longer listing, and the quarter-end run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frame/numbers.h"
#include "taxforms/de3.h"
#include "tests/support/taxforms_fixture.h"

namespace payroll::testing {
namespace {

using Four = std::array<double, 4>;

// Builds one employee's year. The four gross amounts fill their quarters and their sum becomes
// GrossYtd, while tax, SUI wages and weeks go only into the 1-based quarter given, which must be 1
// to 4. Amounts left out of the braces are zero, so {1000} means wages in quarter 1 alone.
YtdRecord StateYear(const Four& gross, double state_tax = 0, double sui_wages = 0,
                    const char* weeks = "13", int quarter = 1) {
  YtdRecord y = ZeroYtd();
  double g = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    Num(y.GrossQ[k], AmountText(gross[k]));
    g += gross[k];
  }
  Num(y.GrossYtd, AmountText(g));
  const std::size_t q = static_cast<std::size_t>(quarter - 1);
  Num(y.StateTaxQ[q], AmountText(state_tax));
  Num(y.SuiWagesQ[q], AmountText(sui_wages));
  Txt(y.WeeksQ[q], weeks);
  return y;
}

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

TEST(De3Figures, DiTaxableWagesAndWeeksWorked) {
  struct Case {
    const char* what;
    int quarter;
    Four gross;
    double di;
  };
  // The limit is 21900 for the year, and earlier quarters use it up first. After 9000 and 8000,
  // 21900 - 17000 leaves 4900 of the third quarter's 8000; 13900 + 8000 lands on the limit, so all
  // 8000 count; 22000 before the quarter gives 0, not -100.
  for (const Case& c : std::vector<Case>{
           {"over the limit in the quarter", 3, {9000, 8000, 8000}, 4900},
           {"within the limit", 3, {5000, 7000, 8000}, 8000},
           {"exactly at the limit", 2, {13900, 8000}, 8000},
           {"later quarters do not count", 3, {5000, 7000, 8000, 30000}, 8000},
           {"limit reached before the quarter", 2, {22000, 3000}, 0},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(DiTaxableWages(StateYear(c.gross), c.quarter), c.di);
  }
  // Weeks are stored as two characters. The result is capped at 13, so 15 becomes 13; a leading
  // blank reads like a leading zero, and an all-blank field counts as 0.
  for (const auto& [stored, weeks] : std::vector<std::pair<const char*, double>>{
           {"15", 13}, {"07", 7}, {" 7", 7}, {"13", 13}, {"  ", 0}}) {
    EXPECT_EQ(WeeksWorked(StateYear({1000}, 0, 0, stored), 1), weeks) << stored;
  }
}

// Quarter 3: two listed employees (one over the DI limit, one with weeks
// 07), one exempt from SDI, a contractor and one whose SdiFlag is neither
// Y nor N.
class De3Company : public ::testing::Test {
 protected:
  De3Company() {
    company.common.DeductionName4 = "401K PLAN      ";
    EmployeeRecord adams = Worker("1", "ADAMS", "123456789");
    EmployeeRecord baker = Worker("2", "BAKER", "987654321");
    Txt(baker.FirstName, "LEE");
    EmployeeRecord chan = Worker("3", "CHAN", "111223333");
    Txt(chan.SdiFlag, "N");
    EmployeeRecord diaz = Worker("4", "DIAZ", "444556666");
    Txt(diaz.ContractorFlag, "1");
    EmployeeRecord evans = Worker("5", "EVANS", "777889999");
    Txt(evans.SdiFlag, " ");
    // Record k belongs to employee k of the list passed below. BAKER's 2000 in quarter 4 must stay
    // out of every quarter 3 figure.
    std::vector<YtdRecord> ytd = {
        StateYear({9000, 8000, 8000}, 300, 0, "15", 3),
        StateYear({0, 0, 3000, 2000}, 90, 3000, "07", 3),
        StateYear({0, 0, 4000}, 100, 0, "13", 3),
        StateYear({0, 0, 5000}, 400, 5000, "13", 3),
        StateYear({0, 0, 1000}, 20, 1000, "04", 3),
    };
    // Index 2 is quarter 3. These 200 are the whole difference between total wages and line B,
    // because deduction 4 carries the plan's name.
    ytd[0].Deduction4Q[2] = 200;
    ytd[0].Deduction3Q[2] = 75;  // LOAN: not a plan
    company.SetEmployees({adams, baker, chan, diaz, evans}, ytd);
  }
  ReportCompany company;
};

TEST_F(De3Company, FiguresOfTheWalk) {
  // Total wages leave out only the contractor DIAZ: 8000 + 3000 + 4000 + 1000. The UI wages are
  // the stored SUI wages of the same four, 0 + 3000 + 0 + 1000, and the state tax is 300 + 90 +
  // 100 + 20.
  const De3Figures f =
      De3FiguresOf(company.common, ReadEmployeeYears(company.files(), 5), 3);
  EXPECT_DOUBLE_EQ(f.total_wages, 16000);
  EXPECT_DOUBLE_EQ(f.LineB(), 15800);
  EXPECT_DOUBLE_EQ(f.ui_wages, 4000);
  // ADAMS has 4900 left under the limit and BAKER counts in full. The blank flag of EVANS keeps
  // 1000 out of the DI wages, yet out of the exempt wages too.
  EXPECT_DOUBLE_EQ(f.di_wages, 4900 + 3000);
  EXPECT_DOUBLE_EQ(f.state_tax, 510);
  EXPECT_DOUBLE_EQ(f.exempt_wages, 4000);
  // Total wages less the exempt ones, 16000 - 4000, so the total holds 1000 that no listing row
  // shows.
  EXPECT_DOUBLE_EQ(f.M3Total(), 12000);  // EVANS in, CHAN out
  ASSERT_EQ(f.ListedCount(), 2);
  EXPECT_EQ(f.listed[0].last_name, "ADAMS          ");
  EXPECT_EQ(f.listed[0].weeks, 13);
  EXPECT_EQ(f.listed[1].last_name, "BAKER          ");
  EXPECT_EQ(f.listed[1].wages, 3000);
}

TEST_F(De3Company, PrintsTheDe3PageAlone) {
  ReportRun r(company, "P");
  PrintDe3(r.io, 3);
  EXPECT_FALSE(r.printer.is_open());
  EXPECT_EQ(r.keyboard.remaining(), 1u);  // no alignment dialogue
  EXPECT_EQ(r.screen.RowUtf8(19), "");
  // The M3 line is followed by the form feed directly.
  ASSERT_GE(r.Output().size(), 10u);
  EXPECT_EQ(r.Output().substr(r.Output().size() - 10), "12,000.00\f");

  // The taxes follow from the figures above: 3.4% of 4000 is 136.00 and 0.1% is 4.00; with 71.10
  // for DI and 510.00 for PIT, line J comes to 721.10. The plan deduction lowers line B but not
  // the listing, where ADAMS keeps 8,000.00.
  std::vector<std::string> expected = {
      "",
      "                       DE-3 Quarterly Contribution Return",
      "                                  (Facsimile)",
      "", "", "",
      "                                                                          YR QTR",
      "   Qtr ended  09/30/89    Due  10/01/1989      Mail by    10/31/89        89  3",
      "", "",
      "                          123-4567-8",
      "",
      "     ORCHARD SUPPLY CO",
      "     100 MAIN ST       Employer acct #",
      "     FRESNO, CA 93701       123-4567-8",
      "     USA",
      "", "", "", "", "", "", "",
      // B: 16000 less the 401(k) plan's 200. F: 0.009 as a single times 7900.
      "   B. TOTAL WAGES IN SUBJECT EMPLOYMENT                       B      15,800.00", "",
      "   C. UI TAXABLE WAGES     7000                               C       4,000.00", "",
      "   D. DI taxable wages    21900                               D       7,900.00", "",
      "   E. UI contributions   3.4%                                 E         136.00", "",
      "  E1. Training tax       0.1%                                 E1          4.00", "",
      "   F. DI    0.9%               71.10   Less (deposits)        F3         71.10", "",
      "   G. California PIT          510.00   Less (deposits)        G3        510.00", "",
      "   J. Taxes due this quarter                                  J         721.10",
      "", "", "", "",
      "                 Social Security  Employee Name            Weeks         Wages",
      "                 Account number    First, Last             Worked        Paid",
      "",
      "                    123-45-6789    P. ADAMS                 13        8,000.00", "",
      "                    987-65-4321    L. BAKER                  7        3,000.00", "",
  };
  // The listing has room for eight employees at two lines each. Six rows are unused here, and
  // their 12 empty lines keep the M3 line at index 61.
  expected.insert(expected.end(), 12, "");
  expected.push_back("                     M3 Total of this page or of DE-3B's attached    12,000.00\f");
  EXPECT_EQ(PrintedLines(r.Output()), expected);
}

TEST(De3Page, EachQuarterHasItsDatesAndAnEmptyQuarterPrintsZeros) {
  ReportCompany company;
  company.SetEmployees({});
  // Due is the day after the quarter ends and Mail by the last day of the month that follows, so
  // only quarter 4 has dates in the next year.
  const std::vector<std::string> quarter_lines = {
      "   Qtr ended  03/31/89    Due  04/01/1989      Mail by    04/30/89        89  1",
      "   Qtr ended  06/30/89    Due  07/01/1989      Mail by    07/31/89        89  2",
      "   Qtr ended  09/30/89    Due  10/01/1989      Mail by    10/31/89        89  3",
      "   Qtr ended  12/31/89    Due  01/01/1990      Mail by    01/31/90        89  4",
  };
  for (int q = 1; q <= 4; ++q) {
    ReportRun r(company);
    PrintDe3(r.io, q);
    const std::vector<std::string> lines = PrintedLines(r.Output());
    ASSERT_EQ(lines.size(), 62u);
    EXPECT_EQ(lines[7], quarter_lines[static_cast<std::size_t>(q - 1)]);
    EXPECT_EQ(lines[37], "   J. Taxes due this quarter                                  J           0.00");
    EXPECT_EQ(lines[61], "                     M3 Total of this page or of DE-3B's attached         0.00\f");
  }
}

// n listed employees EMP01 ... paid 1001, 1002, ... in quarter 1.
void SetListed(ReportCompany& company, int n) {
  std::vector<EmployeeRecord> employees;
  std::vector<YtdRecord> ytd;
  for (int i = 1; i <= n; ++i) {
    employees.push_back(Worker(std::to_string(i), "EMP" + ZeroPad(i, 2)));
    // Wages differ by employee so that a missing or swapped row shows. The total for n employees
    // is 1000n + n(n + 1)/2: 8 make 8,036 and 21 make 21,231.
    ytd.push_back(StateYear({1000.0 + i}));
  }
  company.SetEmployees(employees, ytd);
}

// The listing row of EMPnn on a DE-3B page.
std::string De3bRow(int i) {
  return " 123-45-6789    P. EMP" + ZeroPad(i, 2) + Spaces(17) + "13" + Spaces(9) + "1,0" +
         ZeroPad(i, 2) + ".00";
}

// The page header of a DE-3B page; page 1 carries the page count and M3.
std::vector<std::string> De3bHeader(const std::string& quarter_line) {
  // The header is 20 lines long, 4 + 1 + 1 + 4 + 6 + 1 + 3, so the first listing row stands at
  // index 20 of a page. Tests below use that offset directly.
  std::vector<std::string> h(4, "");
  h.push_back("            123-4567-8        X");
  h.push_back("");
  for (const char* line : {" ORCHARD SUPPLY CO", " 100 MAIN ST", " FRESNO, CA 93701", " USA"})
    h.push_back(line);
  h.insert(h.end(), 6, "");
  h.push_back(quarter_line);
  h.insert(h.end(), 3, "");
  return h;
}

struct Printout {
  std::vector<std::string> de3;
  std::vector<std::string> de3b;
  int openings = 0;
};

// Runs PrintDe3 for quarter 1 with scripted keys and splits the output after the first line that
// ends in a form feed, which closes the DE-3. What follows, test pages included, goes to de3b.
// Pass keys_left to learn how many keys were never read.
Printout Quarter1(ReportCompany& company, const std::string& keys, std::size_t* keys_left = nullptr) {
  ReportRun r(company, keys);
  PrintDe3(r.io, 1);
  EXPECT_FALSE(r.printer.is_open());
  if (keys_left) *keys_left = r.keyboard.remaining();
  Printout p;
  const std::string& out = r.Output();
  // The length is given because a plain C string would end at the first NUL and leave the probe
  // empty.
  const std::string probe("\0\0", 2);
  // Each opening of the printer shows as one pair of NULs in the output; stepping by 2 keeps a
  // pair from being counted twice.
  for (std::size_t at = 0; (at = out.find(probe, at)) != std::string::npos; at += 2) ++p.openings;
  const std::vector<std::string> lines = PrintedLines(out);
  std::size_t i = 0;
  while (i < lines.size() && (lines[i].empty() || lines[i].back() != '\f')) p.de3.push_back(lines[i++]);
  if (i < lines.size()) p.de3.push_back(lines[i++]);
  p.de3b.assign(lines.begin() + static_cast<long>(i), lines.end());
  return p;
}

// Eight is the largest listing that fits on the DE-3: the printer is opened once, the P stays
// unread and no DE-3B follows.
TEST(De3Listing, EightEmployeesStandOnTheDe3) {
  ReportCompany company;
  SetListed(company, 8);
  std::size_t keys_left = 0;
  const Printout p = Quarter1(company, "P", &keys_left);
  EXPECT_EQ(p.openings, 1);
  EXPECT_EQ(keys_left, 1u);
  EXPECT_TRUE(p.de3b.empty());
  ASSERT_EQ(p.de3.size(), 62u);
  for (int i = 0; i < 8; ++i) {
    // Rows begin at index 45 and take two lines each, so the eighth is at 59 and its empty line at
    // 60, just before the M3 line.
    EXPECT_EQ(p.de3[45 + 2 * i], "                    123-45-6789    P. EMP0" + std::to_string(i + 1) +
                                     Spaces(17) + "13" + Spaces(8) + "1,00" +
                                     std::to_string(i + 1) + ".00");
    EXPECT_EQ(p.de3[46 + 2 * i], "");
  }
  EXPECT_EQ(p.de3[61], "                     M3 Total of this page or of DE-3B's attached     8,036.00\f");
}

// One DE-3B page of a listing: EMPfirst to EMPlast, then the footer lines
// with the page total and the page number.
struct De3bPage {
  int first, last;
  std::string quarter_line;  // on page 1 with the page count and the M3 total
  std::string total, number;
};

// The page as printed: the listing rows, then on a part-filled page the
// empty rows before the footer, on a full page an empty line after it.
std::vector<std::string> De3bPageLines(const De3bPage& page) {
  std::vector<std::string> lines = De3bHeader(page.quarter_line);
  for (int i = page.first; i <= page.last; ++i) {
    lines.push_back(De3bRow(i));
    lines.push_back("");
  }
  const int rows = page.last - page.first + 1;
  // A page has room for 20 rows of two lines. With 9 rows, 22 empty lines follow and the page has
  // 20 + 18 + 22 + 2 = 62 lines; with 20 rows nothing is filled in, and the extra line at the end
  // makes 63.
  lines.insert(lines.end(), static_cast<std::size_t>(2 * (20 - rows)), "");
  lines.push_back(page.total);
  lines.push_back(page.number);
  if (rows == 20) lines.push_back("");
  return lines;
}

// More than eight employees: the DE-3 lists none and carries their total on
// its M3 line, and the DE-3B forms list them, twenty to a page. A part-filled
// page's footer stands four columns further right than a full page's.
TEST(De3Listing, MoreThanEightEmployeesGoOnDe3bPagesOfTwenty) {
  struct Case {
    int employees;
    std::string m3;
    std::vector<De3bPage> pages;
  };
  const std::string m3 = "                     M3 Total of this page or of DE-3B's attached";
  // The counts sit on the edges: 9 is the first to leave the DE-3, 20 fills one page without
  // starting a second, and 21 puts a single row on page 2. For 21, page 1 has the grand total
  // 21,231.00 in its header but only its own 20,210.00 in the footer.
  const std::vector<Case> cases = {
      {9,
       m3 + "     9,045.00\f",
       {{1, 9, "      03/31/89" + Spaces(22) + "1" + Spaces(13) + "9,045.00",
         Spaces(56) + "9,045.00", Spaces(75) + "1"}}},
      {20,
       m3 + "    20,210.00\f",
       {{1, 20, "      03/31/89" + Spaces(22) + "1" + Spaces(12) + "20,210.00",
         Spaces(51) + "20,210.00", Spaces(71) + "1"}}},
      {21,
       m3 + "    21,231.00\f",
       {{1, 20, "      03/31/89" + Spaces(22) + "2" + Spaces(12) + "21,231.00",
         Spaces(51) + "20,210.00", Spaces(71) + "1"},
        {21, 21, "      03/31/89", Spaces(56) + "1,021.00", Spaces(75) + "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.employees) + " employees");
    ReportCompany company;
    SetListed(company, c.employees);
    std::size_t keys_left = 0;
    const Printout p = Quarter1(company, "P", &keys_left);
    // One opening is for the DE-3 and one for the forms, whose alignment dialogue uses up the P.
    EXPECT_EQ(p.openings, 2);
    EXPECT_EQ(keys_left, 0u);
    ASSERT_EQ(p.de3.size(), 62u);
    for (std::size_t i = 45; i < 61; ++i) EXPECT_EQ(p.de3[i], "") << i;
    EXPECT_EQ(p.de3[61], c.m3);

    // Each later page starts with a form feed; the last ends with one.
    std::vector<std::string> expected;
    for (const De3bPage& page : c.pages) {
      if (!expected.empty()) expected.push_back("\f");
      const std::vector<std::string> lines = De3bPageLines(page);
      expected.insert(expected.end(), lines.begin(), lines.end());
    }
    expected.push_back("\f");
    EXPECT_EQ(p.de3b, expected);
  }
}

TEST(De3Listing, AlignmentTestPageBeforeTheForms) {
  ReportCompany company;
  SetListed(company, 9);
  std::size_t keys_left = 1;
  // The x and the blank print a test page each, and the lower-case p starts the forms.
  const Printout p = Quarter1(company, "x p", &keys_left);
  EXPECT_EQ(keys_left, 0u);
  // Twelve lines, so two test pages fill indexes 0 to 23 and the first form starts at 24. The
  // account line is at index 4 on both, which lets a test page show where the form will print.
  const std::vector<std::string> test_page = {
      "", "", "", "", "            123-4567-8        X", "", "WHEN YOUR EMPLOYER ACCOUNT",
      "NUMBER IS PROPERLY PRINTED", "IN BOX B, AND BOX 1 IS", "CHECKED, PRESS 'P' TO PRINT",
      "DE-3B(S).", "\f"};
  ASSERT_GE(p.de3b.size(), 24u);
  EXPECT_EQ(std::vector<std::string>(p.de3b.begin(), p.de3b.begin() + 12), test_page);
  EXPECT_EQ(std::vector<std::string>(p.de3b.begin() + 12, p.de3b.begin() + 24), test_page);
  EXPECT_EQ(p.de3b[24 + 4], "            123-4567-8        X");
  EXPECT_EQ(p.de3b[24 + 20], De3bRow(1));
}

TEST(QuarterEndRun, PrintsThe941ThenTheDe3AndTheDe3bForms) {
  ReportCompany company;
  SetListed(company, 9);
  // The 1 picks quarter 1 on the menu and the P answers the DE-3B dialogue, since nine employees
  // are too many for the DE-3. No year-end report is called, so the table can stay empty.
  auto run = RunTaxforms(company, "1P", YearEndReports{});
  EXPECT_EQ(run->status, kExitOk);
  EXPECT_EQ(run->keyboard.remaining(), 0u);
  EXPECT_EQ(run->starter.started.size(), 1u);
  const std::vector<std::string> lines = PrintedLines(run->Output(company.common));
  // The 941 page (62 lines), the DE-3 (62), the DE-3B page (63).
  ASSERT_EQ(lines.size(), 62u + 62u + 63u);
  EXPECT_EQ(lines[7], "                     FEDERAL FORM 941 (Facsimile)");
  EXPECT_EQ(lines[24], "  1a Number of employees in the pay period that includes March 12th         9");
  EXPECT_EQ(lines[61], "\f");
  EXPECT_EQ(lines[63], "                       DE-3 Quarterly Contribution Return");
  // Two pages of 62 lines and 20 header lines come before EMP01. The DE-3B page counts 63 because
  // its closing form feed is a line of its own.
  EXPECT_EQ(lines[62 + 62 + 20], De3bRow(1));
}

}  // namespace
}  // namespace payroll::testing
