#include "taxforms/yearend/form940.h"

#include "frame/chain.h"
#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

bool On940(const EmployeeYear& e) {
  // Unlike GetsW2 this asks for no gross: a record of all zeros passes and adds nothing to the
  // totals.
  return e.employee.FicaFlag == "Y" && e.employee.ContractorFlag != "1";
}

Form940Totals TotalsOf940(std::span<const EmployeeYear> employees) {
  Form940Totals t;
  for (const EmployeeYear& e : employees) {
    if (!On940(e)) continue;
    const YtdRecord& y = e.ytd;
    const double gross = Amount(y.GrossYtd);
    const double meals = Amount(y.MealsYtd);
    t.total_payments += gross;
    t.meals += meals;
    t.sui_wages += Amount(y.SuiWagesYtd);
    t.futa_wages += Amount(y.FutaWagesYtd);
    for (std::size_t k = 0; k < 4; ++k) t.futa_wages_q[k] += Amount(y.FutaWagesQ[k]);
    // Meals are exempt already: only the wages beyond them count towards
    // the limit, or the same meals would be taken out twice.
    const double above = gross - meals - kFutaWageBase;
    // Taken per employee and only when positive, or someone below the limit would cancel part of
    // another's excess. With a gross of 10000 and meals of 500, above is 2500; exempt payments are
    // then 3000 and taxable wages 7000.
    if (above > 0) t.payments_above_limit += above;
  }
  return t;
}

void AddForm940Lines(LineBlock& lines, const Form940Totals& t, const CommonBlock& common) {
  const std::string year(TaxYear);
  lines.AddEmpty(1);
  lines.Add("                                FORM 940");
  lines.Add("                               (Facsimile)");
  lines.AddEmpty(2);
  lines.Add(Blanks(10) + common.CompanyName + Blanks(20) + year);
  lines.AddEmpty(1);
  lines.Add(Blanks(10) + common.CompanyAddress1);
  lines.AddEmpty(1);
  lines.Add(Blanks(10) + common.CompanyAddress2);
  lines.Add(Blanks(10) + common.CompanyAddress3 + Blanks(20) + common.FederalId);
  lines.AddEmpty(1);
  lines.Add("  A.  Did you pay all contributions by the due date of form 940?  YES");
  // Worked out afresh from the two rates and the summed SUI wages, not read from a stored tax
  // amount.
  lines.Add("      Enter the amount you paid to state unemployment funds " +
                  Picture("########,.##", {(common.TrainingTaxRate + common.SuiRate) * t.sui_wages}));
  lines.Add("  B.  Are you required to pay contributions to only one state     YES");
  lines.Add("                      Enter the state name              California");
  lines.Add("                      Enter your state reporting number " + common.StateId);
  lines.Add("  Part  I");
  lines.Add("  1.  Total payments during year for services of employees  " +
                  Picture("########,.##", {t.total_payments}));
  lines.AddEmpty(2);
  // Either branch gives one line, so the lines below keep their place whether or not there were
  // meals.
  if (t.meals > 0) {
    lines.Add("  2.  Exempt payments - Meals                    " +
                    Picture("#######,.##", {t.meals}));
  } else {
    lines.AddEmpty(1);
  }
  lines.AddEmpty(3);
  lines.Add("  3.  Payments for services in excess of $7,000  " +
                  Picture("#######,.##", {t.payments_above_limit}));
  lines.Add("  4.  Total exempt payments                                 " +
                  Picture("#######,.##", {t.ExemptPayments()}));
  lines.Add("  5.  Total taxable wages                                   " +
                  Picture("#######,.##", {t.TaxableWages()}));
  lines.AddEmpty(4);
  lines.Add("  PART II");
  lines.AddEmpty(1);
  const double tax = t.TaxableWages() * kFutaRateSingle;
  lines.Add("  1.  Futa tax multiply the wages in part 1, line 5 by .008 " +
                  Picture("#######,.##", {tax}));
  lines.AddEmpty(1);
  lines.Add("  3.  Total Futa Tax                                        " +
                  Picture("#######,.##", {tax}));
  lines.Add("  4.  Minus:  Total futa deposited for the year             ___________");
  lines.Add("  5.  Balance Due (subtract line 4 from line 3)             ___________");
  lines.AddEmpty(12);
  lines.Add("  PART IV");
  lines.Add("  Quarter      First       Second        Third       Fourth        Total");
  const std::array<double, 4>& q = t.futa_wages_q;
  // The Total column is taxed from the year's own figure, not added up from the four quarters, so
  // it need not equal their sum.
  lines.Add(Picture("         #######,.##  #######,.##  #######,.##  #######,.##  #######,.##",
                          {kFutaRateSingle * q[0], kFutaRateSingle * q[1], kFutaRateSingle * q[2],
                           kFutaRateSingle * q[3], kFutaRateSingle * t.futa_wages}));
}

void PrintForm940(ReportIo& io) {
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.files.EmployeeCount());
  const Form940Totals totals = TotalsOf940(employees);
  LineBlock lines;
  AddForm940Lines(lines, totals, io.common);
  PrintPlainPage(io, lines);
}

}  // namespace payroll
