#include "tools/paydata_demo.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "files/change_journal.h"
#include "files/cheque.h"
#include "files/company.h"
#include "files/company_lock.h"
#include "files/emp.h"
#include "files/encoding.h"
#include "files/pre.h"
#include "files/record_file.h"
#include "files/void_entry.h"
#include "files/ytd.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "payrun/period.h"
#include "tools/paydata_commands.h"
#include "tools/paydata_records.h"

namespace payroll::paydata {

// ---------------------------------------------------------------------------
// The company and its people on 1 January 1989.

CommonBlock DemoCommonBlock(const std::string& data_path, const std::string& program_path) {
  CommonBlock c;
  c.AccountNumber = "1234";
  c.CompanyName = "HARBORSIDE BAKING CO.";
  c.FederalId = "94-2718281";
  c.StateId = "314-1592-6";
  c.SuiRate = 0.034;
  c.TrainingTaxRate = 0.001;
  c.PayCycle = "B";
  c.CompanyAddress1 = "1450 FOLSOM STREET";
  c.CompanyAddress2 = "SAN FRANCISCO, CA";
  c.CompanyAddress3 = "94103";
  c.CompanyPhone = "(415) 555-0142";
  c.ReportSelector = 1;
  c.MinimumFee = 25.00;
  c.FeePerCheque = 1.25;
  c.PayDate = "06/30/1989";
  c.PeriodEndingDate = "06/24/1989";
  c.NormalPitch = "\x12";
  c.CompressedPitch = "\x0F";
  c.ReportMargin = "    ";
  c.ProgramPath = program_path;
  c.DataPath = data_path;
  c.ColourFlag = "COL";
  c.ReportPrinterDevice = data_path + "REPORT.PRN";
  c.ChequePrinterDevice = data_path + "CHEQUES.PRN";
  // The menu program keeps the deduction names 15 characters wide; the
  // ledger summary and the stubs print them as stored.
  c.DeductionName1 = "MEDICAL        ";
  c.DeductionName2 = "CREDIT UNION   ";
  c.DeductionName3 = "401(K)         ";
  c.DeductionName4 = "LOAN/UNION     ";
  c.ChequeStock = "C";
  // As the menu holds it between runs: the last cheque number used. The
  // menu starts the next payroll run with the number after it.
  c.ChequeNumber = "01000";
  return c;
}

namespace {

// The employee master as the menu program held it at the start of the year.
// Deduction 3 is the 401(K) plan; deduction 4 a loan repaid from the pay
// (with its balance) or, for the union bakers, the union amount.
constexpr std::string_view kEmployees =
    "EmployeeNumber,Department,LastName,FirstName,MiddleInitial,Street,City,State,Zip,Ssn,"
    "MaritalStatus,Exemptions,PayRate1,PayRate2,RateType1,RateType2,ChequeCode,Deduction1,"
    "Deduction2,Deduction3,Deduction4,Balance3,Balance4,PayFrequency,PhoneAreaCode,"
    "PhoneExchange,PhoneLine,Comment,ContractorFlag,Date1Month,Date1Day,Date1Year,FicaFlag,"
    "SdiFlag,ExtraFederalTax,ExtraStateTax,FixedFederalTax,FixedStateTax\n"
    "101,01,RAMIREZ,CARLOS,A,2231 FOLSOM ST,SAN FRANCISCO,CA,94110,551220101,M,3,11.5,,H,,5110,"
    "15,,20,,,,W,415,555,0101,PRODUCTION LEAD,,03,14,1983,Y,Y,,,,\n"
    "102,01,NGUYEN,LINH,T,418 CLEMENT ST,SAN FRANCISCO,CA,94118,552330202,S,1,9.25,,H,,5110,"
    ",,,25,,250,W,415,555,0202,BAKER,,09,06,1986,Y,Y,,,,\n"
    "103,01,KOWALSKI,ANNA,M,77 PERSIA AVE,SAN FRANCISCO,CA,94112,553440303,M,2,10.8,.85,H,U,5110,"
    "15,,,,,,B,415,555,0303,UNION BAKER,,05,02,1980,Y,Y,,,,\n"
    "104,01,JOHNSON,DEREK,L,1290 HAYES ST,SAN FRANCISCO,CA,94117,554550404,S,1,10.2,.85,H,U,5110,"
    ",20,,,,,B,415,555,0404,UNION BAKER,,11,17,1987,Y,Y,,,,\n"
    "105,01,OKAFOR,GRACE,,3300 MISSION ST,SAN FRANCISCO,CA,94110,555660505,H,2,7.25,,H,,5110,"
    ",,,,,,,415,555,0505,BAKERS HELPER,,02,27,1989,Y,Y,,,,\n"
    "106,02,PETERSEN,KAREN,J,55 CHURCH ST,SAN FRANCISCO,CA,94114,556770606,S,0,6.5,,H,,5120,"
    ",,,,,,W,415,555,0606,COUNTER,,06,01,1988,Y,Y,,,,\n"
    "107,02,CHEN,DAVID,W,2045 IRVING ST,SAN FRANCISCO,CA,94122,557880707,S,1,6.25,,H,,5120,"
    ",,,,,,W,415,555,0707,COUNTER,,08,15,1988,Y,Y,,,,\n"
    "108,02,MORALES,SOFIA,R,901 DOLORES ST,SAN FRANCISCO,CA,94110,558990808,M,2,1150,,S,,5120,"
    "25,,57.5,40,,1000,B,415,555,0808,STORE MANAGER,,04,10,1984,Y,Y,,,,\n"
    "109,02,TANAKA,YUKI,,1600 HOLLOWAY AVE,SAN FRANCISCO,CA,94132,559001909,S,1,6,,H,,5120,"
    ",,,,,,,415,555,0909,F-1 STUDENT,,09,12,1988,N,Y,,,,\n"
    "110,03,WASHINGTON,JAMES,E,480 SHOTWELL ST,SAN FRANCISCO,CA,94110,560111010,M,4,8.75,,H,,5130,"
    "15,,,,,,W,415,555,1010,DELIVERY,,01,09,1985,Y,Y,10,,,\n"
    "111,03,PEÑA,ROSA,M,2720 BRYANT ST,SAN FRANCISCO,CA,94110,561221111,S,1,780,,S,,5130,"
    "10,30,,,,,S,415,555,1111,OFFICE CLERK,,07,05,1987,Y,Y,,,,\n"
    "112,03,HOLLOWAY,MARGARET,,88 DIAMOND ST,SAN FRANCISCO,CA,94114,562331212,M,1,1650,,S,,5130,"
    "25,50,82.5,,,,S,415,555,1212,BOOKKEEPER,,10,01,1979,Y,Y,,,,35\n"
    "113,03,FITZGERALD,THOMAS,R,41 SEA CLIFF AVE,SAN FRANCISCO,CA,94121,563441313,M,4,3750,,S,,"
    "5130,40,,300,,2400,,M,415,555,1313,GENERAL MANAGER,,06,15,1978,Y,Y,,,,\n"
    "114,03,HALVORSEN,INGRID,K,3 PRESIDIO TER,SAN FRANCISCO,CA,94118,564551414,M,2,24000,,S,,"
    "5140,,,,,,,A,415,555,1414,PRESIDENT,,01,02,1975,Y,N,,,,\n"
    "115,01,SULLIVAN,PATRICK,J,150 6TH ST,SAN FRANCISCO,CA,94103,565661515,S,0,7.5,,H,,5110,"
    ",,,,,,D,,,,DAY LABOR,,01,03,1989,Y,Y,,,,\n"
    "116,03,LINDQVIST,ERIK,,2200 TARAVAL ST,SAN FRANCISCO,CA,94116,566771616,S,0,,,,,5400,"
    ",,,,,,M,415,555,1616,WINDOW CLEANING,1,02,01,1986,N,N,,,,\n"
    "117,,DELGADO,RAFAEL,,1875 OAKDALE AVE,SAN FRANCISCO,CA,94124,567881717,S,0,12,,H,,5400,"
    ",,,,,,W,415,555,1717,CONTRACT DRIVER,1,04,03,1989,N,N,,,,\n"
    "118,02,BROOKS,TIFFANY,A,640 NOE ST,SAN FRANCISCO,CA,94114,568991818,S,1,6.25,,H,,5120,"
    ",,,,,,B,415,555,1818,COUNTER,,06,19,1989,Y,Y,,,,\n";

// How each employee was paid in the earlier runs of the year. Hours vary
// a little from pay to pay (Vary below); overtime comes every few pays.
struct PayPlan {
  int number;
  const char* first_pay;  // MM/DD/YYYY; "" from the first run of the year
  const char* last_pay;   // "" to this day
  double regular_hours;   // slot 1 per pay; 0 for a salary
  int overtime_every;     // overtime on every n-th pay (0 never)
  double overtime_hours;
  double tips;  // per pay, varied
  double meals;
  double gross;  // an invoice paid through the gross override (contractor)
};

constexpr PayPlan kPlans[] = {
    {101, "", "", 40, 3, 3, 0, 10.00, 0},
    {102, "", "", 40, 5, 2, 0, 10.00, 0},
    {103, "", "", 80, 2, 4, 0, 0, 0},
    {104, "", "", 80, 0, 0, 0, 0, 0},
    {105, "03/10/1989", "", 80, 3, 2, 0, 0, 0},
    {106, "", "", 34, 0, 0, 30.00, 0, 0},
    {107, "", "05/19/1989", 30, 0, 0, 25.00, 0, 0},
    {108, "", "", 0, 0, 0, 0, 0, 0},
    {109, "", "", 40, 0, 0, 0, 0, 0},
    {110, "", "", 40, 4, 5, 0, 0, 0},
    {111, "", "", 0, 0, 0, 0, 0, 0},
    {112, "", "", 0, 0, 0, 0, 0, 0},
    {113, "", "", 0, 0, 0, 0, 0, 0},
    {114, "", "", 0, 0, 0, 0, 0, 0},
    {115, "", "", 8, 0, 0, 0, 0, 0},  // per day worked
    {116, "", "", 0, 0, 0, 0, 0, 320.00},
    {117, "04/07/1989", "", 36, 0, 0, 0, 0, 0},
    {118, "07/01/1989", "", 0, 0, 0, 0, 0, 0},  // hired in June: first pay in this run
};

// ---------------------------------------------------------------------------
// Calendar: which days of 1989 are pay days.

long Day(std::string_view date) { return *DayNumber(date); }

const long kYearStart = Day("01/01/1989");
const long kThisRun = Day("06/30/1989");
const long kFirstBiWeekly = Day("01/13/1989");

// A pay day that falls on a week-end is paid on the Friday before.
long BusinessDay(long day) {
  const int weekday = Weekday(day);
  return weekday == 6 ? day - 1 : weekday == 0 ? day - 2 : day;
}

long DayOfMonth(const CalendarDay& d, int day_of_month) {
  return *DayNumber(CalendarDay{d.year, d.month, day_of_month});
}

bool IsPayDay(char frequency, long day) {
  const CalendarDay d = DayOf(day);
  const long last_of_month = BusinessDay(DayOfMonth(d, DaysInMonth(d.year, d.month)));
  switch (frequency) {
    case 'D':
    case 'W':
      return Weekday(day) == 5;
    case 'B':
      return Weekday(day) == 5 && (day - kFirstBiWeekly) % 14 == 0;
    case 'S':
      return BusinessDay(DayOfMonth(d, 15)) == day || last_of_month == day;
    case 'M':
      return last_of_month == day;
    case 'A':
      return d.month == 3 && d.day == 31;
  }
  return false;
}

// A small deterministic variation, 0 .. n - 1, by employee and run.
int Vary(int number, int run, int n) { return (number * 7 + run * 13) % n; }

void Put(PayInputRecord& r, InputField f, double v) { PutNumber(r[f], v); }

PayInputRecord Entry(const EmployeeRecord& e) {
  PayInputRecord r;
  r.EmployeeNumber = e.EmployeeNumber;
  return r;
}

// The entries of one run for one employee, as the pay entry would have
// them. run is the number of the run in the year, from 0.
std::vector<PayInputRecord> EntriesFor(const EmployeeRecord& e, const PayPlan& plan, int run,
                                       int pay_of_employee, long day) {
  const CalendarDay pay_date = DayOf(day);
  const int n = static_cast<int>(ReadNumber(e.EmployeeNumber));
  std::vector<PayInputRecord> out;
  if (plan.gross != 0) {  // an invoice
    PayInputRecord r = Entry(e);
    Put(r, GrossOverride, plan.gross + 10.0 * Vary(n, run, 4));
    out.push_back(r);
    return out;
  }
  if (e.PayFrequency == "D") {
    const int days = Vary(n, run, 4);  // 0 to 3 days worked in the week
    for (int day = 1; day <= days; ++day) {
      PayInputRecord r = Entry(e);
      Put(r, RegularHours1, plan.regular_hours);
      PutNumber(r[SortNumber], day);
      out.push_back(r);
    }
    return out;
  }
  PayInputRecord r = Entry(e);
  if (plan.regular_hours > 0) {
    const double short_by = plan.regular_hours >= 80 ? 2.0 * Vary(n, run, 3)
                                                    : 0.5 * Vary(n, run, 5);
    Put(r, RegularHours1, plan.regular_hours - short_by);
  }
  if (plan.overtime_every > 0 && pay_of_employee % plan.overtime_every == plan.overtime_every - 1)
    Put(r, OvertimeHours1, plan.overtime_hours);
  if (plan.tips > 0) Put(r, Tips, plan.tips + 2.5 * Vary(n, run, 7) - 7.5);
  if (plan.meals > 0) Put(r, Meals, plan.meals);

  // The events of the year.
  if (n == 113 && pay_date.month == 3) {  // first-quarter bonus: 5 % of the bakery's growth
    Put(r, BonusPercent, 5);
    Put(r, BonusBase, 20000);
  }
  if (n == 105 && pay_date.month == 4 && pay_date.day == 7) Put(r, NewRate1, 7.75);
  if (n == 107 && plan.last_pay[0] != '\0' && DateText(day) == plan.last_pay)
    r[StatusCode] = "T";
  if (n == 110 && pay_date.month == 2 && pay_date.day == 17) PutText(r[ChequeCodeOverride], "5135");
  out.push_back(r);
  return out;
}

// ---------------------------------------------------------------------------
// The year before this run.

std::vector<EmployeeRecord> StartingEmployees() {
  const ImportedFile f = ImportCsv(*FindKind("EMP"), kEmployees, "the demo employee table");
  std::vector<EmployeeRecord> out;
  for (const auto& r : f.records) out.push_back(DecodeEmployee(r));
  return out;
}

const PayPlan& PlanOf(const EmployeeRecord& e) {
  const int n = static_cast<int>(ReadNumber(e.EmployeeNumber));
  for (const auto& p : kPlans)
    if (p.number == n) return p;
  throw std::logic_error("no pay plan for employee " + e.EmployeeNumber);
}

// One earlier pay date and its pay input, in employee order (the run sorts
// it).
struct EarlierRun {
  long day = 0;
  std::vector<PayInputRecord> entries;
};

// Every pay date of the year before this run on which someone was paid.
std::vector<EarlierRun> EarlierRuns(const std::vector<EmployeeRecord>& employees,
                                    const CommonBlock& common) {
  std::vector<EarlierRun> runs;
  std::vector<int> pays(employees.size(), 0);
  for (long day = kYearStart; day < kThisRun; ++day) {
    EarlierRun run{day, {}};
    for (std::size_t i = 0; i < employees.size(); ++i) {
      const EmployeeRecord& e = employees[i];
      const PayPlan& plan = PlanOf(e);
      const std::string freq = IsBlank(e.PayFrequency) ? common.PayCycle : e.PayFrequency;
      if (!IsPayDay(freq[0], day)) continue;
      if (plan.first_pay[0] && day < Day(plan.first_pay)) continue;
      if (plan.last_pay[0] && day > Day(plan.last_pay)) continue;
      for (auto& r : EntriesFor(e, plan, static_cast<int>(runs.size()), pays[i], day))
        run.entries.push_back(r);
      ++pays[i];
    }
    if (!run.entries.empty()) runs.push_back(std::move(run));
  }
  return runs;
}

// The pay input of the run of 06/30/1989.
std::vector<PayInputRecord> ThisRunPayroll(const std::vector<EmployeeRecord>& employees) {
  std::vector<PayInputRecord> out;
  auto employee = [&](int n) -> const EmployeeRecord& {
    for (const auto& e : employees)
      if (ReadNumber(e.EmployeeNumber) == n) return e;
    throw std::logic_error("no demo employee " + std::to_string(n));
  };
  auto hours = [&](int n, double regular) {
    PayInputRecord r = Entry(employee(n));
    Put(r, RegularHours1, regular);
    return r;
  };

  PayInputRecord r = hours(101, 40);
  Put(r, OvertimeHours1, 2.5);
  Put(r, Meals, 10);
  Put(r, FederalOverride, 45);  // asked for more withholding this once
  out.push_back(r);
  r = hours(102, 40);
  Put(r, Meals, 10);
  out.push_back(r);
  r = hours(103, 80);
  Put(r, OvertimeHours1, 4);
  Put(r, DoubleTimeHours1, 2);
  out.push_back(r);
  r = hours(104, 80);
  Put(r, NewRate1, 10.60);  // union scale from the period ending 06/24
  out.push_back(r);
  out.push_back(hours(105, 78));
  r = hours(106, 36);
  Put(r, Tips, 38.50);
  out.push_back(r);
  r = Entry(employee(108));  // salary
  Put(r, OvertimeHours1, 4);
  out.push_back(r);
  out.push_back(hours(109, 36));
  r = hours(110, 40);
  Put(r, RateThisPay1, 9.50);  // drove the large truck this period
  out.push_back(r);
  out.push_back(Entry(employee(111)));
  r = Entry(employee(112));
  Put(r, Deduction2Override, 100);  // extra credit union saving
  out.push_back(r);
  out.push_back(Entry(employee(113)));
  // Two days of the day labourer, entered out of order: SortNumber puts
  // them right.
  r = hours(115, 8);
  PutNumber(r[SortNumber], 2);
  Put(r, OvertimeHours1, 1.5);
  out.push_back(r);
  r = hours(115, 8);
  PutNumber(r[SortNumber], 1);
  out.push_back(r);
  r = Entry(employee(116));
  Put(r, GrossOverride, 320);
  out.push_back(r);
  out.push_back(hours(117, 38));
  r = hours(118, 72);
  PutText(r[ChequeCodeOverride], "5121");  // training period
  out.push_back(r);
  return out;
}

// The pre-paid input: the void of a cheque of the last run that was lost,
// as the menu makes it from the cheque's record, and the hand-written cheque
// that replaced it. `last_run` is the pay input of the last earlier pay
// date, `cheques` the cheque history; `voided` is set to the record number
// of the cheque voided.
std::vector<PayInputRecord> ThisRunPrepaid(const std::vector<PayInputRecord>& last_run,
                                           const std::vector<ChequeRecord>& cheques, long& voided) {
  const int lost = 106;
  const PayInputRecord* original = nullptr;
  for (const auto& e : last_run)
    if (ReadNumber(e.EmployeeNumber) == lost) original = &e;
  voided = 0;
  for (std::size_t k = 0; k < cheques.size(); ++k)
    if (ReadNumber(cheques[k].EmployeeNumber) == lost) voided = static_cast<long>(k + 1);  // the last one
  if (!original || voided == 0) throw std::logic_error("the demo's lost check is missing");
  const ChequeRecord& cheque = cheques[static_cast<std::size_t>(voided - 1)];

  // The replacement pays the same amounts.
  PayInputRecord manual = *original;
  PutNumber(manual[GrossOverride], cheque.GrossPay);
  PutNumber(manual[FederalOverride], cheque.FederalTax);
  PutNumber(manual[FicaOverride], cheque.FicaTax);
  PutNumber(manual[StateOverride], cheque.StateTax);
  PutNumber(manual[SdiOverride], cheque.SdiTax);
  const float deductions[] = {cheque.Deduction1, cheque.Deduction2, cheque.Deduction3,
                              cheque.Deduction4};
  for (int k = 0; k < 4; ++k)
    if (deductions[k] != 0)
      PutNumber(manual[static_cast<InputField>(Deduction1Override + k)], deductions[k]);
  return {VoidEntryOf(cheque, voided), manual};
}

template <class R>
std::string JoinEncoded(const std::vector<R>& records) {
  std::string out;
  for (const auto& r : records) out += Encode(r);
  return out;
}

// A folder of its own, removed with everything in it at the end: in memory
// where the system has a place for that (every commit syncs its files to
// the disk, which a folder thrown away afterwards does not need), else in
// the temporary folder.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK | X_OK) != 0)
      base = std::filesystem::temp_directory_path();
    std::string t = (base / "paydata_demo.XXXXXX").string();
    if (!::mkdtemp(t.data())) throw DataError("cannot make a folder to build the demo in: " + t);
    path_ = t;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string prefix() const { return path_ + "/"; }

 private:
  std::string path_;
};

// The pay input of a run as the menu leaves it: the entries in their files
// and their counts in control records 2 and 3.
void WritePayInput(const CompanyFiles& files, const std::vector<PayInputRecord>& payroll,
                   const std::vector<PayInputRecord>& prepaid) {
  for (const auto& [f, entries, n] : {std::tuple{CompanyFile::kPayroll, &payroll, 2},
                                      std::tuple{CompanyFile::kPrepaid, &prepaid, 3}}) {
    if (!entries->empty()) ReplaceFile(files.FileName(f), JoinEncoded(*entries));
    files.WriteControlRecord(n, static_cast<double>(entries->size()), "0");
  }
}

}  // namespace

std::vector<std::string> DemoEarlierPayDates() {
  const CommonBlock common = DemoCommonBlock("", "");
  std::vector<std::string> dates;
  for (const EarlierRun& run : EarlierRuns(StartingEmployees(), common))
    dates.push_back(DateText(run.day));
  return dates;
}

DemoCompany MakeDemoCompany(const std::string& data_path, const std::string& program_path,
                            std::string_view paid_through, bool waiting) {
  DemoCompany demo;
  demo.common = DemoCommonBlock(data_path, program_path);
  const std::vector<EmployeeRecord> employees = StartingEmployees();
  const std::vector<EarlierRun> runs = EarlierRuns(employees, demo.common);
  std::size_t paid = runs.size();
  if (!paid_through.empty()) {
    paid = 0;
    while (paid < runs.size() && DateText(runs[paid].day) != paid_through) ++paid;
    if (paid == runs.size())
      throw std::invalid_argument("no earlier demo pay date " + std::string(paid_through));
    ++paid;
  }

  // The cheques of the earlier pay dates end with the last one the menu
  // holds now.
  long cheques_of_year = 0;
  for (const EarlierRun& run : runs) cheques_of_year += static_cast<long>(run.entries.size());
  long last_cheque = static_cast<long>(ReadNumber(demo.common.ChequeNumber)) - cheques_of_year;

  // The company on the first of January: its employees, blank year-to-date
  // records and no tax deposit file, so that the first run starts the tax
  // year. The runs work in a folder of their own.
  const ScratchFolder folder;
  CommonBlock common = demo.common;
  common.DataPath = folder.prefix();
  const CompanyFiles files(common);
  ReplaceFile(files.FileName(CompanyFile::kEmployee), JoinEncoded(employees));
  ReplaceFile(files.FileName(CompanyFile::kYtd),
              std::string(employees.size() * YtdRecord::kLength, ' '));
  files.WriteControlRecord(1, static_cast<double>(employees.size()), "");
  files.WriteControlRecord(4, 0, ZeroPad(last_cheque, 5));

  // Every earlier pay date paid by the payroll run, as the menu starts it:
  // the pay input written, the first cheque after the last one used.
  for (std::size_t k = 0; k < paid; ++k) {
    common.PayDate = DateText(runs[k].day);
    common.PeriodEndingDate = DateText(runs[k].day - 6);
    common.ChequeNumber = ZeroPad(last_cheque + 1, 5);
    WritePayInput(files, runs[k].entries, {});
    // The run date of the net-pay list: the day before the pay date.
    const std::string last = PayPeriod(common, files, DateText(runs[k].day - 1, '-'));
    last_cheque = static_cast<long>(ReadNumber(last));
  }
  demo.cheques = files.Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly).Records();

  // The pay input waiting: the next earlier pay date's, or this run's with
  // its pre-paid entries.
  if (waiting) {
    std::vector<PayInputRecord> payroll, prepaid;
    if (paid < runs.size()) {
      payroll = runs[paid].entries;
      demo.common.PayDate = DateText(runs[paid].day);
      demo.common.PeriodEndingDate = DateText(runs[paid].day - 6);
    } else {
      std::vector<ChequeRecord> history;
      const RecordFile chk = files.Open(CompanyFile::kChequeHistory, RecordFile::Access::kReadOnly);
      for (long n = 1; n <= chk.Records(); ++n) history.push_back(DecodeCheque(chk.Read(n)));
      payroll = ThisRunPayroll(employees);
      long voided = 0;
      prepaid = ThisRunPrepaid(runs.back().entries, history, voided);
      // The menu marks the cheque voided as it writes its void.
      RecordFile history_file = files.Open(CompanyFile::kChequeHistory);
      history_file.Write(voided, WithVoidedStatus(history_file.Read(voided), true));
    }
    WritePayInput(files, payroll, prepaid);
    // The menu gives every pre-paid cheque its voucher as it is entered.
    long non_void_prepaid = 0;
    for (const auto& p : prepaid) non_void_prepaid += p.VoidFlag == "1" ? 0 : 1;
    const double vouchers = ReadNumber(files.ReadControlRecord(4).First);
    files.WriteControlRecord(4, vouchers + static_cast<double>(non_void_prepaid),
                             ZeroPad(last_cheque, 5));
    demo.payroll_entries = static_cast<long>(payroll.size());
    demo.prepaid_entries = static_cast<long>(prepaid.size());
  } else {
    demo.common.PayDate = common.PayDate;
    demo.common.PeriodEndingDate = common.PeriodEndingDate;
  }
  // As the menu holds it between runs: the last cheque number used.
  demo.common.ChequeNumber = ZeroPad(last_cheque, 5);

  for (const auto& entry : std::filesystem::directory_iterator(folder.prefix())) {
    const std::string name = entry.path().filename().string();
    demo.files.emplace_back(name, ReadWholeFile(entry.path().string()));
  }
  std::sort(demo.files.begin(), demo.files.end());
  demo.employees = static_cast<long>(employees.size());
  demo.earlier_runs = static_cast<long>(paid);
  return demo;
}

DemoCompany WriteDemoCompany(const std::string& data_path, const std::string& program_path,
                             const std::string& handover_name, bool overwrite, bool waiting) {
  DemoCompany demo = MakeDemoCompany(data_path, program_path, "", waiting);
  const std::string handover = data_path + handover_name;
  std::error_code ec;
  std::filesystem::create_directories(data_path, ec);
  if (ec) throw DataError("cannot create " + data_path + ": " + ec.message());
  // The company is the demo's from before it looks at what is there to
  // after its last file.
  const CompanyFiles company(demo.common);
  const CompanyLock lock(company, LockMode::kExclusive, "paydata demo");
  RemoveStrayTemporaryFiles(lock, company, handover);
  if (!overwrite) {
    std::vector<std::string> present;
    for (const auto& [name, bytes] : demo.files)
      if (Exists(data_path + name)) present.push_back(data_path + name);
    if (Exists(handover)) present.push_back(handover);
    if (!present.empty()) {
      std::string list;
      for (const auto& p : present) list += (list.empty() ? "" : ", ") + p;
      throw DataError("the demo would overwrite " + list + " (--force overwrites them)");
    }
  }
  // Never through a link, nor over one.
  for (const auto& [name, bytes] : demo.files)
    if (std::optional<std::string> link = LinkProblem(data_path + name)) throw DataError(*link);
  if (std::optional<std::string> link = LinkProblem(handover)) throw DataError(*link);
  // A change of the menu left half done belongs to the company replaced.
  RemoveFile(ChangeJournalFileName(company));
  for (const auto& [name, bytes] : demo.files) ReplaceFile(data_path + name, bytes);
  WriteHandOver(handover, demo.common);
  return demo;
}

}  // namespace payroll::paydata
