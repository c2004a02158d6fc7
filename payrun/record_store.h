// The employee and year-to-date records of a run, records 1 to the employee
// count of the employee master and of the year-to-date file as the files
// hold them, each file one piece, so that it is read and written whole: the
// records the run starts from, worked on entry by entry in memory, and what
// the cheque pass leaves in the work copies for the commit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"

namespace payroll {

class RecordStore {
 public:
  RecordStore() = default;
  // Sizes that are not whole numbers of the same count of records are a
  // fault of the program (std::invalid_argument).
  RecordStore(std::string employees, std::string ytd);

  long size() const { return count_; }
  std::string_view Employee(long n) const;
  std::string_view Ytd(long n) const;
  // Records of another length are a fault of the program
  // (std::invalid_argument).
  void StoreEmployee(long n, std::string_view employee);
  void StoreYtd(long n, std::string_view ytd);

  const std::string& employees() const { return employees_; }
  const std::string& ytd() const { return ytd_; }

 private:
  std::size_t At(long n) const;  // the index of record n, checked

  std::string employees_;
  std::string ytd_;
  long count_ = 0;
};

// Records 1 to `count` of the employee master and of the year-to-date file
// (each whole records) as a run starts from them: the year-to-date records
// blank in a new tax year, whatever `years` holds.
RecordStore StartingRecords(std::string employees, std::string years, long count,
                            bool new_tax_year);

// Writes the store into the work files, each with one call, and starts
// writing them out to the disk (the commit syncs them).
void WriteWorkCopies(const CompanyFiles& files, const RecordStore& store);

// The employee numbers of the store's records, for the EmployeeIndex.
std::vector<std::string> EmployeeNumbers(const RecordStore& store);

}  // namespace payroll
