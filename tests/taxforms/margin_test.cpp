// The report margin belongs to the payroll pages: no line of any form or
// report of taxforms starts with it.
#include <gtest/gtest.h>

#include <string>

#include "taxforms/yearend/de43.h"
#include "taxforms/yearend/earnings_report.h"
#include "taxforms/yearend/form1099.h"
#include "taxforms/yearend/form940.h"
#include "taxforms/yearend/w2.h"
#include "tests/support/taxforms_fixture.h"

namespace payroll::testing {
namespace {

TEST(TaxformsMargin, NoFormOrReportPrintsTheReportMargin) {
  ReportCompany company;
  // The margin is a word that none of the expected titles contain, so finding it in the output can
  // only mean that a page printed the margin.
  company.common.ReportMargin = "MARGIN";
  std::vector<EmployeeRecord> employees;
  std::vector<YtdRecord> ytd;
  for (int i = 1; i <= 10; ++i) {  // more than a DE-3 holds: DE-3B forms too
    employees.push_back(Worker(std::to_string(i), "WORKER"));
    YtdRecord y = ZeroYtd();
    Num(y.GrossQ[0], "1000");
    Num(y.GrossYtd, "1000");
    ytd.push_back(y);
  }
  // One contractor among the ten gives the 1099 forms somebody to report, while nine employees
  // remain for the others.
  Txt(employees[9].ContractorFlag, "1");
  company.SetEmployees(employees, ytd);
  const YearEndReports reports{PrintW2Forms, Print1099Forms, PrintW3,
                               PrintDe43,    PrintForm940,   PrintEarningsReport};
  const std::string down = keys::kDown, enter = keys::kEnter;
  struct Case {
    double selector;
    std::string keys;
    // Each title must turn up in the output. Without that, a form that was skipped would pass the
    // margin check unnoticed.
    std::vector<std::string> titles;  // of the forms printed
  };
  for (const Case& c : {Case{1, "1P", {"FEDERAL FORM 941", "DE-3 Quarterly", "P. WORKER"}},
                        Case{2, enter + "P" + down + enter + "P" + down + down + enter +
                                    down + down + down + enter + down + down + down + down +
                                    enter + keys::kUp + enter,
                             {"CA-SDI", " 94-1234567  123-45-6789", "W-3 (Facsimile)",
                              "FORM DE-43", "FORM 940"}},
                        Case{3, "", {"QUARTER & YTD EARNINGS REPORT"}}}) {
    company.common.ReportSelector = c.selector;
    auto run = RunTaxforms(company, c.keys, reports);
    EXPECT_EQ(run->status, kExitOk) << run->err.str();
    // A key left over would mean that the run ended before the script had walked through all its
    // prompts and menu choices.
    EXPECT_EQ(run->keyboard.remaining(), 0u);
    const std::string& out = run->Output(company.common);
    // An empty or broken-off output would not contain the margin either, so a minimum size is
    // required before its absence counts.
    EXPECT_GT(out.size(), 1000u) << c.selector;
    EXPECT_EQ(out.find("MARGIN"), std::string::npos) << c.selector;
    for (const std::string& title : c.titles)
      EXPECT_NE(out.find(title), std::string::npos) << title;
  }
}

}  // namespace
}  // namespace payroll::testing
