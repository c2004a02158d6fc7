// The pages of a payroll run after the earnings register as the program
// prints them: the departmental register, the totals page with the deposit
// requirements, and the ledger summary, from the period the check worked
// out (RunPlan::period).
#pragma once

#include "payrun/run.h"

namespace payroll {

class StandardLaterPages : public LaterPages {
 public:
  void DepartmentalRegister(RunState& state, RunIo& io) override;
  void TotalsAndDeposits(RunState& state, RunIo& io) override;
  void Ledger(RunState& state, RunIo& io) override;
};

}  // namespace payroll
