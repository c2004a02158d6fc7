/*
 * Adds up state income tax in one pass over the employee records and lays the totals out as a
 * single page. The quarterly amounts and the W-2 amount are summed from separate stored fields, so
 * the page can show where they disagree. PrintDe43 takes the records from the shared store, and
 * the totals decide whether the printer is opened at all.
 */
#include "taxforms/yearend/de43.h"

#include "frame/chain.h"
#include "frame/numbers.h"
#include "taxforms/yearend/w2.h"

namespace payroll {

De43Totals TotalsOfDe43(std::span<const EmployeeYear> employees) {
  De43Totals t;
  for (const EmployeeYear& e : employees) {
    // Tests for exactly 0, so a negative gross stays in.
    if (e.employee.ContractorFlag == "1" || Amount(e.ytd.GrossYtd) == 0) continue;
    t.reported += 1;
    for (std::size_t k = 0; k < 4; ++k) t.quarter_state_tax[k] += Amount(e.ytd.StateTaxQ[k]);
    // Asked inside the reported test, so w2_count can never exceed reported.
    if (GetsW2(e)) {
      t.w2_count += 1;
      t.w2_state_tax += Amount(e.ytd.StateTaxYtd);
    }
  }
  return t;
}

std::vector<std::string> De43Lines(const De43Totals& t, const CommonBlock& common) {
  std::vector<std::string> lines;
  // The empty lines fix the row of everything below them; one added or dropped here shifts the
  // rest of the page.
  AddEmptyLines(lines, 1);
  lines.emplace_back("                                 FORM DE-43");
  lines.emplace_back("                                 (Facsimile)");
  AddEmptyLines(lines, 4);
  lines.push_back("                                                    YEAR " + std::string(TaxYear));
  AddEmptyLines(lines, 3);
  lines.push_back(Blanks(5) + common.CompanyName + "       State employer # " + common.StateId);
  lines.push_back(Blanks(5) + common.CompanyAddress1);
  lines.push_back(Blanks(5) + common.CompanyAddress2);
  lines.push_back(Blanks(5) + common.CompanyAddress3);
  AddEmptyLines(lines, 1);
  lines.push_back("                                               Federal id # " + common.FederalId);
  AddEmptyLines(lines, 7);
  lines.push_back(Picture("   1. Total income tax withheld as reported on forms W-2  #########,.##",
                          {t.w2_state_tax}));
  AddEmptyLines(lines, 5);
  lines.emplace_back("   2. California personal income tax, as reported on your Quarterly returns");
  const std::array<double, 4>& q = t.quarter_state_tax;
  lines.push_back(Picture("            MAR 31 (A)  ########,.##", {q[0]}));
  lines.push_back(Picture("           JUNE 30 (B)  ########,.##", {q[1]}));
  lines.push_back(Picture("           SEPT 30 (C)  ########,.##", {q[2]}));
  lines.push_back(Picture("            DEC 31 (D)  ########,.##", {q[3]}));
  lines.push_back(Picture("                                             TOTAL (E)    #########,.##",
                          {t.TotalE()}));
  AddEmptyLines(lines, 3);
  // The subtraction is not computed: the line prints a rule to be filled in by hand.
  lines.emplace_back("   3. Subtract line 2e from line 1                        _____________");
  AddEmptyLines(lines, 4);
  // Converted first because a long inside the braces would be a narrowing conversion. The tape
  // count is a fixed 0, so enclosed forms and total are the same number.
  const double forms = static_cast<double>(t.w2_count);
  lines.push_back(Picture("   5. Number of W-2 forms enclosed         ####", {forms}));
  AddEmptyLines(lines, 1);
  lines.push_back(Picture("      Number of W-2 forms on magnetic tape ####", {0}));
  lines.push_back(Picture("                                                       Total W-2's ####",
                          {forms}));
  return lines;
}

void PrintDe43(ReportIo& io) {
  // The count is read afresh, but the files are read again only if it differs from the one the
  // stored records were read with.
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.files.EmployeeCount());
  const De43Totals totals = TotalsOfDe43(employees);
  if (totals.reported == 0) return;
  PrintPlainPage(io, De43Lines(totals, io.common));
}

}  // namespace payroll
