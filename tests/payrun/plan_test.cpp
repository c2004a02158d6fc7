// The check's plan of a run is the same however many threads work out its
// entries: every entry's pay, problems and the records it finds and leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.h"

namespace payroll::testing {
namespace {

// One entry of a plan as text, so that two plans compare entry by entry
// with a readable difference.
std::string EntryText(const EntryPay& e) {
  std::string t = std::to_string(static_cast<int>(e.pass)) + " record " +
                  std::to_string(e.record_number) + " employee " +
                  std::to_string(e.employee_record) + (e.has_pay ? " paid" : " unpaid") + "\n";
  for (const std::string& p : e.problems) t += "problem: " + p + "\n";
  t += "\nfound " + e.found.employee + e.found.ytd + "\nleft " + e.left.employee + e.left.ytd;
  if (e.has_pay) t += "\nemployee " + Encode(e.pay.employee);
  return t;
}

// Forty employees, most of them with more than one entry (one after the
// other in the payroll file, and a void and its repay in the pre-paid
// file), entries that name nobody or two employees, and an entry whose
// year-to-date gross does not fit, which the employee's later entries must
// not see.
void ManyEntries(Company& c) {
  std::vector<EmployeeRecord> employees;
  std::vector<YtdRecord> ytd;
  for (int n = 1; n <= 40; ++n) {
    const std::string number = std::to_string(n == 40 ? 39 : n);  // 39 twice
    employees.push_back(Hourly(number, "WORKER", std::to_string(8 + n % 7) + ".25"));
    ytd.push_back(EarlierYtd(n == 5 ? "200000" : std::to_string(100 * n)));
  }
  c.SetEmployees(employees, ytd);
  std::vector<PayInputRecord> payroll;
  for (int n = 1; n <= 41; ++n) {
    payroll.push_back(Hours(std::to_string(n), std::to_string(20 + n % 20), "1"));
    if (n % 3 == 0) payroll.push_back(Hours(std::to_string(n), "6", "2"));
  }
  PayInputRecord too_much = Hours("5", "0", "1");
  Num(too_much[GrossOverride], "900000");
  payroll.push_back(too_much);
  payroll.push_back(Hours("5", "10", "3"));
  c.SetInput(CompanyFile::kPayroll, payroll);
  // Employee 6's cheque of 400.00 voided and paid again.
  std::vector<PayInputRecord> prepaid = {Void("6", "400.00", "07"), Hours("6", "40")};
  for (int n = 2; n <= 38; n += 4) prepaid.push_back(Hours(std::to_string(n), "8"));
  c.SetInput(CompanyFile::kPrepaid, prepaid);
  c.SetUp(10);
}

TEST(Plan, IsTheSameOnAnyNumberOfThreads) {
  Company company;
  ManyEntries(company);
  const RunPlan one = PlanRun(company.common, company.files(), 1);
  ASSERT_TRUE(one.pay_worked_out);
  ASSERT_GT(one.entries.size(), 60u);
  // The fixture has what it is for: paid entries, a void, and problems of
  // every kind.
  int paid = 0, problems = 0, voids = 0;
  for (const EntryPay& e : one.entries) {
    paid += e.has_pay && e.problems.empty();
    problems += !e.problems.empty();
    voids += e.has_pay && e.entry.is_void;
  }
  EXPECT_GT(paid, 50);
  EXPECT_EQ(voids, 1);
  EXPECT_GE(problems, 4);  // employee 41, both entries of 39, the 900,000 gross

  for (int workers : {0, 2, 3, 8}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    const RunPlan many = PlanRun(company.common, company.files(), workers);
    ASSERT_EQ(many.entries.size(), one.entries.size());
    for (std::size_t k = 0; k < one.entries.size(); ++k)
    {
      ASSERT_EQ(EntryText(many.entries[k]), EntryText(one.entries[k])) << "entry " << k;
      ASSERT_EQ(many.entries[k].ytd_after, one.entries[k].ytd_after) << "entry " << k;
      ASSERT_EQ(many.entries[k].entry, one.entries[k].entry) << "entry " << k;
    }
    EXPECT_EQ(many.AllProblems(), one.AllProblems());
    EXPECT_EQ(many.zeroed_deductions, one.zeroed_deductions);
  }
}

}  // namespace
}  // namespace payroll::testing
