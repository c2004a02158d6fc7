// One behaviour for a link in the place of a company file, whatever the file
// and whichever program would write it: refused before anything is written,
// naming the file; neither written through nor replaced by a plain file.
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

enum class Link {
  kInside,   // a symbolic link to a file elsewhere in the data folder
  kOutside,  // a symbolic link to a file outside it
  kSecond,   // a second name (a hard link)
};

const char* Named(Link l) {
  return l == Link::kInside ? "a link inside the folder"
         : l == Link::kOutside ? "a link outside it" : "a second name";
}

// One employee paid from the payroll file, with every file a run writes.
void SetUpCompany(Company& company) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  company.SetInput(CompanyFile::kPrepaid, {});
  company.SetUp(10);
  company.files().Open(CompanyFile::kChequeHistory).Write(10, Encode(ChequeRecord{}));
  WriteBytes(company.dir / "000001.GL", "     400.00\r\n");
  WriteBytes(company.dir / "1234.LCN", "01000\n");
  WriteBytes(company.dir / "1234.NET", std::string(4 * 9, ' '));
  WriteBytes(company.dir / "1234.DPT", std::string(46, ' '));
}

// Puts the file's bytes at `target` and makes `path` a link of that kind to
// it.
void MakeLink(const fs::path& path, const fs::path& target, Link kind) {
  fs::create_directories(target.parent_path());
  fs::rename(path, target);
  if (kind == Link::kSecond) {
    fs::create_hard_link(target, path);
  } else {
    fs::create_symlink(target, path);
  }
}

bool StillLinked(const fs::path& path, Link kind) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return kind == Link::kSecond ? S_ISREG(st.st_mode) && st.st_nlink == 2 : S_ISLNK(st.st_mode);
}

TEST(Links, ACompanyFileThatIsALinkIsRefusedAndNeitherWrittenThroughNorReplaced) {
  struct Case {
    std::string program;  // payrun, taxforms, paydata import, paydata demo
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"payrun",
       {"1234.EMP", "1234.YTD", "1234.TAX", "1234.KEY", "1234.CHK", "1234.LCN", "1234.WRK",
        "1234.BAK", "1234.PAY", "1234.PRE", "1234.NET", "1234.DPT", "000001.GL"}},
      {"taxforms", {"1234.TAX"}},
      {"paydata import", {"1234.PAY", "1234.KEY"}},  // the payroll file and its count
      {"paydata demo", {"1234.EMP", "1234.CHK"}},
  };
  for (const Case& c : cases) {
    for (const std::string& file : c.files) {
      for (const Link kind : {Link::kInside, Link::kOutside, Link::kSecond}) {
        SCOPED_TRACE(c.program + ", " + file + " " + Named(kind));
        Company company;
        ScratchDir elsewhere;
        SetUpCompany(company);
        const fs::path dir = fs::canonical(company.dir.path());
        company.common.DataPath = dir.string() + "/";
        const fs::path path = dir / file;
        const fs::path target = kind == Link::kOutside ? elsewhere.path() / file
                                                        : dir / "kept" / file;
        MakeLink(path, target, kind);
        const std::string kept = ReadBytes(target.string());
        std::string said;
        if (c.program == "payrun") {
          const auto r = RunPayroll(company, "yP");
          EXPECT_TRUE(r->cheque.empty());
          said = r->err;
        } else {
          fs::create_directory(dir / "programs");
          company.common.ProgramPath = dir.string() + "/programs/";
          company.common.ReportSelector = 3;
          company.common.ReportPrinterDevice = (dir / "REPORT.PRN").string();
          WriteHandOver(company.handover(), company.common);
          WriteBytes((dir / "pay.csv").string(), "EmployeeNumber,RegularHours1\n1,20\n");
          const std::vector<std::string> args =
              c.program == "taxforms" ? std::vector<std::string>{kBin + "taxforms", company.handover()}
              : c.program == "paydata import"
                  ? std::vector<std::string>{kBin + "paydata", "import", "--account", "1234",
                                             dir.string(), "PAY", (dir / "pay.csv").string()}
                  : std::vector<std::string>{kBin + "paydata", "demo", "--force", dir.string()};
          const ChildResult r = RunChild(args, "k");
          EXPECT_NE(r.status, 0) << r.output;
          said = r.output;
        }
        EXPECT_NE(said.find(path.string() + (kind == Link::kSecond ? " has 2 names" : " is a link to")),
                  std::string::npos)
            << said;
        EXPECT_EQ(ReadBytes(target.string()), kept);
        EXPECT_TRUE(StillLinked(path, kind));
      }
    }
  }
}

TEST(Links, ALinkToNothingInThePlaceOfTheTaxFileIsNotMadeThroughByTaxforms) {
  // taxforms makes a missing tax deposit file: never where a link points.
  Company company;
  SetUpCompany(company);
  ScratchDir elsewhere;
  const fs::path tax = company.dir.path() / "1234.TAX";
  fs::remove(tax);
  fs::create_symlink(elsewhere.path() / "1234.TAX", tax);
  fs::create_directory(company.dir / "programs");
  company.common.ProgramPath = company.dir.prefix() + "programs/";
  company.common.ReportSelector = 3;
  company.common.ReportPrinterDevice = company.dir.prefix() + "REPORT.PRN";
  WriteHandOver(company.handover(), company.common);
  const ChildResult r = RunChild({kBin + "taxforms", company.handover()}, "k");
  EXPECT_EQ(r.status, kExitRefused) << r.output;
  EXPECT_NE(r.output.find(tax.string() + " is a link to"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(elsewhere.path() / "1234.TAX"));
}

}  // namespace
}  // namespace payroll::testing
