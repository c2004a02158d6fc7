// A run that does not reach its commit stores nothing: refused at the
// confirmation, ended there by the end of the keys, refused by its check or
// killed at the confirmation prompt, it leaves every company file as it
// was, there or not there, byte for byte. Only the work copies change.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "frame/numbers.h"
#include "run_fixture.h"
#include "tools/menu/main_menu.h"

namespace payroll::testing {
namespace {

// A company one confirmed run into the quarter: its cheque history, net-pay
// list, ledger file, department history and cheque-number note are those of
// that run; the next pay input is waiting, and the run starts with the next
// cheque number, as the menu gives it.
void SetUpCompanyAfterARun(Company& company) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00", "01"), Hourly("2", "BIRCH", "12.00", "02")},
                       {EarlierYtd("1000"), EarlierYtd("500")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("2", "30")});
  company.SetUp(10);
  const auto first = RunPayroll(company, "yP");
  ASSERT_EQ(first->status, kExitOk) << first->err;
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "38"), Hours("2", "40")});
  company.common.ChequeNumber = menu::NextRunChequeNumber(ReadHandOver(company.handover()));
}

// Every file of the company folder, bytes and all, but the work copies,
// which every run writes. The hand-over file (in the folder in these tests)
// is the menu's channel, not a company file: a refused run hands a cheque
// number back through it. The menu program is the fixture's stand-in.
std::map<std::string, std::string> CompanyFolder(const Company& company) {
  auto files = company.Snapshot();
  for (const char* f : {"1234.WRK", "1234.BAK", "run.blk", "1989MENU.EXE"}) files.erase(f);
  return files;
}

// Starts the real payrun on the company with a keyboard that never sends a
// key, waits until the screen shows `text` and kills it with SIGKILL; fails
// the test when the text does not come or payrun ends on its own.
void KillPayrunWhenShown(const std::string& bin, Company& company, std::string_view text,
                         const std::string& printers) {
  company.common.ProgramPath = bin;
  company.common.ReportPrinterDevice = printers + "/REPORT.PRN";
  company.common.ChequePrinterDevice = printers + "/CHEQUES.PRN";
  WriteHandOver(company.handover(), company.common);
  int keys[2], screen[2];
  ASSERT_EQ(::pipe(keys), 0);
  ASSERT_EQ(::pipe(screen), 0);
  const std::string program = bin + "payrun", handover = company.handover();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(keys[0], 0);
    ::dup2(screen[1], 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::execl(program.c_str(), program.c_str(), handover.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(keys[0]);
  ::close(screen[1]);
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{screen[0], POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(screen[0], buf, sizeof buf);
    if (n <= 0) break;
    shown.append(buf, static_cast<std::size_t>(n));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(keys[1]);
  ::close(screen[0]);
  EXPECT_NE(shown.find(text), std::string::npos) << "payrun never showed \"" << text << "\"";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "payrun ended on its own";
}

constexpr std::string_view kNewTaxYearNotice =
    "NEW TAX YEAR: NO TAX DEPOSIT FILE WAS FOUND, THE YEAR TO DATE STARTS AT ZERO";

TEST(StoresNothing, ARunThatDoesNotReachItsCommitLeavesEveryCompanyFileAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Company&)> change;  // before the run, after the first
    const char* keys;
    int status;
    bool killed_at_prompt = false;  // the real program, killed with SIGKILL
  };
  const auto no_tax = [](Company& c) { c.files().Remove(CompanyFile::kTaxAccumulator); };
  const Case cases[] = {
      {"n at the confirmation", [](Company&) {}, "n", kExitOk},
      {"end of input at the confirmation", [](Company&) {}, "", kExitEndOfInput},
      {"a new tax year (no .TAX) refused at the confirmation", no_tax, "n", kExitOk},
      {"a cheque history ending in a piece of a record, refused at the confirmation",
       [](Company& c) { std::ofstream(c.dir / "1234.CHK", std::ios::app) << "x"; }, "n",
       kExitOk},
      {"refused by the check (an unknown employee)",
       [](Company& c) { c.SetInput(CompanyFile::kPayroll, {Hours("1", "38"), Hours("9", "8")}); },
       "k", kExitOk},
      {"a new tax year killed at the confirmation prompt", no_tax, "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company company;
    SetUpCompanyAfterARun(company);
    c.change(company);
    const auto before = CompanyFolder(company);
    ASSERT_TRUE(before.contains("1234.NET") && before.contains("000001.GL") &&
                before.contains("1234.DPT") && before.contains("1234.LCN"));
    if (c.killed_at_prompt) {
      ScratchDir printers;
      KillPayrunWhenShown(std::string(PAYROLL_BINARY_DIR) + "/", company,
                          "any other key to abort...", printers.dir());
    } else {
      const auto r = RunPayroll(company, c.keys);
      EXPECT_EQ(r->status, c.status) << r->err;
      EXPECT_TRUE(r->cheque.empty());
      if (!company.files().Exists(CompanyFile::kTaxAccumulator)) {
        ASSERT_FALSE(r->at_keys.empty());
        const MemoryScreen& asked = r->at_keys.back();
        EXPECT_EQ(TrimRight(asked.RowText(24)), "  " + std::string(kNewTaxYearNotice));
        EXPECT_EQ(asked.Cell(24, 3).fg, 14);  // the highlight colour of "COL"
      }
    }
    EXPECT_EQ(CompanyFolder(company), before);
  }
}

// A run refused at the confirmation leaves fresh work copies too, as after
// every run that stores nothing.
TEST(StoresNothing, ARefusedNewTaxYearLeavesTheWorkCopiesEqualToTheMasters) {
  Company company;
  SetUpCompanyAfterARun(company);
  company.files().Remove(CompanyFile::kTaxAccumulator);
  const auto r = RunPayroll(company, "n");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  const auto files = company.Snapshot();
  EXPECT_EQ(files.at("1234.BAK"), files.at("1234.YTD"));
  EXPECT_EQ(files.at("1234.WRK"), files.at("1234.EMP"));
}

}  // namespace
}  // namespace payroll::testing
