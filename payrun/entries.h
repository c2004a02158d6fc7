// The pay input of a run as the register and the cheques take it: the order
// of the entries (by employee number and SortNumber, equal keys in file
// order), the employee index, and the working out of one entry's pay over
// the employee's records.
//
// A problem is bad data the clerk can mend (an unknown employee, a count
// beyond its file, a figure that does not fit its field): the check before a
// run collects every one it finds (plan.h). A file that cannot be read is no
// problem of the data and stops the program.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/company.h"
#include "files/pre.h"
#include "frame/common.h"
#include "payrun/pay/gross_to_net.h"
#include "payrun/record_store.h"
#include "payrun/reports/employee_figures.h"
#include "payrun/reports/entry_figures.h"
#include "payrun/reports/pass.h"
#include "payrun/reports/ytd_figures.h"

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

// One pay input file as read for a run. The records stay as the file holds
// them, read whole: an entry is decoded when it is worked out.
struct PassInput {
  Pass pass = Pass::kPayroll;
  std::string file_name;
  std::string bytes;        // records 1 to the count of the control record
  // Record numbers in processing order: in the payroll pass by the numeric
  // employee number times 100000 plus the absolute SortNumber, in the
  // pre-paid pass by the numeric employee number; equal keys in the order
  // of the file.
  std::vector<long> order;
  long size() const;        // the count of records
  PayInputRecord Record(long n) const;
  std::string_view EmployeeNumber(long n) const;  // as stored, of record n
  long VoidEntries() const;                       // entries whose VoidFlag is "1"
};

// The entries of a pass, whole records as the file holds them, in
// processing order.
PassInput PassInputOf(Pass pass, std::string file_name, std::string records);

// Names an entry in messages: `payroll file "D:/1234.PAY", record 3`.
std::string EntryName(const PassInput& input, long record_number);

// One entry's pay as the run works it out.
struct EntryPay {
  Pass pass = Pass::kPayroll;
  long record_number = 0;    // in its input file
  long employee_record = 0;  // record number of the employee; 0 when none
  EntryFigures entry;        // what the register and the stub print of it
  EmployeeFigures employee;  // of the record as in force for this pay
  PayResult pay;
  YtdFigures ytd_after;      // the year to date with this pay added, as printed
  bool has_pay = false;      // employee and pay worked out
  Problems problems;         // why this entry cannot be paid; empty when it can

  bool paid() const { return has_pay && problems.empty(); }
};

// Loads the entry at record_number (its employee from the store) and works
// out its pay, the year-to-date update and, in the payroll pass, the
// employee record to store; an entry that can be paid leaves its records
// in the store, which the entries after it read, one that cannot leaves
// the store as it was. What keeps the entry from being paid comes back in
// its problems, each naming the entry and the employee number: an employee
// number that is not a number, that matches no employee or more than one, a
// pay that does not compute or a figure that does not fit, a cheque that
// could not be printed. With `with_pay` false only the employee is looked
// up (the run's dates are wrong: no pay can be worked out).
EntryPay WorkOutEntry(const CommonBlock& common, const EmployeeIndex& index, RecordStore& store,
                      const PassInput& input, long record_number, int quarter,
                      bool with_pay = true);

}  // namespace payroll
