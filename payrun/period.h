// One pay period as a confirmed run prints and stores it, worked out
// without a screen, keys or printers.
//
// From the entries of a run's plan (every entry's pay, in register order,
// and the run totals as the run opens them, plan.h) and the company's files
// come the run totals with this run's pay, the tax deposit accumulators
// after it, the department history, the net-pay list and the
// general-ledger file: everything the pages print and the commit stores
// besides the work copies and the cheque history. payrun's check works the
// period out once, so that a figure no file can hold refuses the run before
// anything is printed. PayPeriod is a whole confirmed run without printing,
// the cheque pass and the commit included: paydata demo pays the demo
// company's earlier pay dates with it, so that the demo's files are those
// payrun would have written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "frame/common.h"
#include "payrun/department_table.h"
#include "payrun/entries.h"
#include "payrun/reports/deposits.h"
#include "payrun/reports/ledger.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

struct RunPlan;

struct Period {
  int quarter = 1;
  RunTotals totals;          // as opened, with the pay of every entry added
  double employer_fica = 0;  // EmployerFica (totals.h)
  DepositUpdate deposits;    // the accumulator record after the run
  DepartmentTable departments;  // the history with this run's departments
  LedgerAmounts ledger;
  long inactive_count = 0;  // employees without an entry in this run
  // The company's gross and net pay of this run after each entry, in
  // register order, as the progress display shows them.
  struct SoFar {
    double gross_pay = 0;
    double net_pay = 0;
  };
  std::vector<SoFar> company_so_far;
  // What the commit stores, each file whole.
  std::string tax_record;          // .TAX
  std::string department_history;  // .DPT
  std::string net_pay_list;        // .NET
  std::string ledger_file;         // 000001.GL
};

// Works out the period of a plan whose pay was worked out
// (plan.pay_worked_out), from its entries that can be paid; `today` is the
// run date of the net-pay list, MM-DD-YYYY. Reads the accumulator file (a
// new record in a new tax year) and the department history; writes
// nothing. What no file can hold (a department beyond the 99 of a year, a
// deposit sum a single cannot hold, a ledger amount wider than its field)
// is added to `problems` as the refusal of a run names it, and the rest
// worked out as far as it goes.
Period WorkOutPeriod(const CommonBlock& common, const CompanyFiles& files, const RunPlan& plan,
                     std::string_view today, Problems& problems);

// A whole confirmed run of the company's pay input as payrun makes it, with
// nothing printed: the check (refused with PayrollError(err::kBadInput)
// listing every problem, before anything is stored), the cheque pass (a
// cheque history record per payroll entry, numbered after
// ChequeNumberBeforeRun, and the note of the last cheque number), the work
// copies as it leaves them and the commit. Returns the last cheque number
// used.
std::string PayPeriod(const CommonBlock& common, const CompanyFiles& files, std::string_view today);

}  // namespace payroll
