#include "payrun/entries.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "files/layout.h"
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
  return digits > 0 && i == text.size();
}

bool IsValidDate(std::string_view t) {
  if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (t[i] < '0' || t[i] > '9') return false;
  const int month = (t[0] - '0') * 10 + (t[1] - '0');
  const int day = (t[3] - '0') * 10 + (t[4] - '0');
  const int year = std::stoi(std::string(t.substr(6, 4)));
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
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

double SortKey(const PayInputRecord& entry, int pass) {
  const double number = ReadNumber(entry.EmployeeNumber);
  if (pass == kPrepayPass) return number;
  return number * 100000 + std::fabs(ReadNumber(entry[SortNumber]));
}

std::vector<long> SortInput(const std::vector<PayInputRecord>& entries, int pass) {
  const std::size_t n = entries.size();
  std::vector<long> order(n);
  std::vector<double> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    order[i] = static_cast<long>(i + 1);
    keys[i] = SortKey(entries[i], pass);
  }
  for (std::size_t top = n; top-- > 1;) {
    for (std::size_t j = 0; j < top; ++j) {
      if (keys[j] > keys[j + 1]) {
        std::swap(keys[j], keys[j + 1]);
        std::swap(order[j], order[j + 1]);
      }
    }
  }
  return order;
}

long EmployeeIndex::Find(std::string_view employee_number) const {
  const double wanted = ReadNumber(employee_number);
  for (std::size_t n = 0; n < numbers_.size(); ++n)
    if (IsEmployeeNumberText(numbers_[n]) && ReadNumber(numbers_[n]) == wanted)
      return static_cast<long>(n + 1);
  return 0;
}

std::vector<long> EmployeeIndex::FindAll(std::string_view employee_number) const {
  std::vector<long> found;
  const double wanted = ReadNumber(employee_number);
  for (std::size_t n = 0; n < numbers_.size(); ++n)
    if (IsEmployeeNumberText(numbers_[n]) && ReadNumber(numbers_[n]) == wanted)
      found.push_back(static_cast<long>(n + 1));
  return found;
}

long PassInput::VoidEntries() const {
  long n = 0;
  for (const PayInputRecord& r : records)
    if (r.VoidFlag == "1") ++n;
  return n;
}

std::string EntryName(const PassInput& input, long record_number) {
  return std::string(input.pass == kPrepayPass ? "pre-paid file \"" : "payroll file \"") +
         input.file_name + "\", record " + std::to_string(record_number);
}

namespace {

std::string Trimmed(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  std::size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

[[noreturn]] void RefuseEntry(const PassInput& input, long record_number, int code,
                              const std::string& what) {
  throw PayrollError(code, EntryName(input, record_number) + ": " + what);
}

}  // namespace

EntryPay ComputeEntry(const CommonBlock& common, const EmployeeIndex& index, EntryStore& store,
                      const PassInput& input, long record_number, int quarter) {
  const PayInputRecord& raw = input.records.at(static_cast<std::size_t>(record_number - 1));
  const std::string number = Trimmed(raw.EmployeeNumber);
  if (!IsEmployeeNumberText(raw.EmployeeNumber))
    RefuseEntry(input, record_number, err::kBadInput,
                "the employee number \"" + raw.EmployeeNumber + "\" is not a number");
  const std::vector<long> found = index.FindAll(raw.EmployeeNumber);
  if (found.empty())
    RefuseEntry(input, record_number, err::kBadInput,
                "employee number " + number + " matches no employee");
  if (found.size() > 1)
    RefuseEntry(input, record_number, err::kBadInput,
                "employee number " + number + " is held by more than one employee (records " +
                    std::to_string(found[0]) + " and " + std::to_string(found[1]) + ")");
  EntryPay e;
  e.pass = input.pass;
  e.record_number = record_number;
  e.employee_record = found[0];
  try {
    const EmployeeRecord stored = store.ReadEmployee(e.employee_record);
    const YtdRecord ytd = store.ReadYtd(e.employee_record);
    e.entry = LoadEntry(raw);
    e.pay = ComputePay(stored, ytd, e.entry, common);
    e.ytd_after = UpdateYearToDate(ytd, e.pay.result, quarter);
    e.stored_after = stored;
    if (input.pass == kPayrollPass) {
      ValidateChequeEntry(e.pay.result);
      if (e.pay.result.master_changed)
        e.stored_after = UpdateEmployeeAfterPay(stored, e.entry, e.pay.result, common);
    }
  } catch (const PayrollError& x) {
    RefuseEntry(input, record_number, x.code(), x.what());
  } catch (const std::exception& x) {
    // A figure too large for a single or a text number: never store it.
    RefuseEntry(input, record_number, err::kBadInput,
                "employee number " + number + ": " + x.what());
  }
  return e;
}

namespace {

double CountOf(const ControlRecord& rec, const std::string& file, int n, bool second,
               double largest) {
  const std::string& text = second ? rec.Second : rec.First;
  const bool whole = IsBlank(text) || IsEmployeeNumberText(text);
  const double value = ReadNumber(text);
  if (!whole || value > largest)
    throw PayrollError(err::kBadFileData,
                       file + ": control record " + std::to_string(n) + " holds \"" + text +
                           "\", which is not a whole number from 0 to " +
                           std::to_string(static_cast<long>(largest)));
  return value;
}

void RequireCount(const CompanyFiles& files, CompanyFile f, long count, const char* what) {
  if (count == 0) return;
  if (!files.Exists(f))
    throw PayrollError(err::kBadFileData, files.FileName(f) + " is missing but the control file counts " +
                                              std::to_string(count) + " " + what);
  const RecordFile file = files.Open(f, RecordFile::Access::kReadOnly);
  const long have = file.Records();
  if (have < count)
    throw PayrollError(err::kBadFileData, files.FileName(f) + " holds " + std::to_string(have) +
                                              " records but the control file counts " +
                                              std::to_string(count) + " " + what);
}

}  // namespace

RunCounts ReadRunCounts(const CompanyFiles& files) {
  const std::string key = files.FileName(CompanyFile::kControl);
  RunCounts c;
  const auto limit_error = [&](long count, const char* what, long limit) {
    throw PayrollError(err::kBadInput, key + ": " + std::to_string(count) + " " + what +
                                           " are more than a run can take (at most " +
                                           std::to_string(limit) + ")");
  };
  c.employee_count = static_cast<long>(CountOf(files.ReadControlRecord(1), key, 1, false, 999999));
  c.payroll_count = static_cast<long>(CountOf(files.ReadControlRecord(2), key, 2, false, 999999));
  c.prepaid_count = static_cast<long>(CountOf(files.ReadControlRecord(3), key, 3, false, 999999));
  c.voucher_number = CountOf(files.ReadControlRecord(4), key, 4, false, 999999);
  if (c.employee_count > kEmployeeLimit) limit_error(c.employee_count, "employees", kEmployeeLimit);
  if (c.payroll_count > kInputLimit) limit_error(c.payroll_count, "payroll entries", kInputLimit);
  if (c.prepaid_count > kInputLimit) limit_error(c.prepaid_count, "pre-paid entries", kInputLimit);
  RequireCount(files, CompanyFile::kEmployee, c.employee_count, "employees");
  RequireCount(files, CompanyFile::kYtd, c.employee_count, "employees");
  RequireCount(files, CompanyFile::kPayroll, c.payroll_count, "payroll entries");
  RequireCount(files, CompanyFile::kPrepaid, c.prepaid_count, "pre-paid entries");
  return c;
}

PassInput ReadPassInput(const CompanyFiles& files, int pass, long count) {
  PassInput in;
  in.pass = pass;
  in.file_name = files.FileName(InputFileOf(pass));
  if (count > 0) {
    const RecordFile f = files.Open(InputFileOf(pass), RecordFile::Access::kReadOnly);
    f.RequireRecords(count);
    for (long n = 1; n <= count; ++n) {
      PayInputRecord r = DecodePayInput(f.Read(n));
      if (!IsEmployeeNumberText(r.EmployeeNumber))
        throw PayrollError(err::kBadInput, EntryName(in, n) + ": the employee number \"" +
                                               r.EmployeeNumber + "\" is not a number");
      in.records.push_back(std::move(r));
    }
  }
  in.order = SortInput(in.records, pass);
  return in;
}

void CheckRunDates(const CommonBlock& common) {
  if (!IsValidDate(common.PayDate))
    throw PayrollError(err::kBadInput, "the pay date \"" + common.PayDate +
                                           "\" is not a valid date written MM/DD/YYYY");
  if (common.PayDate.substr(6) != "1989")
    throw PayrollError(err::kBadInput, "the pay date " + common.PayDate +
                                           " is not in 1989, the tax year of this program");
  if (!IsValidDate(common.PeriodEndingDate))
    throw PayrollError(err::kBadInput, "the period-ending date \"" + common.PeriodEndingDate +
                                           "\" is not a valid date written MM/DD/YYYY");
}

RunPlan PlanRun(const CommonBlock& common, const CompanyFiles& files) {
  CheckRunDates(common);
  if (Exists(files.FileName("JNL")))
    throw PayrollError(err::kBadInput, "the payroll run of " + files.FileName("JNL") +
                                           " stopped in its commit; payrun must finish it first");
  RunPlan plan;
  plan.counts = ReadRunCounts(files);
  const long count = plan.counts.employee_count;
  plan.new_tax_year = !files.Exists(CompanyFile::kTaxAccumulator);

  std::vector<EmployeeRecord> employees;
  std::vector<YtdRecord> ytd;
  std::vector<std::string> numbers;
  if (count > 0) {
    const RecordFile emp = files.Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly);
    const RecordFile y = files.Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly);
    for (long n = 1; n <= count; ++n) {
      employees.push_back(DecodeEmployee(emp.Read(n)));
      numbers.push_back(employees.back().EmployeeNumber);
      // The register pass reads the work copies as refreshed after the file
      // preparation: blanked in a new tax year.
      ytd.push_back(plan.new_tax_year ? DecodeYtd(std::string(YtdRecord::kLength, ' '))
                                      : DecodeYtd(y.Read(n)));
    }
  }
  const EmployeeIndex index(numbers);
  MemoryStore store(std::move(employees), std::move(ytd));
  const int quarter = QuarterOf(common.PayDate);
  for (int pass : kPassOrder) {
    plan.inputs.push_back(ReadPassInput(
        files, pass, pass == kPrepayPass ? plan.counts.prepaid_count : plan.counts.payroll_count));
    const PassInput& input = plan.inputs.back();
    for (long record : input.order) {
      EntryPay e = ComputeEntry(common, index, store, input, record, quarter);
      if (pass == kPayrollPass) store.WriteEmployee(e.employee_record, e.stored_after);
      store.WriteYtd(e.employee_record, e.ytd_after);
      plan.entries.push_back(std::move(e));
    }
  }
  ValidateChequeNumbers(common.ChequeNumber, plan.counts.voucher_number, plan.counts.payroll_count);
  // The cheques of this run must come after the last one printed: a cheque
  // number is never printed twice.
  const std::string stored = files.ReadControlRecord(4).Second;
  if (plan.counts.payroll_count > 0 && ReadNumber(common.ChequeNumber) <= ReadNumber(stored)) {
    const std::size_t digits = stored.find_first_not_of(' ');
    const std::string last = digits == std::string::npos ? "" : stored.substr(digits);
    throw PayrollError(err::kBadInput, "check number " + common.ChequeNumber +
                                           " has been printed already (the last check printed is " +
                                           last + "): start the run with the next number");
  }
  return plan;
}

}  // namespace payroll
