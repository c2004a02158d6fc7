/*
 * Tests the printing of pay cheques from the wording of an amount up to the dialogue that aligns
 * the paper. One fixture company, employee and pay feed most tests, and ChequeRun joins them to an
 * in-memory screen, scripted keys, an in-memory printer and a scratch folder. PrintPayCheque
 * checks the entry first, then raises the cheque number and the voucher, prints a stub of 21
 * lines, adds a cheque of 21 more unless the stock is stubs only, and stores a record under the
 * voucher number. The number and voucher in a run are therefore the last ones used, not the next.
 */
#include "payrun/reports/cheques.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/cheque.h"
#include "files/company.h"
#include "files/encoding.h"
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

// A run of n blanks, so that wide gaps in expected lines can be counted rather than guessed by
// eye.
std::string B(std::size_t n) { return std::string(n, ' '); }

// ---------------------------------------------------------------- fixture

// The printed lines; every line must end with CR LF.
std::vector<std::string> Lines(const std::string& paper) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < paper.size()) {
    const std::size_t end = paper.find("\r\n", at);
    // A tail without CR LF fails the test and is left out of the result. The break is needed as
    // well: npos + 2 would wrap round to 1 and the loop would read the paper again.
    if (end == std::string::npos) {
      ADD_FAILURE() << "output ends without CR LF: " << paper.substr(at);
      break;
    }
    lines.push_back(paper.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The cheque number at the end of stub line 7.
std::string NumberOnStub(const std::string& line) {
  // A line without the label gives "(none)", so a wrong line index shows up as a plain mismatch
  // instead of a bad substr.
  const std::string label = "CHECK NUMBER: ";
  const std::size_t at = line.find(label);
  return at == std::string::npos ? "(none)" : line.substr(at + label.size());
}

// The fixture common block with the values the expected stubs spell out. The pay date has a
// four-digit year here; the stored cheque record shortens it to 04/07/89.
CommonBlock Company() {
  CommonBlock c = testing::FixtureCommon();
  c.CompanyName = "ACME TOOL WORKS";
  c.CompanyAddress1 = "100 MAIN STREET";
  c.CompanyAddress2 = "FRESNO, CA 93701";
  c.CompanyAddress3 = "(209) 555-0100";
  c.PayDate = "04/07/1989";
  c.PeriodEndingDate = "03/31/1989";
  c.DeductionName2 = "CREDIT UNION";
  return c;
}

// MARGARET A HOLLOWAY of 12 ELM ST, FRESNO, two exemptions.
EmployeeRecord Employee() {
  EmployeeRecord e = testing::Worker("1001", "HOLLOWAY");
  Txt(e.FirstName, "MARGARET");
  Txt(e.MiddleInitial, "A");
  Txt(e.Street, "12 ELM ST");
  Txt(e.Department, "01");
  Num(e.Exemptions, "2");
  Txt(e.ChequeCode, "GEN");
  return e;
}

// Every figure is ten times the current one in Pay(), for instance 484.40 against 48.44 of FICA,
// so a year-to-date amount printed in the wrong column or row is easy to see.
YtdRecord Ytd() {
  YtdRecord y;
  Num(y.GrossYtd, "6450");
  Num(y.FederalTaxYtd, "600");
  Num(y.FicaYtd, "484.4");
  Num(y.StateTaxYtd, "125");
  Num(y.SdiYtd, "58.1");
  Num(y.TipsYtd, "200");
  Num(y.MealsYtd, "100");
  return y;
}

// 40 regular, 5 overtime and 2 double-time hours at 10.00, a bonus of
// 100.00, tips 20.00 and meals 10.00: gross 645.00, net 448.25.
PayResult Pay() {
  // The earnings follow from hours and rates: 40 x 10.00 = 400, 5 x 15.00 = 75, and 2 hours at
  // twice the first rate = 40.
  PayResult p;
  p.employee_number = "1001";
  p.pay_rate_1 = 10;
  p.pay_rate_2 = 15;
  p.regular_hours = 40;
  p.overtime_hours = 5;
  p.double_time_hours = 2;
  p.regular_pay = 400;
  p.overtime_pay = 75;
  p.double_time_pay = 40;
  p.bonus_pay = 100;
  p.tips = 20;
  p.meals = 10;
  p.gross_pay = 645;
  p.federal_tax = 60;
  p.fica_tax = 48.44;
  p.state_tax = 12.5;
  p.sdi_tax = 5.81;
  p.deduction_1 = 25;
  p.deduction_2 = 10;
  p.deduction_3 = 0;
  p.deduction_4 = 5;
  p.total_deductions = 40;
  // Tips and meals are part of the gross but are not paid out again: 645.00 less 126.75 of taxes,
  // 40.00 of deductions and 30.00 of tips and meals leaves 448.25.
  p.net_pay = 448.25;
  // Four characters, blank included, as the cheque record gives the code back.
  p.cheque_code = "GEN ";
  return p;
}

LoadedEntry Entry() {
  LoadedEntry e;
  e.employee_number = "1001";
  return e;
}

using testing::ScratchDir;

// A keyboard that notes the screen cell of the blinking block each time a
// key is asked for.
class WatchingKeyboard : public Keyboard {
 public:
  WatchingKeyboard(const MemoryScreen& screen, std::string keys) : screen_(screen), keys_(keys) {}
  std::string ReadKey() override {
    // The cell left of the cursor is where the block stands while the dialogue waits. It has to be
    // noted before the key is handed over, because the dialogue may redraw the cell once it has
    // the key.
    seen.push_back(screen_.Cell(screen_.row(), screen_.column() - 1));
    return keys_.ReadKey();
  }
  std::vector<ScreenCell> seen;

 private:
  // Held by reference, so the keyboard sees the screen as it is at each key; the screen must
  // outlive it.
  const MemoryScreen& screen_;
  ScriptedKeyboard keys_;
};

// One cheque run: screen, keys, trap, cheque printer and company files.
struct ChequeRun {
  // Opens the printer at once, which makes no write attempt: a refused cheque is later expected to
  // leave the count at 0.
  explicit ChequeRun(std::string keys = {}) : keyboard(keys) { printer.Open(); }

  // The cheque number and the voucher of this run are raised by the call, so calling it again
  // prints the next cheque.
  ChequeRecord Cheque(const ChequeEntry& cheque) {
    return PrintPayCheque(common, cheque, common.ChequeNumber, voucher, printer, Store());
  }
  // Each record written by itself into the cheque history.
  ChequeRecordStore Store() const {
    // The function returned keeps a pointer to this run and must not be used after it. The history
    // is opened anew for each record, so a test can read the file as soon as the cheque is done.
    return [this](long n, std::string_view bytes) { ChequeHistory(files).Store(n, bytes); };
  }
  // Takes the members as they stand at the call, so a test changes pay or employee first and then
  // prints.
  ChequeRecord Cheque() { return Cheque({entry, employee, ytd, pay}); }
  std::string History() const { return files.FileName(CompanyFile::kChequeHistory); }
  const std::string& Paper() const { return printers.Output("CHEQUES.PRN"); }

  // The order of these members matters, since they are built from top to bottom: the trap needs
  // screen, keyboard and colours, the printer needs its opener and the trap, and the company files
  // need the folder.
  ScratchDir dir;
  CommonBlock common = Company();
  EmployeeRecord employee = Employee();
  YtdFigures ytd{Ytd(), 2};
  PayResult pay = Pay();
  LoadedEntry entry = Entry();
  // The last voucher used; the first cheque of a run goes to record 125.
  long voucher = 124;

  MemoryScreen screen;
  ScriptedKeyboard keyboard;
  Colors colors = ColorsFor("COL");
  ErrorTrap trap{screen, keyboard, colors};
  // Every write attempt is counted; a failed one is an off-line printer (EIO).
  MemoryPrinterOpener printers;
  Printer printer{printers, trap, "CHEQUES.PRN", kChequePrinterWidth};
  CompanyFiles files{dir.prefix(), "1234"};
};

// ---------------------------------------------------------------- amount in words

TEST(AmountInWords, LinesOfTheCheque) {
  struct Row {
    double amount;
    const char* line;
  };
  // The uneven blanks are part of the text. A tens word followed by a units word leaves one blank
  // before DOLLARS, as in TWENTY ONE; other words leave two, as in TWENTY or FIFTEEN. Cents fill
  // two places with a blank in front, never a zero. The amount is rounded to cents before it is
  // split, so 19.999 reads TWENTY and 0/100.
  const Row rows[] = {
      {1234.56, "    ONE THOUSAND TWO HUNDRED THIRTY FOUR DOLLARS AND 56/100 CENTS"},
      {100.00, "    ONE HUNDRED  DOLLARS AND  0/100 CENTS"},
      {21.00, "    TWENTY ONE DOLLARS AND  0/100 CENTS"},
      {20.00, "    TWENTY  DOLLARS AND  0/100 CENTS"},
      {15.07, "    FIFTEEN  DOLLARS AND  7/100 CENTS"},
      {12345.67, "    TWELVE THOUSAND THREE HUNDRED FORTY FIVE DOLLARS AND 67/100 CENTS"},
      {250000.00, "    TWO HUNDRED FIFTY  THOUSAND  DOLLARS AND  0/100 CENTS"},
      {200005.00, "    TWO HUNDRED THOUSAND FIVE  DOLLARS AND  0/100 CENTS"},
      {0.45, "     DOLLARS AND 45/100 CENTS"},
      // The ends of the range, and amounts held a hair off their cents.
      {0.00, "     DOLLARS AND  0/100 CENTS"},
      {999999.99,
       "    NINE HUNDRED NINETY NINE THOUSAND NINE HUNDRED NINETY NINE DOLLARS AND 99/100 CENTS"},
      {0.1 + 0.2, "     DOLLARS AND 30/100 CENTS"},
      {19.999, "    TWENTY  DOLLARS AND  0/100 CENTS"},
      {110011.00, "    ONE HUNDRED TEN THOUSAND ELEVEN  DOLLARS AND  0/100 CENTS"},
      {7008.00, "    SEVEN THOUSAND EIGHT  DOLLARS AND  0/100 CENTS"},
  };
  for (const Row& r : rows) EXPECT_EQ(TextOf(AppendAmountInWordsLine, r.amount), r.line) << r.amount;
  // The words alone, without the four leading blanks and the cents of the full line.
  EXPECT_EQ(TextOf(AppendAmountInWords, 1234.56), "ONE THOUSAND TWO HUNDRED THIRTY FOUR");
  // 15.07 has no exact binary form, so the cents have to be rounded, not cut off.
  EXPECT_EQ(ChequeCents(15.07), 7);
}

TEST(AmountInWords, OnlyFromZeroToBelowAMillion) {
  // The limits apply to the rounded amount: 999999.995 is below a million but rounds to
  // 1000000.00, for which there are no words. A value that is not a number is refused too.
  for (double a : {-0.01, -448.25, 1000000.0, 999999.995, 2.5e6, std::nan("")}) {
    EXPECT_FALSE(HasAmountInWords(a)) << a;
    EXPECT_THROW(TextOf(AppendAmountInWords, a), PayrollError) << a;
  }
  for (double a : {0.0, 999999.99, -0.004})  // -0.004 rounds to 0.00
    EXPECT_TRUE(HasAmountInWords(a)) << a;
}

// ---------------------------------------------------------------- hours and numbers

TEST(ChequeHours, NearestWholeHourHalfAwayFromZero) {
  struct Row {
    double hours;
    int whole;
  };
  // The record holds hours as 16-bit whole numbers, and the range is checked after rounding:
  // 32767.4 becomes 32767 and fits, while 32767.5 would become 32768 and is refused below. Halves
  // move away from zero on both sides, so -1.5 gives -2.
  const Row rows[] = {{37.5, 38}, {36.5, 37}, {-0.5, -1}, {-1.5, -2}, {0.49, 0},
                      {39.75, 40}, {32767.4, 32767}, {-32768.4, -32768}};
  for (const Row& r : rows) EXPECT_EQ(ChequeHours(r.hours, "1001"), r.whole) << r.hours;
  for (double h : {32767.5, -32768.5, 1e9}) EXPECT_THROW(ChequeHours(h, "1001"), PayrollError) << h;

  PayResult p = Pay();
  p.overtime_hours = 40000;
  // The entry check applies the same range to the hours of a pay result and raises a bad-input
  // error that is matched with the employee number.
  EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, "1001", [&] { ValidateChequeEntry(p); }));
  EXPECT_NO_THROW(ValidateChequeEntry(Pay()));
  p = Pay();
  p.net_pay = -3;  // printed void
  EXPECT_NO_THROW(ValidateChequeEntry(p));
  // A negative net pay is let through, but one that is not a number could be neither printed nor
  // stored.
  p.net_pay = std::nan("");
  EXPECT_THROW(ValidateChequeEntry(p), PayrollError);
}

TEST(ChequeNumbers, RaiseAndRange) {
  // The result is always five digits with leading zeros, even from "1044". There is no wrap after
  // 99999, and text that is not a whole number of at most five digits is refused.
  EXPECT_EQ(NextChequeNumber("01000"), "01001");
  EXPECT_EQ(NextChequeNumber("00000"), "00001");
  EXPECT_EQ(NextChequeNumber("99998"), "99999");
  EXPECT_EQ(NextChequeNumber("1044"), "01045");
  for (const char* bad : {"99999", "1.5", "-3", "123456"})
    EXPECT_THROW(NextChequeNumber(bad), PayrollError) << bad;

  // Takes the first number to be used and the count, so three cheques from 99997 end exactly at
  // 99999 and three from 99998 do not fit. Number 00000 is not a cheque number.
  EXPECT_NO_THROW(ValidateChequeNumbers("01001", 3));
  EXPECT_NO_THROW(ValidateChequeNumbers("99997", 3));  // 99997 to 99999
  EXPECT_THROW(ValidateChequeNumbers("99998", 3), PayrollError);
  EXPECT_THROW(ValidateChequeNumbers("00000", 1), PayrollError);
  EXPECT_THROW(ValidateChequeNumbers("ABCDE", 1), PayrollError);
  // Unlike the check above, this one takes the last voucher used: 999996 + 3 = 999999 still fits,
  // 999997 + 3 = 1000000 does not. The voucher comes as a double, so a fraction has to be refused
  // as well.
  EXPECT_NO_THROW(ValidateVoucherNumbers(124, 3));
  EXPECT_NO_THROW(ValidateVoucherNumbers(999996, 3));
  EXPECT_THROW(ValidateVoucherNumbers(999997, 3), PayrollError);
  EXPECT_THROW(ValidateVoucherNumbers(12.5, 1), PayrollError);
}

// ---------------------------------------------------------------- lines

TEST(StatusText, MaritalStatusAndExemptions) {
  struct Row {
    const char* status;
    const char* exemptions;
    const char* text;
  };
  // The three known marks are padded on the left to one width, which keeps the stub columns in
  // line. An unknown or blank mark gives the two digits only. Blanks in the exemptions turn into
  // zeros, so " 2" reads 02 and an empty field 00.
  const Row rows[] = {{"S", " 2", " SINGLE-02"}, {"M", "12", "MARRIED-12"},
                      {"H", " 0", "   HEAD-00"}, {"X", " 3", "03"},
                      {" ", "  ", "00"}};
  for (const Row& r : rows) {
    EmployeeRecord e = Employee();
    e.MaritalStatus = r.status;
    e.Exemptions = r.exemptions;
    EXPECT_EQ(StatusText(e), r.text) << r.status;
  }
  // Only the two digits stand between the last name and the blanks.
  EmployeeRecord e = Employee();
  e.MaritalStatus = "X";
  const PayResult p = Pay();
  const LoadedEntry entry = Entry();
  const YtdFigures y(Ytd(), 2);
  // AddStubLines leaves out the empty first line, which is printed separately as the probe, so
  // index 3 here is the fifth line on paper.
  EXPECT_EQ(LinesOf(AddStubLines, Company(), ChequeEntry{entry, e, y, p}, "01001")[3],
            "EMP # 1001   MARGARET A HOLLOWAY 02 " + B(9) + "   CHECK DATE: 04/07/1989");
}

TEST(StubLines, CompanyNameWithFiveLeadingBlanks) {
  CommonBlock c = Company();
  const EmployeeRecord e = Employee();
  const PayResult p = Pay();
  const LoadedEntry entry = Entry();
  const YtdFigures y(Ytd(), 2);
  // Five leading blanks drop the name together with the gap after it, and the address moves to the
  // left edge. With four blanks the name is printed as it stands, blanks included.
  c.CompanyName = "     ACME TOOL WORKS";
  EXPECT_EQ(LinesOf(AddStubLines, c, ChequeEntry{entry, e, y, p}, "01001")[0], "100 MAIN STREET");
  c.CompanyName = "    ACME";  // four blanks only
  EXPECT_EQ(LinesOf(AddStubLines, c, ChequeEntry{entry, e, y, p}, "01001")[0], "    ACME      100 MAIN STREET");
}

TEST(AlignmentTest, LinesOfBothStocks) {
  // A test form is as long as the real one, 21 lines for stubs and 42 with the cheque, or the
  // paper would stand in the wrong place for whatever is printed next.
  const std::vector<std::string> stubs = LinesOf(AddAlignmentTestLines, "S");
  ASSERT_EQ(stubs.size(), 21u);
  EXPECT_EQ(stubs[0], "");
  EXPECT_EQ(stubs[1],
            "  *** THIS LINE SHOULD BE RIGHT BELOW THE PERFORATION ON THE CHECK STUB ***");
  for (std::size_t i = 2; i < 21; ++i) EXPECT_EQ(stubs[i], "") << i;

  const std::vector<std::string> forms = LinesOf(AddAlignmentTestLines, "C");
  ASSERT_EQ(forms.size(), 42u);
  EXPECT_EQ(std::vector<std::string>(forms.begin(), forms.begin() + 21), stubs);
  // The cheque's lines 1 to 10 empty, the pattern on 11 to 16, the text on 17.
  for (std::size_t i = 21; i < 31; ++i) EXPECT_EQ(forms[i], "") << i;
  // The number signs draw a large VOID between two stars. The stars are five rows high and the
  // letters six, which is why the last row has nothing at the sides.
  EXPECT_EQ(forms[31], "       #   #           #    #   ####      #    #####           #   #");
  EXPECT_EQ(forms[32], "        # #            #    #  #    #     #    #    #           # #");
  EXPECT_EQ(forms[33], "      #######          #    #  #    #     #    #    #         #######");
  EXPECT_EQ(forms[34], forms[32]);
  EXPECT_EQ(forms[35], "       #   #            #  #   #    #     #    #    #          #   #");
  EXPECT_EQ(forms[36], "                         ##     ####      #    #####");
  EXPECT_EQ(forms[37],
            "                               *** THIS LINE SHOULD BE PRINTED ON THE CHECK ***");
  for (std::size_t i = 38; i < 42; ++i) EXPECT_EQ(forms[i], "") << i;
}

// ---------------------------------------------------------------- printing

TEST(PrintPayCheque, StubChequeAndRecord) {
  ChequeRun run;
  // The last number used: the cheque below must come out as 01001.
  run.common.ChequeNumber = "01000";
  const ChequeRecord written = run.Cheque();
  EXPECT_EQ(run.common.ChequeNumber, "01001");
  EXPECT_EQ(run.voucher, 125);

  const std::vector<std::string> expected = {
      // stub
      "",
      "ACME TOOL WORKS      100 MAIN STREET",
      "FRESNO, CA 93701      (209) 555-0100",
      "",
      "EMP # 1001   MARGARET A HOLLOWAY  SINGLE-02 " + B(9) + "   CHECK DATE: 04/07/1989",
      " SS # 123-45-6789" + B(12) + "PAY RATE 1:   10.00     PERIOD ENDING: 03/31/1989",
      "REG-HOURS   40.00            PAY RATE 2:   15.00      CHECK NUMBER: 01001",
      "OT-HOURS     5.00",
      "DT-HOURS     2.00            ..CURRENT..                  ..Y.T.D..",
      "                      GROSS     645.00                     6450.00",
      "REG-EARN     400.00   FD-TAX     60.00                      600.00",
      "OT-EARN       75.00   FICA       48.44                      484.40",
      "DT-EARN       40.00   ST-TAX     12.50                      125.00",
      "BONUS/COMM   100.00   SDI         5.81                       58.10",
      "TIPS          20.00   TIPS       20.00                      200.00",
      "MEALS         10.00   MEALS      10.00                      100.00",
      "            MEDICAL      25.00" + B(28),
      "            CREDIT UNION      10.00" + B(16) + "*** NET PAY ***",
      "            LOAN       0.00" + B(18) + "    448.25",
      "            ADVANCE       5.00" + B(16) + "NOT  NEGOTIABLE",
      "",
      // cheque
      "", "", "", "", "", "", "", "", "", "",
      B(40) + "04/07/1989" + B(10) + "******$448.25",
      "",
      "    FOUR HUNDRED FORTY EIGHT DOLLARS AND 25/100 CENTS",
      "",
      "    MARGARET A HOLLOWAY       ",
      "    12 ELM ST" + B(16),
      "    FRESNO, CA  93701     ",
      "", "", "", "",
  };
  const std::vector<std::string> printed = Lines(run.Paper());
  // Stops the test on a wrong length, because the loop below reads as many printed lines as are
  // expected.
  ASSERT_EQ(printed.size(), 42u);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;

  // The record, read back from record 125 of the cheque history.
  RecordFile history(run.History(), ChequeRecord::kLength, RecordFile::Access::kReadOnly);
  // The record number is the voucher number, so a first write at 125 into a file that did not
  // exist makes it 125 records long.
  ASSERT_EQ(history.Records(), 125);
  EXPECT_EQ(history.Read(124), B(94));  // the records before it stay blank
  const ChequeRecord r = DecodeCheque(history.Read(125));
  // The returned record equals the one read back, so it already has the stored form, such as the
  // two-digit year.
  EXPECT_EQ(r, written);
  EXPECT_EQ(r.PayDate, "04/07/89");
  // Amounts are kept in single precision, where 48.44 has no exact value, hence the comparison
  // with a tolerance.
  EXPECT_FLOAT_EQ(r.GrossPay, 645.0f);
  EXPECT_FLOAT_EQ(r.FederalTax, 60.0f);
  EXPECT_FLOAT_EQ(r.FicaTax, 48.44f);
  EXPECT_FLOAT_EQ(r.StateTax, 12.5f);
  EXPECT_FLOAT_EQ(r.SdiTax, 5.81f);
  EXPECT_FLOAT_EQ(r.Tips, 20.0f);
  EXPECT_FLOAT_EQ(r.Meals, 10.0f);
  EXPECT_FLOAT_EQ(r.Deduction1, 25.0f);
  EXPECT_FLOAT_EQ(r.Deduction2, 10.0f);
  EXPECT_FLOAT_EQ(r.Deduction3, 0.0f);
  EXPECT_FLOAT_EQ(r.Deduction4, 5.0f);
  EXPECT_FLOAT_EQ(r.NetPay, 448.25f);
  EXPECT_EQ(r.Status, "N");
  EXPECT_EQ(r.EmployeeNumber, "1001");
  EXPECT_EQ(r.ChequeCode, "GEN ");
  EXPECT_EQ(r.Department, "01");
  EXPECT_EQ(r.ChequeNumber, "01001");
  EXPECT_FLOAT_EQ(r.RegularPay, 400.0f);
  EXPECT_FLOAT_EQ(r.OvertimePay, 75.0f);
  EXPECT_FLOAT_EQ(r.DoubleTimePay, 40.0f);
  EXPECT_EQ(r.RegularHours, 40);
  EXPECT_EQ(r.OvertimeHours, 5);
  EXPECT_EQ(r.DoubleTimeHours, 2);
  EXPECT_FLOAT_EQ(r.BonusPay, 100.0f);
}

TEST(PrintPayCheque, RecordHoursRoundedAndVoidDepartment) {
  ChequeRun run;
  // The three hours cover each way of rounding in the record: 37.5 goes up to 38, -0.5 away from
  // zero to -1, and 2.49 down to 2.
  run.pay.regular_hours = 37.5;
  run.pay.overtime_hours = -0.5;
  run.pay.double_time_hours = 2.49;
  run.employee.Department = "07";  // a void entry's department, as loaded
  run.Cheque();
  RecordFile history(run.History(), ChequeRecord::kLength, RecordFile::Access::kReadOnly);
  const ChequeRecord r = DecodeCheque(history.Read(125));
  EXPECT_EQ(r.RegularHours, 38);
  EXPECT_EQ(r.OvertimeHours, -1);
  EXPECT_EQ(r.DoubleTimeHours, 2);
  EXPECT_EQ(r.Department, "07");
  // The stub shows the hours as entered.
  EXPECT_EQ(Lines(run.Paper())[6].substr(0, 17), "REG-HOURS   37.50");
}

TEST(PrintPayCheque, StubsOnlyStock) {
  ChequeRun run;
  run.common.ChequeStock = "S";
  run.common.ChequeNumber = "01000";
  run.Cheque();
  run.Cheque();
  const std::vector<std::string> printed = Lines(run.Paper());
  // Each stub is 21 lines long, so the second one starts at index 21 with its empty probe line and
  // has its company name at 22. A stub without a cheque still uses up a number, a voucher and a
  // history record.
  ASSERT_EQ(printed.size(), 42u);  // two stubs, no cheque
  EXPECT_EQ(NumberOnStub(printed[6]), "01001");
  EXPECT_EQ(NumberOnStub(printed[21 + 6]), "01002");
  EXPECT_EQ(printed[20], "");
  EXPECT_EQ(printed[22], "ACME TOOL WORKS      100 MAIN STREET");
  EXPECT_EQ(run.voucher, 126);
  RecordFile history(run.History(), ChequeRecord::kLength, RecordFile::Access::kReadOnly);
  EXPECT_EQ(DecodeCheque(history.Read(125)).ChequeNumber, "01001");
  EXPECT_EQ(DecodeCheque(history.Read(126)).ChequeNumber, "01002");
}

TEST(PrintPayCheque, RefusedChequePrintsAndStoresNothing) {
  struct Case {
    const char* what;
    double net_pay;
    double hours;
    const char* cheque_number;
  };
  // One case fails on the hours, the other on the number to come. Both must be found before the
  // first line goes to the printer, since paper cannot be taken back.
  const Case cases[] = {{"hours beyond int16", 448.25, 40000, "01000"},
                        {"no cheque number after 99999", 448.25, 40, "99999"}};
  for (const Case& c : cases) {
    ChequeRun run;
    run.pay.net_pay = c.net_pay;
    run.pay.regular_hours = c.hours;
    run.common.ChequeNumber = c.cheque_number;
    EXPECT_THROW(run.Cheque(), PayrollError) << c.what;
    EXPECT_EQ(run.printers.attempts(), 0) << c.what;
    EXPECT_EQ(run.common.ChequeNumber, c.cheque_number) << c.what;
    EXPECT_EQ(run.voucher, 124) << c.what;
    // Not even an empty history file may appear, so the store is not touched before the checks
    // have passed.
    EXPECT_FALSE(std::filesystem::exists(run.History())) << c.what;
  }
}

TEST(PrintPayCheque, ANetPayWithoutWordsPrintsTheVoidLineInTheirPlace) {
  struct Case {
    double net_pay;
    const char* on_stub;      // stub line 19, at its end
    const char* amount_line;  // cheque line 11, after the pay date
  };
  // Both amounts lie outside the range that has words, one below zero and one at a million. The
  // stub gives the net pay ten places; the cheque fills up with stars to thirteen characters, so
  // the sign or the extra digits take the place of stars.
  const Case cases[] = {{-226.73, "   -226.73", "*****-$226.73"},
                        {1000000.00, "1000000.00", "**$1000000.00"}};
  for (const Case& c : cases) {
    ChequeRun run;
    run.common.ChequeNumber = "01000";
    run.pay.net_pay = c.net_pay;
    run.Cheque();
    const std::vector<std::string> printed = Lines(run.Paper());
    ASSERT_EQ(printed.size(), 42u) << c.net_pay;
    EXPECT_EQ(printed[18], "            LOAN       0.00" + B(18) + c.on_stub);
    EXPECT_EQ(printed[31], B(40) + "04/07/1989" + B(10) + c.amount_line);
    EXPECT_EQ(printed[33], "    *** VOID - NOT NEGOTIABLE ***");
    EXPECT_EQ(printed[35], "    MARGARET A HOLLOWAY       ");
    RecordFile history(run.History(), ChequeRecord::kLength, RecordFile::Access::kReadOnly);
    EXPECT_FLOAT_EQ(DecodeCheque(history.Read(125)).NetPay, static_cast<float>(c.net_pay));
    EXPECT_EQ(run.common.ChequeNumber, "01001");
  }
  // Stubs only: nothing of the cheque body, the stub as always.
  ChequeRun stubs;
  stubs.common.ChequeStock = "S";
  stubs.pay.net_pay = -226.73;
  stubs.Cheque();
  const std::vector<std::string> printed = Lines(stubs.Paper());
  ASSERT_EQ(printed.size(), 21u);
  EXPECT_EQ(printed[18], "            LOAN       0.00" + B(18) + "   -226.73");
}

TEST(PrintPayCheque, PrinterFaultOnFirstLineRepeatsTheProbe) {
  ChequeRun run("x");  // the key that answers the off-line prompt
  run.common.ChequeNumber = "01000";
  // The first write, the empty probe line, fails once. The trap asks for a key and the same line
  // is sent again.
  run.printers.fail_next = 1;
  run.Cheque();
  EXPECT_EQ(run.keyboard.remaining(), 0u);  // one off-line prompt, answered
  EXPECT_EQ(run.printers.attempts(), 43);  // the probe twice, then 41 lines
  const std::vector<std::string> printed = Lines(run.Paper());
  // Still 42 lines although 43 writes were tried: the failed probe left nothing on paper, so the
  // form has not moved.
  ASSERT_EQ(printed.size(), 42u);
  EXPECT_EQ(printed[0], "");
  EXPECT_EQ(printed[1], "ACME TOOL WORKS      100 MAIN STREET");
  EXPECT_EQ(run.common.ChequeNumber, "01001");
}

TEST(PrintPayCheque, NumberIsUsedOnceTheFormTakesIt) {
  // Told with the raised number before any line that shows it: after the
  // probe of a cheque, after the perforation line of a test.
  ChequeRun run;
  run.common.ChequeNumber = "01000";
  std::vector<std::pair<std::string, std::size_t>> told;  // number, lines on paper
  const FormUsed used = [&] {
    // Notes the number and the count of finished lines at the moment of the call, which shows both
    // that the number is already raised and how far the form has got.
    told.emplace_back(run.common.ChequeNumber, Lines(run.Paper()).size());
  };
  PrintAlignmentTest(run.printer, "C", run.common.ChequeNumber, used);
  PrintPayCheque(run.common, {run.entry, run.employee, run.ytd, run.pay}, run.common.ChequeNumber,
                 run.voucher, run.printer, run.Store(), used);
  EXPECT_EQ(told, (std::vector<std::pair<std::string, std::size_t>>{{"01001", 2}, {"01002", 43}}));

  // A refused cheque uses no number.
  run.pay.regular_hours = 40000;
  EXPECT_THROW(PrintPayCheque(run.common, {run.entry, run.employee, run.ytd, run.pay},
                              run.common.ChequeNumber, run.voucher, run.printer,
                              run.Store(), used),
               PayrollError);
  // The refusal comes before the probe, so the callback was not called a third time.
  EXPECT_EQ(told.size(), 2u);
}

// ---------------------------------------------------------------- the dialogue

TEST(AlignmentDialogue, TestsAdvanceTheChequeNumber) {
  ChequeRun run;
  // The "x" and the blank each print a test, "P" ends the dialogue, and "z" must stay unread:
  // three keys are asked for, not four.
  WatchingKeyboard keys(run.screen, "x Pz");  // two tests, then print
  run.common.ChequeNumber = "01000";          // 01001 lowered by 1
  AlignmentDialogue(run.screen, keys, run.colors, run.printer, run.common.ChequeStock,
                    run.common.ChequeNumber, 2);
  EXPECT_EQ(run.common.ChequeNumber, "01002");
  ASSERT_EQ(keys.seen.size(), 3u);
  for (const ScreenCell& c : keys.seen) {
    EXPECT_EQ(c.ch, 0xDB);
    // Adding kBlink to the normal colour makes the block blink while a key is awaited.
    EXPECT_EQ(c.fg, run.colors.normal_fg + kBlink);
  }
  EXPECT_EQ(run.screen.RowUtf8(22),
            B(7) + "Press any key to align checks, when checks are aligned properly,");
  EXPECT_EQ(run.screen.RowUtf8(23), B(24) + "press 'P' to print the checks...P");
  // The prompt ends in column 56, so the "P" typed stands in 57. It is in the normal colour: the
  // blinking block is gone once the answer is given.
  EXPECT_EQ(run.screen.Cell(23, 57).fg, run.colors.normal_fg);

  run.Cheque();
  run.Cheque();
  const std::vector<std::string> printed = Lines(run.Paper());
  // Two tests and two cheques of 42 lines each. The tests used 01001 and 01002, so the cheques,
  // which start at indexes 84 and 126, carry 01003 and 01004.
  ASSERT_EQ(printed.size(), 4u * 42u);
  EXPECT_EQ(printed[1],
            "  *** THIS LINE SHOULD BE RIGHT BELOW THE PERFORATION ON THE CHECK STUB ***");
  EXPECT_EQ(printed[42 + 1], printed[1]);
  EXPECT_EQ(NumberOnStub(printed[84 + 6]), "01003");
  EXPECT_EQ(NumberOnStub(printed[126 + 6]), "01004");
  EXPECT_EQ(run.common.ChequeNumber, "01004");
}

TEST(AlignmentDialogue, WithoutTestFirstChequeKeepsItsNumber) {
  // A small "p" is taken as well as a capital. With no test printed the number stays at 01000, and
  // the first cheque gets 01001.
  ChequeRun run("p");
  run.common.ChequeStock = "S";
  run.common.ChequeNumber = "01000";
  AlignmentDialogue(run.screen, run.keyboard, run.colors, run.printer, run.common.ChequeStock,
                    run.common.ChequeNumber);
  EXPECT_TRUE(run.Paper().empty());
  run.Cheque();
  EXPECT_EQ(NumberOnStub(Lines(run.Paper())[6]), "01001");
}

TEST(AlignmentDialogue, StubsOnlyTestIsOneStubLong) {
  ChequeRun run("aP");
  run.common.ChequeStock = "S";
  run.common.ChequeNumber = "01000";
  AlignmentDialogue(run.screen, run.keyboard, run.colors, run.printer, run.common.ChequeStock,
                    run.common.ChequeNumber);
  // Any other key prints a test, and on stub stock that is 21 lines with no cheque part. It still
  // uses one number, as a printed form does on either stock.
  EXPECT_EQ(Lines(run.Paper()), LinesOf(AddAlignmentTestLines, "S"));
  EXPECT_EQ(run.common.ChequeNumber, "01001");
}

TEST(AlignmentDialogue, RefusesTestThatLeavesNoNumbersForTheCheques) {
  ChequeRun run("xP");
  // A test would take 99998 and leave only 99999 for the two cheques still to come. The dialogue
  // has to refuse before it prints, so both the paper and the number stay as they were.
  run.common.ChequeNumber = "99997";
  EXPECT_THROW(AlignmentDialogue(run.screen, run.keyboard, run.colors, run.printer,
                                 run.common.ChequeStock, run.common.ChequeNumber, 2),
               PayrollError);
  EXPECT_TRUE(run.Paper().empty());
  EXPECT_EQ(run.common.ChequeNumber, "99997");
}

}  // namespace
}  // namespace payroll
