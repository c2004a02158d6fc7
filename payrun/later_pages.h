// The pages of a payroll run after the earnings register as the program
// prints them: the department table with its departmental register and
// history, and the totals page.
#pragma once

#include <optional>

#include "payrun/department_table.h"
#include "payrun/run.h"

namespace payroll {

class StandardLaterPages : public LaterPages {
 public:
  // The department limit, and the run totals, deposit update and ledger
  // figures worked out once ahead, so that a figure no page or file can
  // hold refuses the run before the register is printed.
  void Check(RunState& state, RunIo& io, const RunPlan& plan) override;
  void LoadDepartmentTable(RunState& state, RunIo& io) override;
  void AddToDepartmentTable(RunState& state, RunIo& io, std::string_view department,
                            const PayResult& pay) override;
  void DepartmentalRegister(RunState& state, RunIo& io) override;
  void TotalsAndDeposits(RunState& state, RunIo& io) override;
  void Ledger(RunState& state, RunIo& io) override;
  std::optional<std::string> DepartmentHistoryAfterRun(RunState& state, RunIo& io) override;

  const DepartmentTable& table() const { return table_; }

 private:
  DepartmentTable table_;
  double employer_fica_ = 0;
};

}  // namespace payroll
