// Choice 6, pay entry: the period, the list of the period's entries, the pay
// entry screen laid out by PRE, hand-written cheques, voids, the walk and
// the totals, driven through their keys.
#include <gtest/gtest.h>

#include "files/cheque.h"
#include "files/layout.h"
#include "files/void_entry.h"
#include "tests/menu/menu_fixture.h"
#include "tools/menu/editor.h"
#include "tools/menu/pay_entry.h"
#include "tools/menu/pay_period.h"

namespace payroll::testing {
namespace {

using menu::Form;

// The employees of the tests: ALDER weekly at 10.00, BIRCH daily at 12.00,
// CEDAR terminated; the last pay date paid 03/17/1989 (cheque 01003 of
// ALDER in the history), the hand-over file's period that one's.
class PayrollCompany {
 public:
  PayrollCompany() {
    EmployeeRecord birch = Hourly("102", "BIRCH", "12.00");
    Txt(birch.PayFrequency, "D");
    EmployeeRecord cedar = Hourly("103", "CEDAR", "9.00");
    Txt(cedar.TerminationDate, "02281989");
    company.SetEmployees({Hourly("101", "ALDER", "10.00"), birch, cedar});
    company.SetUp(3);
    company.files().WriteControlRecord(4, 3, "01003");
    ChequeRecord c = PaidCheque("03/17/89", " 101", "01003", 400, 31.2f, 338.76f);
    c.FicaTax = 30.04f;
    c.RegularHours = 40;
    RecordFile(company.files().FileName(CompanyFile::kChequeHistory), ChequeRecord::kLength)
        .Write(3, Encode(c));
    company.common.PayDate = "03/17/1989";
    company.common.PeriodEndingDate = "03/10/1989";
    WriteHandOver(company.handover(), company.common);
  }

  std::vector<PayInputRecord> Entries(CompanyFile f) const {
    std::vector<PayInputRecord> out;
    const int n = f == CompanyFile::kPayroll ? 2 : 3;
    const long count = static_cast<long>(ReadNumber(company.files().ReadControlRecord(n).First));
    if (count == 0) return out;
    const RecordFile file = company.files().Open(f, RecordFile::Access::kReadOnly);
    for (long k = 1; k <= count; ++k) out.push_back(DecodePayInput(file.Read(k)));
    return out;
  }
  CommonBlock Block() const { return ReadHandOver(company.handover()); }

  Company company;
};

// Choice 6 with the period as offered (F10), then these keys at the list.
std::string AtTheList(const std::string& keys) { return "6\n" + k::kF10 + keys; }

TEST(PayEntry, TheScreenStandsWhereTheInputFieldTablePutsItsFieldsInTableOrder) {
  PayInputRecord r = Hours("101", "40");
  Num(r[Tips], "12.5");
  Txt(r[FrequencyOverride], "B");
  const std::string entry = Encode(r);
  const Form form = menu::PayEntryForm(entry, Encode(Hourly("101", "ALDER", "10.00")), FixtureCommon(),
                                       "PAY ENTRY");
  ASSERT_EQ(form.fields.size(), PRE.size());
  for (std::size_t k = 0; k < PRE.size(); ++k) {
    const menu::ScreenField& f = form.fields[k];
    EXPECT_EQ(f.name, PRE[k].name);
    EXPECT_EQ(f.column, PRE[k].column) << f.name;
    EXPECT_EQ(f.row, PRE[k].row) << f.name;
    EXPECT_EQ(f.width, PRE[k].width) << f.name;
    EXPECT_EQ(static_cast<int>(f.kind), PRE[k].kind) << f.name;
  }
  EXPECT_EQ(menu::LayoutProblem(form), std::nullopt);
  EXPECT_EQ(menu::LayoutProblem(menu::PayEntryForm(entry, "", FixtureCommon(), "PAY ENTRY")),
            std::nullopt);
  EXPECT_EQ(menu::EntryOf(form, entry), entry);

  // Each field shows the characters the entry holds at its place, the
  // employee's figures below them.
  MemoryScreen screen;
  ScriptedKeyboard keys(k::kEsc);
  Form shown = form;
  menu::FormEditor editor(screen, keys, ColorsFor("COL"), shown);
  editor.Run([](menu::FormEditor&) { return std::nullopt; });
  const Layout& layout = LayoutOf(RecordKind::kPayInput);
  for (const menu::ScreenField& f : form.fields) {
    const std::string shown_text = screen.RowText(f.row).substr(static_cast<std::size_t>(f.column - 1),
                                                                static_cast<std::size_t>(f.width));
    const std::string held = ShowField(*FindField(layout, f.name), entry);
    // The field under the cursor shows the text being edited, from its left.
    if (&f == &form.fields[0]) {
      EXPECT_EQ(Trim(shown_text), Trim(held));
    } else {
      EXPECT_EQ(shown_text, held) << f.name;
    }
  }
  EXPECT_EQ(screen.RowUtf8(6).substr(0, 36), " REGULAR HOURS              40      ");
  EXPECT_EQ(screen.RowUtf8(12).substr(47, 16), "MEDICAL THIS PAY");
  EXPECT_EQ(screen.RowUtf8(18), " EMPLOYEE 101  ALDER, PAT Q   DEPT 01");
  EXPECT_EQ(screen.RowUtf8(19), " RATE 1 10.00 H   RATE 2 0 H   PAY FREQUENCY W");
}

TEST(PayEntry, TheNextPayDateByThePayCycle) {
  struct Case {
    const char* last;
    const char* cycle;
    std::optional<std::string> next;
  };
  const Case cases[] = {
      {"03/17/1989", "W", "03/24/1989"}, {"03/17/1989", "B", "03/31/1989"},
      {"03/10/1989", "S", "03/15/1989"}, {"03/15/1989", "S", "03/31/1989"},
      {"02/28/1989", "S", "03/15/1989"}, {"01/31/1989", "M", "02/28/1989"},
      {"02/28/1989", "M", "03/31/1989"}, {"01/15/1989", "M", "02/15/1989"},
      {"12/29/1989", "M", "01/29/1990"}, {"03/17/1989", "D", "03/20/1989"},  // a Friday
      {"03/15/1989", "D", "03/16/1989"}, {"06/30/1989", "A", "06/30/1990"},
      {"03/17/1989", "X", std::nullopt}, {"3/17/89", "W", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(menu::NextPayDate(c.last, c.cycle), c.next) << c.last << " " << c.cycle;
}

TEST(PayEntry, ThePeriodOfferedIsTheOneAfterTheLastPaid) {
  CommonBlock b = FixtureCommon();
  b.PayCycle = "W";
  b.PayDate = "03/17/1989";
  b.PeriodEndingDate = "03/10/1989";
  // Paid: the next week, its period ending a week before it as the last one did.
  EXPECT_EQ(menu::OfferedPeriod(b, "03/17/1989").pay_date, "03/24/1989");
  EXPECT_EQ(menu::OfferedPeriod(b, "03/17/1989").period_ending, "03/17/1989");
  // A period set already is offered as it stands; so is anything of a company
  // that has paid nothing.
  b.PayDate = "03/24/1989";
  EXPECT_EQ(menu::OfferedPeriod(b, "03/17/1989").pay_date, "03/24/1989");
  EXPECT_EQ(menu::OfferedPeriod(b, std::nullopt).pay_date, "03/24/1989");
  b.PayDate = "";
  EXPECT_EQ(menu::OfferedPeriod(b, std::nullopt).pay_date, "");
}

TEST(PayEntry, ThePeriodIsCheckedAsTheRunChecksItAndStoredInTheHandOverFile) {
  PayrollCompany c;
  // Offered 03/24/1989 for the week ending 03/17/1989: F10 stores it.
  MenuSession offered("6\n" + k::kF10 + k::kEsc);
  EXPECT_EQ(offered.Run(c.company.handover()), 0);
  EXPECT_TRUE(offered.Showed("LAST PAY DATE PAID       03/17/1989"));
  EXPECT_EQ(c.Block().PayDate, "03/24/1989");
  EXPECT_EQ(c.Block().PeriodEndingDate, "03/17/1989");

  // The run refuses a pay date outside 1989 and a period that ends after it.
  MenuSession year("6\n\t\t1990" + k::kF10);
  EXPECT_EQ(year.Run(c.company.handover()), kExitEndOfInput);
  EXPECT_EQ(year.screen.RowUtf8(24),
            "THE PAY DATE 03/24/1990 IS NOT IN 1989, THE TAX YEAR OF THIS PROGRAM");
  MenuSession after("6\n\t\t\t\t25" + k::kF10);
  EXPECT_EQ(after.Run(c.company.handover()), kExitEndOfInput);
  EXPECT_EQ(after.screen.RowUtf8(24), "THE PERIOD ENDING 03/25/1989 IS AFTER THE PAY DATE 03/24/1989");
  // The same date again asks for a Y.
  MenuSession again("6\n\t17" + k::kF10 + "n" + k::kEsc + "y");
  EXPECT_EQ(again.Run(c.company.handover()), 0);
  EXPECT_TRUE(again.Showed("pay date 03/17/1989 is not after the last pay date paid, 03/17/1989"));
  EXPECT_EQ(c.Block().PayDate, "03/24/1989");
}

TEST(PayEntry, EntriesAddedChangedAndDeletedAtTheKeyboard) {
  PayrollCompany c;
  // A: ALDER by number, 40 regular and 2.5 overtime hours; then BIRCH by
  // name, a gross pay of 96.
  const std::string keys = AtTheList("A101\n40\t2.5" + k::kF10 + "Abir\n" + std::string(18, '\t') +
                                     "96" + k::kF10);
  MenuSession add(keys);
  EXPECT_EQ(add.Run(c.company.handover()), kExitEndOfInput);
  std::vector<PayInputRecord> payroll = c.Entries(CompanyFile::kPayroll);
  ASSERT_EQ(payroll.size(), 2u);
  PayInputRecord alder = Hours("101", "40");
  Num(alder[OvertimeHours1], "2.5");
  EXPECT_EQ(payroll[0], alder);
  EXPECT_EQ(payroll[1][GrossOverride], "      96");
  EXPECT_EQ(payroll[1].EmployeeNumber, " 102");
  EXPECT_TRUE(add.Showed("ENTRY 1 OF THE PAYROLL FILE IS STORED"));
  EXPECT_TRUE(add.Showed(" PAYROLL    1   101  ALDER, PAT Q             40.00    2.50\n"))
      << add.keyboard.seen.back();

  // Enter changes the entry under the bar, D deletes one after a Y.
  MenuSession change(AtTheList(k::kDown + "\n" + std::string(18, '\t') + "120" + k::kF10 + k::kUp +
                               "Dn" + "Dy"));
  EXPECT_EQ(change.Run(c.company.handover()), kExitEndOfInput);
  payroll = c.Entries(CompanyFile::kPayroll);
  ASSERT_EQ(payroll.size(), 1u);
  EXPECT_EQ(payroll[0][GrossOverride], "     120");
  EXPECT_TRUE(change.Showed("DELETE ENTRY 1 OF THE PAYROLL FILE, 101 ALDER? (Y/N)"));
}

TEST(PayEntry, WarningsAskForAYAndWhatTheRunRefusesIsSaid) {
  PayrollCompany c;
  // 30 hours of a daily worker: more than a day has.
  MenuSession daily(AtTheList("A102\n30" + k::kF10 + "n" + k::kF10 + "y"));
  EXPECT_EQ(daily.Run(c.company.handover()), kExitEndOfInput);
  EXPECT_TRUE(daily.Showed("30 hours, more than the 24 a daily pay period has"));
  EXPECT_TRUE(daily.Showed("THE ENTRY IS NOT STORED"));
  ASSERT_EQ(c.Entries(CompanyFile::kPayroll).size(), 1u);
  EXPECT_TRUE(daily.Showed("? "));  // the mark of an entry with a warning, its text on row 24
  EXPECT_TRUE(daily.Showed("WARNING: payroll file"));

  // An entry whose figures the run cannot pay: the check's own words.
  MenuSession big(AtTheList("A101\n32768" + k::kF10 + "y"));
  EXPECT_EQ(big.Run(c.company.handover()), kExitEndOfInput);
  EXPECT_TRUE(big.Showed("THE PAYROLL RUN WOULD REFUSE IT (ROW 24)")) << big.keyboard.seen.back();
  EXPECT_TRUE(big.Showed("THE RUN REFUSES IT: payroll file"));
}

TEST(PayEntry, AHandWrittenCheckAndAVoid) {
  PayrollCompany c;
  // H: the amounts of a cheque written by hand; V: cheque 01003 voided.
  MenuSession menu(AtTheList("H101\n" + std::string(18, '\t') + "250\t20" + k::kF10 + "V1003\ny"));
  EXPECT_EQ(menu.Run(c.company.handover()), kExitEndOfInput);
  const std::vector<PayInputRecord> prepaid = c.Entries(CompanyFile::kPrepaid);
  ASSERT_EQ(prepaid.size(), 2u);
  EXPECT_EQ(prepaid[0][GrossOverride], "     250");
  EXPECT_EQ(prepaid[0][FederalOverride], "      20");
  const ChequeRecord cheque =
      DecodeCheque(c.company.files().Open(CompanyFile::kChequeHistory).Read(3));
  EXPECT_EQ(cheque.Status, "V");
  EXPECT_EQ(Encode(prepaid[1]), Encode(VoidEntryOf(
                                    [&] {
                                      ChequeRecord was = cheque;
                                      was.Status = "N";
                                      return was;
                                    }(),
                                    3)));
  EXPECT_EQ(c.company.files().ReadControlRecord(4).First, "     4");  // the hand-written one's voucher
  EXPECT_TRUE(menu.Showed("CHECK 01003 OF 03/17/89, VOUCHER 3"));
  EXPECT_TRUE(menu.Showed("GROSS PAY 400.00   NET PAY 338.76"));
  EXPECT_TRUE(menu.Showed("CHECK 01003 IS VOIDED: ENTRY 2 OF THE PRE-PAID FILE"));

  // Again: refused with its reason; a void is not changed.
  MenuSession again(AtTheList("V01003\n " + k::kEnd + "\n"));
  EXPECT_EQ(again.Run(c.company.handover()), kExitEndOfInput);
  EXPECT_TRUE(again.Showed("CHECK 01003 HAS ITS VOID WAITING: ENTRY 2 OF THE PRE-PAID FILE"));
  EXPECT_TRUE(again.Showed("A VOID IS ITS CHECK'S AND IS NOT CHANGED: D DELETES IT"));
  EXPECT_EQ(c.Entries(CompanyFile::kPrepaid).size(), 2u);
}

TEST(PayEntry, TheWalkThroughTheActiveEmployeesAndTheTotals) {
  PayrollCompany c;
  // ALDER 40 hours, BIRCH passed by Enter through all his fields; CEDAR is
  // terminated. Then the walk again: ALDER's entry is changed, not doubled.
  const std::string keys = AtTheList("W40" + k::kF10 + std::string(27, '\n') + " " + "W" +
                                     "38" + k::kF10 + k::kEsc + " S");
  MenuSession walk(keys);
  EXPECT_EQ(walk.Run(c.company.handover()), kExitEndOfInput);
  const std::vector<PayInputRecord> payroll = c.Entries(CompanyFile::kPayroll);
  ASSERT_EQ(payroll.size(), 1u);
  EXPECT_EQ(payroll[0], Hours("101", "38"));
  EXPECT_TRUE(walk.Showed("PAY ENTRY: EMPLOYEE 2 OF 2 ACTIVE"));
  EXPECT_TRUE(walk.Showed("employee 102 BIRCH, PAT is active and has no entry"));
  EXPECT_TRUE(walk.Showed("PAYROLL FILE    1 ENTRIES, A CHECK EACH"));
  EXPECT_TRUE(walk.Showed("HOURS           REGULAR      38.00"));
}

}  // namespace
}  // namespace payroll::testing
