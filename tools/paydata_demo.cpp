#include "tools/paydata_demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <array>

#include "files/cheque.h"
#include "files/control.h"
#include "files/department.h"
#include "files/emp.h"
#include "files/encoding.h"
#include "files/layout.h"
#include "files/netpay.h"
#include "files/pre.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "files/ytd.h"
#include "frame/numbers.h"
#include "payrun/pay/pr_check.h"
#include "payrun/reports/deposits.h"
#include "payrun/reports/register.h"
#include "payrun/reports/totals.h"
#include "tools/paydata_commands.h"
#include "tools/paydata_records.h"

namespace payroll::paydata {

namespace {

// ---------------------------------------------------------------------------
// The company and its people on 1 January 1989.

CommonBlock DemoCommon(const std::string& data_path, const std::string& program_path) {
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
// Calendar.

struct Date {
  int y, m, d;
};

long DayNumber(Date t) {  // days since 1 March of year 0, proleptic Gregorian
  const int y = t.m <= 2 ? t.y - 1 : t.y;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int mp = (t.m + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + t.d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long>(era) * 146097 + doe;
}

Date FromDayNumber(long z) {
  const long era = z / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

int Weekday(Date t) { return static_cast<int>((DayNumber(t) + 3) % 7); }  // 0 Sunday .. 6 Saturday

std::string Mdy(Date t, char sep = '/') {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", t.m, sep, t.d, sep, t.y);
  return buf;
}

Date ParseMdy(std::string_view s) {
  return {std::stoi(std::string(s.substr(6, 4))), std::stoi(std::string(s.substr(0, 2))),
          std::stoi(std::string(s.substr(3, 2)))};
}

Date AddDays(Date t, long n) { return FromDayNumber(DayNumber(t) + n); }

int LastDay(int y, int m) { return FromDayNumber(DayNumber({m == 12 ? y + 1 : y, m % 12 + 1, 1}) - 1).d; }

// A pay day that falls on a week-end is paid on the Friday before.
Date BusinessDay(Date t) {
  const int wd = Weekday(t);
  return wd == 6 ? AddDays(t, -1) : wd == 0 ? AddDays(t, -2) : t;
}

int QuarterOf(Date t) { return (t.m - 1) / 3 + 1; }

// ---------------------------------------------------------------------------
// Which employees a run pays.

const Date kYearStart{1989, 1, 1};
const Date kThisRun{1989, 6, 30};
const Date kFirstBiWeekly{1989, 1, 13};

bool IsPayDay(char frequency, Date t) {
  const long day = DayNumber(t);
  switch (frequency) {
    case 'D':
    case 'W':
      return Weekday(t) == 5;
    case 'B':
      return Weekday(t) == 5 && (day - DayNumber(kFirstBiWeekly)) % 14 == 0;
    case 'S':
      return DayNumber(BusinessDay({t.y, t.m, 15})) == day ||
             DayNumber(BusinessDay({t.y, t.m, LastDay(t.y, t.m)})) == day;
    case 'M':
      return DayNumber(BusinessDay({t.y, t.m, LastDay(t.y, t.m)})) == day;
    case 'A':
      return t.m == 3 && t.d == 31;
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
                                       int pay_of_employee, Date pay_date) {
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
  if (n == 113 && pay_date.m == 3) {  // first-quarter bonus: 5 % of the bakery's growth
    Put(r, BonusPercent, 5);
    Put(r, BonusBase, 20000);
  }
  if (n == 105 && pay_date.m == 4 && pay_date.d == 7) Put(r, NewRate1, 7.75);
  if (n == 107 && plan.last_pay[0] != '\0' && Mdy(pay_date) == plan.last_pay)
    r[StatusCode] = "T";
  if (n == 110 && pay_date.m == 2 && pay_date.d == 17) PutText(r[ChequeCodeOverride], "5135");
  out.push_back(r);
  return out;
}

// ---------------------------------------------------------------------------
// What a run leaves: cheque records, department sums, deposit accumulators.

using DeptSums = std::array<double, 11>;  // in the member order of DepartmentRecord

DeptSums SumsOf(const PayResult& p) {
  return {p.regular_pay, p.overtime_pay + p.double_time_pay, p.gross_pay, p.federal_tax,
          p.fica_tax,    p.state_tax,                       p.sdi_tax,   p.tips,
          p.meals,       p.deduction_1 + p.deduction_2 + p.deduction_3 + p.deduction_4,
          p.net_pay};
}

ChequeRecord ChequeOf(const PayResult& p, const EmployeeRecord& e, const PayInputRecord& entry,
                      const std::string& pay_date) {
  ChequeRecord c;
  c.PayDate = pay_date.substr(0, 6) + pay_date.substr(8, 2);
  c.GrossPay = ToSingle(p.gross_pay);
  c.FederalTax = ToSingle(p.federal_tax);
  c.FicaTax = ToSingle(p.fica_tax);
  c.StateTax = ToSingle(p.state_tax);
  c.SdiTax = ToSingle(p.sdi_tax);
  c.Tips = ToSingle(ReadNumber(entry[Tips]));
  c.Meals = ToSingle(ReadNumber(entry[Meals]));
  c.Deduction1 = ToSingle(p.deduction_1);
  c.Deduction2 = ToSingle(p.deduction_2);
  c.Deduction3 = ToSingle(p.deduction_3);
  c.Deduction4 = ToSingle(p.deduction_4);
  c.NetPay = ToSingle(p.net_pay);
  c.Status = "N";
  c.EmployeeNumber = e.EmployeeNumber;
  c.ChequeCode = p.cheque_code;
  c.Department = e.Department;
  c.RegularPay = ToSingle(p.regular_pay);
  c.OvertimePay = ToSingle(p.overtime_pay);
  c.DoubleTimePay = ToSingle(p.double_time_pay);
  c.RegularHours = WholeHours(ReadNumber(entry[RegularHours1]) + ReadNumber(entry[RegularHours2]));
  c.OvertimeHours =
      WholeHours(ReadNumber(entry[OvertimeHours1]) + ReadNumber(entry[OvertimeHours2]));
  c.DoubleTimeHours =
      WholeHours(ReadNumber(entry[DoubleTimeHours1]) + ReadNumber(entry[DoubleTimeHours2]));
  c.BonusPay = ToSingle(p.bonus_pay);
  return c;
}

// A record never written: its Deduction1Q[1] is blanks, as the opening of
// the run totals tests it.
bool HasBlankSingles(const YtdRecord& y) {
  const FieldSpec* f = FindField(LayoutOf(RecordKind::kYtd), "Deduction1Q");
  return IsBlank(Encode(y).substr(static_cast<std::size_t>(f->offset),
                                  static_cast<std::size_t>(f->width)));
}

void ZeroSingles(YtdRecord& y) {
  y.Deduction1Q = {};
  y.Deduction2Q = {};
  y.Deduction3Q = {};
  y.Deduction4Q = {};
  y.Deduction1Ytd = y.Deduction2Ytd = y.Deduction3Ytd = y.Deduction4Ytd = 0;
}

// ---------------------------------------------------------------------------
// The whole company.

struct Company {
  std::vector<EmployeeRecord> employees;
  std::vector<YtdRecord> ytd;
  std::vector<ChequeRecord> cheques;  // vouchers 1, 2, ...
  std::vector<DepartmentRecord> departments;  // history order
  TaxAccumulatorRecord tax;
  std::vector<std::string> net_pay;  // the net-pay list of the latest run
  std::vector<std::pair<int, PayInputRecord>> last_entries;  // employee index, entry
  long runs = 0;
};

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

// Pays the earlier runs of the year, in date order, the way payrun does:
// entries in employee order, each computed against the year to date left by
// the one before, the master updated after the pay.
Company PayEarlierRuns(CommonBlock common) {
  Company co;
  co.employees = StartingEmployees();
  co.ytd.assign(co.employees.size(), BlankYtdRecord());
  co.tax = NewTaxAccumulatorRecord(common.AccountNumber);
  std::vector<int> pays(co.employees.size(), 0);

  for (long day = DayNumber(kYearStart); day < DayNumber(kThisRun); ++day) {
    const Date pay_date = FromDayNumber(day);
    const int q = QuarterOf(pay_date);

    std::vector<std::pair<int, PayInputRecord>> entries;
    for (std::size_t i = 0; i < co.employees.size(); ++i) {
      const EmployeeRecord& e = co.employees[i];
      const PayPlan& plan = PlanOf(e);
      const std::string freq = IsBlank(e.PayFrequency) ? common.PayCycle : e.PayFrequency;
      if (!IsPayDay(freq[0], pay_date)) continue;
      if (plan.first_pay[0] && DayNumber(pay_date) < DayNumber(ParseMdy(plan.first_pay))) continue;
      if (plan.last_pay[0] && DayNumber(pay_date) > DayNumber(ParseMdy(plan.last_pay))) continue;
      for (auto& r : EntriesFor(e, plan, static_cast<int>(co.runs), pays[i], pay_date))
        entries.emplace_back(static_cast<int>(i), r);
      ++pays[i];
    }
    if (entries.empty()) continue;

    common.PayDate = Mdy(pay_date);
    common.PeriodEndingDate = Mdy(AddDays(pay_date, -6));
    for (std::size_t i = 0; i < co.employees.size(); ++i)
      if (co.employees[i].ContractorFlag != "1" && HasBlankSingles(co.ytd[i])) ZeroSingles(co.ytd[i]);

    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
      auto key = [&](const auto& x) {
        return ReadNumber(x.second.EmployeeNumber) * 100000 + std::fabs(ReadNumber(x.second[SortNumber]));
      };
      return key(a) < key(b);
    });

    RunTotals run;  // the current-run group is what the deposit update needs
    std::vector<std::pair<std::string, DeptSums>> dept_run;  // codes in the order met
    co.net_pay.clear();
    for (auto& [i, raw] : entries) {
      EmployeeRecord& e = co.employees[static_cast<std::size_t>(i)];
      YtdRecord& y = co.ytd[static_cast<std::size_t>(i)];
      const LoadedEntry entry = LoadEntry(raw);
      const ComputedPay pay = ComputePay(e, y, entry, common);
      const PayResult& p = pay.result;
      y = UpdateYearToDate(y, p, q);
      ChequeRecord c = ChequeOf(p, e, raw, common.PayDate);
      co.cheques.push_back(c);
      if (p.master_changed) e = UpdateEmployeeAfterPay(e, entry, p, common);

      AddPayToRunTotals(run, e, p, q);
      if (!IsBlank(e.Department)) {
        auto it = std::find_if(dept_run.begin(), dept_run.end(),
                               [&](const auto& d) { return d.first == e.Department; });
        if (it == dept_run.end()) it = dept_run.insert(dept_run.end(), {e.Department, DeptSums{}});
        const DeptSums s = SumsOf(p);
        for (std::size_t k = 0; k < s.size(); ++k) it->second[k] += s[k];
      }
      NetPayRecord n;
      n.EmployeeNumber = e.EmployeeNumber;
      n.NetPay = ToSingle(p.net_pay);
      n.PassDigit = "1";
      co.net_pay.push_back(Encode(n));
    }
    // The run date (the day before the pay date), PayDate, PeriodEndingDate.
    for (const std::string& date :
         {Mdy(AddDays(pay_date, -1), '-'), common.PayDate, common.PeriodEndingDate})
      co.net_pay.push_back(Encode(MakeNetPayDateRecord(date, "1")));

    // The deposit accumulators, kept by the same update as a real run's.
    run.futa_wages_ytd = 0;
    for (std::size_t i = 0; i < co.employees.size(); ++i)
      if (co.employees[i].ContractorFlag != "1") run.futa_wages_ytd += ReadNumber(co.ytd[i].FutaWagesYtd);
    co.tax = UpdateTaxAccumulator(co.tax, DepositFiguresOf(common, run, EmployerFica(run), q)).record;

    for (const auto& [code, sums] : dept_run) {
      auto it = std::find_if(co.departments.begin(), co.departments.end(),
                             [&code = code](const DepartmentRecord& d) { return d.Code == code; });
      if (it == co.departments.end()) {
        DepartmentRecord d;
        d.Code = code;
        for (std::size_t k = 0; k < sums.size(); ++k) d.*DepartmentRecord::kAmounts[k] = ToSingle(sums[k]);
        co.departments.push_back(d);
      } else {
        for (std::size_t k = 0; k < sums.size(); ++k)
          (*it).*DepartmentRecord::kAmounts[k] =
              AddToSingle((*it).*DepartmentRecord::kAmounts[k], sums[k]);
      }
    }
    co.last_entries = entries;
    ++co.runs;
  }
  return co;
}

// The pay input of the run of 06/30/1989.
std::vector<PayInputRecord> ThisRunPayroll(const Company& co) {
  std::vector<PayInputRecord> out;
  auto employee = [&](int n) -> const EmployeeRecord& {
    for (const auto& e : co.employees)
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
// and the hand-written cheque that replaced it.
std::vector<PayInputRecord> ThisRunPrepaid(const Company& co) {
  const int lost = 106;
  const PayInputRecord* original = nullptr;
  for (const auto& [i, e] : co.last_entries)
    if (ReadNumber(e.EmployeeNumber) == lost) original = &e;
  const ChequeRecord* cheque = nullptr;
  for (const auto& c : co.cheques)
    if (ReadNumber(c.EmployeeNumber) == lost) cheque = &c;  // the last one
  if (!original || !cheque) throw std::logic_error("the demo's lost check is missing");

  PayInputRecord v = *original;
  PutNumber(v[GrossOverride], cheque->GrossPay);
  PutNumber(v[FederalOverride], cheque->FederalTax);
  PutNumber(v[FicaOverride], cheque->FicaTax);
  PutNumber(v[StateOverride], cheque->StateTax);
  PutNumber(v[SdiOverride], cheque->SdiTax);
  const float deductions[] = {cheque->Deduction1, cheque->Deduction2, cheque->Deduction3,
                              cheque->Deduction4};
  for (int k = 0; k < 4; ++k)  // a blank override is 0 in a void
    if (deductions[k] != 0)
      PutNumber(v[static_cast<InputField>(Deduction1Override + k)], deductions[k]);
  PayInputRecord manual = v;  // the replacement pays the same amounts

  // The voided cheque's regular, overtime and double-time pay as singles
  // in the last 4 characters of RateThisPay1, NewRate1 and RateThisPay2.
  v[RateThisPay1] = "   " + EncodeSingle(cheque->RegularPay);
  v[NewRate1] = "   " + EncodeSingle(cheque->OvertimePay);
  v[RateThisPay2] = "   " + EncodeSingle(cheque->DoubleTimePay);
  v.VoidDepartment = cheque->Department;
  v.VoidFlag = "1";
  PutText(v.EntryReference, "L");  // the menu's note: lost cheque
  return {v, manual};
}

std::string Join(const std::vector<std::string>& records) {
  std::string out;
  for (const auto& r : records) out += r;
  return out;
}

template <class R>
std::string JoinEncoded(const std::vector<R>& records) {
  std::string out;
  for (const auto& r : records) out += Encode(r);
  return out;
}

}  // namespace

DemoCompany MakeDemoCompany(const std::string& data_path, const std::string& program_path) {
  DemoCompany demo;
  demo.common = DemoCommon(data_path, program_path);
  const Company co = PayEarlierRuns(demo.common);
  const auto payroll = ThisRunPayroll(co);
  const auto prepaid = ThisRunPrepaid(co);

  long non_void_prepaid = 0;
  for (const auto& p : prepaid) non_void_prepaid += p.VoidFlag == "1" ? 0 : 1;
  const long vouchers = static_cast<long>(co.cheques.size()) + non_void_prepaid;
  const long last_cheque = std::stol(demo.common.ChequeNumber);

  // Cheque numbers: the earlier cheques end with the last one printed.
  std::vector<ChequeRecord> cheques = co.cheques;
  for (std::size_t k = 0; k < cheques.size(); ++k)
    cheques[k].ChequeNumber =
        ZeroPad(last_cheque - static_cast<long>(cheques.size()) + 1 + static_cast<long>(k), 5);

  const std::vector<ControlRecord> control = {
      MakeControlRecord(static_cast<double>(co.employees.size()), ""),
      MakeControlRecord(static_cast<double>(payroll.size()), "0"),
      MakeControlRecord(static_cast<double>(prepaid.size()), "0"),
      MakeControlRecord(static_cast<double>(vouchers), ZeroPad(last_cheque, 5)),
  };
  DepartmentHeaderRecord header;
  header.Count = static_cast<float>(co.departments.size());

  const std::string emp = JoinEncoded(co.employees);
  const std::string ytd = JoinEncoded(co.ytd);
  demo.files = {
      {CompanyFile::kControl, JoinEncoded(control)},
      {CompanyFile::kEmployee, emp},
      {CompanyFile::kEmployeeWork, emp},
      {CompanyFile::kYtd, ytd},
      {CompanyFile::kYtdWork, ytd},
      {CompanyFile::kPayroll, JoinEncoded(payroll)},
      {CompanyFile::kPrepaid, JoinEncoded(prepaid)},
      {CompanyFile::kTaxAccumulator, Encode(co.tax)},
      {CompanyFile::kChequeHistory, JoinEncoded(cheques)},
      {CompanyFile::kNetPay, Join(co.net_pay)},
      {CompanyFile::kDepartment, Encode(header) + JoinEncoded(co.departments)},
  };
  demo.employees = static_cast<long>(co.employees.size());
  demo.payroll_entries = static_cast<long>(payroll.size());
  demo.prepaid_entries = static_cast<long>(prepaid.size());
  demo.earlier_runs = co.runs;
  demo.cheques = static_cast<long>(cheques.size());
  return demo;
}

DemoCompany WriteDemoCompany(const std::string& data_path, const std::string& program_path,
                             const std::string& handover_name, bool overwrite) {
  DemoCompany demo = MakeDemoCompany(data_path, program_path);
  const CompanyFiles company(demo.common);
  const std::string handover = data_path + handover_name;
  if (!overwrite) {
    std::vector<std::string> present;
    for (const auto& [f, bytes] : demo.files)
      if (company.Exists(f)) present.push_back(company.FileName(f));
    if (Exists(handover)) present.push_back(handover);
    if (!present.empty()) {
      std::string list;
      for (const auto& p : present) list += (list.empty() ? "" : ", ") + p;
      throw DataError("the demo would overwrite " + list + " (--force overwrites them)");
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(data_path, ec);
  if (ec) throw DataError("cannot create " + data_path + ": " + ec.message());
  for (const auto& [f, bytes] : demo.files) ReplaceFile(company.FileName(f), bytes);
  WriteHandOver(handover, demo.common);
  return demo;
}

}  // namespace payroll::paydata
