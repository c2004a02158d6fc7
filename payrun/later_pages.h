// The pages of a payroll run after the earnings register as the program
// prints them: the department table with its departmental register and
// history, and the totals page.
#pragma once

#include "payrun/department_table.h"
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
  void Check(RunState& state, RunIo& io, RunPlan& plan) override;
  void LoadDepartmentTable(RunState& state, RunIo& io) override;
  void AddToDepartmentTable(RunState& state, RunIo& io, std::string_view department,
                            const PayResult& pay) override;
  void DepartmentalRegister(RunState& state, RunIo& io) override;
  void TotalsAndDeposits(RunState& state, RunIo& io) override;
  void Ledger(RunState& state, RunIo& io) override;

  const DepartmentTable& table() const { return table_; }

 private:
  DepartmentTable table_;
  double employer_fica_ = 0;
};

}  // namespace payroll
