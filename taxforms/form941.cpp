#include "taxforms/form941.h"

#include <algorithm>
#include <string_view>

#include "files/company.h"
#include "files/record_file.h"
#include "frame/dates.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

using T = TaxAccumulatorRecord;

double NotBelowZero(double x) { return x < 0 ? 0 : x; }

// The first day of each eighth-monthly period, and its label on the form.
struct Period {
  int first_day;
  std::string_view label;
};
constexpr std::array<Period, 8> kPeriods = {{
    {1, " 1st  thru  3rd       A"},
    {4, " 4th   -    7th       B"},
    {8, " 8th   -   11th       C"},
    {12, "12th   -   15th       D"},
    {16, "16th   -   19th       E"},
    {20, "20th   -   22nd       F"},
    {23, "23rd   -   25th       G"},
    {26, "26th   -   last       H"},
}};

// A difference of a month's periods and its liability smaller than this is
// left alone. The comparison allows for the binary representation of the
// amounts, so that a difference of exactly one cent counts.
constexpr double kReconcileThreshold = 0.01 - 1e-9;
// A period with less than this is not given what its month lacks.
constexpr double kQualifyingPeriod = 1.00;
// A week entry dated up to this day of a month may be of a week that began
// in the month before: weeks are counted from the first day of the quarter,
// and an entry stands under the last pay date of its week.
constexpr int kLastDayOfEarlierWeek = 6;

// The month and day of a week entry's pay date "MM/DD" as numbers.
int MonthOfPayDate(std::string_view date) { return static_cast<int>(ReadNumber(date.substr(0, 2))); }
int DayOfPayDate(std::string_view date) {
  return static_cast<int>(ReadNumber(date.size() >= 2 ? date.substr(date.size() - 2) : date));
}

// What week entries dated the 1st to the 6th put into periods A and B
// ([period - 1][month - 1]).
using EarlyEntries = std::array<std::array<double, 3>, 2>;

// The sum of a month's eight periods, in whole cents.
double MonthSum(const DepositSchedule& s, std::size_t m) {
  double sum = 0;
  for (const auto& row : s.cells) sum += row[m];
  return RoundCents(sum);
}

// Brings the periods of month m (0 to 2) to the month's target liability.
// Part of month m may sit in the next month's periods A and B, in a week
// that began in month m and stands under a pay date of the next month: what
// the entries dated the 1st to the 6th put there moves back into month m's
// period H first, as far as month m lacks it. What the month still lacks
// goes to its last period holding at least 1.00 (H when none does); what it
// holds too much comes off its periods from H back to A, none below 0.
void BringMonthToTarget(DepositSchedule& s, const EarlyEntries& from_earlier_week, std::size_t m,
                        double target) {
  constexpr std::size_t kPeriodH = 7;
  double gap = RoundCents(target - MonthSum(s, m));
  const bool next_month = m + 1 < 3;
  for (std::size_t p = 0; next_month && p < from_earlier_week.size() && gap >= kReconcileThreshold; ++p) {
    double& next = s.cells[p][m + 1];
    const double move = std::min({gap, from_earlier_week[p][m + 1], next});
    if (move <= 0) continue;
    next = RoundCents(next - move);
    s.cells[kPeriodH][m] = RoundCents(s.cells[kPeriodH][m] + move);
    gap = RoundCents(gap - move);
  }
  if (gap >= kReconcileThreshold) {
    std::size_t p = kPeriodH;
    while (p > 0 && !(s.cells[p][m] >= kQualifyingPeriod)) --p;
    if (!(s.cells[p][m] >= kQualifyingPeriod)) p = kPeriodH;
    s.cells[p][m] = RoundCents(s.cells[p][m] + gap);
  } else if (gap <= -kReconcileThreshold) {
    double excess = -gap;
    for (std::size_t p = kPeriodH + 1; p-- > 0 && excess >= kReconcileThreshold;) {
      double& cell = s.cells[p][m];
      const double take = std::min(excess, cell);
      if (take <= 0) continue;
      cell = RoundCents(cell - take);
      excess = RoundCents(excess - take);
    }
  }
}

}  // namespace

SocialSecuritySplit SocialSecurityOfQuarter(const YtdRecord& y, int quarter) {
  const std::size_t q = QuarterIndex(quarter);
  // Wages and tips through the end of the quarter.
  double through_wages = Amount(y.GrossYtd) - Amount(y.MealsYtd);
  double through_tips = Amount(y.TipsYtd);
  for (std::size_t k = q + 1; k < 4; ++k) {
    through_wages -= Amount(y.GrossQ[k]) - Amount(y.MealsQ[k]);
    through_tips -= Amount(y.TipsQ[k]);
  }
  const double w = Amount(y.GrossQ[q]) - Amount(y.MealsQ[q]);
  const double t = Amount(y.TipsQ[q]);
  const double excess = through_wages - kSocialSecurityWageBase;

  if (through_wages <= kSocialSecurityWageBase) return {w - t, t};
  if (through_tips <= 0) return {NotBelowZero((w - t) - excess), t};
  if (through_wages - through_tips > kSocialSecurityWageBase) return {NotBelowZero(w - excess), 0};
  // The wages alone stay within the base: the excess comes off the tips,
  // and what the tips cannot take comes off the wages, so that the quarter
  // takes no more than the base leaves after the earlier quarters.
  if (t >= excess) return {w - t, t - excess};
  return {NotBelowZero(w - excess), 0};
}

Form941Figures Form941FiguresOf(const CommonBlock& common,
                                const std::vector<EmployeeYear>& employees, int quarter) {
  const std::size_t q = QuarterIndex(quarter);
  Form941Figures f;
  f.quarter = quarter;
  double federal_wages = 0;
  double plan_3 = 0;
  double plan_4 = 0;
  for (const EmployeeYear& ey : employees) {
    const YtdRecord& y = ey.ytd;
    const double gross = Amount(y.GrossQ[q]);
    if (gross == 0 || ey.employee.ContractorFlag == "1") continue;
    ++f.count_1a;
    federal_wages += gross - Amount(y.MealsQ[q]);
    f.income_tax += Amount(y.FederalTaxQ[q]);
    plan_3 += Amount(y.Deduction3Q[q]);
    plan_4 += Amount(y.Deduction4Q[q]);
    if (ey.employee.FicaFlag == "Y") {
      const SocialSecuritySplit s = SocialSecurityOfQuarter(y, quarter);
      f.ss_wages += s.wages;
      f.ss_tips += s.tips;
    }
  }
  if (!IsPlanDeduction(common.DeductionName3)) plan_3 = 0;
  if (!IsPlanDeduction(common.DeductionName4)) plan_4 = 0;
  f.wages = federal_wages - plan_4 - plan_3;
  f.ss_wages_tax = kSocialSecurityRateSingle * f.ss_wages;
  f.ss_tips_tax = kSocialSecurityRateSingle * f.ss_tips;
  f.ss_tax = f.ss_wages_tax + f.ss_tips_tax;
  f.total_taxes = f.ss_tax + f.income_tax;
  return f;
}

int DepositPeriodOfDay(int day) {
  int p = 8;
  while (p >= 1 && day < kPeriods[static_cast<std::size_t>(p - 1)].first_day) --p;
  return p;
}

DepositSchedule DepositScheduleOf(const TaxAccumulatorRecord& tax, int quarter,
                                  double total_taxes) {
  QuarterIndex(quarter);  // a quarter outside 1 to 4 is refused
  DepositSchedule s;
  // What entries dated the 1st to the 6th put into periods A and B: the
  // liability of weeks that began in the month before, which may hold a
  // payroll of that month.
  EarlyEntries from_earlier_week{};
  for (int w = 1; w <= 13; ++w) {
    const std::string& date = tax.WeeklyPayDate[T::Week(w, quarter)];
    const int month = MonthOfPayDate(date) - 3 * quarter + 3;
    if (month < 1 || month > 3) continue;  // a blank date matches no month
    const int day = DayOfPayDate(date);
    const int period = DepositPeriodOfDay(day);
    if (period < 1) continue;
    const std::size_t pi = static_cast<std::size_t>(period - 1);
    const std::size_t mi = static_cast<std::size_t>(month - 1);
    const double liability = static_cast<double>(tax.WeeklyLiability[T::Week(w, quarter)]);
    s.cells[pi][mi] += liability;
    if (day <= kLastDayOfEarlierWeek) from_earlier_week[pi][mi] += liability;
  }
  // Whole cents, so that the printed rows add up to the printed month.
  for (auto& row : s.cells)
    for (double& cell : row) cell = RoundCents(cell);
  for (auto& row : from_earlier_week)
    for (double& amount : row) amount = RoundCents(amount);

  std::array<float, 3> monthly{};
  for (int m = 1; m <= 3; ++m) monthly[static_cast<std::size_t>(m - 1)] = tax.FederalMonthly[T::Month(m, quarter)];
  int last = 3;
  while (last >= 1 && monthly[static_cast<std::size_t>(last - 1)] == 0) --last;
  // Without a monthly liability there is nothing to bring the periods to.
  if (last >= 1) {
    // The quarter's total is line 14 as printed: the last month with a
    // liability takes what line 14 holds beyond the other two months. It is
    // worked out in whole cents, never as a single, which above 16,384.00
    // cannot hold every cent. The record is not rewritten: the adjusted
    // liability is only printed.
    const std::size_t li = static_cast<std::size_t>(last - 1);
    std::array<long long, 3> cents{};
    long long others = 0;
    for (std::size_t m = 0; m < 3; ++m) {
      cents[m] = WholeCents(static_cast<double>(monthly[m]));
      if (m != li) others += cents[m];
    }
    cents[li] = PrintedCents(total_taxes) - others;
    for (std::size_t m = 0; m < 3; ++m)
      BringMonthToTarget(s, from_earlier_week, m, static_cast<double>(cents[m]) / 100);
  }
  for (std::size_t m = 0; m < 3; ++m) s.monthly[m] = MonthSum(s, m);
  return s;
}

void AddForm941PageLines(LineBlock& lines, const CommonBlock& common, const Form941Figures& f,
                                          const DepositSchedule& schedule) {
  const std::string indent(18, ' ');

  lines.AddEmpty(7);
  lines.Add("                     FEDERAL FORM 941 (Facsimile)");
  lines.AddEmpty(2);
  lines.Add(indent + common.CompanyName);
  lines.Add(indent + common.CompanyAddress1.substr(0, 34) + QuarterEndText(f.quarter));
  lines.AddEmpty(1);
  lines.Add(indent + common.CompanyAddress2.substr(0, 27) + "  " + common.FederalId);
  lines.AddEmpty(1);
  lines.Add(indent + common.CompanyAddress3);
  lines.AddEmpty(8);
  // The count stands only on the first quarter's page.
  lines.Add("  1a Number of employees in the pay period that includes March 12th" +
                  (f.quarter == 1 ? Picture("       ###", {static_cast<double>(f.count_1a)})
                                  : std::string()));
  lines.AddEmpty(2);
  lines.Add(Picture("  2  Total wages and tips subject to withholding                  #######,.##", {f.wages}));
  lines.Add(Picture("  3  Total income tax withheld from wages, tips, pensions, etc.   #######,.##", {f.income_tax}));
  lines.AddEmpty(1);
  lines.Add(Picture("  5  Adjusted total of income tax withheld                        #######,.##", {f.income_tax}));
  lines.Add(Picture("  6  Taxable social security wages   #######,.##                  #######,.##", {f.ss_wages, f.ss_wages_tax}));
  lines.Add(Picture("  7a Taxable tips reported           #######,.##                  #######,.##", {f.ss_tips, f.ss_tips_tax}));
  lines.AddEmpty(2);
  lines.Add(Picture("  8  Total social security taxes (add lines 6, 7a, and 7b)        #######,.##", {f.ss_tax}));
  lines.AddEmpty(1);
  lines.Add(Picture(" 10  Adjusted total of social security taxes                      #######,.##", {f.ss_tax}));
  lines.AddEmpty(3);
  lines.Add(Picture(" 14  Total taxes (add lines 5, 10, and 13)                        #######,.##", {f.total_taxes}));
  lines.AddEmpty(2);
  lines.Add(Picture(" 16  Net taxes                                                    #######,.##", {f.total_taxes}));
  lines.Add(" 17  Total deposits for quarter                                   ___________");
  lines.Add(" 18  Balance due (subtract line 17 from line 16).                 ___________");
  lines.AddEmpty(3);
  lines.Add("   DATE WAGES PAID    1ST MONTH OF QTR   2nd MONTH OF QTR    3rd MONTH OF QTR");
  for (int p = 1; p <= 8; ++p) {
    const auto& row = schedule.cells[static_cast<std::size_t>(p - 1)];
    const char month_2 = static_cast<char>(72 + p);  // I to P
    const char month_3 = static_cast<char>(80 + p);  // Q to X
    const std::string picture =
        std::string(" #######,.##      ") + month_2 + " #######,.##       " + month_3 + " #######,.##";
    lines.Add("   " + std::string(kPeriods[static_cast<std::size_t>(p - 1)].label) +
                    Picture(picture, {row[0], row[1], row[2]}));
  }
  lines.Add(Picture("    Liability for month 1 ########,.## Month 2#######,.## Month 3########,.##",
                          {schedule.monthly[0], schedule.monthly[1], schedule.monthly[2]}));
  lines.Add(Picture("                                     Total liability for quarter ########,.##",
                          {schedule.Total()}));
}

void PrintForm941(ReportIo& io, int quarter) {
  QuarterIndex(quarter);  // a quarter outside 1 to 4 is refused before anything is read
  // Everything is read before the printer is opened: a damaged or short
  // file stops the form before paper is used.
  const std::vector<EmployeeYear>& employees = EmployeeYears(io, io.employee_count);
  TaxAccumulatorRecord tax;
  {
    RecordFile file = io.files.Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly);
    tax = DecodeTaxAccumulator(file.Read(1));
  }
  const Form941Figures figures = Form941FiguresOf(io.common, employees, quarter);
  const DepositSchedule schedule = DepositScheduleOf(tax, quarter, figures.total_taxes);
  LineBlock lines;
  AddForm941PageLines(lines, io.common, figures, schedule);
  PrintPlainPage(io, lines);
}

}  // namespace payroll
