// The pages of a payroll run after the earnings register as the program
// prints them: the departmental register and the department history, the
// totals page with the deposit requirements, and the ledger summary.
#pragma once

#include <optional>
#include <string>

#include "payrun/run.h"

namespace payroll {

// The checks of the pages after the register over a plan: the department
// history (as the run would load it) and the department limit, and the run
// totals, deposit update and ledger figures worked out once ahead, so that
// a figure no page or file can hold refuses the run before the register is
// printed. The figures are worked out from the entries without problems,
// and only when plan.pay_worked_out. Problems go to plan.run_problems.
void CheckLaterPages(const CommonBlock& common, const CompanyFiles& files, RunPlan& plan);

// PlanRun and CheckLaterPages: every problem a run would refuse.
RunPlan CheckRun(const CommonBlock& common, const CompanyFiles& files);

class StandardLaterPages : public LaterPages {
 public:
  void DepartmentalRegister(RunState& state, RunIo& io) override;
  void TotalsAndDeposits(RunState& state, RunIo& io) override;
  void Ledger(RunState& state, RunIo& io) override;
  std::optional<std::string> DepartmentHistoryAfterRun(RunState& state, RunIo& io) override;
};

}  // namespace payroll
