/*
 * Gathers what a clerk probably did not mean in a period's pay input and returns it as texts,
 * stopping nothing. ReadPayInputForWarnings reads the company files into one plain structure;
 * PayInputWarnings then works from that structure alone, checking the pay date, each entry by
 * itself, and payroll entries that share an employee and sort number. PeriodWarnings joins the
 * two. Failures to read a count or a file mostly end as an empty part instead of an error, so a
 * missing warning does not prove the input good.
 */
#include "payrun/warnings.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "files/cheque.h"
#include "files/last_cheque.h"
#include "files/tax.h"
#include "frame/chain.h"
#include "frame/dates.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "payrun/entries.h"
#include "payrun/pay/frequency.h"

namespace payroll {

namespace {

// The hours fields of both rate slots.
constexpr InputField kHours[] = {RegularHours1, OvertimeHours1, DoubleTimeHours1,
                                 RegularHours2, OvertimeHours2, DoubleTimeHours2};

// One row for each pay frequency. EntryWarnings and MostHoursOfPeriod both take their limit from
// here, so the two agree as long as the days are changed in this table.
struct PeriodOf {
  char code;
  int days;  // the longest period of the frequency
  const char* word;
};
constexpr PeriodOf kPeriods[] = {
    {'D', 1, "daily"},          {'W', 7, "weekly"},   {'B', 14, "bi-weekly"},
    {'S', 16, "semi-monthly"},  {'M', 31, "monthly"}, {'A', 366, "annual"},
};

// The text is turned into a Frequency first and matched by that value's own code. Null means no
// limit is known, and callers then skip the hours check.
const PeriodOf* PeriodFor(std::string_view frequency) {
  const std::optional<Frequency> f = FrequencyFromCode(frequency);
  if (!f) return nullptr;
  for (const PeriodOf& p : kPeriods)
    if (p.code == FrequencyCode(*f)) return &p;
  return nullptr;
}

std::string Amount(double v) { return std::string(Trim(AmountText(v))); }

// A number of the input fields that reads and does not fit a double reads 0
// here: the run's check names it.
double Value(std::string_view text) {
  // Only the out-of-range error is turned into 0; any other exception from ReadNumber goes on to
  // the caller.
  try {
    return ReadNumber(text);
  } catch (const std::out_of_range&) {
    return 0;
  }
}

// Records 1 to count of a company file as one piece; empty when the count
// or the file cannot be read.
std::string CountedRecords(const CompanyFiles& files, CompanyFile f, int control_record) {
  try {
    const double count = ReadNumber(files.ReadControlRecord(control_record).First);
    // The count must be a whole number above zero. The cast cuts 2.5 to 2, which differs from 2.5,
    // so such a count reads nothing.
    if (count <= 0 || count != static_cast<double>(static_cast<long>(count)) ||
        !files.Exists(f))
      return {};
    return files.Open(f, RecordFile::Access::kReadOnly).ReadRecords(1, static_cast<long>(count));
  } catch (const PayrollError&) {
    return {};
  } catch (const std::out_of_range&) {
    return {};
  }
}

std::vector<PayInputRecord> Entries(const std::string& bytes) {
  std::vector<PayInputRecord> out;
  // The bound lets whole records through only; a shorter piece at the end is dropped rather than
  // decoded.
  for (std::size_t at = 0; at + PayInputRecord::kLength <= bytes.size(); at += PayInputRecord::kLength)
    out.push_back(DecodePayInput(std::string_view(bytes).substr(at, PayInputRecord::kLength)));
  return out;
}

// "records 2, 5 and 7"
std::string RecordList(const std::vector<long>& records) {
  std::string out = "records ";
  for (std::size_t k = 0; k < records.size(); ++k) {
    // With three records, k = 1 gives ", " (2 is not 3) and k = 2 gives " and "; two records are
    // joined by " and " alone.
    if (k > 0) out += k + 1 == records.size() ? " and " : ", ";
    out += std::to_string(records[k]);
  }
  return out;
}

}  // namespace

std::string EntryFrequency(const PayInputRecord& entry, const EmployeeRecord* employee,
                           std::string_view pay_cycle) {
  // A blank field falls through to the next source. The employee may be null, which leaves the
  // override or the company's pay cycle.
  if (!IsBlank(entry[FrequencyOverride])) return std::string(Trim(entry[FrequencyOverride]));
  if (employee && !IsBlank(employee->PayFrequency)) return std::string(Trim(employee->PayFrequency));
  return std::string(Trim(pay_cycle));
}

std::optional<double> MostHoursOfPeriod(std::string_view frequency) {
  const PeriodOf* p = PeriodFor(frequency);
  if (!p) return std::nullopt;
  return 24.0 * p->days;
}

std::vector<std::string> EntryWarnings(const PayInputRecord& entry, std::string_view frequency) {
  std::vector<std::string> out;
  // A void leaves here before the hours limit too, so neither check is made on it.
  if (entry.VoidFlag == "1") return out;
  for (std::size_t k = 0; k < PRE.size(); ++k) {
    if (PRE[k].kind != 6) continue;
    // The same k picks the description in PRE and the value in InputFields, so the two must keep
    // the same order.
    const double v = Value(entry.InputFields[k]);
    if (v < 0)
      out.push_back(std::string(PRE[k].name) + " is " + Amount(v) +
                    ": hours and amounts are not negative but in a void");
  }
  double hours = 0;
  // Both rate slots count together: 100 hours in one and 80 in the other make 180, over the 168 of
  // a weekly period. Exactly 168 gives no warning.
  for (InputField f : kHours) hours += Value(entry[f]);
  const PeriodOf* p = PeriodFor(frequency);
  if (p && hours > 24.0 * p->days)
    out.push_back(Amount(hours) + " hours, more than the " + Amount(24.0 * p->days) + " a " +
                  p->word + " pay period has");
  return out;
}

std::vector<std::string> PayDateWarnings(std::string_view pay_date,
                                         const std::optional<std::string>& last_paid) {
  std::vector<std::string> out;
  if (!last_paid) return out;
  const std::optional<long> day = DayNumber(pay_date);
  const std::optional<long> last = DayNumber(*last_paid);
  if (!day || !last) return out;
  const std::string of = "the last pay date paid, " + *last_paid;
  // The same day as the last one counts as not after it. Gaps of 1 to 31 days are silent; 32 days
  // is the first that warns.
  if (*day <= *last) {
    out.push_back("pay date " + std::string(pay_date) + " is not after " + of);
  } else if (*day - *last > kMostDaysBetweenPayDates) {
    out.push_back("pay date " + std::string(pay_date) + " is " + std::to_string(*day - *last) +
                  " days after " + of);
  }
  return out;
}

std::string NoEntryWarning(const EmployeeRecord& employee) {
  std::string name = TrimRight(employee.LastName);
  if (!IsBlank(employee.FirstName)) name += ", " + TrimRight(employee.FirstName);
  return "employee " + std::string(Trim(employee.EmployeeNumber)) + " " + name +
         " is active and has no entry";
}

std::optional<std::string> LastPayDatePaid(const CompanyFiles& files) {
  std::optional<long> latest;
  // Keeps the latest date across both sources. Text that DayNumber cannot read is passed over, so
  // one bad date does not hide the others.
  const auto take = [&](const std::string& date) {
    const std::optional<long> d = DayNumber(date);
    if (d && (!latest || *d > *latest)) latest = d;
  };
  try {
    if (files.Exists(CompanyFile::kTaxAccumulator)) {
      const TaxAccumulatorRecord tax = DecodeTaxAccumulator(
          files.Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly).Read(1));
      // These dates are stored without a year, so TaxYear is added before they can be compared
      // with the history's.
      for (const std::string& d : tax.WeeklyPayDate)
        if (!IsBlank(d)) take(d + "/" + std::string(TaxYear));
    }
  } catch (const PayrollError&) {
    // A damaged tax deposit file: the run's check names it.
  }
  try {
    // The cheques of stored runs: those at the vouchers the control file
    // counts as used. A run stopped before its update left the records of
    // the cheques it printed beyond them, which the next run writes again.
    std::string history = ChequeHistoryRecords(files);
    try {
      const double vouchers = ReadNumber(files.ReadControlRecord(4).First);
      // With 3 vouchers used and 5 records held, the history is cut to the first 3. A count that
      // reaches the end of the history or beyond leaves it whole, as does a control record that
      // fails with a PayrollError.
      if (vouchers >= 0 && vouchers * ChequeRecord::kLength < static_cast<double>(history.size()))
        history.resize(static_cast<std::size_t>(vouchers) * ChequeRecord::kLength);
    } catch (const PayrollError&) {
    }
    for (std::size_t at = 0; at < history.size(); at += ChequeRecord::kLength) {
      const std::string date =
          DecodeCheque(std::string_view(history).substr(at, ChequeRecord::kLength)).PayDate;
      // Only the form MM/DD/YY is taken, and its year is placed in the 1900s: 03/15/98 becomes
      // 03/15/1998.
      if (date.size() == 8 && date[2] == '/' && date[5] == '/')
        take(date.substr(0, 6) + "19" + date.substr(6, 2));
    }
  } catch (const PayrollError&) {
  }
  if (!latest) return std::nullopt;
  return DateText(*latest);
}

std::vector<PayInputWarning> PayInputWarnings(const PayInputForWarnings& input) {
  std::vector<PayInputWarning> out;
  for (std::string& w : PayDateWarnings(input.pay_date, input.last_paid))
    out.push_back({Pass::kPayroll, 0, std::move(w)});

  std::vector<std::string> numbers;
  // The first 4 bytes of a record are its employee number. The list stays in record order because
  // the index answers with record numbers counted from 1, which are used below to find the record
  // again.
  for (const std::string& e : input.employees)
    numbers.push_back(std::string(std::string_view(e).substr(0, 4)));
  const EmployeeIndex index(numbers);
  for (Pass pass : kPasses) {
    const bool prepaid = pass == Pass::kPrepay;
    const std::vector<PayInputRecord>& entries = prepaid ? input.prepaid : input.payroll;
    PassInput named;
    named.pass = pass;
    named.file_name = prepaid ? input.prepaid_file : input.payroll_file;
    const auto place = [&](long n, const PayInputRecord& e) {
      return EntryName(named, n) + ", employee " + std::string(Trim(e.EmployeeNumber)) + ": ";
    };
    // Payroll entries of one employee by their sort number: two under one
    // are paid in file order.
    std::map<std::pair<double, double>, std::vector<long>> same_key;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const PayInputRecord& e = entries[i];
      const long n = static_cast<long>(i + 1);
      const std::vector<long> found = IsEmployeeNumberText(e.EmployeeNumber)
                                          ? index.FindAll(e.EmployeeNumber)
                                          : std::vector<long>{};
      EmployeeRecord employee;
      // An employee is used only when the number matches exactly one record. With none or several,
      // the frequency comes from the entry's override or the company's pay cycle.
      const bool one = found.size() == 1;
      if (one) employee = DecodeEmployee(input.employees[static_cast<std::size_t>(found[0] - 1)]);
      for (std::string& w : EntryWarnings(e, EntryFrequency(e, one ? &employee : nullptr, input.pay_cycle)))
        out.push_back({pass, n, place(n, e) + w});
      // The sign of the sort number is dropped, so 3 and -3 fall under one key. Records are added
      // in file order, which makes records[0] the earliest and the place the warning is listed
      // under.
      if (!prepaid && IsEmployeeNumberText(e.EmployeeNumber))
        same_key[{Value(e.EmployeeNumber), std::abs(Value(e[SortNumber]))}].push_back(n);
    }
    for (const auto& [key, records] : same_key) {
      if (records.size() < 2) continue;
      const PayInputRecord& first = entries[static_cast<std::size_t>(records[0] - 1)];
      const std::string sort = key.second == 0 ? "no sort numbers"
                                               : "the same sort number " + Amount(key.second);
      out.push_back({pass, records[0],
                     EntryName(named, records[0]) + ", employee " +
                         std::string(Trim(first.EmployeeNumber)) + ": " + RecordList(records) +
                         " are entries of one employee with " + sort +
                         " to order them; the run pays them in the order of the file"});
    }
  }
  // The sort-number warnings were added after a pass's other warnings, so they are moved to their
  // records here. Being stable, the sort keeps the pay date's warnings in order, and an entry's
  // own warnings ahead of the shared one on the same record.
  std::stable_sort(out.begin(), out.end(), [](const PayInputWarning& a, const PayInputWarning& b) {
    const auto rank = [](const PayInputWarning& w) {
      return w.record_number == 0 ? 0 : w.pass == Pass::kPrepay ? 1 : 2;
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.record_number < b.record_number;
  });
  return out;
}

PayInputForWarnings ReadPayInputForWarnings(const CommonBlock& common, const CompanyFiles& files) {
  PayInputForWarnings in;
  in.pay_date = common.PayDate;
  in.pay_cycle = common.PayCycle;
  in.last_paid = LastPayDatePaid(files);
  in.payroll_file = files.FileName(CompanyFile::kPayroll);
  in.prepaid_file = files.FileName(CompanyFile::kPrepaid);
  // Employees stay as raw bytes, since PayInputWarnings decodes just the ones its entries match;
  // the pay input is decoded at once.
  const std::string employees = CountedRecords(files, CompanyFile::kEmployee, 1);
  for (std::size_t at = 0; at + EmployeeRecord::kLength <= employees.size(); at += EmployeeRecord::kLength)
    in.employees.push_back(employees.substr(at, EmployeeRecord::kLength));
  in.payroll = Entries(CountedRecords(files, CompanyFile::kPayroll, 2));
  in.prepaid = Entries(CountedRecords(files, CompanyFile::kPrepaid, 3));
  return in;
}

std::vector<std::string> PeriodWarnings(const CommonBlock& common) {
  const CompanyFiles files(common);
  std::vector<std::string> out;
  // Pass and record number are dropped here, which loses nothing for the reader because an entry's
  // text already names its place.
  for (PayInputWarning& w : PayInputWarnings(ReadPayInputForWarnings(common, files)))
    out.push_back(std::move(w.text));
  return out;
}

}  // namespace payroll
