// The figures of the 1989 payroll year outside the withholding tables, and
// the rules that go with them, shared by the payroll run, the tax forms and
// the tools: the FICA, SDI, FUTA and SUI rates and wage bases, the deposit
// thresholds, the 1099 threshold, the 401 plan rule and the size of a run.
//
// The pay computation works with the rates as doubles. The forms multiply
// theirs as singles into double amounts, as the forms always have; those
// single-precision forms stand beside the rate they come from.
#pragma once

#include <string_view>

namespace payroll {

// A rate as a single holds it, widened back for double arithmetic.
constexpr double RateAsSingle(double rate) { return static_cast<double>(static_cast<float>(rate)); }

// --- Social security (FICA)

// The employee's FICA withheld from a pay: 7.51% of gross pay less meals.
inline constexpr double kFicaRate = 0.0751;
// The year's wages and tips of an employee taxed for social security.
inline constexpr double kSocialSecurityWageBase = 48000.00;
// The most FICA withheld from an employee in a year: 7.51% of the wage base.
inline constexpr double kFicaMaximum = 3604.80;
// Employee and employer share together, on the 941's social security wages
// and tips: 15.02%.
inline constexpr double kSocialSecurityRate = 2 * kFicaRate;
inline constexpr double kSocialSecurityRateSingle = RateAsSingle(kSocialSecurityRate);

// --- California state disability insurance (SDI; the DE-3's "DI")

// SDI withheld from a pay: 0.9% of gross pay.
inline constexpr double kSdiRate = 0.009;
inline constexpr double kSdiRateSingle = RateAsSingle(kSdiRate);
// The year's gross of an employee that SDI is withheld on.
inline constexpr double kSdiWageBase = 21900.00;
// The most SDI withheld from an employee in a year: 0.9% of the wage base.
inline constexpr double kSdiMaximum = 197.10;

// --- Unemployment insurance

// The employer's federal unemployment tax (FUTA): 0.8% of the FUTA wages.
inline constexpr double kFutaRate = 0.008;
inline constexpr double kFutaRateSingle = RateAsSingle(kFutaRate);
// The year's FUTA wages (gross less meals) of an employee.
inline constexpr double kFutaWageBase = 7000.00;
// The year's California unemployment insurance (SUI, the DE-3's "UI")
// wages (gross) of an employee.
inline constexpr double kSuiWageBase = 7000.00;

// --- Tax deposits

// Undeposited federal taxes above this are due within three banking days.
inline constexpr double kFederalThreeDayThreshold = 3000.00;
// A month's federal liability above this is due by the 15th of the next
// month; one below it is carried into the next month.
inline constexpr double kFederalMonthlyThreshold = 500.00;
// Undeposited state withholding above this is due within three banking
// days.
inline constexpr double kStateDepositThreshold = 350.00;
// Undeposited FUTA tax above this is due by the end of the month after the
// quarter.
inline constexpr double kFutaDepositThreshold = 100.00;

// --- Year-end information returns

// The least payment of the year to a contractor that is reported on a 1099.
inline constexpr double k1099Threshold = 600.00;

// --- 401(k) plans

// A deduction (3 or 4) whose name holds "401" is a 401(k) plan: it lowers
// the wages for income-tax withholding (not those for FICA and SDI), and the
// forms take it out of federal wages.
constexpr bool IsPlanDeduction(std::string_view deduction_name) {
  return deduction_name.find("401") != std::string_view::npos;
}

// --- The size of a run

// The most employees a company holds, and the most entries in each of the
// two pay input files (payroll and pre-paid).
inline constexpr long kEmployeeLimit = 500;
inline constexpr long kInputLimit = 500;

// Each annual maximum is its rate of its wage base, to the cent.
constexpr bool IsRateOfBase(double maximum, double rate, double base) {
  const double difference = maximum - rate * base;
  return difference < 0.005 && difference > -0.005;
}
static_assert(IsRateOfBase(kFicaMaximum, kFicaRate, kSocialSecurityWageBase));
static_assert(IsRateOfBase(kSdiMaximum, kSdiRate, kSdiWageBase));

}  // namespace payroll
