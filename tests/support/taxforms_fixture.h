// A small company for the report tests, and a report (or the whole
// taxforms program) run over it with an in-memory screen, scripted keys and
// the report printer captured in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/emp.h"
#include "files/encoding.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "files/ytd.h"
#include "frame/chain.h"
#include "frame/colors.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "taxforms/driver.h"
#include "taxforms/report_io.h"
#include "tests/support/common_block.h"
#include "tests/support/fixture_records.h"
#include "tests/support/memory_printer.h"
#include "tests/support/memory_screen.h"
#include "tests/support/record_fields.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_keyboard.h"

namespace payroll::testing {

class ReportCompany {
 public:
  // The deduction names as the menu program stores them, blank-padded; the
  // report margin is the payroll run's, which no report of taxforms uses.
  ReportCompany() : common(FixtureCommon(dir.prefix())) {
    common.CompanyAddress3 = "USA";
    common.DeductionName1 = "MEDICAL        ";
    common.DeductionName2 = "UNION DUES     ";
    common.DeductionName3 = "LOAN           ";
    common.DeductionName4 = "ADVANCE        ";
    common.ReportSelector = 1;
    std::ofstream(dir / "1989MENU.EXE");  // the menu program to chain back to
  }

  CompanyFiles files() const { return CompanyFiles(common); }
  std::string handover() const { return dir.prefix() + "run.blk"; }

  // Employee master and year-to-date file (zero records unless given),
  // control record 1 with their count.
  void SetEmployees(const std::vector<EmployeeRecord>& employees,
                    std::vector<YtdRecord> ytd = {}) {
    if (ytd.empty()) ytd.assign(employees.size(), ZeroYtd());
    const CompanyFiles f = files();
    f.Remove(CompanyFile::kEmployee);
    f.Remove(CompanyFile::kYtd);
    RecordFile emp = f.Open(CompanyFile::kEmployee);
    RecordFile y = f.Open(CompanyFile::kYtd);
    for (std::size_t i = 0; i < employees.size(); ++i) {
      emp.Write(static_cast<long>(i + 1), Encode(employees[i]));
      y.Write(static_cast<long>(i + 1), Encode(ytd.at(i)));
    }
    f.WriteControlRecord(1, static_cast<double>(employees.size()), "");
  }

  void SetTaxRecord(const TaxAccumulatorRecord& tax) const {
    files().Open(CompanyFile::kTaxAccumulator).Write(1, Encode(tax));
  }
  TaxAccumulatorRecord NewTaxRecord() const { return files().NewTaxAccumulatorRecord(); }

  ScratchDir dir;
  CommonBlock common;
};

// One report of taxforms run directly, with the keys given (for the
// alignment dialogues).
class ReportRun {
 public:
  ReportRun(const ReportCompany& company, std::string_view keys = {})
      : company_files(company.files()),
        keyboard(keys),
        colors(ColorsFor(company.common.ColourFlag)),
        trap(screen, keyboard, colors),
        printer(printers, trap, company.common.ReportPrinterDevice, kReportPrinterWidth),
        io{company.common, colors, screen, keyboard, trap, printer, company_files,
           company_files.EmployeeCount()} {}

  // What the report printer took.
  const std::string& Output() const { return printers.Output(io.common.ReportPrinterDevice); }

  CompanyFiles company_files;
  MemoryScreen screen;
  ScriptedKeyboard keyboard;
  Colors colors;
  ErrorTrap trap;
  MemoryPrinterOpener printers;
  Printer printer;
  ReportIo io;
};

// The printer output without the probe's two 0 characters at each opening.
inline std::string WithoutProbe(std::string out) {
  const std::string probe("\0\0", 2);
  for (std::size_t at; (at = out.find(probe)) != std::string::npos;) out.erase(at, 2);
  return out;
}

// Printer output as lines: split at CR LF; a form feed ends its line too
// and stands as "\f" at the end of the line it ends (so "\f" alone is a form
// feed after a line end). The probe's 0 characters are left out.
inline std::vector<std::string> PrintedLines(const std::string& raw) {
  const std::string out = WithoutProbe(raw);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else if (out[i] == '\f') {
      lines.push_back(line + "\f");
      line.clear();
    } else {
      line += out[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The menu program as a stand-in that records what it was asked to start.
class RecordingStarter : public ProgramStarter {
 public:
  int Exec(const std::string& program, const std::vector<std::string>& args) override {
    started.push_back(program);
    arguments = args;
    return 0;
  }
  std::vector<std::string> started;
  std::vector<std::string> arguments;
};

// The whole program over the company, as the menu program starts it.
struct ProgramRun {
  MemoryScreen screen;
  ScriptedKeyboard keyboard;
  MemoryPrinterOpener printers;
  RecordingStarter starter;
  std::ostringstream err;
  int status = -1;

  const std::string& Output(const CommonBlock& common) const {
    return printers.Output(common.ReportPrinterDevice);
  }
};

inline std::unique_ptr<ProgramRun> RunTaxforms(ReportCompany& company, std::string_view keys,
                                               const YearEndReports& reports) {
  auto run = std::make_unique<ProgramRun>();
  run->keyboard = ScriptedKeyboard(keys);
  WriteHandOver(company.handover(), company.common);
  run->status = RunTaxformsProgram(
      company.common, company.handover(),
      {run->screen, run->keyboard, run->printers, run->starter, run->err}, reports);
  return run;
}

// A report run from the menu with report_keys, then leave_keys: run twice
// over in one program run, it prints its pages twice over, nothing carried
// from the first into the second. Returns what the single run printed.
inline std::string ExpectTheSameEachRun(ReportCompany& company, const YearEndReports& reports,
                                        const std::string& report_keys,
                                        const std::string& leave_keys) {
  const auto once = RunTaxforms(company, report_keys + leave_keys, reports);
  const auto twice = RunTaxforms(company, report_keys + report_keys + leave_keys, reports);
  const std::string& first = once->Output(company.common);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(twice->Output(company.common), first + first);
  EXPECT_EQ(twice->status, kExitOk);
  return first;
}

}  // namespace payroll::testing
