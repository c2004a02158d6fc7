// The programs themselves: paymenu starts taxforms for the quarter-end
// forms, which chains back to paymenu under its chain-target name.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/printouts_kept.h"
#include "tests/support/taxforms_fixture.h"

namespace payroll::testing {
namespace {

TEST(TaxformsProgram, MenuStartsTheQuarterFormsAndTheyChainBack) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  ReportCompany company;
  YtdRecord y = ZeroYtd();
  Num(y.GrossQ[0], "1000");
  Num(y.GrossYtd, "1000");
  company.SetEmployees({Worker("1", "ADAMS")}, {y});
  company.common.ProgramPath = bin;
  company.common.ReportSelector = 3;
  company.common.ReportPrinterDevice = company.dir.prefix() + "REPORT.PRN";
  WriteHandOver(company.handover(), company.common);

  // taxforms reads the quarter, "1"; the menu, started again, finds no more
  // input and quits.
  const std::string cmd = "printf '1' | " + bin + "paymenu " + company.handover() +
                          " --once quarter > " + company.dir.prefix() + "out.txt 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(company.dir.prefix() + "out.txt");
  EXPECT_EQ(ReadHandOver(company.handover()).ReportSelector, 1);
  // Its printout, kept by the menu it came back to.
  const std::string report = KeptPrintout(company.dir.prefix(), "REPORT.PRN");
  EXPECT_NE(report.find("FEDERAL FORM 941 (Facsimile)"), std::string::npos);
  EXPECT_NE(report.find("DE-3 Quarterly Contribution Return"), std::string::npos);
  EXPECT_NE(ReadBytes(company.dir.prefix() + "out.txt").find("4  Earnings report"),
            std::string::npos);
  EXPECT_TRUE(company.files().Exists(CompanyFile::kTaxAccumulator));
}

}  // namespace
}  // namespace payroll::testing
