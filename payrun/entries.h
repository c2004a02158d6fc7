// The pay input of a run as the two passes see it: the order of the entries
// (a stable bubble sort on the employee number and SortNumber), the employee
// index, the checks every entry has to pass before a run prints or stores
// anything, and the computation of every entry's pay over copies of the
// employee and year-to-date records.
//
// The check before a run collects every problem it finds, of every entry and
// of the run as a whole, so that the clerk can mend them all at once. A
// problem is bad data the clerk can mend (an unknown employee, a count
// beyond its file, a figure that does not fit its field); a file that cannot
// be read is no problem of the data and stops the program as before.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/company.h"
#include "files/emp.h"
#include "files/pre.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "payrun/pay/pay_result.h"
#include "payrun/pay/pr_check.h"
#include "payrun/reports/pass.h"
#include "payrun/reports/entry_figures.h"
#include "payrun/reports/run_totals.h"
#include "payrun/reports/ytd_figures.h"
#include "frame/rules89.h"

namespace payroll {

// What stops a run, one text each, naming file, record and employee number
// where there is one.
using Problems = std::vector<std::string>;

// True for the error numbers of bad data: a value the run cannot use (5), a
// figure too large for its field (6), a damaged or short company file (62).
// Every other number is a failure of the machine or of the program.
bool IsDataProblem(int error_number);

// Runs check; a PayrollError of bad data it throws is added to `problems`
// and false returned. Any other error goes on to the caller.
bool CollectProblem(Problems& problems, const std::function<void()>& check);

// True for a whole number written as digits, with blanks before or after
// them and nothing else: "  17", "0017", "17  ". A blank or signed text, a
// point or any other character is not an employee number.
bool IsEmployeeNumberText(std::string_view text);

// Quarter 1 to 4 of the pay date by its first two characters, compared as
// text: not above "03" is 1, "06" 2, "09" 3, otherwise 4.
int QuarterOf(std::string_view pay_date);

// The sort key of one entry: in the payroll pass the numeric employee number
// times 100000 plus the absolute SortNumber, in the pre-paid pass the
// numeric employee number.
double SortKey(const PayInputRecord& entry, Pass pass);

// Positions 1..n (as record numbers) in processing order: ascending keys,
// and entries with equal keys in their file order.
std::vector<long> SortInput(const std::vector<PayInputRecord>& entries, Pass pass);

// The employee numbers of records 1 to employee count, as stored, read
// once: a lookup compares values, not texts.
class EmployeeIndex {
 public:
  EmployeeIndex() = default;
  explicit EmployeeIndex(const std::vector<std::string>& numbers);

  // Every record number (from 1), ascending, whose employee number has the
  // same numeric value. Employee records whose number is not numeric text
  // are never matched.
  std::vector<long> FindAll(std::string_view employee_number) const;

 private:
  // (value, record number) of every numeric employee number, in order.
  std::vector<std::pair<double, long>> sorted_;
};

// One pay input file as read for a pass.
// The records stay as the file holds them, read whole: an entry is decoded
// when it is worked out, so a run keeps one copy of each, the bytes.
struct PassInput {
  Pass pass = Pass::kPayroll;
  std::string file_name;
  std::string bytes;        // records 1 to the count of the control record
  std::vector<long> order;  // record numbers in processing order
  long size() const;        // the count of records
  PayInputRecord Record(long n) const;
  std::string_view EmployeeNumber(long n) const;  // as stored, of record n
  long VoidEntries() const;                       // entries whose VoidFlag is "1"
};

// The employee and year-to-date records of one employee as the files hold
// them (bytes). In the records an entry leaves, an empty employee record
// stands for the one it found, unchanged: most entries change only the
// year-to-date record, and the plan keeps one copy of the employee's.
struct StoredRecords {
  std::string employee;
  std::string ytd;
};

// One entry's pay as a pass works it out.
struct EntryPay {
  Pass pass = Pass::kPayroll;
  long record_number = 0;    // in its input file
  long employee_record = 0;  // record number of the employee; 0 when none
  EntryFigures entry;        // what the register and the stub print of it
  ComputedPay pay;           // pay.employee: the record as in force for this pay
  YtdFigures ytd_after;      // the year to date with this pay added, as printed
  bool has_pay = false;      // pay.result worked out
  Problems problems;         // why this entry cannot be paid; empty when it can
  // When the pay was worked out: the employee's records as the entry found
  // them and as it leaves them, to be stored (the employee record changes
  // only in the payroll pass, when the pay changed it). The pay is a pure
  // function of the records found, the entry and the common block: a pass
  // that finds the same bytes pays the same.
  StoredRecords found;
  StoredRecords left;
};

// Names an entry in messages: `payroll file "D:/1234.PAY", record 3`.
std::string EntryName(const PassInput& input, long record_number);

// The records a pass reads and writes, records 1 to the employee count of
// the employee master and of the year-to-date file as the files hold them:
// the work copies in a run, copies of the masters for the check and the
// preview. Each file is one piece, so that it is read and written whole.
class RecordStore {
 public:
  RecordStore() = default;
  // Sizes that are not whole numbers of the same count of records are a
  // fault of the program (std::invalid_argument).
  RecordStore(std::string employees, std::string ytd);

  long size() const { return count_; }
  std::string_view Employee(long n) const;
  std::string_view Ytd(long n) const;
  StoredRecords Records(long n) const;
  // The records an entry leaves; an empty employee record leaves the one
  // stored as it is.
  void Store(long n, const StoredRecords& records);

  const std::string& employees() const { return employees_; }
  const std::string& ytd() const { return ytd_; }

 private:
  std::size_t At(long n) const;  // the index of record n, checked

  std::string employees_;
  std::string ytd_;
  long count_ = 0;
};

// Loads the entry at record_number (its employee from the store) and works
// out its pay, the year-to-date update and, in the payroll pass, the
// employee record to store. Writes nothing. What keeps the entry from being
// paid comes back in its problems, each naming the entry and the employee
// number: an employee number that is not a number, that matches no employee
// or more than one, a pay that does not compute or a figure that does not
// fit, a cheque that could not be printed. With `with_pay` false only the
// employee is looked up (the run's dates are wrong: no pay can be worked
// out). `e` is a fresh EntryPay (one in its place in the plan).
void ComputeEntryInto(EntryPay& e, const CommonBlock& common, const EmployeeIndex& index,
                      const RecordStore& store, const PassInput& input, long record_number,
                      int quarter, bool with_pay = true);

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

// Reads the entries of a pass (count records) and sorts them.
PassInput ReadPassInput(const CompanyFiles& files, Pass pass, long count);

// Records 1 to `count` of the employee master and of the year-to-date file
// as a run starts from them after its file preparation: the year-to-date
// records blank in a new tax year. Each file is read with one call. The
// year-to-date records numbered in `zeroed_deductions` get their deduction
// singles set to 0, as the cheque pass starts from them.
RecordStore ReadStartingRecords(const CompanyFiles& files, long count, bool new_tax_year,
                                const std::vector<long>& zeroed_deductions = {});
// Writes the store into the work files, each with one call.
void WriteWorkCopies(const CompanyFiles& files, const RecordStore& store);
// The employee numbers of the store's records, for the EmployeeIndex.
std::vector<std::string> EmployeeNumbers(const RecordStore& store);

// The problems of the common block members a run relies on: PayDate and
// PeriodEndingDate real MM/DD/YYYY dates, PayDate in 1989.
Problems CheckRunDates(const CommonBlock& common);

// Everything a whole run would compute, on copies in memory of the master
// files as the run would see them after its file preparation (a missing
// .TAX: a new tax year with blank year-to-date records), and every problem
// found on the way. Every entry is checked: its employee number must name
// exactly one employee, its pay must compute, a payroll entry's cheque must
// be printable; an entry with problems is not applied to the records the
// entries after it see. The run is checked as a whole: the dates, the
// counts and limits of the control file, the cheque and voucher numbers
// (the first cheque after the last one printed or put on a form), at least
// one entry, and every company file the cheque pass and the commit write
// (CheckFilesToWrite). Reads the files and writes nothing; throws only when
// a file cannot be read.
struct RunPlan {
  RunCounts counts;
  bool new_tax_year = false;
  // The dates are right and the employee files readable: every entry's pay
  // was worked out where the entry allows it.
  bool pay_worked_out = false;
  std::vector<PassInput> inputs;  // pre-paid first, then payroll: as kPasses
  std::vector<EntryPay> entries;  // register order
  Problems run_problems;          // of the run as a whole
  // The last cheque number used: the higher of control record 4's and the
  // one noted for the last form (last_cheque.h); 0 when neither reads.
  long last_cheque_used = 0;
  // When the dates are right: the run totals as the run opens them from the
  // year-to-date records (blank ones in a new tax year), and the records
  // whose deductions opening them sets to 0 (AddOpeningEmployee, opening.h),
  // which the run stores so with its pay.
  RunTotals opening;
  std::vector<long> zeroed_deductions;

  const PassInput& input(Pass pass) const { return inputs.at(pass == Pass::kPrepay ? 0 : 1); }
  // Every problem: the entries' in register order, then the run's.
  Problems AllProblems() const;
  bool ok() const { return AllProblems().empty(); }
};
RunPlan PlanRun(const CommonBlock& common, const CompanyFiles& files);

// What a walk over a plan's entries does (WalkEntries): at the start and the
// end of each pass, and for each entry, given with its place in register
// order.
struct EntryWalk {
  std::function<void(Pass)> start_pass = [](Pass) {};
  std::function<void(const EntryPay&, std::size_t)> entry;
  std::function<void(Pass)> end_pass = [](Pass) {};
};

// Both passes over the plan's entries as the passes after the check take
// them, the pre-paid file first, each file in its order: every entry's pay
// as the plan worked it out when the store holds the records the plan's
// entry found (and the index finds the same employee), worked out again
// over `store` (ComputeEntryInto) when it does not; handed to walk.entry, then
// the records it leaves written to the store, which the entries after it
// read. walk.entry tells a pay that differs from the plan's.
void WalkEntries(const CommonBlock& common, const EmployeeIndex& index, RecordStore& store,
                 const RunPlan& plan, int quarter, const EntryWalk& walk);

// The files a run writes after its confirmation, checked before it prints
// anything, so that no fault it could have seen stops it between its
// cheques and its commit: the company's folder must take new files (the
// masters, .TAX, .DPT, .NET, the ledger file, the cheque-number note and
// the journal are replaced whole or made new), every such file that is
// there must be a regular file that opens for writing, the pay input files
// too (they are deleted), and the work copies, written in place, must hold
// whole records. A cheque history that ends in a piece of a record (an
// interrupted write) is no problem: the run drops the piece when it first
// writes there. False when a folder, a device or a pipe stands in the place
// of a company file: the files cannot be read as a run reads them.
bool CheckFilesToWrite(const CompanyFiles& files, Problems& problems);

// The problem of a hand-over file the run could not write back (the last
// cheque number goes back through it after every form; it is replaced
// whole), or nullopt.
std::optional<std::string> HandOverWriteProblem(const std::string& handover_file);

}  // namespace payroll
