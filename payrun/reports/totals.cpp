/*
 * Lays out the totals page and its footer from figures that were summed beforehand; nothing here
 * adds to the run totals. AddTotalsBlockLines turns the three groups of sums, the counts and the
 * company's fields into a LineBlock, with DeductionLabel, PayCycleWord and ChequeCountText
 * supplying the texts. PrintTotalsPage has that block built first, then prints it, runs the
 * caller's deposit sections and ends with PrintPageFooter. The employer's FICA share comes in as a
 * parameter, so EmployerFica must be taken after the last entry is in the totals and before the
 * page is made.
 */
#include "payrun/reports/totals.h"

#include <algorithm>

#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// "NONE" for no cheques, else the count through " ###".
std::string ChequeCountText(long count) {
  // "NONE" is four characters, as wide as the picture, so the column after the count stays in
  // place for a count of up to three digits.
  if (count == 0) return "NONE";
  return Picture(" ###", {static_cast<double>(count)});
}

}  // namespace

double EmployerFica(const RunTotals& totals) { return totals.current.fica_tax; }

std::string DeductionLabel(std::string_view name) {
  constexpr std::size_t kWidth = 15;
  std::string n(name);
  if (n.size() < kWidth) n.append(kWidth - n.size(), ' ');
  const std::size_t first = n.find_first_not_of(' ');
  // Moving the blanks keeps the length: with 3 leading blanks in 15 characters, the 12 from the
  // first letter on come first and 3 blanks follow. An all-blank name has no first letter and
  // stays as it is.
  if (first != std::string::npos && first > 0) n = n.substr(first) + Blanks(first);
  if (n.size() > kWidth) {
    const std::size_t last = n.find_last_not_of(' ');
    // Only blanks can be cut here: the new length never falls below the last non-blank character,
    // so an 18-character name ending in a letter stays 18 long and pushes the figures after it to
    // the right. An all-blank name comes down to 15.
    n.resize(std::max(kWidth, last == std::string::npos ? 0 : last + 1));
  }
  return " " + n;
}

std::string PayCycleWord(std::string_view pay_cycle) {
  // The whole text is compared, so a lower-case or padded code matches none of these and gives the
  // empty text.
  if (pay_cycle == "W") return "WEEKLY";
  if (pay_cycle == "B") return "BI-WEEKLY";
  if (pay_cycle == "S") return "SEMI-MONTHLY";
  if (pay_cycle == "M") return "MONTHLY";
  if (pay_cycle == "A") return "ANNUALLY";
  return "";
}

void AddTotalsBlockLines(LineBlock& lines, const CommonBlock& common, const RunTotals& totals,
                                          const TotalsPageCounts& counts, double employer_fica,
                                          std::string_view run_date) {
  const CurrentRunTotals& cur = totals.current;
  const CompanyTotals& qtd = totals.quarter_to_date;
  const CompanyTotals& ytd = totals.year_to_date;
  // These two sums close the liability column: withheld federal tax 250.00, FICA 100.00 and the
  // employer's 100.00 give TOT-FED 450.00. The employer's share is in no other total on the page.
  const double total_federal = cur.fica_tax + cur.federal_tax + employer_fica;
  const double total_state = cur.state_tax + cur.sdi_tax;
  // Quarters are numbered from 1 and the array from 0, so futa(1) reads element 0. The totals hold
  // wages; the rate is applied only here, for printing.
  const auto futa = [&](int q) { return kFutaRate * totals.futa_wages_by_quarter[q - 1]; };
  const double futa_year = kFutaRate * totals.futa_wages_ytd;
  const double active = static_cast<double>(counts.employee_count - counts.inactive_count);
  const std::string gap = Blanks(19);
  lines.Add(common.NormalPitch);
  lines.Add(" +------ CURRENT ONLY ------+" + gap + "      PAY DATE:  " + common.PayDate);
  lines.Add(Picture(" | REGULAR EARN ########.## |", {cur.regular_pay}) + gap +
              " PERIOD ENDING:  " + common.PeriodEndingDate);
  lines.Add(Picture(" | OVER TIME    ########.## |", {cur.overtime_pay}) + gap +
              "      RUN DATE:  " + std::string(run_date));
  lines.Add(Picture(" | BONUS/COMM   ########.## |", {cur.bonus_pay}) + gap +
              "ACCOUNT NUMBER:  " + common.AccountNumber);
  lines.Add(" +--------------------------+");
  lines.AddEmpty();
  lines.Add("                  CURRENT      QUARTER       Y.T.D.       CURRENT LIABILITY");
  lines.Add(" --------------------------------------------------------------------------");
  // The right-hand column is a list of its own and does not belong to the row's label: the gross
  // row carries the federal tax due, the federal row the FICA, and so on down to TOT-STE. The
  // values must follow the order of the number fields in the picture, left to right.
  lines.Add(Picture(" GROSS-EARN   ########.##  ########.##  ########.##     F/W-TAX ########.##",
                      {cur.gross_pay, qtd.gross_pay, ytd.gross_pay, cur.federal_tax}));
  lines.Add(Picture(" FEDERAL-TAX  ########.##  ########.##  ########.##     FICA--- ########.##",
                      {cur.federal_tax, qtd.federal_tax, ytd.federal_tax, cur.fica_tax}));
  lines.Add(Picture(" FICA-TAX     ########.##  ########.##  ########.##     EMP-SHR ########.##",
                      {cur.fica_tax, qtd.fica_tax, ytd.fica_tax, employer_fica}));
  lines.Add(Picture(" STATE-TAX    ########.##  ########.##  ########.##     TOT-FED ########.##",
                      {cur.state_tax, qtd.state_tax, ytd.state_tax, total_federal}));
  lines.Add(Picture(" CA-SDI       ########.##  ########.##  ########.##     SDI---- ########.##",
                      {cur.sdi_tax, qtd.sdi_tax, ytd.sdi_tax, cur.sdi_tax}));
  lines.Add(Picture(" TOT-DED      ########.##  ########.##  ########.##     S/W-TAX ########.##",
                      {cur.total_deductions, qtd.total_deductions, ytd.total_deductions,
                       cur.state_tax}));
  lines.Add(Picture(" NET CHECK    ########.##                               TOT-STE ########.##",
                      {cur.net_pay, total_state}));
  lines.AddEmpty();
  lines.AddEmpty();
  lines.Add(Picture(" TOTAL TIPS      #####.##     #####.##     #####.##       Q1-FUTA ######.##",
                      {cur.tips, qtd.tips, ytd.tips, futa(1)}));
  lines.Add(Picture(" TOTAL MEALS     #####.##     #####.##     #####.##       Q2-FUTA ######.##",
                      {cur.meals, qtd.meals, ytd.meals, futa(2)}));
  const std::string names[4] = {common.DeductionName1, common.DeductionName2,
                                common.DeductionName3, common.DeductionName4};
  // The FUTA column runs on beside the deductions: quarters 3 and 4, then the year. The fourth
  // deduction has an empty tail, hence three tail values for four tails.
  const std::string tails[4] = {"       Q3-FUTA ######.##", "       Q4-FUTA ######.##",
                                "      YTD-FUTA ######.##", ""};
  const double tail_values[3] = {futa(3), futa(4), futa_year};
  for (int k = 0; k < 4; ++k) {
    const std::string picture = " #####.##     #####.##     #####.##" + tails[k];
    std::vector<double> v = {cur.deductions[k], qtd.deductions[k], ytd.deductions[k]};
    // The value count has to match the picture: six fields' worth of text is never reached, as
    // rows 0 to 2 have four fields and row 3 has three.
    if (k < 3) v.push_back(tail_values[k]);
    // The label is joined on outside Picture, so a "#" in a deduction name prints as it is and is
    // not taken for a digit position.
    lines.Add(DeductionLabel(names[k]) + Picture(picture, v));
  }
  lines.AddEmpty();
  // "FEDERAL ID # " is joined on as plain text for the same reason: inside the picture its "#"
  // would call for a number.
  lines.Add(Picture("  EMPLOYEES ON FILE:  ###", {static_cast<double>(counts.employee_count)}) +
              "          FEDERAL ID # " + common.FederalId);
  lines.Add(Picture("   ACTIVE EMPLOYEES:  ###", {active}) + "            STATE ID # " +
              common.StateId);
  // The rates are kept as fractions and printed as percentages: 0.034 shows as 3.400%.
  lines.Add(Picture(" INACTIVE EMPLOYEES:  ###", {static_cast<double>(counts.inactive_count)}) +
            Picture("            SUI RATE ##.###% + ##.###% TRAINING",
                    {100 * common.SuiRate, 100 * common.TrainingTaxRate}));
  lines.Add("    PRE-PAID CHECKS: " + ChequeCountText(counts.prepaid_count) +
              "           TELEPHONE # " + common.CompanyPhone);
  lines.Add("     PAYROLL CHECKS: " + ChequeCountText(counts.payroll_count) +
              "           PAY CYCLE   " + PayCycleWord(common.PayCycle));
}

void PrintPageFooter(Printer& printer, const CommonBlock& common) {
  const std::string indent = Blanks(45);
  printer.PrintLineNoMargin(indent + common.CompanyName);
  printer.PrintLineNoMargin(indent + common.CompanyAddress1);
  printer.PrintLineNoMargin(indent + common.CompanyAddress2);
  printer.PrintLineNoMargin(indent + common.CompanyAddress3);
  printer.PrintLineNoMargin();
  printer.PrintLineNoMargin();
  // Print sends no line end, so both pitch changes and the notice share one line.
  printer.Print(common.CompressedPitch + "   " + std::string(kProductNotice) + common.NormalPitch);
  printer.Print(common.NormalPitch);
  // The footer owns the page's form feed, so whatever prints before it on the page should not send
  // one.
  printer.FormFeed();
}

void PrintTotalsPage(Printer& printer, const CommonBlock& common, const RunTotals& totals,
                     const TotalsPageCounts& counts, double employer_fica,
                     std::string_view run_date, const std::function<void()>& deposit_sections) {
  // Every line is formatted before the first is printed, so a value the
  // page cannot show stops the page before any of it is on paper.
  LineBlock lines;
  AddTotalsBlockLines(lines, common, totals, counts, employer_fica, run_date);
  // Line 1 holds NormalPitch alone and never takes the margin, also when the
  // pitch string is made of printable bytes (ESC "P") that PrintLine would
  // take for text.
  printer.PrintLineNoMargin(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) printer.PrintLine(lines[i]);
  // Calling an empty std::function would throw, so a page without deposit sections goes straight
  // to the footer.
  if (deposit_sections) deposit_sections();
  PrintPageFooter(printer, common);
}

}  // namespace payroll
