// The menu program killed (SIGKILL) at every call that changes a file of the
// company's folder while it stores a screen: a new company, an employee
// added, an employee changed, his year to date, the company's settings.
// After each kill the company is as before the key or as after it, as the
// programs see it: the hand-over file, the control file and the tax file
// whole, and as many records of the employee master and the year-to-date
// file as the control file counts (the work copies left out, which every
// payroll run copies from their masters first). Stopped before the write
// that makes it count, the same keys again leave the files byte for byte as
// an undisturbed session does; a new company is not there until its
// hand-over file is.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/numbers.h"
#include "tests/kill/kill_support.h"
#include "tests/menu/menu_fixture.h"

namespace payroll::testing {
namespace {

using kill::Describe;
using kill::Differing;
using kill::kBin;
using kill::KillPoint;

constexpr int kSlices = 4;

using kill::Files;

const std::map<std::string, std::string> kNewEmployee = {
    {"EmployeeNumber", "7"}, {"LastName", "BIRCH"}, {"FirstName", "ANN"}, {"Ssn", "987654321"},
    {"MaritalStatus", "M"},  {"Exemptions", "2"},   {"PayRate1", "12.5"}, {"RateType1", "H"},
};

// The sessions that store something, each its keys from the start of the
// menu to its end.
constexpr const char* kWrites[] = {"NewCompany", "AddEmployee", "ChangeEmployee", "ChangeYtd",
                                   "CompanySettings"};

std::string KeysOf(std::string_view write) {
  if (write == "NewCompany") return CompanyKeys(OrchardCompany("1001", "D")) + "q\n";
  if (write == "AddEmployee") return "5\nA" + EmployeeKeys(kNewEmployee) + k::kEsc + "q\n";
  // The second employee's rate 1, eleven fields after his department.
  if (write == "ChangeEmployee")
    return "5\n" + k::kDown + "\n" + std::string(11, '\t') + "12.25" + k::kF10 + k::kEsc + "q\n";
  if (write == "ChangeYtd") return "5\n\n" + k::kF2 + "\t\t800" + k::kF10 + k::kEsc + k::kEsc + "q\n";
  return "7\nORCHARD SUPPLY INC" + k::kF10 + "q\n";
}

// One company's folder for one session of the menu.
class MenuFolder {
 public:
  explicit MenuFolder(bool new_company) : new_company_(new_company) {
    if (new_company) return;  // an empty folder
    company.SetEmployees({Hourly("101", "ALDER", "10.00"), Hourly("102", "BIRCH", "12.00")});
    company.SetUp(10);
    company.common.ProgramPath = kBin;
    WriteHandOver(handover(), company.common);
  }

  std::string folder() const { return company.dir.prefix(); }
  std::string handover() const { return folder() + "HANDOVER.TXT"; }

  // The menu with the keys; killed at a point, or its calls counted.
  int Run(const std::string& keys, const KillPoint* kill, std::vector<std::string>* calls) {
    WriteBytes(side / "keys", keys);
    const std::string trace = side / "trace";
    std::vector<std::string> env;
    if (kill) env = kill::KillEnv(folder(), "paymenu", kill->at, kill->half);
    if (calls) env = kill::KillEnv(folder(), "paymenu", 0, false, trace);
    std::vector<std::string> args = {kBin + "paymenu", handover()};
    if (new_company_) args.insert(args.begin() + 1, "--new");
    const int status = kill::Spawn(args, side / "keys", side / "screen", env);
    if (calls) *calls = kill::TracedCalls(ReadBytes(trace));
    return status;
  }

  // Every file of the folder but the lock file (it says who held the
  // company last) and the temporary files of a replace; the folder's name
  // in the hand-over file made the same for every folder.
  Files Stored() const {
    Files files = company.Snapshot();
    files.erase("1234.LCK");
    std::erase_if(files, [](const auto& f) { return kill::IsTemporary(f.first); });
    if (files.contains("HANDOVER.TXT")) {
      std::string& h = files["HANDOVER.TXT"];
      for (std::size_t at; (at = h.find(folder())) != std::string::npos;)
        h.replace(at, folder().size(), "<folder>/");
    }
    return files;
  }

  Company company;
  ScratchDir side;  // keys, screen and trace, beside the folder

 private:
  bool new_company_;
};

// What the programs see of a folder's files (the module comment).
Files Seen(Files files) {
  long count = 0;
  if (files.contains("1234.KEY") && files["1234.KEY"].size() == 48)
    count = static_cast<long>(ReadNumber(files["1234.KEY"].substr(0, 6)));
  for (auto [name, length] : {std::pair{"1234.EMP", EmployeeRecord::kLength},
                              std::pair{"1234.YTD", YtdRecord::kLength}})
    if (files.contains(name)) files[name] = files[name].substr(0, static_cast<std::size_t>(count) * length);
  files.erase("1234.WRK");
  files.erase("1234.BAK");
  return files;
}

class KillTheMenuAsItStores : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(KillTheMenuAsItStores, AtEveryPointTheCompanyIsAsBeforeOrAsAfterAndTheKeysAgainFinishIt) {
  const auto [which, slice] = GetParam();
  const bool new_company = which == 0;
  const std::string keys = KeysOf(kWrites[which]);
  // The undisturbed session: its calls and what it leaves.
  std::vector<std::string> calls;
  Files before, after;
  {
    MenuFolder reference(new_company);
    before = reference.Stored();
    ASSERT_EQ(reference.Run(keys, nullptr, &calls), 0) << ReadBytes(reference.side / "screen");
    after = reference.Stored();
    ASSERT_NE(Seen(after), Seen(before)) << "the session stored nothing";
  }
  const std::vector<KillPoint> points = kill::PointsOf(calls);
  ASSERT_GT(points.size(), 5u);
  for (std::size_t p = static_cast<std::size_t>(slice); p < points.size(); p += kSlices) {
    SCOPED_TRACE("killed at " + Describe(points[p]));
    MenuFolder trial(new_company);
    EXPECT_TRUE(kill::Killed(trial.Run(keys, &points[p], nullptr)))
        << ReadBytes(trial.side / "screen");
    const Files killed = trial.Stored();
    if (Seen(killed) == Seen(after)) {
      EXPECT_EQ(Differing(killed, after), std::vector<std::string>{});
      continue;
    }
    if (new_company) {
      EXPECT_FALSE(killed.contains("HANDOVER.TXT")) << "a new company half made";
    } else {
      EXPECT_EQ(Differing(Seen(killed), Seen(before)), std::vector<std::string>{});
    }
    // The clerk types it again.
    EXPECT_EQ(trial.Run(keys, nullptr, nullptr), 0) << ReadBytes(trial.side / "screen");
    EXPECT_EQ(Differing(trial.Stored(), after), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Writes, KillTheMenuAsItStores,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kWrites))),
                                            ::testing::Range(0, kSlices)),
                         [](const ::testing::TestParamInfo<KillTheMenuAsItStores::ParamType>& i) {
                           return std::string(kWrites[std::get<0>(i.param)]) + "_" +
                                  std::to_string(std::get<1>(i.param));
                         });

}  // namespace
}  // namespace payroll::testing
