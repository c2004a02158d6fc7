/*
 * Works out a quarter's state wage and tax totals from the employee records and prints them as a
 * one-page return, followed by separate wage listing pages when the return's own listing area is
 * too small. One pass over the records yields the figures for both forms, so their totals and
 * listing come from the same data. Page functions append text to a LineBlock, and print functions
 * send those blocks to the printer. PrintDe3 sets the order: check the quarter, read, compute,
 * print the return, then align and print the listing forms.
 */
#include "taxforms/de3.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "frame/dates.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

// Indexed by QuarterIndex, so the order must stay first to fourth quarter. The dates are literal
// text and are not worked out from the quarter.
constexpr std::array<std::string_view, 4> kQuarterLines = {
    "   Qtr ended  03/31/89    Due  04/01/1989      Mail by    04/30/89        89  1",
    "   Qtr ended  06/30/89    Due  07/01/1989      Mail by    07/31/89        89  2",
    "   Qtr ended  09/30/89    Due  10/01/1989      Mail by    10/31/89        89  3",
    "   Qtr ended  12/31/89    Due  01/01/1990      Mail by    01/31/90        89  4",
};

constexpr std::string_view kLoadRequest = "Please load DE-3B forms into printer, and press any key";

// The state account number line with the mark in box 1, where the fifth
// line of every DE-3B page stands.
std::string AccountLine(const CommonBlock& common) {
  return Blanks(12) + common.StateId + Blanks(8) + "X";
}

// The head of DE-3B page `page` of `pages`: the account line, the company,
// the quarter, on the first page with the count of pages and the M3 total.
void AddDe3bHeaderLines(LineBlock& lines, const CommonBlock& common, const De3Figures& f,
                        long page, long pages) {
  // Four empty lines put the account line fifth, the same place as on the alignment test page. A
  // change here must be made in AddDe3bTestPageLines too, or the alignment no longer fits the real
  // pages.
  lines.AddEmpty(4);
  lines.Add(AccountLine(common));
  lines.AddEmpty();
  for (const std::string* text : {&common.CompanyName, &common.CompanyAddress1,
                                  &common.CompanyAddress2, &common.CompanyAddress3})
    lines.Add(" " + *text);
  lines.AddEmpty(6);
  // This refers to the line still being built; the appended pieces become one printed line only at
  // EndLine.
  std::string& line = lines.text();
  line += Blanks(5);
  line += QuarterEndText(f.quarter);
  if (page == 1) {
    AppendPicture(line, "                    ###", {static_cast<double>(pages)});
    AppendPicture(line, "         ########,.##", {f.M3Total()});
  }
  lines.EndLine();
  lines.AddEmpty(3);
}

}  // namespace

// With a base of 20,000, for example, a quarter's gross of 5,000 that brings the year to 23,000 is
// 3,000 over, so 2,000 is taxable. A further 5,000 in the next quarter is 8,000 over, and the
// negative result becomes 0.
double DiTaxableWages(const YtdRecord& y, int quarter) {
  const std::size_t q = QuarterIndex(quarter);
  const double gross = Amount(y.GrossQ[q]);
  double through = Amount(y.GrossYtd);
  // GrossYtd covers the whole year to date, so the later quarters are taken off again. A return
  // for quarter 2 is then not affected by wages already recorded for quarters 3 and 4.
  for (std::size_t k = q + 1; k < 4; ++k) through -= Amount(y.GrossQ[k]);
  if (through <= kSdiWageBase) return gross;
  const double taxable = gross - (through - kSdiWageBase);
  return taxable < 0 ? 0 : taxable;
}

double WeeksWorked(const YtdRecord& y, int quarter) {
  const double weeks = Amount(y.WeeksQ[QuarterIndex(quarter)]);
  return weeks > 13 ? 13 : weeks;
}

De3Figures De3FiguresOf(const CommonBlock& common, const std::vector<EmployeeYear>& employees,
                        int quarter) {
  const std::size_t q = QuarterIndex(quarter);
  De3Figures f;
  f.quarter = quarter;
  for (const EmployeeYear& ey : employees) {
    const EmployeeRecord& e = ey.employee;
    const YtdRecord& y = ey.ytd;
    const double gross = Amount(y.GrossQ[q]);
    // Skipped employees enter no total at all, not even state tax or UI wages recorded for the
    // quarter.
    if (gross == 0 || e.ContractorFlag == "1") continue;
    f.total_wages += gross;
    f.state_tax += Amount(y.StateTaxQ[q]);
    f.ui_wages += Amount(y.SuiWagesQ[q]);
    f.plan_deduction_3 += Amount(y.Deduction3Q[q]);
    f.plan_deduction_4 += Amount(y.Deduction4Q[q]);
    if (e.SdiFlag == "Y") {
      f.di_wages += DiTaxableWages(y, quarter);
      f.listed.push_back({e.Ssn, e.FirstName, e.LastName, WeeksWorked(y, quarter), gross});
    } else if (e.SdiFlag == "N") {
      f.exempt_wages += gross;
    }
  }
  // Whether a deduction counts depends on its company-wide name, not on the employee, so the sums
  // are gathered first and dropped here. LineB can then subtract both without a test.
  if (!IsPlanDeduction(common.DeductionName3)) f.plan_deduction_3 = 0;
  if (!IsPlanDeduction(common.DeductionName4)) f.plan_deduction_4 = 0;
  return f;
}

void AppendListing(std::string& line, const ListedEmployee& e, std::string_view picture) {
  line += SsnText(e.ssn);
  line += Blanks(4);
  // An empty first name leaves just the period and blank, since substr(0, 1) of an empty string is
  // empty and does not throw.
  line += e.first_name.substr(0, 1);
  line += ". ";
  line += e.last_name;
  AppendPicture(line, picture, {e.weeks, e.wages});
}

void AddDe3PageLines(LineBlock& lines, const CommonBlock& common, const De3Figures& f) {
  const std::size_t q = QuarterIndex(f.quarter);
  const double ui = f.ui_wages;
  const double sui = common.SuiRate * ui;
  const double training = common.TrainingTaxRate * ui;
  const double di = kSdiRateSingle * f.di_wages;

  lines.AddEmpty();
  lines.Add("                       DE-3 Quarterly Contribution Return");
  lines.Add("                                  (Facsimile)");
  lines.AddEmpty(3);
  lines.Add("                                                                          YR QTR");
  lines.Add(kQuarterLines[q]);
  lines.AddEmpty(2);
  lines.Add(Blanks(26) + common.StateId);
  lines.AddEmpty();
  lines.Add(Blanks(5) + common.CompanyName);
  lines.Add(Blanks(5) + common.CompanyAddress1 + Blanks(7) + "Employer acct #");
  lines.Add(Blanks(5) + common.CompanyAddress2 + Blanks(7) + common.StateId);
  lines.Add(Blanks(5) + common.CompanyAddress3);
  lines.AddEmpty(7);
  std::string& text = lines.text();
  // Fills one picture with its values in order, ends the line and adds an empty one, giving the
  // form its double spacing. Line J is written without it because a different gap follows.
  const auto line = [&](std::string_view picture, std::initializer_list<double> values) {
    AppendPicture(text, picture, values);
    lines.EndLine();
    lines.AddEmpty();
  };
  line("   B. TOTAL WAGES IN SUBJECT EMPLOYMENT                       B   ########,.##", {f.LineB()});
  line("   C. UI TAXABLE WAGES  #######                               C   ########,.##", {kSuiWageBase, ui});
  line("   D. DI taxable wages  #######                               D   ########,.##", {kSdiWageBase, f.di_wages});
  // The rates are held as fractions and multiplied by 100 for the percent picture: 0.025 prints as
  // 2.5%.
  line("   E. UI contributions   #.#%                                 E   ########,.##", {100 * common.SuiRate, sui});
  line("  E1. Training tax       #.#%                                 E1  ########,.##", {100 * common.TrainingTaxRate, training});
  line("   F. DI    #.#%        ########,.##   Less (deposits)        F3  ########,.##", {100 * kSdiRateSingle, di, di});
  line("   G. California PIT    ########,.##   Less (deposits)        G3  ########,.##", {f.state_tax, f.state_tax});
  AppendPicture(text, "   J. Taxes due this quarter                                  J   ########,.##",
                {sui + training + di + f.state_tax});
  lines.EndLine();
  lines.AddEmpty(4);
  lines.Add("                 Social Security  Employee Name            Weeks         Wages");
  lines.Add("                 Account number    First, Last             Worked        Paid");
  lines.AddEmpty();
  // The listing area is 16 lines, empty when the DE-3B forms carry the listing.
  if (f.ListedCount() > kDe3Rows) {
    lines.AddEmpty(2 * kDe3Rows);
  } else {
    for (const ListedEmployee& e : f.listed) {
      text += Blanks(20);
      AppendListing(text, e, "       ##     #######,.##");
      lines.EndLine();
      lines.AddEmpty();
    }
    // Each employee takes two lines, so three use 6 and 10 empty ones follow. The total of 16
    // keeps the M3 line at the same height on the page.
    lines.AddEmpty(static_cast<std::size_t>(2 * (kDe3Rows - f.ListedCount())));
  }
  AppendPicture(text, "                     M3 Total of this page or of DE-3B's attached ########,.##",
                {f.M3Total()});
  lines.EndLine();
}

void PrintDe3Page(Printer& printer, const CommonBlock& common, const De3Figures& f) {
  LineBlock lines;
  AddDe3PageLines(lines, common, f);
  // The M3 line, the last, stands at the foot of the form without a line end.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) printer.PrintLine(lines[k]);
  printer.Print(lines[lines.size() - 1]);
  printer.FormFeed();
}

void AddDe3bTestPageLines(LineBlock& lines, const CommonBlock& common) {
  lines.AddEmpty(4);
  lines.Add(AccountLine(common));
  lines.AddEmpty();
  lines.Add("WHEN YOUR EMPLOYER ACCOUNT");
  lines.Add("NUMBER IS PROPERLY PRINTED");
  lines.Add("IN BOX B, AND BOX 1 IS");
  lines.Add("CHECKED, PRESS 'P' TO PRINT");
  lines.Add("DE-3B(S).");
}

// Integer division rounded up: 20 employees give 39 / 20 = 1 page, 21 give 40 / 20 = 2, and none
// give 0.
long De3bPages(const De3Figures& f) { return (f.ListedCount() + kDe3bRows - 1) / kDe3bRows; }

// `page` counts from 1 and must not exceed De3bPages, or the row count is no longer positive. With
// 25 listed, page 2 starts at index 20 and holds 5 rows, followed by 30 empty lines in place of
// the 15 missing rows.
void AddDe3bPageLines(LineBlock& lines, const CommonBlock& common, const De3Figures& f, long page) {
  const long pages = De3bPages(f);
  const long first = (page - 1) * kDe3bRows;
  const long rows = std::min(kDe3bRows, f.ListedCount() - first);
  AddDe3bHeaderLines(lines, common, f, page, pages);
  // Sums this page's rows only, unlike the M3 total in the first page's head, which covers the
  // whole return.
  double page_total = 0;
  std::string& text = lines.text();
  for (long k = first; k < first + rows; ++k) {
    const ListedEmployee& e = f.listed[static_cast<std::size_t>(k)];
    text += ' ';
    AppendListing(text, e, "       ##      #######,.##");
    lines.EndLine();
    lines.AddEmpty();
    page_total += e.wages;
  }
  // A part-filled last page: its footer stands four columns further right,
  // and no empty line follows it.
  const bool full = rows == kDe3bRows;
  if (!full) lines.AddEmpty(static_cast<std::size_t>(2 * (kDe3bRows - rows)));
  text += Blanks(full ? 49 : 53);
  AppendPicture(text, "#######,.##", {page_total});
  lines.EndLine();
  text += Blanks(full ? 69 : 73);
  AppendPicture(text, "###", {static_cast<double>(page)});
  lines.EndLine();
  if (full) lines.AddEmpty();
}

// With no listed employees the loop does not run and only the closing form feed is sent; PrintDe3
// avoids this by calling it only for more than eight.
void PrintDe3bPages(Printer& printer, const CommonBlock& common, const De3Figures& f) {
  LineBlock lines;  // each page's, one after the other
  for (long page = 1; page <= De3bPages(f); ++page) {
    if (page > 1) printer.FormFeed();
    // The block is reused, so without this each page would print the earlier pages again.
    lines.Clear();
    AddDe3bPageLines(lines, common, f, page);
    printer.PrintLines(lines);
  }
  printer.FormFeed();
}

void PrintDe3(ReportIo& io, int quarter) {
  QuarterIndex(quarter);  // a quarter outside 1 to 4 is refused before anything is read
  // Read whole before the printer is opened; the DE-3B forms list the same
  // records the DE-3 counted.
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.employee_count);
  const De3Figures figures = De3FiguresOf(io.common, employees, quarter);

  OpenReportPrinter(io);
  PrintDe3Page(io.printer, io.common, figures);
  // Closed here because the DE-3B goes on different forms: the printer is opened anew and the
  // operator is asked to load them.
  io.printer.Close();
  if (figures.ListedCount() <= kDe3Rows) return;

  OpenReportPrinter(io);
  LineBlock test_page;
  AddDe3bTestPageLines(test_page, io.common);
  // The test page is built once and passed as a callback, which leaves its printing to the
  // alignment dialogue. The real pages follow only after that call returns.
  FormsAlignment(io, kLoadRequest, [&](Printer& printer) { PrintPage(printer, test_page); });
  PrintDe3bPages(io.printer, io.common, figures);
  io.printer.Close();
}

}  // namespace payroll
