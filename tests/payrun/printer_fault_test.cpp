// A printer that never comes back: the off-line prompt repeats for every
// key but Esc, and Esc stops the run with the fatal stop before anything is
// committed, whether the report printer or the cheque printer is the one
// that is gone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "files/department.h"
#include "run_fixture.h"

namespace payroll::testing {
namespace {

// What a commit would change: the masters, the counts, the accumulators,
// the cheque history, the department history and the pay input it deletes.
// (The hand-over file takes the last cheque number used as soon as a form
// takes one, committed or not.)
std::map<std::string, std::string> CommittedFiles(const Company& company) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : company.Snapshot()) {
    for (const char* f : {"1234.EMP", "1234.YTD", "1234.KEY", "1234.TAX", "1234.CHK", "1234.DPT",
                          "1234.PAY", "1234.PRE"})
      if (name == f) files[name] = bytes;
  }
  return files;
}

void SetUpCompany(Company& company) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("2", "38")});
  company.SetUp(10);
  company.files().Open(CompanyFile::kDepartment).Write(1, Encode(DepartmentHeaderRecord{}));
  WriteHandOver(company.handover(), company.common);
}

TEST(PrinterNeverBack, EscAtTheOfflinePromptStopsTheRunAndCommitsNothing) {
  struct Case {
    std::string device;  // the printer that refuses every write
    std::string keys;    // "x" tries again once, Esc stops
  };
  for (const Case& c : std::vector<Case>{{"REPORT", "x\x1b"}, {"CHEQUE", "yPx\x1b"}}) {
    Company company;
    SetUpCompany(company);
    std::ofstream(MenuProgramPath(company.common)) << "menu";
    const auto before = CommittedFiles(company);
    MemoryPrinterOpener printers;
    printers.fail_device = c.device;
    printers.fail_next = 1 << 30;
    const auto r = RunPayroll(company, c.keys, &printers);
    EXPECT_EQ(r->status, kExitFatal) << c.device << r->err;
    EXPECT_EQ(r->keys_left, 0u) << c.device;
    EXPECT_TRUE(r->started.empty()) << "chained to the menu after a fatal stop";
    EXPECT_EQ(r->screen.RowUtf8(2), std::string(17, ' ') +
                                        "*** FATAL ERROR 57 OCCURRED - CALL SUPPORT ***")
        << r->screen.Dump();
    const std::string reason = r->screen.RowUtf8(3) + " " + r->screen.RowUtf8(4);
    EXPECT_NE(reason.find("the printer \"" + c.device + "\" takes no output"), std::string::npos)
        << r->screen.Dump();
    EXPECT_NE(r->err.find("stopped by fatal error 57"), std::string::npos) << r->err;
    EXPECT_EQ(CommittedFiles(company), before) << c.device;
  }
}

// The real program on a report printer that is a full device.
TEST(PrinterNeverBack, PayrunOnDevFullEndsAtEsc) {
  const std::string bin = std::string(PAYROLL_BINARY_DIR) + "/";
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Company company;
  company.common.ProgramPath = bin;
  company.common.ReportPrinterDevice = "/dev/full";
  company.common.ChequePrinterDevice = company.dir.prefix() + "CHEQUES.PRN";
  SetUpCompany(company);
  const auto before = CommittedFiles(company);

  const std::string out = company.dir.prefix() + "out.txt";
  const std::string cmd = "printf 'x\\033' | " + bin + "payrun " + company.handover() + " > " +
                          out + " 2> " + company.dir.prefix() + "err.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitFatal);
  const std::string err = ReadBytes(company.dir.prefix() + "err.txt");
  EXPECT_NE(err.find("payrun: stopped by fatal error 57 (the printer \"/dev/full\" takes no output"),
            std::string::npos)
      << err;
  EXPECT_EQ(ReadBytes(out).find("Run payroll"), std::string::npos) << "the menu was started";
  EXPECT_EQ(CommittedFiles(company), before);
}

}  // namespace
}  // namespace payroll::testing
