#include "payrun/later_pages.h"

#include "payrun/period.h"
#include "payrun/reports/departmental.h"
#include "payrun/reports/deposits.h"
#include "payrun/reports/ledger.h"
#include "payrun/reports/register.h"
#include "payrun/reports/totals.h"

namespace payroll {

void CheckLaterPages(const CommonBlock& common, const CompanyFiles& files, RunPlan& plan,
                     std::string_view today) {
  if (!plan.files_read) return;
  Problems& problems = plan.run_problems;
  DepartmentTable history;
  if (!CollectProblem(problems,
                      [&] { history = ReadDepartmentHistory(files, plan.new_tax_year); }))
    return;
  if (plan.new_tax_year && files.Exists(CompanyFile::kDepartment)) {
    // Not read in a new tax year, but written over in the commit: it must
    // hold whole records.
    if (!CollectProblem(problems, [&] {
          files.Open(CompanyFile::kDepartment, RecordFile::Access::kReadOnly);
        }))
      return;
  }
  std::vector<std::string> departments;
  for (const EntryPay& e : plan.entries)
    if (e.has_pay) departments.push_back(e.pay.employee.Department);
  // Departments beyond the limit leave no history to work the period out on.
  if (!CollectProblem(problems, [&] { CheckDepartmentLimit(history, departments); })) return;
  if (!plan.pay_worked_out) return;
  WorkOutPeriod(common, files, plan, today, &problems);
}

RunPlan CheckRun(const CommonBlock& common, const CompanyFiles& files, std::string_view today) {
  RunPlan plan = PlanRun(common, files);
  CheckLaterPages(common, files, plan, today);
  return plan;
}

void StandardLaterPages::DepartmentalRegister(RunState& state, RunIo& io) {
  const DepartmentTable& departments = state.period.departments;
  if (departments.size() == 0) return;
  PrintDepartmentalRegister(io.report, io.screen, state.colors, state.common,
                            departments.Register());
}

void StandardLaterPages::TotalsAndDeposits(RunState& state, RunIo& io) {
  const Period& p = state.period;
  TotalsPageCounts counts;
  counts.employee_count = state.counts.employee_count;
  counts.inactive_count = state.inactive_count;
  counts.prepaid_count = state.counts.prepaid_count;
  counts.payroll_count = state.counts.payroll_count;
  PrintTotalsPage(io.report, state.common, p.totals, counts, p.employer_fica, io.clock.Today(),
                  [&] { PrintDepositSections(io.report, p.deposits, state.common); });
  PrintDepositInstructionPage(io.report, p.deposits, state.common);
}

void StandardLaterPages::Ledger(RunState& state, RunIo& io) {
  PrintLedgerStep(io.report, state.common, state.period.ledger);
}

}  // namespace payroll
