// taxforms: the quarter-end and year-end reports of a company, from the
// hand-over of the common block to the chain back to the menu program.
//
//   start-up     colours; the company's lock, taken for the whole program,
//                and the printer checked: a company held by another program,
//                or a printer that names a company file, the hand-over file
//                or a program, is said on the screen and the program goes
//                back to the menu having changed nothing; the employee
//                count, the tax deposit accumulator file created when
//                missing
//   dispatch     ReportSelector 1 (or any value but 2 and 3): the quarter
//                menu, then the 941 with its deposit schedule, the DE-3 and
//                the DE-3B forms of the chosen quarter; 2: the year-end menu
//                until its last item; 3: the earnings report
//   chain back   the block goes back unchanged
//
// The year-end reports are given as a table, so that the menus work (and
// can be tried) without them; main wires in the real ones.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "frame/chain.h"
#include "frame/common.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "taxforms/report_io.h"

namespace payroll {

struct TaxformsPlatform {
  Screen& screen;
  Keyboard& keys;
  PrinterOpener& printers;
  ProgramStarter& starter;
  std::ostream& err;
};

using Report = std::function<void(ReportIo&)>;

// The reports of the year-end menu, in menu order, and the earnings report.
struct YearEndReports {
  Report w2;
  Report forms_1099;
  Report w3;
  Report de43;
  Report form_940;
  Report earnings;
};

// The year-end menu's items: row, column and text.
struct MenuItem {
  int row;
  int column;
  std::string_view text;
};
inline constexpr std::array<MenuItem, 6> kYearEndItems = {{
    {11, 26, " Print W-2's  (On W-2 forms) "},
    {12, 26, " Print 1099's (On 1099 forms) "},
    {13, 26, " Print W-3    (On plain paper) "},
    {14, 26, " Print DE-43  (On plain paper) "},
    {15, 26, " Print 940    (On plain paper) "},
    {23, 29, " RETURN TO THE MAIN MENU "},
}};

// The quarter-end forms of one quarter, printed one after the other.
void QuarterEndRun(ReportIo& io, int quarter);

// The whole program for a block read from handover_file (which gets the
// block back at the chain). Returns the exit status (frame/errors.h).
int RunTaxformsProgram(const CommonBlock& block, const std::string& handover_file,
                       TaxformsPlatform platform, const YearEndReports& reports);

}  // namespace payroll
