/*
 * Prints a 1099 for each contractor whose gross for the year reaches the threshold. Print1099Forms
 * picks out the payees first, because PrintFormsOnStock is given their count, and the callback
 * then lays out one form at a time by its index.
 */
#include "taxforms/yearend/form1099.h"

#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

// GetsW2 asks for any flag other than "1", so no record gets both forms. A gross of exactly the
// threshold is enough here.
bool Gets1099(const EmployeeYear& e) {
  return e.employee.ContractorFlag == "1" && Amount(e.ytd.GrossYtd) >= k1099Threshold;
}

std::vector<std::string> Form1099Lines(const EmployeeYear& e, const CommonBlock& common) {
  const EmployeeRecord& c = e.employee;
  std::vector<std::string> l(2, "");
  for (const std::string* line : {&common.CompanyName, &common.CompanyAddress1,
                                  &common.CompanyAddress2, &common.CompanyAddress3})
    l.push_back(" " + *line);
  l.push_back("");
  l.push_back(" " + common.FederalId + "  " + SsnText(c.Ssn));
  AddEmptyLines(l, 3);
  l.push_back(" " + TrimRight(c.FirstName) + " " + c.MiddleInitial + " " + c.LastName);
  l.push_back("");
  l.push_back(" " + c.Street + Picture("   ########,.##", {Amount(e.ytd.GrossYtd)}));
  l.push_back("");
  // The city as stored, 20 characters; state and ZIP code are not printed.
  l.push_back(" " + c.City);
  // These bring the form to its 23 lines. A line added above must be taken off here, or the forms
  // that follow shift on the stock.
  AddEmptyLines(l, 7);
  return l;
}

std::vector<std::string> Form1099TestPageLines(const CommonBlock& common) {
  return {"",
          "",
          "IF THE FEDERAL ID AND SOCIAL",
          "SECURITY NUMBER FIELDS ARE",
          "PROPERLY ALIGNED, PRESS 'P'",
          "TO PRINT FORMS.",
          "",
          "",
          " " + common.FederalId + "  XXX-XX-XXXX"};
}

void Print1099Forms(ReportIo& io) {
  const std::vector<EmployeeYear>& records = EmployeeYears(io, io.files.EmployeeCount());
  // Holds pointers into records, so that vector must stay unchanged until the last form is
  // printed.
  std::vector<const EmployeeYear*> payees;
  for (const EmployeeYear& e : records)
    if (Gets1099(e)) payees.push_back(&e);
  PrintFormsOnStock(io, "Please load 1099 forms into printer, and press any key",
                    Form1099TestPageLines(io.common), payees.size(),
                    [&](std::size_t k) { return Form1099Lines(*payees[k], io.common); });
}

}  // namespace payroll
