#include "payrun/plan.h"

#include <sys/stat.h>

#include <optional>
#include <string_view>
#include <utility>

#include "files/change_journal.h"
#include "files/cheque.h"
#include "files/last_cheque.h"
#include "files/printer_check.h"
#include "files/record_file.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "payrun/department_table.h"
#include "payrun/opening.h"
#include "payrun/reports/cheques.h"

namespace payroll {

Problems RunPlan::AllProblems() const {
  Problems all;
  for (const EntryPay& e : entries) all.insert(all.end(), e.problems.begin(), e.problems.end());
  all.insert(all.end(), run_problems.begin(), run_problems.end());
  return all;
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

// What the check works from of the files the plan is made from, as it read
// them (the others are read where they are used): none for a file that is
// missing or would not read.
struct PlanFiles {
  std::optional<std::string> employees, ytd, payroll, prepaid;
  // The highest cheque number in the cheque history, which is read a piece
  // at a time and not kept: history_read false when it would not read.
  bool history_read = false;
  std::optional<long> highest_cheque;
};

// Every file the plan is made from, read, its fingerprint kept in
// plan.read.
PlanFiles ReadPlanFiles(const CompanyFiles& files, FilesAsRead& read) {
  PlanFiles bytes;
  const auto file = [&](CompanyFile f) { return read.Read(files.FileName(f)); };
  file(CompanyFile::kControl);
  bytes.employees = file(CompanyFile::kEmployee);
  bytes.ytd = file(CompanyFile::kYtd);
  bytes.payroll = file(CompanyFile::kPayroll);
  bytes.prepaid = file(CompanyFile::kPrepaid);
  file(CompanyFile::kTaxAccumulator);
  file(CompanyFile::kDepartment);
  bytes.history_read = read.ReadInPieces(
      files.FileName(CompanyFile::kChequeHistory), ChequeRecord::kLength,
      [&](std::string_view records) {
        const std::optional<long> highest = HighestChequeNumberIn(records);
        if (highest && (!bytes.highest_cheque || *highest > *bytes.highest_cheque))
          bytes.highest_cheque = highest;
      });
  read.Read(LastChequeFileName(files));
  read.Read(JournalFileName(files));
  return bytes;
}

// Records 1 to count of a file as read, records of `length` bytes: a file
// that held fewer was changed since the control file's count was checked
// against it (PayrollError err::kBadFileData).
std::string FirstRecords(std::optional<std::string>& bytes, const std::string& name,
                         std::size_t length, long count) {
  const std::size_t size = static_cast<std::size_t>(count) * length;
  if (count <= 0) return {};
  if (!bytes || bytes->size() < size)
    throw PayrollError(err::kBadFileData, name + " was changed during the run");
  std::string records = std::move(*bytes);
  records.resize(size);
  return records;
}

// The department history as the run will load it, and the departments of
// the run's entries with it: at most 99 codes in a tax year. False when the
// period cannot be worked out on the history.
bool CheckDepartmentHistory(const CompanyFiles& files, RunPlan& plan) {
  Problems& problems = plan.run_problems;
  DepartmentTable history;
  if (!CollectProblem(problems,
                      [&] { history = ReadDepartmentHistory(files, plan.new_tax_year); }))
    return false;
  if (plan.new_tax_year && files.Exists(CompanyFile::kDepartment)) {
    // Not read in a new tax year, but written over in the commit: it must
    // hold whole records.
    if (!CollectProblem(problems, [&] {
          files.Open(CompanyFile::kDepartment, RecordFile::Access::kReadOnly);
        }))
      return false;
  }
  std::vector<std::string> departments;
  for (const EntryPay& e : plan.entries)
    if (e.has_pay) departments.push_back(e.employee.Department);
  return CollectProblem(problems, [&] { CheckDepartmentLimit(history, departments); });
}

// The cheques of this run must come after the last one printed and the
// last one put on a form: a cheque number is never printed twice.
void CheckChequeNumbers(const CommonBlock& common, const CompanyFiles& files,
                        const PlanFiles& bytes, RunPlan& plan) {
  const RunCounts& counts = plan.counts;
  const long cheques = counts.payroll_readable ? counts.payroll_count : 0;
  const bool cheque_number_ok = CollectProblem(
      plan.run_problems, [&] { ValidateChequeNumbers(common.ChequeNumber, cheques); });
  if (counts.voucher_readable)
    CollectProblem(plan.run_problems,
                   [&] { ValidateVoucherNumbers(counts.voucher_number, cheques); });
  const std::string stored = files.ReadControlRecord(4).Second;
  const double stored_value = ReadNumber(stored);
  std::string last;
  if (stored_value >= 0 && stored_value <= kLargestChequeNumber) {
    plan.last_cheque_used = static_cast<long>(stored_value);
    const std::size_t digits = stored.find_first_not_of(' ');
    last = digits == std::string::npos ? "" : stored.substr(digits);
  }
  // The note of the last form, and the cheque history, which holds every
  // cheque printed even when the control record and the note were put back
  // from an older copy.
  std::optional<long> on_form, in_history;
  CollectProblem(plan.run_problems, [&] { on_form = ReadLastChequeNumber(files); });
  // The history as the check read it; one that would not read is read
  // again, for its error.
  CollectProblem(plan.run_problems, [&] {
    in_history = bytes.history_read ? bytes.highest_cheque : HighestHistoryChequeNumber(files);
  });
  for (const std::optional<long>& used : {on_form, in_history}) {
    if (used && *used > plan.last_cheque_used) {
      plan.last_cheque_used = *used;
      last = ZeroPad(*used, 5);
    }
  }
  if (cheque_number_ok && cheques > 0 && ReadNumber(common.ChequeNumber) <= plan.last_cheque_used) {
    plan.run_problems.push_back("check number " + common.ChequeNumber +
                                " has been printed already (the last check printed is " + last +
                                "): start the run with the next number");
  }
}

// The part of the plan that the control file's counts open: every entry in
// register order and the cheque numbers; nothing when the control file
// cannot be read.
void PlanEntries(const CommonBlock& common, const CompanyFiles& files, bool dates_ok,
                 PlanFiles& bytes, RunPlan& plan) {
  // The control file is read here and written in place by the commit.
  if (!CollectProblem(plan.run_problems, [&] {
        files.Open(CompanyFile::kControl, RecordFile::Access::kReadOnly)
            .RequireRecords(ControlRecord::kRecords);
      }))
    return;
  plan.counts = ReadRunCounts(files, plan.run_problems);
  const RunCounts& counts = plan.counts;
  const long count = counts.employees_readable ? counts.employee_count : 0;
  plan.new_tax_year = !files.Exists(CompanyFile::kTaxAccumulator);
  plan.pay_worked_out = dates_ok && counts.employees_readable;

  // The records the cheque pass starts from: blank year-to-date records in
  // a new tax year, and the deductions of records never written set to 0 as
  // the run totals are opened.
  plan.records = StartingRecords(
      FirstRecords(bytes.employees, files.FileName(CompanyFile::kEmployee), EmployeeRecord::kLength,
                   count),
      plan.new_tax_year
          ? std::string()
          : FirstRecords(bytes.ytd, files.FileName(CompanyFile::kYtd), YtdRecord::kLength, count),
      count, plan.new_tax_year);
  const int quarter = QuarterOf(common.PayDate);
  if (dates_ok) plan.opening = OpenRunTotals(plan.records, quarter);
  const EmployeeIndex index(EmployeeNumbers(plan.records));
  for (Pass pass : kPasses) {
    const bool payroll = pass == Pass::kPayroll;
    const bool readable = payroll ? counts.payroll_readable : counts.prepaid_readable;
    const long entries = readable ? (payroll ? counts.payroll_count : counts.prepaid_count) : 0;
    const std::string name = files.FileName(InputFileOf(pass));
    std::optional<std::string>& input = payroll ? bytes.payroll : bytes.prepaid;
    plan.inputs.push_back(
        PassInputOf(pass, name, FirstRecords(input, name, PayInputRecord::kLength, entries)));
  }
  // Every entry in register order, each over the records the entries
  // before it left.
  std::size_t entries = 0;
  for (const PassInput& input : plan.inputs) entries += input.order.size();
  plan.entries.reserve(entries);
  for (const PassInput& input : plan.inputs)
    for (long record : input.order)
      plan.entries.push_back(WorkOutEntry(common, index, plan.records, input, record, quarter,
                                          plan.pay_worked_out));

  // A run with nothing to pay would only clear the control counts and the
  // undeposited amounts: it is a run started by mistake.
  if (counts.payroll_readable && counts.prepaid_readable && counts.payroll_count == 0 &&
      counts.prepaid_count == 0)
    plan.run_problems.push_back(files.FileName(CompanyFile::kControl) +
                                ": no pay entries to process (the payroll and pre-paid counts "
                                "are both 0)");
  CheckChequeNumbers(common, files, bytes, plan);
}

}  // namespace

RunPlan PlanRun(const CommonBlock& common, const CompanyFiles& files, std::string_view today) {
  RunPlan plan;
  if (const std::string journal = JournalFileName(files); Exists(journal)) {
    // The files are halfway through a commit: nothing else about them means
    // anything until payrun has finished it.
    plan.run_problems.push_back("the payroll run of " + journal +
                                " stopped in its commit; payrun must finish it first");
    return plan;
  }
  plan.run_problems = CheckRunDates(common);
  const bool dates_ok = plan.run_problems.empty();
  // A folder, a device or a pipe in the place of a company file: nothing
  // else about the files can be read until it is put right.
  if (!CheckFilesToWrite(files, plan.run_problems)) return plan;
  // Whatever the check reads next, the files must still hold it when the
  // first cheque is printed.
  PlanFiles bytes = ReadPlanFiles(files, plan.read);
  PlanEntries(common, files, dates_ok, bytes, plan);
  // The period, on a department history that can take this run's
  // departments.
  if (CheckDepartmentHistory(files, plan) && plan.pay_worked_out)
    plan.period = WorkOutPeriod(common, files, plan, today, plan.run_problems);
  return plan;
}

std::string ChequeNumberBeforeRun(const CommonBlock& common, const RunPlan& plan) {
  const long before = static_cast<long>(ReadNumber(common.ChequeNumber)) - 1;
  return ZeroPad(std::max(before, plan.last_cheque_used), 5);
}

CommitJournal CommitOf(const RunPlan& plan, long voucher_number, const std::string& cheque_number) {
  CommitJournal j;
  j.employee_count = plan.counts.employee_count;
  j.voucher_number = voucher_number;
  j.cheque_number = cheque_number;
  j.tax_record = plan.period.tax_record;
  j.department_history = plan.period.department_history;
  j.net_pay_list = plan.period.net_pay_list;
  j.ledger_file = plan.period.ledger_file;
  return j;
}

bool CheckFilesToWrite(const CompanyFiles& files, Problems& problems) {
  const auto add = [&](const std::optional<std::string>& p) {
    if (p) problems.push_back(*p);
  };
  add(FolderWriteProblem(files.FileName(CompanyFile::kControl)));
  // The pay input as the menu left it half changed is no input to pay.
  add(UnfinishedChangeProblem(files));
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

void CheckRunOutputs(const CommonBlock& common, const std::string& handover_file,
                     Problems& problems) {
  if (!handover_file.empty()) {
    if (std::optional<std::string> p = HandOverWriteProblem(handover_file)) problems.push_back(*p);
  }
  for (std::string_view printer : {"ReportPrinterDevice", "ChequePrinterDevice"}) {
    if (std::optional<std::string> p = PrinterDeviceProblem(common, printer, handover_file))
      problems.push_back(*p);
  }
}

std::optional<std::string> HandOverWriteProblem(const std::string& handover_file) {
  if (std::optional<std::string> p = WriteProblem(handover_file)) return "the hand-over file " + *p;
  if (std::optional<std::string> p = FolderWriteProblem(handover_file))
    return "the hand-over file: " + *p;
  return std::nullopt;
}


}  // namespace payroll
