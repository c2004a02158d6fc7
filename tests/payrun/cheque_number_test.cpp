// No cheque number is put on two forms, whatever stops a run halfway: the
// company keeps the last number put on a form, payrun refuses to start at
// or below it, and the menu starts after it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <set>

#include "files/cheque.h"
#include "files/last_cheque.h"
#include "frame/numbers.h"
#include "run_fixture.h"
#include "tools/menu/main_menu.h"

namespace payroll::testing {
namespace {

constexpr std::string_view kPerforationLine =
    "  *** THIS LINE SHOULD BE RIGHT BELOW THE PERFORATION ON THE CHECK STUB ***";
constexpr std::string_view kNumberLabel = "CHECK NUMBER: ";

// The numbers of the forms of one run's cheque printer, in order: the run's
// first form takes `first`, each alignment test and each stub the next. A
// stub prints its number, which must be the one it took.
std::vector<long> FormNumbers(const std::string& cheques, long first) {
  std::vector<long> numbers;
  for (const std::string& line : Lines(cheques)) {
    const std::size_t at = line.find(kNumberLabel);
    if (line == kPerforationLine) {
      numbers.push_back(first + static_cast<long>(numbers.size()));
    } else if (at != std::string::npos) {
      numbers.push_back(first + static_cast<long>(numbers.size()));
      EXPECT_EQ(line.substr(at + kNumberLabel.size(), 5), ZeroPad(numbers.back(), 5)) << line;
    }
  }
  return numbers;
}

// Lets every file grow to `bytes` at most while it lives: a write beyond
// fails as on a full disk (EFBIG, with the signal ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  sighandler_t old_signal_;
};

// Two employees, two cheques, cheque history up to voucher 100 and the last
// cheque 01000; the run starts with 01001.
void SetUpTwoCheques(Company& company) {
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("2", "40")});
  company.SetUp(100);
  company.files().Open(CompanyFile::kChequeHistory).Write(100, Encode(ChequeRecord{}));
}

TEST(ChequeNumbers, AfterARunStoppedHalfwayNoNumberIsPutOnTwoForms) {
  struct Path {
    const char* name;
    const char* keys;  // they end where the run stops, unless it stops itself
    std::function<void(MemoryPrinterOpener&)> printers;
    rlim_t file_limit = 0;  // a full disk for the company files when not 0
    const char* last_on_form;  // as noted after the stop
  };
  const auto none = [](MemoryPrinterOpener&) {};
  const Path paths[] = {
      {"a stop after two alignment tests", "yxx", none, 0, "01002"},
      {"a stop half way through the cheques (printer off line in the second stub)", "yP",
       [](MemoryPrinterOpener& p) {
         p.fail_device = "CHEQUE";
         p.fail_at = {47};
       },
       0, "01002"},
      {"a full disk behind the cheque printer, Esc at the off-line prompt", "yP\x1b",
       [](MemoryPrinterOpener& p) {
         p.fail_device = "CHEQUE";
         p.fail_at = {3};
         p.fail_errno = ENOSPC;
       },
       0, "01001"},
      // Record 101 of the cheque history ends at byte 9494: the first
      // cheque's record does not fit, after its cheque is printed.
      {"a full disk at the first cheque history record", "yP", none, 9450, "01001"},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    Company company;
    SetUpTwoCheques(company);
    const std::string history_before = ReadBytes(company.dir / "1234.CHK");
    std::vector<long> used;

    MemoryPrinterOpener stopped_printers;
    path.printers(stopped_printers);
    {
      std::optional<FileSizeLimit> limit;
      if (path.file_limit > 0) limit.emplace(path.file_limit);
      const auto stopped = RunPayroll(company, path.keys, &stopped_printers);
      EXPECT_NE(stopped->status, kExitOk) << stopped->err;
      if (path.file_limit > 0) {
        EXPECT_NE(stopped->err.find("cannot write " + company.dir.prefix() + "1234.CHK"),
                  std::string::npos)
            << stopped->err;
      }
    }
    // (A form stopped before its number line shows no number.)
    const std::vector<long> first = FormNumbers(stopped_printers.Output("CHEQUE"), 1001);
    used.insert(used.end(), first.begin(), first.end());
    EXPECT_EQ(ReadBytes(LastChequeFileName(company.files())),
              std::string(path.last_on_form) + "\n");
    // Nothing was stored; a cheque history record is written whole or not
    // at all.
    EXPECT_TRUE(company.files().Exists(CompanyFile::kPayroll));
    EXPECT_EQ(ReadBytes(company.dir / "1234.CHK").size() % ChequeRecord::kLength, 0u);
    if (path.file_limit > 0) {
      EXPECT_EQ(ReadBytes(company.dir / "1234.CHK"), history_before);
    }

    // payrun started again with the same hand-over file: its number was
    // put on a form, and the run is refused before it prints anything.
    company.common = ReadHandOver(company.handover());
    EXPECT_EQ(company.common.ChequeNumber, path.last_on_form);
    MemoryPrinterOpener again_printers;
    const auto again = RunPayroll(company, "kyP", &again_printers);
    EXPECT_EQ(again->status, kExitOk) << again->err;
    EXPECT_NE(again->err.find("check number " + std::string(path.last_on_form) +
                              " has been printed already"),
              std::string::npos)
        << again->err;
    EXPECT_TRUE(again_printers.output().empty());

    // The menu starts after it, and that run pays.
    company.common = ReadHandOver(company.handover());
    company.common.ChequeNumber = menu::NextRunChequeNumber(company.common);
    const long start = static_cast<long>(ReadNumber(company.common.ChequeNumber));
    EXPECT_EQ(start, static_cast<long>(ReadNumber(path.last_on_form)) + 1);
    MemoryPrinterOpener menu_printers;
    const auto paid = RunPayroll(company, "yP", &menu_printers);
    ASSERT_EQ(paid->status, kExitOk) << paid->err;
    const std::vector<long> last = FormNumbers(menu_printers.Output("CHEQUE"), start);
    EXPECT_EQ(last.size(), 2u);
    used.insert(used.end(), last.begin(), last.end());

    EXPECT_EQ(std::set<long>(used.begin(), used.end()).size(), used.size())
        << "a number on two forms";
    EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), "   102 " + ZeroPad(start + 1, 5));
    EXPECT_EQ(ReadBytes(LastChequeFileName(company.files())), ZeroPad(start + 1, 5) + "\n");
  }
}

// A run without cheques (pre-paid entries only) started with a number at or
// below the last one put on a form: its alignment tests go on after that
// number, and the number stored never goes back.
TEST(ChequeNumbers, AlignmentTestsOfARunWithoutChequesGoOnAfterTheLastForm) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPrepaid, {Hours("1", "8")});
  company.SetUp(5);
  WriteLastChequeNumber(company.files(), 1004);
  company.common.ChequeNumber = "01001";
  const auto r = RunPayroll(company, "yxP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  EXPECT_EQ(CountOf(r->cheque, kPerforationLine), 1);
  EXPECT_EQ(ReadBytes(LastChequeFileName(company.files())), "01005\n");
  EXPECT_EQ(Encode(company.files().ReadControlRecord(4)), "     5 01005");
  EXPECT_EQ(ReadHandOver(company.handover()).ChequeNumber, "01005");
}

// An interrupted write left a piece of a record at the end of the cheque
// history: the run pays all the same, the piece goes at its first cheque
// record and the records before it stay.
TEST(ChequeNumbers, APieceOfARecordAtTheEndOfTheHistoryGoesAtTheFirstCheque) {
  Company company;
  SetUpTwoCheques(company);
  const std::string history = ReadBytes(company.dir / "1234.CHK");
  std::ofstream(company.dir / "1234.CHK", std::ios::app) << std::string(40, 'x');
  const auto r = RunPayroll(company, "yP");
  ASSERT_EQ(r->status, kExitOk) << r->err;
  const std::string after = ReadBytes(company.dir / "1234.CHK");
  ASSERT_EQ(after.size(), 102 * ChequeRecord::kLength);
  EXPECT_EQ(after.substr(0, history.size()), history);
  EXPECT_EQ(DecodeCheque(after.substr(100 * ChequeRecord::kLength, ChequeRecord::kLength)).ChequeNumber,
            "01001");
}

}  // namespace
}  // namespace payroll::testing
