/*
 * Prints the pages that follow the earnings register, taking the figures from the period in the
 * run's plan and writing them to the report.
 */
#include "payrun/later_pages.h"

#include "payrun/period.h"
#include "payrun/reports/departmental.h"
#include "payrun/reports/deposits.h"
#include "payrun/reports/ledger.h"
#include "payrun/reports/totals.h"

namespace payroll {

void StandardLaterPages::DepartmentalRegister(RunState& state, RunIo& io) {
  const DepartmentTable& departments = state.plan.period.departments;
  // A company without departments gets no departmental page at all.
  if (departments.size() == 0) return;
  PrintDepartmentalRegister(io.report, io.screen, state.colors, state.common,
                            departments.Register());
}

void StandardLaterPages::TotalsAndDeposits(RunState& state, RunIo& io) {
  const RunPlan& plan = state.plan;
  const Period& p = plan.period;
  TotalsPageCounts counts;
  counts.employee_count = plan.counts.employee_count;
  counts.inactive_count = p.inactive_count;
  counts.prepaid_count = plan.counts.prepaid_count;
  counts.payroll_count = plan.counts.payroll_count;
  // The deposit sections go in as a callback, so PrintTotalsPage decides where they fall. It
  // captures local references and must not be kept beyond this call.
  PrintTotalsPage(io.report, state.common, p.totals, counts, p.employer_fica, io.clock.Today(),
                  [&] { PrintDepositSections(io.report, p.deposits, state.common); });
  PrintDepositInstructionPage(io.report, p.deposits, state.common);
}

void StandardLaterPages::Ledger(RunState& state, RunIo& io) {
  PrintLedgerStep(io.report, state.common, state.plan.period.ledger);
}

}  // namespace payroll
