// The company file set: DataPath + AccountNumber + "." + extension for
// every file but the general ledger ("000001.GL" in the data directory),
// the control records, and the work copies of the employee master (.WRK)
// and year-to-date file (.BAK) with their refresh and commit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/control.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "frame/common.h"

namespace payroll {

enum class CompanyFile {
  kControl,         // KEY
  kEmployee,        // EMP
  kEmployeeWork,    // WRK
  kYtd,             // YTD
  kYtdWork,         // BAK
  kPayroll,         // PAY
  kPrepaid,         // PRE
  kTaxAccumulator,  // TAX
  kChequeHistory,   // CHK
  kNetPay,          // NET
  kDepartment,      // DPT
};

std::string_view ExtensionOf(CompanyFile f);     // "KEY", "EMP" ...
std::size_t RecordLengthOf(CompanyFile f);        // 12, 281 ...

// The company's files beside its record files, named the same way.
inline constexpr std::string_view kLockExtension = "LCK";        // company_lock.h
inline constexpr std::string_view kJournalExtension = "JNL";     // the commit journal of payrun
inline constexpr std::string_view kLastChequeExtension = "LCN";  // last_cheque.h
inline constexpr std::string_view kChangeExtension = "CHG";      // change_journal.h: the menu's

class CompanyFiles {
 public:
  // Refuses an account number that would name a file outside the company's
  // set (CheckAccountNumber, common.h).
  CompanyFiles(std::string data_path, std::string account_number);
  explicit CompanyFiles(const CommonBlock& common)
      : CompanyFiles(common.DataPath, common.AccountNumber) {}

  const std::string& data_path() const { return data_path_; }
  const std::string& account_number() const { return account_; }

  // DataPath + AccountNumber + "." + extension: "C:\PAY\" and "1234" give
  // "C:\PAY\1234.EMP".
  std::string FileName(std::string_view extension) const;
  std::string FileName(CompanyFile f) const { return FileName(ExtensionOf(f)); }
  std::string LedgerFileName() const { return data_path_ + "000001.GL"; }
  // DataPath + "PRINTOUTS/": where the menu keeps what the programs printed,
  // a folder a printout.
  std::string PrintoutsFolder() const { return data_path_ + "PRINTOUTS/"; }
  // Every file of the company in its data folder: the record files, the
  // lock, the two journals, the note of the last cheque number and the
  // general ledger.
  std::vector<std::string> AllFileNames() const;

  // Opens a company file with its record length (read-write access creates
  // a missing file empty).
  RecordFile Open(CompanyFile f, RecordFile::Access access = RecordFile::Access::kReadWrite) const;
  bool Exists(CompanyFile f) const { return payroll::Exists(FileName(f)); }
  // Deletes a company file; false when it was missing.
  bool Remove(CompanyFile f) const { return RemoveFile(FileName(f)); }

  // Control record n (1 to 4).
  ControlRecord ReadControlRecord(int n) const;
  // Writes control record n: first as its decimal text and second as given,
  // each right-aligned in 6 characters (MakeControlRecord, control.h).
  void WriteControlRecord(int n, double first, std::string_view second) const;
  // The employee count of control record 1, which must be a whole number
  // not below 0 (err::kBadFileData otherwise).
  long EmployeeCount() const;

  // Copies records 1 to employee_count of the year-to-date file to the
  // year-to-date work file, then of the employee master file to the
  // employee work file. Records of the targets beyond the count stay.
  void RefreshWorkFiles(long employee_count) const;

  // The same copies from the work files to the masters, year-to-date first.
  // Each master is replaced whole (ReplaceFile, record_file.h): a crash
  // leaves it either as it was or fully new, never half written. Records of
  // a master beyond the count stay as they were. Handles opened on a master
  // before the commit still see the old file.
  void CommitWorkFiles(long employee_count, Durability durability = Durability::kSynced) const;

  // A new tax accumulator record for this company (tax.h).
  TaxAccumulatorRecord NewTaxAccumulatorRecord() const {
    return payroll::NewTaxAccumulatorRecord(account_);
  }

 private:
  void CopyRecords(CompanyFile from, CompanyFile to, long count) const;
  void CommitRecords(CompanyFile from, CompanyFile to, long count, Durability durability) const;

  std::string data_path_;
  std::string account_;
};

}  // namespace payroll
