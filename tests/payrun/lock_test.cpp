// One program at a time on a company: every program takes the company's
// lock, a program that finds the company in use changes nothing and says
// who holds it, two runs started together pay once, and the next program
// to hold the company removes what replaces killed half way left.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "files/company_lock.h"
#include "run_fixture.h"
#include "tests/support/child_program.h"

namespace payroll::testing {
namespace {

const std::string kBin = std::string(PAYROLL_BINARY_DIR) + "/";
constexpr std::string_view kConfirm = "Press 'y' to continue";
constexpr std::string_view kRefused = "PRESS ANY KEY TO RETURN TO THE MENU";

// One employee with a payroll entry, the last cheque 01041, printer files
// in the folder; the programs of the build for the hand-over file, but no
// menu program to chain back to, so that each program ends where it would
// go back to the menu.
class BusyCompany {
 public:
  BusyCompany() {
    company.SetEmployees({Hourly("1", "ALDER", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(10);
    company.files().WriteControlRecord(4, 10, "01041");
    std::filesystem::create_directory(programs());
    company.common.ChequeNumber = "01042";
    WriteHandOverFor(company.handover(), "");
    WriteBytes(csv(), "EmployeeNumber,RegularHours1\n1,20\n");
  }

  std::string dir() const { return company.dir.dir(); }
  std::string programs() const { return company.dir.prefix() + "programs/"; }
  std::string csv() const { return company.dir.prefix() + "entries.csv"; }

  // A hand-over file of its own, printing into files named after `prefix`:
  // another terminal, with the number its menu gave it.
  void WriteHandOverFor(const std::string& handover, const std::string& prefix) {
    CommonBlock block = company.common;
    block.ProgramPath = programs();
    block.ReportPrinterDevice = company.dir.prefix() + prefix + "REPORT.PRN";
    block.ChequePrinterDevice = company.dir.prefix() + prefix + "CHEQUES.PRN";
    WriteHandOver(handover, block);
  }

  Company company;
};

// The numbers printed on the cheque forms of a printer file.
std::vector<std::string> ChequeNumbers(const std::string& printer_file) {
  std::vector<std::string> numbers;
  const std::string out = ReadBytes(printer_file);
  const std::string label = "CHECK NUMBER: ";
  for (std::size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1))
    numbers.push_back(out.substr(at + label.size(), 5));
  return numbers;
}

TEST(CompanyInUse, EveryProgramFindingItChangesNothingAndSaysWhoHoldsIt) {
  BusyCompany busy;
  const std::string handover = busy.company.handover();
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;     // when refused
    bool writes;    // refused beside a reader too
  };
  const std::string paydata = kBin + "paydata";
  const Case cases[] = {
      {"payrun", {kBin + "payrun", handover}, kExitRefused, true},
      {"taxforms", {kBin + "taxforms", handover}, kExitRefused, true},
      {"paymenu", {kBin + "paymenu", handover, "--once", "payroll"}, kExitFatal, true},
      {"paydata", {paydata, "import", "--account", "1234", busy.dir(), "PAY", busy.csv()}, 1, true},
      {"paydata", {paydata, "demo", "--force", busy.dir()}, 1, true},
      {"paydata", {paydata, "show", busy.company.dir.prefix() + "1234.YTD"}, 1, false},
      {"paydata", {paydata, "export", "--account", "1234", busy.dir(), "EMP"}, 1, false},
      {"paydata", {paydata, "preview", handover}, 1, false},
  };
  for (const LockMode held : {LockMode::kExclusive, LockMode::kShared}) {
    const char* holder = held == LockMode::kExclusive ? "payrun" : "paydata show";
    const CompanyLock lock(busy.company.files(), held, holder, "10:42");
    const std::string says = "company 1234 is in use by " + std::string(holder) +
                             " since 10:42; nothing was changed";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args[0] + " " + c.args[1] + " beside " + holder);
      const auto before = busy.company.Snapshot();
      const ChildResult r = RunChild(c.args, "k");
      ASSERT_FALSE(r.timed_out) << r.output;
      if (held == LockMode::kShared && !c.writes) {
        EXPECT_EQ(r.status, 0) << r.output;  // a reader beside a reader
        EXPECT_EQ(r.output.find("in use"), std::string::npos) << r.output;
      } else {
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.name + ": " + (c.name == "payrun" ? "run refused: " : "") +
                                (c.name == "taxforms" ? "refused: " : "") + says),
                  std::string::npos)
            << r.output;
      }
      EXPECT_EQ(busy.company.Snapshot(), before);
    }
  }
  // Free again, a writer goes through.
  EXPECT_EQ(RunChild(cases[3].args).status, 0);
}

TEST(CompanyInUse, TwoRunsStartedTogetherPayOnceAndPrintEveryNumberOnce) {
  BusyCompany busy;
  // Two terminals, each with a hand-over file the menu gave 01042.
  const std::string a = busy.company.dir.prefix() + "a.blk", b = busy.company.dir.prefix() + "b.blk";
  busy.WriteHandOverFor(a, "a_");
  busy.WriteHandOverFor(b, "b_");
  StartGate gate;
  ChildProgram first({kBin + "payrun", a}, {}, &gate);
  ChildProgram second({kBin + "payrun", b}, {}, &gate);
  gate.Open(2);
  // Both are waiting for a key before either gets one: one at the
  // confirmation, holding the company, the other at its refusal.
  const auto first_at = first.WaitFor({kConfirm, kRefused}, 60);
  const auto second_at = second.WaitFor({kConfirm, kRefused}, 60);
  ASSERT_TRUE(first_at && second_at) << first.output() << "\n---\n" << second.output();
  EXPECT_NE(*first_at, *second_at) << "both at " << (*first_at == 0 ? kConfirm : kRefused);
  for (ChildProgram* run : {&first, &second}) {
    run->Send("yP");
    run->CloseInput();
  }
  const int statuses[] = {first.Finish(60), second.Finish(60)};
  const std::multiset<int> ended(std::begin(statuses), std::end(statuses));
  EXPECT_EQ(ended, (std::multiset<int>{kExitOk, kExitRefused}))
      << first.output() << "\n---\n" << second.output();
  const ChildProgram& refused = statuses[0] == kExitRefused ? first : second;
  EXPECT_NE(refused.output().find("company 1234 is in use by payrun since"), std::string::npos)
      << refused.output();

  // The company paid once, every cheque number on one form.
  std::vector<std::string> numbers = ChequeNumbers(busy.company.dir.prefix() + "a_CHEQUES.PRN");
  for (const std::string& n : ChequeNumbers(busy.company.dir.prefix() + "b_CHEQUES.PRN"))
    numbers.push_back(n);
  EXPECT_EQ(numbers, std::vector<std::string>{"01042"});
  EXPECT_EQ(Encode(busy.company.files().ReadControlRecord(2)), "     0     0");
  EXPECT_EQ(Encode(busy.company.files().ReadControlRecord(4)), "    11 01042");
  EXPECT_FALSE(busy.company.files().Exists(CompanyFile::kPayroll));
}

TEST(CompanyInUse, AnImportDuringARunIsRefusedAndItsChangeIsNotLost) {
  BusyCompany busy;
  const std::string pay = busy.company.files().FileName(CompanyFile::kPayroll);
  ChildProgram run({kBin + "payrun", busy.company.handover()});
  ASSERT_TRUE(run.WaitFor({kConfirm}, 60)) << run.output();
  const std::vector<std::string> import = {kBin + "paydata", "import", "--account", "1234",
                                           busy.dir(), "PAY", busy.csv()};
  const std::string entries = ReadBytes(pay);
  const ChildResult during = RunChild(import);
  EXPECT_EQ(during.status, 1) << during.output;
  EXPECT_NE(during.output.find("company 1234 is in use by payrun since"), std::string::npos)
      << during.output;
  EXPECT_EQ(ReadBytes(pay), entries);
  run.Send("yP");
  run.CloseInput();
  EXPECT_EQ(run.Finish(60), kExitOk) << run.output();
  EXPECT_FALSE(busy.company.files().Exists(CompanyFile::kPayroll));  // the run's entries paid

  // Said and refused, the import is given again, now alone.
  const ChildResult after = RunChild(import);
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_EQ(Encode(busy.company.files().ReadControlRecord(2)).substr(0, 6), "     1");
  EXPECT_TRUE(busy.company.files().Exists(CompanyFile::kPayroll));
}

TEST(CompanyInUse, TheNextProgramToHoldTheCompanyRemovesWhatKilledReplacesLeft) {
  // The temporary file of a replace is the name, a dot and six letters or
  // digits; only the company's own and the hand-over file's go.
  struct Name {
    const char* file;
    bool removed;
  };
  const Name names[] = {
      {"1234.YTD.k3X9aZ", true},  {"1234.EMP.000000", true}, {"1234.KEY.zzzzzz", true},
      {"1234.JNL.Q1w2E3", true},  {"1234.LCN.abcdef", true}, {"run.blk.x1y2z3", true},
      {"1234.YTD.bak", false},    {"1234.YTD.k3X9aZ9", false}, {"1234.YTD.k3X-aZ", false},
      {"5678.YTD.k3X9aZ", false},  // another company of the folder
      {"000001.GL.k3X9aZ", false},  // the ledger file every company of the folder writes
  };
  BusyCompany busy;
  const auto plant = [&] {
    for (const Name& n : names) WriteBytes(busy.company.dir / n.file, "left by a kill");
  };
  // How a program holds the company: alone, alone and started with the
  // hand-over file (whose temporary files go too), or beside other readers.
  enum Holds { kAlone, kAloneWithHandOver, kBesideReaders };
  const auto expect_removed = [&](const std::string& by, Holds holds) {
    for (const Name& n : names) {
      const bool handover_file = std::string_view(n.file).starts_with("run.blk");
      const bool removed = n.removed && holds != kBesideReaders &&
                           (holds == kAloneWithHandOver || !handover_file);
      EXPECT_EQ(std::filesystem::exists(busy.company.dir / n.file), !removed)
          << n.file << " after " << by;
    }
  };
  // payrun, as it starts and before it refuses at the confirmation.
  plant();
  const auto r = RunPayroll(busy.company, "n");
  EXPECT_EQ(r->status, kExitOk) << r->err;
  expect_removed("payrun", kAloneWithHandOver);

  // The other programs that hold the company, and a reader, which removes
  // nothing: a writer may come after it.
  const std::string handover = busy.company.handover();
  busy.WriteHandOverFor(handover, "");
  const std::vector<std::pair<std::vector<std::string>, Holds>> programs = {
      {{kBin + "taxforms", handover}, kAloneWithHandOver},
      {{kBin + "paymenu", handover, "--once", "quarter"}, kAloneWithHandOver},
      {{kBin + "paydata", "import", "--account", "1234", busy.dir(), "PAY", busy.csv()}, kAlone},
      {{kBin + "paydata", "show", busy.company.dir.prefix() + "1234.EMP"}, kBesideReaders},
  };
  for (const auto& [args, holds] : programs) {
    plant();
    const ChildResult done = RunChild(args, "k");
    EXPECT_FALSE(done.timed_out) << done.output;
    expect_removed(args[0] + " " + args[1], holds);
  }
}

}  // namespace
}  // namespace payroll::testing
