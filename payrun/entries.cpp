#include "payrun/entries.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "files/last_cheque.h"
#include "files/layout.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "payrun/opening.h"
#include "payrun/pay/limits89.h"
#include "payrun/pay/pay_errors.h"
#include "payrun/reports/cheques.h"

namespace payroll {

bool IsEmployeeNumberText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  while (i < text.size() && text[i] == ' ') ++i;
  return digits > 0 && i == text.size();
}

int QuarterOf(std::string_view pay_date) {
  const std::string_view mm = pay_date.substr(0, 2);
  int q = 0;
  if (mm <= "12") q = 4;
  if (mm <= "09") q = 3;
  if (mm <= "06") q = 2;
  if (mm <= "03") q = 1;
  return q;
}

namespace {

// The fields of a stored pay input record that are read without decoding it.
const FieldSpec& InputSpec(std::string_view name) {
  return *FindField(LayoutOf(RecordKind::kPayInput), name);
}
const FieldSpec& EmployeeNumberField() {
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
  return number * 100000 + std::fabs(ReadNumber(sort_number));
}

// Record numbers 1 to keys.size() by their keys. Stable: entries with the
// same key keep the order of the file.
std::vector<long> OrderByKeys(const std::vector<double>& keys) {
  std::vector<long> order(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) order[i] = static_cast<long>(i + 1);
  std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
    return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
  });
  return order;
}

}  // namespace

double SortKey(const PayInputRecord& entry, Pass pass) {
  return SortKeyOf(entry.EmployeeNumber, entry[SortNumber], pass);
}

std::vector<long> SortInput(const std::vector<PayInputRecord>& entries, Pass pass) {
  std::vector<double> keys;  // finite: ReadNumber reads digits only
  keys.reserve(entries.size());
  for (const PayInputRecord& e : entries) keys.push_back(SortKey(e, pass));
  return OrderByKeys(keys);
}

EmployeeIndex::EmployeeIndex(const std::vector<std::string>& numbers) {
  for (std::size_t n = 0; n < numbers.size(); ++n)
    if (IsEmployeeNumberText(numbers[n]))
      sorted_.emplace_back(ReadNumber(numbers[n]), static_cast<long>(n + 1));
  std::sort(sorted_.begin(), sorted_.end());
}

std::vector<long> EmployeeIndex::FindAll(std::string_view employee_number) const {
  const double wanted = ReadNumber(employee_number);
  auto at = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<double, long>(wanted, 0));
  std::vector<long> found;
  for (; at != sorted_.end() && at->first == wanted; ++at) found.push_back(at->second);
  return found;
}

long PassInput::size() const { return static_cast<long>(bytes.size() / PayInputRecord::kLength); }

namespace {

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
    if (!IsDataProblem(e.code())) throw;
    problems.push_back(e.what());
    return false;
  }
}

Problems RunPlan::AllProblems() const {
  Problems all;
  for (const EntryPay& e : entries) all.insert(all.end(), e.problems.begin(), e.problems.end());
  all.insert(all.end(), run_problems.begin(), run_problems.end());
  return all;
}

RecordStore::RecordStore(std::string employees, std::string ytd)
    : employees_(std::move(employees)), ytd_(std::move(ytd)) {
  count_ = static_cast<long>(employees_.size() / EmployeeRecord::kLength);
  if (employees_.size() % EmployeeRecord::kLength != 0 ||
      ytd_.size() != static_cast<std::size_t>(count_) * YtdRecord::kLength)
    throw std::invalid_argument("a record store of " + std::to_string(employees_.size()) +
                                " employee and " + std::to_string(ytd_.size()) +
                                " year-to-date bytes");
}

std::size_t RecordStore::At(long n) const {
  if (n < 1 || n > count_)
    throw std::out_of_range("record " + std::to_string(n) + " of a store of " +
                            std::to_string(count_));
  return static_cast<std::size_t>(n - 1);
}

std::string_view RecordStore::Employee(long n) const {
  return std::string_view(employees_).substr(At(n) * EmployeeRecord::kLength,
                                             EmployeeRecord::kLength);
}

std::string_view RecordStore::Ytd(long n) const {
  return std::string_view(ytd_).substr(At(n) * YtdRecord::kLength, YtdRecord::kLength);
}

StoredRecords RecordStore::Records(long n) const {
  return {std::string(Employee(n)), std::string(Ytd(n))};
}

void RecordStore::Store(long n, const StoredRecords& records) {
  const std::size_t i = At(n);
  const bool employee = !records.employee.empty();
  if ((employee && records.employee.size() != EmployeeRecord::kLength) ||
      records.ytd.size() != YtdRecord::kLength)
    throw std::invalid_argument("records of the wrong length for record " + std::to_string(n));
  if (employee)
    std::memcpy(employees_.data() + i * EmployeeRecord::kLength, records.employee.data(),
                EmployeeRecord::kLength);
  std::memcpy(ytd_.data() + i * YtdRecord::kLength, records.ytd.data(), YtdRecord::kLength);
}

void ComputeEntryInto(EntryPay& e, const CommonBlock& common, const EmployeeIndex& index,
                      const RecordStore& store, const PassInput& input, long record_number,
                      int quarter, bool with_pay) {
  const PayInputRecord raw = input.Record(record_number);
  e.pass = input.pass;
  e.record_number = record_number;
  e.entry.employee_number = raw.EmployeeNumber;
  const auto problem = [&](const std::string& what) {
    e.problems.push_back(EntryName(input, record_number) + ": " + what);
  };
  const std::string number(Trim(raw.EmployeeNumber));
  if (!IsEmployeeNumberText(raw.EmployeeNumber)) {
    problem("the employee number \"" + raw.EmployeeNumber + "\" is not a number");
    return;
  }
  const std::vector<long> found = index.FindAll(raw.EmployeeNumber);
  if (found.empty()) {
    problem("employee number " + number + " matches no employee");
    return;
  }
  if (found.size() > 1) {
    problem("employee number " + number + " is held by more than one employee (records " +
            std::to_string(found[0]) + " and " + std::to_string(found[1]) + ")");
    return;
  }
  e.employee_record = found[0];
  if (!with_pay) return;
  e.found = store.Records(e.employee_record);
  // The records are worked on in place: the employee record as found
  // becomes the one in force for the pay, where the entry keeps it; the
  // year-to-date record as found the one with the pay added, in a record
  // used again for every entry (the entry keeps the figures it prints and
  // the record as stored). An entry that fails on the way keeps neither, as
  // if they had never been made.
  static YtdRecord ytd;
  static LoadedEntry loaded;
  DecodeEmployeeInto(e.pay.employee, e.found.employee);
  DecodeYtdInto(ytd, e.found.ytd);
  try {
    LoadEntryInto(loaded, raw);
    e.entry = loaded;
    ComputePayIn(e.pay, ytd, loaded, common);
    e.has_pay = true;
    UpdateYearToDateIn(ytd, e.pay.result, quarter);
    e.ytd_after = ytd;
    if (input.pass == Pass::kPayroll) {
      ValidateChequeEntry(e.pay.result);
      if (e.pay.result.master_changed)
        e.left.employee = Encode(UpdateEmployeeAfterPay(DecodeEmployee(e.found.employee), loaded,
                                                        e.pay.result, common));
    }
    e.left.ytd = Encode(ytd);
  } catch (const PayrollError& x) {
    if (!IsDataProblem(x.code())) throw;
    problem(x.what());
  } catch (const std::exception& x) {
    // A figure too large for a single or a text number: never store it.
    problem("employee number " + number + ": " + x.what());
  }
  if (!e.has_pay) e.pay = ComputedPay{};
}

namespace {

// The count in one field of a control record, or a problem naming it.
std::optional<double> CountOf(const ControlRecord& rec, const std::string& file, int n,
                              double largest, Problems& problems) {
  const std::string& text = rec.First;
  const bool whole = IsBlank(text) || IsEmployeeNumberText(text);
  const double value = ReadNumber(text);
  if (!whole || value > largest) {
    problems.push_back(file + ": control record " + std::to_string(n) + " holds \"" + text +
                       "\", which is not a whole number from 0 to " +
                       std::to_string(static_cast<long>(largest)));
    return std::nullopt;
  }
  return value;
}

// True when the file f holds at least `count` records; a problem otherwise.
bool HasRecords(const CompanyFiles& files, CompanyFile f, long count, const char* what,
                Problems& problems) {
  if (count == 0) return true;
  if (!files.Exists(f)) {
    problems.push_back(files.FileName(f) + " is missing but the control file counts " +
                       std::to_string(count) + " " + what);
    return false;
  }
  long have = 0;
  if (!CollectProblem(problems, [&] { have = files.Open(f, RecordFile::Access::kReadOnly).Records(); }))
    return false;
  if (have < count) {
    problems.push_back(files.FileName(f) + " holds " + std::to_string(have) +
                       " records but the control file counts " + std::to_string(count) + " " +
                       what);
    return false;
  }
  return true;
}

}  // namespace

RunCounts ReadRunCounts(const CompanyFiles& files, Problems& problems) {
  const std::string key = files.FileName(CompanyFile::kControl);
  RunCounts c;
  const auto count = [&](int n, bool& readable) -> long {
    const std::optional<double> v = CountOf(files.ReadControlRecord(n), key, n, 999999, problems);
    readable = v.has_value();
    return v ? static_cast<long>(*v) : 0;
  };
  const auto limit = [&](long n, const char* what, long most) {
    if (n > most)
      problems.push_back(key + ": " + std::to_string(n) + " " + what +
                         " are more than a run can take (at most " + std::to_string(most) + ")");
  };
  c.employee_count = count(1, c.employees_readable);
  c.payroll_count = count(2, c.payroll_readable);
  c.prepaid_count = count(3, c.prepaid_readable);
  c.voucher_number = static_cast<double>(count(4, c.voucher_readable));
  limit(c.employee_count, "employees", kEmployeeLimit);
  limit(c.payroll_count, "payroll entries", kInputLimit);
  limit(c.prepaid_count, "pre-paid entries", kInputLimit);
  if (c.employees_readable) {
    // Both checked, so that each short file is named.
    const bool emp = HasRecords(files, CompanyFile::kEmployee, c.employee_count, "employees", problems);
    const bool ytd = HasRecords(files, CompanyFile::kYtd, c.employee_count, "employees", problems);
    c.employees_readable = emp && ytd;
  }
  if (c.payroll_readable)
    c.payroll_readable =
        HasRecords(files, CompanyFile::kPayroll, c.payroll_count, "payroll entries", problems);
  if (c.prepaid_readable)
    c.prepaid_readable =
        HasRecords(files, CompanyFile::kPrepaid, c.prepaid_count, "pre-paid entries", problems);
  return c;
}

PassInput ReadPassInput(const CompanyFiles& files, Pass pass, long count) {
  PassInput in;
  in.pass = pass;
  in.file_name = files.FileName(InputFileOf(pass));
  if (count > 0) {
    const RecordFile f = files.Open(InputFileOf(pass), RecordFile::Access::kReadOnly);
    f.RequireRecords(count);
    in.bytes = f.ReadRecords(1, count);
  }
  std::vector<double> keys;
  keys.reserve(static_cast<std::size_t>(in.size()));
  for (long n = 1; n <= in.size(); ++n) {
    const std::string_view record = StoredRecord(in, n);
    keys.push_back(SortKeyOf(StoredField(record, EmployeeNumberField()),
                             StoredField(record, SortNumberField()), pass));
  }
  in.order = OrderByKeys(keys);
  return in;
}

std::vector<std::string> EmployeeNumbers(const RecordStore& store) {
  static const FieldSpec& field = *FindField(LayoutOf(RecordKind::kEmployee), "EmployeeNumber");
  std::vector<std::string> numbers;
  numbers.reserve(static_cast<std::size_t>(store.size()));
  for (long n = 1; n <= store.size(); ++n)
    numbers.emplace_back(store.Employee(n).substr(static_cast<std::size_t>(field.offset),
                                                  static_cast<std::size_t>(field.width)));
  return numbers;
}

RecordStore ReadStartingRecords(const CompanyFiles& files, long count, bool new_tax_year,
                                const std::vector<long>& zeroed_deductions) {
  if (count == 0) return RecordStore();
  const RecordFile emp = files.Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly);
  const RecordFile ytd = files.Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly);
  std::string employees = emp.ReadRecords(1, count);
  std::string years = new_tax_year
                          ? std::string(static_cast<std::size_t>(count) * YtdRecord::kLength, ' ')
                          : ytd.ReadRecords(1, count);
  RecordStore store(std::move(employees), std::move(years));
  for (long n : zeroed_deductions) {
    YtdRecord y = DecodeYtd(store.Ytd(n));
    ZeroDeductions(y);
    store.Store(n, {std::string(store.Employee(n)), Encode(y)});
  }
  return store;
}

void WriteWorkCopies(const CompanyFiles& files, const RecordStore& store) {
  files.Open(CompanyFile::kEmployeeWork).WriteRecords(1, store.employees());
  files.Open(CompanyFile::kYtdWork).WriteRecords(1, store.ytd());
}

Problems CheckRunDates(const CommonBlock& common) {
  Problems problems;
  if (!IsValidDate(common.PayDate)) {
    problems.push_back("the pay date \"" + common.PayDate +
                       "\" is not a valid date written MM/DD/YYYY");
  } else if (common.PayDate.substr(6) != "1989") {
    problems.push_back("the pay date " + common.PayDate +
                       " is not in 1989, the tax year of this program");
  }
  if (!IsValidDate(common.PeriodEndingDate))
    problems.push_back("the period-ending date \"" + common.PeriodEndingDate +
                       "\" is not a valid date written MM/DD/YYYY");
  return problems;
}

namespace {

// An entry of the run: its pass's input and its record number there.
struct EntryPlace {
  const PassInput* input;
  long record;
};

// Works out every entry, in register order, into `out`, each entry over the
// records the entries before it leave: an entry that cannot be paid leaves
// the records as it found them.
void WorkOutEntries(std::vector<EntryPay>& out, const std::vector<EntryPlace>& places,
                    const CommonBlock& common, const EmployeeIndex& index, RecordStore& store,
                    int quarter, bool with_pay) {
  for (std::size_t k = 0; k < places.size(); ++k) {
    EntryPay& e = out[k];
    ComputeEntryInto(e, common, index, store, *places[k].input, places[k].record, quarter,
                     with_pay);
    if (e.has_pay && e.problems.empty()) store.Store(e.employee_record, e.left);
  }
}

}  // namespace

RunPlan PlanRun(const CommonBlock& common, const CompanyFiles& files) {
  RunPlan plan;
  if (Exists(files.FileName("JNL"))) {
    // The files are halfway through a commit: nothing else about them means
    // anything until payrun has finished it.
    plan.run_problems.push_back("the payroll run of " + files.FileName("JNL") +
                                " stopped in its commit; payrun must finish it first");
    return plan;
  }
  plan.run_problems = CheckRunDates(common);
  const bool dates_ok = plan.run_problems.empty();
  // A folder, a device or a pipe in the place of a company file: nothing
  // else about the files can be read until it is put right.
  if (!CheckFilesToWrite(files, plan.run_problems)) return plan;
  // The control file is read here and written in place by the commit.
  if (!CollectProblem(plan.run_problems, [&] {
        files.Open(CompanyFile::kControl, RecordFile::Access::kReadOnly)
            .RequireRecords(ControlRecord::kRecords);
      }))
    return plan;
  plan.counts = ReadRunCounts(files, plan.run_problems);
  const RunCounts& counts = plan.counts;
  const long count = counts.employees_readable ? counts.employee_count : 0;
  plan.new_tax_year = !files.Exists(CompanyFile::kTaxAccumulator);
  plan.pay_worked_out = dates_ok && counts.employees_readable;

  // The register pass reads the work copies as refreshed after the file
  // preparation.
  RecordStore store = ReadStartingRecords(files, count, plan.new_tax_year);
  const int quarter = QuarterOf(common.PayDate);
  if (dates_ok) {
    for (long n = 1; n <= count; ++n)
      if (AddOpeningEmployee(plan.opening, store.Employee(n), store.Ytd(n), quarter))
        plan.zeroed_deductions.push_back(n);
  }
  const EmployeeIndex index(EmployeeNumbers(store));
  std::vector<EntryPlace> places;
  for (Pass pass : kPasses) {
    const bool payroll = pass == Pass::kPayroll;
    const bool readable = payroll ? counts.payroll_readable : counts.prepaid_readable;
    const long entries = readable ? (payroll ? counts.payroll_count : counts.prepaid_count) : 0;
    plan.inputs.push_back(ReadPassInput(files, pass, entries));
  }
  for (const PassInput& input : plan.inputs)
    for (long record : input.order) places.push_back({&input, record});
  plan.entries.resize(places.size());
  WorkOutEntries(plan.entries, places, common, index, store, quarter, plan.pay_worked_out);

  // A run with nothing to pay would only clear the control counts and the
  // undeposited amounts: it is a run started by mistake.
  if (counts.payroll_readable && counts.prepaid_readable && counts.payroll_count == 0 &&
      counts.prepaid_count == 0)
    plan.run_problems.push_back(files.FileName(CompanyFile::kControl) +
                                ": no pay entries to process (the payroll and pre-paid counts "
                                "are both 0)");

  const long cheques = counts.payroll_readable ? counts.payroll_count : 0;
  const bool cheque_number_ok = CollectProblem(
      plan.run_problems, [&] { ValidateChequeNumbers(common.ChequeNumber, cheques); });
  if (counts.voucher_readable)
    CollectProblem(plan.run_problems,
                   [&] { ValidateVoucherNumbers(counts.voucher_number, cheques); });
  // The cheques of this run must come after the last one printed and the
  // last one put on a form: a cheque number is never printed twice.
  const std::string stored = files.ReadControlRecord(4).Second;
  const double stored_value = ReadNumber(stored);
  std::string last;
  if (stored_value >= 0 && stored_value <= kLargestChequeNumber) {
    plan.last_cheque_used = static_cast<long>(stored_value);
    const std::size_t digits = stored.find_first_not_of(' ');
    last = digits == std::string::npos ? "" : stored.substr(digits);
  }
  std::optional<long> on_form;
  CollectProblem(plan.run_problems, [&] { on_form = ReadLastChequeNumber(files); });
  if (on_form && *on_form > plan.last_cheque_used) {
    plan.last_cheque_used = *on_form;
    last = ZeroPad(*on_form, 5);
  }
  if (cheque_number_ok && cheques > 0 && ReadNumber(common.ChequeNumber) <= plan.last_cheque_used) {
    plan.run_problems.push_back("check number " + common.ChequeNumber +
                                " has been printed already (the last check printed is " + last +
                                "): start the run with the next number");
  }
  return plan;
}

namespace {

// The plan's entry when the pass finds what it found: the same employee for
// the entry, holding the same records.
const EntryPay* AsPlanned(const EmployeeIndex& index, const RecordStore& store,
                          const PassInput& input, long record, const RunPlan& plan, std::size_t k) {
  if (k >= plan.entries.size()) return nullptr;
  const EntryPay& p = plan.entries[k];
  if (p.pass != input.pass || p.record_number != record || !p.has_pay || !p.problems.empty())
    return nullptr;
  const std::vector<long> found = index.FindAll(input.EmployeeNumber(record));
  if (found.size() != 1 || found[0] != p.employee_record) return nullptr;
  if (store.Employee(p.employee_record) != p.found.employee || store.Ytd(p.employee_record) != p.found.ytd)
    return nullptr;
  return &p;
}

}  // namespace

void WalkEntries(const CommonBlock& common, const EmployeeIndex& index, RecordStore& store,
                 const RunPlan& plan, int quarter, const EntryWalk& walk) {
  std::size_t k = 0;  // the entry's place in register order
  std::optional<EntryPay> computed;  // an entry not as planned, worked out again
  for (Pass pass : kPasses) {
    const PassInput& input = plan.input(pass);
    walk.start_pass(pass);
    for (long record : input.order) {
      const EntryPay* e = AsPlanned(index, store, input, record, plan, k);
      if (!e) {
        ComputeEntryInto(computed.emplace(), common, index, store, input, record, quarter);
        e = &*computed;
      }
      walk.entry(*e, k++);
      if (e->has_pay && e->problems.empty()) store.Store(e->employee_record, e->left);
    }
    walk.end_pass(pass);
  }
}

bool CheckFilesToWrite(const CompanyFiles& files, Problems& problems) {
  const auto add = [&](const std::optional<std::string>& p) {
    if (p) problems.push_back(*p);
  };
  add(FolderWriteProblem(files.FileName(CompanyFile::kControl)));
  bool regular = true;
  const auto check = [&](const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) regular = false;
    add(WriteProblem(name));
  };
  for (CompanyFile f :
       {CompanyFile::kControl, CompanyFile::kEmployee, CompanyFile::kEmployeeWork, CompanyFile::kYtd,
        CompanyFile::kYtdWork, CompanyFile::kTaxAccumulator, CompanyFile::kChequeHistory,
        CompanyFile::kNetPay, CompanyFile::kDepartment, CompanyFile::kPayroll,
        CompanyFile::kPrepaid})
    check(files.FileName(f));
  check(LastChequeFileName(files));
  check(files.LedgerFileName());
  if (!regular) return false;
  for (CompanyFile f : {CompanyFile::kEmployeeWork, CompanyFile::kYtdWork}) {
    if (files.Exists(f))
      CollectProblem(problems, [&] { files.Open(f, RecordFile::Access::kReadOnly); });
  }
  return true;
}

std::optional<std::string> HandOverWriteProblem(const std::string& handover_file) {
  if (std::optional<std::string> p = WriteProblem(handover_file)) return "the hand-over file " + *p;
  if (std::optional<std::string> p = FolderWriteProblem(handover_file))
    return "the hand-over file: " + *p;
  return std::nullopt;
}

}  // namespace payroll
