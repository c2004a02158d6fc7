#include "taxforms/de3.h"

#include <array>
#include <string_view>

#include "frame/dates.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

constexpr std::array<std::string_view, 4> kQuarterLines = {
    "   Qtr ended  03/31/89    Due  04/01/1989      Mail by    04/30/89        89  1",
    "   Qtr ended  06/30/89    Due  07/01/1989      Mail by    07/31/89        89  2",
    "   Qtr ended  09/30/89    Due  10/01/1989      Mail by    10/31/89        89  3",
    "   Qtr ended  12/31/89    Due  01/01/1990      Mail by    01/31/90        89  4",
};

constexpr std::string_view kLoadRequest = "Please load DE-3B forms into printer, and press any key";

void EmptyLines(Printer& printer, long n) {
  for (long i = 0; i < n; ++i) printer.PrintLine();
}

// The state account number line with the mark in box 1, where the fifth
// line of every DE-3B page stands.
std::string AccountLine(const CommonBlock& common) {
  return Blanks(12) + common.StateId + Blanks(8) + "X";
}

void PrintDe3bHeader(Printer& printer, const CommonBlock& common, const De3Figures& f, long page,
                     long pages) {
  if (page > 1) printer.FormFeed();
  EmptyLines(printer, 4);
  printer.PrintLine(AccountLine(common));
  printer.PrintLine();
  for (const std::string* text : {&common.CompanyName, &common.CompanyAddress1,
                                  &common.CompanyAddress2, &common.CompanyAddress3})
    printer.PrintLine(" " + *text);
  EmptyLines(printer, 6);
  std::string quarter_line = Blanks(5) + QuarterEndText(f.quarter);
  if (page == 1) {
    quarter_line += Picture("                    ###", {static_cast<double>(pages)}) +
                    Picture("         ########,.##", {f.M3Total()});
  }
  printer.PrintLine(quarter_line);
  EmptyLines(printer, 3);
}

}  // namespace

double DiTaxableWages(const YtdRecord& y, int quarter) {
  const std::size_t q = QuarterIndex(quarter);
  const double gross = Amount(y.GrossQ[q]);
  double through = Amount(y.GrossYtd);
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
  if (!IsPlanDeduction(common.DeductionName3)) f.plan_deduction_3 = 0;
  if (!IsPlanDeduction(common.DeductionName4)) f.plan_deduction_4 = 0;
  return f;
}

std::string ListingLine(const ListedEmployee& e, std::string_view picture) {
  return SsnText(e.ssn) + Blanks(4) + e.first_name.substr(0, 1) + ". " + e.last_name +
         Picture(picture, {e.weeks, e.wages});
}

void PrintDe3Page(Printer& printer, const CommonBlock& common, const De3Figures& f) {
  const std::size_t q = QuarterIndex(f.quarter);
  const double ui = f.ui_wages;
  const double sui = common.SuiRate * ui;
  const double training = common.TrainingTaxRate * ui;
  const double di = kSdiRateSingle * f.di_wages;

  printer.PrintLine();
  printer.PrintLine("                       DE-3 Quarterly Contribution Return");
  printer.PrintLine("                                  (Facsimile)");
  EmptyLines(printer, 3);
  printer.PrintLine("                                                                          YR QTR");
  printer.PrintLine(kQuarterLines[q]);
  EmptyLines(printer, 2);
  printer.PrintLine(Blanks(26) + common.StateId);
  printer.PrintLine();
  printer.PrintLine(Blanks(5) + common.CompanyName);
  printer.PrintLine(Blanks(5) + common.CompanyAddress1 + Blanks(7) + "Employer acct #");
  printer.PrintLine(Blanks(5) + common.CompanyAddress2 + Blanks(7) + common.StateId);
  printer.PrintLine(Blanks(5) + common.CompanyAddress3);
  EmptyLines(printer, 7);
  const auto line = [&printer](std::string_view picture, std::initializer_list<double> values) {
    printer.PrintLine(Picture(picture, values));
    printer.PrintLine();
  };
  line("   B. TOTAL WAGES IN SUBJECT EMPLOYMENT                       B   ########,.##", {f.LineB()});
  line("   C. UI TAXABLE WAGES  #######                               C   ########,.##", {kSuiWageBase, ui});
  line("   D. DI taxable wages  #######                               D   ########,.##", {kSdiWageBase, f.di_wages});
  line("   E. UI contributions   #.#%                                 E   ########,.##", {100 * common.SuiRate, sui});
  line("  E1. Training tax       #.#%                                 E1  ########,.##", {100 * common.TrainingTaxRate, training});
  line("   F. DI    #.#%        ########,.##   Less (deposits)        F3  ########,.##", {100 * kSdiRateSingle, di, di});
  line("   G. California PIT    ########,.##   Less (deposits)        G3  ########,.##", {f.state_tax, f.state_tax});
  printer.PrintLine(Picture("   J. Taxes due this quarter                                  J   ########,.##",
                            {sui + training + di + f.state_tax}));
  EmptyLines(printer, 4);
  printer.PrintLine("                 Social Security  Employee Name            Weeks         Wages");
  printer.PrintLine("                 Account number    First, Last             Worked        Paid");
  printer.PrintLine();
  // The listing area is 16 lines, empty when the DE-3B forms carry the listing.
  if (f.ListedCount() > kDe3Rows) {
    EmptyLines(printer, 2 * kDe3Rows);
  } else {
    for (const ListedEmployee& e : f.listed) {
      printer.PrintLine(Blanks(20) + ListingLine(e, "       ##     #######,.##"));
      printer.PrintLine();
    }
    EmptyLines(printer, 2 * (kDe3Rows - f.ListedCount()));
  }
  printer.Print(Picture("                     M3 Total of this page or of DE-3B's attached ########,.##",
                        {f.M3Total()}));
  printer.FormFeed();
}

void PrintDe3bTestPage(Printer& printer, const CommonBlock& common) {
  EmptyLines(printer, 4);
  printer.PrintLine(AccountLine(common));
  printer.PrintLine();
  printer.PrintLine("WHEN YOUR EMPLOYER ACCOUNT");
  printer.PrintLine("NUMBER IS PROPERLY PRINTED");
  printer.PrintLine("IN BOX B, AND BOX 1 IS");
  printer.PrintLine("CHECKED, PRESS 'P' TO PRINT");
  printer.PrintLine("DE-3B(S).");
  printer.FormFeed();
}

void PrintDe3bPages(Printer& printer, const CommonBlock& common, const De3Figures& f) {
  const long pages = (f.ListedCount() + kDe3bRows - 1) / kDe3bRows;
  long page = 1;
  long row = 1;
  double page_total = 0;
  for (const ListedEmployee& e : f.listed) {
    if (row == 1) PrintDe3bHeader(printer, common, f, page, pages);
    printer.PrintLine(" " + ListingLine(e, "       ##      #######,.##"));
    printer.PrintLine();
    ++row;
    page_total += e.wages;
    if (row == kDe3bRows + 1) {
      printer.PrintLine(Blanks(49) + Picture("#######,.##", {page_total}));
      printer.PrintLine(Blanks(69) + Picture("###", {static_cast<double>(page)}));
      printer.PrintLine();
      row = 1;
      page_total = 0;
      ++page;
    }
  }
  // A part-filled last page: its footer stands four columns further right.
  if (row != 1) {
    EmptyLines(printer, 2 * (kDe3bRows + 1 - row));
    printer.PrintLine(Blanks(53) + Picture("#######,.##", {page_total}));
    printer.PrintLine(Blanks(73) + Picture("###", {static_cast<double>(page)}));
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
  io.printer.Close();
  if (figures.ListedCount() <= kDe3Rows) return;

  OpenReportPrinter(io);
  FormsAlignment(io, kLoadRequest,
                 [&io](Printer& printer) { PrintDe3bTestPage(printer, io.common); });
  PrintDe3bPages(io.printer, io.common, figures);
  io.printer.Close();
}

}  // namespace payroll
