// The program frame of taxforms: start-up, the two menus, the alignment
// dialogue, the chain back.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/rules89.h"
#include "tests/support/expect_error.h"
#include "tests/support/taxforms_fixture.h"

namespace payroll::testing {
namespace {

// Year-end reports that only note that they ran.
struct CalledReports {
  // Names of the stub reports in the order they ran. The table's functions write here through this
  // object's address, so it has to outlive the program run that uses them.
  std::vector<std::string> calls;
  // The entries go by position into the fields of YearEndReports, so their order here decides
  // which menu item calls which name. EARNINGS, the last one, is what selector 3 starts without a
  // menu.
  YearEndReports Table() {
    // Makes one stub. It opens and closes the report printer itself, as a report does, and the
    // returned function copies name and this, so it stays usable after Table has returned.
    auto note = [this](const char* name) {
      return [this, name](ReportIo& io) {
        calls.push_back(name);
        OpenReportPrinter(io);
        io.printer.PrintLine(name);
        io.printer.Close();
      };
    };
    return {note("W2"), note("1099"), note("W3"), note("DE43"), note("940"), note("EARNINGS")};
  }
};

// One employee and a control record with count 1, but no tax accumulator file. The first test
// below depends on that file being absent until the program starts.
class TaxformsTest : public ::testing::Test {
 protected:
  TaxformsTest() { company.SetEmployees({Worker("1", "ADAMS")}); }
  ReportCompany company;
  CalledReports reports;
};

TEST_F(TaxformsTest, MissingAccumulatorFileIsCreatedBlankAtStart) {
  // Checked first, since a file already there would let the test pass without the program having
  // made anything. The "x" then leaves the quarter menu, which selector 1 of ReportCompany opens.
  ASSERT_FALSE(company.files().Exists(CompanyFile::kTaxAccumulator));
  auto run = RunTaxforms(company, "x", reports.Table());
  EXPECT_EQ(run->status, kExitOk);
  RecordFile tax = company.files().Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly);
  ASSERT_EQ(tax.Records(), 1);
  EXPECT_EQ(DecodeTaxAccumulator(tax.Read(1)), company.NewTaxRecord());
  EXPECT_EQ(DecodeTaxAccumulator(tax.Read(1)).AccountNumber, "1234  ");
}

TEST_F(TaxformsTest, ExistingAccumulatorFileIsLeftAsItIs) {
  TaxAccumulatorRecord tax = company.NewTaxRecord();
  // 123.25 has an exact single value, so it can be compared with == after the trip through the
  // file. A record made anew at start would have lost it.
  tax.FederalMonthly[0] = 123.25f;
  company.SetTaxRecord(tax);
  RunTaxforms(company, "x", reports.Table());
  RecordFile f = company.files().Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly);
  EXPECT_EQ(DecodeTaxAccumulator(f.Read(1)).FederalMonthly[0], 123.25f);
}

TEST_F(TaxformsTest, QuarterMenuShowsItsTextsAndAnyKeyButOneToFourGoesBack) {
  // Selectors 0, 4 and 7 lead to the quarter menu just as 1 does; 2 and 3 have uses of their own,
  // tested below. The keys 0 and 5 are the nearest neighbours of the accepted 1 to 4.
  for (double selector : {0.0, 1.0, 4.0, 7.0}) {
    for (const std::string& key : {std::string("0"), std::string("5"), std::string("x"),
                                   keys::kEscape, keys::kUp, keys::kEnter}) {
      // The key is traced by its first character's number because Escape and Enter do not print;
      // an arrow key, which begins with a character 0, shows as 0.
      SCOPED_TRACE(std::to_string(selector) + " key " + std::to_string(key[0]));
      company.common.ReportSelector = selector;
      auto run = RunTaxforms(company, key, reports.Table());
      EXPECT_EQ(run->status, kExitOk);
      EXPECT_EQ(run->screen.RowUtf8(1), "                         ┌───────────────────────────┐");
      EXPECT_EQ(run->screen.RowUtf8(2), "                         │ PRINT QUARTER END REPORTS │");
      EXPECT_EQ(run->screen.RowUtf8(12),
                "          1)   PRINT QUARTERLY REPORTS FOR QUARTER 1  (JAN 1 - MAR 31)");
      EXPECT_EQ(run->screen.RowUtf8(25),
                "      Enter a Number 1-4 or Press Any Other Key to Return To The Main Menu");
      // Completely empty output, without even the probe's two 0 characters, means that the printer
      // was never opened.
      EXPECT_TRUE(run->printers.output().empty());
      ASSERT_EQ(run->starter.started.size(), 1u);
      EXPECT_EQ(run->starter.started[0], company.dir.prefix() + "1989MENU.EXE");
      EXPECT_EQ(run->starter.arguments.back(), company.handover());
      EXPECT_TRUE(reports.calls.empty());
    }
  }
}

TEST_F(TaxformsTest, YearEndMenuMovesTheBarAroundBothEnds) {
  company.common.ReportSelector = 2;
  struct Case {
    std::string keys;
    std::vector<std::string> calls;
  };
  // Held as std::string so that + joins them with their 0 characters intact; as plain C strings
  // the arrow keys would end at their first byte.
  const std::string up = keys::kUp, down = keys::kDown, left = keys::kLeft, right = keys::kRight;
  const std::string enter = keys::kEnter;
  // The items run W2, 1099, W3, DE43, 940 and the return line as number 6. Down, Right and Space
  // step forward, Up and Left step back. So Up from item 1 wraps to 6, and Enter there leaves the
  // program with no report called.
  const std::vector<Case> cases = {
      {up + enter, {}},
      {left + enter, {}},
      {enter, {"W2"}},
      {down + enter, {"1099"}},
      {" " + enter, {"1099"}},
      {right + right + enter, {"W3"}},
      {up + up + enter, {"940"}},           // up on item 1 is item 6, then 5
      {down + down + down + down + down + down + enter, {"W2"}},  // down on 6 is 1
      {"x" + std::string("q") + enter, {"W2"}},  // letters only beep
      {down + down + down + enter + enter, {"DE43", "W2"}},  // the menu comes back on item 1
  };
  for (const Case& c : cases) {
    // The number of bytes stands for the case in the trace, as the keys themselves hold 0
    // characters and control codes. An arrow key counts as two.
    SCOPED_TRACE(c.keys.size());
    // The stubs are shared by all the cases and only append, so the list has to be emptied before
    // each run.
    reports.calls.clear();
    // After a report the menu is back on item 1: Up, Enter leaves it.
    auto run = RunTaxforms(company, c.calls.empty() ? c.keys : c.keys + up + enter,
                           reports.Table());
    // No key left over shows that the program did not leave early. Had it wanted more keys than
    // were given, the status below would be kExitEndOfInput instead of kExitOk.
    EXPECT_EQ(run->keyboard.remaining(), 0u);
    EXPECT_EQ(run->status, kExitOk);
    EXPECT_EQ(reports.calls, c.calls);
    EXPECT_EQ(run->starter.started.size(), 1u);
  }
}

TEST_F(TaxformsTest, YearEndMenuDrawsTheBarAndBeepsAtOtherKeys) {
  company.common.ReportSelector = 2;
  auto run = RunTaxforms(company, "ab" + keys::kUp + keys::kEnter, reports.Table());
  // One beep for "a" and one for "b"; the arrow and Enter make none.
  EXPECT_EQ(run->screen.beeps(), 2);
  EXPECT_EQ(run->screen.RowUtf8(2), "                         │  PRINT YEAR END REPORTS   │");
  EXPECT_EQ(run->screen.RowUtf8(11), "                          Print W-2's  (On W-2 forms)");
  EXPECT_EQ(run->screen.RowUtf8(23), "                             RETURN TO THE MAIN MENU");
  // After the confirmation every item is in the normal colours.
  EXPECT_EQ(run->screen.Cell(23, 30).bg, 0);
  EXPECT_EQ(run->screen.Cell(23, 30).fg, 11);
  EXPECT_FALSE(run->screen.cursor_visible());  // hidden on the confirmation
  EXPECT_TRUE(run->printers.output().empty());
}

// The menus' colours on both kinds of display, and the bar with the cursor at
// its start while the menu waits for a key (the keys run out there).
TEST_F(TaxformsTest, MenusInTheirColoursAndTheBarWithTheCursorAtItsStart) {
  struct Case {
    const char* flag;
    int normal_fg, selection_bg;
  };
  // The bar is the normal colour turned round: foreground 0 on a background of the normal
  // foreground, 11 for COL and 7 for MONO. The 14 of the box and the prompt is the same on both.
  for (const Case& c : {Case{"COL", 11, 11}, Case{"MONO", 7, 7}}) {
    SCOPED_TRACE(c.flag);
    company.common.ColourFlag = c.flag;

    company.common.ReportSelector = 1;
    auto quarter = RunTaxforms(company, "x", reports.Table());
    const MemoryScreen& q = quarter->screen;
    EXPECT_EQ(q.Cell(1, 26).fg, 14);   // the box
    EXPECT_EQ(q.Cell(2, 28).fg, 14);
    EXPECT_EQ(q.Cell(25, 7).fg, 14);   // the prompt
    EXPECT_EQ(q.Cell(12, 11).fg, c.normal_fg);
    EXPECT_EQ(q.Cell(15, 11).bg, 0);

    company.common.ReportSelector = 2;
    // With Down as the last key the next read throws EndOfInput, which the program turns into its
    // own exit status. The screen is left as it stood while the menu waited on item 2.
    auto year_end = RunTaxforms(company, keys::kDown, reports.Table());
    EXPECT_EQ(year_end->status, kExitEndOfInput);
    const MemoryScreen& y = year_end->screen;
    EXPECT_EQ(y.Cell(2, 28).fg, 14);
    // The item's text with its blank at either end is 30 characters wide, so the bar covers
    // columns 26 to 55. Both ends and a cell between them are tested.
    for (int column : {26, 40, 55}) {  // item 2, " Print 1099's (On 1099 forms) "
      EXPECT_EQ(y.Cell(12, column).fg, 0) << column;
      EXPECT_EQ(y.Cell(12, column).bg, c.selection_bg) << column;
    }
    EXPECT_EQ(y.Cell(12, 56).bg, 0);  // just past the bar
    for (int row : {11, 13, 14, 15}) {
      EXPECT_EQ(y.Cell(row, 27).fg, c.normal_fg) << row;
      EXPECT_EQ(y.Cell(row, 27).bg, 0) << row;
    }
    EXPECT_EQ(y.Cell(23, 30).fg, c.normal_fg);
    EXPECT_TRUE(y.cursor_visible());
    EXPECT_EQ(y.row(), 12);
    EXPECT_EQ(y.column(), 26);
  }
}

TEST_F(TaxformsTest, SelectorThreeRunsTheEarningsReportAndChainsBack) {
  company.common.ReportSelector = 3;
  // No keys at all are given: a menu or a prompt would run out of input and change the exit
  // status.
  auto run = RunTaxforms(company, "", reports.Table());
  EXPECT_EQ(run->status, kExitOk);
  EXPECT_EQ(reports.calls, std::vector<std::string>{"EARNINGS"});
  EXPECT_EQ(run->starter.started.size(), 1u);
}

TEST_F(TaxformsTest, AnUnfinishedPayrollUpdateIsRefusedAndNothingIsPrintedOrMade) {
  // A journal left by a payroll run stopped after its cheques: the forms
  // would lack that run.
  const std::string journal = company.files().FileName(kJournalExtension);
  WriteBytes(journal, "PAYRUN COMMIT\n");
  // Selector 3 would print at once without a menu, so an empty list of calls shows that the
  // journal is looked for before any report starts.
  company.common.ReportSelector = 3;
  auto run = RunTaxforms(company, " ", reports.Table());
  EXPECT_EQ(run->status, kExitOk);  // back to the menu, which completes it
  EXPECT_TRUE(reports.calls.empty());
  // The accumulator file is normally created at start-up, so its absence shows that the refusal
  // comes before that step too.
  EXPECT_FALSE(company.files().Exists(CompanyFile::kTaxAccumulator));
  EXPECT_NE(run->err.str().find("before its update was complete"), std::string::npos) << run->err.str();
  EXPECT_NE(run->err.str().find(journal), std::string::npos);
  EXPECT_EQ(run->starter.started.size(), 1u);
}

TEST_F(TaxformsTest, ShortEmployeeFileIsRefusedNamingIt) {
  // The fixture wrote one employee; the control record now claims three. It has to be changed
  // before ReportRun is built, because that takes the employee count in its constructor.
  company.files().WriteControlRecord(1, 3, "");
  company.common.ReportSelector = 2;
  ReportRun r(company);
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, "1234.EMP holds 1 records, fewer than the 3",
                                 [&] { ReadEmployeeYears(r.company_files, r.io.employee_count); }))
      << "a count beyond the file was read";
}

TEST_F(TaxformsTest, AlignmentDialoguePrintsATestPageForEveryKeyButP) {
  // Each key before the P gives one page. In the last case these are Space, Enter, q and Down,
  // whose two bytes are a single key: four pages.
  for (const auto& [keys, pages] : std::vector<std::pair<std::string, int>>{
           {"P", 0}, {"p", 0}, {"xP", 1}, {" \rq" + keys::kDown + "p", 4}}) {
    ReportRun r(company, keys);
    OpenReportPrinter(r.io);
    FormsAlignment(r.io, "Please load W-2 forms into printer, and press any key",
                   [](Printer& p) {
                     p.PrintLine("TEST");
                     p.FormFeed();
                   });
    EXPECT_EQ(WithoutProbe(r.Output()), [&pages = pages] {
      std::string s;
      for (int i = 0; i < pages; ++i) s += "TEST\r\n\f";
      return s;
    }()) << keys;
    EXPECT_EQ(r.keyboard.remaining(), 0u);
    // Both rows of the dialogue are blank again once P has ended it.
    EXPECT_EQ(r.screen.RowUtf8(19), "");
    EXPECT_EQ(r.screen.RowUtf8(20), "");
  }
}

TEST_F(TaxformsTest, AlignmentDialogueShowsTheRequestAndABlinkingBlock) {
  ReportRun r(company, "P");
  OpenReportPrinter(r.io);
  // The assignment replaces the keys inside the same object, so the references held by the trap
  // and the ReportIo stay valid. The exception then leaves the dialogue on the screen to be looked
  // at.
  r.keyboard = ScriptedKeyboard();  // no key: the dialogue stops waiting
  EXPECT_THROW(FormsAlignment(r.io, "Please load 1099 forms into printer, and press any key",
                              [](Printer&) {}),
               EndOfInput);
  EXPECT_EQ(r.screen.RowUtf8(19), "             Please load 1099 forms into printer, and press any key");
  EXPECT_EQ(r.screen.RowUtf8(20), "                       to align forms or 'P' to print...█");
  // The text is 23 blanks and 33 characters, ending in column 56, so the block stands in column 57
  // and is the part that blinks.
  EXPECT_EQ(r.screen.Cell(20, 57).fg, 14 + kBlink);
  EXPECT_EQ(r.screen.Cell(20, 56).fg, 14);
}

// A report printer that is a file holds what it is given, and the screen
// holds its drawing; both are sent out whenever the operator is asked for a
// key: at the menu, at the alignment dialogue and after the forms.
TEST_F(TaxformsTest, PrinterFileAndScreenAreSentOutBeforeEveryKey) {
  struct CountingScreen : MemoryScreen {
    int flushes = 0;
    void Flush() override { ++flushes; }
  };
  struct WatchedKeys : Keyboard {
    explicit WatchedKeys(std::string_view keys) : keys(keys) {}
    std::string ReadKey() override {
      // Called before the key is handed over, so it sees what had been sent out at the moment of
      // asking. It must be set before the first read, since calling an empty std::function throws.
      watch();
      return keys.ReadKey();
    }
    ScriptedKeyboard keys;
    std::function<void()> watch;
  };
  company.common.ReportSelector = 2;
  company.common.ReportPrinterDevice = company.dir / "FORMS.PRN";
  CountingScreen screen;
  // Five keys: Enter chooses W-2, x prints a test page, P prints the forms, then Up and Enter
  // leave the menu.
  WatchedKeys keys(keys::kEnter + "xP" + keys::kUp + keys::kEnter);
  std::vector<std::string> printed;
  std::vector<int> flushes;
  keys.watch = [&] {
    // Read back from the file on disk, so text still held in a buffer of the printer would be
    // missing here.
    printed.push_back(WithoutProbe(ReadBytes(company.common.ReportPrinterDevice)));
    flushes.push_back(screen.flushes);
  };
  SystemPrinterOpener printers;
  RecordingStarter starter;
  std::ostringstream err;
  YearEndReports table = reports.Table();
  // Takes the place of the stub for item 1, because the stub asks for no key and so would never
  // show the alignment dialogue.
  table.w2 = [](ReportIo& io) {
    LineBlock test_page;
    test_page.Add("TEST");
    PrintFormsOnStock(io, "Please load W-2 forms into printer, and press any key", test_page, 2,
                      [](LineBlock& lines, std::size_t k) {
                        lines.Add("FORM " + std::to_string(k + 1));
                      });
  };
  WriteHandOver(company.handover(), company.common);
  EXPECT_EQ(RunTaxformsProgram(company.common, company.handover(),
                               {screen, keys, printers, starter, err}, table),
            kExitOk)
      << err.str();
  const std::string forms = "TEST\r\n\fFORM 1\r\nFORM 2\r\n\f";
  // One entry for each key: at the menu, at the dialogue before any page, after the test page, and
  // twice at the menu after the two forms.
  EXPECT_EQ(printed, (std::vector<std::string>{"", "", "TEST\r\n\f", forms, forms}));
  ASSERT_EQ(flushes.size(), 5u);
  // The count must grow between one key and the next, and be above 0 at the first, so each key has
  // a flush of its own before it.
  for (std::size_t k = 0; k < flushes.size(); ++k)
    EXPECT_GT(flushes[k], k == 0 ? 0 : flushes[k - 1]) << "key " << k + 1;
  EXPECT_GT(screen.flushes, flushes.back()) << "the screen goes out before the chain";
}

TEST(ReportHelpers, TextForms) {
  EXPECT_EQ(SsnText("123456789"), "123-45-6789");
  // A short number is filled with blanks to nine places before the dashes go in, which keeps the
  // width at 11.
  EXPECT_EQ(SsnText("1234"), "123-4 -    ");
  EXPECT_EQ(QuarterEndText(1), " 03/31/89");
  EXPECT_EQ(QuarterEndText(4), " 12/31/89");
  EXPECT_TRUE(IsPlanDeduction("401K PLAN      "));
  EXPECT_FALSE(IsPlanDeduction("UNION DUES     "));
}

}  // namespace
}  // namespace payroll::testing
