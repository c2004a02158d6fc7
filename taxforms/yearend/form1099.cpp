/*
 * Picks out contractors paid enough in the year and lays each out as a fixed block of lines for
 * continuous stock. Print1099Forms gathers those who qualify and builds the alignment page, then
 * hands both to PrintFormsOnStock, which calls back for the lines of form k.
 */
#include "taxforms/yearend/form1099.h"

#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

bool Gets1099(const EmployeeYear& e) {
  // The threshold itself counts: a gross of exactly 600.00 gets a form. A contractor below it gets
  // no W-2 either, as GetsW2 turns contractors away.
  return e.employee.ContractorFlag == "1" && Amount(e.ytd.GrossYtd) >= k1099Threshold;
}

void AddForm1099Lines(LineBlock& lines, const EmployeeYear& e, const CommonBlock& common) {
  const EmployeeRecord& c = e.employee;
  lines.AddEmpty(2);
  for (const std::string* line : {&common.CompanyName, &common.CompanyAddress1,
                                  &common.CompanyAddress2, &common.CompanyAddress3})
    lines.Add(" " + *line);
  lines.AddEmpty();
  lines.Add(" " + common.FederalId + "  " + SsnText(c.Ssn));
  lines.AddEmpty(3);
  lines.Add(" " + TrimRight(c.FirstName) + " " + c.MiddleInitial + " " + c.LastName);
  lines.AddEmpty();
  lines.Add(" " + c.Street + Picture("   ########,.##", {Amount(e.ytd.GrossYtd)}));
  lines.AddEmpty();
  // The city as stored, 20 characters; state and ZIP code are not printed.
  lines.Add(" " + c.City);
  // Sixteen lines stand above, so these seven make 23; one more or less would shift each following
  // form on the stock.
  lines.AddEmpty(7);
}

void AddForm1099TestPageLines(LineBlock& lines, const CommonBlock& common) {
  lines.AddEmpty(2);
  lines.Add("IF THE FEDERAL ID AND SOCIAL");
  lines.Add("SECURITY NUMBER FIELDS ARE");
  lines.Add("PROPERLY ALIGNED, PRESS 'P'");
  lines.Add("TO PRINT FORMS.");
  lines.AddEmpty(2);
  lines.Add(" " + common.FederalId + "  XXX-XX-XXXX");
}

void Print1099Forms(ReportIo& io) {
  const std::vector<EmployeeYear>& records = EmployeeYears(io, io.files.EmployeeCount());
  // The pointers lead into records, which must stay unchanged until printing ends.
  std::vector<const EmployeeYear*> payees;
  for (const EmployeeYear& e : records)
    if (Gets1099(e)) payees.push_back(&e);
  LineBlock test_page;
  AddForm1099TestPageLines(test_page, io.common);
  PrintFormsOnStock(io, "Please load 1099 forms into printer, and press any key", test_page,
                    payees.size(), [&](LineBlock& lines, std::size_t k) {
                      AddForm1099Lines(lines, *payees[k], io.common);
                    });
}

}  // namespace payroll
