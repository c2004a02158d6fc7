/*
 * Keeps the employee and year-to-date records of a run in two strings, where record n of one
 * belongs with record n of the other. Records are counted from 1; At turns a number into an index
 * from 0 and refuses any outside the store, and reads and writes of single records go through it.
 * StartingRecords builds the store for a run, and WriteWorkCopies writes both strings out whole.
 */
#include "payrun/record_store.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "files/emp.h"
#include "files/layout.h"
#include "files/ytd.h"

namespace payroll {

RecordStore::RecordStore(std::string employees, std::string ytd)
    : employees_(std::move(employees)), ytd_(std::move(ytd)) {
  // The division drops any remainder, so the remainder is tested separately. The year-to-date size
  // is compared with a product, which catches a partial record and a different count in one test.
  count_ = static_cast<long>(employees_.size() / EmployeeRecord::kLength);
  if (employees_.size() % EmployeeRecord::kLength != 0 ||
      ytd_.size() != static_cast<std::size_t>(count_) * YtdRecord::kLength)
    throw std::invalid_argument("a record store of " + std::to_string(employees_.size()) +
                                " employee and " + std::to_string(ytd_.size()) +
                                " year-to-date bytes");
}

// Record 1 gives index 0 and record count_ gives count_ - 1. A default-built store has a count of
// 0 and refuses every number.
std::size_t RecordStore::At(long n) const {
  if (n < 1 || n > count_)
    throw std::out_of_range("record " + std::to_string(n) + " of a store of " +
                            std::to_string(count_));
  return static_cast<std::size_t>(n - 1);
}

// The view points into the store: it sees a later StoreEmployee of the same record and must not
// outlive the store.
std::string_view RecordStore::Employee(long n) const {
  return std::string_view(employees_).substr(At(n) * EmployeeRecord::kLength,
                                             EmployeeRecord::kLength);
}

std::string_view RecordStore::Ytd(long n) const {
  return std::string_view(ytd_).substr(At(n) * YtdRecord::kLength, YtdRecord::kLength);
}

namespace {

void Put(std::string& records, std::size_t index, std::string_view record, std::size_t length,
         long n) {
  // A shorter record would leave the end of the old one in place, and a longer one would run into
  // the next record. The copy is a memcpy, so the new bytes must not overlap the place they go to.
  if (record.size() != length)
    throw std::invalid_argument("a record of " + std::to_string(record.size()) +
                                " bytes for record " + std::to_string(n) + " of " +
                                std::to_string(length));
  std::memcpy(records.data() + index * length, record.data(), length);
}

}  // namespace

void RecordStore::StoreEmployee(long n, std::string_view employee) {
  Put(employees_, At(n), employee, EmployeeRecord::kLength, n);
}

void RecordStore::StoreYtd(long n, std::string_view ytd) {
  Put(ytd_, At(n), ytd, YtdRecord::kLength, n);
}

RecordStore StartingRecords(std::string employees, std::string years, long count,
                            bool new_tax_year) {
  // Only this case uses count; the constructor then checks that it agrees with the employee
  // records.
  if (new_tax_year) years.assign(static_cast<std::size_t>(count) * YtdRecord::kLength, ' ');
  return RecordStore(std::move(employees), std::move(years));
}

void WriteWorkCopies(const CompanyFiles& files, const RecordStore& store) {
  RecordFile employees = files.Open(CompanyFile::kEmployeeWork);
  employees.WriteRecords(1, store.employees());
  employees.StartWritingOut();
  RecordFile years = files.Open(CompanyFile::kYtdWork);
  years.WriteRecords(1, store.ytd());
  years.StartWritingOut();
}

std::vector<std::string> EmployeeNumbers(const RecordStore& store) {
  // Looked up once, on the first call. The field name must exist in the employee layout, as the
  // result is dereferenced at once.
  static const FieldSpec& field = *FindField(LayoutOf(RecordKind::kEmployee), "EmployeeNumber");
  std::vector<std::string> numbers;
  numbers.reserve(static_cast<std::size_t>(store.size()));
  // Record n lands at index n - 1. The texts are copies at full field width, so they do not depend
  // on the store afterwards.
  for (long n = 1; n <= store.size(); ++n)
    numbers.emplace_back(store.Employee(n).substr(static_cast<std::size_t>(field.offset),
                                                  static_cast<std::size_t>(field.width)));
  return numbers;
}

}  // namespace payroll
