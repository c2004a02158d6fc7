// The DE-43 reconciliation: who is reported, the W-2 side against the
// quarterly returns, the page, and the run that prints nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "taxforms/yearend/de43.h"
#include "tests/support/taxforms_fixture.h"

namespace payroll::testing {
namespace {

// The amounts are text, as Num takes them, and default to "0", so a case spells out only what it
// needs. The year's tax is a value of its own and may differ from the sum of the quarters.
struct StateTaxYear {
  const char* contractor = "";
  const char* gross = "0";
  std::array<const char*, 4> quarters = {"0", "0", "0", "0"};
  const char* year = "0";
};

EmployeeYear RecordOf(const StateTaxYear& a) {
  // Every record starts as employee 1, ADAMS. Callers that need different people have to change
  // the name afterwards.
  EmployeeYear e{1, Worker("1", "ADAMS"), ZeroYtd()};
  Txt(e.employee.ContractorFlag, a.contractor);
  Num(e.ytd.GrossYtd, a.gross);
  for (std::size_t k = 0; k < 4; ++k) Num(e.ytd.StateTaxQ[k], a.quarters[k]);
  Num(e.ytd.StateTaxYtd, a.year);
  return e;
}

TEST(De43Totals, ReportedRecordsAndTheW2Side) {
  struct Case {
    const char* what;
    StateTaxYear record;
    long reported, w2_count;
    double line_1;
    std::array<double, 4> quarters;
    double total_e;
  };
  // In the second case the quarters add up to 10 + 20 + 30 + 40 = 100 while the year field says
  // 150. Both values must survive, since the page exists to show such a gap.
  const Case cases[] = {
      {"an employee with a gross", {"", "20000", {"100", "200", "300", "400.5"}, "1000.5"},
       1, 1, 1000.5, {100, 200, 300, 400.5}, 1000.5},
      {"quarters that do not add up: E is their sum, line 1 the year's",
       {"", "9000", {"10", "20", "30", "40"}, "150"}, 1, 1, 150, {10, 20, 30, 40}, 100},
      {"a negative gross: on the quarterly returns, no W-2",
       {"", "-50", {"10", "0", "0", "0"}, "10"}, 1, 0, 0, {10, 0, 0, 0}, 10},
      {"a gross of zero", {"", "0", {"7", "0", "0", "0"}, "7"}, 0, 0, 0, {0, 0, 0, 0}, 0},
      {"a contractor", {"1", "5000", {"99", "0", "0", "0"}, "99"}, 0, 0, 0, {0, 0, 0, 0}, 0},
      {"a contractor flag other than 1", {"0", "500", {"5", "0", "0", "0"}, "5"},
       1, 1, 5, {5, 0, 0, 0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<EmployeeYear> one = {RecordOf(c.record)};
    const De43Totals t = TotalsOfDe43(one);
    EXPECT_EQ(t.reported, c.reported);
    EXPECT_EQ(t.w2_count, c.w2_count);
    EXPECT_DOUBLE_EQ(t.w2_state_tax, c.line_1);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(t.quarter_state_tax[k], c.quarters[k]);
    EXPECT_DOUBLE_EQ(t.TotalE(), c.total_e);
  }
}

class De43Test : public ::testing::Test {
 protected:
  // ADAMS gets a W-2; BAKER's negative gross was on the quarterly returns
  // but gets no W-2; CARR is a contractor; DAVIS has no gross.
  void SetUp() override {
    const std::vector<StateTaxYear> years = {
        {"", "20000", {"100", "200", "300", "400.5"}, "1000.5"},
        {"", "-50", {"10", "0", "0", "0"}, "10"},
        {"1", "5000", {"99", "0", "0", "0"}, "99"},
        {"", "0", {"7", "0", "0", "0"}, "7"},
    };
    // The names match the years by position, so both lists must keep the same order and length.
    const char* names[] = {"ADAMS", "BAKER", "CARR", "DAVIS"};
    std::vector<EmployeeRecord> employees;
    std::vector<YtdRecord> ytd;
    for (std::size_t i = 0; i < years.size(); ++i) {
      EmployeeYear e = RecordOf(years[i]);
      // The field is copied from a record that Worker built, so it has the same form as other last
      // names in the tests. The employee number stays 1.
      e.employee.LastName = Worker("1", names[i]).LastName;
      employees.push_back(e.employee);
      ytd.push_back(e.ytd);
    }
    company.SetEmployees(employees, ytd);
  }
  ReportCompany company;
};

// Each amount by hand: line 1 is ADAMS's 1000.50 alone; A is ADAMS's 100
// and BAKER's 10; E the sum of A to D, 1010.50, so line 3 shows BAKER's 10
// reported without a W-2. One W-2 form.
TEST_F(De43Test, PrintsTheReconciliationPage) {
  // The amounts left out would be easy to spot: with CARR's 99 and DAVIS's 7, line A would show
  // 216.00 instead of 110.00.
  ReportRun run(company);
  PrintDe43(run.io);
  const std::vector<std::string> expected = {
      "",
      "                                 FORM DE-43",
      "                                 (Facsimile)",
      "", "", "", "",
      "                                                    YEAR 1989",
      "", "", "",
      "     ORCHARD SUPPLY CO       State employer # 123-4567-8",
      "     100 MAIN ST",
      "     FRESNO, CA 93701",
      "     USA",
      "",
      "                                               Federal id # 94-1234567",
      "", "", "", "", "", "", "",
      "   1. Total income tax withheld as reported on forms W-2       1,000.50",
      "", "", "", "", "",
      "   2. California personal income tax, as reported on your Quarterly returns",
      "            MAR 31 (A)        110.00",
      "           JUNE 30 (B)        200.00",
      "           SEPT 30 (C)        300.00",
      "            DEC 31 (D)        400.50",
      "                                             TOTAL (E)         1,010.50",
      "", "", "",
      "   3. Subtract line 2e from line 1                        _____________",
      "", "", "", "",
      "   5. Number of W-2 forms enclosed            1",
      "",
      "      Number of W-2 forms on magnetic tape    0",
      "                                                       Total W-2's    1",
      "\f",
  };
  // The lists are compared whole, so a missing blank line or form feed fails just as a wrong
  // amount does.
  EXPECT_EQ(PrintedLines(run.Output()), expected);
  EXPECT_FALSE(run.printer.is_open());
}

TEST_F(De43Test, NobodyWithAGrossPrintsNothingAndLeavesThePrinterAlone) {
  EmployeeYear contractor = RecordOf({"1", "5000", {"99", "0", "0", "0"}, "99"});
  EmployeeYear no_gross = RecordOf({"", "0", {"7", "0", "0", "0"}, "7"});
  // These two records take the place of the four from SetUp. A contractor and an employee without
  // a gross are both unreported, so no page is due.
  company.SetEmployees({contractor.employee, no_gross.employee},
                       {contractor.ytd, no_gross.ytd});
  ReportRun run(company);
  PrintDe43(run.io);
  EXPECT_TRUE(run.printers.output().empty());
  // Empty output alone could also come from a printer that was opened and then not used. Zero
  // attempts shows that it was never tried.
  EXPECT_EQ(run.printers.attempts(), 0);
}

TEST_F(De43Test, ReadsTheEmployeeCountAgainAndRefusesAShortFile) {
  // The run is set up while the files still agree, and the control record is changed afterwards.
  // The error can therefore only come up if PrintDe43 reads the count itself.
  ReportRun run(company);
  // The control record now says five employees; the files hold four.
  company.files().WriteControlRecord(1, 5, "");
  EXPECT_THROW(PrintDe43(run.io), PayrollError);
  // The error has to come before the printer is touched, so that no partial page is left behind.
  EXPECT_EQ(run.printers.attempts(), 0);
}

}  // namespace
}  // namespace payroll::testing
