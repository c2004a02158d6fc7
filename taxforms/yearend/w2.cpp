/*
 * Turns year-to-date records into W-2 forms and the W-3 that sums them. GetsW2 chooses the records
 * and FiguresOfW2 works out their amounts for both jobs, so a change to either moves forms and
 * transmittal together. W2SocialSecurity does the split of wages and tips for FiguresOfW2. The
 * printing routines finish all figures first; then the forms go through PrintFormsOnStock one by
 * one, the W-3 through PrintPlainPage.
 */
#include "taxforms/yearend/w2.h"

#include <algorithm>
#include <utility>

#include "frame/line_parts.h"
#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

// A plan deduction's year amount: the single at its whole cents when the
// deduction is a 401 plan, else 0.
double PlanDeduction(float ytd, const std::string& deduction_name) {
  return IsPlanDeduction(deduction_name) ? Amount(ytd) : 0.0;
}

}  // namespace

// Wages fill the base first and tips take what room is left. With FICA withheld and the flag set,
// w 50000 and t 5000 make n 45000: wages 45000, tips 3000, together 48000. With w 30000 and t 2000
// nothing is cut: wages 28000, tips 2000.
SocialSecurityAmounts W2SocialSecurity(double w, double t, double fica, bool fica_flag_yes) {
  SocialSecurityAmounts s;
  if (fica <= 0) return s;
  const double n = w - t;
  // Without the flag the wages stay 0, but the tips below are still worked out.
  if (fica_flag_yes) s.wages = std::min(n, kSocialSecurityWageBase);
  s.tips = t;
  // This test must come first: with n at 49000 the branch below would give tips of -1000.
  if (n >= kSocialSecurityWageBase) {
    s.tips = 0;
  } else if (w > kSocialSecurityWageBase) {
    s.tips = kSocialSecurityWageBase - n;
  }
  return s;
}

bool GetsW2(const EmployeeYear& e) {
  // A gross of 0 or less gets no form, so such a record is missing from the W-3 count too.
  return Amount(e.ytd.GrossYtd) > 0 && e.employee.ContractorFlag != "1";
}

W2Figures FiguresOfW2(const EmployeeYear& e, const CommonBlock& common) {
  const YtdRecord& y = e.ytd;
  W2Figures f;
  f.gross = Amount(y.GrossYtd);
  f.federal_tax = Amount(y.FederalTaxYtd);
  f.fica_tax = Amount(y.FicaYtd);
  f.state_tax = Amount(y.StateTaxYtd);
  f.sdi_tax = Amount(y.SdiYtd);
  f.plan_deduction_3 = PlanDeduction(y.Deduction3Ytd, common.DeductionName3);
  f.plan_deduction_4 = PlanDeduction(y.Deduction4Ytd, common.DeductionName4);
  // Meals come off only for social security; f.gross keeps them, and so do the federal and state
  // wages taken from it.
  f.social_security = W2SocialSecurity(f.gross - Amount(y.MealsYtd), Amount(y.TipsYtd),
                                       f.fica_tax, e.employee.FicaFlag == "Y");
  return f;
}

void AddW2FormLines(LineBlock& lines, const EmployeeRecord& employee, const W2Figures& figures,
                    const CommonBlock& common) {
  const EmployeeRecord& e = employee;
  const W2Figures& f = figures;
  // 500 forms a year-end run: each line is made where the block keeps it,
  // its amounts written onto the end of its text.
  static constexpr std::string_view kTaxes = "       #######,.##      #######,.##    #######,.##";
  static constexpr std::string_view kSocialSecurity = "      #######,.##    #######,.##";
  // This is the block's own pending text: what is appended becomes a line only at EndLine, which
  // must come before the next Add.
  std::string& line = lines.text();
  lines.AddEmpty();
  AppendAll(line, {Blanks(32), common.FederalId, " ", common.StateId});
  lines.EndLine();
  lines.Add(common.CompanyName);
  lines.Add(common.CompanyAddress1);
  lines.Add(common.CompanyAddress2);
  lines.Add(common.CompanyAddress3);
  lines.AddEmpty();
  line += SsnText(e.Ssn);
  AppendPicture(line, kTaxes, {f.federal_tax, f.federal_wages(), f.fica_tax});
  lines.EndLine();
  lines.AddEmpty();
  AppendAll(line, {e.FirstName, " ", e.MiddleInitial, " ", e.LastName, " "});
  AppendPicture(line, kSocialSecurity, {f.social_security.wages, f.social_security.tips});
  lines.EndLine();
  lines.AddEmpty();
  // EndLine stands outside the condition: without a plan deduction the line is still there, empty,
  // and the lines below keep their place.
  if (f.plan_deductions() > 0)
    AppendPicture(line, "                                 401-K ####.##", {f.plan_deductions()});
  lines.EndLine();
  AppendAll(line, {e.Street, "        CA-SDI"});
  AppendPicture(line, "###.##", {f.sdi_tax});
  lines.EndLine();
  AppendAll(line, {TrimmedRight(e.City), ", ", e.State, "  ", e.Zip});
  lines.EndLine();
  // State wages are the full gross, while federal wages are net of plan deductions: a gross of
  // 40000 with 2000 in a plan prints 38000 above and 40000 here.
  AppendPicture(line, "                             #######,.## ######,.##   Calif.",
                {f.state_tax, f.gross});
  lines.EndLine();
  // Fifteen lines stand above; these seven complete the 22 that keep the next form in its place on
  // the stock.
  lines.AddEmpty(7);
}

void AddW2TestPageLines(LineBlock& lines, const CommonBlock& common) {
  lines.AddEmpty();
  lines.Add(Blanks(32) + common.FederalId + " " + common.StateId);
  lines.Add("IF YOUR FEDERAL ID AND STATE ID");
  lines.Add("ARE PRINTED IN BOXES 3&4,");
  lines.Add("PRESS 'P' TO PRINT FORMS.");
}

W3Totals TotalsOfW3(std::span<const EmployeeYear> employees, const CommonBlock& common) {
  W3Totals t;
  for (const EmployeeYear& e : employees) {
    if (!GetsW2(e)) continue;
    const W2Figures f = FiguresOfW2(e, common);
    t.count += 1;
    t.gross += f.gross;
    t.federal_tax += f.federal_tax;
    t.fica_tax += f.fica_tax;
    // The limit has been applied to each employee already: two who pay FICA on untipped wages of
    // 60000 add 96000 here, not 48000.
    t.social_security_wages += f.social_security.wages;
    t.social_security_tips += f.social_security.tips;
    t.plan_deduction_3 += f.plan_deduction_3;
    t.plan_deduction_4 += f.plan_deduction_4;
  }
  return t;
}

void AddW3Lines(LineBlock& lines, const W3Totals& totals, const CommonBlock& common) {
  const W3Totals& t = totals;
  lines.AddEmpty();
  lines.Add("                                  W-3 (Facsimile)");
  lines.AddEmpty();
  lines.Add("                    941/941e");
  lines.Add("                       X");
  lines.Add("                                               # Of statements attached");
  lines.Add(Blanks(61) + Picture("####", {static_cast<double>(t.count)}));
  lines.AddEmpty();
  lines.AddEmpty();
  lines.Add("      Federal Tax              Wages/Tips          Fica Withheld");
  lines.Add(Picture("    #########,.##          ##########,.##         ##########,.##",
                      {t.federal_tax, t.federal_wages(), t.fica_tax}));
  lines.Add("                               Fica Wages              Fica Tips");
  lines.Add(Blanks(5) + common.StateId +
              Picture("       ##########,.##         ##########,.##",
                      {t.social_security_wages, t.social_security_tips}));
  lines.AddEmpty();
  lines.Add(Blanks(8) + common.FederalId);
  lines.AddEmpty();
  for (const std::string* line : {&common.CompanyName, &common.CompanyAddress1,
                                  &common.CompanyAddress2, &common.CompanyAddress3})
    lines.Add(Blanks(5) + *line);
}

void PrintW2Forms(ReportIo& io) {
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.files.EmployeeCount());
  // The figures are worked out as the records are looked through, while
  // each record is at hand.
  std::vector<std::pair<const EmployeeRecord*, W2Figures>> payees;
  // The record is held by pointer and the figures by value, so employees must stay unchanged until
  // the last form is printed.
  for (const EmployeeYear& e : employees)
    if (GetsW2(e)) payees.emplace_back(&e.employee, FiguresOfW2(e, io.common));
  LineBlock test_page;
  AddW2TestPageLines(test_page, io.common);
  PrintFormsOnStock(io, "Please load W-2 forms into printer, and press any key", test_page,
                    payees.size(), [&](LineBlock& lines, std::size_t k) {
                      AddW2FormLines(lines, *payees[k].first, payees[k].second, io.common);
                    });
}

void PrintW3(ReportIo& io) {
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.files.EmployeeCount());
  const W3Totals totals = TotalsOfW3(employees, io.common);
  if (totals.count == 0) return;
  LineBlock lines;
  AddW3Lines(lines, totals, io.common);
  PrintPlainPage(io, lines);
}

}  // namespace payroll
