// A report printer that keeps what it is sent, with the screen, keys and
// error trap a printing step needs, and a common block for the pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/colors.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "payrun/reports/run_totals.h"
#include "tests/support/common_block.h"
#include "tests/support/memory_printer.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_keyboard.h"

namespace payroll::testing {

// Normal and compressed pitch as single control characters, so that a line
// holding only one of them is a line of control characters.
inline const std::string kNormal = "\x12";
inline const std::string kCompressed = "\x0F";
inline const std::string kMargin = "  ";

struct PrinterFixture {
  PrinterFixture() : colors(ColorsFor("COL")), trap(screen, keys, colors), printer(printers, trap, "REPORT.PRN", kReportPrinterWidth) {
    printer.set_margin(kMargin);
    printer.Open();
  }

  // What the report printer took.
  const std::string& Printed() const { return printers.Output("REPORT.PRN"); }

  // Everything printed, cut after each CR LF and each form feed: a line
  // keeps its CR LF, a form feed is "\f" on its own.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    std::string cur;
    for (char c : Printed()) {
      cur += c;
      if (c == '\f' || (c == '\n' && cur.size() >= 2 && cur[cur.size() - 2] == '\r')) {
        out.push_back(cur);
        cur.clear();
      }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }

  MemoryScreen screen;
  ScriptedKeyboard keys;
  Colors colors;
  ErrorTrap trap;
  MemoryPrinterOpener printers;
  Printer printer;
};

// The run totals of a run of the pages' company: this run in every member,
// the company's quarter and year to date, the FUTA wages of quarter 1.
inline RunTotals SampleTotals() {
  RunTotals t;
  t.current.regular_pay = 1234.5;
  t.current.overtime_pay = 100.25;
  t.current.bonus_pay = 50;
  t.current.gross_pay = 1384.75;
  t.current.federal_tax = 150.1;
  t.current.fica_tax = 104;
  t.current.state_tax = 20.33;
  t.current.sdi_tax = 12.46;
  t.current.tips = 30;
  t.current.meals = 15.5;
  t.current.deductions = {10, 20, 0, 5};
  t.current.total_deductions = 35;
  t.current.net_pay = 1062.86;
  t.current.futa_wages = 1234.56;
  t.current.sui_wages = 1384.75;
  t.quarter_to_date = {5000, 600, 375.5, 80, 45, 120, 62, {40, 80, 0, 20}, 140};
  t.year_to_date = {12345.67, 1500, 928.3, 200.2, 111.11, 300, 150, {100, 200, 0.5, 50}, 350.5};
  t.futa_wages_by_quarter = {1234.56, 0, 0, 0};
  t.futa_wages_ytd = 1234.56;
  return t;
}

inline CommonBlock PagesCommon() {
  CommonBlock c = FixtureCommon();
  c.AccountNumber = "001234";
  c.CompanyName = "ACME TOOL & DIE";
  c.FederalId = "95-1234567";
  c.CompanyAddress1 = "100 MAIN STREET";
  c.CompanyAddress2 = "FRESNO, CA 93721";
  c.CompanyPhone = "(209) 555-1212";
  c.PayDate = "01/13/1989";
  c.PeriodEndingDate = "01/07/1989";
  c.NormalPitch = kNormal;
  c.CompressedPitch = kCompressed;
  c.ReportMargin = kMargin;
  c.DeductionName1 = "   UNION DUES  ";
  c.DeductionName2 = "CREDIT UNION   ";
  c.DeductionName3 = "               ";
  c.DeductionName4 = "401K";
  return c;
}

}  // namespace payroll::testing
