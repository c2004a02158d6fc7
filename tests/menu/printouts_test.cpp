// Choice 8 and what feeds it: each program's printer files kept in a folder
// of their own when it comes back to the menu, their pages made by paydata
// print as a program, a refused run's marked, none ever emptied.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/menu/menu_fixture.h"
#include "tools/menu/menu_store.h"
#include "tools/menu/printouts.h"

namespace payroll::testing {
namespace {

namespace fs = std::filesystem;

// A company whose printers are files of its folder, with pay input waiting.
class PrintingCompany {
 public:
  PrintingCompany() {
    company.SetEmployees({Hourly("1", "ALDER", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(0);
    company.common.ReportPrinterDevice = company.dir.prefix() + "REPORT.PRN";
    company.common.ChequePrinterDevice = company.dir.prefix() + "CHECKS.PRN";
    company.common.PayDate = "03/24/1989";
    WriteHandOver(company.handover(), company.common);
  }
  // What a program printed, and the menu's note that it started one.
  void Printed(const std::string& report, const std::string& cheques, const char* kind) {
    WriteBytes(company.dir.prefix() + "REPORT.PRN", report);
    if (!cheques.empty()) WriteBytes(company.dir.prefix() + "CHECKS.PRN", cheques);
    CommonBlock b = ReadHandOver(company.handover());
    SetMenuLine(b, menu::kPrintoutLine, kind ? std::optional<std::string>(kind) : std::nullopt);
    WriteHandOver(company.handover(), b);
  }
  std::string Kept(const std::string& folder, const std::string& file) const {
    return ReadBytes(company.dir.prefix() + "PRINTOUTS/" + folder + "/" + file);
  }
  Company company;
};

TEST(Printouts, EachProgramsPrintoutsAreKeptInAFolderOfTheirOwnWithTheirPages) {
  PrintingCompany c;
  // A payroll run refused at its confirmation: its pay input still waits.
  c.Printed("REGISTER\f", "", "PAYROLL");
  MenuSession first("");
  EXPECT_EQ(first.Run(c.company.handover()), 0);
  EXPECT_EQ(c.Kept("1989-03-24 01 PAYROLL NOT PROCESSED", "REPORT.PRN"), "REGISTER\f");
  EXPECT_FALSE(Exists(c.company.dir.prefix() + "REPORT.PRN"));
  EXPECT_TRUE(first.Showed("THE PRINTOUTS ARE KEPT IN " + c.company.dir.prefix()));
  // Its pages, made by paydata print run as a program with the hand-over
  // file it was printed with, its printer naming the file kept.
  const std::string folder = c.company.dir.prefix() + "PRINTOUTS/1989-03-24 01 PAYROLL NOT PROCESSED/";
  ASSERT_EQ(first.runner.ran.size(), 1u);
  EXPECT_EQ(first.runner.ran[0],
            (std::vector<std::string>{c.company.dir.prefix() + "paydata", "print", "--handover", folder + "HANDOVER.TXT",
                                      folder + "REPORT.PRN", folder + "REPORT.part.pdf"}));
  EXPECT_TRUE(Exists(folder + "REPORT.pdf"));
  EXPECT_FALSE(Exists(folder + "REPORT.part.pdf"));
  const CommonBlock copy = ReadHandOver(folder + "HANDOVER.TXT");
  EXPECT_EQ(copy.ReportPrinterDevice, folder + "REPORT.PRN");
  EXPECT_FALSE(MenuLine(copy, menu::kPrintoutLine));
  EXPECT_FALSE(MenuLine(ReadHandOver(c.company.handover()), menu::kPrintoutLine));

  // The run again, confirmed: the pay input gone; both printers kept.
  c.company.files().WriteControlRecord(2, 0, "0");
  c.Printed("REGISTER 2\f", "CHECK 01001\f", "PAYROLL");
  MenuSession second("");
  EXPECT_EQ(second.Run(c.company.handover()), 0);
  EXPECT_EQ(c.Kept("1989-03-24 02 PAYROLL", "REPORT.PRN"), "REGISTER 2\f");
  EXPECT_EQ(c.Kept("1989-03-24 02 PAYROLL", "CHECKS.PRN"), "CHECK 01001\f");
  EXPECT_EQ(c.Kept("1989-03-24 01 PAYROLL NOT PROCESSED", "REPORT.PRN"), "REGISTER\f");

  // Printer files written while the menu did not start a program are kept
  // too, before the menu starts one that would empty them.
  c.Printed("SOMETHING\f", "", nullptr);
  MenuSession forms("2\n");
  EXPECT_EQ(forms.Run(c.company.handover()), 0);
  EXPECT_EQ(c.Kept("1989-03-24 03 PRINTOUT", "REPORT.PRN"), "SOMETHING\f");
  EXPECT_EQ(MenuLine(ReadHandOver(c.company.handover()), menu::kPrintoutLine), "QUARTER-END");

  // Choice 8: the newest first, with their paths.
  const std::vector<menu::KeptPrintouts> kept = menu::ListPrintouts(c.company.files());
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].name, "1989-03-24 03 PRINTOUT");
  EXPECT_EQ(kept[1].files, (std::vector<std::string>{"CHECKS.PRN", "CHECKS.pdf", "HANDOVER.TXT",
                                                     "REPORT.PRN", "REPORT.pdf"}));
  MenuSession list("8\n" + k::kDown + "\n");
  EXPECT_EQ(list.Run(c.company.handover()), kExitEndOfInput);
  EXPECT_TRUE(list.Showed(" 1989-03-24 03 PRINTOUT"));
  EXPECT_TRUE(list.Showed(c.company.dir.prefix() + "PRINTOUTS/1989-03-24 02 PAYROLL/CHECKS.PRN"));
}

// The kind in a folder's name is one the menu knows: a line edited by hand
// names no folder elsewhere.
TEST(Printouts, AKindTheMenuDoesNotKnowIsAPrintout) {
  PrintingCompany c;
  c.Printed("REGISTER\f", "", "../../ELSEWHERE");
  MenuSession menu("");
  EXPECT_EQ(menu.Run(c.company.handover()), 0);
  EXPECT_EQ(c.Kept("1989-03-24 01 PRINTOUT", "REPORT.PRN"), "REGISTER\f");
  EXPECT_EQ(menu::ListPrintouts(c.company.files()).size(), 1u);
}

TEST(Printouts, WhatAKillLeftHalfDoneIsDoneAtTheNextStart) {
  PrintingCompany c;
  // A folder whose pages were being made, a printout half gathered.
  const std::string folder = c.company.dir.prefix() + "PRINTOUTS/1989-03-17 01 PAYROLL/";
  fs::create_directories(folder);
  WriteBytes(folder + "REPORT.PRN", "REGISTER\f");
  WriteBytes(folder + "REPORT.part.pdf", "%PDF cut short");
  const std::string gathering = c.company.dir.prefix() + "PRINTOUTS/.GATHERING/";
  fs::create_directories(gathering);
  WriteBytes(gathering + "REPORT.PRN", "REGISTER 2\f");
  c.company.files().WriteControlRecord(2, 0, "0");
  c.Printed("REGISTER 2\f", "CHECK 01001\f", "PAYROLL");
  RemoveFile(c.company.dir.prefix() + "REPORT.PRN");  // already gathered
  MenuSession menu("");
  EXPECT_EQ(menu.Run(c.company.handover()), 0);
  EXPECT_EQ(ReadBytes(folder + "REPORT.pdf"), "%PDF-1.4 pages of " + folder + "REPORT.PRN");
  EXPECT_FALSE(Exists(folder + "REPORT.part.pdf"));
  EXPECT_FALSE(fs::exists(gathering));
  EXPECT_EQ(c.Kept("1989-03-24 01 PAYROLL", "REPORT.PRN"), "REGISTER 2\f");
  EXPECT_EQ(c.Kept("1989-03-24 01 PAYROLL", "CHECKS.PRN"), "CHECK 01001\f");
  EXPECT_EQ(ReadHandOver(c.company.dir.prefix() + "PRINTOUTS/1989-03-24 01 PAYROLL/HANDOVER.TXT")
                .ReportPrinterDevice,
            c.company.dir.prefix() + "PRINTOUTS/1989-03-24 01 PAYROLL/REPORT.PRN");
  EXPECT_FALSE(MenuLine(ReadHandOver(c.company.handover()), menu::kPrintoutLine));
  EXPECT_EQ(menu::ListPrintouts(c.company.files()).size(), 2u);
}

}  // namespace
}  // namespace payroll::testing
