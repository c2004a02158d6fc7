/*
 * Reads the employee master and the year-to-date file in step and takes finished pages to the
 * report printer. Records are either kept as stored text in a RecordPairs and decoded pair by
 * pair, or decoded into a vector that EmployeeYears keeps in io.read for later reports. Both ways
 * check the file lengths before a RecordPairs is built. Printing begins with OpenReportPrinter,
 * followed by the alignment dialogue for stock forms, the lines, any form feed and Close.
 */
#include "taxforms/report_io.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "files/record_file.h"
#include "frame/chain.h"
#include "frame/dates.h"
#include "frame/numbers.h"

namespace payroll {

namespace {

void RequireRecords(const RecordFile& file, long count) {
  if (file.Records() < count) {
    throw PayrollError(err::kBadFileData,
                       "file " + file.name() + " holds " + std::to_string(file.Records()) +
                           " records, fewer than the " + std::to_string(count) +
                           " employees of the control file");
  }
}

}  // namespace

// A negative count is taken as 0. With 0 nothing is read, so Pair throws for every number and All
// gives an empty vector.
RecordPairs::RecordPairs(const RecordFile& emp, const RecordFile& ytd, long count)
    : count_(std::max(count, 0L)),
      employee_length_(emp.record_length()),
      ytd_length_(ytd.record_length()) {
  if (count_ == 0) return;
  employees_ = emp.ReadRecords(1, count_);
  ytd_ = ytd.ReadRecords(1, count_);
}

EmployeeYear RecordPairs::Pair(long n) const {
  // The range check must come before the cast: n = 0 would otherwise become a huge index.
  if (n < 1 || n > count_)
    throw std::out_of_range("pair " + std::to_string(n) + " of " + std::to_string(count_));
  const std::size_t i = static_cast<std::size_t>(n - 1);
  // Views let substr cut a record out without copying it. With a record length of 100, pair 3
  // starts at offset 200.
  const std::string_view employees = employees_, ytd = ytd_;
  return {n, DecodeEmployee(employees.substr(i * employee_length_, employee_length_)),
          DecodeYtd(ytd.substr(i * ytd_length_, ytd_length_))};
}

std::vector<EmployeeYear> RecordPairs::All() const {
  // Each pair is decoded straight into its place: the conversion makes it
  // where emplace_back constructs it, with no temporary to move from.
  struct Decoded {
    const RecordPairs& pairs;
    long n;
    operator EmployeeYear() const { return pairs.Pair(n); }
  };
  std::vector<EmployeeYear> out;
  // The constructor keeps count_ from being negative, so the cast cannot wrap.
  out.reserve(static_cast<std::size_t>(count_));
  for (long n = 1; n <= count_; ++n) out.emplace_back(Decoded{*this, n});
  return out;
}

std::vector<EmployeeYear> ReadEmployeeYears(const CompanyFiles& files, long count) {
  RecordFile emp = files.Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly);
  RecordFile ytd = files.Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly);
  RequireRecords(emp, count);
  RequireRecords(ytd, count);
  return RecordPairs(emp, ytd, count).All();
}

// The length of the year-to-date file sets the count here, not the control file. The result holds
// its own text, so it outlives both file objects.
RecordPairs ReadAllYtdRecords(const CompanyFiles& files) {
  RecordFile emp = files.Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly);
  RecordFile ytd = files.Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly);
  long count = ytd.Records();
  if (emp.Records() < count) {
    throw PayrollError(err::kBadFileData,
                       "file " + emp.name() + " holds " + std::to_string(emp.Records()) +
                           " records, fewer than the " + std::to_string(count) +
                           " records of " + ytd.name());
  }
  return RecordPairs(emp, ytd, count);
}

// The reference holds until a call with another count replaces the vector.
const std::vector<EmployeeYear>& EmployeeYears(ReportIo& io, long count) {
  RecordsRead& read = io.read;
  if (!read.employees || read.count != count) {
    read.employees = ReadEmployeeYears(io.files, count);
    // Set only after the read has succeeded: if it throws, the old vector and its count still
    // belong together.
    read.count = count;
  }
  return *read.employees;
}

void OpenReportPrinter(ReportIo& io) {
  // What the screen says goes out before the printing, which takes a
  // printer its time.
  io.screen.Flush();
  io.printer.Open();
  io.printer.Probe();
}

void FormsAlignment(ReportIo& io, std::string_view load_request,
                    const std::function<void(Printer&)>& test_page) {
  static constexpr std::string_view kPrompt = "to align forms or 'P' to print...";
  for (;;) {
    UseHighlight(io.screen, io.colors);
    ShowCentred(io.screen, 19, load_request);
    ShowCentred(io.screen, 20, kPrompt);
    UseHighlight(io.screen, io.colors, /*blinking=*/true);
    io.screen.Print("\xDB");
    // Back to normal before the wait, so that the blanks clearing both rows after P are drawn in
    // normal colours.
    UseNormal(io.screen, io.colors);
    KeyPress key = io.keys.WaitKey();
    if (key.text == "P" || key.text == "p") break;
    test_page(io.printer);
  }
  const std::string blanks(78, ' ');
  ShowCentred(io.screen, 19, blanks);
  ShowCentred(io.screen, 20, blanks);
  io.screen.Flush();
}

void PrintPage(Printer& printer, const LineBlock& lines) {
  printer.PrintLines(lines);
  printer.FormFeed();
}

void PrintPlainPage(ReportIo& io, const LineBlock& lines) {
  OpenReportPrinter(io);
  PrintPage(io.printer, lines);
  io.printer.Close();
}

void PrintFormsOnStock(ReportIo& io, std::string_view load_request, const LineBlock& test_page,
                       std::size_t forms,
                       const std::function<void(LineBlock&, std::size_t)>& add_form_lines) {
  static constexpr std::size_t kFormsPerPage = 3;
  OpenReportPrinter(io);
  FormsAlignment(io, load_request, [&](Printer& p) { PrintPage(p, test_page); });
  LineBlock lines;  // each form's, one after the other
  for (std::size_t k = 0; k < forms; ++k) {
    lines.Clear();
    add_form_lines(lines, k);
    io.printer.PrintLines(lines);
  }
  // Forms follow each other with no feed between them, so three forms' lines must fill a page
  // exactly. 7 forms leave one on the last page and need the feed; 6 or 0 do not.
  if (forms % kFormsPerPage != 0) io.printer.FormFeed();
  io.printer.Close();
}

double Amount(std::string_view text) { return ReadNumber(text); }
double Amount(float single) { return RoundCents(static_cast<double>(single)); }

std::string QuarterEndText(int quarter) {
  static constexpr std::array<std::string_view, 4> kEnds = {" 03/31/", " 06/30/", " 09/30/",
                                                             " 12/31/"};
  // Quarter 2 with a TaxYear ending in 89 gives " 06/30/89". TaxYear needs at least two
  // characters, or substr throws.
  return std::string(kEnds[QuarterIndex(quarter)]) +
         std::string(TaxYear.substr(TaxYear.size() - 2));
}

}  // namespace payroll
