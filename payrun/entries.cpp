/*
 * Turns the bytes of a pay input file into a list of record numbers in processing order, and works
 * out one entry at a time against the employee store. PassInputOf checks the length and builds the
 * order; WorkOutEntry decodes a record, finds its employee through the index, computes the pay and
 * stores the result. Record numbers count from 1 throughout. Since a stored entry is what the next
 * one for the same employee reads, a caller has to follow the pass's order.
 */
#include "payrun/entries.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "files/emp.h"
#include "files/layout.h"
#include "files/ytd.h"
#include "frame/numbers.h"
#include "payrun/pay/limits89.h"
#include "payrun/reports/cheques.h"

namespace payroll {

bool IsEmployeeNumberText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  while (i < text.size() && text[i] == ' ') ++i;
  // Blanks inside the number are refused here: "1 7" stops the scan at the 7, with i = 2 of 3. The
  // digit count refuses an empty or all-blank text.
  return digits > 0 && i == text.size();
}

namespace {

// The fields of a stored pay input record that are read without decoding it.
const FieldSpec& InputSpec(std::string_view name) {
  // The name must be one the layout holds, as the result is dereferenced unchecked.
  return *FindField(LayoutOf(RecordKind::kPayInput), name);
}
const FieldSpec& EmployeeNumberField() {
  // Looked up on the first call only; sorting asks for this field once per record.
  static const FieldSpec& f = InputSpec("EmployeeNumber");
  return f;
}
const FieldSpec& SortNumberField() {
  static const FieldSpec& f = InputSpec("SortNumber");
  return f;
}
const FieldSpec& VoidFlagField() {
  static const FieldSpec& f = InputSpec("VoidFlag");
  return f;
}

std::string_view StoredField(std::string_view record, const FieldSpec& f) {
  return record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
}

double SortKeyOf(std::string_view employee_number, std::string_view sort_number, Pass pass) {
  const double number = ReadNumber(employee_number);
  if (pass == Pass::kPrepay) return number;
  // Employee 17 with SortNumber -3 gets 1700003, after every entry of employee 16 as long as sort
  // numbers stay below 100000.
  return number * 100000 + std::fabs(ReadNumber(sort_number));
}

// Record numbers 1 to keys.size() by their keys. Stable: entries with the
// same key keep the order of the file.
std::vector<long> OrderByKeys(const std::vector<double>& keys) {
  std::vector<long> order(keys.size());
  // Keys 30, 10, 10 give the order 2, 3, 1; the comparison takes 1 off to get back to the key's
  // index.
  for (std::size_t i = 0; i < keys.size(); ++i) order[i] = static_cast<long>(i + 1);
  std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
    return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
  });
  return order;
}

}  // namespace

EmployeeIndex::EmployeeIndex(const std::vector<std::string>& numbers) {
  // A number that is not numeric is left out but still counted, so n + 1 stays the record number
  // in the file.
  for (std::size_t n = 0; n < numbers.size(); ++n)
    if (IsEmployeeNumberText(numbers[n]))
      sorted_.emplace_back(ReadNumber(numbers[n]), static_cast<long>(n + 1));
  std::sort(sorted_.begin(), sorted_.end());
}

std::vector<long> EmployeeIndex::FindAll(std::string_view employee_number) const {
  const double wanted = ReadNumber(employee_number);
  // Record number 0 sorts before every real one, so the search lands on the first holder of the
  // value. With 17 in records 2 and 5 it starts at (17, 2) and yields 2, 5.
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<double, long>(wanted, 0));
  std::vector<long> found;
  for (; at != sorted_.end() && at->first == wanted; ++at) found.push_back(at->second);
  return found;
}

long PassInput::size() const { return static_cast<long>(bytes.size() / PayInputRecord::kLength); }

namespace {

// The view points into input.bytes and holds only while those bytes stay unchanged. A number
// outside 1 to size() throws, also when the file is empty.
std::string_view StoredRecord(const PassInput& input, long n) {
  if (n < 1 || n > input.size())
    throw std::out_of_range("record " + std::to_string(n) + " of " + input.file_name +
                            " is not among the " + std::to_string(input.size()) + " read");
  return std::string_view(input.bytes)
      .substr(static_cast<std::size_t>(n - 1) * PayInputRecord::kLength, PayInputRecord::kLength);
}

}  // namespace

PayInputRecord PassInput::Record(long n) const { return DecodePayInput(StoredRecord(*this, n)); }

std::string_view PassInput::EmployeeNumber(long n) const {
  return StoredField(StoredRecord(*this, n), EmployeeNumberField());
}

long PassInput::VoidEntries() const {
  long n = 0;
  for (long r = 1; r <= size(); ++r)
    if (StoredField(StoredRecord(*this, r), VoidFlagField()) == "1") ++n;
  return n;
}

std::string EntryName(const PassInput& input, long record_number) {
  return std::string(input.pass == Pass::kPrepay ? "pre-paid file \"" : "payroll file \"") +
         input.file_name + "\", record " + std::to_string(record_number);
}

bool IsDataProblem(int error_number) {
  return error_number == err::kBadInput || error_number == err::kOverflow ||
         error_number == err::kBadFileData;
}

bool CollectProblem(Problems& problems, const std::function<void()>& check) {
  try {
    check();
    return true;
  } catch (const PayrollError& e) {
    // The bare throw passes the same exception on; problems already collected stay in the list.
    if (!IsDataProblem(e.code())) throw;
    problems.push_back(e.what());
    return false;
  }
}

EntryPay WorkOutEntry(const CommonBlock& common, const EmployeeIndex& index, RecordStore& store,
                      const PassInput& input, long record_number, int quarter, bool with_pay) {
  EntryPay e;
  const PayInputRecord raw = input.Record(record_number);
  // Filled in before any check, so that an entry refused below still tells which record and
  // employee number it came from.
  e.pass = input.pass;
  e.record_number = record_number;
  e.entry.employee_number = raw.EmployeeNumber;
  const auto problem = [&](const std::string& what) {
    e.problems.push_back(EntryName(input, record_number) + ": " + what);
  };
  const std::string number(Trim(raw.EmployeeNumber));
  // FindAll compares numeric values only, so the text has to be proved a number before it is
  // looked up.
  if (!IsEmployeeNumberText(raw.EmployeeNumber)) {
    problem("the employee number \"" + raw.EmployeeNumber + "\" is not a number");
    return e;
  }
  const std::vector<long> found = index.FindAll(raw.EmployeeNumber);
  if (found.empty()) {
    problem("employee number " + number + " matches no employee");
    return e;
  }
  if (found.size() > 1) {
    problem("employee number " + number + " is held by more than one employee (records " +
            std::to_string(found[0]) + " and " + std::to_string(found[1]) + ")");
    return e;
  }
  const long n = found[0];
  e.employee_record = n;
  // Here the entry has an employee but neither pay nor problems; paid() is still false because
  // has_pay is.
  if (!with_pay) return e;
  try {
    const LoadedEntry loaded = LoadEntry(raw);
    e.entry = loaded;
    YtdRecord ytd = DecodeYtd(store.Ytd(n));
    ComputedPay computed = ComputePay(DecodeEmployee(store.Employee(n)), ytd, loaded, common);
    e.employee = computed.employee;
    e.pay = std::move(computed.result);
    // Set before the later steps, which can still fail. Such an entry has has_pay true and a
    // problem as well, which is why paid() tests both.
    e.has_pay = true;
    // ComputePay has already used the old figures, so they can be moved from here; ytd is not read
    // again.
    const YtdRecord ytd_after = UpdateYearToDate(std::move(ytd), e.pay, quarter);
    e.ytd_after = YtdFigures(ytd_after, quarter);
    std::string employee_after;
    // A pre-paid entry skips the cheque check and leaves the employee record alone; only its year
    // to date is stored.
    if (input.pass == Pass::kPayroll) {
      ValidateChequeEntry(e.pay);
      // The record to store: the one found, with what the pay changed.
      if (e.pay.master_changed)
        employee_after = Encode(
            UpdateEmployeeAfterPay(DecodeEmployee(store.Employee(n)), loaded, e.pay, common));
    }
    // Nothing is stored before all of the entry is worked out.
    const std::string ytd_bytes = Encode(ytd_after);
    // Empty means there is no employee record to store. Both records are encoded by now, so a
    // figure that does not fit has thrown before either is touched.
    if (!employee_after.empty()) store.StoreEmployee(n, employee_after);
    store.StoreYtd(n, ytd_bytes);
  } catch (const PayrollError& x) {
    // An error rethrown here leaves the function; the handler below does not catch it.
    if (!IsDataProblem(x.code())) throw;
    problem(x.what());
  } catch (const std::exception& x) {
    // A figure too large for a single or a text number: never store it.
    problem("employee number " + number + ": " + x.what());
  }
  return e;
}

PassInput PassInputOf(Pass pass, std::string file_name, std::string records) {
  // An empty file passes, giving size 0 and an empty order.
  if (records.size() % PayInputRecord::kLength != 0)
    throw std::invalid_argument(file_name + ": " + std::to_string(records.size()) +
                                " bytes are no whole number of pay input records");
  PassInput in;
  in.pass = pass;
  in.file_name = std::move(file_name);
  in.bytes = std::move(records);
  std::vector<double> keys;
  keys.reserve(static_cast<std::size_t>(in.size()));
  for (long n = 1; n <= in.size(); ++n) {
    const std::string_view record = StoredRecord(in, n);
    // The key at index n - 1 belongs to record n, which OrderByKeys relies on.
    keys.push_back(SortKeyOf(StoredField(record, EmployeeNumberField()),
                             StoredField(record, SortNumberField()), pass));
  }
  in.order = OrderByKeys(keys);
  return in;
}

}  // namespace payroll
