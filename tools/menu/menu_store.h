// What the menu program writes, and how.
//
// Every write of a company file or of the hand-over file is made under the
// company's exclusive lock (company_lock.h), taken just for it and given up
// before the menu waits for the next key or starts a program; what a write
// depends on (the employee count, the records it changes, the hand-over
// file) is read again inside the lock. A commit journal left by a payroll
// run that was stopped is finished first, with payrun's own code: nothing
// is written beside it.
//
// Every file is replaced whole (ReplaceFile): a kill leaves it as it was or
// as it is after the write. A step that changes several files writes the
// one that makes it count last:
//
//  - adding an employee writes the employee master with the new record at
//    the next record number, its work copy, the year-to-date file with the
//    employee's record at the same number and its work copy, and last the
//    control file with the new employee count. Every program reads only as
//    many records as the count says, so until the count is written the new
//    records are not there for anyone, and an add started again writes
//    them again;
//  - changing an employee (or his year to date) writes the work copy first
//    and then the master; a work copy is copied from its master at the
//    start of every payroll run, and no commit journal waits to copy it
//    back (it is finished before any write);
//  - a new company writes its empty files and the control file, and last
//    the hand-over file. A folder holding only what a new company's files
//    hold (no employee, nothing paid) takes a new company again.
//
// The hand-over file is read afresh for every write and only the members
// the menu changes are set on it, so that an edit made beside the menu is
// kept.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/company_lock.h"
#include "files/emp.h"
#include "files/pre.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "payrun/reports/pass.h"

namespace payroll::menu {

// What other programs are told holds the company.
inline constexpr std::string_view kProgramName = "paymenu";

// A write refused for a reason the clerk can mend on the screen (a number
// used twice, no room for another employee); `field` names the field it
// belongs to, if any. Nothing was written.
class MenuRefusal : public PayrollError {
 public:
  MenuRefusal(std::string field, const std::string& why)
      : PayrollError(err::kBadInput, why), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

// The company held for writing.
class CompanyWrite {
 public:
  // Reads the hand-over file, takes the company's exclusive lock (throws
  // CompanyInUse when another program holds the company), reads the file
  // again inside it, removes the temporary files a kill left, refuses a
  // link in the place of a file the menu writes, completes a change of the
  // pay input a kill stopped, and finishes a commit journal left by a payroll run
  // that was stopped (finished_commit() is then true), its last cheque
  // number set in the hand-over file. A journal that cannot be read stops
  // the write with its PayrollError. Throws HandOverError for a hand-over
  // file that cannot be used.
  explicit CompanyWrite(std::string handover_file);

  const CommonBlock& block() const { return block_; }
  const CompanyFiles& files() const { return files_; }
  const std::string& handover_file() const { return handover_; }
  bool finished_commit() const { return finished_; }
  // A change of the pay input that a kill stopped half way was completed
  // (change_journal.h).
  bool finished_change() const { return finished_change_; }

  // Sets the members `change` changes on the hand-over file as it stands
  // now, and writes it (atomically). Returns the block written.
  const CommonBlock& UpdateHandOver(const std::function<void(CommonBlock&)>& change);

  // Gives the lock up (before a program is started).
  void Release() { lock_.Release(); }

 private:
  std::string handover_;
  CommonBlock block_;
  CompanyFiles files_;
  CompanyLock lock_;
  bool finished_ = false;
  bool finished_change_ = false;
};

// The company held for reading: the hand-over file read, and the company's
// shared lock taken (beside other readers, never beside a writer).
class CompanyRead {
 public:
  explicit CompanyRead(const std::string& handover_file);
  const CommonBlock& block() const { return block_; }
  const CompanyFiles& files() const { return files_; }

 private:
  CommonBlock block_;
  CompanyFiles files_;
  CompanyLock lock_;
};

// The company's employee master as the programs see it: the count of the
// control file and that many records, read under a shared lock. A file
// shorter than the count, or a count that is not one, is a PayrollError
// naming the file.
struct EmployeeFile {
  CommonBlock block;  // the hand-over file as read
  std::vector<std::string> records;  // 281 bytes each, record 1 first
};
EmployeeFile ReadEmployees(const std::string& handover_file);

// Record n (1 to the count) of the year-to-date file.
std::string ReadYtdRecord(const CompanyFiles& files, long n);

// Why no employee can be added to a company of kEmployeeLimit employees.
std::string NoRoomForAnEmployee();
// Why an employee number cannot be given to another employee: `holder`
// has it.
std::string NumberTaken(std::string_view number, const EmployeeRecord& holder);

// Adds an employee at the next record number with this year-to-date record
// (458 bytes; all blanks for an employee new this year) and returns the
// number. Refused (MenuRefusal) when the employee number is not unique or
// the company has kEmployeeLimit employees already.
long AddEmployee(CompanyWrite& write, const std::string& employee, const std::string& ytd);

// Stores record n of the employee master (ChangeEmployee) or of the
// year-to-date file (ChangeYtd): the fields of `edited` that differ from
// `original` (the record as it was read for the screen) are set on the
// record as it is now, so that what another program stored meanwhile in
// the other fields is kept.
void ChangeEmployee(CompanyWrite& write, long n, const std::string& original,
                    const std::string& edited);
void ChangeYtd(CompanyWrite& write, long n, const std::string& original, const std::string& edited);

// --- The period's pay input
//
// Every change of the pay input is one change of several files
// (change_journal.h): the payroll or pre-paid file replaced whole with the
// entries the control file counts, the control file with its counts and
// voucher number, and for a void the voided cheque's record. The stored
// voucher number counts the vouchers of the pre-paid entries waiting
// (every one but a void), so that the pre-paid vouchers of the next run end
// at it: a hand-written cheque added raises it by one, one deleted lowers
// it.

// The pay input as the programs see it, read under the shared lock: the
// employee records the control file counts (281 bytes each) and the entries
// of the payroll and the pre-paid file it counts (217 bytes each). A count
// that is not one, or a file shorter than its count, is a PayrollError
// naming the file.
struct PayInput {
  CommonBlock block;  // the hand-over file as read
  std::vector<std::string> employees;
  std::vector<std::string> payroll;
  std::vector<std::string> prepaid;
  const std::vector<std::string>& entries(Pass pass) const {
    return pass == Pass::kPrepay ? prepaid : payroll;
  }
};
PayInput ReadPayInput(const std::string& handover_file);
// The same with the company held already.
PayInput ReadPayInput(const CompanyRead& read);

// Where an entry stands: its file and its record number there (from 1).
struct EntryPlace {
  Pass pass = Pass::kPayroll;
  long record = 0;
  bool operator==(const EntryPlace&) const = default;
};

// Adds an entry (217 bytes) after the others of its file and returns its
// record number. Refused (MenuRefusal) when the file holds kInputLimit
// entries.
long AddPayEntry(CompanyWrite& write, Pass pass, const std::string& entry);

// Stores the entry at `place`: the fields of `edited` that differ from
// `original` (the entry as it was read for the screen) set on the entry as
// it is now. Refused (MenuRefusal) when the entry there now is another
// employee's, or none.
void ChangePayEntry(CompanyWrite& write, EntryPlace place, const std::string& original,
                    const std::string& edited);

// Deletes the entry at `place`; the entries after it move up one record.
// A void deleted gives its cheque back its status. Refused (MenuRefusal)
// when the entry there now is not `original`.
void DeletePayEntry(CompanyWrite& write, EntryPlace place, const std::string& original);

// A cheque of the cheque history: its record number there and its bytes.
struct HistoryCheque {
  long record = 0;
  std::string bytes;  // 94
};

// The cheque of the history with this number (the latest record holding
// it), or nothing. Refused (MenuRefusal) when `number` is not one of five
// digits or fewer.
std::optional<HistoryCheque> FindCheque(const CompanyFiles& files, std::string_view number);

// Why the cheque cannot be voided: it was voided already, or its void waits
// among the pre-paid entries; or nothing.
std::optional<std::string> VoidRefusal(const HistoryCheque& cheque,
                                       const std::vector<std::string>& prepaid);

// Writes the void of the cheque (void_entry.h) after the pre-paid entries
// and marks the cheque voided; returns the entry's record number. Refused
// (MenuRefusal) when the cheque's record is no longer as shown, when
// VoidRefusal has a reason, when an amount does not fit its field, or when
// the pre-paid file holds kInputLimit entries.
long AddVoid(CompanyWrite& write, const HistoryCheque& shown);

// How a company's year begins in the files.
enum class YearStart {
  kStartOf1989,  // no tax deposit file: the first run starts the tax year
  kDuring1989,   // a new, zero tax deposit record: the first run keeps the year to date
};

// The company files of a new company and then its hand-over file, as the
// module comment says: the control file (no employees, no entries, voucher
// 0, the block's ChequeNumber as the last cheque), an empty employee master
// and year-to-date file with their work copies and, during the year, a new
// tax deposit record. Refused (MenuRefusal) when the hand-over file exists,
// the folder does not take new files, or the folder holds the company
// already. What it wrote is removed again when a write fails.
void CreateCompany(const std::string& handover_file, const CommonBlock& block, YearStart start);

// Why the data folder holds the company already, or nothing: any of its
// files holding more than a new company's do.
std::optional<std::string> CompanyPresent(const CompanyFiles& files);

// Whether the company's year started in the files (a tax deposit file), and
// whether that may still change: only before anything was paid (no voucher
// used, no cheque history, no department history).
YearStart CurrentYearStart(const CompanyFiles& files);
bool YearStartCanChange(const CompanyFiles& files);

// Changes the start while YearStartCanChange: writes a new tax deposit
// record, or removes the one there when it is still a new one (refused,
// MenuRefusal, when it holds figures).
void SetYearStart(CompanyWrite& write, YearStart start);

}  // namespace payroll::menu
