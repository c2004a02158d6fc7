// A printer device that would destroy what it names is refused before
// anything is printed or written: a file of the company, a temporary file
// of one, the hand-over file, a program; by payrun's check, by taxforms at
// its start and by paydata preview, whichever way the device names it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/cheque.h"
#include "frame/text.h"
#include "run_fixture.h"
#include "tests/support/child_program.h"

namespace payroll::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = std::string(PAYROLL_BINARY_DIR) + "/";

// A device text and what the refusal says it is.
struct Device {
  std::string text;
  std::string is;  // after `the printer MEMBER "TEXT" is `
};

// Every way a device can name what a printer must never be, for a company
// in `dir` with its hand-over file run.blk there.
std::vector<Device> Devices(const Company& company) {
  const fs::path dir = fs::canonical(company.dir.path());
  const auto company_file = [&](const std::string& name) {
    return "the company file " + QuoteText((dir / name).string());
  };
  std::vector<Device> devices;
  for (const char* ext : {"KEY", "EMP", "WRK", "YTD", "BAK", "PAY", "PRE", "TAX", "CHK", "NET",
                          "DPT", "LCK", "JNL", "LCN"})
    devices.push_back({(dir / ("1234." + std::string(ext))).string(),
                       company_file("1234." + std::string(ext))});
  devices.push_back({(dir / "000001.GL").string(), company_file("000001.GL")});
  devices.push_back({(dir / "1234.YTD.k3X9aZ").string(),
                     "a temporary file of " + company_file("1234.YTD")});
  devices.push_back({company.handover(),
                     "the hand-over file " + QuoteText((dir / "run.blk").string())});
  devices.push_back({(dir / "program").string(),
                     "the program " + QuoteText((dir / "program").string())});
  // Relative to the folder the program runs in, through links of every
  // kind: to a file, to nothing yet, a folder, a second name.
  devices.push_back({fs::relative(dir / "1234.YTD", fs::current_path()).string(),
                     company_file("1234.YTD")});
  devices.push_back({(dir / "link.prn").string(), company_file("1234.EMP")});
  devices.push_back({(dir / "new.prn").string(), company_file("1234.JNL")});
  devices.push_back({(dir / "alias" / "1234.KEY").string(), company_file("1234.KEY")});
  devices.push_back({(dir / "hard.prn").string(), company_file("1234.CHK")});
  // A printout the menu keeps, or a new file among them.
  for (const char* kept : {"PRINTOUTS/1989-03-24 01 PAYROLL/REPORT.PRN", "PRINTOUTS/NEW.PRN"})
    devices.push_back({(dir / kept).string(),
                       "a file in the printouts kept " + QuoteText((dir / kept).string())});
  return devices;
}

// One employee paid from the payroll file, with the files and links the
// devices name.
void SetUpCompany(Company& company) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  company.SetUp(10);
  company.files().Open(CompanyFile::kChequeHistory).Write(10, Encode(ChequeRecord{}));
  const fs::path dir = company.dir.path();
  WriteBytes((dir / "program").string(), "#!/bin/sh\n");
  fs::permissions(dir / "program", fs::perms::owner_all);
  fs::create_symlink("1234.EMP", dir / "link.prn");
  fs::create_symlink(dir / "1234.JNL", dir / "new.prn");
  fs::create_directory_symlink(dir, dir / "alias");
  fs::create_hard_link(dir / "1234.CHK", dir / "hard.prn");
  fs::create_directories(dir / "PRINTOUTS" / "1989-03-24 01 PAYROLL");
  WriteBytes((dir / "PRINTOUTS" / "1989-03-24 01 PAYROLL" / "REPORT.PRN").string(), "KEPT\r\n");
}

TEST(PrinterDevice, OneThatWouldDestroyWhatItNamesRefusesTheRunBeforeAnything) {
  for (const char* member : {"ReportPrinterDevice", "ChequePrinterDevice"}) {
    Company company;
    SetUpCompany(company);
    for (const Device& d : Devices(company)) {
      SCOPED_TRACE(std::string(member) + " " + d.text);
      company.common.ReportPrinterDevice = "REPORT";
      company.common.ChequePrinterDevice = "CHEQUE";
      company.common.*FindCommonMember(member)->text = d.text;
      const auto before = company.Snapshot();
      MemoryPrinterOpener printers;
      const auto r = RunPayroll(company, "yP", &printers);
      EXPECT_EQ(r->status, kExitOk) << r->err;
      EXPECT_NE(r->err.find("run refused: the printer " + std::string(member) + " " +
                            QuoteExcerpt(d.text, 100) + " is " + d.is +
                            "; printing there would destroy it"),
                std::string::npos)
          << r->err;
      EXPECT_TRUE(printers.output().empty());
      auto after = company.Snapshot();
      auto b = before;
      for (const char* f : {"1989MENU.EXE", "run.blk"}) after.erase(f), b.erase(f);
      EXPECT_EQ(after, b);
    }
  }
}

TEST(PrinterDevice, TaxformsAndThePreviewRefuseItToo) {
  Company company;
  SetUpCompany(company);
  const fs::path dir = fs::canonical(company.dir.path());
  std::filesystem::create_directory(dir / "programs");
  company.common.ProgramPath = (dir / "programs").string() + "/";  // no menu to go back to
  company.common.ReportSelector = 3;                                 // the earnings report
  company.common.ChequePrinterDevice = (dir / "CHEQUES.PRN").string();
  for (const Device& d : Devices(company)) {
    SCOPED_TRACE(d.text);
    company.common.ReportPrinterDevice = d.text;
    WriteHandOver(company.handover(), company.common);
    const auto before = company.Snapshot();
    const ChildResult forms = RunChild({kBin + "taxforms", company.handover()}, "k");
    EXPECT_EQ(forms.status, kExitRefused) << forms.output;
    EXPECT_NE(forms.output.find("taxforms: refused: the printer ReportPrinterDevice " +
                                QuoteExcerpt(d.text, 100) + " is " + d.is),
              std::string::npos)
        << forms.output;
    const ChildResult preview = RunChild({kBin + "paydata", "preview", company.handover()});
    EXPECT_EQ(preview.status, 1) << preview.output;
    EXPECT_NE(preview.output.find("the printer ReportPrinterDevice"), std::string::npos)
        << preview.output;
    EXPECT_EQ(company.Snapshot(), before);
  }
}

TEST(PrinterDevice, ARealRunStartedInTheDataFolderLeavesTheFileItNamesWhole) {
  // As a clerk would set it: a printer file named like the company file, in
  // the folder payrun runs in.
  Company company;
  SetUpCompany(company);
  std::filesystem::create_directory(company.dir / "programs");
  company.common.ProgramPath = company.dir.prefix() + "programs/";
  company.common.ReportPrinterDevice = "1234.YTD";
  company.common.ChequePrinterDevice = "CHEQUES.PRN";
  WriteHandOver(company.handover(), company.common);
  const auto before = company.Snapshot();
  const ChildResult run = RunChild({kBin + "payrun", company.handover()}, "yP", 60, company.dir.dir());
  EXPECT_EQ(run.status, kExitRefused) << run.output;
  EXPECT_NE(run.output.find("the printer ReportPrinterDevice \"1234.YTD\" is the company file"),
            std::string::npos)
      << run.output;
  // Every file as it was; the hand-over file has the number before the
  // first cheque, as after every refused run.
  auto after = company.Snapshot();
  auto b = before;
  after.erase("run.blk"), b.erase("run.blk");
  EXPECT_EQ(after, b);
}

}  // namespace
}  // namespace payroll::testing
