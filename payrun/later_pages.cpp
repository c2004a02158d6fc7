#include "payrun/later_pages.h"

#include "payrun/reports/departmental.h"
#include "payrun/reports/totals.h"

namespace payroll {

void StandardLaterPages::Check(RunState& state, RunIo& io,
                               const std::vector<std::string>& department_codes) {
  // The history as the run will load it, read without writing anything.
  const DepartmentTable history =
      state.new_tax_year || !io.files.Exists(CompanyFile::kDepartment)
          ? DepartmentTable()
          : payroll::LoadDepartmentTable(io.files, false);
  CheckDepartmentLimit(history, department_codes);
}

void StandardLaterPages::LoadDepartmentTable(RunState& state, RunIo& io) {
  table_ = payroll::LoadDepartmentTable(io.files, state.new_tax_year);
}

void StandardLaterPages::AddToDepartmentTable(RunState&, RunIo&, std::string_view department,
                                              const PayResult& pay) {
  table_.Add(department, pay);
}

void StandardLaterPages::DepartmentalRegister(RunState& state, RunIo& io) {
  if (table_.size() == 0) return;
  PrintDepartmentalRegister(io.report, io.screen, state.colors, state.common, table_.Register());
}

void StandardLaterPages::TotalsAndDeposits(RunState& state, RunIo& io) {
  employer_fica_ = EmployerFica(state.totals);
  TotalsPageCounts counts;
  counts.employee_count = state.counts.employee_count;
  counts.inactive_count = state.inactive_count;
  counts.prepaid_count = state.counts.prepaid_count;
  counts.payroll_count = state.counts.payroll_count;
  PrintTotalsPage(io.report, state.common, state.totals, counts, employer_fica_, io.clock.Today(),
                  [] {});
}

void StandardLaterPages::Ledger(RunState&, RunIo&) {}

void StandardLaterPages::UpdateDepartmentHistory(RunState&, RunIo& io) {
  payroll::UpdateDepartmentHistory(io.files, table_);
}

}  // namespace payroll
