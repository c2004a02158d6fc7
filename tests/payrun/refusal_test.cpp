// Input a run cannot pay is refused before anything is printed or stored.
#include <gtest/gtest.h>

#include <functional>

#include "run_fixture.h"

namespace payroll::testing {
namespace {

struct Refusal {
  const char* name;
  std::function<void(Company&)> spoil;
  const char* message;  // a piece of the message on the screen
};

TEST(Refusal, BadInputIsRefusedAndEveryFileStaysAsItWas) {
  const Refusal cases[] = {
      {"unknown employee",
       [](Company& c) { c.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("99", "8")}); },
       "record 2: employee number 99 matches no employee"},
      {"employee number held twice",
       [](Company& c) {
         c.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("0001", "BIRCH", "10.00")});
         c.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
       },
       "employee number 1 is held by more than one employee (records 1 and 2)"},
      {"employee number not numeric",
       [](Company& c) { c.SetInput(CompanyFile::kPrepaid, {Hours("A1", "8")}); },
       "the employee number \"  A1\" is not a number"},
      {"employee count over 500",
       [](Company& c) { c.files().WriteControlRecord(1, 501, ""); }, "501 employees"},
      {"payroll count over 500",
       [](Company& c) { c.files().WriteControlRecord(2, 501, ""); }, "501 payroll entries"},
      {"count beyond the file",
       [](Company& c) {
         c.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
         c.files().WriteControlRecord(2, 3, "");
       },
       "holds 1 records but the control file counts 3 payroll entries"},
      {"employee count beyond the master",
       [](Company& c) { c.files().WriteControlRecord(1, 4, ""); },
       "holds 2 records but the control file counts 4 employees"},
      {"count not a number",
       [](Company& c) { c.files().WriteControlRecord(3, 0, ""); 
                        RecordFile k = c.files().Open(CompanyFile::kControl);
                        k.Write(3, "   1.5      "); },
       "control record 3 holds \"   1.5\""},
      {"cheque of a million",
       [](Company& c) {
         PayInputRecord r = Hours("1", "40");
         Num(r[GrossOverride], "1500000");
         c.SetInput(CompanyFile::kPayroll, {r});
       },
       "payroll file"},
      {"hours beyond int16",
       [](Company& c) { c.SetInput(CompanyFile::kPayroll, {Hours("2", "40000")}); },
       "record 1"},
      {"pay date not a date",
       [](Company& c) { c.common.PayDate = "02/30/1989"; }, "the pay date \"02/30/1989\""},
      {"pay date outside 1989",
       [](Company& c) { c.common.PayDate = "01/05/1990"; }, "is not in 1989"},
      {"period-ending date in another form",
       [](Company& c) { c.common.PeriodEndingDate = "3/17/89"; }, "the period-ending date"},
      {"cheque number printed already",
       [](Company& c) {
         c.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
         c.common.ChequeNumber = "01000";  // the control file's last cheque
       },
       "check number 01000 has been printed already (the last check printed is 1000)"},
      {"cheque number zero",
       [](Company& c) {
         c.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
         c.common.ChequeNumber = "00000";
       },
       ""},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Company company;
    company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "10.00")});
    company.SetUp(10);
    c.spoil(company);
    WriteHandOver(company.handover(), company.common);
    const auto before = company.Snapshot();
    MemoryPrinterOpener printers;
    const auto r = RunPayroll(company, "yP", &printers);
    EXPECT_EQ(r->status, kExitFatal) << r->err;
    auto after = company.Snapshot();
    after.erase("1989MENU.EXE");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(printers.output().empty());
    EXPECT_TRUE(r->started.empty());
    const std::string screen = ScreenText(r->screen);
    EXPECT_NE(screen.find("PAYROLL NOT PROCESSED"), std::string::npos) << screen;
    EXPECT_NE(r->err.find(c.message), std::string::npos) << r->err;
  }
}

TEST(Refusal, AnEntryForAnUnknownEmployeeNamesTheFileRecordAndNumberOnScreen) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("12", "8")});
  company.SetUp(0);
  const auto r = RunPayroll(company, "yP");
  const std::string screen = ScreenText(r->screen);
  EXPECT_NE(screen.find("1234.PAY\", record 2: employee number 12"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("*** FATAL ERROR 5 OCCURRED - CALL SUPPORT ***"), std::string::npos);
}

}  // namespace
}  // namespace payroll::testing
