// The check's plan of a run: every entry of one employee worked out over the
// records the employee's entries before it left, none over what an entry
// that cannot be paid would have left.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace payroll::testing {
namespace {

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

TEST(Plan, AnEntryFindsTheYearToDateTheEmployeesPaidEntriesBeforeItLeft) {
  Company company;
  ManyEntries(company);
  const RunPlan plan = PlanRun(company.common, company.files(), "03-24-1989");
  ASSERT_TRUE(plan.pay_worked_out);
  ASSERT_GT(plan.entries.size(), 60u);
  // The fixture has what it is for: paid entries, a void, and problems of
  // every kind.
  int paid = 0, problems = 0, voids = 0;
  for (const EntryPay& e : plan.entries) {
    paid += e.has_pay && e.problems.empty();
    problems += !e.problems.empty();
    voids += e.has_pay && e.entry.is_void;
  }
  EXPECT_GT(paid, 50);
  EXPECT_EQ(voids, 1);
  EXPECT_GE(problems, 4);  // employee 41, both entries of 39, the 900,000 gross

  // Each employee's year-to-date gross, from the stored one on, through the
  // entries in register order: a paid entry adds its gross, an entry that
  // cannot be paid adds nothing.
  std::map<long, double> gross;
  for (long n = 1; n <= 40; ++n)
    gross[n] = ReadNumber(DecodeYtd(company.files().Open(CompanyFile::kYtd).Read(n)).GrossYtd);
  for (std::size_t k = 0; k < plan.entries.size(); ++k) {
    const EntryPay& e = plan.entries[k];
    if (!e.has_pay || !e.problems.empty()) continue;
    double& g = gross[e.employee_record];
    g = RoundCents(g + e.pay.gross_pay);
    EXPECT_DOUBLE_EQ(e.ytd_after.gross, g) << "entry " << k << ", employee record "
                                           << e.employee_record;
  }
  EXPECT_DOUBLE_EQ(gross[5], 200000 + 25 * 13.25 + 10 * 13.25) << "the 900,000 gross was added";
}

}  // namespace
}  // namespace payroll::testing
