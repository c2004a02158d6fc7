// The company screen: a new company from nothing (paymenu --new) and its
// settings later (choice 7).
#include <gtest/gtest.h>

#include <filesystem>

#include "files/last_cheque.h"
#include "files/tax.h"
#include "tests/menu/menu_fixture.h"
#include "tools/menu/company_screen.h"
#include "tools/menu/pay_period.h"

namespace payroll::testing {
namespace {

// The fields of the company screen up to `field`, typed as the Orchard
// company has them, then `value` and Tab in that field.
std::string KeysUpTo(std::size_t field, const std::string& value) {
  const std::vector<std::string> values = OrchardCompany();
  std::string keys;
  for (std::size_t k = 0; k < field; ++k) keys += Type(values[k]);
  return keys + Type(value);
}

std::size_t FieldIndex(const char* name) {
  const menu::Form form = menu::CompanyForm(menu::NewCompanyBlock("/d/", "/p/"), true,
                                            menu::YearStart::kStartOf1989, true, "/d/H");
  return form.IndexOf(name);
}

TEST(CompanyScreen, EveryFieldLabelAndHelpLineFitsTheScreen) {
  const CommonBlock block = menu::NewCompanyBlock("/d/", "/p/");
  for (const bool new_company : {true, false})
    for (const bool can_change : {true, false})
      for (const menu::YearStart start : {menu::YearStart::kStartOf1989, menu::YearStart::kDuring1989})
        EXPECT_EQ(menu::LayoutProblem(menu::CompanyForm(block, new_company, start, can_change, "/d/H")),
                  std::nullopt);
  EXPECT_EQ(menu::LayoutProblem(menu::PeriodForm(block, {}, std::nullopt)), std::nullopt);
  EXPECT_EQ(menu::LayoutProblem(menu::PeriodForm(block, {"01/13/1989", "01/13/1989"}, "01/06/1989")),
            std::nullopt);
}

TEST(CompanyScreen, ANewCompanyGetsEveryFileARunNeedsAndItsHandOverFile) {
  ScratchDir dir;
  const std::string handover = dir / "HANDOVER.TXT";
  MenuSession menu(CompanyKeys(OrchardCompany()) + "q\n", 0, {}, "/opt/pay/");
  EXPECT_EQ(menu.New(handover), kExitOk) << menu.err.str();

  const CompanyFiles files(dir.prefix(), "1234");
  EXPECT_EQ(ReadBytes(files.FileName(CompanyFile::kControl)),
            "     0           0     0     0     0     0 01000");
  for (CompanyFile f : {CompanyFile::kEmployee, CompanyFile::kEmployeeWork, CompanyFile::kYtd,
                        CompanyFile::kYtdWork}) {
    EXPECT_TRUE(files.Exists(f)) << ExtensionOf(f);
    EXPECT_EQ(ReadBytes(files.FileName(f)), "") << ExtensionOf(f);
  }
  EXPECT_FALSE(files.Exists(CompanyFile::kTaxAccumulator)) << "the first run starts the year";

  const CommonBlock b = ReadHandOver(handover);
  EXPECT_EQ(b.AccountNumber, "1234");
  EXPECT_EQ(b.CompanyName, "ORCHARD SUPPLY CO");
  EXPECT_EQ(b.FederalId, "94-1234567");
  EXPECT_EQ(b.StateId, "123-4567-8");
  EXPECT_EQ(b.SuiRate, 0.034);
  EXPECT_EQ(b.TrainingTaxRate, 0.001);
  EXPECT_EQ(b.PayCycle, "W");
  EXPECT_EQ(b.CompanyAddress1, "100 MAIN ST");
  EXPECT_EQ(b.CompanyAddress3, "");
  EXPECT_EQ(b.CompanyPhone, "209-555-0100");
  EXPECT_EQ(b.ProgramPath, "/opt/pay/");
  EXPECT_EQ(b.DataPath, dir.prefix());
  EXPECT_EQ(b.ColourFlag, "COL");
  EXPECT_EQ(b.ReportPrinterDevice, dir.prefix() + "REPORT.PRN");
  EXPECT_EQ(b.ChequePrinterDevice, dir.prefix() + "CHECKS.PRN");
  EXPECT_EQ(b.DeductionName1, "MEDICAL        ");
  EXPECT_EQ(b.DeductionName4, "ADVANCE        ");
  EXPECT_EQ(b.ChequeStock, "C");
  EXPECT_EQ(b.ChequeNumber, "01000");  // the last one used: the first is 01001
  EXPECT_EQ(b.PayDate, "");
  // Then the main menu of the new company.
  EXPECT_EQ(menu.screen.RowUtf8(6), "                             1  Run payroll");
}

TEST(CompanyScreen, ACompanyStartedDuringTheYearGetsANewTaxDepositRecord) {
  ScratchDir dir;
  const std::string handover = dir / "HANDOVER.TXT";
  // Before F10: the screen says what the start means.
  const std::vector<std::string> values = OrchardCompany("1001", "D");
  std::string keys;
  for (const std::string& v : values) keys += Type(v);
  MenuSession look(keys);
  EXPECT_EQ(look.New(handover), kExitEndOfInput);
  EXPECT_EQ(look.screen.RowUtf8(21).substr(1), "PAYROLL STARTS        D DURING 1989");
  EXPECT_EQ(look.screen.RowUtf8(22).substr(1),
            "THE QUARTER'S RECORD OF DEPOSITS STARTS WITH THE FIRST RUN");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the keys ran out: nothing written";

  MenuSession menu(CompanyKeys(values) + "q\n");
  EXPECT_EQ(menu.New(handover), kExitOk) << menu.err.str();
  const CompanyFiles files(dir.prefix(), "1234");
  EXPECT_EQ(ReadBytes(files.FileName(CompanyFile::kTaxAccumulator)),
            Encode(NewTaxAccumulatorRecord("1234")));
}

TEST(CompanyScreen, AFieldRefusedSaysWhyAndNothingIsWritten) {
  struct Row {
    const char* field;
    const char* value;
    const char* why;
  };
  const Row rows[] = {
      {"AccountNumber", "12/4", "LETTERS, DIGITS, - AND _ ONLY: IT NAMES THE COMPANY'S FILES"},
      {"AccountNumber", "..", "LETTERS, DIGITS, - AND _ ONLY: IT NAMES THE COMPANY'S FILES"},
      {"SuiRate", "100", "A RATE IS BELOW 100 %"},
      {"SuiRate", "3,4", "A PERCENTAGE FROM 0 TO BELOW 100, SUCH AS 3.4"},
      {"TrainingTaxRate", "0.1234", "AT MOST THREE DECIMALS"},
      {"PayCycle", "D", "W, B, S, M OR A"},
      {"ColourFlag", "YES", "COL OR BLANK"},
      {"ChequeStock", "X", "C OR S"},
      {"FirstCheque", "0", "A CHECK NUMBER IS 1 TO 99999"},
      {"FirstCheque", "1O01", "A CHECK NUMBER IS 1 TO 99999"},
      {"Start", "X", "S OR D"},
  };
  for (const Row& r : rows) {
    ScratchDir dir;
    MenuSession menu(KeysUpTo(FieldIndex(r.field), r.value));
    EXPECT_EQ(menu.New(dir / "HANDOVER.TXT"), kExitEndOfInput);
    EXPECT_EQ(menu.screen.RowUtf8(24), r.why) << r.field << " " << r.value;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
  // A field needed and left blank (a new company has no name yet): F10
  // goes back to it.
  ScratchDir dir;
  MenuSession blank(Type("1234") + k::kF10);
  EXPECT_EQ(blank.New(dir / "HANDOVER.TXT"), kExitEndOfInput);
  EXPECT_EQ(blank.screen.RowUtf8(24), "THIS FIELD MUST BE FILLED IN");
  EXPECT_EQ(blank.screen.row(), 6);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CompanyScreen, AFolderThatHoldsTheCompanyOrCannotTakeItIsRefused) {
  // A company with an employee: refused on F10, the cursor on the account.
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetUp(0);
  const auto before = company.Snapshot();
  MenuSession held(CompanyKeys(OrchardCompany()));
  EXPECT_EQ(held.New(company.dir / "NEW.TXT"), kExitEndOfInput);
  EXPECT_EQ(held.screen.RowUtf8(24),
            "the folder holds company 1234 already (1234.KEY is there); nothing was written");
  EXPECT_EQ(held.screen.row(), 5);
  auto after = company.Snapshot();
  after.erase("1234.LCK");
  EXPECT_EQ(after, before);

  // The hand-over file is there already; a folder that is not there.
  ScratchDir dir;
  WriteBytes(dir / "HANDOVER.TXT", "mine\n");
  MenuSession exists(CompanyKeys(OrchardCompany()));
  EXPECT_EQ(exists.New(dir / "HANDOVER.TXT"), kExitEndOfInput);
  EXPECT_NE(exists.screen.RowUtf8(24).find("IS THERE ALREADY"), std::string::npos)
      << exists.screen.RowUtf8(24);
  EXPECT_EQ(ReadBytes(dir / "HANDOVER.TXT"), "mine\n");
  MenuSession gone(CompanyKeys(OrchardCompany()));
  EXPECT_EQ(gone.New(dir / "gone/HANDOVER.TXT"), kExitEndOfInput);
  EXPECT_EQ(gone.screen.RowUtf8(24).substr(0, 32), "NOTHING WAS WRITTEN: the folder ")
      << gone.screen.RowUtf8(24);
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));

  // What a new company's files hold, left by one whose start was stopped,
  // is taken again.
  const CompanyFiles files(dir.prefix(), "1234");
  WriteBytes(files.FileName(CompanyFile::kEmployee), "");
  WriteBytes(files.FileName(CompanyFile::kControl),
             "     0           0     0     0     0     0 00500");
  MenuSession again(CompanyKeys(OrchardCompany()) + "q\n");
  EXPECT_EQ(again.New(dir / "NEW.TXT"), kExitOk) << again.screen.Dump();
  EXPECT_EQ(ReadHandOver(dir / "NEW.TXT").ChequeNumber, "01000");
}

TEST(CompanyScreen, EscLeavesANewCompanyUnwritten) {
  ScratchDir dir;
  MenuSession untouched(k::kEsc);
  EXPECT_EQ(untouched.New(dir / "HANDOVER.TXT"), kExitOk);
  MenuSession typed(Type("1234") + k::kEsc + "y");
  EXPECT_EQ(typed.New(dir / "HANDOVER.TXT"), kExitOk);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A new company through the screen, its hand-over file in the folder.
std::string NewOrchard(const ScratchDir& dir, const std::string& start = "S") {
  const std::string handover = dir / "HANDOVER.TXT";
  MenuSession menu(CompanyKeys(OrchardCompany("1001", start)) + "q\n");
  EXPECT_EQ(menu.New(handover), kExitOk) << menu.err.str();
  return handover;
}

TEST(CompanyScreen, LaterTheAccountIsFixedAndAPayCycleOrDeductionNameChangeAsksForAY) {
  ScratchDir dir;
  const std::string handover = NewOrchard(dir);
  // The first key goes to the company name: the account number is fixed.
  // Five fields on, the pay cycle; F10 asks, N keeps the clerk on the
  // screen, F10 again and Y stores.
  const std::string keys = "7\nORCHARD SUPPLY INC\t\t\t\t\tB" + k::kF10 + "n" + k::kF10 + "y" + "q\n";
  MenuSession menu(keys);
  EXPECT_EQ(menu.Run(handover), kExitOk) << menu.err.str();
  CommonBlock b = ReadHandOver(handover);
  EXPECT_EQ(b.AccountNumber, "1234");
  EXPECT_EQ(b.CompanyName, "ORCHARD SUPPLY INC");
  EXPECT_EQ(b.PayCycle, "B");

  // Deduction 3 renamed: asked, saying it is now a 401 plan; N stores nothing.
  const std::size_t to_name3 = FieldIndex("DeductionName3") - FieldIndex("CompanyName");
  std::string rename = "7\n";
  for (std::size_t k = 0; k < to_name3; ++k) rename += "\t";
  rename += "401(K)" + k::kF10 + "n" + k::kEsc + "y" + "q\n";
  MenuSession asked(rename);
  EXPECT_EQ(asked.Run(handover), kExitOk);
  b = ReadHandOver(handover);
  EXPECT_EQ(b.DeductionName3, "LOAN           ");
}

TEST(CompanyScreen, APrinterThatWouldDestroyAFileIsRefusedAsTheFieldIsLeft) {
  ScratchDir dir;
  const std::string handover = NewOrchard(dir);
  const std::string before = ReadBytes(handover);
  const std::size_t to_printer = FieldIndex("ReportPrinterDevice") - FieldIndex("CompanyName");
  struct Row {
    std::string device;
    const char* names;  // what row 24 must name
  };
  const Row rows[] = {
      {dir / "1234.YTD", "1234.YTD"},
      {handover, "HANDOVER.TXT"},
  };
  for (const Row& r : rows) {
    std::string keys = "7\n" + std::string(to_printer, '\t') + r.device + "\t";
    MenuSession menu(keys);
    EXPECT_EQ(menu.Run(handover), kExitEndOfInput);
    EXPECT_NE(menu.screen.RowUtf8(24).find(r.names), std::string::npos) << menu.screen.RowUtf8(24);
    EXPECT_EQ(menu.screen.RowUtf8(24).find("..."), std::string::npos) << menu.screen.RowUtf8(24);
    EXPECT_EQ(ReadBytes(handover), before);
  }
}

TEST(CompanyScreen, LaterTheNextChequeCanOnlyGoUpAndTheStartOnlyChangesBeforeTheFirstRun) {
  ScratchDir dir;
  const std::string handover = NewOrchard(dir);
  const CompanyFiles files(dir.prefix(), "1234");
  // Choice 7, Tab from the company name (the first field taken) to `field`.
  const auto to = [](const char* field) {
    return "7\n" + std::string(FieldIndex(field) - FieldIndex("CompanyName"), '\t');
  };
  WriteLastChequeNumber(files, 1200);  // forms used up to 01200
  MenuSession lower(to("FirstCheque") + "1100" + k::kF10);
  EXPECT_EQ(lower.Run(handover), kExitEndOfInput);
  EXPECT_EQ(lower.screen.RowUtf8(24),
            "CHECK NUMBERS BELOW 01201 ARE USED ALREADY; THE NEXT CAN ONLY BE LATER");
  MenuSession higher(to("FirstCheque") + "5001" + k::kF10 + "q\n");
  EXPECT_EQ(higher.Run(handover), kExitOk);
  EXPECT_EQ(ReadHandOver(handover).ChequeNumber, "05000");

  // The start: D writes a new tax deposit record, S takes it away again.
  MenuSession during(to("Start") + "D" + k::kF10 + "q\n");
  EXPECT_EQ(during.Run(handover), kExitOk) << during.screen.Dump();
  EXPECT_EQ(ReadBytes(files.FileName(CompanyFile::kTaxAccumulator)),
            Encode(NewTaxAccumulatorRecord("1234")));
  MenuSession start(to("Start") + "S" + k::kF10 + "q\n");
  EXPECT_EQ(start.Run(handover), kExitOk);
  EXPECT_FALSE(files.Exists(CompanyFile::kTaxAccumulator));
  // Once a payroll is stored the start is fixed: Tab passes it by, from the
  // check number back to the company name.
  WriteBytes(files.FileName(CompanyFile::kChequeHistory), std::string(94, ' '));
  MenuSession fixed(to("FirstCheque") + "\t");
  EXPECT_EQ(fixed.Run(handover), kExitEndOfInput);
  EXPECT_EQ(fixed.screen.row(), 6);
  EXPECT_EQ(fixed.screen.RowUtf8(21).substr(1), "PAYROLL STARTS        S START OF 1989");
}

TEST(CompanyScreen, RatesAreTypedAsPercentagesAndKeptAsFractions) {
  struct Row {
    double fraction;
    const char* percent;
  };
  const Row rows[] = {{0.034, "3.4"}, {0.001, "0.1"}, {0, "0"}, {0.1, "10"},
                      {0.05425, "5.425"}, {0.0001, "0.01"}};
  for (const Row& r : rows) {
    EXPECT_EQ(menu::PercentText(r.fraction), r.percent) << r.fraction;
    EXPECT_EQ(menu::FractionOfPercent(r.percent), r.fraction) << r.percent;
  }
}

}  // namespace
}  // namespace payroll::testing
