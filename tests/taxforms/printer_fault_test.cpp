// A report printer that never comes back: Esc at the off-line prompt ends
// taxforms with the fatal stop; no form is printed, the menu is not started
// and no company file changes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/taxforms_fixture.h"
#include "taxforms/yearend/earnings_report.h"

namespace payroll::testing {
namespace {

std::map<std::string, std::string> CompanyFileBytes(const ReportCompany& company) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(company.dir.path()))
    if (e.path().filename().string().rfind("1234.", 0) == 0)
      files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

void SetUpCompany(ReportCompany& company) {
  YtdRecord y = ZeroYtd();
  Num(y.GrossQ[0], "1000");
  Num(y.GrossYtd, "1000");
  company.SetEmployees({Worker("1", "ADAMS")}, {y});
  company.SetTaxRecord(company.NewTaxRecord());
}

TEST(PrinterNeverBack, EscAtTheOfflinePromptStopsTaxforms) {
  // The quarter-end forms ("1": quarter 1) and the earnings report.
  for (const auto& [selector, keys] : std::vector<std::pair<double, std::string>>{
           {1, "1x\x1b"}, {3, "x\x1b"}}) {
    ReportCompany company;
    SetUpCompany(company);
    company.common.ReportSelector = selector;
    const auto before = CompanyFileBytes(company);
    auto run = std::make_unique<ProgramRun>();
    run->printers.fail_next = 1 << 30;
    run->keyboard = ScriptedKeyboard(keys);
    WriteHandOver(company.handover(), company.common);
    YearEndReports reports;
    reports.earnings = PrintEarningsReport;
    run->status = RunTaxformsProgram(
        company.common, company.handover(),
        {run->screen, run->keyboard, run->printers, run->starter, run->err}, reports);
    EXPECT_EQ(run->status, kExitFatal) << selector << run->err.str();
    EXPECT_EQ(run->keyboard.remaining(), 0u) << selector;
    EXPECT_TRUE(run->starter.started.empty()) << selector;
    EXPECT_EQ(run->screen.RowUtf8(2),
              std::string(17, ' ') + "*** FATAL ERROR 57 OCCURRED - CALL SUPPORT ***")
        << run->screen.Dump();
    EXPECT_NE(run->err.str().find("stopped with Esc at the off-line prompt"), std::string::npos)
        << run->err.str();
    EXPECT_EQ(run->Output(company.common), "") << selector;
    EXPECT_EQ(CompanyFileBytes(company), before) << selector;
  }
}

TEST(PrinterNeverBack, TaxformsOnDevFullEndsAtEsc) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ReportCompany company;
  SetUpCompany(company);
  company.common.ProgramPath = bin;
  company.common.ReportSelector = 3;
  company.common.ReportPrinterDevice = "/dev/full";
  WriteHandOver(company.handover(), company.common);
  const auto before = CompanyFileBytes(company);

  const std::string cmd = "printf 'x\\033' | " + bin + "taxforms " + company.handover() + " > " +
                          company.dir.prefix() + "out.txt 2> " + company.dir.prefix() + "err.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitFatal);
  const std::string err = ReadBytes(company.dir.prefix() + "err.txt");
  EXPECT_NE(err.find("taxforms: stopped by fatal error 57 (the printer \"/dev/full\""),
            std::string::npos)
      << err;
  EXPECT_EQ(ReadBytes(company.dir.prefix() + "out.txt").find("Earnings report"), std::string::npos)
      << "the menu was started";
  EXPECT_EQ(CompanyFileBytes(company), before);
}

}  // namespace
}  // namespace payroll::testing
