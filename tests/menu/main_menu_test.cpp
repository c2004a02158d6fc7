// The main menu: its choices, the programs it starts with what they need
// in the hand-over file, and that file read afresh for every write.
#include <gtest/gtest.h>

#include <cerrno>

#include "files/last_cheque.h"
#include "payrun/commit_journal.h"
#include "tests/menu/menu_fixture.h"

namespace payroll::testing {
namespace {

using menu::MenuChoice;

TEST(MainMenu, ChoicesByNumberOrWord) {
  struct Row {
    const char* text;
    std::optional<MenuChoice> want;
  };
  const Row rows[] = {
      {"1", MenuChoice::kPayroll},     {" payroll ", MenuChoice::kPayroll},
      {"2", MenuChoice::kQuarterEnd},  {"Quarter", MenuChoice::kQuarterEnd},
      {"3", MenuChoice::kYearEnd},     {"year", MenuChoice::kYearEnd},
      {"4", MenuChoice::kEarnings},    {"EARNINGS", MenuChoice::kEarnings},
      {"5", MenuChoice::kEmployees},   {"employees", MenuChoice::kEmployees},
      {"6", MenuChoice::kPayEntry},    {"Entry", MenuChoice::kPayEntry},
      {"7", MenuChoice::kCompany},     {"Company", MenuChoice::kCompany},
      {"q", MenuChoice::kQuit},        {"quit", MenuChoice::kQuit},
      {"8", MenuChoice::kPrintouts},   {"printouts", MenuChoice::kPrintouts},
      {"", std::nullopt},              {"9", std::nullopt},
      {"pay", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(menu::ParseMenuChoice(r.text), r.want) << r.text;
}

TEST(MainMenu, APayrollRunStartsWithTheNumberAfterTheLastOneUsed) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetUp(0);
  company.files().WriteControlRecord(4, 0, "01007");
  struct Row {
    const char* handed_back;
    long on_form;  // the company's note of the last form used; 0 none
    const char* want;
  };
  // The largest of the block, control record 4 and the note, plus one.
  const Row rows[] = {{"01010", 0, "01011"},    {"01003", 0, "01008"}, {"00000", 0, "01008"},
                      {"01003", 1009, "01010"}, {"01010", 1009, "01011"}};
  for (const Row& r : rows) {
    company.common.ChequeNumber = r.handed_back;
    if (r.on_form > 0) {
      WriteLastChequeNumber(company.files(), r.on_form);
    } else {
      RemoveFile(LastChequeFileName(company.files()));
    }
    EXPECT_EQ(menu::NextRunChequeNumber(company.common), r.want) << r.handed_back << " " << r.on_form;
  }
  RemoveFile(LastChequeFileName(company.files()));
  company.common.ChequeNumber = "99999";
  EXPECT_THROW(menu::NextRunChequeNumber(company.common), PayrollError);
  company.common.ChequeNumber = "1O45";
  EXPECT_THROW(menu::NextRunChequeNumber(company.common), PayrollError);
}

// One employee, the last cheque 01000, the hand-over file written.
void MenuCompany(Company& company) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetUp(0);
  company.files().WriteControlRecord(4, 0, "01000");
  company.common.ChequeNumber = "01000";
  WriteHandOver(company.handover(), company.common);
}

TEST(MainMenu, StartsTheProgramWithTheBlockAndQuitsAtTheEndOfInput) {
  Company company;
  MenuCompany(company);
  struct Row {
    std::optional<std::string> once;
    const char* keys;
    const char* program;
    double selector;
  };
  const Row rows[] = {
      {"payroll", "", "payrun", 0},
      {std::nullopt, "x\n2\n", "taxforms", 1},
      {std::nullopt, "year\r", "taxforms", 2},
      {std::nullopt, "8\x08" "4\n", "taxforms", 3},  // a wrong key taken back
      {"4", "", "taxforms", 3},
  };
  for (const Row& r : rows) {
    MenuSession menu(r.keys);
    EXPECT_EQ(menu.Run(company.handover(), r.once), kExitOk) << menu.err.str();
    ASSERT_EQ(menu.starter.started.size(), 1u) << r.program;
    EXPECT_EQ(menu.starter.started[0][0], company.dir.prefix() + r.program);
    EXPECT_EQ(menu.starter.started[0][1], company.handover());
    const CommonBlock block = ReadHandOver(company.handover());
    if (std::string(r.program) == "payrun") {
      EXPECT_EQ(block.ChequeNumber, "01001");
    } else {
      EXPECT_EQ(block.ReportSelector, r.selector) << r.program;
    }
    EXPECT_EQ(menu.keyboard.remaining(), 0u);
  }
  // Chained back with nothing to read: the menu is shown and it quits.
  MenuSession menu("");
  EXPECT_EQ(menu.Run(company.handover()), kExitOk);
  EXPECT_TRUE(menu.starter.started.empty());
  EXPECT_EQ(menu.screen.RowUtf8(6), "                             1  Run payroll");
  EXPECT_EQ(menu.screen.RowUtf8(12), "                             6  Pay entry");
  EXPECT_EQ(menu.screen.RowUtf8(14), "                             8  Printouts kept");
  EXPECT_EQ(menu.screen.RowUtf8(17), "                             Choice:");
  EXPECT_EQ(menu.screen.RowUtf8(5).find("Last check used: 01001"), 29u) << menu.screen.Dump();
}

TEST(MainMenu, EscAtThePromptDoesNothingAndAChoiceIsQuotedEscaped) {
  Company company;
  MenuCompany(company);
  // Esc, then a line with a byte above 0x7E, then Esc again and quit.
  MenuSession menu("\x1b" "\xe9x\n\x1bq\n");
  EXPECT_EQ(menu.Run(company.handover()), kExitOk);
  EXPECT_TRUE(menu.starter.started.empty());
  EXPECT_EQ(menu.err.str(), "paymenu: \"\\xE9x\" is not a choice\n");
  for (char c : menu.err.str())
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
  // With --once, a choice that is not one ends the menu.
  MenuSession once("");
  EXPECT_EQ(once.Run(company.handover(), "\x1b"), kExitBadStart);
  EXPECT_EQ(once.err.str(), "paymenu: \"\\x1B\" is not a choice\n");
}

// A starter for a program that is not there.
class MissingProgram : public ProgramStarter {
 public:
  int tries = 0;
  int Exec(const std::string&, const std::vector<std::string>&) override {
    ++tries;
    return ENOENT;
  }
};

TEST(MainMenu, AProgramThatIsNotInstalledLeavesTheMenuAndTheBlockAsTheyWere) {
  Company company;
  company.SetUp(0);
  WriteHandOver(company.handover(), company.common);
  const std::string before = ReadBytes(company.handover());
  MenuSession menu("2\nq\n");
  MissingProgram missing;
  menu::MenuPlatform platform{menu.screen, menu.keyboard, missing, menu.runner, menu.err, "/programs/"};
  EXPECT_EQ(menu::RunMenu(company.handover(), std::nullopt, platform), kExitOk);
  EXPECT_EQ(missing.tries, 1);
  EXPECT_NE(menu.err.str().find("taxforms\" is not installed"), std::string::npos) << menu.err.str();
  EXPECT_EQ(ReadBytes(company.handover()), before);
}

// Another program changes the hand-over file while the menu waits for a
// key: the menu's own change is set on the file as it is then.
TEST(MainMenu, AnEditOfTheHandOverFileBesideTheOpenMenuIsKept) {
  Company company;
  MenuCompany(company);
  const auto edit = [&] {
    CommonBlock b = ReadHandOver(company.handover());
    b.PayDate = "03/31/1989";
    b.PeriodEndingDate = "03/24/1989";
    b.lines.emplace_back("ClerkNote", "\"next week\"");
    WriteHandOver(company.handover(), b);
  };
  // The edit comes while the menu waits for the Enter of "1".
  MenuSession menu("1\n", 2, edit);
  EXPECT_EQ(menu.Run(company.handover()), kExitOk) << menu.err.str();
  ASSERT_EQ(menu.starter.started.size(), 1u);
  CommonBlock given = ReadHandOver(company.handover());
  EXPECT_EQ(given.PayDate, "03/31/1989");
  EXPECT_EQ(given.PeriodEndingDate, "03/24/1989");
  EXPECT_EQ(given.ChequeNumber, "01001");
  EXPECT_NE(FormatHandOver(given).find("ClerkNote=\"next week\"\n"), std::string::npos);

  // The same on the company screen: its change and the edit made beside it.
  const auto edit2 = [&] {
    CommonBlock b = ReadHandOver(company.handover());
    b.PayDate = "04/07/1989";
    WriteHandOver(company.handover(), b);
  };
  // 7 Enter, a new company name (the account number before it is fixed),
  // F10, quit.
  const std::string keys = "7\nORCHARD SUPPLY INC\t" + k::kF10 + "q\n";
  MenuSession settings(keys, 5, edit2);
  EXPECT_EQ(settings.Run(company.handover()), kExitOk) << settings.err.str();
  given = ReadHandOver(company.handover());
  EXPECT_EQ(given.CompanyName, "ORCHARD SUPPLY INC");
  EXPECT_EQ(given.PayDate, "04/07/1989");
  EXPECT_EQ(given.ChequeNumber, "01001");
}

// A payroll run stopped in its commit left a journal: the menu finishes it
// with payrun's own code when it starts, and never writes beside it.
TEST(MainMenu, ACommitLeftByAStoppedRunIsFinishedBeforeAnythingElse) {
  Company company;
  MenuCompany(company);
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  CommitJournal j;
  j.employee_count = 1;
  j.voucher_number = 1;
  j.cheque_number = "01001";
  j.tax_record = Encode(company.files().NewTaxAccumulatorRecord());
  WriteBytes(JournalFileName(company.files()), FormatCommitJournal(j));
  MenuSession menu("");
  EXPECT_EQ(menu.Run(company.handover()), kExitOk);
  EXPECT_FALSE(Exists(JournalFileName(company.files())));
  EXPECT_FALSE(company.files().Exists(CompanyFile::kPayroll));
  EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), "     1 01001");
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01001");
  EXPECT_NE(menu.screen.Dump().find("THE LAST PAYROLL RUN STOPPED AFTER ITS CHECKS WERE PRINTED"),
            std::string::npos)
      << menu.screen.Dump();

  // A journal that cannot be read: every write is refused with its reason.
  WriteBytes(JournalFileName(company.files()), "damaged");
  auto before = company.Snapshot();
  before.erase("1234.LCK");
  MenuSession refused("1\nq\n");
  EXPECT_EQ(refused.Run(company.handover()), kExitOk);
  EXPECT_TRUE(refused.starter.started.empty());
  EXPECT_NE(refused.err.str().find("1234.JNL"), std::string::npos) << refused.err.str();
  auto after = company.Snapshot();
  after.erase("1234.LCK");  // who held the company last
  EXPECT_EQ(after, before);
}

// The warnings of the period come before a payroll run, which waits for a Y.
TEST(MainMenu, APayrollRunWithWarningsStartsOnAY) {
  Company company;
  MenuCompany(company);
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "200")});
  const std::string warning = "payroll file \"" + company.dir.prefix() +
                              "1234.PAY\", record 1, employee 1: 200 hours, more than the 168 a "
                              "weekly pay period has";
  MenuSession no("1\nn");
  EXPECT_EQ(no.Run(company.handover()), kExitOk);
  EXPECT_TRUE(no.starter.started.empty());
  EXPECT_TRUE(no.Showed(warning.substr(0, 60)));
  EXPECT_NE(no.screen.Dump().find("the payroll run was not started: 1 warning"), std::string::npos)
      << no.screen.Dump();
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01000");
  MenuSession once("n");
  EXPECT_EQ(once.Run(company.handover(), "payroll"), kExitFatal);
  EXPECT_TRUE(once.starter.started.empty());

  MenuSession yes("1\ny");
  EXPECT_EQ(yes.Run(company.handover()), kExitOk);
  ASSERT_EQ(yes.starter.started.size(), 1u);
  EXPECT_EQ(yes.starter.started[0][0], company.dir.prefix() + "payrun");
}

}  // namespace
}  // namespace payroll::testing
