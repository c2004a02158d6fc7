// A report printer that keeps what it is sent, with the screen, keys and
// error trap a printing step needs, and a common block for the pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A scratch directory for one test, removed with everything in it.
using PagesTempDir = ScratchDir;

inline std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace payroll::testing
