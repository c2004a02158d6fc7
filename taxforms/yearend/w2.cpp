/*
 * Works out the W-2 figures from the year records and prints them as single forms and as the W-3
 * summary. GetsW2 chooses the records and FiguresOfW2 computes their amounts; PrintW2Forms and
 * TotalsOfW3 both go through this pair, which keeps the W-3 equal to the sum of the statements.
 * The line builders only format, and the printing functions gather their figures before they call
 * the printer.
 */
#include "taxforms/yearend/w2.h"

#include <algorithm>
#include <utility>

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

// Shares one wage base between wages and tips, wages first. With w 50000 and t 3000, n is 47000:
// the wages are 47000 and the tips get the 1000 left below 48000.
SocialSecurityAmounts W2SocialSecurity(double w, double t, double fica, bool fica_flag_yes) {
  SocialSecurityAmounts s;
  // Without FICA withheld both amounts stay 0, whatever the flag says.
  if (fica <= 0) return s;
  const double n = w - t;
  if (fica_flag_yes) s.wages = std::min(n, kSocialSecurityWageBase);
  s.tips = t;
  // This case has to be tested first. With w 50000 and t 1000, n is 49000, and the branch below
  // would make the tips -1000.
  if (n >= kSocialSecurityWageBase) {
    s.tips = 0;
  } else if (w > kSocialSecurityWageBase) {
    s.tips = kSocialSecurityWageBase - n;
  }
  return s;
}

bool GetsW2(const EmployeeYear& e) {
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
  // Whether deduction 3 or 4 counts as a plan depends on the company's name for it, not on
  // anything in the employee's record.
  f.plan_deduction_3 = PlanDeduction(y.Deduction3Ytd, common.DeductionName3);
  f.plan_deduction_4 = PlanDeduction(y.Deduction4Ytd, common.DeductionName4);
  // Reads gross and fica_tax back from f, so both must be set before this call. Meals are taken
  // out of the wages subject to FICA but stay in f.gross.
  f.social_security = W2SocialSecurity(f.gross - Amount(y.MealsYtd), Amount(y.TipsYtd),
                                       f.fica_tax, e.employee.FicaFlag == "Y");
  return f;
}

std::vector<std::string> W2FormLines(const EmployeeRecord& employee, const W2Figures& figures,
                                     const CommonBlock& common) {
  const EmployeeRecord& e = employee;
  const W2Figures& f = figures;
  // 500 forms a year-end run: each line is made in one piece, its amounts
  // written onto the end of its text.
  static constexpr std::string_view kTaxes = "       #######,.##      #######,.##    #######,.##";
  static constexpr std::string_view kSocialSecurity = "      #######,.##    #######,.##";
  std::vector<std::string> l;
  l.reserve(22);
  l.emplace_back();
  l.push_back(Joined({Blanks(32), common.FederalId, " ", common.StateId}));
  l.push_back(common.CompanyName);
  l.push_back(common.CompanyAddress1);
  l.push_back(common.CompanyAddress2);
  l.push_back(common.CompanyAddress3);
  l.emplace_back();
  l.push_back(Joined({SsnText(e.Ssn)}, kTaxes.size()));
  // Federal wages are the gross less the plan deductions: 30000 with 2000 in a plan prints as
  // 28000. The state line further down prints the gross itself.
  AppendPicture(l.back(), kTaxes, {f.federal_tax, f.federal_wages(), f.fica_tax});
  l.emplace_back();
  l.push_back(Joined({e.FirstName, " ", e.MiddleInitial, " ", e.LastName, " "},
                     kSocialSecurity.size()));
  AppendPicture(l.back(), kSocialSecurity, {f.social_security.wages, f.social_security.tips});
  l.emplace_back();
  // An empty line stands in when there is no plan amount, so the form keeps its length.
  l.push_back(f.plan_deductions() > 0
                  ? Picture("                                 401-K ####.##", {f.plan_deductions()})
                  : "");
  l.push_back(Joined({e.Street, "        CA-SDI"}, 8));
  AppendPicture(l.back(), "###.##", {f.sdi_tax});
  l.push_back(Joined({TrimRight(e.City), ", ", e.State, "  ", e.Zip}));
  l.push_back(Picture("                             #######,.## ######,.##   Calif.",
                      {f.state_tax, f.gross}));
  // These complete the 22 lines. With another number the next form on the page would start at the
  // wrong height.
  AddEmptyLines(l, 7);
  return l;
}

// The two ids stand on the second line after 32 blanks, just as in W2FormLines. Change both places
// together, or an aligned test page no longer means aligned forms.
std::vector<std::string> W2TestPageLines(const CommonBlock& common) {
  return {"",
          Blanks(32) + common.FederalId + " " + common.StateId,
          "IF YOUR FEDERAL ID AND STATE ID",
          "ARE PRINTED IN BOXES 3&4,",
          "PRESS 'P' TO PRINT FORMS."};
}

W3Totals TotalsOfW3(std::span<const EmployeeYear> employees, const CommonBlock& common) {
  W3Totals t;
  for (const EmployeeYear& e : employees) {
    if (!GetsW2(e)) continue;
    // The wage base is applied to each employee before adding. Two employees under FICA with 60000
    // and 30000, without meals or tips, give 48000 + 30000 = 78000 of social security wages, a
    // figure the total gross alone could not yield.
    const W2Figures f = FiguresOfW2(e, common);
    t.count += 1;
    t.gross += f.gross;
    t.federal_tax += f.federal_tax;
    t.fica_tax += f.fica_tax;
    t.social_security_wages += f.social_security.wages;
    t.social_security_tips += f.social_security.tips;
    t.plan_deduction_3 += f.plan_deduction_3;
    t.plan_deduction_4 += f.plan_deduction_4;
  }
  return t;
}

std::vector<std::string> W3Lines(const W3Totals& totals, const CommonBlock& common) {
  const W3Totals& t = totals;
  std::vector<std::string> l;
  l.push_back("");
  l.push_back("                                  W-3 (Facsimile)");
  l.push_back("");
  l.push_back("                    941/941e");
  l.push_back("                       X");
  l.push_back("                                               # Of statements attached");
  l.push_back(Blanks(61) + Picture("####", {static_cast<double>(t.count)}));
  l.push_back("");
  l.push_back("");
  l.push_back("      Federal Tax              Wages/Tips          Fica Withheld");
  l.push_back(Picture("    #########,.##          ##########,.##         ##########,.##",
                      {t.federal_tax, t.federal_wages(), t.fica_tax}));
  l.push_back("                               Fica Wages              Fica Tips");
  l.push_back(Blanks(5) + common.StateId +
              Picture("       ##########,.##         ##########,.##",
                      {t.social_security_wages, t.social_security_tips}));
  l.push_back("");
  l.push_back(Blanks(8) + common.FederalId);
  l.push_back("");
  for (const std::string* line : {&common.CompanyName, &common.CompanyAddress1,
                                  &common.CompanyAddress2, &common.CompanyAddress3})
    l.push_back(Blanks(5) + *line);
  return l;
}

void PrintW2Forms(ReportIo& io) {
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.files.EmployeeCount());
  // The figures are worked out as the records are looked through, while
  // each record is at hand.
  std::vector<std::pair<const EmployeeRecord*, W2Figures>> payees;
  // Each pair points at the employee record but owns its figures, so the records must stay in
  // place until printing ends.
  for (const EmployeeYear& e : employees)
    if (GetsW2(e)) payees.emplace_back(&e.employee, FiguresOfW2(e, io.common));
  PrintFormsOnStock(io, "Please load W-2 forms into printer, and press any key",
                    W2TestPageLines(io.common), payees.size(), [&](std::size_t k) {
                      return W2FormLines(*payees[k].first, payees[k].second, io.common);
                    });
}

void PrintW3(ReportIo& io) {
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.files.EmployeeCount());
  const W3Totals totals = TotalsOfW3(employees, io.common);
  if (totals.count == 0) return;
  PrintPlainPage(io, W3Lines(totals, io.common));
}

}  // namespace payroll
