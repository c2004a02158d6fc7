// The programs themselves: paymenu starts payrun, which chains back to
// paymenu under its chain-target name.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "run_fixture.h"

namespace payroll::testing {
namespace {

TEST(Programs, MenuRunsAPayrollAndTheRunChainsBackToTheMenu) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  for (const char* p : {"paymenu", "payrun", "1989MENU.EXE"})
    if (!std::filesystem::exists(bin + p)) GTEST_SKIP() << bin << p << " is not built";
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  company.SetUp(10);
  company.files().WriteControlRecord(4, 10, "01041");
  company.common.ProgramPath = bin;
  company.common.ReportPrinterDevice = company.dir.prefix() + "REPORT.PRN";
  company.common.ChequePrinterDevice = company.dir.prefix() + "CHEQUES.PRN";
  company.common.ChequeNumber = "01041";  // the last one used
  WriteHandOver(company.handover(), company.common);

  // payrun reads "y" and "P"; the menu, started again, finds no more input.
  const std::string cmd = "printf 'yP' | " + bin + "paymenu " + company.handover() +
                          " --once payroll > " + company.dir.prefix() + "out.txt 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(company.dir.prefix() + "out.txt");
  EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), "    11 01042");
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01042");
  EXPECT_FALSE(company.files().Exists(CompanyFile::kPayroll));
  EXPECT_NE(ReadAll(company.dir.prefix() + "REPORT.PRN").find("CURRENT EARNINGS REGISTER"),
            std::string::npos);
  EXPECT_NE(ReadAll(company.dir.prefix() + "CHEQUES.PRN").find("01042"), std::string::npos);
  EXPECT_NE(ReadAll(company.dir.prefix() + "out.txt").find("1  Run payroll"), std::string::npos);
}

}  // namespace
}  // namespace payroll::testing
