#include "payrun/later_pages.h"

#include "payrun/opening.h"
#include "payrun/reports/departmental.h"
#include "payrun/reports/deposits.h"
#include "payrun/reports/ledger.h"
#include "payrun/reports/register.h"
#include "payrun/reports/totals.h"

namespace payroll {

void CheckLaterPages(const CommonBlock& common, const CompanyFiles& files, RunPlan& plan) {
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
  CollectProblem(problems, [&] { CheckDepartmentLimit(history, departments); });
  if (!plan.pay_worked_out) return;

  // The figures of the pages after the register, from the same pay.
  const int quarter = QuarterOf(common.PayDate);
  RunTotals totals =
      OpeningTotals(files, plan.counts.employee_count, quarter, plan.new_tax_year);
  for (const EntryPay& e : plan.entries)
    if (e.has_pay && e.problems.empty())
      AddPayToRunTotals(totals, e.pay.employee, e.pay.result, quarter);
  TaxAccumulatorRecord tax = files.NewTaxAccumulatorRecord();
  if (!plan.new_tax_year &&
      !CollectProblem(problems, [&] {
        tax = DecodeTaxAccumulator(
            files.Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly).Read(1));
      }))
    return;
  const double employer_fica = EmployerFica(totals);
  try {
    UpdateTaxAccumulator(tax, DepositFiguresOf(common, totals, employer_fica, quarter));
  } catch (const std::range_error& e) {
    problems.push_back(std::string("the run's tax deposits do not fit the accumulator file: ") +
                       e.what());
  }
  CollectProblem(problems,
                 [&] { LedgerFileContents(LedgerAmountsOf(common, totals, employer_fica)); });
}

RunPlan CheckRun(const CommonBlock& common, const CompanyFiles& files) {
  RunPlan plan = PlanRun(common, files);
  CheckLaterPages(common, files, plan);
  return plan;
}

void StandardLaterPages::DepartmentalRegister(RunState& state, RunIo& io) {
  if (state.departments.size() == 0) return;
  PrintDepartmentalRegister(io.report, io.screen, state.colors, state.common,
                            state.departments.Register());
}

void StandardLaterPages::TotalsAndDeposits(RunState& state, RunIo& io) {
  const double employer_fica = EmployerFica(state.totals);
  const DepositUpdate update = UpdateTaxAccumulator(
      state.tax, DepositFiguresOf(state.common, state.totals, employer_fica, state.quarter));
  // Changed in memory only: the commit writes it.
  state.tax = update.record;
  TotalsPageCounts counts;
  counts.employee_count = state.counts.employee_count;
  counts.inactive_count = state.inactive_count;
  counts.prepaid_count = state.counts.prepaid_count;
  counts.payroll_count = state.counts.payroll_count;
  PrintTotalsPage(io.report, state.common, state.totals, counts, employer_fica, io.clock.Today(),
                  [&] { PrintDepositSections(io.report, update, state.common); });
  PrintDepositInstructionPage(io.report, update, state.common);
}

void StandardLaterPages::Ledger(RunState& state, RunIo& io) {
  state.ledger_file = PrintLedgerStep(
      io.report, state.common,
      LedgerAmountsOf(state.common, state.totals, EmployerFica(state.totals)));
}

std::optional<std::string> StandardLaterPages::DepartmentHistoryAfterRun(RunState& state,
                                                                         RunIo& io) {
  return UpdatedDepartmentHistory(io.files, state.departments);
}

}  // namespace payroll
