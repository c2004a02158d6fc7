/*
 * Sets the state income tax on the W-2 forms against the tax of the four quarters and prints both
 * on one page. PrintDe43 takes the records shared by the reports of the run, TotalsOfDe43 sums
 * them in one pass, and AddDe43Lines lays the sums out for PrintPlainPage. The totals are complete
 * before the printer is opened.
 */
#include "taxforms/yearend/de43.h"

#include "frame/chain.h"
#include "frame/numbers.h"
#include "taxforms/yearend/w2.h"

namespace payroll {

De43Totals TotalsOfDe43(std::span<const EmployeeYear> employees) {
  De43Totals t;
  for (const EmployeeYear& e : employees) {
    // A blank GrossYtd reads as 0, so an unused record is skipped here too.
    if (e.employee.ContractorFlag == "1" || Amount(e.ytd.GrossYtd) == 0) continue;
    t.reported += 1;
    for (std::size_t k = 0; k < 4; ++k) t.quarter_state_tax[k] += Amount(e.ytd.StateTaxQ[k]);
    // Tested after the skip above, so w2_count can never exceed reported.
    if (GetsW2(e)) {
      t.w2_count += 1;
      t.w2_state_tax += Amount(e.ytd.StateTaxYtd);
    }
  }
  return t;
}

void AddDe43Lines(LineBlock& lines, const De43Totals& t, const CommonBlock& common) {
  lines.AddEmpty(1);
  lines.Add("                                 FORM DE-43");
  lines.Add("                                 (Facsimile)");
  lines.AddEmpty(4);
  lines.Add("                                                    YEAR " + std::string(TaxYear));
  lines.AddEmpty(3);
  lines.Add(Blanks(5) + common.CompanyName + "       State employer # " + common.StateId);
  lines.Add(Blanks(5) + common.CompanyAddress1);
  lines.Add(Blanks(5) + common.CompanyAddress2);
  lines.Add(Blanks(5) + common.CompanyAddress3);
  lines.AddEmpty(1);
  lines.Add("                                               Federal id # " + common.FederalId);
  lines.AddEmpty(7);
  lines.Add(Picture("   1. Total income tax withheld as reported on forms W-2  #########,.##",
                          {t.w2_state_tax}));
  lines.AddEmpty(5);
  lines.Add("   2. California personal income tax, as reported on your Quarterly returns");
  const std::array<double, 4>& q = t.quarter_state_tax;
  lines.Add(Picture("            MAR 31 (A)  ########,.##", {q[0]}));
  lines.Add(Picture("           JUNE 30 (B)  ########,.##", {q[1]}));
  lines.Add(Picture("           SEPT 30 (C)  ########,.##", {q[2]}));
  lines.Add(Picture("            DEC 31 (D)  ########,.##", {q[3]}));
  lines.Add(Picture("                                             TOTAL (E)    #########,.##",
                          {t.TotalE()}));
  lines.AddEmpty(3);
  // Printed as a rule without a figure; the totals do not carry the difference.
  lines.Add("   3. Subtract line 2e from line 1                        _____________");
  lines.AddEmpty(4);
  const double forms = static_cast<double>(t.w2_count);
  lines.Add(Picture("   5. Number of W-2 forms enclosed         ####", {forms}));
  lines.AddEmpty(1);
  // The tape count is fixed at 0, which is why the total below repeats the number of enclosed
  // forms.
  lines.Add(Picture("      Number of W-2 forms on magnetic tape ####", {0}));
  lines.Add(Picture("                                                       Total W-2's ####",
                          {forms}));
}

void PrintDe43(ReportIo& io) {
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.files.EmployeeCount());
  const De43Totals totals = TotalsOfDe43(employees);
  // The test is on reported, not w2_count: when the only reported records have negative gross, the
  // page still prints, with 0 forms.
  if (totals.reported == 0) return;
  LineBlock lines;
  AddDe43Lines(lines, totals, io.common);
  PrintPlainPage(io, lines);
}

}  // namespace payroll
