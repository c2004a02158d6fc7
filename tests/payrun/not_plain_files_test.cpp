// A pipe or a device in the place of a file a program reads is never waited
// on nor read without end: every program ends in time, naming the file and
// what it is, and changes nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "files/cheque.h"
#include "run_fixture.h"
#include "tests/support/child_program.h"

namespace payroll::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = std::string(PAYROLL_BINARY_DIR) + "/";
// Far more than any of these programs takes on the sanitizer build.
constexpr double kTimeLimit = 20;

// The regular files of the folder with their bytes: what a program could
// have changed (a pipe in it is not read). The hand-over file aside: a
// refused run hands back its number, the menu gives the next; and the
// printer file, which the menu keeps among its printouts.
std::map<std::string, std::string> RegularFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && !e.is_symlink() && !IsLockFileName(name) && name != "run.blk" &&
        name != "REPORT.PRN")
      files[name] = ReadBytes(e.path().string());
  }
  return files;
}

TEST(SpecialFiles, APipeOrADeviceForAFileAProgramReadsEndsItInTimeNamingTheFile) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  company.SetInput(CompanyFile::kPrepaid, {});
  company.SetUp(10);
  company.files().Open(CompanyFile::kChequeHistory).Write(10, Encode(ChequeRecord{}));
  const fs::path dir = company.dir.path();
  fs::create_directory(dir / "programs");
  company.common.ProgramPath = company.dir.prefix() + "programs/";  // no menu, no payrun
  company.common.ReportPrinterDevice = (dir / "REPORT.PRN").string();
  company.common.ChequePrinterDevice = (dir / "CHEQUES.PRN").string();
  company.common.ReportSelector = 1;  // taxforms: the quarter-end forms, which read .TAX
  WriteHandOver(company.handover(), company.common);
  WriteBytes((dir / "REPORT.PRN").string(), "a printer file\r\n");
  WriteBytes((dir / "000001.GL").string(), "     400.00\r\n");
  WriteBytes((dir / "1234.LCN").string(), "01000\n");
  WriteBytes((dir / "1234.NET").string(), std::string(4 * 9, ' '));
  WriteBytes((dir / "1234.DPT").string(), std::string(46, ' '));

  struct Case {
    std::vector<std::string> args;
    std::string keys;
    std::vector<std::string> files;  // each in turn a pipe, then a link to /dev/zero
    bool names = true;  // the output names it, and a device too (the menu leaves both to payrun)
  };
  const std::string handover = company.handover();
  const std::string paydata = kBin + "paydata";
  const Case cases[] = {
      {{kBin + "payrun", handover},
       "kk",
       {"1234.KEY", "1234.EMP", "1234.YTD", "1234.PAY", "1234.PRE", "1234.TAX", "1234.CHK",
        "1234.DPT", "1234.LCN", "1234.JNL", "1234.WRK", "1234.BAK", "1234.NET", "000001.GL"}},
      {{kBin + "taxforms", handover}, "1kk", {"1234.KEY", "1234.EMP", "1234.YTD", "1234.TAX"}},
      {{kBin + "paymenu", handover, "--once", "payroll"}, "", {"1234.KEY", "1234.LCN"}, false},
      {{paydata, "preview", handover}, "", {"1234.KEY", "1234.DPT", "1234.LCN", "1234.CHK"}},
      {{paydata, "import", "--account", "1234", company.dir.dir(), "PAY",
        (dir / "entries.csv").string()},
       "",
       {"1234.KEY"}},
      {{paydata, "print", "--handover", handover, (dir / "REPORT.PRN").string(),
        (dir / "report.pdf").string()},
       "",
       {"REPORT.PRN"}},
  };
  WriteBytes((dir / "entries.csv").string(), "EmployeeNumber,RegularHours1\n1,20\n");
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // paydata show and export on each kind of company file.
  for (const char* ext : {"KEY", "EMP", "YTD", "PAY", "TAX", "CHK", "NET", "DPT"}) {
    const std::string name = "1234." + std::string(ext);
    all.push_back({{paydata, "show", (dir / name).string()}, "", {name}});
    all.push_back({{paydata, "export", "--account", "1234", company.dir.dir(), ext}, "", {name}});
  }

  for (const Case& c : all) {
    for (const std::string& file : c.files) {
      for (const bool pipe : {true, false}) {
        if (!pipe && !c.names) continue;
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " with " + file + (pipe ? " a pipe" : " /dev/zero"));
        // The menu keeps what the printer file holds before it starts a
        // run (tools/menu/printouts.h): a printer file for each case.
        if (!fs::exists(dir / "REPORT.PRN")) WriteBytes((dir / "REPORT.PRN").string(), "a printer file\r\n");
        const fs::path path = dir / file;
        const fs::path saved = dir / (file + ".saved");
        if (fs::exists(path)) fs::rename(path, saved);
        if (pipe) {
          ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
          fs::create_symlink("/dev/zero", path);
        }
        const auto before = RegularFiles(dir);
        const ChildResult r = RunChild(c.args, c.keys, kTimeLimit);
        EXPECT_FALSE(r.timed_out) << r.output;
        if (c.names) {
          EXPECT_NE(r.output.find(path.string()), std::string::npos) << r.output;
          // A link to a device is refused as a link by the programs that
          // would write the file, and read as the device it is by the others.
          EXPECT_TRUE(pipe ? r.output.find("a pipe") != std::string::npos
                           : r.output.find("a device") != std::string::npos ||
                                 r.output.find("link to") != std::string::npos)
              << r.output;
          EXPECT_NE(r.status, 0) << r.output;
        }
        EXPECT_EQ(RegularFiles(dir), before);
        // Still what it was: nothing was written in its place.
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(pipe ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        fs::remove(path);
        if (fs::exists(saved)) fs::rename(saved, path);
        WriteHandOver(handover, company.common);
      }
    }
  }
}

}  // namespace
}  // namespace payroll::testing
