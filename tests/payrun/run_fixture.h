// A small company in a scratch directory, and a whole payroll run over it
// with an in-memory screen, scripted keys, a fixed date, printers captured
// in memory and a stand-in for the menu program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/encoding.h"
#include "files/pre.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "files/ytd.h"
#include "frame/chain.h"
#include "frame/clock.h"
#include "frame/common.h"
#include "frame/keys.h"
#include "frame/numbers.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "payrun/later_pages.h"
#include "payrun/run.h"
#include "tests/support/common_block.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/fixture_records.h"
#include "tests/support/memory_printer.h"
#include "tests/support/memory_screen.h"
#include "tests/support/record_fields.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_keyboard.h"

namespace payroll::testing {

// A Worker paid by the hour at `rate`, one exemption, in a department.
inline EmployeeRecord Hourly(std::string_view number, std::string_view last, std::string_view rate,
                             std::string_view department = "01") {
  EmployeeRecord e = Worker(number, last);
  Txt(e.Department, department);
  Num(e.Exemptions, "1");
  Num(e.PayRate1, rate);
  Txt(e.RateType1, "H");
  Txt(e.RateType2, "H");
  Txt(e.ChequeCode, "GEN");
  return e;
}

inline PayInputRecord Hours(std::string_view number, std::string_view regular_hours,
                            std::string_view sort_number = "") {
  PayInputRecord r;
  Num(r.EmployeeNumber, number);
  Num(r[RegularHours1], regular_hours);
  if (!sort_number.empty()) Num(r[SortNumber], sort_number);
  return r;
}

// A void of the cheque of `gross` (its regular pay) with the department it
// prints with.
inline PayInputRecord Void(std::string_view number, std::string_view gross, std::string_view department) {
  PayInputRecord v = Hours(number, "40");
  v.VoidFlag = "1";
  v.VoidDepartment = std::string(department);
  v[RateThisPay1] = "   " + EncodeSingle(static_cast<float>(ReadNumber(gross)));
  v[NewRate1] = "   " + EncodeSingle(0.0f);
  v[RateThisPay2] = "   " + EncodeSingle(0.0f);
  Num(v[GrossOverride], gross);
  return v;
}

// Year-to-date figures of an earlier run: every field holds a number, the
// gross of quarter 1 and of the year `gross`.
inline YtdRecord EarlierYtd(std::string_view gross) {
  YtdRecord y = ZeroYtd();
  Num(y.GrossQ[0], gross);
  Num(y.GrossYtd, gross);
  return y;
}

class RecordingStarter : public ProgramStarter {
 public:
  std::vector<std::vector<std::string>> started;
  int Exec(const std::string&, const std::vector<std::string>& args) override {
    started.push_back(args);
    return 0;
  }
};

class Company {
 public:
  Company() : common(FixtureCommon(dir.prefix())) {}

  CompanyFiles files() const { return CompanyFiles(common); }
  std::string handover() const { return dir.prefix() + "run.blk"; }

  // Employee master, year-to-date file (blank records unless given) and
  // work copies equal to them; control record 1.
  void SetEmployees(const std::vector<EmployeeRecord>& employees,
                    std::vector<YtdRecord> ytd = {}) {
    if (ytd.empty()) ytd.assign(employees.size(), EarlierYtd("0"));
    const CompanyFiles f = files();
    RecordFile emp = f.Open(CompanyFile::kEmployee), wrk = f.Open(CompanyFile::kEmployeeWork);
    RecordFile y = f.Open(CompanyFile::kYtd), bak = f.Open(CompanyFile::kYtdWork);
    for (std::size_t i = 0; i < employees.size(); ++i) {
      emp.Write(static_cast<long>(i + 1), Encode(employees[i]));
      wrk.Write(static_cast<long>(i + 1), Encode(employees[i]));
      y.Write(static_cast<long>(i + 1), Encode(ytd[i]));
      bak.Write(static_cast<long>(i + 1), Encode(ytd[i]));
    }
    f.WriteControlRecord(1, static_cast<double>(employees.size()), "");
  }

  void SetInput(CompanyFile which, const std::vector<PayInputRecord>& entries) {
    const CompanyFiles f = files();
    RecordFile in = f.Open(which);
    for (std::size_t i = 0; i < entries.size(); ++i)
      in.Write(static_cast<long>(i + 1), Encode(entries[i]));
    f.WriteControlRecord(which == CompanyFile::kPayroll ? 2 : 3,
                         static_cast<double>(entries.size()), "");
  }

  // Control records 2 to 4 and the accumulator file of a year under way.
  void SetUp(double voucher, bool tax_file = true) {
    const CompanyFiles f = files();
    if (!f.Exists(CompanyFile::kPayroll)) f.WriteControlRecord(2, 0, "");
    if (!f.Exists(CompanyFile::kPrepaid)) f.WriteControlRecord(3, 0, "");
    f.WriteControlRecord(4, voucher, " 1000");
    if (tax_file) f.Open(CompanyFile::kTaxAccumulator).Write(1, Encode(f.NewTaxAccumulatorRecord()));
  }

  // Every file of the directory with its bytes (a folder in it as "<folder>"),
  // the company's lock file aside.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      if (IsLockFileName(e.path().filename().string())) continue;
      m[e.path().filename().string()] =
          e.is_directory() ? "<folder>" : ReadBytes(e.path().string());
    }
    return m;
  }

  ScratchDir dir;
  CommonBlock common;
};

// Scripted keys that note the screen each time a key is asked for.
class NotingKeyboard : public Keyboard {
 public:
  NotingKeyboard(const MemoryScreen& screen, std::string_view keys)
      : screen_(screen), keys_(keys) {}
  std::string ReadKey() override {
    seen.push_back(screen_);
    return keys_.ReadKey();
  }
  std::size_t remaining() const { return keys_.remaining(); }
  std::vector<MemoryScreen> seen;

 private:
  const MemoryScreen& screen_;
  ScriptedKeyboard keys_;
};

struct RunResult {
  int status = -1;
  MemoryScreen screen;
  std::vector<MemoryScreen> at_keys;  // the screen whenever a key was asked for
  std::string report;
  std::string cheque;
  std::string err;
  std::vector<std::vector<std::string>> started;
  std::size_t keys_left = 0;
};

// Runs payrun over the company with these keys; the menu program is a file
// that exists, and the start of it is recorded.
inline std::unique_ptr<RunResult> RunPayroll(Company& company, std::string_view keys,
                                             MemoryPrinterOpener* printers = nullptr,
                                             std::string today = "03-24-1989",
                                             LaterPages* later = nullptr) {
  auto r = std::make_unique<RunResult>();
  WriteHandOver(company.handover(), company.common);
  std::ofstream(MenuProgramPath(company.common)) << "menu";
  NotingKeyboard kb(r->screen, keys);
  FixedClock clock(today);
  MemoryPrinterOpener own;
  MemoryPrinterOpener& p = printers ? *printers : own;
  RecordingStarter starter;
  std::ostringstream err;
  StandardLaterPages standard;
  LaterPages& pages = later ? *later : standard;
  RunPlatform platform{r->screen, kb, clock, p, starter, err, company.handover()};
  // As payrun's main: the hand-over file first, then the run.
  std::optional<CommonBlock> block = ReadRunBlock(company.handover(), err);
  r->status = block ? RunPayrollProgram(std::move(*block), company.handover(), platform, pages)
                    : kExitBadStart;
  r->report = p.Output("REPORT");
  r->cheque = p.Output("CHEQUE");
  r->err = err.str();
  r->started = starter.started;
  r->keys_left = kb.remaining();
  r->at_keys = std::move(kb.seen);
  return r;
}

// The report or cheque output as lines (CR LF), form feeds kept in them.
inline std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(out.substr(at));
      break;
    }
    lines.push_back(out.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

inline bool HasLine(const std::string& out, std::string_view line) {
  for (const std::string& l : Lines(out))
    if (l == line) return true;
  return false;
}

inline int CountOf(const std::string& out, std::string_view piece) {
  int n = 0;
  for (std::size_t at = out.find(piece); at != std::string::npos; at = out.find(piece, at + 1)) ++n;
  return n;
}

inline std::string ScreenText(const MemoryScreen& s) { return s.Dump(); }

}  // namespace payroll::testing
