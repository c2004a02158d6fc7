#include "payrun/period.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "files/last_cheque.h"
#include "files/netpay.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "frame/dates.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "payrun/commit_journal.h"
#include "payrun/plan.h"
#include "payrun/reports/cheques.h"
#include "payrun/reports/register.h"
#include "payrun/reports/totals.h"

namespace payroll {

Period WorkOutPeriod(const CommonBlock& common, const CompanyFiles& files, const RunPlan& plan,
                     std::string_view today, Problems& problems) {
  // Each file's part on its own: one that does not fit leaves the others
  // to be checked.
  const auto part = [&](const std::function<void()>& work) { CollectProblem(problems, work); };

  Period p;
  p.quarter = QuarterOf(common.PayDate);
  p.totals = plan.opening;
  std::vector<bool> paid(static_cast<std::size_t>(plan.counts.employee_count), false);
  for (const EntryPay& e : plan.entries) {
    if (!e.paid()) continue;
    paid.at(static_cast<std::size_t>(e.employee_record - 1)) = true;
    AddPayToRunTotals(p.totals, e.employee, e.pay, p.quarter);
    p.company_so_far.push_back({p.totals.current.gross_pay, p.totals.current.net_pay});
  }
  p.inactive_count = std::count(paid.begin(), paid.end(), false);
  p.employer_fica = EmployerFica(p.totals);

  // The deposit accumulators, from a new record in a new tax year.
  part([&] {
    const TaxAccumulatorRecord stored =
        plan.new_tax_year
            ? files.NewTaxAccumulatorRecord()
            : DecodeTaxAccumulator(
                  files.Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly).Read(1));
    try {
      p.deposits = UpdateTaxAccumulator(
          stored, DepositFiguresOf(common, p.totals, p.employer_fica, p.quarter));
      p.tax_record = Encode(p.deposits.record);
    } catch (const std::range_error& e) {
      problems.push_back(std::string("the run's tax deposits do not fit the accumulator file: ") +
                         e.what());
    }
  });

  // The department history, started over when it is missing or in a new
  // tax year; every register entry adds to it, contractors too.
  part([&] {
    p.departments = LoadDepartmentTable(files, plan.new_tax_year);
    for (const EntryPay& e : plan.entries)
      if (e.paid()) p.departments.Add(e.employee.Department, e.pay);
    p.department_history = UpdatedDepartmentHistory(files, p.departments);
  });

  p.ledger = LedgerAmountsOf(common, p.totals, p.employer_fica);
  part([&] { p.ledger_file = LedgerFileContents(p.ledger); });

  // The net-pay list: every register entry, then the three dates.
  NetPayList net_pay;
  for (const EntryPay& e : plan.entries)
    if (e.paid()) net_pay.Add(e.employee.EmployeeNumber, e.pay.net_pay, PassDigit(e.pass));
  part([&] { net_pay.AddDates(today, common.PayDate, common.PeriodEndingDate); });
  p.net_pay_list = net_pay.contents();
  return p;
}

std::string PayPeriod(const CommonBlock& common, const CompanyFiles& files,
                      std::string_view today) {
  const RunPlan plan = PlanRun(common, files, today);
  if (!plan.ok()) {
    std::string all;
    for (const std::string& problem : plan.AllProblems()) all += "; " + problem;
    throw PayrollError(err::kBadInput, "the payroll run is refused: " + all.substr(2));
  }

  // The cheque pass: a history record for every payroll entry.
  std::string cheque_number = ChequeNumberBeforeRun(common, plan);
  long voucher = static_cast<long>(plan.counts.voucher_number);
  bool cheques = false;
  ChequeHistory history(files);
  for (const EntryPay& e : plan.entries) {
    if (e.pass != Pass::kPayroll) continue;
    const ChequeEntry cheque{e.entry, e.employee, e.ytd_after, e.pay};
    NextCheque next = TakeNextCheque(common, cheque, cheque_number, voucher);
    cheque_number = std::move(next.number);
    voucher = next.voucher;
    history.Store(voucher, Encode(next.record));
    cheques = true;
  }
  if (cheques) WriteLastChequeNumber(files, static_cast<long>(ReadNumber(cheque_number)));

  // The work copies as the cheque pass leaves them, then the commit.
  WriteWorkCopies(files, plan.records);
  CommitRun(files, CommitOf(plan, voucher, cheque_number));
  return cheque_number;
}

}  // namespace payroll
