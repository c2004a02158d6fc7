// Input a run cannot pay is refused before anything is printed or stored:
// every problem on one refusal, then back to the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "files/cheque.h"
#include "files/last_cheque.h"
#include "frame/numbers.h"
#include "run_fixture.h"
#include "tools/menu/main_menu.h"

namespace payroll::testing {
namespace {

// The problems on the refusal screen, each put together again from its
// lines (the lines after its first are indented by two blanks).
std::vector<std::string> ShownProblems(const MemoryScreen& s) {
  std::vector<std::string> problems;
  for (int row = 4; row <= 22; ++row) {
    const std::string line = TrimRight(s.RowText(row));
    if (line.empty()) continue;
    if (line.starts_with("  ") && !problems.empty()) {
      problems.back() += " " + line.substr(2);
    } else {
      problems.push_back(line);
    }
  }
  return problems;
}

// Two employees, one payroll entry, a year under way; the hand-over file
// holds the block as the menu hands it over.
class RefusedRun {
 public:
  RefusedRun() {
    company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(10);
  }

  // Runs with these keys and checks what every refusal does: nothing
  // printed, every company file as it was, the problems on the screen and no
  // fatal error, back to the menu with the number before the first cheque.
  std::unique_ptr<RunResult> Run(std::string_view keys = "yP") {
    WriteHandOver(company.handover(), company.common);
    const auto before = company.Snapshot();
    MemoryPrinterOpener printers;
    auto r = RunPayroll(company, keys, &printers);
    auto after = company.Snapshot();
    auto expected = before;
    for (auto* files : {&after, &expected}) {
      files->erase("1989MENU.EXE");
      files->erase("run.blk");
    }
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(printers.output().empty());
    if (r->at_keys.empty()) {
      ADD_FAILURE() << "no key asked for";
      return r;
    }
    refusal = r->at_keys.back();
    screen = ScreenText(refusal);
    for (const std::string& p : ShownProblems(refusal)) shown += p + "\n";
    EXPECT_EQ(TrimRight(refusal.RowText(2)),
              "PAYROLL NOT PROCESSED - NOTHING HAS BEEN PRINTED OR STORED.");
    EXPECT_EQ(screen.find("FATAL ERROR"), std::string::npos) << screen;
    return r;
  }

  Company company;
  MemoryScreen refusal;  // as it was when the last key was asked for
  std::string screen;    // its text
  std::string shown;     // its problems, one a line
};

TEST(Refusal, EveryKindOfProblemIsRefusedAndEveryFileStaysAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Company&)> spoil;
    const char* message;      // a piece of the problem shown and logged
    const char* next = "01001";  // the menu's next first cheque
  };
  const Case cases[] = {
      {"unknown employee",
       [](Company& c) { c.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("99", "8")}); },
       "record 2: employee number 99 matches no employee"},
      {"employee number held twice",
       [](Company& c) {
         c.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("0001", "BIRCH", "10.00")});
       },
       "employee number 1 is held by more than one employee (records 1 and 2)"},
      {"employee number not numeric",
       [](Company& c) { c.SetInput(CompanyFile::kPrepaid, {Hours("A1", "8")}); },
       "the employee number \"  A1\" is not a number"},
      {"pay frequency not known",
       [](Company& c) {
         EmployeeRecord e = Hourly("1", "ALDER", "10.00");
         Txt(e.PayFrequency, "X");
         c.SetEmployees({e, Hourly("2", "BIRCH", "10.00")});
       },
       "record 1: Employee 1: pay frequency \"X\""},
      {"a figure that does not fit its field",
       [](Company& c) {
         c.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "10.00")},
                        {EarlierYtd("9999999.5"), EarlierYtd("0")});
       },
       "record 1: Employee 1: GrossQ[1] of 10000399.5 does not fit its 9-character field"},
      {"hours beyond int16",
       [](Company& c) { c.SetInput(CompanyFile::kPayroll, {Hours("2", "40000")}); },
       "record 1: Employee 2"},
      {"no entries at all",
       [](Company& c) { c.SetInput(CompanyFile::kPayroll, {}); },
       "1234.KEY: no pay entries to process"},
      {"employee count over 500",
       [](Company& c) { c.files().WriteControlRecord(1, 501, ""); }, "501 employees"},
      {"payroll count over 500",
       [](Company& c) { c.files().WriteControlRecord(2, 501, ""); }, "501 payroll entries"},
      {"count beyond the file",
       [](Company& c) { c.files().WriteControlRecord(2, 3, ""); },
       "holds 1 records but the control file counts 3 payroll entries"},
      {"employee count beyond the master",
       [](Company& c) { c.files().WriteControlRecord(1, 4, ""); },
       "holds 2 records but the control file counts 4 employees"},
      {"count not a number",
       [](Company& c) {
         c.files().WriteControlRecord(3, 0, "");
         RecordFile k = c.files().Open(CompanyFile::kControl);
         k.Write(3, "   1.5      ");
       },
       "control record 3 holds \"   1.5\""},
      {"pay date not a date",
       [](Company& c) { c.common.PayDate = "02/30/1989"; }, "the pay date \"02/30/1989\""},
      {"pay date outside 1989",
       [](Company& c) { c.common.PayDate = "01/05/1990"; }, "is not in 1989"},
      {"period-ending date in another form",
       [](Company& c) { c.common.PeriodEndingDate = "3/17/89"; }, "the period-ending date"},
      {"cheque number printed already",
       [](Company& c) { c.common.ChequeNumber = "01000"; },  // the control file's last cheque
       "check number 01000 has been printed already (the last check printed is 1000)"},
      {"cheque number zero",
       [](Company& c) { c.common.ChequeNumber = "00000"; }, "must be 1 or more"},
      {"cheque number at or below the last one put on a form",
       [](Company& c) {
         WriteLastChequeNumber(c.files(), 1005);
         c.common.ChequeNumber = "01004";
       },
       "check number 01004 has been printed already (the last check printed is 01005)", "01006"},
      {"cheque-number note damaged",
       [](Company& c) { std::ofstream(c.dir / "1234.LCN") << "1005\n"; },
       "1234.LCN is damaged"},
      {"a folder in the place of the cheque history",
       [](Company& c) { std::filesystem::create_directory(c.dir / "1234.CHK"); },
       "1234.CHK is not a regular file"},
      {"a work copy that ends in a piece of a record",
       [](Company& c) { std::ofstream(c.dir / "1234.BAK", std::ios::app) << "x"; },
       "1234.BAK is damaged"},
      {"a tax deposit file cut short",
       [](Company& c) { std::ofstream(c.dir / "1234.TAX", std::ios::trunc) << "x"; },
       "1234.TAX is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefusedRun run;
    c.spoil(run.company);
    const std::string handed_over = run.company.common.ChequeNumber;
    const auto r = run.Run();
    EXPECT_EQ(r->status, kExitOk) << r->err;  // chained to the menu
    ASSERT_EQ(r->started.size(), 1u);
    EXPECT_NE(run.shown.find(c.message), std::string::npos) << run.screen;
    EXPECT_NE(r->err.find(c.message), std::string::npos) << r->err;
    // As after a run refused at the confirmation: the number before the one
    // given goes back, so the menu's next start gives the first cheque after
    // the last one printed.
    const CommonBlock back = ReadHandOver(run.company.handover());
    if (handed_over == "01001") {
      EXPECT_EQ(back.ChequeNumber, "01000");
    }
    EXPECT_EQ(menu::NextRunChequeNumber(back), c.next);
  }
}

TEST(Refusal, OneRefusalNamesEveryProblemAndGoesBackToTheMenu) {
  RefusedRun run;
  EmployeeRecord birch = Hourly("2", "BIRCH", "10.00");
  Txt(birch.PayFrequency, "Q");
  run.company.SetEmployees({Hourly("1", "ALDER", "10.00"), birch});
  run.company.SetInput(CompanyFile::kPayroll,
                       {Hours("7", "40"), Hours("1", "40"), Hours("2", "8"), Hours("8", "1")});
  const auto r = run.Run("k");
  EXPECT_EQ(r->keys_left, 0u);
  // In register order, one to a line, each with its file, record and number.
  const std::string file = "payroll file \"" + run.company.dir.prefix() + "1234.PAY\", ";
  const std::vector<std::string> problems = {
      file + "record 3: Employee 2: pay frequency \"Q\" (the employee's pay frequency) is "
             "not D, W, B, S, M or A",
      file + "record 1: employee number 7 matches no employee",
      file + "record 4: employee number 8 matches no employee",
  };
  EXPECT_EQ(ShownProblems(run.refusal), problems) << run.screen;
  EXPECT_EQ(run.refusal.RowText(24).substr(0, 35), "PRESS ANY KEY TO RETURN TO THE MENU");
  EXPECT_EQ(TrimRight(ScreenText(r->screen)).find_first_not_of(" \n"), std::string::npos)
      << "the refusal stays on the screen after its key";
  ASSERT_EQ(r->started.size(), 1u);
  EXPECT_EQ(r->started[0][0], run.company.dir.prefix() + "1989MENU.EXE");
  for (const std::string& p : problems)
    EXPECT_NE(r->err.find("payrun: run refused: " + p + "\n"), std::string::npos) << r->err;
}

TEST(Refusal, ProblemsBeyondOneScreenTakeAKeyForEachScreen) {
  RefusedRun run;
  std::vector<PayInputRecord> unknown;
  for (int n = 0; n < 40; ++n) unknown.push_back(Hours(std::to_string(100 + n), "8"));
  run.company.SetInput(CompanyFile::kPayroll, unknown);
  const auto shown_once = run.Run("");
  EXPECT_EQ(shown_once->status, kExitEndOfInput);
  EXPECT_TRUE(shown_once->started.empty());
  EXPECT_EQ(run.refusal.RowText(24).substr(0, 39), "PRESS ANY KEY FOR THE NEXT SCREEN (1 OF");
  EXPECT_NE(ShownProblems(run.refusal).front().find("record 1: employee number 100 "),
            std::string::npos);

  const std::string keys(20, 'k');
  const auto r = run.Run(keys);
  ASSERT_EQ(r->started.size(), 1u);
  EXPECT_GT(r->keys_left, 0u);
  EXPECT_LT(r->keys_left, 20u - 2);
  EXPECT_EQ(r->at_keys.size(), 20u - r->keys_left);  // one key for each screen
  const std::vector<std::string> last = ShownProblems(run.refusal);
  ASSERT_FALSE(last.empty());
  EXPECT_NE(last.back().find("record 40: employee number 139 matches no employee"),
            std::string::npos)
      << run.screen;
}

TEST(Refusal, WithoutTheMenuProgramTheRunSaysSoAndExitsAsRefused) {
  RefusedRun run;
  run.company.SetInput(CompanyFile::kPayroll, {Hours("9", "40")});
  run.company.common.ProgramPath = run.company.dir.prefix() + "nowhere/";
  const auto r = run.Run();
  EXPECT_EQ(r->status, kExitRefused);
  EXPECT_TRUE(r->started.empty());
  EXPECT_NE(r->err.find("menu program " + run.company.dir.prefix() +
                        "nowhere/1989MENU.EXE not found"),
            std::string::npos)
      << r->err;
}

TEST(RefusalScreens, ProblemsBrokenAtBlanksAndKeptWholeOnAScreen) {
  const std::string long_problem =
      "payroll file \"/data/1234.PAY\", record 12: employee number 4711 matches no employee";
  const auto screens = RefusalScreens({"short one", "two", long_problem, "fourth"}, 4, 40);
  const std::vector<std::vector<std::string>> expected = {
      {"short one", "two"},
      {"payroll file \"/data/1234.PAY\", record", "  12: employee number 4711 matches no",
       "  employee", "fourth"},
  };
  EXPECT_EQ(screens, expected);
  // A problem longer than a screen goes on over the next; a word longer than
  // a line is cut.
  EXPECT_EQ(RefusalScreens({"a b c d e", std::string(12, 'x')}, 2, 5),
            (std::vector<std::vector<std::string>>{{"a b c", "  d e"}, {"xxxxx", "  xxx"},
                                                   {"  xxx", "  x"}}));
}

}  // namespace
}  // namespace payroll::testing

namespace payroll::testing {
namespace {

// Makes a file or folder unwritable for the length of a test: mode bits
// (which do not stop root) or the immutable attribute (which stops root too,
// where the file system has it). Puts it back when it goes.
class Unwritable {
 public:
  Unwritable(std::string path, bool immutable) : path_(std::move(path)), immutable_(immutable) {
    if (immutable_) {
      made_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
    } else if (::geteuid() != 0) {
      std::filesystem::permissions(path_, std::filesystem::perms::owner_write |
                                              std::filesystem::perms::group_write |
                                              std::filesystem::perms::others_write,
                                   std::filesystem::perm_options::remove);
      made_ = true;
    }
  }
  ~Unwritable() {
    if (!made_) return;
    if (immutable_) {
      [[maybe_unused]] const int r = std::system(("chattr -i '" + path_ + "'").c_str());
    } else {
      std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
  }
  // False when this machine cannot show it (mode bits as root, no chattr).
  bool made() const { return made_; }

 private:
  std::string path_;
  bool immutable_;
  bool made_ = false;
};

std::map<std::string, std::string> FolderFiles(const std::string& dir) {
  std::map<std::string, std::string> m;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (!IsLockFileName(e.path().filename().string()))
      m[e.path().filename().string()] = ReadBytes(e.path().string());
  return m;
}

TEST(Refusal, AFileOrFolderTheRunCouldNotWriteIsRefusedBeforeAnythingIsPrinted) {
  struct Case {
    const char* name;
    const char* target;  // in the data folder; "" the folder itself
    bool immutable;
    const char* message;
  };
  const Case cases[] = {
      {"a read-only cheque history", "1234.CHK", false, "1234.CHK cannot be written"},
      {"an immutable employee master", "1234.EMP", true, "1234.EMP cannot be written"},
      {"an immutable payroll file, deleted by the commit", "1234.PAY", true,
       "1234.PAY cannot be written"},
      {"an immutable data folder", "", true, "does not take new files"},
      {"a read-only data folder", "", false, "does not take new files"},
  };
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The company in a folder of its own, the hand-over file beside it.
    Company company;
    const std::string data = company.dir.prefix() + "data/";
    std::filesystem::create_directory(data);
    company.common.DataPath = data;
    company.SetEmployees({Hourly("1", "ALDER", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(10);
    company.files().Open(CompanyFile::kChequeHistory).Write(10, Encode(ChequeRecord{}));
    const auto before = FolderFiles(data);
    const Unwritable lock(data + c.target, c.immutable);
    if (!lock.made()) continue;
    ++shown;
    MemoryPrinterOpener printers;
    const auto r = RunPayroll(company, "k", &printers);
    EXPECT_EQ(r->status, kExitOk) << r->err;
    EXPECT_NE(r->err.find(c.message), std::string::npos) << r->err;
    EXPECT_TRUE(printers.output().empty());
    EXPECT_EQ(FolderFiles(data), before);
  }
  if (shown == 0) GTEST_SKIP() << "neither mode bits nor the immutable attribute stop a write here";
}

}  // namespace
}  // namespace payroll::testing
