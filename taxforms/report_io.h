// What every report of taxforms works with: the common block, the screen,
// the keys, the error trap, the report printer and the company files; the
// employee walk; the printer opening with its probe; the forms alignment
// dialogue of the forms printed on pre-printed stock (DE-3B, W-2, 1099).
//
// taxforms only reads the company files (it creates the tax deposit
// accumulator file when it is missing, at start). Its report lines carry
// no margin: ReportMargin belongs to the payroll run.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/emp.h"
#include "files/record_file.h"
#include "files/ytd.h"
#include "frame/colors.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"

namespace payroll {

// The employee master record and the year-to-date record of one record
// number.
struct EmployeeYear {
  long record = 0;  // from 1
  EmployeeRecord employee;
  YtdRecord ytd;
};

// The records the reports of one program run have read. The company files
// do not change while taxforms runs, so the first report that needs them
// reads them and every later one works on the same records: the W-3 sums
// exactly the W-2 forms printed before it.
struct RecordsRead {
  long count = -1;  // of `employees`
  std::optional<std::vector<EmployeeYear>> employees;
};

// Records 1 to count of the employee master and the year-to-date file as
// they are stored, each file read whole with one call; a pair is decoded
// when it is asked for. A report that walks the records once keeps them
// so, in a fifth of the memory of the decoded records.
class RecordPairs {
 public:
  // Both files hold at least count records.
  RecordPairs(const RecordFile& emp, const RecordFile& ytd, long count);
  long count() const { return count_; }
  // Pair n, from 1 to count.
  EmployeeYear Pair(long n) const;
  // Every pair, decoded.
  std::vector<EmployeeYear> All() const;

 private:
  long count_;
  std::size_t employee_length_;
  std::size_t ytd_length_;
  std::string employees_;
  std::string ytd_;
};

struct ReportIo {
  const CommonBlock& common;
  const Colors& colors;
  Screen& screen;
  Keyboard& keys;
  ErrorTrap& trap;
  Printer& printer;  // the report printer (file 8), 140 columns
  const CompanyFiles& files;
  long employee_count = 0;  // control record 1 as read at start
  RecordsRead read = {};
};

// Records 1 to count of the employee master and the year-to-date file,
// record number for record number. Both files are read whole before a
// report prints anything: a file holding fewer records than the count is
// refused (PayrollError err::kBadFileData naming the file and the count).
std::vector<EmployeeYear> ReadEmployeeYears(const CompanyFiles& files, long count);

// Every record of the year-to-date file (its length in whole records; a
// trailing part of a record is left out), each with the employee master
// record of the same number, read whole. An employee master shorter than
// that is refused like a short file above. The earnings report, which reads
// them, runs once a program run.
RecordPairs ReadAllYtdRecords(const CompanyFiles& files);

// Records 1 to count for the reports, read by the first report of the
// program run that asks for them (with the errors above) and kept for the
// later ones. A count other than the one read before (the control record
// changed) reads the files again.
const std::vector<EmployeeYear>& EmployeeYears(ReportIo& io, long count);

// Opens the report printer and probes it: no report starts before the
// printer takes output. A screen that holds its drawing is sent out first.
void OpenReportPrinter(ReportIo& io);

// The alignment dialogue of a form on pre-printed stock. The printer is
// open. Shows the load request on row 19 and "to align forms or 'P' to
// print..." on row 20 with a blinking block after it; every key but P or p
// prints the test page (which ends with its form feed) and waits again. P
// clears both rows, sends the screen out and returns.
void FormsAlignment(ReportIo& io, std::string_view load_request,
                    const std::function<void(Printer&)>& test_page);

// Pages are made as the lines of a LineBlock (frame/printer.h), as payrun
// makes its pages, and printed with Printer::PrintLines.
//
// The lines, then the form feed that ends the page.
void PrintPage(Printer& printer, const LineBlock& lines);
// A report of one page on plain paper: the printer opened and probed, the
// page, the printer closed.
void PrintPlainPage(ReportIo& io, const LineBlock& lines);
// Forms on continuous stock, three to the printer page: the printer opened
// and probed, the alignment dialogue with its test page, every form, a form
// feed when the last printer page is only partly used, the printer closed.
// With no form to print the dialogue still runs and nothing follows it.
// Form k (from 0 to forms - 1) is made by add_form_lines into an empty
// block as it is printed.
void PrintFormsOnStock(ReportIo& io, std::string_view load_request, const LineBlock& test_page,
                       std::size_t forms,
                       const std::function<void(LineBlock&, std::size_t)>& add_form_lines);

// The value of a text-number field of the files (blank reads 0).
double Amount(std::string_view text);
// An amount kept as a single (the deduction accumulators) at its whole
// cents: 1234.56 is held as 1234.560059, which summed over many employees
// could move a cent.
double Amount(float single);

// The quarter's end as the forms print it: " 03/31/89" for quarter 1,
// " 06/30/89", " 09/30/89", " 12/31/89" (the year from TaxYear).
std::string QuarterEndText(int quarter);

}  // namespace payroll
