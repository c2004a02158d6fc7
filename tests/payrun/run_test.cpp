// Whole payroll runs over small companies.
#include <gtest/gtest.h>

#include "files/cheque.h"
#include "files/department.h"
#include "files/netpay.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "payrun/opening.h"
#include "payrun/reports/cheques.h"
#include "run_fixture.h"
#include "tests/support/lines.h"

namespace payroll::testing {
namespace {

std::string B(std::size_t n) { return std::string(n, ' '); }

YtdRecord ReadYtd(const Company& c, long n) {
  return DecodeYtd(c.files().Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly).Read(n));
}
EmployeeRecord ReadEmployee(const Company& c, long n) {
  return DecodeEmployee(c.files().Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly).Read(n));
}
std::string Control(const Company& c, int n) {
  return Encode(c.files().ReadControlRecord(n));
}

// Two employees, one paid: 40 hours at 10.00, and a payroll run confirmed.
class ConfirmedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00")},
                         {EarlierYtd("1000"), EarlierYtd("500")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(10);
    plan = PlanRun(company.common, company.files(), "03-24-1989");
  }
  Company company;
  RunPlan plan;
};

TEST_F(ConfirmedRun, StoresThePeriodPrintsTheChequeAndChainsBack) {
  ASSERT_EQ(plan.entries.size(), 1u);
  const PayResult pay = plan.entries[0].pay;
  ASSERT_DOUBLE_EQ(pay.gross_pay, 400.00);
  const EmployeeRecord birch = ReadEmployee(company, 2);
  const YtdRecord birch_ytd = ReadYtd(company, 2);

  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err << ScreenText(r->screen);
  EXPECT_EQ(r->keys_left, 0u);

  // Year to date: this pay added to quarter 1 and the year.
  const YtdRecord y = ReadYtd(company, 1);
  EXPECT_DOUBLE_EQ(ReadNumber(y.GrossQ[0]), 1400.00);
  EXPECT_DOUBLE_EQ(ReadNumber(y.GrossYtd), 1400.00);
  EXPECT_DOUBLE_EQ(ReadNumber(y.FederalTaxQ[0]), pay.federal_tax);
  EXPECT_DOUBLE_EQ(ReadNumber(y.FicaYtd), pay.fica_tax);
  EXPECT_EQ(ReadYtd(company, 2), birch_ytd);
  EXPECT_EQ(ReadEmployee(company, 2), birch);

  // Control records: no input left, the last voucher and cheque numbers.
  EXPECT_EQ(Control(company, 2), "     0     0");
  EXPECT_EQ(Control(company, 3), "     0     0");
  EXPECT_EQ(Control(company, 4), "    11 01001");

  // The cheque history record at the voucher number.
  const RecordFile chk = company.files().Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly);
  ASSERT_EQ(chk.Records(), 11);
  const ChequeRecord cheque = DecodeCheque(chk.Read(11));
  EXPECT_EQ(cheque.EmployeeNumber, "   1");
  EXPECT_EQ(cheque.ChequeNumber, "01001");
  EXPECT_FLOAT_EQ(cheque.NetPay, static_cast<float>(pay.net_pay));
  EXPECT_FLOAT_EQ(cheque.GrossPay, 400.0f);

  // The net-pay list: the entry, then the three dates.
  const RecordFile net = company.files().Open(CompanyFile::kNetPay, RecordFile::Access::kReadOnly);
  ASSERT_EQ(net.Records(), 4);
  const NetPayRecord n1 = DecodeNetPay(net.Read(1));
  EXPECT_EQ(n1.EmployeeNumber, "   1");
  EXPECT_EQ(n1.PassDigit, "1");
  EXPECT_FLOAT_EQ(n1.NetPay, static_cast<float>(pay.net_pay));
  EXPECT_EQ(DecodeNetPayDate(net.Read(2)).MonthDay, "0324");
  EXPECT_EQ(DecodeNetPayDate(net.Read(4)).MonthDay, "0317");

  // The pay input is gone; the work copies equal the new masters.
  EXPECT_FALSE(company.files().Exists(CompanyFile::kPayroll));
  EXPECT_FALSE(company.files().Exists(CompanyFile::kPrepaid));
  const auto files = company.Snapshot();
  EXPECT_EQ(files.at("1234.BAK"), files.at("1234.YTD"));
  EXPECT_EQ(files.at("1234.WRK"), files.at("1234.EMP"));

  // The accumulators hold this run's liability; the ledger file and the
  // department history are written.
  const TaxAccumulatorRecord tax = DecodeTaxAccumulator(
      company.files().Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly).Read(1));
  EXPECT_NE(tax, company.files().NewTaxAccumulatorRecord());
  EXPECT_FLOAT_EQ(tax.StateTaxMonthly[TaxAccumulatorRecord::Month(3, 1)],
                  static_cast<float>(pay.state_tax));
  EXPECT_EQ(CountOf(ReadBytes(company.dir.prefix() + "000001.GL"), "\r\n"), 13);
  EXPECT_GT(files.at("1234.DPT").size(), 0u);
  EXPECT_NE(files.at("1234.DPT").find("01"), std::string::npos);

  // The register, the later pages and the cheque.
  EXPECT_NE(r->report.find("PAYROLL SYSTEM 1989"), std::string::npos);
  EXPECT_NE(r->report.find("     CURRENT EARNINGS REGISTER "), std::string::npos);
  EXPECT_TRUE(HasLine(r->report,
                      "  EMP #    1     PAT Q ALDER                 1 ELM ST  FRESNO, CA  93701     "
                      "                                  PAY FREQ: WEEKLY      "))
      << r->report;
  EXPECT_TRUE(HasLine(r->report, "  HRS     40.00    0.00    0.00 "));
  EXPECT_EQ(r->report.find("PRE PAID EARNINGS REGISTER"), std::string::npos);
  EXPECT_TRUE(HasLine(r->cheque, TextOf(AppendAmountInWordsLine, pay.net_pay))) << r->cheque;

  // Back to the menu with the last cheque number used.
  ASSERT_EQ(r->started.size(), 1u);
  EXPECT_EQ(r->started[0][0], company.dir.prefix() + "1989MENU.EXE");
  EXPECT_EQ(r->started[0][1], company.handover());
  const CommonBlock back = ReadHandOver(company.handover());
  EXPECT_EQ(back.ChequeNumber, "01001");
  EXPECT_EQ(back.PayDate, company.common.PayDate);

  // The screen went through the progress display and the confirmation.
  EXPECT_EQ(r->screen.RowUtf8(2).substr(0, 54).find("PROCESSING PAYROLL") != std::string::npos, true)
      << ScreenText(r->screen);
  EXPECT_NE(ScreenText(r->screen).find("   At this point, you may load the printer with checks or stubs and print"),
            std::string::npos);
}

TEST_F(ConfirmedRun, RefusedAtTheConfirmationStoresNothingOfThePeriod) {
  const auto before = company.Snapshot();
  const auto r = RunPayroll(company, "n");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  const auto after = company.Snapshot();
  for (const char* f : {"1234.EMP", "1234.YTD", "1234.KEY", "1234.TAX", "1234.PAY"})
    EXPECT_EQ(after.at(f), before.at(f)) << f;
  EXPECT_FALSE(after.contains("1234.CHK"));
  EXPECT_FALSE(after.contains("1234.NET"));  // stored by a confirmed run only
  EXPECT_TRUE(r->cheque.empty());
  EXPECT_NE(r->report.find("CURRENT EARNINGS REGISTER"), std::string::npos);
  ASSERT_EQ(r->started.size(), 1u);
  // The last number used, as always: the menu's next run starts at 01001 again.
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01000");
}

TEST_F(ConfirmedRun, AlignmentTestsUseChequeNumbers) {
  // Two tests, then the cheque: 01000 + 2 tests + 1 cheque.
  const auto r = RunPayroll(company, "yxxP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  EXPECT_EQ(Control(company, 4), "    11 01003");
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01003");
  const RecordFile chk = company.files().Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly);
  EXPECT_EQ(DecodeCheque(chk.Read(11)).ChequeNumber, "01003");
}

TEST_F(ConfirmedRun, StubsOnlyStockPrintsNoChequeBody) {
  company.common.ChequeStock = "S";
  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  const PayResult pay = plan.entries[0].pay;
  EXPECT_FALSE(HasLine(r->cheque, TextOf(AppendAmountInWordsLine, pay.net_pay)));
  EXPECT_FALSE(r->cheque.empty());
  EXPECT_EQ(Control(company, 4), "    11 01001");
}

TEST_F(ConfirmedRun, APrinterFaultInTheRegisterPromptsAndTheRunGoesOn) {
  MemoryPrinterOpener printers;
  printers.fail_device = "REPORT";
  printers.fail_at = {12};  // a line of the first register entry
  // The prompt takes the first key.
  const auto r = RunPayroll(company, " yP", &printers);
  ASSERT_EQ(r->status, kExitOk) << r->err;
  EXPECT_EQ(r->keys_left, 0u);
  EXPECT_EQ(Control(company, 4), "    11 01001");
  EXPECT_EQ(r->screen.RowText(4), std::string(80, ' '));
  EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 1).GrossQ[0]), 1400.00);
}

// The screen as the run shows it: noted when the pages after the register
// begin (the progress display and the pass text) and when the totals page
// is due (its text in the same place).
class ScreenNotingPages : public StandardLaterPages {
 public:
  void DepartmentalRegister(RunState& state, RunIo& io) override {
    after_register = dynamic_cast<const MemoryScreen&>(io.screen);
    StandardLaterPages::DepartmentalRegister(state, io);
  }
  void TotalsAndDeposits(RunState& state, RunIo& io) override {
    at_totals = dynamic_cast<const MemoryScreen&>(io.screen);
    StandardLaterPages::TotalsAndDeposits(state, io);
  }
  MemoryScreen after_register;
  MemoryScreen at_totals;
};

TEST_F(ConfirmedRun, ScreenTextsInTheirPlacesAndColours) {
  ScreenNotingPages pages;
  const auto r = RunPayroll(company, "n", nullptr, "03-24-1989", &pages);
  ASSERT_EQ(r->status, kExitOk) << r->err;
  const int normal = 11, highlight = 14, blink = 16;  // colour set "COL"

  const MemoryScreen& s = pages.after_register;
  struct Row {
    int row;
    std::string text;  // UTF-8, trailing blanks removed
    int column, fg;    // a cell of the text and its colour
  };
  const Row progress[] = {
      {1, B(26) + "┌─────────────────────────┐", 27, highlight},
      {2, B(26) + "│   PROCESSING PAYROLL    │", 30, highlight},
      {3, B(26) + "└─────────────────────────┘", 53, highlight},
      {9, "Currently processing employee #:    1 - PAT Q ALDER", 1, normal},
      {10, "               Employee's gross:        400.00", 40, normal},
      {11, "          Employee's Net to pay:        " + AmountText2(plan.entries[0].pay.net_pay), 1,
       normal},
      {12, "                  Company gross:        400.00", 1, normal},
      {13, "                    Company net:        " + AmountText2(plan.entries[0].pay.net_pay), 1,
       normal},
      {16, B(24) + "Processing PAYROLL data...", 25, normal + blink},
  };
  for (const Row& row : progress) {
    EXPECT_EQ(s.RowUtf8(row.row), row.text) << ScreenText(s);
    EXPECT_EQ(s.Cell(row.row, row.column).fg, row.fg) << "row " << row.row;
  }
  EXPECT_EQ(pages.at_totals.RowUtf8(16), B(24) + "    Processing TOTALS page...");
  EXPECT_EQ(pages.at_totals.Cell(16, 29).fg, normal + blink);

  // The confirmation below the progress display; the key shown in place of
  // the blinking block.
  const Row confirmation[] = {
      {16, B(24) + "    * * *  IMPORTANT  * * *", 29, highlight + blink},
      {17, "", 1, normal},
      {18, "   At this point, you may load the printer with checks or stubs and print", 4, normal},
      {19, "   the pay checks.  Please check the register CAREFULLY as this routine", 4, normal},
      {20, "   will update the quarter and year to date records and is non-reversable.", 4, normal},
      {21, "", 1, normal},
      {22, "             Press 'y' to continue or any other key to abort...n", 67, normal},
  };
  for (const Row& row : confirmation) {
    EXPECT_EQ(r->screen.RowUtf8(row.row), row.text) << ScreenText(r->screen);
    EXPECT_EQ(r->screen.Cell(row.row, row.column).fg, row.fg) << "row " << row.row;
  }
}

TEST(Run, TwoEntriesOfOneEmployeeGoInSortNumberOrderAndBothCount) {
  Company company;
  company.SetEmployees({Hourly("7", "CEDAR", "10.00")});
  // File order: SortNumber 2 (10 hours) before SortNumber 1 (30 hours).
  company.SetInput(CompanyFile::kPayroll, {Hours("7", "10", "2"), Hours("7", "30", "1")});
  company.SetUp(0);
  const RunPlan plan = PlanRun(company.common, company.files(), "03-24-1989");
  ASSERT_EQ(plan.entries.size(), 2u);
  EXPECT_EQ(plan.entries[0].record_number, 2);
  EXPECT_DOUBLE_EQ(plan.entries[0].pay.gross_pay, 300.00);
  EXPECT_DOUBLE_EQ(plan.entries[1].pay.gross_pay, 100.00);

  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  const std::size_t first = r->report.find("HRS     30.00");
  const std::size_t second = r->report.find("HRS     10.00");
  ASSERT_NE(first, std::string::npos) << r->report;
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // The second saw the first's year to date.
  const YtdRecord y = ReadYtd(company, 1);
  EXPECT_DOUBLE_EQ(ReadNumber(y.GrossQ[0]), 400.00);
  EXPECT_DOUBLE_EQ(ReadNumber(y.FicaQ[0]),
                   RoundCents(plan.entries[0].pay.fica_tax + plan.entries[1].pay.fica_tax));
  EXPECT_EQ(Control(company, 4), "     2 01002");
  const RecordFile chk = company.files().Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly);
  EXPECT_FLOAT_EQ(DecodeCheque(chk.Read(1)).GrossPay, 300.0f);
  EXPECT_FLOAT_EQ(DecodeCheque(chk.Read(2)).GrossPay, 100.0f);
}

// The records the plan leaves for the commit: every entry's year to date,
// the employee record only where the pay changed it.
TEST(Run, AnEntryLeavesTheEmployeeRecordOnlyWhenItsPayChangedIt) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00")});
  PayInputRecord leaving = Hours("2", "8");
  leaving[StatusCode] = "T";
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), leaving});
  company.SetUp(0);
  const RunPlan plan = PlanRun(company.common, company.files(), "03-24-1989");
  ASSERT_TRUE(plan.ok());
  ASSERT_EQ(plan.entries.size(), 2u);
  const RecordFile emp = company.files().Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly);
  const RecordFile ytd = company.files().Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly);
  const RecordStore& left = plan.records;
  EXPECT_EQ(left.Employee(1), emp.Read(1));
  EXPECT_NE(left.Employee(2), emp.Read(2));
  EXPECT_FALSE(IsBlank(DecodeEmployee(left.Employee(2)).TerminationDate));
  for (long n : {1, 2}) {
    EXPECT_NE(left.Ytd(n), ytd.Read(n));
    EXPECT_EQ(plan.entries[static_cast<std::size_t>(n - 1)].ytd_after,
              YtdFigures(DecodeYtd(left.Ytd(n)), QuarterOf(company.common.PayDate)));
  }

  RecordStore store = plan.records;
  EXPECT_THROW(store.StoreEmployee(1, "short"), std::invalid_argument);
  EXPECT_THROW(store.StoreYtd(1, "short"), std::invalid_argument);
  EXPECT_THROW(store.StoreYtd(3, left.Ytd(1)), std::out_of_range);
}

TEST(Run, EntriesGoInKeyOrderAndEqualKeysKeepTheirFileOrder) {
  struct Row {
    Pass pass;
    std::vector<std::pair<std::string, std::string>> entries;  // employee number, SortNumber
    std::vector<long> order;
  };
  const std::vector<Row> rows = {
      {Pass::kPayroll, {{"   3", "    2"}, {"   1", "    9"}, {"   3", "   -1"}, {"   2", "     "}}, {2, 4, 3, 1}},
      {Pass::kPayroll, {{"   5", "    1"}, {"   5", "    1"}, {"   4", "    7"}, {"   5", "   -1"}}, {3, 1, 2, 4}},
      {Pass::kPrepay, {{"   7", "    3"}, {"   2", "    1"}, {"   7", "    1"}, {"   2", "    9"}}, {2, 4, 1, 3}},
      {Pass::kPrepay, {}, {}},
  };
  for (const Row& r : rows) {
    std::string records;
    for (const auto& [number, sort_number] : r.entries) {
      PayInputRecord e;
      e.EmployeeNumber = number;
      e.InputFields[SortNumber] = sort_number;
      records += Encode(e);
    }
    EXPECT_EQ(PassInputOf(r.pass, "1234.PAY", records).order, r.order)
        << (r.pass == Pass::kPrepay ? "pre-paid" : "payroll");
  }
}

TEST(Run, AVoidPrepaidEntryPrintsVoidTakesThePayBackAndGetsNoCheque) {
  Company company;
  company.SetEmployees({Hourly("3", "DOGWOOD", "10.00", "01")}, {EarlierYtd("400")});
  PayInputRecord v = Hours("3", "40");
  v.VoidFlag = "1";
  v.VoidDepartment = "07";
  v[RateThisPay1] = "   " + EncodeSingle(400.0f);
  v[NewRate1] = "   " + EncodeSingle(0.0f);
  v[RateThisPay2] = "   " + EncodeSingle(0.0f);
  Num(v[GrossOverride], "400.00");
  company.SetInput(CompanyFile::kPrepaid, {v, Hours("3", "8")});
  company.SetUp(20);
  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  EXPECT_NE(r->report.find("     PRE PAID EARNINGS REGISTER"), std::string::npos);
  EXPECT_NE(r->report.find("DEPT:   07"), std::string::npos) << r->report;
  EXPECT_NE(r->report.find("  VOUCHER NUMBER: VOID"), std::string::npos);
  // The vouchers of the pre-paid entries end at the stored number: the
  // other entry takes 20.
  EXPECT_NE(r->report.find("  VOUCHER NUMBER:   20"), std::string::npos);
  EXPECT_TRUE(r->cheque.empty());
  EXPECT_FALSE(company.files().Exists(CompanyFile::kChequeHistory));
  // 400 earlier, -400 voided, +80 pre-paid.
  EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 1).GrossQ[0]), 80.00);
  EXPECT_EQ(Control(company, 4), "    20 01000");
}

TEST(Run, APrepaidAndAPayrollEntryOfOneEmployeeAreBothAppliedPrepaidFirst) {
  Company company;
  company.SetEmployees({Hourly("4", "ELM", "10.00")}, {EarlierYtd("100")});
  company.SetInput(CompanyFile::kPayroll, {Hours("4", "40")});
  company.SetInput(CompanyFile::kPrepaid, {Hours("4", "8")});
  company.SetUp(30);
  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  EXPECT_LT(r->report.find("PRE PAID EARNINGS REGISTER"), r->report.find("CURRENT EARNINGS REGISTER"));
  EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 1).GrossQ[0]), 580.00);
  // The pre-paid entry keeps the stored voucher 30; the cheque takes 31.
  EXPECT_NE(r->report.find("  VOUCHER NUMBER:   30"), std::string::npos);
  EXPECT_NE(r->report.find("  VOUCHER NUMBER:   31"), std::string::npos);
  const RecordFile chk = company.files().Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly);
  EXPECT_EQ(chk.Records(), 31);
  EXPECT_FLOAT_EQ(DecodeCheque(chk.Read(31)).GrossPay, 400.0f);
  EXPECT_EQ(Control(company, 4), "    31 01001");
}

TEST(Run, ANewTaxYearIsSaidAtTheConfirmationAndStartsTheYearFromZero) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00", "01"), Hourly("2", "BIRCH", "10.00", "02")},
                       {EarlierYtd("25000"), EarlierYtd("9000")});
  company.common.PayDate = "01/06/1989";
  company.common.PeriodEndingDate = "01/06/1989";
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "10")});
  company.SetUp(0, /*tax_file=*/false);
  // Last year's department history.
  DepartmentRecord old_01, old_02;
  old_01.Code = "01";
  old_01.GrossPay = 25000;
  old_02.Code = "02";
  old_02.GrossPay = 9000;
  ReplaceFile(company.files().FileName(CompanyFile::kDepartment),
              Encode(DepartmentHeaderRecord{2}) + Encode(old_01) + Encode(old_02));

  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  ASSERT_FALSE(r->at_keys.empty());
  const MemoryScreen& confirmation = r->at_keys.front();
  EXPECT_EQ(TrimRight(confirmation.RowText(24)),
            "  NEW TAX YEAR: NO TAX DEPOSIT FILE WAS FOUND, THE YEAR TO DATE STARTS AT ZERO");
  EXPECT_EQ(confirmation.Cell(24, 3).fg, 14);  // highlight
  EXPECT_EQ(confirmation.Cell(24, 3).bg, confirmation.Cell(1, 1).bg);

  EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 1).GrossYtd), 100.00);
  // No pay for employee 2: a blank record, its deductions set to 0.
  YtdRecord blank = DecodeYtd(std::string(YtdRecord::kLength, ' '));
  ZeroDeductions(blank);
  EXPECT_EQ(Encode(ReadYtd(company, 2)), Encode(blank));
  const auto files = company.Snapshot();
  EXPECT_EQ(files.at("1234.BAK"), files.at("1234.YTD"));
  const TaxAccumulatorRecord tax = DecodeTaxAccumulator(
      company.files().Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly).Read(1));
  EXPECT_EQ(tax.AccountNumber, "1234  ");
  EXPECT_NE(tax, company.files().NewTaxAccumulatorRecord());  // this run's liability
  // The department history starts over: this run's department alone is
  // counted; last year's second record stays until it is written over.
  const std::string dpt = files.at("1234.DPT");
  ASSERT_EQ(dpt.size(), 3 * DepartmentRecord::kLength);
  EXPECT_EQ(dpt.substr(0, DepartmentRecord::kLength), Encode(DepartmentHeaderRecord{1}));
  const DepartmentRecord now_01 = DecodeDepartment(dpt.substr(DepartmentRecord::kLength, 46));
  EXPECT_EQ(now_01.Code, "01");
  EXPECT_FLOAT_EQ(now_01.GrossPay, 100);
  EXPECT_EQ(dpt.substr(2 * DepartmentRecord::kLength), Encode(old_02));
}

TEST(Run, ARunThatUsesNoFormNeverLowersTheLastChequeNumber) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPrepaid, {Hours("1", "8")});
  company.SetUp(5);
  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  EXPECT_EQ(Control(company, 2), "     0     0");
  EXPECT_EQ(Control(company, 3), "     0     0");
  EXPECT_EQ(Control(company, 4), "     5 01000");
  EXPECT_TRUE(r->cheque.empty());

  // Started again with the number it handed back (the last one used, not
  // the next): the control file keeps its number, so the menu's next run
  // cannot print 01000 again.
  company.common.ChequeNumber = ReadHandOver(company.handover()).ChequeNumber;
  ASSERT_EQ(company.common.ChequeNumber, "01000");
  company.SetInput(CompanyFile::kPrepaid, {Hours("1", "8")});
  const auto again = RunPayroll(company, "yP");
  ASSERT_EQ(again->status, kExitOk) << again->err;
  EXPECT_EQ(Control(company, 4), "     5 01000");
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01000");
}

TEST(Run, ANegativeNetPayIsPaidOnAVoidChequeAndEveryoneElseAsUsual) {
  // 2 hours at 6.52 with fixed deductions of 238.67: a net pay of -226.73.
  for (const char* stock : {"C", "S"}) {
    SCOPED_TRACE(stock);
    Company company;
    EmployeeRecord short_hours = Hourly("1", "ALDER", "6.52");
    Num(short_hours.Deduction1, "238.67");
    company.SetEmployees({short_hours, Hourly("2", "BIRCH", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "2"), Hours("2", "40")});
    company.SetUp(10);
    company.common.ChequeStock = stock;
    const RunPlan plan = PlanRun(company.common, company.files(), "03-24-1989");
    ASSERT_EQ(plan.entries.size(), 2u);
    ASSERT_DOUBLE_EQ(plan.entries[0].pay.net_pay, -226.73);
    const double birch_net = plan.entries[1].pay.net_pay;

    const auto r = RunPayroll(company, "yP");
    ASSERT_EQ(r->status, kExitOk) << r->err << ScreenText(r->screen);
    EXPECT_EQ(Control(company, 4), "    12 01002");
    const std::vector<std::string> cheques = Lines(r->cheque);
    const bool on_cheques = std::string(stock) == "C";
    ASSERT_EQ(cheques.size(), on_cheques ? 84u : 42u);
    EXPECT_EQ(cheques[18].substr(cheques[18].size() - 10), "   -226.73");
    if (on_cheques) {
      EXPECT_EQ(cheques[31].substr(60), "*****-$226.73");
      EXPECT_EQ(cheques[33], "    *** VOID - NOT NEGOTIABLE ***");
      EXPECT_EQ(cheques[42 + 33], TextOf(AppendAmountInWordsLine, birch_net));
    }
    EXPECT_EQ(CountOf(r->cheque, "VOID - NOT NEGOTIABLE"), on_cheques ? 1 : 0);
    const RecordFile chk =
        company.files().Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly);
    EXPECT_FLOAT_EQ(DecodeCheque(chk.Read(11)).NetPay, -226.73f);
    EXPECT_FLOAT_EQ(DecodeCheque(chk.Read(12)).NetPay, static_cast<float>(birch_net));
    EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 1).GrossQ[0]), 13.04);
  }
}

TEST(Run, AQuarterGrossCrossingAHundredThousandIsStoredWithoutItsBlank) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")}, {EarlierYtd("99792.44")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  company.SetUp(10);
  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err << ScreenText(r->screen);
  const YtdRecord y = ReadYtd(company, 1);
  EXPECT_EQ(y.GrossQ[0], "100192.44");
  EXPECT_EQ(y.GrossYtd, "100192.44");
}

TEST(Run, YearEndReminderInNovemberAndDecemberOnly) {
  struct Case {
    const char* pay_date;
    const char* keys;  // a reminder takes the first key
    bool order_form;
  };
  const Case cases[] = {
      {"11/03/1989", "Pn", true},
      {"12/29/1989", "xn", false},
      {"10/27/1989", "n", false},
  };
  for (const Case& c : cases) {
    Company company;
    company.common.PayDate = c.pay_date;
    company.common.PeriodEndingDate = c.pay_date;
    company.SetEmployees({Hourly("1", "ALDER", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(0);
    const auto r = RunPayroll(company, c.keys, nullptr, "11-03-1989");
    ASSERT_EQ(r->status, kExitOk) << c.pay_date << r->err;
    EXPECT_EQ(r->keys_left, 0u) << c.pay_date;
    const std::vector<std::string> lines = Lines(r->report);
    const bool form = r->report.find("    SEND TO:  BRIMLEY, INC.") != std::string::npos;
    EXPECT_EQ(form, c.order_form) << c.pay_date;
    if (c.order_form) {
      ASSERT_GT(lines.size(), 70u);
      EXPECT_EQ(lines[18], "    SEND TO:  BRIMLEY, INC.");
      EXPECT_EQ(lines[19], "              14 MILL POND ROAD");
      EXPECT_EQ(lines[20], "              SPRINGFIELD, IL 62704");
      EXPECT_EQ(lines[24], "       FROM:  ORCHARD SUPPLY CO  DATE: 11-03-1989");
      EXPECT_EQ(lines[25], "              100 MAIN ST");
      EXPECT_EQ(lines[35], "           PLEASE INDICATE QUANTITY BELOW:");
      EXPECT_EQ(lines[38], "     1990 PAYROLL UPDATE PROGRAM @ $54.95 ea. _________  ");
      EXPECT_EQ(lines[53], "     PLEASE ALLOW 2-4 WEEKS FOR SHIPPING.");
      EXPECT_EQ(lines[54].substr(0, 1), "\f");
    }
  }
}

}  // namespace
}  // namespace payroll::testing
