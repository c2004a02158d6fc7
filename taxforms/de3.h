// The California DE-3 quarterly contribution return and, when more than
// eight employees are to be listed, the DE-3B wage listing forms.
//
// The figures are pure: DE3FiguresOf from the employee master and
// year-to-date records and the common block; the pages are printed from
// them.
#pragma once

#include <string>
#include <vector>

#include "files/ytd.h"
#include "frame/common.h"
#include "frame/printer.h"
#include "taxforms/report_io.h"

namespace payroll {

// Employees the DE-3 itself can list, and rows of a DE-3B page.
inline constexpr long kDe3Rows = 8;
inline constexpr long kDe3bRows = 20;

// The DI taxable wages of the quarter: its gross, less what the gross
// through the end of the quarter lies above the DI wage limit (never below
// zero).
double DiTaxableWages(const YtdRecord& ytd, int quarter);

// Weeks worked in the quarter as listed: at most 13.
double WeeksWorked(const YtdRecord& ytd, int quarter);

// One employee of the wage listing.
struct ListedEmployee {
  std::string ssn;        // 9 digits as stored
  std::string first_name;
  std::string last_name;  // 15 characters as stored
  double weeks = 0;       // at most 13
  double wages = 0;       // GrossQ of the quarter
};

struct De3Figures {
  int quarter = 1;
  double total_wages = 0;       // reported employees: paid in the quarter, not contractors
  double state_tax = 0;
  double ui_wages = 0;
  double plan_deduction_3 = 0;  // zero unless the deduction's name holds "401"
  double plan_deduction_4 = 0;
  double di_wages = 0;          // listed employees only
  double exempt_wages = 0;      // reported employees with SdiFlag "N"
  std::vector<ListedEmployee> listed;  // reported employees with SdiFlag "Y", in record order

  double LineB() const { return total_wages - plan_deduction_4 - plan_deduction_3; }
  // The total wages of the listing.
  double M3Total() const { return total_wages - exempt_wages; }
  long ListedCount() const { return static_cast<long>(listed.size()); }
};

// An employee whose SdiFlag is neither "Y" nor "N" counts in lines B, C, G
// and in the M3 total, is not listed, and adds nothing to line D.
De3Figures De3FiguresOf(const CommonBlock& common, const std::vector<EmployeeYear>& employees,
                        int quarter);

// The listing line of an employee after its leading blanks, added to
// `line`: the social security number, the first initial and last name,
// then weeks and wages in the form's picture.
void AppendListing(std::string& line, const ListedEmployee& e, std::string_view picture);

// The lines of the DE-3 page, the last the M3 line, which the page prints
// without a line end before its form feed.
void AddDe3PageLines(LineBlock& lines, const CommonBlock& common, const De3Figures& f);
// The DE-3 page, ending with the M3 line and its form feed.
void PrintDe3Page(Printer& printer, const CommonBlock& common, const De3Figures& f);

// The DE-3B alignment test page, before its form feed.
void AddDe3bTestPageLines(LineBlock& lines, const CommonBlock& common);

// The DE-3B pages of the listing, 20 employees to a page, and the lines of
// page `page` (1 to De3bPages) with its total and number.
long De3bPages(const De3Figures& f);
void AddDe3bPageLines(LineBlock& lines, const CommonBlock& common, const De3Figures& f, long page);
// Every DE-3B page, a form feed between two and after the last.
void PrintDe3bPages(Printer& printer, const CommonBlock& common, const De3Figures& f);

// The DE-3 of the quarter, then the DE-3B forms (after their alignment
// dialogue) when the DE-3 cannot hold the listing. Opens and closes the
// report printer for each.
void PrintDe3(ReportIo& io, int quarter);

}  // namespace payroll
