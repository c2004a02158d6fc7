#include "payrun/reports/register.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/company.h"
#include "files/encoding.h"
#include "files/pre.h"
#include "files/record_file.h"
#include "frame/clock.h"
#include "frame/colors.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "tests/support/common_block.h"
#include "tests/support/expect_error.h"
#include "tests/support/fixture_records.h"
#include "tests/support/memory_printer.h"
#include "tests/support/memory_screen.h"
#include "tests/support/record_fields.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/lines.h"

namespace payroll {
namespace {

using testing::LinesOf;
using testing::TextOf;

using testing::Num;
using testing::ThrowsPayrollError;
using testing::Txt;

std::string B(std::size_t n) { return std::string(n, ' '); }

const std::string kMargin = "   ";  // ReportMargin of the fixture company
// The line that closes the header and each finished entry: 131 dashes after the margin.
const std::string kRule = kMargin + std::string(131, '-');

// ---------------------------------------------------------------- fixture

// The printed lines; a form feed is a line "<FF>" of its own. Every line
// must end with CR LF.
std::vector<std::string> Lines(const std::string& paper) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Each round consumes a form feed or one line with its CR LF, so the position moves forward
  // until the paper is used up. Empty paper gives an empty vector.
  while (at < paper.size()) {
    if (paper[at] == '\f') {
      lines.push_back("<FF>");
      ++at;
      continue;
    }
    const std::size_t end = paper.find("\r\n", at);
    // Text without a closing CR LF is marked instead of dropped, so that a comparison with the
    // expected lines fails visibly.
    if (end == std::string::npos) {
      lines.push_back("<open>" + paper.substr(at));
      break;
    }
    lines.push_back(paper.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

CommonBlock Company() {
  CommonBlock c = testing::FixtureCommon();
  c.CompanyName = "ACME TOOL WORKS";
  c.CompanyAddress1 = "100 MAIN STREET";
  c.CompanyAddress2 = "FRESNO, CA 93701";
  c.CompanyAddress3 = "(209) 555-0100";
  c.PayDate = "04/07/1989";
  c.PeriodEndingDate = "03/31/1989";
  // Two-character pitch codes; the expected headers and entries hold neither of them, so one sent
  // by the register would fail the comparison.
  c.NormalPitch = "\x1B\x12";
  c.CompressedPitch = "\x1B\x0F";
  c.ReportMargin = kMargin;
  return c;
}

// ANN B LEE of 12 OAK ST, FRESNO, paid by the hour, three exemptions.
EmployeeRecord Employee() {
  EmployeeRecord e = testing::Worker("1001", "LEE");
  Txt(e.FirstName, "ANN");
  Txt(e.MiddleInitial, "B");
  Txt(e.Street, "12 OAK ST");
  Txt(e.Department, "10");
  Num(e.Exemptions, "3");
  // Differs from the 12.50 of the entry and the pay, which shows that the register prints the rate
  // the pay was made with and not the rate on file.
  Num(e.PayRate1, "10.00");
  Txt(e.RateType1, "H");
  Txt(e.RateType2, "H");
  return e;
}

// 40 regular hours at 12.50 (a rate for this pay), 5.5 overtime and 2
// double-time hours.
PayResult Pay() {
  PayResult p;
  p.employee_number = "1001";
  p.pay_frequency = Frequency::Weekly;
  p.pay_rate_1 = 12.5;
  p.pay_rate_2 = 0;
  p.regular_hours = 40;
  p.overtime_hours = 5.5;
  p.double_time_hours = 2;
  p.regular_pay = 400;
  p.overtime_pay = 75;
  p.double_time_pay = 40;
  p.gross_pay = 515;
  p.federal_tax = 50.25;
  p.fica_tax = 38.67;
  p.state_tax = 10.5;
  p.sdi_tax = 4.64;
  p.deduction_1 = 12.5;
  p.deduction_2 = 7.5;
  p.total_deductions = 20;
  p.net_pay = 390.94;
  p.futa_wages = 515;
  p.sui_wages = 515;
  return p;
}

PayInputRecord RawEntry() {
  PayInputRecord r;
  Num(r.EmployeeNumber, "1001");
  Num(r[RegularHours1], "40");
  Num(r[OvertimeHours1], "5.5");
  // Double time is entered in the second set of hours and overtime in the first. Both appear on
  // the one HRS line, so the register has to look at both sets.
  Num(r[DoubleTimeHours2], "2");
  Num(r[RateThisPay1], "12.50");
  return r;
}

LoadedEntry Entry() { return LoadEntry(RawEntry()); }

LoadedEntry VoidEntry() {
  PayInputRecord r = RawEntry();
  r.VoidFlag = "1";
  // Differs from department 10 of the employee, so a test can tell which of the two was printed.
  r.VoidDepartment = "77";
  return LoadEntry(r);
}

// Quarter 2 has 5,150.00 gross so far, this pay included.
YtdRecord Ytd() {
  YtdRecord y;
  // Quarters are stored from index 0, so quarter 2 is at index 1. The tests pass 2 to PrintEntry
  // and expect these figures on the QTR line.
  Num(y.GrossQ[1], "5150");
  Num(y.FederalTaxQ[1], "502.5");
  Num(y.FicaQ[1], "386.7");
  Num(y.StateTaxQ[1], "105");
  Num(y.SdiQ[1], "46.4");
  Num(y.GrossYtd, "12875");
  Num(y.FederalTaxYtd, "1256.25");
  Num(y.FicaYtd, "966.75");
  Num(y.StateTaxYtd, "262.5");
  Num(y.SdiYtd, "116");
  // Tips and meals are set to zero explicitly. The register leaves their columns blank then, and a
  // year-to-date meals figure other than zero would add a line to the entry.
  for (auto& f : y.TipsQ) Num(f, "0");
  for (auto& f : y.MealsQ) Num(f, "0");
  Num(y.TipsYtd, "0");
  Num(y.MealsYtd, "0");
  return y;
}

using testing::ScratchDir;

class RegisterTest : public ::testing::Test {
 protected:
  RegisterTest()
      : keys_(std::string(20, ' ')),
        trap_(screen_, keys_, ColorsFor("MON")),
        printer_(printers_, trap_, "REGISTER.TXT", kReportPrinterWidth),
        files_(dir_.prefix(), "1234") {
    printer_.Open();
    // Set before anything is printed, since the expected text has the margin at the start of each
    // line that is not empty.
    printer_.set_margin(common_.ReportMargin);
  }

  const std::string& Paper() const { return printers_.Output("REGISTER.TXT"); }
  std::vector<std::string> Printed() const { return Lines(Paper()); }
  // Empties the recorded paper but leaves the register as it is: the voucher counter and the
  // page's entry count run on.
  void ClearPaper() { printers_.ClearOutput(); }

  // Lines 1 to 11 of one entry (no header, no line 12), in quarter 2.
  void Body(const EmployeeRecord& e, const LoadedEntry& in, const PayResult& pay,
            const YtdRecord& ytd) {
    reg_.PrintEntry(printer_, {e, in, pay, YtdFigures(ytd, 2)});
  }
  // Lines 6 to 11 (12) of the entry Body printed.
  std::vector<std::string> LinesFrom6() const {
    const std::vector<std::string> lines = Printed();
    return std::vector<std::string>(lines.begin() + 5, lines.end());
  }

  // One whole entry: header when due, lines 1 to 12, page break.
  void Whole(const EmployeeRecord& e, const LoadedEntry& in, const PayResult& pay,
             const YtdRecord& ytd) {
    // Asked for before each entry; it prints nothing while the page already has an entry on it.
    reg_.PageHeader(printer_, common_);
    Body(e, in, pay, ytd);
    // Prints the rule below the entry and, after the fifth entry of a page, the form feed.
    reg_.FinishEntry(printer_);
  }

  ScratchDir dir_;
  MemoryScreen screen_;
  ScriptedKeyboard keys_;
  ErrorTrap trap_;
  // Every write attempt is counted; a failed one is an off-line printer (EIO).
  MemoryPrinterOpener printers_;
  Printer printer_;
  CommonBlock common_ = Company();
  CompanyFiles files_;
  RunTotals totals_;
  EarningsRegister reg_;
};

// The seven header lines. Both titles are 31 characters long, so 21 blanks bring the company name
// to column 52, the same place where the address lines start. The blank at the end of the CURRENT
// title is part of that length.
std::vector<std::string> Header(std::string_view title) {
  return {"",
          kMargin + std::string(title) + B(21) + "ACME TOOL WORKS" + B(20) + "04/07/1989",
          kMargin + B(52) + "100 MAIN STREET",
          kMargin + B(52) + "FRESNO, CA 93701",
          kMargin + B(52) + "(209) 555-0100",
          "",
          kRule};
}

// ---------------------------------------------------------------- header

TEST_F(RegisterTest, HeaderOfEachPassAndOnlyOnANewPage) {
  reg_.StartPass(Pass::kPrepay, 100, 0, 0);
  reg_.PageHeader(printer_, common_);
  EXPECT_EQ(Printed(), Header("     PRE PAID EARNINGS REGISTER"));

  ClearPaper();
  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  reg_.PageHeader(printer_, common_);
  EXPECT_EQ(Printed(), Header("     CURRENT EARNINGS REGISTER "));

  // With an entry on the page no header is due.
  Body(Employee(), Entry(), Pay(), Ytd());
  ClearPaper();
  reg_.PageHeader(printer_, common_);
  // PageHeader depends on the number of entries on the page, so a caller may call it before each
  // entry without tracking pages itself.
  EXPECT_EQ(Paper(), "");
}

TEST_F(RegisterTest, PrinterErrorInTheFirstHeaderLinesRepeatsThemOnly) {
  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  // Writes: 1 empty line (fails), 2 title, then the header starts again:
  // 3 empty line, 4 title, 5 to 7 the address lines. Write 7 fails too: a
  // line after the title is lost, not repeated.
  printers_.fail_at = {1, 7};
  reg_.PageHeader(printer_, common_);
  const std::vector<std::string> h = Header("     CURRENT EARNINGS REGISTER ");
  // The first title stays on the paper, and the restarted header follows it. Missing is h[4], the
  // telephone line of write 7. Restarting from there as well would have printed the title a third
  // time.
  EXPECT_EQ(Printed(), (std::vector<std::string>{h[1], h[0], h[1], h[2], h[3], h[5], h[6]}));
  EXPECT_EQ(keys_.remaining(), 18u);  // two off-line prompts, each answered by a key
}

// ---------------------------------------------------------------- lines 1 to 5

TEST_F(RegisterTest, EntryLinesOneToFiveWithShortAndFullLengthNames) {
  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  Body(Employee(), Entry(), Pay(), Ytd());
  const std::vector<std::string> printed = Printed();
  EXPECT_EQ(
      std::vector<std::string>(printed.begin(), printed.begin() + 5),
      (std::vector<std::string>{
          "",
          kMargin + "EMP # 1001" + B(5) + "ANN B LEE" + B(19) + "12 OAK ST  FRESNO, CA  93701" +
              B(5) + B(30) + "   PAY FREQ: WEEKLY      ",
          kMargin +
              "DEPT:   10 SSN: 123-45-6789   SINGLE-03 EXEMPTION(S)  PAY RATE1:    12.50  HRLY "
              "  PAY RATE2:     0.00  HRLY    VOUCHER NUMBER:  101",
          kMargin +
              "          REG     O/T     D/T  -BONUS-  -GROSS-  -FED-TAX-   -FICA-     -SWT-    "
              "-SDI-    -TIPS-   -MEALS- -DED 1 to 4- -NET PAY-",
          kMargin + "HRS     40.00    5.50    2.00 ",
      }));

  // First name 10, last name 15, street 25 and city 20 characters: the name
  // part is 28 characters without padding, the address part 63.
  EmployeeRecord e = Employee();
  Txt(e.FirstName, "MARGARETTA");
  Txt(e.MiddleInitial, "Q");
  Txt(e.LastName, "VANDERHOEVENSEN");
  Txt(e.Street, "12345 NORTH FERNANDO BLVD");
  Txt(e.City, "WEST SACRAMENTO EAST");
  Txt(e.Zip, "95691-1234");
  Txt(e.MaritalStatus, "M");
  e.Exemptions = "  ";
  Txt(e.RateType1, "S");
  Txt(e.RateType2, "U");
  PayResult pay = Pay();
  pay.pay_frequency = Frequency::SemiMonthly;
  pay.pay_rate_1 = 1733.2;
  pay.pay_rate_2 = 1.25;
  ClearPaper();
  Body(e, Entry(), pay, Ytd());
  const std::vector<std::string> lines = Printed();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], kMargin +
                          "EMP # 1001     MARGARETTA Q VANDERHOEVENSEN12345 NORTH FERNANDO BLVD  "
                          "WEST SACRAMENTO EAST, CA  95691-1234   PAY FREQ: SEMI-MONTHLY");
  EXPECT_EQ(lines[2], kMargin +
                          "DEPT:   10 SSN: 123-45-6789  MARRIED-00 EXEMPTION(S)  PAY RATE1:  "
                          "1733.20  SAL    PAY RATE2:     1.25  UNION   VOUCHER NUMBER:  102");
  EXPECT_EQ(TextOf(AppendNamePart, e).size(), 28u);
  EXPECT_EQ(TextOf(AppendAddressPart, e).size(), 63u);
}

TEST(RegisterWords, FrequencyStatusTypeAndExemptions) {
  // The words are padded to 12 characters. A daily frequency has no word and gives an empty text,
  // without padding.
  const std::pair<Frequency, std::string_view> frequencies[] = {
      {Frequency::Weekly, "WEEKLY      "},  {Frequency::BiWeekly, "BI-WEEKLY   "},
      {Frequency::SemiMonthly, "SEMI-MONTHLY"}, {Frequency::Monthly, "MONTHLY     "},
      {Frequency::Annual, "ANNUALLY    "}, {Frequency::Daily, ""}};
  for (const auto& [f, word] : frequencies) EXPECT_EQ(FrequencyWord(f), word) << FrequencyCode(f);

  // Known codes give ten characters that end in the dash before the exemptions. A blank or unknown
  // code gives an empty text, so the rest of that line moves left.
  const std::pair<std::string_view, std::string_view> statuses[] = {
      {"S", "   SINGLE-"}, {"M", "  MARRIED-"}, {"H", "     HEAD-"}, {" ", ""}, {"X", ""}};
  for (const auto& [code, word] : statuses) EXPECT_EQ(StatusWord(code), word) << code;

  // A blank code counts as hourly for the first rate but as union for the second, so the two
  // functions cannot be merged.
  const std::pair<std::string_view, std::string_view> type1[] = {
      {"S", " SAL  "}, {"H", " HRLY "}, {" ", " HRLY "}};
  for (const auto& [code, word] : type1) EXPECT_EQ(RateType1Word(code), word) << code;
  const std::pair<std::string_view, std::string_view> type2[] = {
      {"S", " SAL   "}, {"H", " HRLY  "}, {"U", " UNION "}, {" ", " UNION "}};
  for (const auto& [code, word] : type2) EXPECT_EQ(RateType2Word(code), word) << code;

  // The stored text may have its digit on either side of the field: " 3" gives 03 and "9 " gives
  // 09. A negative value keeps its sign and gets no zero in front.
  const std::pair<std::string_view, std::string_view> exemptions[] = {
      {" 3", "03"}, {"  ", "00"}, {" 0", "00"}, {"9 ", "09"}, {"12", "12"}, {"-1", "-1"}};
  for (const auto& [stored, text] : exemptions) EXPECT_EQ(ExemptionsText(stored), text) << stored;
}

TEST_F(RegisterTest, VoucherTextVoidAndNumbering) {
  // 100 last voucher, 3 pre-paid entries of which 1 voids a cheque: the two
  // pre-paid cheques are vouchers 99 and 100, the void prints VOID and the
  // entry after it takes the number the void would have had.
  EXPECT_EQ(StartingVoucher(Pass::kPrepay, 100, 3, 1), 98);
  EXPECT_EQ(StartingVoucher(Pass::kPayroll, 100, 3, 1), 100);

  // Prints one entry on clear paper and returns its third line from the voucher label to the end.
  // The register is shared between calls, so the order of the calls decides the numbers.
  auto voucher_of_line_3 = [&](const LoadedEntry& in) {
    ClearPaper();
    Body(Employee(), in, Pay(), Ytd());
    const std::string line = Printed().at(2);
    return line.substr(line.find("  VOUCHER NUMBER: "));
  };
  reg_.StartPass(Pass::kPrepay, 100, 3, 1);
  EXPECT_EQ(voucher_of_line_3(Entry()), "  VOUCHER NUMBER:   99");
  EXPECT_EQ(voucher_of_line_3(VoidEntry()), "  VOUCHER NUMBER: VOID");
  // A void in the pre-paid pass leaves the counter alone. If it moved on, the next cheque would be
  // printed as 101, beyond the last voucher used.
  EXPECT_EQ(reg_.voucher_counter(), 99);
  EXPECT_EQ(voucher_of_line_3(Entry()), "  VOUCHER NUMBER:  100");

  // The PAYROLL pass numbers every entry.
  reg_.StartPass(Pass::kPayroll, 100, 3, 1);
  // The void flag has no effect on numbering in this pass: the same entry takes 101 instead of
  // printing VOID.
  EXPECT_EQ(voucher_of_line_3(VoidEntry()), "  VOUCHER NUMBER:  101");
  EXPECT_EQ(voucher_of_line_3(Entry()), "  VOUCHER NUMBER:  102");
}

TEST_F(RegisterTest, VoidEntryPrintsTheDepartmentOfTheEntry) {
  reg_.StartPass(Pass::kPrepay, 100, 1, 1);
  Body(Employee(), VoidEntry(), Pay(), Ytd());
  // Ten characters after the margin cover the label and the department field. The employee's own
  // department 10 would show here if the entry's were ignored.
  EXPECT_EQ(Printed().at(2).substr(0, kMargin.size() + 10), kMargin + "DEPT:   77");
}

// ---------------------------------------------------------------- lines 6 to 11

TEST_F(RegisterTest, LinesSixToElevenWithBlankColumns) {
  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  Body(Employee(), Entry(), Pay(), Ytd());
  // Bonus, tips and meals of zero are left blank and not printed as 0.00, while zero deductions
  // are printed. The blanks are written out in the expected text, because the amounts after them
  // must keep their columns and blanks at the end of a line count too. The last two lines are the
  // empty places of the year-to-date and balance lines.
  EXPECT_EQ(LinesFrom6(),
            (std::vector<std::string>{
                kMargin + "AMT    400.00   75.00   40.00" + B(9) +
                    "   515.00      50.25    38.67     10.50     4.64" + B(20) +
                    "      20.00      390.94",
                kMargin +
                    "DED-1   12.50   DED-2    7.50    QTR    5150.00     502.50   386.70    "
                    "105.00    46.40" +
                    B(19),
                kMargin +
                    "DED-3    0.00   DED-4    0.00    YTD   12875.00    1256.25   966.75    "
                    "262.50   116.00" +
                    B(19),
                "",
                "",
            }));
  // PrintEntry counts the entry itself; FinishEntry has not been called at this point.
  EXPECT_EQ(reg_.entries_on_page(), 1);
}

TEST_F(RegisterTest, LinesSixToEightWithBonusTipsAndMeals) {
  PayInputRecord raw = RawEntry();
  Num(raw[BonusBase], "2000");
  Num(raw[BonusPercent], "5");
  Num(raw[Tips], "100");
  Num(raw[Meals], "25.5");
  PayResult pay = Pay();
  // Matches the entry: 5 percent of 2000 is 100.00. The gross stays at 515.00 because the register
  // does not add up the parts.
  pay.bonus_pay = 100;
  pay.tips = 100;
  pay.meals = 25.5;
  YtdRecord ytd = Ytd();
  Num(ytd.TipsQ[1], "300");
  Num(ytd.MealsQ[1], "75");
  Num(ytd.TipsYtd, "1200");
  Num(ytd.MealsYtd, "310.5");

  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  Body(Employee(), LoadEntry(raw), pay, ytd);
  const std::vector<std::string> lines = LinesFrom6();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], kMargin + "AMT    400.00   75.00   40.00   100.00" +
                          "   515.00      50.25    38.67     10.50     4.64" +
                          "    100.00     25.50" + "      20.00      390.94");
  EXPECT_EQ(lines[1], kMargin +
                          "DED-1   12.50   DED-2    7.50    QTR    5150.00     502.50   386.70    "
                          "105.00    46.40    300.00     75.00");
  EXPECT_EQ(lines[2], kMargin +
                          "DED-3    0.00   DED-4    0.00    YTD   12875.00    1256.25   966.75    "
                          "262.50   116.00   1200.00    310.50");
  // A year-to-date meals figure gives the entry an empty line more.
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "");
}

TEST_F(RegisterTest, BalanceLinesWhenABalanceOrYearToDateIsKept) {
  struct Case {
    double new_balance_3, new_balance_4;
    float ytd_3, ytd_4;
    std::vector<std::string> lines_10_11;
  };
  const Case cases[] = {
      {350, 0, 150, 0,
       {kMargin + "YTD-3  150.00   YTD-4    0.00", kMargin + "BAL-3  350.00   BAL-4    0.00"}},
      // A paid-off balance still shows the year to date.
      {0, 0, 0, 80.25f,
       {kMargin + "YTD-3    0.00   YTD-4   80.25", kMargin + "BAL-3    0.00   BAL-4    0.00"}},
      {0, -42.5, 0, 0,
       {kMargin + "YTD-3    0.00   YTD-4    0.00", kMargin + "BAL-3    0.00   BAL-4  -42.50"}},
      {0, 0, 0, 0, {"", ""}},
  };
  for (const Case& c : cases) {
    PayResult pay = Pay();
    pay.new_balance_3 = c.new_balance_3;
    pay.new_balance_4 = c.new_balance_4;
    YtdRecord ytd = Ytd();
    ytd.Deduction3Ytd = c.ytd_3;
    ytd.Deduction4Ytd = c.ytd_4;
    ClearPaper();
    // Starts the pass again so that each case prints as the first entry of a page.
    reg_.StartPass(Pass::kPayroll, 100, 0, 0);
    Body(Employee(), Entry(), pay, ytd);
    const std::vector<std::string> lines = LinesFrom6();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), c.lines_10_11)
        << c.new_balance_3 << " " << c.new_balance_4 << " " << c.ytd_3 << " " << c.ytd_4;
  }
}

// ---------------------------------------------------------------- totals

TEST_F(RegisterTest, PayAddsIntoTheRunTotalsButNotForAContractor) {
  PayResult pay = Pay();
  pay.bonus_pay = 100;
  pay.tips = 20;
  pay.meals = 10;
  pay.deduction_3 = 30;
  pay.deduction_4 = 5;
  pay.total_deductions = 55;
  // Totals that start above zero show that a pay is added to what is there and does not replace
  // it: 1000 + 2 x 515 = 2030 for the quarter.
  totals_.quarter_to_date.gross_pay = 1000;
  totals_.futa_wages_by_quarter[1] = 2000;

  // Adding the same pay twice doubles each amount, which a plain assignment would not do.
  for (int i = 0; i < 2; ++i) AddPayToRunTotals(totals_, Employee(), pay, 2);

  const CurrentRunTotals& run = totals_.current;
  EXPECT_DOUBLE_EQ(run.regular_pay, 800);
  // The totals have no member for double time, so it goes in with overtime: 2 x (75 + 40) = 230.
  EXPECT_DOUBLE_EQ(run.overtime_pay, 230);  // overtime plus double time
  EXPECT_DOUBLE_EQ(run.bonus_pay, 200);
  EXPECT_DOUBLE_EQ(run.gross_pay, 1030);
  EXPECT_DOUBLE_EQ(run.federal_tax, 100.5);
  EXPECT_DOUBLE_EQ(run.fica_tax, 77.34);
  EXPECT_DOUBLE_EQ(run.state_tax, 21);
  EXPECT_DOUBLE_EQ(run.sdi_tax, 9.28);
  EXPECT_DOUBLE_EQ(run.tips, 40);
  EXPECT_DOUBLE_EQ(run.meals, 20);
  // The exact comparison works because 12.5, 7.5, 30 and 5 and their sums have exact binary forms.
  // The tax amounts do not, so they are compared with a tolerance.
  EXPECT_EQ(run.deductions, (std::array<double, 4>{25, 15, 60, 10}));
  EXPECT_DOUBLE_EQ(run.total_deductions, 110);
  EXPECT_DOUBLE_EQ(run.net_pay, 781.88);
  EXPECT_DOUBLE_EQ(run.futa_wages, 1030);
  EXPECT_DOUBLE_EQ(run.sui_wages, 1030);
  // The quarter and the year take the same deductions and taxes as the run. Gross is checked on
  // its own below, because the quarter started at 1000.
  for (const CompanyTotals* g : {&totals_.quarter_to_date, &totals_.year_to_date}) {
    EXPECT_DOUBLE_EQ(g->federal_tax, 100.5);
    EXPECT_DOUBLE_EQ(g->fica_tax, 77.34);
    EXPECT_DOUBLE_EQ(g->state_tax, 21);
    EXPECT_DOUBLE_EQ(g->sdi_tax, 9.28);
    EXPECT_DOUBLE_EQ(g->tips, 40);
    EXPECT_DOUBLE_EQ(g->meals, 20);
    EXPECT_EQ(g->deductions, (std::array<double, 4>{25, 15, 60, 10}));
    EXPECT_DOUBLE_EQ(g->total_deductions, 110);
  }
  EXPECT_DOUBLE_EQ(totals_.quarter_to_date.gross_pay, 2030);
  EXPECT_DOUBLE_EQ(totals_.year_to_date.gross_pay, 1030);
  // FUTA wages go to the quarter that was passed in: 2000 + 1030 at index 1, with the other
  // quarters untouched.
  EXPECT_EQ(totals_.futa_wages_by_quarter, (std::array<double, 4>{0, 3030, 0, 0}));
  EXPECT_DOUBLE_EQ(totals_.futa_wages_ytd, 1030);

  // A contractor is printed and counted on the page, but adds nothing.
  EmployeeRecord contractor = Employee();
  // The flag on the employee record decides this; the pay handed over still has its full amounts.
  contractor.ContractorFlag = "1";
  const RunTotals before = totals_;
  AddPayToRunTotals(totals_, contractor, pay, 2);
  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  Body(contractor, Entry(), pay, Ytd());
  EXPECT_EQ(Printed().size(), 10u);
  EXPECT_EQ(reg_.entries_on_page(), 1);
  // Compared for exact equality, since adding nothing must leave the same bits.
  EXPECT_EQ(totals_.current.gross_pay, before.current.gross_pay);
  EXPECT_EQ(totals_.current.net_pay, before.current.net_pay);
  EXPECT_EQ(totals_.quarter_to_date.gross_pay, before.quarter_to_date.gross_pay);
  EXPECT_EQ(totals_.year_to_date.tips, before.year_to_date.tips);
  EXPECT_EQ(totals_.futa_wages_by_quarter, before.futa_wages_by_quarter);
  EXPECT_EQ(totals_.futa_wages_ytd, before.futa_wages_ytd);
}

TEST_F(RegisterTest, VoidPrintsNegativeAmountsAndLowersTheTotals) {
  // The pay computation hands over a void's amounts with their signs
  // reversed; the register prints and adds them as they come.
  PayInputRecord raw = RawEntry();
  raw.VoidFlag = "1";
  Num(raw[Tips], "20");
  PayResult pay = Pay();
  pay.regular_pay = -400;
  pay.overtime_pay = -75;
  pay.double_time_pay = -40;
  pay.tips = -20;
  // Tips are part of the gross: -400 - 75 - 40 - 20 = -535.
  pay.gross_pay = -535;
  pay.federal_tax = -50.25;
  pay.fica_tax = -38.67;
  pay.state_tax = -10.5;
  pay.sdi_tax = -4.64;
  pay.deduction_1 = -12.5;
  pay.deduction_2 = -7.5;
  pay.total_deductions = -20;
  pay.net_pay = -390.94;
  pay.futa_wages = -535;
  pay.sui_wages = -535;
  totals_.current.gross_pay = 1000;
  totals_.year_to_date.tips = 50;

  reg_.StartPass(Pass::kPrepay, 100, 1, 1);
  Body(Employee(), LoadEntry(raw), pay, Ytd());
  AddPayToRunTotals(totals_, Employee(), pay, 2);
  // The minus signs fit inside the columns, so the line is as wide as that of a normal pay. The
  // meals column stays blank.
  EXPECT_EQ(LinesFrom6().at(0), kMargin + "AMT   -400.00  -75.00  -40.00" + B(9) +
                                 "  -535.00     -50.25   -38.67    -10.50    -4.64" +
                                 "    -20.00" + B(10) + "     -20.00     -390.94");
  // The void takes its gross off what the run already held: 1000 - 535 = 465.
  EXPECT_DOUBLE_EQ(totals_.current.gross_pay, 465);
  // A total may fall below zero when the run holds nothing to set against the void: -75 - 40 =
  // -115.
  EXPECT_DOUBLE_EQ(totals_.current.overtime_pay, -115);
  EXPECT_DOUBLE_EQ(totals_.current.tips, -20);
  EXPECT_DOUBLE_EQ(totals_.year_to_date.tips, 30);
  EXPECT_DOUBLE_EQ(totals_.futa_wages_by_quarter[1], -535);
}

TEST_F(RegisterTest, QuarterOutsideOneToFourIsRefusedBeforePrinting) {
  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  for (int q : {0, 5}) {
    EXPECT_TRUE(ThrowsPayrollError(err::kInternal, [&] { (void)YtdFigures(Ytd(), q); }))
        << "quarter " << q;
    EXPECT_TRUE(ThrowsPayrollError(err::kInternal,
                                   [&] { AddPayToRunTotals(totals_, Employee(), Pay(), q); }))
        << "quarter " << q;
  }
  EXPECT_EQ(Paper(), "");
  EXPECT_EQ(totals_.current.gross_pay, 0);
  EXPECT_EQ(reg_.entries_on_page(), 0);
  EXPECT_EQ(reg_.voucher_counter(), 100);  // no voucher taken
}

// ---------------------------------------------------------------- pages and passes

TEST_F(RegisterTest, FiveEntriesFillAPageAndTheSixthStartsANewOne) {
  // A pass without entries prints nothing, not even a form feed.
  reg_.StartPass(Pass::kPrepay, 100, 0, 0);
  reg_.EndPass(printer_);
  EXPECT_EQ(Paper(), "");

  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  for (int i = 0; i < 6; ++i) Whole(Employee(), Entry(), Pay(), Ytd());
  reg_.EndPass(printer_);

  const std::vector<std::string> lines = Printed();
  const std::vector<std::string> header = Header("     CURRENT EARNINGS REGISTER ");
  const std::size_t entry_lines = 11;  // MealsYtd is zero
  // 7 header lines and 5 x 11 entry lines make 62 lines before the form feed. An entry has 11
  // because its ninth line is left out.
  const std::size_t page = header.size() + 5 * entry_lines;
  // 62 + 1 + 7 + 11 + 1 = 82: a full page with its form feed, then a second header, one entry and
  // the form feed of EndPass.
  ASSERT_EQ(lines.size(), page + 1 + header.size() + entry_lines + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), header);
  // The last line of each entry is the rule, the fifth one included, so the rule comes before the
  // page break.
  for (std::size_t k = 1; k <= 5; ++k) EXPECT_EQ(lines[header.size() + k * entry_lines - 1], kRule);
  EXPECT_EQ(lines[page], "<FF>");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + page + 1, lines.begin() + page + 8), header);
  EXPECT_EQ(lines.back(), "<FF>");
  // EndPass leaves the page count at zero, so the next pass begins with a header.
  EXPECT_EQ(reg_.entries_on_page(), 0);
  // The voucher of the sixth entry.
  EXPECT_NE(lines[page + 1 + header.size() + 2].find("  VOUCHER NUMBER:  106"), std::string::npos);

  // Exactly five: the page break is the pass's only form feed.
  ClearPaper();
  reg_.StartPass(Pass::kPayroll, 100, 0, 0);
  for (int i = 0; i < 5; ++i) Whole(Employee(), Entry(), Pay(), Ytd());
  reg_.EndPass(printer_);
  // After five entries the page is already out, and EndPass must not feed another one, which would
  // leave a blank sheet between passes.
  EXPECT_EQ(Printed().size(), page + 1);
  EXPECT_EQ(Printed().back(), "<FF>");
}

}  // namespace
}  // namespace payroll
