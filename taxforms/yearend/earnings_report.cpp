/*
 * Prints blocks of quarter and year figures, a fixed number to the page. Both files are loaded as
 * raw bytes before the printer is touched, then each pair is decoded, turned into figures and
 * printed before the next. A counter of the blocks on the current page decides when a header or a
 * form feed is due.
 */
#include "taxforms/yearend/earnings_report.h"

#include "frame/numbers.h"
#include "frame/screen.h"

namespace payroll {

namespace {

// Nine fields of 10 characters, one for each value of an EarningsRow; with the 13-character labels
// a row is 103 wide.
constexpr std::string_view kRowPicture =
    "  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##  #####.##";

std::string RowLine(std::string_view label, const EarningsRow& row) {
  std::string line;
  line.reserve(label.size() + kRowPicture.size());
  line += label;
  AppendPicture(line, kRowPicture, std::span<const double>(row));
  return line;
}

}  // namespace

EarningsFigures EarningsOf(const YtdRecord& y) {
  EarningsFigures f;
  for (std::size_t q = 0; q < 4; ++q) {
    // The order must match the column headings in EarningsBlockLines, since the values are placed
    // by position alone.
    f.rows[q] = {Amount(y.GrossQ[q]),    Amount(y.FederalTaxQ[q]), Amount(y.FicaQ[q]),
                 Amount(y.StateTaxQ[q]), Amount(y.SdiQ[q]),        Amount(y.TipsQ[q]),
                 Amount(y.MealsQ[q]),    Amount(y.FutaWagesQ[q]),  Amount(y.SuiWagesQ[q])};
  }
  // The year row is taken from the stored year-to-date fields, not summed from the quarters.
  f.rows[4] = {Amount(y.GrossYtd),    Amount(y.FederalTaxYtd), Amount(y.FicaYtd),
               Amount(y.StateTaxYtd), Amount(y.SdiYtd),        Amount(y.TipsYtd),
               Amount(y.MealsYtd),    Amount(y.FutaWagesYtd),  Amount(y.SuiWagesYtd)};
  return f;
}

std::vector<std::string> EarningsHeaderLines(const CommonBlock& common) {
  return {Blanks(45) + common.CompanyName, Blanks(45) + common.CompanyAddress1,
          Blanks(45) + "QUARTER & YTD EARNINGS REPORT", "", ""};
}

std::vector<std::string> EarningsBlockLines(const EmployeeRecord& e, const EarningsFigures& f) {
  std::vector<std::string> lines;
  lines.reserve(10);
  lines.push_back(Joined({"         EMPLOYEE NUMBER: ", e.EmployeeNumber, "  ",
                          TrimRight(e.FirstName), " ", e.MiddleInitial, " ", e.LastName}));
  // MMDDYYYY; a day of two blanks is an employee still employed.
  const std::string_view date = e.TerminationDate;
  // "03151989" has the day "15" and prints as 03-15-1989.
  const std::string_view day = date.substr(2, 2);
  if (day != "  ") {
    lines.push_back(
        Joined({"    TERMINATED:  ", date.substr(0, 2), "-", day, "-", date.substr(4, 4)}));
  } else {
    // An empty line stands in for the termination date, keeping the block at 10 lines and the page
    // length constant.
    lines.emplace_back();
  }
  lines.emplace_back();
  lines.emplace_back(
      "                  GROSS       FWT      FICA       SWT       SDI      TIPS      MEALS     "
      "FUTA       SUI   ");
  static constexpr std::array<std::string_view, 4> kQuarters = {
      "           Q1", "           Q2", "           Q3", "           Q4"};
  for (std::size_t q = 0; q < 4; ++q) lines.push_back(RowLine(kQuarters[q], f.rows[q]));
  lines.push_back(RowLine("          YTD", f.rows[4]));
  lines.emplace_back();
  return lines;
}

void PrintEarningsReport(ReportIo& io) {
  UseNormal(io.screen, io.colors);
  io.screen.Clear();
  ShowCentred(io.screen, 12, "PRINTING YTD EARNINGS REPORT, PLEASE WAIT...");

  // Read whole before the printer is opened: a damaged file stops the
  // report before paper is used.
  const RecordPairs records = ReadAllYtdRecords(io.files);

  OpenReportPrinter(io);
  io.printer.Print(io.common.CompressedPitch);
  int row = 0;
  for (long n = 1; n <= records.count(); ++n) {
    const EmployeeYear r = records.Pair(n);
    // The header waits for a record to follow it, so a count that fills its last page exactly
    // leaves no page with a header alone.
    if (row == 0) PrintLines(io.printer, EarningsHeaderLines(io.common));
    PrintLines(io.printer, EarningsBlockLines(r.employee, EarningsOf(r.ytd)));
    if (++row == kEarningsBlocksPerPage) {
      row = 0;
      io.printer.FormFeed();
    }
  }
  // Sent even when there were no records, so the printer is not left in compressed pitch.
  io.printer.Print(io.common.NormalPitch);
  // 13 records end with row at 1 and need this feed; after 12 the loop has already fed the page,
  // and another would waste a sheet.
  if (row != 0) io.printer.FormFeed();
  io.printer.Close();
}

}  // namespace payroll
