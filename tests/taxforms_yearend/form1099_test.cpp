// The 1099 forms of the contractors: who gets one, the form, the page ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "taxforms/yearend/form1099.h"
#include "tests/support/taxforms_fixture.h"

namespace payroll::testing {
namespace {

// Tests the 1099 printing from the selection rule up to whole runs from the menu. Contractor and
// Gross build the two halves of a record, which SetEmployees takes as parallel lists paired by
// position. Print1099Forms then works through the files with scripted keys, where 'P' starts the
// forms and another key prints the alignment page first. The output is compared with kTestPage and
// EvansForm or by line count, at 10 lines for a test page and 23 for a form.
EmployeeRecord Contractor(std::string_view number, std::string_view last, std::string_view ssn) {
  EmployeeRecord e = Worker(number, last, ssn);
  Txt(e.ContractorFlag, "1");
  return e;
}

// Gross pay is the one figure these tests vary, so the rest of the record stays zero.
YtdRecord Gross(std::string_view gross) {
  YtdRecord y = ZeroYtd();
  Num(y.GrossYtd, gross);
  return y;
}

// The mask stands in the columns where a form prints the social security number, as the same line
// of EvansForm shows. The page ends with its own form feed, so the forms start on a fresh one.
const std::vector<std::string> kTestPage = {
    "",
    "",
    "IF THE FEDERAL ID AND SOCIAL",
    "SECURITY NUMBER FIELDS ARE",
    "PROPERLY ALIGNED, PRESS 'P'",
    "TO PRINT FORMS.",
    "",
    "",
    " 94-1234567  XXX-XX-XXXX",
    "\f",
};

// EVANS's form for 600.00, checked by hand.
std::vector<std::string> EvansForm() {
  std::vector<std::string> form = {
      "",
      "",
      " ORCHARD SUPPLY CO",
      " 100 MAIN ST",
      " FRESNO, CA 93701",
      " USA",
      "",
      " 94-1234567  555-66-7777",
      "",
      "",
      "",
      " PAT Q EVANS          ",
      "",
      " 1 ELM ST                 "
      "   "
      "      600.00",
      "",
      " FRESNO              ",
  };
  // These blanks belong to the form: 16 lines and 7 more make 23. Without them the next form on
  // the page would start too high.
  form.insert(form.end(), 7, "");
  return form;
}

// The limit includes 600 itself, and 599.99 is a cent short. The flag has to be exactly "1":
// blank, "0" and "2" are refused whatever the gross.
TEST(Form1099FiguresTest, ContractorsPaidAtLeast600) {
  struct Case {
    const char* flag;
    const char* gross;
    bool form;
  };
  const std::vector<Case> cases = {
      {"1", "600", true},   {"1", "600.01", true}, {"1", "45000", true},
      {"1", "599.99", false}, {"1", "0", false},   {"1", "-700", false},
      {" ", "5000", false}, {"0", "5000", false},  {"2", "5000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag + std::string(" ") + c.gross);
    EmployeeRecord e = Worker("1", "EVANS");
    Txt(e.ContractorFlag, c.flag);
    EXPECT_EQ(Gets1099({1, e, Gross(c.gross)}), c.form);
  }
}

TEST(Form1099Test, TestPageThenTheFormsOfTheSelectedContractors) {
  ReportCompany company;
  // FOX misses the limit by a cent and ADAMS is no contractor, so EVANS alone gets a form. In the
  // keys, 'a' brings one test page and 'P' the forms.
  company.SetEmployees({Contractor("1", "FOX", "111111111"), Worker("2", "ADAMS"),
                        Contractor("3", "EVANS", "555667777")},
                       {Gross("599.99"), Gross("5000"), Gross("600")});
  ReportRun r(company, "aP");
  Print1099Forms(r.io);
  std::vector<std::string> expected = kTestPage;
  const std::vector<std::string> evans = EvansForm();
  expected.insert(expected.end(), evans.begin(), evans.end());
  expected.push_back("\f");  // one form: the page is moved out
  EXPECT_EQ(PrintedLines(r.Output()), expected);
  EXPECT_EQ(r.Output().substr(0, 2), std::string("\0\0", 2));  // the probe
  EXPECT_FALSE(r.printer.is_open());
  EXPECT_EQ(r.screen.RowUtf8(19), "");
}

// Three forms fill a page, and a full page needs no form feed. For n = 4 that gives 4 x 23 = 92
// lines and one feed, 93; for n = 3 just 69. The single 'P' skips the test page, whose own form
// feed would upset the count.
TEST(Form1099Test, FormFeedOnlyAfterAPartPage) {
  for (int n : {0, 2, 3, 4}) {
    SCOPED_TRACE(n);
    ReportCompany company;
    const auto count = static_cast<std::size_t>(n);
    company.SetEmployees(std::vector<EmployeeRecord>(count, Contractor("1", "FOX", "111111111")),
                         std::vector<YtdRecord>(count, Gross("1000")));
    ReportRun r(company, "P");
    Print1099Forms(r.io);
    const bool feed = n % 3 != 0;
    const std::vector<std::string> lines = PrintedLines(r.Output());
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(23 * n + (feed ? 1 : 0)));
    // find returns the first form feed, so requiring it at the last byte also rules out one
    // between forms.
    EXPECT_EQ(r.Output().find('\f'), feed ? r.Output().size() - 1 : std::string::npos);
    EXPECT_FALSE(r.printer.is_open());
  }
}

TEST(Form1099Test, AShortFileStopsTheRunBeforeThePrinterOpens) {
  ReportCompany company;
  company.SetEmployees({Contractor("1", "FOX", "111111111")}, {Gross("1000")});
  // The control record claims two employees while the files hold one. Even the probe must not have
  // gone out when the error comes.
  company.files().WriteControlRecord(1, 2, "");
  ReportRun r(company, "P");
  EXPECT_THROW(Print1099Forms(r.io), PayrollError);
  EXPECT_TRUE(r.printers.output().empty());
}

TEST(Form1099Test, EachRunFromTheMenuPrintsTheSameAgain) {
  ReportCompany company;
  company.common.ReportSelector = 2;
  company.SetEmployees({Contractor("1", "EVANS", "555667777"), Contractor("2", "FOX", "1")},
                       {Gross("600"), Gross("2500")});
  const YearEndReports reports{{}, Print1099Forms, {}, {}, {}, {}};
  const std::string first = ExpectTheSameEachRun(
      company, reports, keys::kDown + keys::kEnter + "xP", keys::kUp + keys::kEnter);
  // 10 lines of test page, two forms of 23 and the form feed of the part page: 57.
  EXPECT_EQ(PrintedLines(first).size(), kTestPage.size() + 2 * 23 + 1);
}

}  // namespace
}  // namespace payroll::testing
