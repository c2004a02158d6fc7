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

namespace payroll::testing {
namespace {

TEST(ChequeNumbers, TheFirstChequeComesAfterTheHighestNumberOfTheChequeHistory) {
  // The cheque history holds every cheque printed, whatever the control
  // record and the note were put back to.
  struct Case {
    const char* what;
    const char* control;  // control record 4, the last cheque printed
    const char* note;     // the note of the last form; none when empty
    std::vector<std::string> history;  // cheque numbers, vouchers 1, 2, ...
    std::string tail;     // bytes after the whole records
    const char* menu_gives;  // the highest used is the one before it
  };
  std::vector<std::string> printed;
  for (int n = 901; n <= 917; ++n) printed.push_back(ZeroPad(n, 5));
  ChequeRecord high;
  high.ChequeNumber = "00999";
  const std::string piece = Encode(high).substr(0, 80);  // its number in the piece
  const Case cases[] = {
      {"control record 4 imported as 00900, the note removed", "00900", "", printed, "", "00918"},
      {"the note put back to 00900 with the control record", "00900", "00900", printed, "",
       "00918"},
      {"a piece of a record at the end is not read", "00900", "", printed, piece, "00918"},
      {"numbers not of five digits are none", "00900", "", {"00905", "  950", "9500 ", "0095x"}, "",
       "00906"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Company company;
    company.SetEmployees({Hourly("1", "ALDER", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(static_cast<double>(c.history.size()));
    company.files().WriteControlRecord(4, static_cast<double>(c.history.size()), c.control);
    if (*c.note) WriteLastChequeNumber(company.files(), static_cast<long>(ReadNumber(c.note)));
    std::string history;
    for (const std::string& number : c.history) {
      ChequeRecord r;
      r.ChequeNumber = number;
      history += Encode(r);
    }
    WriteBytes(company.dir / "1234.CHK", history + c.tail);

    // The menu, holding the control record's number, gives the next one.
    company.common.ChequeNumber = c.control;
    EXPECT_EQ(menu::NextRunChequeNumber(company.common), c.menu_gives);

    // A run started right after the control record's number is refused,
    // having changed nothing; one with the menu's number pays.
    const long highest = static_cast<long>(ReadNumber(c.menu_gives)) - 1;
    company.common.ChequeNumber = ZeroPad(static_cast<long>(ReadNumber(c.control)) + 1, 5);
    const auto before = company.Snapshot();
    const auto refused = RunPayroll(company, "yP");
    EXPECT_NE(refused->err.find("run refused: check number " + company.common.ChequeNumber +
                                " has been printed already (the last check printed is " +
                                ZeroPad(highest, 5) + ")"),
              std::string::npos)
        << refused->err;
    auto after = company.Snapshot();
    auto b = before;
    for (const char* f : {"1989MENU.EXE", "run.blk"}) after.erase(f), b.erase(f);
    EXPECT_EQ(after, b);
    EXPECT_TRUE(refused->cheque.empty());
    company.common.ChequeNumber = c.menu_gives;
    const auto paid = RunPayroll(company, "yP");
    EXPECT_EQ(paid->status, kExitOk) << paid->err;
    EXPECT_NE(paid->cheque.find("CHECK NUMBER: " + std::string(c.menu_gives)), std::string::npos);
  }
}

}  // namespace
}  // namespace payroll::testing
