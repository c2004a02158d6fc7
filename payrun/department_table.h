// The department table of a payroll run and the department history (.DPT)
// behind it.
//
// The table holds one slot per department code, numbered from 1 without
// gaps: first the departments of the history in their record order (slot k
// is history record k + 1), then the codes of the run's entries, in the
// register order in which they first come. A department keeps its record number for the
// whole tax year. Each slot sums this run's pay; the history keeps, per
// department, the sums of all confirmed runs of the tax year.
//
// Life of a run:
//   1. CheckDepartmentLimit in the run's check, on ReadDepartmentHistory,
//      with the departments of every entry.
//   2. LoadDepartmentTable as the check works out the period (period.h),
//      and Add for every register entry (contractors too). The history
//      starts over, empty, when the file is missing or the run starts a new
//      tax year; nothing is written until the commit.
//   3. Register() for the departmental register, when size() > 0.
//   4. UpdatedDepartmentHistory, which the commit of a confirmed run
//      stores: a run refused at the confirmation leaves the history as it
//      was.
//
// At most 99 codes fit in a tax year (the table has 100 slots and the first
// free one ends the list). A 100th code is refused with a PayrollError
// (err::kBadInput) before anything is stored, never dropped.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/department.h"
#include "payrun/pay/pay_result.h"
#include "payrun/reports/departmental.h"

namespace payroll {

inline constexpr int kMaxDepartmentCodes = 99;

// True for a department code of two blanks: the entry belongs to no
// department and is left out of the table.
bool IsNoDepartment(std::string_view code);

// Department codes in register order: by the byte values of their two code
// page 437 characters.
bool DepartmentCodeLess(std::string_view a, std::string_view b);

class DepartmentTable {
 public:
  // An empty table with an empty history.
  DepartmentTable() = default;
  // A table whose first slots are the given history records, in their order
  // (record 2 first). Codes must be two characters, not blank, all
  // different, and at most 99: PayrollError(err::kBadFileData) otherwise.
  explicit DepartmentTable(std::vector<DepartmentRecord> history,
                           std::string_view file_name = "department history");
  // An empty table whose history starts over: the history file, whatever
  // it holds, is written as a new history (a header with a count of 0,
  // then this run's departments over the old records).
  static DepartmentTable StartingOver();

  // True when the history starts over in this run.
  bool starts_over() const { return starts_over_; }

  // Number of codes (slots in use).
  int size() const { return static_cast<int>(slots_.size()); }
  // Number of departments in the history when the run started.
  int count_on_file() const { return static_cast<int>(history_.size()); }

  // Slot s from 1 to size().
  const std::string& code(int slot) const;
  const DepartmentAmounts& amounts(int slot) const;
  // The history record of slot s, for s from 1 to count_on_file().
  const DepartmentRecord& history(int slot) const;

  // Adds one register entry: department is Department of the employee as
  // loaded (for a void, the entry's VoidDepartment), and pay its pay result
  // (a void's amounts already negative). Two blanks add nothing. A code not
  // in the table takes the next slot; a 100th code is refused
  // (PayrollError, err::kBadInput) and the table stays as it was. A code of
  // other than two characters is refused too.
  void Add(std::string_view department, const PayResult& pay);

  // Slots in code order: order[k - 1] is the slot of the k-th code.
  std::vector<int> SortedOrder() const;

  // The sums of this run, over all slots, and the year-to-date sums (this
  // run plus the history of the departments on file).
  DepartmentAmounts Totals() const;
  DepartmentAmounts YearTotals() const;
  // The year-to-date sums of slot s: this run's plus its history record's
  // when s is on file.
  DepartmentAmounts YearAmounts(int slot) const;

  // What the departmental register prints.
  DepartmentRegister Register() const;

 private:
  struct Slot {
    std::string code;
    DepartmentAmounts amounts;
  };
  void CheckSlot(int slot, int limit) const;

  std::vector<Slot> slots_;
  std::vector<DepartmentRecord> history_;
  bool starts_over_ = false;
};

// The amounts of one pay as a department adds them.
DepartmentAmounts DepartmentAmountsOf(const PayResult& pay);

// Refuses (PayrollError, err::kBadInput, naming the count) a run whose
// department codes, those of the table (history) and those of the run's
// entries together, are more than 99 different codes. Blank codes do not
// count. For the run's check, before anything is printed or stored.
void CheckDepartmentLimit(const DepartmentTable& table,
                          std::span<const std::string> entry_departments);

// The table as the company's department history holds it, read without
// changing anything: empty when the file is missing or new_tax_year is set.
// For the check before the run (with CheckDepartmentLimit): the header's
// count (a whole number 0 to 99) and that many department records are read;
// a short or damaged file is refused (PayrollError, err::kBadFileData,
// naming the file).
DepartmentTable ReadDepartmentHistory(const CompanyFiles& files, bool new_tax_year);

// Loads the table from the company's department history. With the file
// missing or new_tax_year set, the table starts over (StartingOver: old
// records stay until they are overwritten). Otherwise it reads the history
// as ReadDepartmentHistory does. Writes nothing.
DepartmentTable LoadDepartmentTable(const CompanyFiles& files, bool new_tax_year);

// The department history after a confirmed run, as the new file content:
// for a department on file each amount is added to its record, rounded to
// cents (AddToSingle); a new department gets its record with this run's
// amounts as the nearest singles, not rounded to cents first; the header
// gets the count of codes and blanks in every other byte. Records after the
// last department stay as they are. `current` is the file's content; it
// must still hold the history the table was loaded from (PayrollError,
// err::kBadFileData, when it does not), unless the table starts over: then
// its header counts 0 departments whatever it holds. An amount a single cannot hold is
// refused (PayrollError, err::kBadInput).
std::string UpdatedDepartmentHistory(std::string_view current, const DepartmentTable& table,
                                     std::string_view file_name);

// The same over the company's .DPT file as it stands (no history when it is
// missing); writes nothing.
std::string UpdatedDepartmentHistory(const CompanyFiles& files, const DepartmentTable& table);

}  // namespace payroll
