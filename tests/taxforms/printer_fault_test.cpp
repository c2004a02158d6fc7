// A report printer that never comes back: Esc at the off-line prompt ends
// taxforms with the fatal stop; no form is printed, the menu is not started
// and no company file changes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/taxforms_fixture.h"
#include "taxforms/yearend/earnings_report.h"

namespace payroll::testing {
namespace {

// Drives taxforms into a printer that cannot be written, twice inside the test process through
// RunTaxformsProgram and once as the built binary under a shell. In each run a small company is
// stored, the selector is put in the common block and the hand-over file is written before the
// program starts, since the run is given that file's path. The checks then look at the exit
// status, the output and whether the menu was started. Two of the tests also compare the bytes of
// the "1234." files before and after, leaving lock files out of the comparison. The last test
// swaps in an opener whose device refuses a chosen number of writes.
std::map<std::string, std::string> CompanyFileBytes(const ReportCompany& company) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(company.dir.path()))
    if (e.path().filename().string().rfind("1234.", 0) == 0 &&
        !IsLockFileName(e.path().filename().string()))
      files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// One employee whose gross for the year, 1000, lies wholly in the first quarter, so the quarter
// and year figures agree whichever report is selected.
void SetUpCompany(ReportCompany& company) {
  YtdRecord y = ZeroYtd();
  Num(y.GrossQ[0], "1000");
  Num(y.GrossYtd, "1000");
  company.SetEmployees({Worker("1", "ADAMS")}, {y});
  company.SetTaxRecord(company.NewTaxRecord());
}

// The x answers the first prompt and the printer fails again, so the Esc meets a second prompt.
// Both selectors must end the same way, though only the first one reads a quarter beforehand.
TEST(PrinterNeverBack, EscAtTheOfflinePromptStopsTaxforms) {
  // The quarter-end forms ("1": quarter 1) and the earnings report.
  for (const auto& [selector, keys] : std::vector<std::pair<double, std::string>>{
           {1, "1x\x1b"}, {3, "x\x1b"}}) {
    ReportCompany company;
    SetUpCompany(company);
    company.common.ReportSelector = selector;
    // Taken before the run so that the comparison at the end covers whatever the program did to
    // these files, including on its way out.
    const auto before = CompanyFileBytes(company);
    auto run = std::make_unique<ProgramRun>();
    // Over a thousand million failures, more than the run can use up, so no retry ever gets
    // through.
    run->printers.fail_next = 1 << 30;
    run->keyboard = ScriptedKeyboard(keys);
    WriteHandOver(company.handover(), company.common);
    YearEndReports reports;
    reports.earnings = PrintEarningsReport;
    run->status = RunTaxformsProgram(
        company.common, company.handover(),
        {run->screen, run->keyboard, run->printers, run->starter, run->err}, reports);
    EXPECT_EQ(run->status, kExitFatal) << selector << run->err.str();
    // Nothing left over shows that the x was read as well as the Esc; a run that stopped at the
    // first failure would leave a key behind.
    EXPECT_EQ(run->keyboard.remaining(), 0u) << selector;
    EXPECT_TRUE(run->starter.started.empty()) << selector;
    // The message is 46 characters long, so 17 blanks in front centre it on an 80-column row: 17 +
    // 46 + 17 = 80.
    EXPECT_EQ(run->screen.RowUtf8(2),
              std::string(17, ' ') + "*** FATAL ERROR 57 OCCURRED - CALL SUPPORT ***")
        << run->screen.Dump();
    EXPECT_NE(run->err.str().find("stopped with Esc at the off-line prompt"), std::string::npos)
        << run->err.str();
    EXPECT_EQ(run->Output(company.common), "") << selector;
    EXPECT_EQ(CompanyFileBytes(company), before) << selector;
  }
}

// The same stop with the real binary: Linux's /dev/full opens normally but refuses each write with
// ENOSPC, so the failure comes from the system and not from a test double.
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

  // The doubled backslash leaves \033 for the shell's printf, which turns it into Esc. A
  // pipeline's status is that of its last command, so the status read below belongs to taxforms
  // and not to printf.
  const std::string cmd = "printf 'x\\033' | " + bin + "taxforms " + company.handover() + " > " +
                          company.dir.prefix() + "out.txt 2> " + company.dir.prefix() + "err.txt";
  const int status = std::system(cmd.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so the test ends here if the shell was
  // killed by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitFatal);
  const std::string err = ReadBytes(company.dir.prefix() + "err.txt");
  EXPECT_NE(err.find("taxforms: stopped by fatal error 57 (the printer \"/dev/full\""),
            std::string::npos)
      << err;
  // "Earnings report" is also the text of a menu item, so its absence from the standard output
  // shows that no menu was drawn.
  EXPECT_EQ(ReadBytes(company.dir.prefix() + "out.txt").find("Earnings report"), std::string::npos)
      << "the menu was started";
  EXPECT_EQ(CompanyFileBytes(company), before);
}

// A printer file holds its output and writes it in large pieces; a disk
// that is full when it does is still reported as the off-line prompt. A key
// goes on (the probe is sent again and the report follows whole), Esc stops
// taxforms before the menu.
TEST(PrinterNeverBack, FullDiskBehindAHeldPrinterFileBringsUpThePrompt) {
  // The device holds references to the opener's members, so the text and both counters outlive it
  // and a device opened later carries on the same countdown. The opener must therefore outlive
  // each device it hands out.
  struct FullDiskFile : PrinterDevice {
    std::string& out;
    int& failures;
    int& writes;
    FullDiskFile(std::string& out, int& failures, int& writes)
        : out(out), failures(failures), writes(writes) {}
    bool IsFile() const override { return true; }
    int Write(std::string_view bytes) override {
      int error = 0;
      WriteCounted(bytes, error);
      return error;
    }
    // A write is taken whole or not at all. With failures at 1, the first call returns 0 with
    // ENOSPC and brings the count to 0, and the second appends all its bytes.
    std::size_t WriteCounted(std::string_view bytes, int& error) override {
      ++writes;
      // Set before the countdown, so that the error and the branch below are decided by the same
      // value; the last failure would otherwise report no error.
      error = failures > 0 ? ENOSPC : 0;
      if (failures > 0) {
        --failures;
        return 0;
      }
      out += bytes;
      return bytes.size();
    }
  };
  struct FullDiskOpener : PrinterOpener {
    std::string out;
    int failures = 0;
    int writes = 0;
    std::unique_ptr<PrinterDevice> Open(const PrinterTarget&, int&) override {
      return std::make_unique<FullDiskFile>(out, failures, writes);
    }
  };
  struct Case {
    int failures;
    std::string keys;
    int status;
  };
  // Filled by the case without failures, which must stay first in the list: the later cases are
  // compared with it.
  std::string whole;
  for (const Case& c : {Case{0, "", kExitOk}, Case{1, "x", kExitOk}, Case{1, "\x1b", kExitFatal}}) {
    SCOPED_TRACE(std::to_string(c.failures) + " " + c.keys);
    ReportCompany company;
    SetUpCompany(company);
    company.common.ReportSelector = 3;
    WriteHandOver(company.handover(), company.common);
    MemoryScreen screen;
    std::vector<std::string> row4;  // when each key is asked for
    // Passes the scripted keys on, but calls asked before each one, so the screen is seen as the
    // operator would see it when the key is wanted.
    struct Keys : Keyboard {
      ScriptedKeyboard keys;
      std::function<void()> asked;
      std::string ReadKey() override {
        asked();
        return keys.ReadKey();
      }
    } keys;
    keys.keys = ScriptedKeyboard(c.keys);
    keys.asked = [&] { row4.push_back(screen.RowUtf8(4)); };
    FullDiskOpener printers;
    printers.failures = c.failures;
    RecordingStarter starter;
    std::ostringstream err;
    YearEndReports reports;
    reports.earnings = PrintEarningsReport;
    EXPECT_EQ(RunTaxformsProgram(company.common, company.handover(),
                                 {screen, keys, printers, starter, err}, reports),
              c.status)
        << err.str();
    // The prompt is the first thing the operator is asked (Esc then
    // brings the fatal stop, which waits for a key of its own).
    ASSERT_EQ(row4.empty(), c.failures == 0);
    if (!row4.empty()) {
      EXPECT_NE(row4[0].find("Printer is off-line"), std::string::npos) << row4[0];
    }
    if (c.failures == 0) {
      whole = printers.out;
      // At most two writes for the whole report; line-by-line writing would need many more.
      EXPECT_LT(printers.writes, 3) << "the report was not held";
    }
    EXPECT_FALSE(whole.empty());
    // After a retry the output must equal the undisturbed report byte for byte, so nothing is lost
    // or sent twice. After Esc not one byte may have arrived.
    EXPECT_EQ(printers.out, c.status == kExitOk ? whole : "");
    EXPECT_EQ(starter.started.size(), c.status == kExitOk ? 1u : 0u);
    if (c.status == kExitFatal) {
      EXPECT_NE(err.str().find("No space left on device"), std::string::npos) << err.str();
    }
  }
}

}  // namespace
}  // namespace payroll::testing
