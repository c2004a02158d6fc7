// The menu program killed (SIGKILL) at every call that changes a file of the
// company's folder while it stores a screen: a new company, an employee
// added, an employee changed, his year to date, the company's settings, the
// pay period, a pay entry added, changed or deleted, a hand-written check, a
// void. After each kill the company is as before the key or as after it, as
// the programs see it: the hand-over file, the control file, the tax file
// and the check history whole, as many records of the employee master, the
// year-to-date file and the two pay input files as the control file counts
// (the work copies left out, which every payroll run copies from their
// masters first), and a change of the pay input written down in its journal
// as it is once carried out (which the menu does before anything else, and
// before which a payroll run refuses to run). Stopped before the write that
// makes it count, the same keys again leave the files byte for byte as an
// undisturbed session does; a new company is not there until its hand-over
// file is. The printouts the menu keeps of a program's printer files, killed
// as it keeps them, are kept whole by the next start, as an undisturbed one
// keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/change_journal.h"
#include "files/cheque.h"
#include "frame/numbers.h"
#include "tests/kill/kill_support.h"
#include "tests/support/printouts_kept.h"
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
constexpr const char* kWrites[] = {"NewCompany",  "AddEmployee", "ChangeEmployee", "ChangeYtd",
                                   "CompanySettings", "PayPeriod", "AddEntry",      "ChangeEntry",
                                   "DeleteEntry",     "HandWrittenCheck", "Void"};

std::string KeysOf(std::string_view write) {
  if (write == "NewCompany") return CompanyKeys(OrchardCompany("1001", "D")) + "q\n";
  if (write == "AddEmployee") return "5\nA" + EmployeeKeys(kNewEmployee) + k::kEsc + "q\n";
  // The second employee's rate 1, eleven fields after his department.
  if (write == "ChangeEmployee")
    return "5\n" + k::kDown + "\n" + std::string(11, '\t') + "12.25" + k::kF10 + k::kEsc + "q\n";
  if (write == "ChangeYtd") return "5\n\n" + k::kF2 + "\t\t800" + k::kF10 + k::kEsc + k::kEsc + "q\n";
  if (write == "CompanySettings") return "7\nORCHARD SUPPLY INC" + k::kF10 + "q\n";
  // Pay entry: the period as set (F10 stores nothing), then at the list of
  // its two entries: 102 for 38 hours and 101 for 20.
  const std::string entry = "6\n" + k::kF10;
  if (write == "PayPeriod") return "6\n\t31" + k::kF10 + k::kEsc + "q\n";
  if (write == "AddEntry") return entry + "A101\n40" + k::kF10 + k::kEsc + "q\n";
  if (write == "ChangeEntry") return entry + "\n36" + k::kF10 + k::kEsc + "q\n";
  if (write == "DeleteEntry") return entry + "Dy" + k::kEsc + "q\n";
  if (write == "HandWrittenCheck")
    return entry + "H101\n" + std::string(18, '\t') + "100" + k::kF10 + k::kEsc + "q\n";
  return entry + "V1001\ny" + k::kEsc + "q\n";
}

// One company's folder for one session of the menu.
class MenuFolder {
 public:
  explicit MenuFolder(bool new_company) : new_company_(new_company) {
    if (new_company) return;  // an empty folder
    company.SetEmployees({Hourly("101", "ALDER", "10.00"), Hourly("102", "BIRCH", "12.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("102", "38"), Hours("101", "20")});
    company.SetUp(10);
    // The last pay date paid, 03/17/1989: check 01001 of ALDER at voucher 1.
    company.files().Open(CompanyFile::kChequeHistory)
        .Write(1, Encode(PaidCheque("03/17/89", " 101", "01001", 400, 31.2f, 368.8f)));
    company.common.ProgramPath = kBin;
    company.common.ReportPrinterDevice = folder() + "REPORT.PRN";
    company.common.ChequePrinterDevice = folder() + "CHECKS.PRN";
    company.common.PayDate = "03/24/1989";
    company.common.PeriodEndingDate = "03/17/1989";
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
  if (files.contains("1234.CHG")) {
    for (const FileChange& c : ParseChangeJournal(files["1234.CHG"], "1234.CHG")) {
      std::string& f = files["1234." + std::string(ExtensionOf(c.file))];
      if (c.record == 0) {
        f = c.bytes;
      } else {
        f.replace(static_cast<std::size_t>(c.record - 1) * c.bytes.size(), c.bytes.size(), c.bytes);
      }
    }
    files.erase("1234.CHG");
  }
  const auto count = [&](int record) {
    const auto key = files.find("1234.KEY");
    if (key == files.end() || key->second.size() != 48) return 0L;
    return static_cast<long>(ReadNumber(key->second.substr(static_cast<std::size_t>(record - 1) * 12, 6)));
  };
  for (auto [name, length, record] : {std::tuple{"1234.EMP", EmployeeRecord::kLength, 1},
                                      std::tuple{"1234.YTD", YtdRecord::kLength, 1},
                                      std::tuple{"1234.PAY", PayInputRecord::kLength, 2},
                                      std::tuple{"1234.PRE", PayInputRecord::kLength, 3}})
    if (files.contains(name))
      files[name] = files[name].substr(0, static_cast<std::size_t>(count(record)) * length);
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
      // A change written down in its journal is the menu's to complete
      // before anything else, at its next start.
      if (killed.contains("1234.CHG")) {
        EXPECT_EQ(trial.Run("q\n", nullptr, nullptr), 0);
      }
      EXPECT_EQ(Differing(trial.Stored(), after), std::vector<std::string>{});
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

// The printouts kept of a program's printer files (tools/menu/printouts.h),
// each file by its path in the folder with its bytes (the folder's name in
// them made the same for every folder); a page file by its name alone (its
// bytes hold the moment it was made).
Files Printouts(const std::string& folder) {
  Files files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder + "PRINTOUTS")) {
    if (!e.is_regular_file()) continue;
    const std::string path = std::filesystem::relative(e.path(), folder).string();
    std::string bytes = path.ends_with(".pdf") ? "" : ReadBytes(e.path().string());
    for (std::size_t at; (at = bytes.find(folder)) != std::string::npos;)
      bytes.replace(at, folder.size(), "<folder>/");
    files[path] = bytes;
  }
  return files;
}

TEST(KillTheMenuAsItKeepsPrintouts, EveryPrinterFileIsKeptWholeAndTheNextStartKeepsThemAsIfUndisturbed) {
  const auto printed = [](MenuFolder& f) {
    WriteBytes(f.folder() + "REPORT.PRN", "THE REGISTER\r\n\f");
    WriteBytes(f.folder() + "CHECKS.PRN", "CHECK 01002\r\n\f");
    CommonBlock b = ReadHandOver(f.handover());
    SetMenuLine(b, "MenuPrintout", std::string("PAYROLL"));
    WriteHandOver(f.handover(), b);
  };
  std::vector<std::string> calls;
  Files after, kept;
  {
    MenuFolder reference(false);
    printed(reference);
    ASSERT_EQ(reference.Run("q\n", nullptr, &calls), 0) << ReadBytes(reference.side / "screen");
    after = reference.Stored();
    kept = Printouts(reference.folder());
  }
  ASSERT_EQ(kept.size(), 5u);  // two printer files, their pages, the hand-over file
  for (const KillPoint& point : kill::PointsOf(calls)) {
    SCOPED_TRACE("killed at " + Describe(point));
    MenuFolder trial(false);
    printed(trial);
    EXPECT_TRUE(kill::Killed(trial.Run("q\n", &point, nullptr)));
    // Each printer file whole: in its place, or gathered, or kept.
    for (const char* name : {"REPORT.PRN", "CHECKS.PRN"}) {
      std::string found = Exists(trial.folder() + name) ? ReadBytes(trial.folder() + name) : "";
      if (found.empty()) found = ReadBytes(trial.folder() + "PRINTOUTS/.GATHERING/" + name);
      if (found.empty()) found = KeptPrintout(trial.folder(), name);
      EXPECT_EQ(found, std::string(name) == "REPORT.PRN" ? "THE REGISTER\r\n\f" : "CHECK 01002\r\n\f")
          << name;
    }
    EXPECT_EQ(trial.Run("q\n", nullptr, nullptr), 0) << ReadBytes(trial.side / "screen");
    EXPECT_EQ(Printouts(trial.folder()), kept);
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
