// The quarter and year-to-date earnings report: the employee block, the
// termination line, the pages of six blocks and the pitch strings around
// the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "taxforms/yearend/earnings_report.h"
#include "tests/support/taxforms_fixture.h"
#include "tests/support/lines.h"

namespace payroll::testing {
namespace {

// Checks the earnings report at two levels: single employee blocks are built as lines and compared
// directly, while whole reports are printed through PrintEarningsReport and split back into lines.
// The page tests rest on fixed sizes, five heading lines and ten lines to a block, from which the
// line indexes follow. Other tests cover an empty year-to-date file, the order of screen and
// printer, and an employee master with too few records. Workers supplies numbered employees,
// starting at 1, for the tests that need several blocks.
std::vector<EmployeeRecord> Workers(int n) {
  std::vector<EmployeeRecord> out;
  for (int i = 1; i <= n; ++i) out.push_back(Worker(std::to_string(i), "WORKER"));
  return out;
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
long CountOf(const std::vector<std::string>& lines, std::string_view text) {
  return std::count_if(lines.begin(), lines.end(), [text](const std::string& line) {
    return line.find(text) != std::string::npos;
  });
}

// The quarters and the year are stored separately and deliberately disagree. FUTA wages are
// 1230.25 in Q1 but 0.00 for the year, and gross for the year is 100000, so a YTD row added up
// from the quarters would fail here.
TEST(EarningsBlock, NameTerminationAndTheFiveRows) {
  EmployeeRecord e = Worker("12", "ADAMS");
  Txt(e.TerminationDate, "03151989");
  YtdRecord y = ZeroYtd();
  Num(y.GrossQ[0], "1234.5");
  Num(y.FederalTaxQ[0], "100");
  Num(y.FicaQ[0], "92.71");
  Num(y.StateTaxQ[0], "20.5");
  Num(y.SdiQ[0], "11.1");
  Num(y.TipsQ[0], "3");
  Num(y.MealsQ[0], "4.25");
  Num(y.FutaWagesQ[0], "1230.25");
  Num(y.SuiWagesQ[0], "1234.5");
  Num(y.GrossQ[3], "-50");
  Num(y.GrossYtd, "100000");  // too wide for its field
  Num(y.SuiWagesYtd, "7000");

  // Each amount normally takes ten characters. The gross of 100000.00 does not fit, so it keeps
  // all its digits behind a % sign and takes twelve, which moves the rest of the YTD row two
  // places to the right.
  const std::vector<std::string> expected = {
      "         EMPLOYEE NUMBER:   12  PAT Q ADAMS          ",
      "    TERMINATED:  03-15-1989",
      "",
      "                  GROSS       FWT      FICA       SWT       SDI      TIPS      MEALS     "
      "FUTA       SUI   ",
      "           Q1   1234.50    100.00     92.71     20.50     11.10      3.00      4.25"
      "   1230.25   1234.50",
      "           Q2      0.00      0.00      0.00      0.00      0.00      0.00      0.00"
      "      0.00      0.00",
      "           Q3      0.00      0.00      0.00      0.00      0.00      0.00      0.00"
      "      0.00      0.00",
      "           Q4    -50.00      0.00      0.00      0.00      0.00      0.00      0.00"
      "      0.00      0.00",
      "          YTD  %100000.00      0.00      0.00      0.00      0.00      0.00      0.00"
      "      0.00   7000.00",
      "",
  };
  EXPECT_EQ(LinesOf(AddEarningsBlockLines, e, EarningsOf(y)), expected);
}

// The third and fourth characters alone decide. "03  1989" prints nothing despite its month and
// year, while "  01    " prints with both of those blank. Blanks inside a part are kept: "1 5 89
// " splits into "1 ", "5 " and "89  ".
TEST(EarningsBlock, TerminationLineOnlyWhenTheDayIsNotBlank) {
  struct Case {
    const char* date;  // MMDDYYYY as stored
    const char* line;
  } const cases[] = {
      {"        ", ""},
      {"03  1989", ""},
      {"03151989", "    TERMINATED:  03-15-1989"},
      {"  01    ", "    TERMINATED:    -01-    "},
      {"1 5 89  ", "    TERMINATED:  1 -5 -89  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EmployeeRecord e = Worker("1", "ADAMS");
    e.TerminationDate = c.date;
    // Index 1 exists in both outcomes: without a termination the line is empty, not left out, so
    // the block keeps its ten lines and the page arithmetic holds.
    EXPECT_EQ(LinesOf(AddEarningsBlockLines, e, EarningsOf(ZeroYtd()))[1], c.line);
  }
}

// Five heading lines and 6 x 10 block lines fill indexes 0 to 64, and block 6 starts at 5 + 5 x 10
// = 55. The form feed follows at 65, then the closing pitch string with no second form feed, which
// would push out a blank page.
TEST(EarningsReport, SixBlocksFillAPageWithoutAnotherFormFeed) {
  ReportCompany company;
  company.SetEmployees(Workers(6));
  ReportRun run(company);
  PrintEarningsReport(run.io);
  const std::vector<std::string> lines = PrintedLines(run.Output());
  ASSERT_EQ(lines.size(), 67u);
  EXPECT_EQ(lines[0], "\x0f" + std::string(45, ' ') + "ORCHARD SUPPLY CO");
  EXPECT_EQ(lines[1], std::string(45, ' ') + "100 MAIN ST");
  EXPECT_EQ(lines[2], std::string(45, ' ') + "QUARTER & YTD EARNINGS REPORT");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "         EMPLOYEE NUMBER:    1  PAT Q WORKER         ");
  EXPECT_EQ(lines[55], "         EMPLOYEE NUMBER:    6  PAT Q WORKER         ");
  EXPECT_EQ(lines[65], "\f");
  EXPECT_EQ(lines[66], "\x12");
  EXPECT_FALSE(run.printer.is_open());
}

// The second page starts at 66, so its block starts at 66 + 5 = 71 and ends at 80. This page is
// not full, so its form feed comes after the pitch string, in the reverse order of a full last
// page. The opening pitch string is not repeated in the second heading.
TEST(EarningsReport, SeventhBlockStartsAPageThatEndsAfterNormalPitch) {
  ReportCompany company;
  company.SetEmployees(Workers(7));
  ReportRun run(company);
  PrintEarningsReport(run.io);
  const std::vector<std::string> lines = PrintedLines(run.Output());
  ASSERT_EQ(lines.size(), 82u);
  EXPECT_EQ(lines[65], "\f");
  EXPECT_EQ(lines[66], std::string(45, ' ') + "ORCHARD SUPPLY CO");
  EXPECT_EQ(lines[71], "         EMPLOYEE NUMBER:    7  PAT Q WORKER         ");
  EXPECT_EQ(lines[80], "");
  EXPECT_EQ(lines[81], "\x12\f");
  EXPECT_EQ(CountOf(lines, "QUARTER & YTD EARNINGS REPORT"), 2);
}

// The control record is rewritten after the three employees are stored, and one of them is flagged
// as a contractor. Three blocks must still appear, because the report goes by the year-to-date
// records.
TEST(EarningsReport, EveryYtdRecordIsPrintedWhateverTheEmployeeCount) {
  ReportCompany company;
  std::vector<EmployeeRecord> employees = Workers(3);
  Txt(employees[1].ContractorFlag, "1");
  company.SetEmployees(employees);
  company.files().WriteControlRecord(1, 1, "");
  ReportRun run(company);
  PrintEarningsReport(run.io);
  EXPECT_EQ(CountOf(PrintedLines(run.Output()), "EMPLOYEE NUMBER:"), 3);
}

TEST(EarningsReport, EmptyYtdFileSendsOnlyThePitchStrings) {
  ReportCompany company;
  company.SetEmployees({});
  company.common.ReportSelector = 3;
  YearEndReports reports;
  reports.earnings = PrintEarningsReport;
  auto run = RunTaxforms(company, "", reports);
  EXPECT_EQ(run->status, kExitOk);
  // With no record there is no heading and no form feed either, just the opening and closing pitch
  // strings once the probe is taken off.
  EXPECT_EQ(WithoutProbe(run->Output(company.common)), "\x0f\x12");
  EXPECT_NE(run->screen.RowText(12).find("PRINTING YTD EARNINGS REPORT, PLEASE WAIT..."),
            std::string::npos);
  EXPECT_EQ(run->starter.started.size(), 1u);
}

// A screen that holds its drawing shows the message before the printer is
// given the report.
TEST(EarningsReport, PleaseWaitGoesToTheScreenBeforeThePrinterStarts) {
  ReportCompany company;
  company.SetEmployees(Workers(2));
  ReportRun run(company);
  struct WatchedScreen : MemoryScreen {
    // Must be assigned before the report runs, since calling an empty std::function throws.
    std::function<void()> flushed;
    void Flush() override { flushed(); }
  } screen;
  std::vector<std::pair<std::string, int>> flushes;  // row 12, printer writes
  screen.flushed = [&] { flushes.emplace_back(screen.RowText(12), run.printers.attempts()); };
  // Built by hand to put the watched screen in place of the run's own; the other parts still
  // belong to run, so its printer counter stays valid.
  ReportIo io{company.common, run.colors, screen,      run.keyboard,
              run.trap,       run.printer, run.company_files, run.io.employee_count};
  PrintEarningsReport(io);
  ASSERT_FALSE(flushes.empty());
  EXPECT_NE(flushes.front().first.find("PRINTING YTD EARNINGS REPORT, PLEASE WAIT..."),
            std::string::npos);
  EXPECT_EQ(flushes.front().second, 0);
  // Without this, the zero above would also hold for a report that never reached the printer.
  EXPECT_GT(run.printers.attempts(), 0);
}

TEST(EarningsReport, ShortEmployeeMasterStopsBeforeThePrinter) {
  ReportCompany company;
  company.SetEmployees(Workers(2));
  // A third year-to-date record with only two employees in the master. The mismatch has to be
  // found before the first printer attempt, so that no partial report is left on paper.
  company.files().Open(CompanyFile::kYtd).Write(3, Encode(ZeroYtd()));
  ReportRun run(company);
  EXPECT_THROW(PrintEarningsReport(run.io), PayrollError);
  EXPECT_EQ(run.printers.attempts(), 0);
}

}  // namespace
}  // namespace payroll::testing
