#include "bench/bench_company.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_process.h"
#include "files/cheque.h"
#include "files/company.h"
#include "files/control.h"
#include "files/emp.h"
#include "files/encoding.h"
#include "files/pre.h"
#include "files/record_file.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "frame/numbers.h"
#include "tests/support/record_fields.h"
#include "tools/paydata_demo.h"
#include "tools/menu/main_menu.h"

namespace payroll::bench {

namespace {

using testing::Num;
using testing::Txt;

// ---------------------------------------------------------------------------
// The people.

enum class Kind { kHourly, kSalaried, kUnion, kTipped, kDay, kManager, kContractor };

// Employee i (0 to 499) by a fixed pattern: 225 hourly, 100 salaried, 75
// union, 50 tipped, 25 day workers, 12 managers and 13 contractors.
Kind KindOf(int i) {
  const int k = i % 20;
  if (k < 9) return Kind::kHourly;
  if (k < 13) return Kind::kSalaried;
  if (k < 16) return Kind::kUnion;
  if (k < 18) return Kind::kTipped;
  if (k == 18) return Kind::kDay;
  return i % 40 == 19 ? Kind::kContractor : Kind::kManager;
}

constexpr const char* kLastNames[] = {
    "ANDERSEN", "BARROS",  "CHOI",    "DUBOIS",   "EKSTROM", "FONSECA", "GALLAGHER",
    "HOANG",    "IBARRA",  "JENSEN",  "KAPOOR",   "LOMBARDI", "MURPHY", "NAKAMURA",
    "OYELARAN", "PETROV",  "QUINTERO", "ROSSI",   "SANTOS",  "TRAN",    "UCHIDA",
    "VALDEZ",   "WOJCIK",  "YAMADA",  "ZIMMERMAN"};
constexpr const char* kFirstNames[] = {"ALICE", "BRUNO", "CLARA",  "DANIEL", "ELENA",
                                       "FELIX", "GRACE", "HENRY",  "IRENE",  "JORGE",
                                       "KAREN", "LUIS",  "MARTA",  "NOAH",   "OLIVIA",
                                       "PAUL",  "ROSA",  "SAMUEL", "TERESA", "VICTOR"};
constexpr const char* kStreets[] = {"FOLSOM ST",   "MISSION ST", "VALENCIA ST", "CLEMENT ST",
                                    "IRVING ST",   "TARAVAL ST", "HAYES ST",    "CHURCH ST",
                                    "DIVISADERO ST", "GEARY BLVD"};
struct City {
  const char* name;
  const char* zip;
};
constexpr City kCities[] = {{"SAN FRANCISCO", "94110"},
                            {"OAKLAND", "94607"},
                            {"DALY CITY", "94014"},
                            {"SAN MATEO", "94401"},
                            {"BERKELEY", "94704"}};
constexpr const char* kStatus[] = {"S", "M", "H"};
// Blank: the company's pay cycle.
constexpr const char* kSalaryFrequencies[] = {"B", "S", "M", " "};

double BaseRate(int i) {
  switch (KindOf(i)) {
    case Kind::kHourly: return 6.50 + 0.5 * (i % 23);
    case Kind::kUnion: return 10.20 + 0.30 * (i % 5);
    case Kind::kTipped: return 6.25 + 0.25 * (i % 4);
    case Kind::kDay: return 7.50;
    case Kind::kSalaried:
      switch (i % 4) {
        case 0: return 1100 + 45 * (i % 17);  // bi-weekly
        case 1: return 1200 + 50 * (i % 13);  // semi-monthly
        case 2: return 2400 + 120 * (i % 11);  // monthly
        default: return 1150 + 40 * (i % 7);  // the company's pay cycle
      }
    case Kind::kManager: return 4500 + 250 * (i % 7);
    case Kind::kContractor: return 0;
  }
  return 0;
}

// What an employee's kind sets in the master record.
struct Profile {
  const char* comment;
  const char* rate_type_1;
  const char* rate_type_2;  // "U": PayRate2 is the union amount per hour
  const char* frequency;    // " ": the company's pay cycle
  double rate_2;            // slot 2: a second hourly rate or the union amount
  double plan_401k;         // deduction 3 as a share of the salary
};

Profile ProfileOf(int i) {
  switch (KindOf(i)) {
    case Kind::kHourly:  // some drive the truck now and then, at a second rate
      return {"PRODUCTION", "H", "H", i % 2 == 0 ? "W" : "B", i % 9 == 4 ? BaseRate(i) + 2 : 0, 0};
    case Kind::kSalaried:
      return {"OFFICE", "S", " ", kSalaryFrequencies[i % 4], 0, i % 3 != 2 ? 0.04 : 0};
    case Kind::kUnion: return {"UNION BAKER", "H", "U", "W", i % 2 == 0 ? 0.85 : 1.10, 0};
    case Kind::kTipped: return {"COUNTER", "H", " ", "W", 0, 0};
    case Kind::kDay: return {"DAY LABOR", "H", " ", "D", 0, 0};
    case Kind::kManager: return {"MANAGER", "S", " ", "M", 0, 0.05};
    case Kind::kContractor: return {"CONTRACTOR", " ", " ", "M", 0, 0};
  }
  return {};
}

EmployeeRecord MakeEmployee(int i) {
  const Kind kind = KindOf(i);
  EmployeeRecord e;
  Num(e.EmployeeNumber, std::to_string(1001 + i));
  if (kind != Kind::kContractor) Txt(e.Department, ZeroPad(i % 12 + 1, 2));
  Txt(e.LastName, kLastNames[i % 25]);
  Txt(e.FirstName, kFirstNames[i / 25]);
  Txt(e.MiddleInitial, std::string(1, static_cast<char>('A' + i % 26)));
  Txt(e.Street, std::to_string(100 + i * 37 % 4900) + " " + kStreets[i % 10]);
  Txt(e.City, kCities[i % 5].name);
  Txt(e.State, "CA");
  Txt(e.Zip, kCities[i % 5].zip);
  Txt(e.Ssn, std::to_string(550000000 + i * 10007));
  Txt(e.MaritalStatus, kStatus[i % 3]);
  PutNumber(e.Exemptions, i * 7 % 6);
  Txt(e.ChequeCode, "5" + ZeroPad(100 + 10 * (i % 12 + 1), 3));
  Num(e.PhoneAreaCode, "415");
  Num(e.PhoneExchange, "555");
  Num(e.PhoneLine, ZeroPad(i, 4));
  Txt(e.Date1, ZeroPad(i % 12 + 1, 2) + ZeroPad(i % 28 + 1, 2) + std::to_string(1975 + i % 14));
  Txt(e.FicaFlag, i % 97 == 5 ? "N" : "Y");
  Txt(e.SdiFlag, i % 89 == 7 ? "N" : "Y");

  const double rate = BaseRate(i);
  const bool deducts = kind != Kind::kDay && kind != Kind::kContractor;
  if (deducts) {
    PutNumber(e.Deduction1, i % 4 == 0 ? 25 : 15);  // medical
    if (i % 3 == 0) PutNumber(e.Deduction2, 20);    // credit union
  }
  const Profile p = ProfileOf(i);
  Txt(e.Comment, p.comment);
  Txt(e.RateType1, p.rate_type_1);
  Txt(e.RateType2, p.rate_type_2);
  Txt(e.PayFrequency, p.frequency);
  if (kind != Kind::kContractor) PutNumber(e.PayRate1, rate);
  if (p.rate_2 != 0) PutNumber(e.PayRate2, p.rate_2);
  if (p.plan_401k != 0) PutNumber(e.Deduction3, RoundCents(p.plan_401k * rate));
  if (kind == Kind::kManager && i % 2 == 1) PutNumber(e.ExtraFederalTax, 25);
  if (kind == Kind::kContractor) {
    Txt(e.ContractorFlag, "1");
    Txt(e.FicaFlag, "N");
    Txt(e.SdiFlag, "N");
  }
  // A loan repaid from the pay, with its balance.
  if (i % 7 == 3 && (kind == Kind::kHourly || kind == Kind::kSalaried || kind == Kind::kManager)) {
    PutNumber(e.Deduction4, 40);
    PutNumber(e.Balance4, 200 + 50 * (i % 9));
  }
  if (i % 11 == 6 && deducts) PutNumber(e.ExtraFederalTax, 10);
  return e;
}

// ---------------------------------------------------------------------------
// The pay input.

PayInputRecord EntryOf(int i) {
  PayInputRecord r;
  Num(r.EmployeeNumber, std::to_string(1001 + i));
  return r;
}

// Employee i's entry of run `run` (0 is January): hours that vary a little
// from run to run, overtime every third run, tips, meals and invoices.
PayInputRecord PayEntry(int i, int run) {
  PayInputRecord r = EntryOf(i);
  const double short_by = 0.5 * ((i * 7 + run * 13) % 5);
  const bool overtime = (i + run) % 3 == 0;
  switch (KindOf(i)) {
    case Kind::kHourly: {
      const double hours = (i % 2 == 0 ? 40 : 80) - short_by;
      if (i % 9 == 4) {
        PutNumber(r[RegularHours1], hours - 8);
        PutNumber(r[RegularHours2], 8);
      } else {
        PutNumber(r[RegularHours1], hours);
      }
      if (overtime) PutNumber(r[OvertimeHours1], 3);
      break;
    }
    case Kind::kSalaried:
      if (overtime && i % 4 == 0) PutNumber(r[OvertimeHours1], 4);
      break;
    case Kind::kUnion:
      PutNumber(r[RegularHours1], 40 - short_by);
      if (overtime) PutNumber(r[OvertimeHours1], 2);
      if (run % 4 == 1 && i % 3 == 0) PutNumber(r[DoubleTimeHours1], 2);
      break;
    case Kind::kTipped:
      PutNumber(r[RegularHours1], 34 - short_by);
      PutNumber(r[Tips], 20 + 2.5 * ((i + run) % 7));
      if (i % 2 == 0) PutNumber(r[Meals], 8);
      break;
    case Kind::kDay:
      PutNumber(r[RegularHours1], 8);
      PutNumber(r[SortNumber], 1);
      break;
    case Kind::kManager:
      if (run == 2) {  // the first quarter's bonus
        PutNumber(r[BonusPercent], 5);
        PutNumber(r[BonusBase], 10000);
      }
      break;
    case Kind::kContractor:
      PutNumber(r[GrossOverride], 800 + 50 * ((i + run) % 5));
      break;
  }
  return r;
}

constexpr int kEarlierRuns = 9;

struct PayDates {
  const char* pay;
  const char* period_ending;
};
// The last Friday of every month, and the Saturday before it.
constexpr PayDates kRunDates[kEarlierRuns + 1] = {
    {"01/27/1989", "01/21/1989"}, {"02/24/1989", "02/18/1989"}, {"03/31/1989", "03/25/1989"},
    {"04/28/1989", "04/22/1989"}, {"05/26/1989", "05/20/1989"}, {"06/30/1989", "06/24/1989"},
    {"07/28/1989", "07/22/1989"}, {"08/25/1989", "08/19/1989"}, {"09/29/1989", "09/23/1989"},
    {"10/27/1989", "10/21/1989"}};

// The payroll of the benchmarked run: every employee but one in 25, with
// rate changes, rates for this pay, terminations, cheque codes and
// overrides among them; 20 day workers have a second day, entered after
// everybody else (the sort puts it in place).
std::vector<PayInputRecord> BenchPayroll() {
  std::vector<PayInputRecord> out;
  for (int i = 0; i < kBenchEmployees; ++i) {
    if (i % 25 == 0) continue;  // not paid this time
    const Kind kind = KindOf(i);
    PayInputRecord r = PayEntry(i, kEarlierRuns);
    const bool hourly = kind == Kind::kHourly || kind == Kind::kUnion || kind == Kind::kTipped;
    if (i % 50 == 3 && hourly) PutNumber(r[NewRate1], BaseRate(i) + 0.50);
    if (i % 30 == 7 && kind == Kind::kHourly) PutNumber(r[RateThisPay1], BaseRate(i) + 1.00);
    if (i % 100 == 99) Txt(r[StatusCode], "T");
    if (i % 60 == 11) Txt(r[ChequeCodeOverride], "5300");
    if (i % 45 == 8 && (hourly || kind == Kind::kSalaried)) PutNumber(r[FederalOverride], 45);
    if (i % 35 == 4 && (kind == Kind::kSalaried || kind == Kind::kManager))
      PutNumber(r[Deduction2Override], 100);
    out.push_back(r);
  }
  for (int i = 18; i < 400; i += 20) {  // the day workers' second day
    PayInputRecord r = PayEntry(i, kEarlierRuns);
    PutNumber(r[SortNumber], 2);
    PutNumber(r[OvertimeHours1], 1.5);
    out.push_back(r);
  }
  return out;
}

// The hand-written cheque that replaced a lost one: the lost cheque's
// entry with the cheque's amounts entered as overrides.
PayInputRecord ReplacementOf(const PayInputRecord& original, const ChequeRecord& c) {
  PayInputRecord r = original;
  const std::pair<InputField, float> amounts[] = {
      {GrossOverride, c.GrossPay},        {FederalOverride, c.FederalTax},
      {FicaOverride, c.FicaTax},          {StateOverride, c.StateTax},
      {SdiOverride, c.SdiTax},            {Deduction1Override, c.Deduction1},
      {Deduction2Override, c.Deduction2}, {Deduction3Override, c.Deduction3},
      {Deduction4Override, c.Deduction4}};
  for (const auto& [field, amount] : amounts)
    if (amount != 0) PutNumber(r[field], amount);  // in a void a blank one is 0
  return r;
}

// The void of the lost cheque: the same overrides, the cheque's regular,
// overtime and double-time pay as singles at the end of three rate fields,
// and its department.
PayInputRecord VoidOf(PayInputRecord v, const ChequeRecord& c) {
  v[RateThisPay1] = "   " + EncodeSingle(c.RegularPay);
  v[NewRate1] = "   " + EncodeSingle(c.OvertimePay);
  v[RateThisPay2] = "   " + EncodeSingle(c.DoubleTimePay);
  v.VoidDepartment = c.Department;
  v.VoidFlag = "1";
  Txt(v.EntryReference, "L");  // the menu's note: lost cheque
  return v;
}

// The pre-paid input: 25 lost September cheques voided, each followed by
// the hand-written cheque that replaced it, and 200 hand-written cheques of
// the period.
std::vector<PayInputRecord> BenchPrepaid(const std::map<std::string, ChequeRecord>& september) {
  std::vector<PayInputRecord> out;
  for (int i = 3; i < kBenchEmployees; i += 20) {
    const PayInputRecord original = PayEntry(i, kEarlierRuns - 1);
    const auto cheque = september.find(original.EmployeeNumber);
    if (cheque == september.end())
      throw std::logic_error("no September check for employee " + original.EmployeeNumber);
    const PayInputRecord replacement = ReplacementOf(original, cheque->second);
    out.push_back(VoidOf(replacement, cheque->second));
    out.push_back(replacement);
  }
  for (int i = 0; i < kBenchEmployees; ++i) {
    if (i % 5 != 1 && i % 5 != 4) continue;
    PayInputRecord r = EntryOf(i);
    PutNumber(r[GrossOverride], 100 + 25 * (i % 7));
    out.push_back(r);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Files.

// The demo company's common block (its name and numbers, printers that
// are files in the data folder, a 401(K) plan as deduction 3), dated for
// the first run of the year.
CommonBlock BenchCommon(const std::string& data_path, const std::string& program_path) {
  CommonBlock c = paydata::DemoCommonBlock(data_path, program_path);
  c.PayDate = kRunDates[0].pay;
  c.PeriodEndingDate = kRunDates[0].period_ending;
  return c;
}

template <class R>
std::string Joined(const std::vector<R>& records) {
  std::string out;
  for (const R& r : records) out += Encode(r);
  return out;
}

long NonVoid(const std::vector<PayInputRecord>& entries) {
  long n = 0;
  for (const PayInputRecord& e : entries) n += e.VoidFlag == "1" ? 0 : 1;
  return n;
}

// The pay input of the next run and the control records that count it.
void WritePayInput(const CompanyFiles& files, const std::vector<PayInputRecord>& payroll,
                   const std::vector<PayInputRecord>& prepaid) {
  ReplaceFile(files.FileName(CompanyFile::kPayroll), Joined(payroll));
  files.WriteControlRecord(2, static_cast<double>(payroll.size()), "");
  if (prepaid.empty()) return;
  ReplaceFile(files.FileName(CompanyFile::kPrepaid), Joined(prepaid));
  files.WriteControlRecord(3, static_cast<double>(prepaid.size()), "");
  // The menu program counts the vouchers of the pre-paid cheques waiting.
  const ControlRecord four = files.ReadControlRecord(4);
  files.WriteControlRecord(4, ReadNumber(four.First) + static_cast<double>(NonVoid(prepaid)),
                           four.Second);
}

// The next run's dates and first cheque: the one after the last that the
// run before handed back.
void NextRun(const std::string& handover, int run) {
  CommonBlock block = ReadHandOver(handover);
  block.PayDate = kRunDates[run].pay;
  block.PeriodEndingDate = kRunDates[run].period_ending;
  block.ChequeNumber = menu::NextRunChequeNumber(block);
  WriteHandOver(handover, block);
}

void PayEarlierRun(const std::string& payrun, const BenchCompany& co, const std::string& keys_file,
                int run) {
  const std::string log = co.data_path + "SCREEN.LOG";
  const ChildRun r = RunChild(payrun, {payrun, co.handover}, co.data_path, keys_file, log);
  const CompanyFiles files(ReadHandOver(co.handover));
  if (r.exit_status != 0 || ReadNumber(files.ReadControlRecord(2).First) != 0)
    throw std::runtime_error(std::string("the pay run of ") + kRunDates[run].pay +
                             " while building the benchmark company failed (status " +
                             std::to_string(r.exit_status) + "); see " + log);
}

}  // namespace

BenchCompany BuildBenchCompany(const std::string& data_path, const std::string& program_path,
                               const std::string& payrun, const std::string& keys_file) {
  if (std::filesystem::exists(data_path))
    throw std::runtime_error(data_path + " exists already");
  std::filesystem::create_directories(data_path);

  BenchCompany co;
  co.data_path = data_path;
  co.handover = data_path + "HANDOVER.TXT";
  const CommonBlock block = BenchCommon(data_path, program_path);
  const CompanyFiles files(block);

  // The start of the year: no tax deposit accumulator file yet, so the
  // first run starts the tax year.
  std::vector<EmployeeRecord> employees;
  for (int i = 0; i < kBenchEmployees; ++i) employees.push_back(MakeEmployee(i));
  const std::string emp = Joined(employees);
  const std::string ytd(static_cast<std::size_t>(kBenchEmployees) * YtdRecord::kLength, ' ');
  ReplaceFile(files.FileName(CompanyFile::kEmployee), emp);
  ReplaceFile(files.FileName(CompanyFile::kEmployeeWork), emp);
  ReplaceFile(files.FileName(CompanyFile::kYtd), ytd);
  ReplaceFile(files.FileName(CompanyFile::kYtdWork), ytd);
  ReplaceFile(files.FileName(CompanyFile::kControl),
              Joined(std::vector<ControlRecord>{MakeControlRecord(kBenchEmployees, ""),
                                                MakeControlRecord(0, "0"),
                                                MakeControlRecord(0, "0"),
                                                MakeControlRecord(0, ZeroPad(std::stol(block.ChequeNumber) - 1, 5))}));
  WriteHandOver(co.handover, block);

  long voucher_before_last = 0;
  for (int run = 0; run < kEarlierRuns; ++run) {
    std::vector<PayInputRecord> payroll;
    for (int i = 0; i < kBenchEmployees; ++i) payroll.push_back(PayEntry(i, run));
    WritePayInput(files, payroll, {});
    if (run > 0) NextRun(co.handover, run);
    voucher_before_last = static_cast<long>(ReadNumber(files.ReadControlRecord(4).First));
    PayEarlierRun(payrun, co, keys_file, run);
  }

  // The September cheques, by employee number.
  std::map<std::string, ChequeRecord> september;
  {
    const RecordFile chk = files.Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly);
    const long last = static_cast<long>(ReadNumber(files.ReadControlRecord(4).First));
    for (long v = voucher_before_last + 1; v <= last; ++v) {
      const ChequeRecord c = DecodeCheque(chk.Read(v));
      september[c.EmployeeNumber] = c;
    }
  }
  const std::vector<PayInputRecord> payroll = BenchPayroll();
  const std::vector<PayInputRecord> prepaid = BenchPrepaid(september);
  if (payroll.size() != kBenchPayrollEntries || prepaid.size() != kBenchPrepaidEntries)
    throw std::logic_error("the benchmark's pay input has the wrong size");
  WritePayInput(files, payroll, prepaid);
  NextRun(co.handover, kEarlierRuns);
  std::filesystem::remove(co.data_path + "SCREEN.LOG");

  const ControlRecord four = files.ReadControlRecord(4);
  co.voucher = static_cast<long>(ReadNumber(four.First));
  co.last_cheque = static_cast<long>(ReadNumber(four.Second));
  co.payroll_entries = static_cast<long>(payroll.size());
  co.prepaid_entries = static_cast<long>(prepaid.size());
  co.voids = static_cast<long>(prepaid.size()) - NonVoid(prepaid);
  return co;
}

}  // namespace payroll::bench
