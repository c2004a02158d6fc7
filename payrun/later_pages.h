// The pages of a payroll run after the earnings register as the program
// prints them: the departmental register and the department history, the
// totals page with the deposit requirements, and the ledger summary.
#pragma once

#include <string_view>

#include "payrun/run.h"

namespace payroll {

// The checks of the pages after the register over a plan: the department
// history (as the run would load it) and the department limit, then, when
// plan.pay_worked_out, the period worked out once ahead (WorkOutPeriod,
// period.h; `today` is the run date of its net-pay list), so that a figure
// no page or file can hold refuses the run before the register is printed.
// Problems go to plan.run_problems.
void CheckLaterPages(const CommonBlock& common, const CompanyFiles& files, RunPlan& plan,
                     std::string_view today);

// PlanRun and CheckLaterPages: every problem a run would refuse.
RunPlan CheckRun(const CommonBlock& common, const CompanyFiles& files, std::string_view today);

class StandardLaterPages : public LaterPages {
 public:
  void DepartmentalRegister(RunState& state, RunIo& io) override;
  void TotalsAndDeposits(RunState& state, RunIo& io) override;
  void Ledger(RunState& state, RunIo& io) override;
};

}  // namespace payroll
