// A run stopped before or during its commit: no master holds part of the
// period, and no cheque number can be printed twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "files/last_cheque.h"
#include "frame/numbers.h"
#include "payrun/commit_journal.h"
#include "run_fixture.h"

namespace payroll::testing {
namespace {

YtdRecord ReadYtd(const Company& c, long n) {
  return DecodeYtd(c.files().Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly).Read(n));
}

void SetUpTwoCheques(Company& company) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00")},
                       {EarlierYtd("1000"), EarlierYtd("500")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("2", "40")});
  company.SetUp(10);
}

TEST(Crash, AStopInTheChequePassLeavesTheMastersAndHandsBackTheLastChequeUsed) {
  Company company;
  SetUpTwoCheques(company);
  const auto before = company.Snapshot();
  MemoryPrinterOpener printers;
  printers.fail_device = "CHEQUE";
  printers.fail_at = {60};  // in the second cheque; the keys end at its prompt
  const auto r = RunPayroll(company, "yP", &printers);
  EXPECT_EQ(r->status, kExitEndOfInput) << r->err;
  const auto after = company.Snapshot();
  for (const char* f : {"1234.EMP", "1234.YTD", "1234.KEY", "1234.TAX", "1234.PAY"})
    EXPECT_EQ(after.at(f), before.at(f)) << f;
  EXPECT_FALSE(after.contains("1234.JNL"));
  // The first cheque (01001) went out; the second was being printed and
  // its stub already shows 01002: that number is used up too.
  const std::string back = ReadHandOver(company.handover()).ChequeNumber;
  EXPECT_EQ(back, "01002");
  EXPECT_NE(r->cheque.find("CHECK NUMBER: 01001"), std::string::npos);
  EXPECT_NE(r->cheque.find("CHECK NUMBER: 01002"), std::string::npos);
}

TEST(Crash, AStopAtTheChequePrinterHandsBackTheLastFormUsed) {
  // The hand-over file is the menu's only record of the forms a stopped run
  // used: it must name the last one, so that the next run neither skips a
  // number nor prints one again.
  struct Case {
    const char* what;
    const char* keys;  // they end where the run stops
    int fail_write;    // cheque printer write that fails (0: none)
    const char* back;
  };
  const Case cases[] = {
      {"stopped in the dialogue before a test", "y", 0, "01000"},
      {"stopped in the dialogue after two tests", "yxx", 0, "01002"},
      {"stopped in the third line of a test", "yx", 3, "01001"},
      {"printer off line at the first cheque's first line", "yP", 1, "01000"},
      {"printer off line at the second cheque's first line", "yP", 43, "01001"},
  };
  for (const Case& c : cases) {
    Company company;
    SetUpTwoCheques(company);
    const std::string control_4 = Encode(company.files().ReadControlRecord(4));
    MemoryPrinterOpener printers;
    if (c.fail_write > 0) {
      printers.fail_device = "CHEQUE";
      printers.fail_at = {c.fail_write};
    }
    const auto r = RunPayroll(company, c.keys, &printers);
    EXPECT_EQ(r->status, kExitEndOfInput) << c.what << r->err;
    EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, c.back) << c.what;
    EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), control_4) << c.what;
  }
}

// Printers that stop the commit after its journal, as a crash would: when
// the cheque printer opens, after the run's last look at its files, the
// control file is put where the commit cannot write it.
class BreakControlFile : public MemoryPrinterOpener {
 public:
  explicit BreakControlFile(const Company& c) : company_(c) {}
  std::unique_ptr<PrinterDevice> Open(const PrinterTarget& target, int& error_number) override {
    if (target.device_text == "CHEQUE") {
      const std::string key = company_.files().FileName(CompanyFile::kControl);
      std::filesystem::rename(key, key + ".SAVED");
      std::filesystem::create_directory(key);
    }
    return MemoryPrinterOpener::Open(target, error_number);
  }

 private:
  const Company& company_;
};

TEST(Crash, ACommitStoppedHalfwayIsFinishedByTheNextRunAndNotPaidAgain) {
  Company company;
  SetUpTwoCheques(company);
  BreakControlFile breaker(company);
  std::ofstream(company.dir / "000001.GL") << "the ledger file of the last run\r\n";
  const auto first = RunPayroll(company, "yP", &breaker);
  EXPECT_EQ(first->status, kExitFatal) << first->err;
  ASSERT_TRUE(std::filesystem::exists(company.dir.prefix() + "1234.JNL"));
  EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 1).GrossQ[0]), 1400.00);  // already committed
  EXPECT_TRUE(company.files().Exists(CompanyFile::kPayroll));

  // The control file is back; the next run finishes the commit and stops.
  const std::string key = company.files().FileName(CompanyFile::kControl);
  std::filesystem::remove(key);
  std::filesystem::rename(key + ".SAVED", key);
  company.common = ReadHandOver(company.handover());
  const auto second = RunPayroll(company, "x");
  ASSERT_EQ(second->status, kExitOk) << second->err;
  EXPECT_EQ(second->keys_left, 0u);
  EXPECT_TRUE(second->report.empty());
  EXPECT_TRUE(second->cheque.empty());
  EXPECT_FALSE(std::filesystem::exists(company.dir.prefix() + "1234.JNL"));
  EXPECT_FALSE(company.files().Exists(CompanyFile::kPayroll));
  EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 1).GrossQ[0]), 1400.00);
  EXPECT_DOUBLE_EQ(ReadNumber(ReadYtd(company, 2).GrossQ[0]), 980.00);
  EXPECT_EQ(Encode(company.files().ReadControlRecord(2)), "     0     0");
  EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), "    12 01002");
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01002");
  ASSERT_EQ(second->started.size(), 1u);
  EXPECT_NE(second->screen.Dump().find("THE LAST PAYROLL RUN STOPPED AFTER ITS CHECKS WERE PRINTED."),
            std::string::npos);
  const auto files = company.Snapshot();
  EXPECT_EQ(files.at("1234.BAK"), files.at("1234.YTD"));
  // The net-pay list and the ledger file of the run are those it journaled.
  EXPECT_EQ(files.at("1234.NET").size(), 5 * 9u);
  EXPECT_EQ(CountOf(files.at("000001.GL"), "\r\n"), 13);
  EXPECT_EQ(files.at("000001.GL").substr(0, 13), "     880.00\r\n");
}

TEST(Crash, ADamagedJournalStopsTheRunBeforeAnythingIsDone) {
  Company company;
  SetUpTwoCheques(company);
  std::ofstream(company.dir.prefix() + "1234.JNL") << "PAYRUN COMMIT 1\nemployees=2\n";
  const auto before = company.Snapshot();
  const auto r = RunPayroll(company, "yP");
  EXPECT_EQ(r->status, kExitFatal);
  auto after = company.Snapshot();
  auto b = before;
  for (const char* f : {"1989MENU.EXE", "run.blk"}) after.erase(f), b.erase(f);
  EXPECT_EQ(after, b);
  EXPECT_NE(r->err.find("commit journal"), std::string::npos) << r->err;
}

// A journal as a run's commit leaves it, for the company of SetUpTwoCheques.
CommitJournal TwoChequeJournal(const Company& company) {
  CommitJournal j;
  j.employee_count = 2;
  j.voucher_number = 12;
  j.cheque_number = "01002";
  j.tax_record = Encode(company.files().NewTaxAccumulatorRecord());
  j.net_pay_list = std::string("   1\0\0\x10\x89" "1", 9);
  j.ledger_file = "     880.00\r\n";
  return j;
}

TEST(Crash, AJournalWithAnyOneByteChangedIsNeverApplied) {
  Company company;
  const std::string text = FormatCommitJournal(TwoChequeJournal(company));
  // Every bit of every byte: none of the changed journals is taken.
  std::vector<std::string> taken;
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = text;
      changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
      try {
        ParseCommitJournal(changed, "J");
        taken.push_back("byte " + std::to_string(at) + " bit " + std::to_string(bit));
      } catch (const PayrollError& e) {
        EXPECT_EQ(e.code(), err::kBadFileData);
      }
    }
  }
  EXPECT_TRUE(taken.empty()) << taken.size() << " taken, the first " << taken.front();

  // Left by a commit and then damaged: payrun stops with the fatal error
  // support acts on, and every file stays as it was, the journal too.
  SetUpTwoCheques(company);
  const std::string journal = company.dir.prefix() + "1234.JNL";
  struct Damage {
    const char* where;
    std::size_t at;
  };
  const Damage damages[] = {
      {"the tax record", text.find("tax=") + 10},
      {"the cheque number", text.find("cheque=") + 8},
      {"the checksum", text.find("crc32=") + 7},
      {"the last line end", text.size() - 1},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.where);
    std::string damaged = text;
    damaged[d.at] = static_cast<char>(damaged[d.at] ^ 0x01);
    WriteBytes(journal, damaged);
    const auto before = company.Snapshot();
    const auto r = RunPayroll(company, "x");
    EXPECT_EQ(r->status, kExitFatal) << r->err;
    EXPECT_NE(r->screen.Dump().find("FATAL ERROR 62"), std::string::npos) << r->screen.Dump();
    EXPECT_NE(r->err.find("commit journal " + journal), std::string::npos) << r->err;
    auto after = company.Snapshot();
    auto b = before;
    for (const char* f : {"1989MENU.EXE", "run.blk"}) after.erase(f), b.erase(f);
    EXPECT_EQ(after, b);
  }
}

TEST(Crash, JournalRoundTrip) {
  CommitJournal j;
  j.employee_count = 3;
  j.voucher_number = 276;
  j.cheque_number = "01018";
  j.tax_record = std::string(TaxAccumulatorRecord::kLength, '\0');
  j.department_history = std::string("\x01\xff  ", 4);
  j.net_pay_list = std::string("   1\0\0\x10\x89" "1", 9);
  j.ledger_file = "     400.00\r\n";
  const CommitJournal back = ParseCommitJournal(FormatCommitJournal(j), "J");
  EXPECT_EQ(back.employee_count, 3);
  EXPECT_EQ(back.voucher_number, 276);
  EXPECT_EQ(back.cheque_number, "01018");
  EXPECT_EQ(back.tax_record, j.tax_record);
  EXPECT_EQ(back.department_history, j.department_history);
  EXPECT_EQ(back.net_pay_list, j.net_pay_list);
  EXPECT_EQ(back.ledger_file, j.ledger_file);
  const std::string text = FormatCommitJournal(j);
  EXPECT_THROW(ParseCommitJournal(text.substr(0, text.size() - 4), "J"), PayrollError);
}

}  // namespace
}  // namespace payroll::testing

namespace payroll::testing {
namespace {

// Pages after which a company file is changed behind the run's back, after
// its check.
class ChangeAfterTheLedger : public StandardLaterPages {
 public:
  explicit ChangeAfterTheLedger(std::function<void()> change) : change_(std::move(change)) {}
  void Ledger(RunState& s, RunIo& io) override {
    StandardLaterPages::Ledger(s, io);
    change_();
  }

 private:
  std::function<void()> change_;
};

TEST(Crash, AFileChangedAfterTheCheckStopsTheRunBeforeTheFirstCheque) {
  struct Case {
    const char* file;
    std::function<void(const CompanyFiles&)> change;
  };
  const Case cases[] = {
      {"1234.KEY", [](const CompanyFiles& f) { f.WriteControlRecord(4, 11, " 1000"); }},
      {"1234.EMP",
       [](const CompanyFiles& f) { f.Open(CompanyFile::kEmployee).Write(2, Encode(Hourly("2", "BIRCHES", "12.00"))); }},
      {"1234.YTD", [](const CompanyFiles& f) { f.Open(CompanyFile::kYtd).Write(1, Encode(EarlierYtd("1001"))); }},
      {"1234.PAY", [](const CompanyFiles& f) { f.Open(CompanyFile::kPayroll).Write(2, Encode(Hours("2", "41"))); }},
      {"1234.PRE", [](const CompanyFiles& f) { f.Open(CompanyFile::kPrepaid).Write(1, Encode(Hours("2", "1"))); }},
      {"1234.TAX", [](const CompanyFiles& f) { f.Remove(CompanyFile::kTaxAccumulator); }},
      {"1234.DPT",
       [](const CompanyFiles& f) {
         std::ofstream(f.FileName(CompanyFile::kDepartment), std::ios::app) << "xx";
       }},
      {"1234.LCN", [](const CompanyFiles& f) { WriteLastChequeNumber(f, 1005); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Company company;
    SetUpTwoCheques(company);
    const auto before = company.Snapshot();
    ChangeAfterTheLedger pages([&] { c.change(company.files()); });
    const auto r = RunPayroll(company, "yP", nullptr, "03-24-1989", &pages);
    EXPECT_EQ(r->status, kExitFatal) << r->err;
    EXPECT_NE(r->err.find(std::string(c.file) + " was changed during the run"), std::string::npos)
        << r->err;
    EXPECT_TRUE(r->cheque.empty());  // not even a cheque printer opened
    const auto after = company.Snapshot();
    for (const char* f : {"1234.EMP", "1234.YTD", "1234.KEY", "1234.TAX", "1234.PAY"}) {
      if (f == std::string(c.file)) continue;
      EXPECT_EQ(after.at(f), before.at(f)) << f;
    }
    EXPECT_FALSE(after.contains("1234.JNL"));
    EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01001");
  }
}

}  // namespace
}  // namespace payroll::testing
