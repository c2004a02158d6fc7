// payrun killed (SIGKILL) at every call that changes a file, from its first
// printer page through the cheques and the commit, then started again as a
// clerk starts it (through the menu, or payrun with the hand-over file as it
// was left and then the menu); and the start after a kill killed in its
// turn. After each kill no cheque number may stand on two forms, and the
// company files must be as before the run or as after it, byte for byte.
//
// The kills come from a preloaded library (preload/kill_at.cpp) that counts
// the calls of the run which change a file of its folder and kills the
// process at the chosen one. A first run only counts them; every point of
// that count is then a kill, and each write also once half done. The
// points are split over a few test instances so that they run side by
// side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/cheque.h"
#include "frame/interrupt.h"
#include "frame/numbers.h"
#include "payrun/run.h"
#include "tests/kill/kill_support.h"
#include "tests/payrun/run_fixture.h"
#include "tools/menu/main_menu.h"

namespace payroll::testing {
namespace {

using kill::Describe;
using kill::Differing;
using kill::IsTemporary;
using kill::IsWrite;
using kill::kBin;
using kill::Killed;
using kill::Interrupted;
using kill::KillPoint;
using kill::PointsOf;
using kill::Spawn;

// The instances a test's kill points are split over; the second kills,
// three starts each, over more.
constexpr int kSlices = 8;
constexpr int kAgainSlices = 16;

// The killed run prints an alignment test before its cheques; the run after
// it prints the cheques at once.
constexpr const char* kKilledKeys = "yxP";
constexpr const char* kNextKeys = "yP";

constexpr std::string_view kPerforationLine =
    "  *** THIS LINE SHOULD BE RIGHT BELOW THE PERFORATION ON THE CHECK STUB ***";
constexpr std::string_view kNumberLabel = "CHECK NUMBER: ";

// The company files of a folder and their bytes. Left out: the hand-over
// file and the printer files the test keeps in the folder, the lock file
// (which only says who held the company last), and the temporary file of a
// replace that a kill left behind (NAME.XXXXXX), which no program reads.
using kill::Files;

// The year of the run: under way, or a new tax year (no tax deposit file:
// the run blanks the year to date and makes the file in its commit).
enum class Year { kUnderWay, kNew };

// Three hourly employees with a cheque each, the cheque history up to
// voucher 100, the last cheque 01000; the programs of the build and printer
// files in the folder.
class KilledCompany {
 public:
  explicit KilledCompany(Year year) {
    company.common.DataPath = std::filesystem::canonical(company.dir.path()).string() + "/";
    company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00"),
                          Hourly("3", "CEDAR", "9.50", "02")},
                         {EarlierYtd("1000"), EarlierYtd("500"), EarlierYtd("0")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("2", "44"), Hours("3", "20")});
    company.SetUp(100, year == Year::kUnderWay);
    company.files().WriteControlRecord(4, 100, "01000");
    company.files().Open(CompanyFile::kChequeHistory).Write(100, Encode(ChequeRecord{}));
    company.common.ProgramPath = kBin;
    company.common.ReportPrinterDevice = folder() + "REPORT.PRN";
    company.common.ChequePrinterDevice = folder() + "CHEQUES.PRN";
    company.common.ChequeNumber = "01000";
    WriteHandOver(handover(), company.common);
  }

  std::string folder() const { return company.common.DataPath; }
  std::string handover() const { return folder() + "run.blk"; }

  Files Stored() const {
    Files files = company.Snapshot();
    // The printer files aside, and the printouts the menu keeps of them.
    for (const char* f : {"run.blk", "REPORT.PRN", "CHEQUES.PRN", "PRINTOUTS", "1234.LCK"}) files.erase(f);
    std::erase_if(files, [](const auto& f) { return IsTemporary(f.first); });
    return files;
  }

  // One start of a program with these keys and extra environment; returns
  // the wait status. The cheque printer's output is kept in `cheques` and
  // taken away for the next start.
  int Run(const std::vector<std::string>& args, const std::string& keys,
          const std::vector<std::string>& extra_env = {}) {
    WriteBytes(side / "keys", keys);
    const int status = Spawn(args, side / "keys", side / "screen", extra_env);

    const std::string printer = folder() + "CHEQUES.PRN";
    cheques = ReadBytes(printer);
    std::filesystem::remove(printer);
    std::filesystem::remove(folder() + "REPORT.PRN");
    return status;
  }

  // The menu's payroll run, as the clerk starts it.
  int Menu(const std::string& keys, const std::vector<std::string>& env = {}) {
    return Run({kBin + "paymenu", handover(), "--once", "payroll"}, keys, env);
  }
  // payrun started again with the hand-over file as it was left.
  int Payrun(const std::string& keys, const std::vector<std::string>& env = {}) {
    return Run({kBin + "payrun", handover()}, keys, env);
  }

  std::string Screen() const { return ReadBytes(side / "screen"); }

  std::vector<std::string> KillEnv(const std::string& program, long at, bool half,
                                   const std::string& trace = "", bool interrupt = false) const {
    return kill::KillEnv(folder(), program, at, half, trace, interrupt);
  }

  Company company;
  ScratchDir side;  // keys, screen and trace, beside the company's folder
  std::string cheques;
};

// The numbers on the forms of one run's cheque printer, the run's first
// form numbered `first`: an alignment test takes a number without showing
// it, a stub shows the number it took (which must be the next one).
std::vector<long> NumbersOnForms(const std::string& cheques, long first) {
  std::vector<long> numbers;
  long next = first;
  for (const std::string& line : Lines(cheques)) {
    if (line == kPerforationLine) {
      numbers.push_back(next++);
      continue;
    }
    const std::size_t at = line.find(kNumberLabel);
    if (at == std::string::npos) continue;
    const long shown = std::stol(line.substr(at + kNumberLabel.size(), 5));
    EXPECT_EQ(shown, next) << "a stub shows another number than the form took";
    numbers.push_back(shown);
    next = shown + 1;
  }
  return numbers;
}

// One start of payrun in a trial: through the menu (which gives it the
// number after the last one used), or payrun itself with the hand-over
// file as it was left; its keys; killed at a point, or its calls counted
// (payrun's, or the menu's before it starts payrun).
struct Step {
  bool menu = true;
  std::string keys = kNextKeys;
  KillPoint kill;
  bool count = false;
  std::string program = "payrun";  // the program killed or counted
};

Step ThroughMenu(const std::string& keys = kNextKeys) {
  Step s;
  s.keys = keys;
  return s;
}
Step KilledAt(const KillPoint& point, const std::string& keys = kNextKeys) {
  Step s = ThroughMenu(keys);
  s.kill = point;
  return s;
}
Step Counted(const std::string& keys = kNextKeys) {
  Step s = ThroughMenu(keys);
  s.count = true;
  return s;
}
Step PayrunAsLeft() {
  Step s;
  s.menu = false;
  return s;
}

// What a start did: the number its first form took, its cheque printer's
// output, the company files after it, whether its commit had begun (a
// journal, or the pay input gone), the calls it made when counted, and
// what it showed and said (its screen and standard error).
struct Outcome {
  long start = 0;
  std::string cheques;
  Files after;
  bool committing = false;
  std::vector<std::string> calls;
  std::string shown;
};

Outcome Start(KilledCompany& company, const Step& step) {
  Outcome o;
  const CommonBlock block = ReadHandOver(company.handover());
  o.start =
      static_cast<long>(ReadNumber(step.menu ? menu::NextRunChequeNumber(block) : block.ChequeNumber));
  const std::string trace = company.side / "trace";
  std::vector<std::string> env;
  if (step.kill.at > 0)
    env = company.KillEnv(step.program, step.kill.at, step.kill.half, "", step.kill.interrupt);
  if (step.count) env = company.KillEnv(step.program, 0, false, trace);
  const std::size_t shown_before = company.Screen().size();
  const int status = step.menu ? company.Menu(step.keys, env) : company.Payrun(step.keys, env);
  o.shown = company.Screen().substr(shown_before);
  if (step.kill.interrupt) {
    EXPECT_TRUE(Interrupted(status)) << "not stopped by " << Describe(step.kill) << "\n" << o.shown;
  } else if (step.kill.at > 0) {
    EXPECT_TRUE(Killed(status)) << "not killed at " << Describe(step.kill) << "\n"
                                << company.Screen();
  } else {
    EXPECT_TRUE(WIFEXITED(status)) << company.Screen();
  }
  o.cheques = company.cheques;
  o.after = company.Stored();
  o.committing = o.after.contains("1234.JNL") || !o.after.contains("1234.PAY");
  if (step.count) {
    // The counted program's own calls: a program of the same name it
    // chains to counts from 1 again.
    o.calls = kill::TracedCalls(ReadBytes(trace));
    std::filesystem::remove(trace);
  }
  return o;
}

// What an undisturbed run through the menu leaves, its first cheque number
// `first`.
const Files& Reference(Year year, long first, const std::string& keys) {
  static std::map<std::tuple<Year, long, std::string>, Files> references;
  auto [at, fresh] = references.try_emplace({year, first, keys});
  if (fresh) {
    KilledCompany company(year);
    company.company.common.ChequeNumber = ZeroPad(first - 1, 5);
    WriteHandOver(company.handover(), company.company.common);
    const Outcome o = Start(company, ThroughMenu(keys));
    EXPECT_EQ(o.start, first);
    EXPECT_FALSE(o.after.contains("1234.PAY")) << "the undisturbed run did not pay";
    at->second = o.after;
  }
  return at->second;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s.empty() ? "(none)" : s;
}

// The starts of a trial, one after the other on one company: no number on
// two forms, every start's numbers after all numbers printed before it;
// the company files as before until the start whose commit began (the
// cheque history at most holds records of cheques after its own), and from
// the first settled state after it (no journal left) byte for byte what an
// undisturbed run from that start's number leaves; nothing printed after it.
void RunTrial(Year year, const std::vector<Step>& steps, std::vector<Outcome>* outcomes = nullptr) {
  KilledCompany company(year);
  const Files before = company.Stored();
  std::vector<Outcome> done;
  std::set<long> printed;
  const Files* after = nullptr;
  for (const Step& step : steps) {
    SCOPED_TRACE("start " + std::to_string(done.size() + 1) +
                 (step.kill.at > 0 ? ", killed at " + Describe(step.kill) : ""));
    done.push_back(Start(company, step));
    const Outcome& o = done.back();

    // a) Numbers.
    const std::vector<long> numbers = NumbersOnForms(o.cheques, o.start);
    if (!numbers.empty() && !printed.empty()) {
      EXPECT_GT(numbers.front(), *printed.rbegin()) << "a number at or below one printed before";
    }
    for (const long n : numbers) EXPECT_TRUE(printed.insert(n).second) << n << " on two forms";

    // b) Files.
    if (after != nullptr) {
      EXPECT_TRUE(numbers.empty()) << "the committed run was paid again";
    } else if (o.committing) {
      after = &Reference(year, o.start, step.keys);
    } else {
      Files kept = o.after, was = before;
      for (const char* f : {"1234.WRK", "1234.BAK", "1234.CHK", "1234.LCN"}) {
        kept.erase(f);
        was.erase(f);
      }
      EXPECT_TRUE(kept == was) << "not as before: " << Joined(Differing(kept, was)) << "\n"
                               << company.Screen();
      EXPECT_TRUE(o.after.at("1234.CHK").starts_with(before.at("1234.CHK")))
          << "the cheque history's records of before changed";
    }
    if (after != nullptr && !o.after.contains("1234.JNL")) {
      EXPECT_TRUE(o.after == *after)
          << "not as after: " << Joined(Differing(o.after, *after)) << "\n"
          << company.Screen();
    }
  }
  EXPECT_NE(after, nullptr) << "the last start did not pay\n" << company.Screen();
  EXPECT_FALSE(done.back().after.contains("1234.JNL"));
  if (outcomes != nullptr) *outcomes = std::move(done);
}

// The counted run of a company: a run through the menu with an alignment
// test, undisturbed.
const std::vector<std::string>& CountedCalls(Year year) {
  static std::map<Year, std::vector<std::string>> counts;
  auto [at, fresh] = counts.try_emplace(year);
  if (fresh) {
    std::vector<Outcome> o;
    RunTrial(year, {Counted(kKilledKeys)}, &o);
    at->second = o.at(0).calls;
    // The preload really sees the run: its work copies, its cheque
    // printer, the note of the last number, the journal and the masters.
    EXPECT_GT(at->second.size(), 20u);
    for (const char* seen : {"1234.WRK", "CHEQUES.PRN", "1234.LCN", "1234.JNL", "1234.YTD"})
      EXPECT_TRUE(std::ranges::any_of(at->second, [&](const std::string& c) {
        return c.find(seen) != c.npos;
      })) << seen;
  }
  return at->second;
}

// How the clerk starts again after the kill: through the menu; or first
// payrun itself with the hand-over file as the killed run left it (refused
// once a form took its number, else it pays), then the menu.
enum class Restart { kMenu, kPayrunThenMenu };

std::string NameOf(Year y) { return y == Year::kUnderWay ? "YearUnderWay" : "NewYear"; }
std::string NameOf(Restart r) { return r == Restart::kMenu ? "Menu" : "PayrunThenMenu"; }
void PrintTo(Year y, std::ostream* os) { *os << NameOf(y); }
void PrintTo(Restart r, std::ostream* os) { *os << NameOf(r); }

class Kill : public ::testing::TestWithParam<std::tuple<Year, Restart, int>> {};

TEST_P(Kill, AtEveryPointNoNumberIsPrintedTwiceAndTheFilesAreAsBeforeOrAsAfter) {
  const auto [year, restart, slice] = GetParam();
  const std::vector<KillPoint> points = PointsOf(CountedCalls(year));
  ASSERT_FALSE(points.empty());
  for (std::size_t p = static_cast<std::size_t>(slice); p < points.size(); p += kSlices) {
    std::vector<Step> steps = {KilledAt(points[p], kKilledKeys)};
    if (restart == Restart::kPayrunThenMenu) steps.push_back(PayrunAsLeft());
    steps.push_back(ThroughMenu());
    RunTrial(year, steps);
  }
}

std::string PointsName(const ::testing::TestParamInfo<Kill::ParamType>& info) {
  return NameOf(std::get<0>(info.param)) + "_" + NameOf(std::get<1>(info.param)) + "_" +
         std::to_string(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Points, Kill,
                         ::testing::Combine(::testing::Values(Year::kUnderWay),
                                            ::testing::Values(Restart::kMenu,
                                                              Restart::kPayrunThenMenu),
                                            ::testing::Range(0, kSlices)),
                         PointsName);
// The new year's commit writes more files; started again through the menu.
INSTANTIATE_TEST_SUITE_P(NewYearPoints, Kill,
                         ::testing::Combine(::testing::Values(Year::kNew),
                                            ::testing::Values(Restart::kMenu),
                                            ::testing::Range(0, kSlices)),
                         PointsName);

// The menu killed as it gives the run its cheque number: nothing is lost,
// and the next start pays.
TEST(KillTheMenu, AtEveryPointBeforeTheRunStartsNothingIsLost) {
  Step counted = Counted(kKilledKeys);
  counted.program = "paymenu";
  std::vector<Outcome> o;
  RunTrial(Year::kUnderWay, {counted}, &o);
  const std::vector<KillPoint> points = PointsOf(o.at(0).calls);
  ASSERT_FALSE(points.empty());
  for (const KillPoint& point : points) {
    Step killed = KilledAt(point, kKilledKeys);
    killed.program = "paymenu";
    RunTrial(Year::kUnderWay, {killed, ThroughMenu()});
  }
}

// The start after a kill killed in its turn at every point, then started
// once more. The first kill comes just after the first call that puts the
// journal down (the next start finishes the commit), or half way through a
// write of the cheque history, the second if there are more (the next
// start drops the piece and pays).
class KillAgain : public ::testing::TestWithParam<int> {};

TEST_P(KillAgain, TheStartAfterAKillKilledAtEveryPointStillPrintsNoNumberTwice) {
  const std::vector<std::string>& calls = CountedCalls(Year::kUnderWay);
  std::vector<KillPoint> firsts;
  std::vector<std::size_t> history_writes;
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    if (firsts.empty() && calls[i].ends_with("/1234.JNL"))
      firsts.push_back({static_cast<long>(i + 2), false, calls[i + 1]});
    if (IsWrite(calls[i]) && calls[i].ends_with("/1234.CHK")) history_writes.push_back(i);
  }
  if (!history_writes.empty()) {
    const std::size_t i = history_writes[std::min<std::size_t>(1, history_writes.size() - 1)];
    firsts.push_back({static_cast<long>(i + 1), true, calls[i]});
  }
  ASSERT_EQ(firsts.size(), 2u) << "the run wrote no journal or no cheque history";
  for (const KillPoint& first : firsts) {
    SCOPED_TRACE("first killed at " + Describe(first));
    const Step killed = KilledAt(first, kKilledKeys);
    std::vector<Outcome> counted;
    RunTrial(Year::kUnderWay, {killed, Counted()}, &counted);
    EXPECT_EQ(counted.at(0).committing, &first == &firsts.front());
    const std::vector<KillPoint> points = PointsOf(counted.at(1).calls);
    ASSERT_FALSE(points.empty());
    for (std::size_t p = static_cast<std::size_t>(GetParam()); p < points.size(); p += kAgainSlices)
      RunTrial(Year::kUnderWay, {killed, KilledAt(points[p]), ThroughMenu()});
  }
}

INSTANTIATE_TEST_SUITE_P(Points, KillAgain, ::testing::Range(0, kAgainSlices));

// The forms of a run with its alignment test (kKilledKeys): the test and
// the three cheques.
constexpr std::size_t kFormsOfTheRun = 4;

// The last line a stopped payrun wrote, which must say what it left, when
// it is one of the three a Ctrl-C says; nullptr for anything else.
const char* SaidByPayrun(const Outcome& o) {
  for (const char* text : {interrupted::kNothingStored, interrupted::kNextStartCompletes,
                           interrupted::kUpdateComplete})
    if (o.shown.ends_with("payrun: " + std::string(text) + "\n")) return text;
  return nullptr;
}

// What a run stopped by a Ctrl-C said is so: nothing stored and no form
// printed; or the commit journal there, every form printed, for the next
// start to complete the update (which RunTrial checks); or the update
// complete.
void ExpectSaidIsSo(const Outcome& stopped) {
  const char* said = SaidByPayrun(stopped);
  const std::size_t forms = NumbersOnForms(stopped.cheques, stopped.start).size();
  const bool journal = stopped.after.contains("1234.JNL");
  const bool paid = !stopped.after.contains("1234.PAY");
  if (said == interrupted::kNothingStored) {
    EXPECT_EQ(forms, 0u);
    EXPECT_FALSE(journal || paid);
  } else if (said == interrupted::kNextStartCompletes) {
    EXPECT_TRUE(journal);
    EXPECT_EQ(forms, kFormsOfTheRun);
  } else if (said == interrupted::kUpdateComplete) {
    EXPECT_TRUE(paid && !journal);
    EXPECT_EQ(forms, kFormsOfTheRun);
  } else {
    ADD_FAILURE() << "no line of what the run left:\n" << stopped.shown;
  }
}

// A Ctrl-C at every point of a run, then the menu's next start.
class Interrupt : public ::testing::TestWithParam<int> {};

TEST_P(Interrupt, AtEveryPointTheRunSaysWhatItLeftAndItIsSo) {
  const std::vector<std::string>& calls = CountedCalls(Year::kUnderWay);
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < calls.size(); i += kSlices) {
    const KillPoint point{static_cast<long>(i + 1), false, calls[i], true};
    SCOPED_TRACE(Describe(point));
    std::vector<Outcome> o;
    RunTrial(Year::kUnderWay, {KilledAt(point, kKilledKeys), ThroughMenu()}, &o);
    ExpectSaidIsSo(o.at(0));
  }
}

INSTANTIATE_TEST_SUITE_P(Points, Interrupt, ::testing::Range(0, kSlices));

// The n-th call (from 1) of a counted run that ends with `file`; the last
// one for n = 0.
KillPoint CallOn(const std::vector<std::string>& calls, const std::string& file, int n,
                 bool interrupt = true) {
  KillPoint point;
  int seen = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (!calls[i].ends_with(file)) continue;
    point = {static_cast<long>(i + 1), false, calls[i], interrupt};
    if (++seen == n) break;
  }
  EXPECT_GT(point.at, 0) << "no call on " << file;
  return point;
}

TEST(InterruptAt, EachPointSaysWhatTheRunLeft) {
  struct Row {
    const char* what;
    bool after_kill;   // a start that finishes the commit of a run killed after its journal
    const char* file;  // a Ctrl-C at a call on this file,
    int n;             // the n-th (0: the last; the journal's first is its rename, the last its removal)
    const char* said;
    // The screen says that the run stops once its cheques are stored: where
    // it waits for a key before it stops.
    bool notice;
  };
  const Row rows[] = {
      {"the register", false, "/REPORT.PRN", 1, interrupted::kNothingStored, false},
      {"the alignment test", false, "/CHEQUES.PRN", 1, interrupted::kNextStartCompletes, true},
      {"the last cheque's record", false, "/1234.CHK", 0, interrupted::kNextStartCompletes, false},
      {"the journal written", false, "/1234.JNL", 1, interrupted::kNextStartCompletes, false},
      {"a master replaced", false, "/1234.YTD", 0, interrupted::kNextStartCompletes, false},
      {"the journal removed", false, "/1234.JNL", 0, interrupted::kUpdateComplete, false},
      {"finishing: a master replaced", true, "/1234.YTD", 0, interrupted::kNextStartCompletes, false},
      {"finishing: the journal removed", true, "/1234.JNL", 0, interrupted::kUpdateComplete, false},
  };
  const std::vector<std::string>& calls = CountedCalls(Year::kUnderWay);
  // The kill just after the journal is on disk, and the start of payrun
  // after it (the menu would finish the commit itself, with payrun's code,
  // before it starts payrun).
  const KillPoint journal = CallOn(calls, "/1234.JNL", 1, false);
  const KillPoint killed{journal.at + 1, false, calls.at(static_cast<std::size_t>(journal.at)), false};
  Step finish = PayrunAsLeft();
  finish.count = true;
  std::vector<Outcome> finishing;
  RunTrial(Year::kUnderWay, {KilledAt(killed, kKilledKeys), finish}, &finishing);
  ASSERT_TRUE(finishing.at(0).after.contains("1234.JNL"));

  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const KillPoint point = CallOn(r.after_kill ? finishing.at(1).calls : calls, r.file, r.n);
    std::vector<Step> steps = {KilledAt(point, kKilledKeys), ThroughMenu()};
    if (r.after_kill) {
      Step again = PayrunAsLeft();
      again.kill = point;
      steps = {KilledAt(killed, kKilledKeys), again, ThroughMenu()};
    }
    std::vector<Outcome> o;
    RunTrial(Year::kUnderWay, steps, &o);
    const Outcome& stopped = o.at(r.after_kill ? 1 : 0);
    EXPECT_EQ(SaidByPayrun(stopped), r.said) << stopped.shown;
    EXPECT_EQ(stopped.shown.find(kStopNotice) != std::string::npos, r.notice);
    if (!r.after_kill) ExpectSaidIsSo(stopped);
  }
}

// taxforms stopped by a Ctrl-C as it prints the 941: it says so, and the
// company is as it was.
TEST(InterruptAt, TaxformsSaysNothingWasChanged) {
  KilledCompany company(Year::kUnderWay);
  const Files before = company.Stored();
  const std::vector<std::string> quarter = {kBin + "paymenu", company.handover(), "--once", "quarter"};
  const std::string trace = company.side / "trace";
  ASSERT_TRUE(WIFEXITED(company.Run(quarter, "1", company.KillEnv("taxforms", 0, false, trace))));
  std::vector<std::string> calls;
  std::istringstream lines(ReadBytes(trace));
  for (std::string line; std::getline(lines, line);) calls.push_back(line.substr(line.find(' ') + 1));
  const KillPoint point = CallOn(calls, "/REPORT.PRN", 2);

  const std::size_t shown_before = company.Screen().size();
  const int status = company.Run(quarter, "1", company.KillEnv("taxforms", point.at, false, "", true));
  EXPECT_TRUE(Interrupted(status));
  EXPECT_TRUE(company.Screen().substr(shown_before).ends_with("taxforms: stopped: nothing was changed\n"))
      << company.Screen().substr(shown_before);
  EXPECT_TRUE(company.Stored() == before) << Joined(Differing(company.Stored(), before));
}

}  // namespace
}  // namespace payroll::testing
