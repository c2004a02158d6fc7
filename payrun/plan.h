// The check of a payroll run and the plan it makes: everything the run will
// print and store, worked out once, before the first line is printed.
//
// The check reads the company's files, works out every entry's pay in
// register order over the records the cheque pass starts from (the blank
// deduction singles of records never written set to 0, as the commit
// stores them), and from them the period's figures (period.h). It collects
// every problem it finds, of every entry and of the run as a whole, so that
// the clerk can mend them all at once; a run with a problem prints and
// stores nothing. The register, the later pages, the cheques and the
// commit only read the plan. Before the first cheque the run makes sure
// that the files still hold what the check read (RunPlan::read): a file
// changed under the run stops it there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/files_as_read.h"
#include "frame/common.h"
#include "payrun/commit_journal.h"
#include "payrun/entries.h"
#include "payrun/period.h"
#include "payrun/record_store.h"
#include "payrun/reports/pass.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

// The control counts and limits of a run, checked.
struct RunCounts {
  long employee_count = 0;
  long payroll_count = 0;
  long prepaid_count = 0;
  double voucher_number = 0;  // control record 4, first field
  // Whether the count is a whole number and its files hold that many
  // records, so that they can be read (an employee count covers .EMP and
  // .YTD). A count beyond the limits is a problem but still readable.
  bool employees_readable = true;
  bool payroll_readable = true;
  bool prepaid_readable = true;
  bool voucher_readable = true;
};

// Reads and checks control records 1 to 4: whole numbers not below 0, at
// most 500 employees and 500 entries per file, files holding at least as
// many records as counted. Each failure is added to `problems`, naming the
// file and the count; a count that cannot be used reads 0.
RunCounts ReadRunCounts(const CompanyFiles& files, Problems& problems);

// The problems of the common block members a run relies on: PayDate and
// PeriodEndingDate real MM/DD/YYYY dates, PayDate in 1989.
Problems CheckRunDates(const CommonBlock& common);

// The files a run writes after its confirmation, checked before it prints
// anything, so that no fault it could have seen stops it between its
// cheques and its commit: the company's folder must take new files (the
// masters, .TAX, .DPT, .NET, the ledger file, the cheque-number note and
// the journal are replaced whole or made new), every such file that is
// there must be a regular file that opens for writing, the pay input files
// too (they are deleted), the work copies, written in place, must hold
// whole records, and no change of the menu may wait half done
// (change_journal.h). A cheque history that ends in a piece of a record (an
// interrupted write) is no problem: the run drops the piece when it first
// writes there. False when a folder, a device or a pipe stands in the place
// of a company file: the files cannot be read as a run reads them.
bool CheckFilesToWrite(const CompanyFiles& files, Problems& problems);

// The problem of a hand-over file the run could not write back (the last
// cheque number goes back through it after every form; it is replaced
// whole), or nullopt.
std::optional<std::string> HandOverWriteProblem(const std::string& handover_file);

// What a run writes besides the company files, checked with them: the
// hand-over file (when one is given), and the two printers, neither of
// which may name a company file, the hand-over file or a program
// (files/printer_check.h). Each problem is added to `problems`.
void CheckRunOutputs(const CommonBlock& common, const std::string& handover_file,
                     Problems& problems);

struct RunPlan {
  RunCounts counts;
  bool new_tax_year = false;  // no .TAX: the year to date starts blank
  // The dates are right and the employee files readable: every entry's pay
  // was worked out where the entry allows it, and the period from them.
  bool pay_worked_out = false;
  std::vector<PassInput> inputs;  // pre-paid first, then payroll: as kPasses
  std::vector<EntryPay> entries;  // register order
  Problems run_problems;          // of the run as a whole
  // The last cheque number used: the highest of control record 4's, the
  // one noted for the last form and the highest in the cheque history
  // (last_cheque.h); 0 when none reads.
  long last_cheque_used = 0;
  // When pay_worked_out: the run totals as the run opens them from the
  // year-to-date records (blank ones in a new tax year); the employee and
  // year-to-date records as every entry that can be paid leaves them, which
  // the commit stores; and the period's figures.
  RunTotals opening;
  RecordStore records;
  Period period;
  // The fingerprints of the company files the plan is made from as the
  // check read them, each whole, when it began: every file whose content or absence the plan
  // depends on (the control file, the masters, the pay input, the tax
  // deposit accumulators, the department history, the cheque history, the
  // last cheque number noted and the commit journal).
  FilesAsRead read;

  const PassInput& input(Pass pass) const { return inputs.at(pass == Pass::kPrepay ? 0 : 1); }
  // Every problem: the entries' in register order, then the run's.
  Problems AllProblems() const;
  bool ok() const { return AllProblems().empty(); }
};

// Everything a whole run would compute, on copies in memory of the master
// files as the run would see them (a missing .TAX: a new tax year with blank
// year-to-date records), and every problem found on the way. Every entry is
// checked: its employee number must name exactly one employee, its pay must
// compute, a payroll entry's cheque must be printable; an entry with
// problems is not applied to the records the entries after it see. The run
// is checked as a whole: the dates, the counts and limits of the control
// file, the cheque and voucher numbers (the first cheque after the last one
// printed, put on a form or kept in the cheque history), at least one
// entry, every company file the
// cheque pass and the commit write (CheckFilesToWrite), the department
// history with the departments of this run (at most 99 in a tax year), and
// every figure the pages print and the files store (WorkOutPeriod; `today`
// is the run date of the net-pay list, MM-DD-YYYY). Reads the files and
// writes nothing; throws only when a file cannot be read.
RunPlan PlanRun(const CommonBlock& common, const CompanyFiles& files, std::string_view today);

// The cheque number before the first form of a run: the one before
// ChequeNumber, or the last one put on a form when that is higher (a run
// without cheques has its alignment tests go on after it).
std::string ChequeNumberBeforeRun(const CommonBlock& common, const RunPlan& plan);

// The commit of a confirmed run: the period's files, the voucher number and
// the last cheque number used.
CommitJournal CommitOf(const RunPlan& plan, long voucher_number, const std::string& cheque_number);

}  // namespace payroll
