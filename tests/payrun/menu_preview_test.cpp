// The menu stand-in and the preview of a run's pay.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "files/last_cheque.h"
#include "payrun/commit_journal.h"
#include "payrun/preview.h"
#include "run_fixture.h"
#include "tools/paymenu.h"

namespace payroll::testing {
namespace {

// A choice is taken by its digit or its whole word, in any letter case and with blanks around it
// dropped. An empty line, a number past the last choice and the start of a word ("pay") give
// nullopt rather than a near match.
TEST(Menu, ChoicesByNumberOrWord) {
  struct Row {
    const char* text;
    std::optional<MenuChoice> want;
  };
  const Row rows[] = {
      {"1", MenuChoice::kPayroll},     {" payroll ", MenuChoice::kPayroll},
      {"2", MenuChoice::kQuarterEnd},  {"Quarter", MenuChoice::kQuarterEnd},
      {"3", MenuChoice::kYearEnd},     {"year", MenuChoice::kYearEnd},
      {"4", MenuChoice::kEarnings},    {"EARNINGS", MenuChoice::kEarnings},
      {"q", MenuChoice::kQuit},        {"quit", MenuChoice::kQuit},
      {"", std::nullopt},              {"5", std::nullopt},
      {"pay", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(ParseMenuChoice(r.text), r.want) << r.text;
}

TEST(Menu, APayrollRunStartsWithTheNumberAfterTheLastOneUsed) {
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
  // Taking the fourth row through: the block says 1003, control record 4 says 1007 and the note
  // says 1009, so the run starts at 01010. In the fifth row the block's 1010 is past them all and
  // gives 01011. The result keeps its leading zero.
  for (const Row& r : rows) {
    company.common.ChequeNumber = r.handed_back;
    if (r.on_form > 0) {
      WriteLastChequeNumber(company.files(), r.on_form);
    } else {
      // The rows share one company folder, so a note left by another row would count in this one.
      RemoveFile(LastChequeFileName(company.files()));
    }
    EXPECT_EQ(NextRunChequeNumber(company.common), r.want) << r.handed_back << " " << r.on_form;
  }
  RemoveFile(LastChequeFileName(company.files()));
  company.common.ChequeNumber = "99999";
  // One past 99999 is 100000, which no longer fits the five digits, so the number is refused
  // rather than wrapped round to a low one already used.
  EXPECT_THROW(NextRunChequeNumber(company.common), PayrollError);
  // The second character is the letter O. A number that cannot be read is an error; it is not
  // passed over in favour of the good 01007 in control record 4.
  company.common.ChequeNumber = "1O45";
  EXPECT_THROW(NextRunChequeNumber(company.common), PayrollError);
}

TEST(Menu, StartsTheProgramWithTheBlockAndQuitsAtTheEndOfInput) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetUp(0);
  company.files().WriteControlRecord(4, 0, "01000");
  company.common.ChequeNumber = "01000";
  // RunMenu is given only the path of the hand-over file, so the block has to be on disk before it
  // is called.
  WriteHandOver(company.handover(), company.common);
  struct Row {
    // A choice given here is taken without asking; with nullopt the menu reads its choices from
    // the input.
    std::optional<std::string> once;
    const char* input;
    const char* program;
    // The ReportSelector taxforms must find in the block. It is one less than the choice: 2, 3 and
    // 4 give 1, 2 and 3. The payrun row does not compare it.
    double selector;
  };
  // The second row shows that a wrong choice does not end the menu: "x" is turned down and the "2"
  // on the next line is still read.
  const Row rows[] = {
      {"payroll", "", "payrun", 0},
      {std::nullopt, "x\n2\n", "taxforms", 1},
      {std::nullopt, "year\n", "taxforms", 2},
      {"4", "", "taxforms", 3},
  };
  for (const Row& r : rows) {
    RecordingStarter starter;
    std::istringstream in(r.input);
    std::ostringstream out, err;
    EXPECT_EQ(RunMenu(company.handover(), r.once, in, out, err, starter), kExitOk) << err.str();
    // A fatal assertion, because the lines below index the first start.
    ASSERT_EQ(starter.started.size(), 1u) << r.program;
    EXPECT_EQ(starter.started[0][0], company.dir.prefix() + r.program);
    EXPECT_EQ(starter.started[0][1], company.handover());
    // The started program gets its orders through the file, so the block is read back from there
    // and not from company.common, which RunMenu never sees.
    const CommonBlock block = ReadHandOver(company.handover());
    if (std::string(r.program) == "payrun") {
      // Both the block and control record 4 hold 01000, so the first number of the run is one
      // more.
      EXPECT_EQ(block.ChequeNumber, "01001");
    } else {
      EXPECT_EQ(block.ReportSelector, r.selector) << r.program;
    }
  }
  // Chained back with nothing to read: the menu is shown and it quits.
  RecordingStarter starter;
  std::istringstream in("");
  std::ostringstream out, err;
  EXPECT_EQ(RunMenu(company.handover(), std::nullopt, in, out, err, starter), kExitOk);
  // The end of input counts as quitting. A menu that took it for an empty choice would ask for
  // ever.
  EXPECT_TRUE(starter.started.empty());
  EXPECT_NE(out.str().find("1  Run payroll"), std::string::npos);
}

TEST(Menu, EscKeepsThePromptAndAMessageQuotesWhatWasTyped) {
  Company company;
  company.SetUp(0);
  WriteHandOver(company.handover(), company.common);
  struct Row {
    const char* typed;  // one line, then q
    const char* err;
    int menus;  // times the menu is shown
  };
  // A line of nothing but Esc and blanks just brings the prompt back, with no message and no
  // second menu. Esc followed by other characters is a wrong choice like "5": it gets a message
  // and the menu again. In the last row the control bytes around the 2 are not dropped as blanks
  // are, so it is not choice 2; the message shows each as \x and two hex digits.
  const Row rows[] = {
      {"\x1b", "", 1},
      {" \x1b\x1b ", "", 1},
      {"\x1b[A", "paymenu: \"\\x1B[A\" is not a choice\n", 2},
      {"5", "paymenu: \"5\" is not a choice\n", 2},
      {"\a2\r", "paymenu: \"\\x072\\x0D\" is not a choice\n", 2},
  };
  for (const Row& r : rows) {
    RecordingStarter starter;
    // The q on the second line ends the loop after the line under test.
    std::istringstream in(std::string(r.typed) + "\nq\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunMenu(company.handover(), std::nullopt, in, out, err, starter), kExitOk);
    EXPECT_EQ(err.str(), r.err) << r.typed;
    const std::string shown = out.str();
    std::size_t menus = 0, prompts = 0;
    // One line of the menu stands for the whole of it. Stepping on by one after each hit keeps the
    // search from finding the same place again.
    for (std::size_t at = 0; (at = shown.find("  Q  Quit\n", at)) != std::string::npos; ++at) ++menus;
    for (std::size_t at = 0; (at = shown.find("Choice: ", at)) != std::string::npos; ++at) ++prompts;
    EXPECT_EQ(menus, static_cast<std::size_t>(r.menus)) << r.typed;
    // One prompt for the typed line and one for the q, whether or not the menu was shown again
    // between them.
    EXPECT_EQ(prompts, 2u) << r.typed;
    EXPECT_TRUE(starter.started.empty());
  }
  // A check number handed over with a control byte is named, quoted.
  company.common.ChequeNumber = "01\x1b";
  WriteHandOver(company.handover(), company.common);
  RecordingStarter starter;
  std::istringstream in("");
  std::ostringstream out, err;
  // With the choice given beforehand there is nobody to ask again, so the bad number ends the menu
  // with kExitFatal. The message holds the Esc as text, so the raw byte does not reach the screen.
  EXPECT_EQ(RunMenu(company.handover(), "payroll", in, out, err, starter), kExitFatal);
  EXPECT_EQ(err.str(), "paymenu: ChequeNumber \"01\\x1B\" is not a check number\n");
}

TEST(Menu, AnUnfinishedUpdateIsCompletedBeforeAnyChoice) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetUp(0);
  company.files().WriteControlRecord(4, 0, "01000");
  company.common.ChequeNumber = "01000";
  WriteHandOver(company.handover(), company.common);
  // A journal with only its heading line is enough for the menu to see an update under way.
  WriteBytes(JournalFileName(company.files()), "PAYRUN COMMIT 1\n");
  // Both turns ask for tax forms, once beforehand and once from the input, so a start of payrun
  // can only come from the journal. The recording starter completes nothing, so the journal is
  // still there for the second turn.
  for (const std::optional<std::string>& once : {std::optional<std::string>("quarter"),
                                                 std::optional<std::string>()}) {
    RecordingStarter starter;
    std::istringstream in("3\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunMenu(company.handover(), once, in, out, err, starter), kExitOk) << err.str();
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0][0], company.dir.prefix() + "payrun");
    EXPECT_NE(out.str().find("payrun completes it"), std::string::npos);
  }
}

// A starter for a program that is not there.
class MissingProgram : public ProgramStarter {
 public:
  int tries = 0;
  int Exec(const std::string&, const std::vector<std::string>&) override {
    ++tries;
    // Exec reports failure as an errno value; ENOENT is the one for a path that does not exist.
    return ENOENT;
  }
};

TEST(Menu, AProgramThatIsNotInstalledLeavesTheMenuAndTheBlockAsTheyWere) {
  Company company;
  company.SetUp(0);
  WriteHandOver(company.handover(), company.common);
  // Choice 2 needs ReportSelector 1 in the block for taxforms. Comparing the whole file byte for
  // byte shows that nothing of the failed choice stays behind.
  const std::string before = ReadBytes(company.handover());
  MissingProgram starter;
  // The q is read only if the menu goes on after the failed start.
  std::istringstream in("2\nq\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunMenu(company.handover(), std::nullopt, in, out, err, starter), kExitOk);
  EXPECT_EQ(starter.tries, 1);
  EXPECT_NE(err.str().find("taxforms is not installed"), std::string::npos) << err.str();
  EXPECT_EQ(ReadBytes(company.handover()), before);
}

TEST(Preview, ThePayOfEveryEntryInRegisterOrderWithoutTouchingAFile) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("2", "10"), Hours("1", "40")});
  company.SetInput(CompanyFile::kPrepaid, {Hours("2", "5")});
  company.SetUp(0);
  const auto before = company.Snapshot();
  const Preview preview = PreviewPayroll(company.common);
  EXPECT_EQ(company.Snapshot(), before);
  EXPECT_TRUE(preview.ok());
  const std::vector<PreviewEntry>& entries = preview.entries;
  // The pre-paid pass comes first, then the payroll entries by employee number and not in file
  // order. That gives 5 x 12.00 = 60.00, 40 x 10.00 = 400.00 and 10 x 12.00 = 120.00.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].pass, Pass::kPrepay);
  EXPECT_DOUBLE_EQ(entries[0].result.gross_pay, 60.00);
  EXPECT_EQ(entries[1].employee_number, "   1");
  // The place in the payroll file, counted from 1: employee 1 was put in second.
  EXPECT_EQ(entries[1].record_number, 2);
  EXPECT_DOUBLE_EQ(entries[1].result.gross_pay, 400.00);
  EXPECT_DOUBLE_EQ(entries[2].result.gross_pay, 120.00);

  std::ostringstream out;
  WritePreviewJsonLines(out, Preview{{entries[1]}, {}});
  const std::string line = out.str();
  // The 91 characters are the length of the expected text, which pins the order of the first
  // fields.
  EXPECT_EQ(line.substr(0, 91),
            "{\"employee_number\":\"   1\",\"pass\":1,\"record_number\":2,\"employee_record\":1,"
            "\"regular_pay\":400,");
  EXPECT_NE(line.find(",\"gross_pay\":400,"), std::string::npos) << line;
  EXPECT_NE(line.find(",\"pay_frequency\":\"W\","), std::string::npos);
  EXPECT_NE(line.find(",\"master_changed\":false,"), std::string::npos);
  // An entry without problems leaves the key out; it does not write an empty list.
  EXPECT_EQ(line.find("problems"), std::string::npos);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(CountOf(line, "\n"), 1);
}

// The texts are code page 437 as the files and the screen hold them: they
// come out as the characters they are, not as the bytes.
TEST(Preview, TextsAreTheirCharactersInUtf8) {
  PreviewEntry e;
  e.employee_number = "  \x90\x81";  // "Éü" in code page 437
  // The literal is split after \xA5 because the A that follows is a hex digit and would be read as
  // part of the escape.
  e.problems = {"name \"PE\xA5" "A\" on line\n2"};
  std::ostringstream out;
  WritePreviewJsonLines(out, Preview{{e}, {"department \x8E" "1"}});
  EXPECT_EQ(out.str(),
            "{\"employee_number\":\"  \u00c9\u00fc\",\"pass\":1,\"record_number\":0,"
            "\"employee_record\":0,\"problems\":[\"name \\\"PE\u00d1A\\\" on line\\n2\"]}\n"
            "{\"problems\":[\"department \u00c41\"]}\n");
}

TEST(Preview, EveryEntryWithTheProblemsTheRefusedRunShows) {
  Company company;
  EmployeeRecord birch = Hourly("2", "BIRCH", "12.00");
  Txt(birch.PayFrequency, "Q");
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), birch});
  company.SetInput(CompanyFile::kPayroll,
                   {Hours("5", "40"), Hours("1", "40"), Hours("2", "8"), Hours("6", "1")});
  company.SetUp(0);
  company.files().WriteControlRecord(4, 999998, " 1000");  // room for one more voucher
  const auto before = company.Snapshot();

  const Preview preview = PreviewPayroll(company.common);
  EXPECT_EQ(company.Snapshot(), before);
  EXPECT_FALSE(preview.ok());
  std::ostringstream out;
  WritePreviewJsonLines(out, preview);
  std::vector<std::string> lines;
  // The getline that fails at the end has already added an empty string, which the pop_back below
  // takes off again.
  for (std::istringstream s(out.str()); std::getline(s, lines.emplace_back());) {}
  lines.pop_back();
  ASSERT_EQ(lines.size(), 5u) << out.str();  // four entries in register order, then the run
  EXPECT_NE(lines[0].find("\"employee_number\":\"   1\",\"pass\":1,\"record_number\":2,"),
            std::string::npos);
  EXPECT_NE(lines[0].find("\"net_pay\":"), std::string::npos);
  EXPECT_EQ(lines[0].find("problems"), std::string::npos);
  const std::string file = "payroll file \\\"" + company.dir.prefix() + "1234.PAY\\\", ";
  EXPECT_EQ(lines[1], "{\"employee_number\":\"   2\",\"pass\":1,\"record_number\":3,"
                      "\"employee_record\":2,\"problems\":[\"" + file +
                          "record 3: Employee 2: pay frequency \\\"Q\\\" (the employee's pay "
                          "frequency) is not D, W, B, S, M or A\"]}");
  // No employee was found, so employee_record is 0; the entry above found its employee and keeps
  // record 2 despite its problem.
  EXPECT_EQ(lines[2], "{\"employee_number\":\"   5\",\"pass\":1,\"record_number\":1,"
                      "\"employee_record\":0,\"problems\":[\"" + file +
                          "record 1: employee number 5 matches no employee\"]}");
  EXPECT_NE(lines[3].find("record 4: employee number 6 matches no employee"), std::string::npos);
  // The shortage belongs to no single entry, so it gets a line of its own at the end. It counts
  // all four entries, also the three that cannot be paid.
  EXPECT_EQ(lines[4], "{\"problems\":[\"voucher numbers run out: after voucher 999998 there is "
                      "no room for 4 more voucher(s) below 999999\"]}");

  // The same texts as the refused run names.
  std::vector<std::string> problems;
  for (const PreviewEntry& e : preview.entries)
    problems.insert(problems.end(), e.problems.begin(), e.problems.end());
  problems.insert(problems.end(), preview.run_problems.begin(), preview.run_problems.end());
  const auto run = RunPayroll(company, "k");
  std::string refused;
  for (const std::string& p : problems) refused += "payrun: run refused: " + p + "\n";
  // Only the start is compared, so the run may write more after its refusals, but their texts and
  // order must match.
  EXPECT_EQ(run->err.substr(0, refused.size()), refused);
}

TEST(Preview, NamesTheFilesTheRunCouldNotWriteAsTheRunDoes) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  company.SetUp(10);
  std::filesystem::create_directory(company.dir / "000001.GL");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // preview looks.
  std::ofstream(company.dir / "1234.LCN") << "0100\n";
  WriteHandOver(company.handover(), company.common);
  const Preview preview = PreviewPayroll(company.common, company.handover());
  ASSERT_FALSE(preview.ok());
  const auto run = RunPayroll(company, "k");
  std::string refused;
  for (const std::string& p : preview.run_problems) refused += "payrun: run refused: " + p + "\n";
  EXPECT_EQ(run->err.substr(0, refused.size()), refused);
  // Without this an empty list of problems would pass the comparison above, since an empty text
  // begins any other.
  EXPECT_NE(refused.find("000001.GL is not a regular file"), std::string::npos) << refused;
}

}  // namespace
}  // namespace payroll::testing
