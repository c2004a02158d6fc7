// payrun killed (SIGKILL) at every call that changes a file, from its first
// printer page through the cheques and the commit, then started again as a
// clerk starts it. After each kill no cheque number may stand on two forms,
// and the company files must be as before the run or as after it, byte for
// byte.
//
// The kills come from a preloaded library (preload/kill_at.cpp) that counts
// the calls of the run which change a file of its folder and kills the
// process at the chosen one. A first run only counts them; every point of
// that count is then a kill, and each write also once half done. The
// points are split over a few test instances so that they run side by
// side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/cheque.h"
#include "frame/numbers.h"
#include "tests/payrun/run_fixture.h"

extern char** environ;

namespace payroll::testing {
namespace {

const std::string kBin = std::string(PAYROLL_BINARY_DIR) + "/";
const std::string kPreload = std::string(PAYROLL_BINARY_DIR) + "/kill_at.so";
constexpr int kSlices = 8;

// The killed run prints an alignment test before its cheques; the run after
// it prints the cheques at once.
constexpr const char* kKilledKeys = "yxP";
constexpr const char* kNextKeys = "yP";

constexpr std::string_view kPerforationLine =
    "  *** THIS LINE SHOULD BE RIGHT BELOW THE PERFORATION ON THE CHECK STUB ***";
constexpr std::string_view kNumberLabel = "CHECK NUMBER: ";

// The company files of a folder and their bytes. Left out: the hand-over
// file and the printer files the test keeps in the folder, and the
// temporary file of a replace that a kill left behind (NAME.XXXXXX), which
// no program reads.
using Files = std::map<std::string, std::string>;

bool IsTemporary(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0 && name.size() - dot == 7 && name.find('.') < dot;
}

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
    WriteHandOver(company.handover(), company.common);
  }

  std::string folder() const { return company.common.DataPath; }

  Files Stored() const {
    Files files = company.Snapshot();
    for (const char* f : {"run.blk", "REPORT.PRN", "CHEQUES.PRN"}) files.erase(f);
    std::erase_if(files, [](const auto& f) { return IsTemporary(f.first); });
    return files;
  }

  // One start of a program with these keys and extra environment; returns
  // the wait status. The cheque printer's output is kept in `cheques`, one
  // entry a run, and taken away for the next run.
  int Run(const std::vector<std::string>& args, const std::string& keys,
          const std::vector<std::string>& extra_env = {}) {
    WriteBytes(side / "keys", keys);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view v = *e;
      if (!v.starts_with("LD_PRELOAD=") && !v.starts_with("ASAN_OPTIONS=") &&
          !v.starts_with("KILL_"))
        env_strings.emplace_back(v);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    env_strings.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                          "verify_asan_link_order=0");
    env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> env;
    for (std::string& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> arg_strings = args;
    std::vector<char*> argv;
    for (std::string& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (side / "keys").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (side / "screen").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) ADD_FAILURE() << "cannot start " << args[0];
    int status = -1;
    if (failed == 0) ::waitpid(pid, &status, 0);

    const std::string printer = folder() + "CHEQUES.PRN";
    cheques.push_back(ReadBytes(printer));
    std::filesystem::remove(printer);
    std::filesystem::remove(folder() + "REPORT.PRN");
    return status;
  }

  // The menu's payroll run, as the clerk starts it.
  int Menu(const std::string& keys, const std::vector<std::string>& env = {}) {
    return Run({kBin + "paymenu", company.handover(), "--once", "payroll"}, keys, env);
  }
  // payrun started again with the hand-over file as it was left.
  int Payrun(const std::string& keys) { return Run({kBin + "payrun", company.handover()}, keys); }

  std::string Screen() const { return ReadBytes(side / "screen"); }

  std::vector<std::string> KillEnv(long at, bool half, const std::string& trace = "") const {
    std::vector<std::string> env = {"LD_PRELOAD=" + kPreload, "KILL_DIR=" + folder(),
                                    "KILL_PROGRAM=payrun", "KILL_AT=" + std::to_string(at),
                                    std::string("KILL_HALF=") + (half ? "1" : "0")};
    if (!trace.empty()) env.push_back("KILL_TRACE=" + trace);
    return env;
  }

  Company company;
  ScratchDir side;  // keys, screen and trace, beside the company's folder
  std::vector<std::string> cheques;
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

// The first number a run without alignment tests put on a form (0: none).
long FirstShown(const std::string& cheques) {
  const std::size_t at = cheques.find(kNumberLabel);
  return at == std::string::npos ? 0 : std::stol(cheques.substr(at + kNumberLabel.size(), 5));
}

bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

struct KillPoint {
  long at;
  bool half;
  std::string call;  // "write /path" as the counting run saw it
};

// The counting run: every call that changes a file, in order.
struct Count {
  std::vector<std::string> calls;
  Files after;
};

const Count& CountingRun(Year year) {
  static std::map<Year, Count> counts;
  auto [at, fresh] = counts.try_emplace(year);
  if (fresh) {
    Count& c = at->second;
    KilledCompany company(year);
    const std::string trace = company.side / "trace";
    const int status = company.Menu(kKilledKeys, company.KillEnv(0, false, trace));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << company.Screen();
    std::istringstream lines(ReadBytes(trace));
    for (std::string line; std::getline(lines, line);)
      c.calls.push_back(line.substr(line.find(' ') + 1));
    std::filesystem::remove(trace);
    c.after = company.Stored();
  }
  return at->second;
}

// What an undisturbed run through the menu leaves, its first cheque number
// `first`.
const Files& Reference(Year year, long first, const std::string& keys) {
  static std::map<std::tuple<Year, long, std::string>, Files> references;
  auto [at, fresh] = references.try_emplace({year, first, keys});
  if (fresh) {
    KilledCompany company(year);
    company.company.common.ChequeNumber = ZeroPad(first - 1, 5);
    WriteHandOver(company.company.handover(), company.company.common);
    const int status = company.Menu(keys);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << company.Screen();
    EXPECT_EQ(FirstShown(company.cheques.back()), first + (keys == kKilledKeys ? 1 : 0));
    at->second = company.Stored();
  }
  return at->second;
}

std::vector<std::string> Differing(const Files& a, const Files& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.contains(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.contains(name)) names.push_back(name);
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s.empty() ? "(none)" : s;
}

// How the clerk starts again after the kill: through the menu, which starts
// payrun after the last number used; or first payrun itself with the
// hand-over file as the killed run left it, then the menu.
enum class Restart { kMenu, kPayrunThenMenu };

std::string NameOf(Year y) { return y == Year::kUnderWay ? "YearUnderWay" : "NewYear"; }
std::string NameOf(Restart r) { return r == Restart::kMenu ? "Menu" : "PayrunThenMenu"; }
void PrintTo(Year y, std::ostream* os) { *os << NameOf(y); }
void PrintTo(Restart r, std::ostream* os) { *os << NameOf(r); }

class Kill : public ::testing::TestWithParam<std::tuple<Year, Restart, int>> {};

TEST_P(Kill, AtEveryPointNoNumberIsPrintedTwiceAndTheFilesAreAsBeforeOrAsAfter) {
  const auto [year, restart, slice] = GetParam();
  const Count& count = CountingRun(year);
  // The preload really sees the run: its work copies, its cheque printer,
  // the journal and the masters it replaces.
  ASSERT_GT(count.calls.size(), 20u);
  for (const char* seen : {"1234.WRK", "CHEQUES.PRN", "1234.LCN", "1234.JNL", "1234.YTD"})
    ASSERT_TRUE(std::ranges::any_of(count.calls, [&](const std::string& c) {
      return c.find(seen) != c.npos;
    })) << seen;
  const Files& after_run = Reference(year, 1001, kKilledKeys);
  ASSERT_TRUE(count.after == after_run) << "the counting run is not an undisturbed run: "
                                        << Joined(Differing(count.after, after_run));

  std::vector<KillPoint> points;
  for (std::size_t i = 0; i < count.calls.size(); ++i) {
    const std::string& call = count.calls[i];
    points.push_back({static_cast<long>(i + 1), false, call});
    if (call.starts_with("write ") || call.starts_with("pwrite ") || call.starts_with("writev "))
      points.push_back({static_cast<long>(i + 1), true, call});
  }

  for (std::size_t p = static_cast<std::size_t>(slice); p < points.size(); p += kSlices) {
    const KillPoint& point = points[p];
    SCOPED_TRACE("killed at call " + std::to_string(point.at) + " (" + point.call + ")" +
                 (point.half ? " half written" : ""));
    KilledCompany company(year);
    const Files before = company.Stored();
    ASSERT_TRUE(Killed(company.Menu(kKilledKeys, company.KillEnv(point.at, point.half))))
        << company.Screen();
    const Files killed = company.Stored();
    const bool journal = killed.contains("1234.JNL");
    const bool paid = !killed.contains("1234.PAY");

    // Started again; a journal is finished first. payrun started with the
    // hand-over file as it was left is refused once a form took its
    // number; else it pays, and the menu after it finds nothing to pay.
    if (restart == Restart::kPayrunThenMenu) {
      EXPECT_TRUE(WIFEXITED(company.Payrun(kNextKeys))) << company.Screen();
    }
    EXPECT_TRUE(WIFEXITED(company.Menu(kNextKeys))) << company.Screen();
    const Files now = company.Stored();

    // a) Every form has a number of its own, and the later runs' numbers
    // come after all of the killed run's. One later run at most prints.
    const std::vector<long> first = NumbersOnForms(company.cheques[0], 1001);
    std::vector<long> all = first, next;
    long next_start = 0;
    for (std::size_t run = 1; run < company.cheques.size(); ++run) {
      const long start = FirstShown(company.cheques[run]);
      if (start == 0) continue;
      EXPECT_EQ(next_start, 0) << "two runs after the kill printed cheques";
      next_start = start;
      next = NumbersOnForms(company.cheques[run], start);
      all.insert(all.end(), next.begin(), next.end());
    }
    EXPECT_EQ(std::set<long>(all.begin(), all.end()).size(), all.size()) << "a number on two forms";
    if (!first.empty() && !next.empty()) {
      EXPECT_GT(next.front(), first.back());
    }

    // b) As before or as after.
    if (journal || paid) {
      // The commit had begun: the start after it finishes it (or finds it
      // done) and pays nothing again.
      EXPECT_TRUE(now == after_run) << "differ: " << Joined(Differing(now, after_run)) << "\n"
                                    << company.Screen();
      EXPECT_TRUE(next.empty()) << "the committed run was paid again";
      if (!journal) {
        EXPECT_TRUE(killed == after_run) << "differ: " << Joined(Differing(killed, after_run));
      }
    } else {
      // Nothing stored: the masters are those of before, the cheque history
      // at most holds records of the killed run's cheques after its own.
      Files kept = killed, was = before;
      for (const char* f : {"1234.WRK", "1234.BAK", "1234.CHK", "1234.LCN"}) {
        kept.erase(f);
        was.erase(f);
      }
      EXPECT_TRUE(kept == was) << "differ: " << Joined(Differing(kept, was));
      EXPECT_TRUE(killed.at("1234.CHK").starts_with(before.at("1234.CHK")))
          << "the cheque history's records of before changed";
      // The run after it pays the period as an undisturbed run from its
      // first number does.
      ASSERT_NE(next_start, 0) << "no run after the kill printed cheques\n" << company.Screen();
      const Files& after_next = Reference(year, next_start, kNextKeys);
      EXPECT_TRUE(now == after_next) << "differ: " << Joined(Differing(now, after_next)) << "\n"
                                     << company.Screen();
    }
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

}  // namespace
}  // namespace payroll::testing
