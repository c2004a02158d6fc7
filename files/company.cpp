/*
 * Maps each kind of company file to its name and record length, and builds the control record
 * access and the work file copies on that. Files are opened by name for each operation, and the
 * object itself keeps just the path and account number. Refreshing writes records into the work
 * files in place, while committing assembles the new master in memory and replaces the file. The
 * employee count passed to both decides how many records are taken from the source.
 */
#include "files/company.h"

#include <cmath>
#include <stdexcept>

#include "files/cheque.h"
#include "files/department.h"
#include "files/emp.h"
#include "files/netpay.h"
#include "files/pre.h"
#include "files/ytd.h"
#include "frame/errors.h"
#include "frame/numbers.h"

namespace payroll {

std::string_view ExtensionOf(CompanyFile f) {
  switch (f) {
    case CompanyFile::kControl: return "KEY";
    case CompanyFile::kEmployee: return "EMP";
    case CompanyFile::kEmployeeWork: return "WRK";
    case CompanyFile::kYtd: return "YTD";
    case CompanyFile::kYtdWork: return "BAK";
    case CompanyFile::kPayroll: return "PAY";
    case CompanyFile::kPrepaid: return "PRE";
    case CompanyFile::kTaxAccumulator: return "TAX";
    case CompanyFile::kChequeHistory: return "CHK";
    case CompanyFile::kNetPay: return "NET";
    case CompanyFile::kDepartment: return "DPT";
  }
  // Reached only by a value that is none of the enumerators, such as a bad cast.
  throw std::invalid_argument("unknown company file");
}

// A master and its work file share a length, which lets CopyRecords and CommitRecords move raw
// bytes between them without decoding.
std::size_t RecordLengthOf(CompanyFile f) {
  switch (f) {
    case CompanyFile::kControl: return ControlRecord::kLength;
    case CompanyFile::kEmployee:
    case CompanyFile::kEmployeeWork: return EmployeeRecord::kLength;
    case CompanyFile::kYtd:
    case CompanyFile::kYtdWork: return YtdRecord::kLength;
    case CompanyFile::kPayroll:
    case CompanyFile::kPrepaid: return PayInputRecord::kLength;
    case CompanyFile::kTaxAccumulator: return TaxAccumulatorRecord::kLength;
    case CompanyFile::kChequeHistory: return ChequeRecord::kLength;
    case CompanyFile::kNetPay: return NetPayRecord::kLength;
    case CompanyFile::kDepartment: return DepartmentRecord::kLength;
  }
  throw std::invalid_argument("unknown company file");
}

CompanyFiles::CompanyFiles(std::string data_path, std::string account_number)
    : data_path_(std::move(data_path)), account_(std::move(account_number)) {
  // Checks the member, as the parameter has already been moved from.
  CheckAccountNumber(account_);
}

// No separator is added, so the path must end with its own: "C:\PAY" and "1234" would give
// "C:\PAY1234.EMP".
std::string CompanyFiles::FileName(std::string_view extension) const {
  return data_path_ + account_ + "." + std::string(extension);
}

std::vector<std::string> CompanyFiles::AllFileNames() const {
  std::vector<std::string> names;
  // Written out by hand: a new enumerator has to be added here as well as to the two switches
  // above.
  for (CompanyFile f :
       {CompanyFile::kControl, CompanyFile::kEmployee, CompanyFile::kEmployeeWork,
        CompanyFile::kYtd, CompanyFile::kYtdWork, CompanyFile::kPayroll, CompanyFile::kPrepaid,
        CompanyFile::kTaxAccumulator, CompanyFile::kChequeHistory, CompanyFile::kNetPay,
        CompanyFile::kDepartment})
    names.push_back(FileName(f));
  for (std::string_view e : {kLockExtension, kJournalExtension, kLastChequeExtension, kChangeExtension})
    names.push_back(FileName(e));
  names.push_back(LedgerFileName());
  return names;
}

RecordFile CompanyFiles::Open(CompanyFile f, RecordFile::Access access) const {
  return RecordFile(FileName(f), RecordLengthOf(f), access);
}

ControlRecord CompanyFiles::ReadControlRecord(int n) const {
  if (n < 1 || n > ControlRecord::kRecords)
    throw std::out_of_range("control record " + std::to_string(n));
  // Read-only access keeps a mere read from creating a missing control file.
  return DecodeControl(Open(CompanyFile::kControl, RecordFile::Access::kReadOnly).Read(n));
}

void CompanyFiles::WriteControlRecord(int n, double first, std::string_view second) const {
  if (n < 1 || n > ControlRecord::kRecords)
    throw std::out_of_range("control record " + std::to_string(n));
  // Built before the file is opened, so if it throws, nothing is created or written.
  const ControlRecord rec = MakeControlRecord(first, second);
  Open(CompanyFile::kControl).Write(n, Encode(rec));
}

long CompanyFiles::EmployeeCount() const {
  const ControlRecord rec = ReadControlRecord(1);
  const double count = ReadNumber(rec.First);
  // A count of 12.5 fails the floor test, and so does NaN, which is unequal even to itself. The
  // 1e9 limit keeps the cast within a 32-bit long.
  if (count < 0 || std::floor(count) != count || count > 1e9)
    throw PayrollError(err::kBadFileData, FileName(CompanyFile::kControl) +
                                              ": the employee count \"" + rec.First +
                                              "\" is not a whole number of records");
  return static_cast<long>(count);
}

void CompanyFiles::CopyRecords(CompanyFile from, CompanyFile to, long count) const {
  const RecordFile source = Open(from);
  source.RequireRecords(count);
  const std::string records = source.ReadRecords(1, count);
  Open(to).WriteRecords(1, records);
}

// Joins the first count records of the work file with whatever the master holds after them. The
// inner blocks end the life of both file handles before the master is replaced.
void CompanyFiles::CommitRecords(CompanyFile from, CompanyFile to, long count,
                                 Durability durability) const {
  std::string contents;
  {
    const RecordFile work = Open(from);
    work.RequireRecords(count);
    contents = work.ReadRecords(1, count);
  }
  {
    // Records of the master beyond the count are kept as they are.
    const RecordFile master = Open(to);
    const long have = master.Records();
    // With a count of 8 and 10 records in the master, this appends 2 records, starting at record
    // 9.
    if (have > count) contents += master.ReadRecords(count + 1, have - count);
  }
  ReplaceFile(FileName(to), contents, durability);
}

void CompanyFiles::RefreshWorkFiles(long employee_count) const {
  CopyRecords(CompanyFile::kYtd, CompanyFile::kYtdWork, employee_count);
  CopyRecords(CompanyFile::kEmployee, CompanyFile::kEmployeeWork, employee_count);
}

// The masters are replaced one after the other, so a stop between the calls leaves the
// year-to-date file new and the employee master old. Running it again with the same work files and
// count gives the same contents, so it can be repeated.
void CompanyFiles::CommitWorkFiles(long employee_count, Durability durability) const {
  CommitRecords(CompanyFile::kYtdWork, CompanyFile::kYtd, employee_count, durability);
  CommitRecords(CompanyFile::kEmployeeWork, CompanyFile::kEmployee, employee_count, durability);
}

}  // namespace payroll
