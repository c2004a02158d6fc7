/*
 * Collects a run's pay per department, sets it beside the sums stored for the tax year and builds
 * the bytes of the next history. Two vectors share one numbering: slot s is slots_[s - 1] and,
 * when on file, also history_[s - 1], so slots are only appended, and sorting yields a list of
 * slot numbers instead of moving them. Add changes the run's amounts alone; the loaded records
 * stay untouched, and year sums are worked out from both on request. Those untouched records later
 * serve to detect a file that changed between loading and commit.
 */
#include "payrun/department_table.h"

#include "files/encoding.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "files/record_file.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/text.h"

namespace payroll {

namespace {

// The header and the department records share this length, so record n starts at byte (n - 1) *
// kRecordLength.
constexpr std::size_t kRecordLength = DepartmentRecord::kLength;

// Widens the record's singles to doubles. The two kAmounts lists are paired by index, so they must
// name the same amounts in the same order.
DepartmentAmounts AmountsOf(const DepartmentRecord& rec) {
  DepartmentAmounts a;
  for (std::size_t i = 0; i < DepartmentAmounts::kAmounts.size(); ++i)
    a.*DepartmentAmounts::kAmounts[i] = static_cast<double>(rec.*DepartmentRecord::kAmounts[i]);
  return a;
}

}  // namespace

// Exactly two blanks count: an empty or one-blank code gives false, which is why callers test the
// length separately.
bool IsNoDepartment(std::string_view code) { return code == "  "; }

bool DepartmentCodeLess(std::string_view a, std::string_view b) {
  // std::string_view compares through char_traits<char>, which orders by
  // unsigned byte value: code page 437 letters above 127 sort after "Z".
  return a < b;
}

// Takes over the history and opens one slot per record, in the same order. The limit is tested
// first, then each code in turn.
DepartmentTable::DepartmentTable(std::vector<DepartmentRecord> history,
                                 std::string_view file_name)
    : history_(std::move(history)) {
  if (history_.size() > static_cast<std::size_t>(kMaxDepartmentCodes))
    throw PayrollError(err::kBadFileData, std::string(file_name) + ": " +
                                              std::to_string(history_.size()) +
                                              " departments, more than " +
                                              std::to_string(kMaxDepartmentCodes));
  std::set<std::string> seen;
  for (std::size_t k = 0; k < history_.size(); ++k) {
    const std::string& c = history_[k].Code;
    // Index 0 is file record 2, because record 1 is the header.
    const std::string where = std::string(file_name) + ", record " + std::to_string(k + 2) +
                              ": department code " + QuoteExcerpt(c);
    if (c.size() != 2 || IsNoDepartment(c))
      throw PayrollError(err::kBadFileData, where + " is not a department code");
    // Add stops at the first slot with a matching code, so a second slot with the same code would
    // never receive pay.
    if (!seen.insert(c).second)
      throw PayrollError(err::kBadFileData, where + " is already in an earlier record");
    // The slot starts without the stored sums; they stay in history_, so that the run's amounts
    // and the year's can be reported apart.
    slots_.push_back({c, {}});
  }
}

DepartmentTable DepartmentTable::StartingOver() {
  DepartmentTable t;
  t.starts_over_ = true;
  return t;
}

// The limit is size() for codes and run amounts but count_on_file() for history records, since a
// department new in this run has no record yet.
void DepartmentTable::CheckSlot(int slot, int limit) const {
  if (slot < 1 || slot > limit)
    throw std::out_of_range("department slot " + std::to_string(slot) + " outside 1 to " +
                            std::to_string(limit));
}

const std::string& DepartmentTable::code(int slot) const {
  CheckSlot(slot, size());
  return slots_[static_cast<std::size_t>(slot - 1)].code;
}

const DepartmentAmounts& DepartmentTable::amounts(int slot) const {
  CheckSlot(slot, size());
  return slots_[static_cast<std::size_t>(slot - 1)].amounts;
}

const DepartmentRecord& DepartmentTable::history(int slot) const {
  CheckSlot(slot, count_on_file());
  return history_[static_cast<std::size_t>(slot - 1)];
}

// Overtime and double time go into one amount, and the four deductions into another; the rest are
// carried over one to one.
DepartmentAmounts DepartmentAmountsOf(const PayResult& pay) {
  DepartmentAmounts a;
  a.RegularPay = pay.regular_pay;
  a.OvertimePay = pay.overtime_pay + pay.double_time_pay;
  a.GrossPay = pay.gross_pay;
  a.FederalTax = pay.federal_tax;
  a.FicaTax = pay.fica_tax;
  a.StateTax = pay.state_tax;
  a.SdiTax = pay.sdi_tax;
  a.Tips = pay.tips;
  a.Meals = pay.meals;
  a.Deductions = pay.deduction_1 + pay.deduction_2 + pay.deduction_3 + pay.deduction_4;
  a.NetPay = pay.net_pay;
  return a;
}

void DepartmentTable::Add(std::string_view department, const PayResult& pay) {
  if (department.size() != 2)
    throw PayrollError(err::kBadInput, "employee " + pay.employee_number + ": department code " +
                                           QuoteExcerpt(department) + " is not two characters");
  if (IsNoDepartment(department)) return;
  auto it = std::find_if(slots_.begin(), slots_.end(),
                         [&](const Slot& s) { return s.code == department; });
  if (it == slots_.end()) {
    // Tested before the slot is added, so a refusal leaves the table unchanged. With 99 slots in
    // use, a new code is reported as department 100.
    if (size() >= kMaxDepartmentCodes)
      throw PayrollError(err::kBadInput,
                         "employee " + pay.employee_number + ": department " + QuoteExcerpt(department) +
                             " would be department " + std::to_string(size() + 1) +
                             " of the tax year; at most " + std::to_string(kMaxDepartmentCodes) +
                             " departments can be kept");
    slots_.push_back({std::string(department), {}});
    // push_back may move the slots in memory and invalidate the iterator, so it is set again to
    // the new last slot.
    it = slots_.end() - 1;
  }
  it->amounts += DepartmentAmountsOf(pay);
}

std::vector<int> DepartmentTable::SortedOrder() const {
  // The exchange sort of the register: codes are all different, so the
  // order is fully given by the codes.
  std::vector<int> order(slots_.size());
  // The list holds slot numbers from 1, not indexes. With "20" in slot 1 and "10" in slot 2,
  // sorting turns 1, 2 into 2, 1.
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k + 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return DepartmentCodeLess(code(a), code(b));
  });
  return order;
}

DepartmentAmounts DepartmentTable::YearAmounts(int slot) const {
  DepartmentAmounts y = amounts(slot);
  // A slot past count_on_file() has no history record and history() would throw; its year sum is
  // this run's amount alone.
  if (slot <= count_on_file()) y += AmountsOf(history(slot));
  return y;
}

DepartmentAmounts DepartmentTable::Totals() const {
  DepartmentAmounts t;
  for (const Slot& s : slots_) t += s.amounts;
  return t;
}

DepartmentAmounts DepartmentTable::YearTotals() const {
  DepartmentAmounts t;
  for (int s = 1; s <= size(); ++s) t += YearAmounts(s);
  return t;
}

DepartmentRegister DepartmentTable::Register() const {
  DepartmentRegister reg;
  // Rows follow code order, while both totals are summed separately in slot order.
  for (int s : SortedOrder()) reg.rows.push_back({code(s), amounts(s), YearAmounts(s)});
  reg.total = Totals();
  reg.year_total = YearTotals();
  return reg;
}

void CheckDepartmentLimit(const DepartmentTable& table,
                          std::span<const std::string> entry_departments) {
  // A set counts a code once however often it occurs in the history and the entries. With 98 codes
  // on file, entries "A1", "A1" and "B2", all new, make 100 and are refused.
  std::set<std::string> codes;
  for (int s = 1; s <= table.size(); ++s) codes.insert(table.code(s));
  for (const std::string& d : entry_departments) {
    if (d.size() != 2)
      throw PayrollError(err::kBadInput,
                         "department code " + QuoteExcerpt(d) + " is not two characters");
    if (!IsNoDepartment(d)) codes.insert(d);
  }
  if (codes.size() > static_cast<std::size_t>(kMaxDepartmentCodes))
    throw PayrollError(err::kBadInput,
                       "this run would bring the departments of the tax year to " +
                           std::to_string(codes.size()) + "; at most " +
                           std::to_string(kMaxDepartmentCodes) + " departments can be kept");
}

DepartmentTable ReadDepartmentHistory(const CompanyFiles& files, bool new_tax_year) {
  if (new_tax_year || !files.Exists(CompanyFile::kDepartment)) return DepartmentTable();
  const std::string name = files.FileName(CompanyFile::kDepartment);
  RecordFile f = files.Open(CompanyFile::kDepartment, RecordFile::Access::kReadOnly);
  // The count comes from the header, so it is decoded before the file's length can be judged: a
  // count of 3 needs 4 records, and records 2 to 4 are read.
  const int count = DepartmentCount(DecodeDepartmentHeader(f.Read(1)), kMaxDepartmentCodes, name);
  f.RequireRecords(count + 1L);
  const std::string records = f.ReadRecords(2, count);
  f.Close();
  std::vector<DepartmentRecord> history;
  for (int k = 0; k < count; ++k)
    history.push_back(DecodeDepartment(std::string_view(records).substr(
        static_cast<std::size_t>(k) * kRecordLength, kRecordLength)));
  return DepartmentTable(std::move(history), name);
}

DepartmentTable LoadDepartmentTable(const CompanyFiles& files, bool new_tax_year) {
  // Unlike ReadDepartmentHistory, this returns a table marked as starting over, which lets
  // UpdatedDepartmentHistory accept whatever departments the old file counts.
  if (new_tax_year || !files.Exists(CompanyFile::kDepartment)) return DepartmentTable::StartingOver();
  return ReadDepartmentHistory(files, false);
}

std::string UpdatedDepartmentHistory(std::string_view stored, const DepartmentTable& table,
                                     std::string_view file_name) {
  const std::string name(file_name);
  // Declared outside the block because `current` may point into it until the function returns. It
  // stays empty when the stored content is used as it is.
  std::string restarted;
  if (table.starts_over() && stored.size() >= kRecordLength) {
    // The old year's departments are no longer counted; their records stay
    // until this year's overwrite them.
    restarted = std::string(stored);
    restarted.replace(0, kRecordLength, Encode(DepartmentHeaderRecord{0}));
  }
  const std::string_view current = restarted.empty() ? stored : std::string_view(restarted);
  // Empty content passes this test and gives 0 records; a partial record is refused, also when the
  // history starts over.
  if (current.size() % kRecordLength != 0)
    throw PayrollError(err::kBadFileData, name + ": " + std::to_string(current.size()) +
                                              " bytes are not whole records of " +
                                              std::to_string(kRecordLength));
  const std::size_t records = current.size() / kRecordLength;
  const auto record = [&](std::size_t n) { return current.substr((n - 1) * kRecordLength, kRecordLength); };

  // The file must still be the history the table was loaded from.
  const int on_file = table.count_on_file();
  const int count = records == 0 ? 0
                                 : DepartmentCount(DecodeDepartmentHeader(record(1)),
                                                   kMaxDepartmentCodes, name);
  // The record count is tested along with the header's count, so that the comparison below cannot
  // read past the end. A table that does not start over needs at least the header record.
  if (!table.starts_over() && (count != on_file || records < static_cast<std::size_t>(on_file) + 1))
    throw PayrollError(err::kBadFileData,
                       name + " has changed during the run: it holds " + std::to_string(count) +
                           " departments, the run started with " + std::to_string(on_file));
  // Equal counts do not prove equal contents, so each loaded record is compared too. This loop
  // does nothing for a table starting over, whose on_file is 0.
  for (int s = 1; s <= on_file; ++s) {
    if (DecodeDepartment(record(static_cast<std::size_t>(s) + 1)) != table.history(s))
      throw PayrollError(err::kBadFileData, name + ", record " + std::to_string(s + 1) +
                                                " (department " + QuoteExcerpt(table.history(s).Code) +
                                                ") has changed during the run");
  }

  const std::size_t n = static_cast<std::size_t>(table.size());
  // The longer of the old file and the new history sets the size. With 5 old records and 6
  // departments the result has 7 records; with 2 departments it keeps 5, and records 4 and 5
  // survive from the old content.
  std::string out(std::max(records, n + 1) * kRecordLength, ' ');
  out.replace(0, current.size(), current);
  out.replace(0, kRecordLength, Encode(DepartmentHeaderRecord{static_cast<float>(n)}));
  for (int s = 1; s <= table.size(); ++s) {
    DepartmentRecord rec;
    // A department on file starts from its stored record, so the amounts below add to the earlier
    // sums; a new one starts with its code alone.
    if (s <= on_file) {
      rec = table.history(s);
    } else {
      rec.Code = table.code(s);
    }
    const DepartmentAmounts& a = table.amounts(s);
    for (std::size_t i = 0; i < DepartmentRecord::kAmounts.size(); ++i) {
      float& field = rec.*DepartmentRecord::kAmounts[i];
      const double amount = a.*DepartmentAmounts::kAmounts[i];
      try {
        // A department already on file adds this run rounded to cents; a new
        // one takes this run's amounts as they are.
        field = s <= on_file ? AddToSingle(field, amount) : ToSingle(amount);
      } catch (const std::range_error&) {
        // The new content exists only in `out`, so a sum that does not fit abandons all of it and
        // no partly updated history is returned.
        throw PayrollError(err::kBadInput, name + ": the year-to-date sum of department " +
                                               QuoteExcerpt(rec.Code) + " is too large to keep");
      }
    }
    // Slot s is record s + 1, which begins s whole records into the file, just after the header
    // for slot 1.
    out.replace(static_cast<std::size_t>(s) * kRecordLength, kRecordLength, Encode(rec));
  }
  return out;
}

// Reads every record, not just the counted departments, so that records beyond them are carried
// into the new content. A missing file is passed on as empty content.
std::string UpdatedDepartmentHistory(const CompanyFiles& files, const DepartmentTable& table) {
  std::string current;
  if (files.Exists(CompanyFile::kDepartment)) {
    const RecordFile f = files.Open(CompanyFile::kDepartment, RecordFile::Access::kReadOnly);
    current = f.ReadRecords(1, f.Records());
  }
  return UpdatedDepartmentHistory(current, table, files.FileName(CompanyFile::kDepartment));
}

}  // namespace payroll
