/*
 * Prints a block of quarter and year-to-date earnings for each record of the year-to-date file, a
 * fixed number of blocks to the page. Each pair is decoded only when its turn comes, turned into
 * five rows of nine amounts by EarningsOf, and laid out by AddEarningsBlockLines. The order of the
 * nine amounts is shared by EarningsOf, the row picture and the column heading, so a change to one
 * must be made in all three.
 */
#include "taxforms/yearend/earnings_report.h"

#include "frame/line_parts.h"
#include "frame/numbers.h"
#include "frame/screen.h"

namespace payroll {

namespace {

// Each amount takes 10 characters and each row label 13, so the first amount ends in column 23,
// under the end of GROSS.
constexpr std::string_view kRowPicture =
    "  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##";

void AddRowLine(LineBlock& lines, std::string_view label, const EarningsRow& row) {
  lines.text() += label;
  AppendPicture(lines.text(), kRowPicture, std::span<const double>(row));
  lines.EndLine();
}

}  // namespace

EarningsFigures EarningsOf(const YtdRecord& y) {
  EarningsFigures f;
  for (std::size_t q = 0; q < 4; ++q) {
    f.rows[q] = {Amount(y.GrossQ[q]),    Amount(y.FederalTaxQ[q]), Amount(y.FicaQ[q]),
                 Amount(y.StateTaxQ[q]), Amount(y.SdiQ[q]),        Amount(y.TipsQ[q]),
                 Amount(y.MealsQ[q]),    Amount(y.FutaWagesQ[q]),  Amount(y.SuiWagesQ[q])};
  }
  // The year row comes from the stored year-to-date fields and is not summed from the quarters, so
  // a record whose quarters do not add up shows it.
  f.rows[4] = {Amount(y.GrossYtd),    Amount(y.FederalTaxYtd), Amount(y.FicaYtd),
               Amount(y.StateTaxYtd), Amount(y.SdiYtd),        Amount(y.TipsYtd),
               Amount(y.MealsYtd),    Amount(y.FutaWagesYtd),  Amount(y.SuiWagesYtd)};
  return f;
}

void AddEarningsHeaderLines(LineBlock& lines, const CommonBlock& common) {
  lines.Add(Blanks(45) + common.CompanyName);
  lines.Add(Blanks(45) + common.CompanyAddress1);
  lines.Add(Blanks(45) + "QUARTER & YTD EARNINGS REPORT");
  lines.AddEmpty(2);
}

// Every block is 10 lines, whatever the employee's data, so a page of a fixed number of blocks has
// a fixed length.
void AddEarningsBlockLines(LineBlock& lines, const EmployeeRecord& e, const EarningsFigures& f) {
  std::string& line = lines.text();
  AppendAll(line, {"         EMPLOYEE NUMBER: ", e.EmployeeNumber, "  ", TrimmedRight(e.FirstName),
                   " ", e.MiddleInitial, " ", e.LastName});
  lines.EndLine();
  // MMDDYYYY; a day of two blanks is an employee still employed.
  const std::string_view date = e.TerminationDate;
  const std::string_view day = date.substr(2, 2);
  if (day != "  ")
    AppendAll(line, {"    TERMINATED:  ", date.substr(0, 2), "-", day, "-", date.substr(4, 4)});
  // Ends the line for employed people as well: they get an empty line in place of the termination
  // date, which keeps the block's length.
  lines.EndLine();
  lines.AddEmpty();
  lines.Add(
      "                  GROSS       FWT      FICA       SWT       SDI      TIPS      MEALS     "
      "FUTA       SUI   ");
  static constexpr std::array<std::string_view, 4> kQuarters = {
      "           Q1", "           Q2", "           Q3", "           Q4"};
  for (std::size_t q = 0; q < 4; ++q) AddRowLine(lines, kQuarters[q], f.rows[q]);
  AddRowLine(lines, "          YTD", f.rows[4]);
  lines.AddEmpty();
}

void PrintEarningsReport(ReportIo& io) {
  UseNormal(io.screen, io.colors);
  io.screen.Clear();
  ShowCentred(io.screen, 12, "PRINTING YTD EARNINGS REPORT, PLEASE WAIT...");

  // Read whole before the printer is opened: a damaged file stops the
  // report before paper is used.
  const RecordPairs records = ReadAllYtdRecords(io.files);

  OpenReportPrinter(io);
  // Sent once, before the first header; the normal pitch is restored after the last block, before
  // the printer is closed.
  io.printer.Print(io.common.CompressedPitch);
  LineBlock header;
  AddEarningsHeaderLines(header, io.common);
  LineBlock block;  // each employee's, one after the other
  int row = 0;
  for (long n = 1; n <= records.count(); ++n) {
    const EmployeeYear r = records.Pair(n);
    // Printed only when an employee follows, so no page holds a header alone.
    if (row == 0) io.printer.PrintLines(header);
    block.Clear();
    AddEarningsBlockLines(block, r.employee, EarningsOf(r.ytd));
    io.printer.PrintLines(block);
    if (++row == kEarningsBlocksPerPage) {
      row = 0;
      io.printer.FormFeed();
    }
  }
  io.printer.Print(io.common.NormalPitch);
  // A full last page has already had its feed and set row to 0. With no records row is 0 as well,
  // and no page is fed.
  if (row != 0) io.printer.FormFeed();
  io.printer.Close();
}

}  // namespace payroll
