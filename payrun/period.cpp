#include "payrun/period.h"

#include <algorithm>
#include <stdexcept>

#include "files/emp.h"
#include "files/last_cheque.h"
#include "files/netpay.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "files/ytd.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "payrun/later_pages.h"
#include "payrun/opening.h"
#include "payrun/reports/cheques.h"
#include "payrun/reports/register.h"
#include "payrun/reports/totals.h"

namespace payroll {

namespace {

bool Paid(const EntryPay& e) { return e.has_pay && e.problems.empty(); }

}  // namespace

Period WorkOutPeriod(const CommonBlock& common, const CompanyFiles& files, const RunPlan& plan,
                     std::string_view today, Problems* problems) {
  // Each file's part on its own: with `problems`, one that does not fit
  // leaves the others to be checked.
  const auto part = [&](const std::function<void()>& work) {
    if (!problems) {
      work();
      return true;
    }
    return CollectProblem(*problems, work);
  };

  Period p;
  p.quarter = QuarterOf(common.PayDate);
  p.totals = plan.opening;
  for (const EntryPay& e : plan.entries)
    if (Paid(e)) AddPayToRunTotals(p.totals, e.pay.employee, e.pay.result, p.quarter);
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
      if (!problems) throw;
      problems->push_back(std::string("the run's tax deposits do not fit the accumulator file: ") +
                          e.what());
    }
  });

  // The department history, started over when it is missing or in a new
  // tax year; every register entry adds to it, contractors too.
  part([&] {
    p.departments = LoadDepartmentTable(files, plan.new_tax_year);
    for (const EntryPay& e : plan.entries)
      if (Paid(e)) p.departments.Add(e.pay.employee.Department, e.pay.result);
    p.department_history = UpdatedDepartmentHistory(files, p.departments);
  });

  p.ledger = LedgerAmountsOf(common, p.totals, p.employer_fica);
  part([&] { p.ledger_file = LedgerFileContents(p.ledger); });

  // The net-pay list: every register entry, then the three dates.
  NetPayList net_pay;
  for (const EntryPay& e : plan.entries)
    if (Paid(e))
      net_pay.Add(e.pay.employee.EmployeeNumber, e.pay.result.net_pay, PassDigit(e.pass));
  part([&] { net_pay.AddDates(today, common.PayDate, common.PeriodEndingDate); });
  p.net_pay_list = net_pay.contents();
  return p;
}

std::string ChequeNumberBeforeRun(const CommonBlock& common, const RunPlan& plan) {
  const long before = static_cast<long>(ReadNumber(common.ChequeNumber)) - 1;
  return ZeroPad(std::max(before, plan.last_cheque_used), 5);
}

CommitJournal CommitOf(const Period& period, const RunPlan& plan, long voucher_number,
                       const std::string& cheque_number) {
  CommitJournal j;
  j.employee_count = plan.counts.employee_count;
  j.voucher_number = voucher_number;
  j.cheque_number = cheque_number;
  j.tax_record = period.tax_record;
  j.department_history = period.department_history;
  j.net_pay_list = period.net_pay_list;
  j.ledger_file = period.ledger_file;
  return j;
}

std::string PayPeriod(const CommonBlock& common, const CompanyFiles& files,
                      std::string_view today) {
  const RunPlan plan = CheckRun(common, files, today);
  if (!plan.ok()) {
    std::string all;
    for (const std::string& problem : plan.AllProblems()) all += "; " + problem;
    throw PayrollError(err::kBadInput, "the payroll run is refused: " + all.substr(2));
  }
  const Period period = WorkOutPeriod(common, files, plan, today);

  // The records the cheque pass starts from: the work copies after the file
  // preparation (blank in a new tax year) with the deductions opening the
  // run totals set to 0.
  RecordStore store = ReadStartingRecords(files, plan.counts.employee_count, plan.new_tax_year,
                                          plan.zeroed_deductions);
  const EmployeeIndex index(EmployeeNumbers(store));

  // The cheque pass, the pre-paid entries first.
  std::string cheque_number = ChequeNumberBeforeRun(common, plan);
  long voucher = static_cast<long>(plan.counts.voucher_number);
  bool cheques = false;
  ChequeHistory history(files);
  EntryWalk cheque_pass;
  cheque_pass.entry = [&](const EntryPay& e, std::size_t) {
    if (!e.problems.empty()) throw PayrollError(err::kBadFileData, e.problems.front());
    if (e.pass != Pass::kPayroll) return;
    const ChequeEntry cheque{e.entry, e.pay.employee, e.ytd_after, e.pay.result};
    NextCheque next = TakeNextCheque(common, cheque, cheque_number, voucher);
    cheque_number = std::move(next.number);
    voucher = next.voucher;
    history.Store(voucher, Encode(next.record));
    cheques = true;
  };
  WalkEntries(common, index, store, plan, period.quarter, cheque_pass);
  if (cheques) WriteLastChequeNumber(files, static_cast<long>(ReadNumber(cheque_number)));

  // The work copies as the cheque pass leaves them, then the commit.
  WriteWorkCopies(files, store);
  CommitRun(files, CommitOf(period, plan, voucher, cheque_number));
  return cheque_number;
}

}  // namespace payroll
