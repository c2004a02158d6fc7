// The programs themselves: paymenu starts payrun, which chains back to
// paymenu under its chain-target name; their usage.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "run_fixture.h"
#include "tests/support/printouts_kept.h"

namespace payroll::testing {
namespace {

// One employee and these payroll entries, the programs and printer files of
// the build, the last cheque used 01041 in the control file and in the
// hand-over file, as the menu holds it.
void SetUpMenuCompany(Company& company, const std::string& bin,
                      const std::vector<PayInputRecord>& entries) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, entries);
  company.SetUp(10);
  company.files().WriteControlRecord(4, 10, "01041");
  company.common.ProgramPath = bin;
  company.common.ReportPrinterDevice = company.dir.prefix() + "REPORT.PRN";
  company.common.ChequePrinterDevice = company.dir.prefix() + "CHEQUES.PRN";
  company.common.ChequeNumber = "01041";
  WriteHandOver(company.handover(), company.common);
}

TEST(Programs, MenuRunsAPayrollAndTheRunChainsBackToTheMenu) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  Company company;
  SetUpMenuCompany(company, bin, {Hours("1", "40")});

  // payrun reads "y" and "P"; the menu, started again, finds no more input.
  const std::string cmd = "printf 'yP' | " + bin + "paymenu " + company.handover() +
                          " --once payroll > " + company.dir.prefix() + "out.txt 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(company.dir.prefix() + "out.txt");
  EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), "    11 01042");
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01042");
  EXPECT_FALSE(company.files().Exists(CompanyFile::kPayroll));
  // Its printouts, kept by the menu it came back to.
  EXPECT_FALSE(Exists(company.dir.prefix() + "REPORT.PRN"));
  EXPECT_NE(KeptPrintout(company.dir.prefix(), "REPORT.PRN").find("CURRENT EARNINGS REGISTER"),
            std::string::npos);
  EXPECT_NE(KeptPrintout(company.dir.prefix(), "CHEQUES.PRN").find("01042"), std::string::npos);
  EXPECT_NE(ReadBytes(company.dir.prefix() + "out.txt").find("1  Run payroll"), std::string::npos);
}

TEST(Programs, TheMenuReadsItsChoiceAloneAndLeavesTheRestToTheRunItStarts) {
  // The keys after the choice belong to payrun, as a terminal would give
  // them: the choice, a line end, then the run's keys; then the choice
  // again, with blanks and ended by Enter as a terminal sends it (CR).
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  for (const char* keys : {"1\nyP", "  payroll \ryP"}) {
    SCOPED_TRACE(keys);
    Company company;
    SetUpMenuCompany(company, bin, {Hours("1", "40")});
    const std::string out = company.dir.prefix() + "out.txt";
    const std::string cmd = "printf '" + std::string(keys) + "' | " + bin + "paymenu " +
                            company.handover() + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(out);
    EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), "    11 01042");
    EXPECT_FALSE(company.files().Exists(CompanyFile::kPayroll));
  }
}

TEST(Programs, ARefusedRunGoesBackToTheMenuAndWithoutTheMenuExitsAsRefused) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  Company company;
  SetUpMenuCompany(company, bin, {Hours("1", "40"), Hours("5", "8")});
  const auto before = company.Snapshot();

  // The key takes the refusal away; the menu, started again, finds no more
  // input and quits.
  const std::string out = company.dir.prefix() + "out.txt";
  const std::string cmd = "printf 'k' | " + bin + "paymenu " + company.handover() +
                          " --once payroll > " + out + " 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(out);
  const std::string said = ReadBytes(out);
  EXPECT_NE(said.find("PAYROLL NOT PROCESSED"), std::string::npos) << said;
  EXPECT_NE(said.find("employee number 5 matches no employee"), std::string::npos);
  EXPECT_EQ(CountOf(said, "1  Run payroll"), 1);  // shown by the menu started again
  auto after = company.Snapshot();
  // The lock file says who held the company last; it holds no company data.
  for (const char* f : {"out.txt", "run.blk", "1234.LCK"}) after.erase(f);
  auto expected = before;
  expected.erase("run.blk");
  EXPECT_EQ(after, expected);
  // The menu's next run starts with the same number again.
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01041");

  company.common.ProgramPath = company.dir.prefix() + "nowhere/";
  company.common.ChequeNumber = "01042";
  WriteHandOver(company.handover(), company.common);
  status = std::system(("printf 'k' | " + bin + "payrun " + company.handover() + " > " + out +
                        " 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitRefused) << ReadBytes(out);
  EXPECT_NE(ReadBytes(out).find("1989MENU.EXE not found"), std::string::npos) << ReadBytes(out);
}

TEST(Programs, HelpIsAShortUsageOnStandardOutput) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  ScratchDir dir;
  for (const char* p : {"payrun", "taxforms", "paymenu"}) {
    SCOPED_TRACE(p);
    const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
    const std::string cmd =
        "cd " + dir.dir() + " && " + bin + p + " --help > " + out + " 2> " + err + " < /dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string usage = ReadBytes(out);
    EXPECT_EQ(usage.rfind(std::string("usage: ") + p + " HAND-OVER-FILE", 0), 0u) << usage;
    EXPECT_NE(usage.find("Exit status: 0"), std::string::npos);
    EXPECT_LT(CountOf(usage, "\n"), 25);
    EXPECT_TRUE(ReadBytes(err).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("--help")));
  }
}

}  // namespace
}  // namespace payroll::testing
