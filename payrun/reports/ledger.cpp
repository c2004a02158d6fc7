/*
 * Turns the current-run totals into posting amounts and formats them twice, as a printed summary
 * and as the text of the ledger file. LedgerAmountsOf fills one LedgerAmounts, which both outputs
 * read, so the page and the file agree on the amounts they share. PrintLedgerStep ties the two
 * together: file text first, then the summary with its footer, then the printer is closed. Nothing
 * is written to disk here; the caller gets the text.
 */
#include "payrun/reports/ledger.h"

#include "frame/errors.h"
#include "frame/numbers.h"
#include "payrun/reports/totals.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

constexpr std::string_view kFilePicture = "########.##";
// Must equal the length of kFilePicture: eight digit places, the point and two decimals.
constexpr std::size_t kFileWidth = 11;

}  // namespace

LedgerAmounts LedgerAmountsOf(const CommonBlock& common, const RunTotals& totals,
                              double employer_fica) {
  const CurrentRunTotals& cur = totals.current;
  LedgerAmounts a;
  // Meals and tips are part of gross pay, so a gross of 1000.00 with 50.00 meals and 30.00 tips
  // posts 920.00 as wages.
  a.gross_wages = cur.gross_pay - cur.meals - cur.tips;
  a.gross_pay = cur.gross_pay;
  a.federal_withholding = cur.federal_tax;
  a.employer_fica = employer_fica;
  a.employee_fica = cur.fica_tax;
  a.employer_futa = kFutaRate * cur.futa_wages;
  a.state_withholding = cur.state_tax;
  a.state_unemployment = (common.SuiRate + common.TrainingTaxRate) * cur.sui_wages;
  a.state_disability = cur.sdi_tax;
  a.deductions = cur.deductions;
  a.net_check = cur.net_pay;
  return a;
}

void AddLedgerSummaryLines(LineBlock& lines, const CommonBlock& common, const LedgerAmounts& a) {
  const std::string nine(9, ' ');
  const std::string thirteen(13, ' ');
  // k counts from 1 like the deduction names, the array from 0.
  const auto deduction = [&](int k) { return Picture(" #######.##", {a.deductions[k - 1]}); };
  lines.Add("                    * * * GENERAL LEDGER POSTING SUMMARY * * *");
  lines.AddEmpty();
  lines.AddEmpty();
  lines.Add(Picture("             GROSS WAGES #######.##     FEDERAL WITHHOLDING TAX #######.##",
                      {a.gross_wages, a.federal_withholding}));
  lines.Add(Picture("         EMPLOYER'S FICA #######.##             EMPLOYEE'S FICA #######.##",
                      {a.employer_fica, a.employee_fica}));
  lines.Add(Picture("         EMPLOYER'S FUTA #######.##       STATE WITHHOLDING TAX #######.##",
                      {a.employer_futa, a.state_withholding}));
  lines.Add(Picture("      STATE UNEMPLOYMENT #######.##            STATE DISABILITY #######.##",
                      {a.state_unemployment, a.state_disability}));
  // The deduction names as stored, not left-justified as on the totals page.
  lines.Add(nine + common.DeductionName1 + deduction(1) + thirteen + common.DeductionName3 +
              deduction(3));
  lines.Add(nine + common.DeductionName2 + deduction(2) + thirteen + common.DeductionName4 +
              deduction(4));
  lines.Add(Picture("                                                      NET CHECK #######.##",
                      {a.net_check}));
  lines.AddEmpty();
  lines.AddEmpty();
  lines.AddEmpty();
}

void PrintLedgerSummary(Printer& printer, const CommonBlock& common, const LedgerAmounts& a) {
  LineBlock lines;
  AddLedgerSummaryLines(lines, common, a);
  printer.PrintLinesNoMargin(lines);
  PrintPageFooter(printer, common);
}

std::string LedgerFileContents(const LedgerAmounts& a) {
  // The position of a line is its only label in the file, so this order is part of the format.
  // Disability comes before unemployment here, the other way round from the summary.
  const double lines[13] = {a.gross_pay,          a.federal_withholding, a.employer_fica,
                            a.employee_fica,      a.employer_futa,       a.state_withholding,
                            a.state_disability,   a.state_unemployment,  a.deductions[0],
                            a.deductions[1],      a.deductions[2],       a.deductions[3],
                            a.net_check};
  std::string out;
  for (double v : lines) {
    const std::string t = Picture(kFilePicture, {v});
    // An amount too large for the picture comes back longer, with a leading "%": 123456789.00
    // gives 13 characters instead of 11. The message drops that mark.
    if (t.size() != kFileWidth)
      throw PayrollError(err::kBadInput, "the general-ledger amount " + (t[0] == '%' ? t.substr(1) : t) +
                                             " does not fit the 11 characters of its line");
    out += t + "\r\n";
  }
  return out;
}

std::string PrintLedgerStep(Printer& printer, const CommonBlock& common, const LedgerAmounts& a) {
  // Formatting can throw, so it comes first: an amount that does not fit then leaves the page
  // unprinted and the printer open.
  std::string contents = LedgerFileContents(a);
  PrintLedgerSummary(printer, common, a);
  printer.Close();
  return contents;
}

}  // namespace payroll
