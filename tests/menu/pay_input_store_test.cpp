// What the menu stores of the period's pay input: entries added, changed and
// deleted with the control counts and the voucher number following, the void
// of a cheque built from its record, and a change a kill stopped half way.
#include <gtest/gtest.h>

#include "files/change_journal.h"
#include "files/cheque.h"
#include "files/void_entry.h"
#include "payrun/preview.h"
#include "tests/menu/menu_fixture.h"
#include "tools/menu/menu_store.h"
#include "tests/support/expect_error.h"

namespace payroll::testing {
namespace {

using menu::CompanyWrite;
using menu::EntryPlace;
using menu::MenuRefusal;

// A company of two employees with 6 vouchers used, cheque 01003 (voucher 3)
// in its history, and its hand-over file.
class PayInputCompany {
 public:
  PayInputCompany() {
    company.SetEmployees({Hourly("101", "ALDER", "10.00"), Hourly("102", "BIRCH", "12.00")});
    company.SetUp(6);
    WriteHandOver(company.handover(), company.common);
    RecordFile chk = company.files().Open(CompanyFile::kChequeHistory);
    for (long n = 1; n <= 4; ++n) chk.Write(n, Encode(Cheque(n)));
  }

  // The cheque of voucher n: number 01000 + n, employee 101 for voucher 3.
  static ChequeRecord Cheque(long n) {
    ChequeRecord c = PaidCheque("03/17/89", n == 3 ? " 101" : " 102", "0100" + std::to_string(n),
                                512.5f, 40.1f, 384.51f);
    c.FicaTax = 38.47f;
    c.StateTax = 9.81f;
    c.SdiTax = 4.61f;
    c.Deduction1 = 15;
    c.Deduction3 = 20;
    c.RegularPay = 460;
    c.OvertimePay = 52.5f;
    c.ChequeCode = "GEN ";
    c.RegularHours = 40;
    c.OvertimeHours = 3;
    return c;
  }

  std::string Control(int n) const {
    const ControlRecord r = company.files().ReadControlRecord(n);
    return r.First + "|" + r.Second;
  }
  std::string Entries(CompanyFile f) const { return ReadBytes(company.files().FileName(f)); }
  std::string ChequeRecordBytes(long n) const {
    return company.files().Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly).Read(n);
  }

  Company company;
};

std::string Entry(std::string_view number, std::string_view hours) {
  return Encode(Hours(number, hours));
}

TEST(PayInputStore, EntriesAddedChangedAndDeletedWithTheirCountsAndVouchers) {
  PayInputCompany c;
  {
    CompanyWrite write(c.company.handover());
    EXPECT_EQ(menu::AddPayEntry(write, Pass::kPayroll, Entry("101", "40")), 1);
    EXPECT_EQ(menu::AddPayEntry(write, Pass::kPayroll, Entry("102", "38")), 2);
    EXPECT_EQ(menu::AddPayEntry(write, Pass::kPayroll, Entry("101", "4")), 3);
    // A hand-written cheque takes its voucher as it is entered.
    EXPECT_EQ(menu::AddPayEntry(write, Pass::kPrepay, Entry("102", "8")), 1);
  }
  EXPECT_EQ(c.Control(2), "     3|      ");
  EXPECT_EQ(c.Control(3), "     1|      ");
  EXPECT_EQ(c.Control(4), "     7|  1000");
  EXPECT_EQ(c.Entries(CompanyFile::kPayroll), Entry("101", "40") + Entry("102", "38") + Entry("101", "4"));

  const menu::PayInput read = menu::ReadPayInput(c.company.handover());
  ASSERT_EQ(read.payroll.size(), 3u);
  ASSERT_EQ(read.prepaid.size(), 1u);
  EXPECT_EQ(read.employees.size(), 2u);

  {
    CompanyWrite write(c.company.handover());
    // What the screen changed, on the entry as it is now.
    std::string edited = read.payroll[1];
    PayInputRecord r = DecodePayInput(edited);
    Num(r[Tips], "12.5");
    menu::ChangePayEntry(write, {Pass::kPayroll, 2}, read.payroll[1], Encode(r));
    // The middle entry goes; the ones after it move up.
    menu::DeletePayEntry(write, {Pass::kPayroll, 1}, read.payroll[0]);
    menu::DeletePayEntry(write, {Pass::kPrepay, 1}, read.prepaid[0]);
  }
  PayInputRecord tipped = Hours("102", "38");
  Num(tipped[Tips], "12.5");
  EXPECT_EQ(c.Entries(CompanyFile::kPayroll), Encode(tipped) + Entry("101", "4"));
  EXPECT_EQ(c.Entries(CompanyFile::kPrepaid), "");
  EXPECT_EQ(c.Control(2), "     2|      ");
  EXPECT_EQ(c.Control(3), "     0|      ");
  EXPECT_EQ(c.Control(4), "     6|  1000");

  // A screen read before another program changed the entry stores nothing.
  CompanyWrite write(c.company.handover());
  const auto before = c.company.Snapshot();
  EXPECT_THROW(menu::DeletePayEntry(write, {Pass::kPayroll, 1}, read.payroll[1]), MenuRefusal);
  EXPECT_THROW(menu::ChangePayEntry(write, {Pass::kPayroll, 2}, read.payroll[1], read.payroll[1]),
               MenuRefusal);
  EXPECT_THROW(menu::DeletePayEntry(write, {Pass::kPayroll, 3}, read.payroll[2]), MenuRefusal);
  EXPECT_EQ(c.company.Snapshot(), before);
  EXPECT_FALSE(Exists(ChangeJournalFileName(c.company.files())));
}

// The void entry of cheque 01003 as the pay input layout has it, byte by
// byte: the amounts as they were at their offsets, the regular, overtime
// and double-time pay as singles in the last 4 characters of the 7 of
// RateThisPay1 (22), NewRate1 (29) and RateThisPay2 (54), the department at
// 174, the flag at 180, and the menu's note of the cheque (01003, record 3)
// in the bytes from 181 the run does not read.
std::string VoidOf01003ByHand() {
  std::string r(217, ' ');
  const auto put = [&](std::size_t at, std::string_view bytes) { r.replace(at, bytes.size(), bytes); };
  put(0, " 101");
  put(22, std::string("   \x00\x00\x66\x89", 7));  // 460.00: 1.796875 x 2^8
  put(29, std::string("   \x00\x00\x52\x86", 7));  // 52.50: 1.640625 x 2^5
  put(54, std::string("   \x00\x00\x00\x00", 7));  // 0
  put(109, "   512.5");  // GrossOverride, 8
  put(117, "    40.1");  // FederalOverride, 8
  put(125, "  38.47");   // FicaOverride, 7
  put(132, "    9.81");  // StateOverride, 8
  put(140, "  4.61");    // SdiOverride, 6
  put(146, "     15");   // Deduction1Override, 7
  put(160, "     20");   // Deduction3Override, 7
  put(174, "01");
  put(180, "1");
  put(181, "01003     3");
  return r;
}

TEST(PayInputStore, AVoidIsBuiltFromTheChequeRecordAndACheckIsVoidedOnce) {
  PayInputCompany c;
  const std::optional<menu::HistoryCheque> cheque = menu::FindCheque(c.company.files(), "1003");
  ASSERT_TRUE(cheque);
  EXPECT_EQ(cheque->record, 3);
  EXPECT_EQ(Encode(VoidEntryOf(DecodeCheque(cheque->bytes), 3)), VoidOf01003ByHand());
  EXPECT_FALSE(menu::FindCheque(c.company.files(), "01009"));
  EXPECT_THROW(menu::FindCheque(c.company.files(), "10O3"), MenuRefusal);

  {
    CompanyWrite write(c.company.handover());
    menu::AddPayEntry(write, Pass::kPrepay, Entry("102", "8"));
    EXPECT_EQ(menu::AddVoid(write, *cheque), 2);
  }
  EXPECT_EQ(c.Entries(CompanyFile::kPrepaid).substr(217), VoidOf01003ByHand());
  EXPECT_EQ(c.Control(3), "     2|      ");
  EXPECT_EQ(c.Control(4), "     7|  1000");  // the void takes no voucher
  EXPECT_EQ(c.ChequeRecordBytes(3), WithVoidedStatus(Encode(PayInputCompany::Cheque(3)), true));
  EXPECT_EQ(DecodeCheque(c.ChequeRecordBytes(3)).Status, "V");

  // A second time: its void waits; once the run paid it: voided already.
  const std::optional<menu::HistoryCheque> marked = menu::FindCheque(c.company.files(), "01003");
  {
    CompanyWrite write(c.company.handover());
    EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, "CHECK 01003 HAS ITS VOID WAITING: ENTRY 2 OF THE PRE-PAID FILE",
                       [&] { menu::AddVoid(write, *marked); }));
  }
  const menu::PayInput waiting = menu::ReadPayInput(c.company.handover());
  {
    CompanyWrite write(c.company.handover());
    // The void deleted, the cheque may be voided again.
    menu::DeletePayEntry(write, {Pass::kPrepay, 2}, waiting.prepaid[1]);
    EXPECT_EQ(c.ChequeRecordBytes(3), Encode(PayInputCompany::Cheque(3)));
    menu::AddVoid(write, *cheque);
  }
  c.company.files().WriteControlRecord(3, 0, "0");  // as a run leaves it
  CompanyWrite write(c.company.handover());
  EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, "CHECK 01003 WAS VOIDED ALREADY",
                     [&] { menu::AddVoid(write, *menu::FindCheque(c.company.files(), "1003")); }));
}

TEST(PayInputStore, AVoidOfAnAmountTheEntryCannotHoldIsRefused) {
  ChequeRecord big = PayInputCompany::Cheque(3);
  big.GrossPay = 1234567.5f;
  EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, "GrossOverride 1234567.5 does not fit the 8 characters",
                     [&] { VoidEntryOf(big, 3); }));
  // What fits once the sign's blank is dropped is kept so, as the run writes it.
  big.GrossPay = 12345.67f;
  EXPECT_EQ(VoidEntryOf(big, 3)[GrossOverride], "12345.67");
}

TEST(PayInputStore, AChangeAKillStoppedIsCompletedByTheNextWriteAndRefusedByTheRun) {
  PayInputCompany c;
  const CompanyFiles files = c.company.files();
  // A journal written, nothing of it carried out.
  const std::vector<FileChange> change = {
      {CompanyFile::kPayroll, 0, Entry("101", "40")},
      {CompanyFile::kControl, 0,
       Encode(MakeControlRecord(2, "")) + Encode(MakeControlRecord(1, "0")) +
           Encode(MakeControlRecord(0, "0")) + Encode(MakeControlRecord(6, " 1000"))}};
  const std::string journal = FormatChangeJournal(change);
  EXPECT_EQ(ParseChangeJournal(journal, "J"), change);
  WriteBytes(ChangeJournalFileName(files), journal);

  // The run's check names it and pays nothing.
  const Preview preview = PreviewPayroll(c.company.common);
  ASSERT_FALSE(preview.run_problems.empty());
  EXPECT_NE(preview.run_problems[0].find("the menu's last change of the pay input was stopped"),
            std::string::npos);

  // A journal that does not prove itself is never applied.
  std::string damaged = journal;
  damaged[30] ^= 1;
  WriteBytes(ChangeJournalFileName(files), damaged);
  const auto before = c.company.Snapshot();
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, "its checksum does not match",
                     [&] { CompanyWrite write(c.company.handover()); }));
  EXPECT_EQ(c.company.Snapshot(), before);

  WriteBytes(ChangeJournalFileName(files), journal);
  {
    CompanyWrite write(c.company.handover());
    EXPECT_TRUE(write.finished_change());
  }
  EXPECT_FALSE(Exists(ChangeJournalFileName(files)));
  EXPECT_EQ(c.Entries(CompanyFile::kPayroll), Entry("101", "40"));
  EXPECT_EQ(c.Control(2), "     1|     0");
}

}  // namespace
}  // namespace payroll::testing
