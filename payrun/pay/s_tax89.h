// California income tax withholding, 1989 annualised method.
//
// The period's wages are annualised, the standard deduction is taken off,
// the annual tax is read from the bracket schedule of the marital status
// and spread back over the periods, and the exemption credit of 52.00 a
// year per allowance is subtracted. A result below zero withholds nothing.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "files/emp.h"
#include "payrun/pay/frequency.h"

namespace payroll {

struct StateBracket {
  double over;  // lower bound, not part of the bracket
  double tax;   // annual tax at the lower bound
  double rate;  // on the excess over the lower bound
};

// First bracket: 1% of A, for every A up to its upper bound (a negative A
// too); the others as listed, the last without an upper bound.
struct StateSchedule {
  char status;                  // 'S', 'M', 'H'
  double first_rate;            // 1% of A
  std::array<StateBracket, 5> brackets;
};

inline constexpr double kStateStandardDeductionLow = 1966.00;   // S; M with 0 or 1 exemption
inline constexpr double kStateStandardDeductionHigh = 3932.00;  // H; M with 2 or more
inline constexpr double kStateExemptionCredit = 52.00;          // per exemption per year

inline constexpr std::array<StateSchedule, 3> kStateSchedules89 = {{
    {'S', 0.01,
     {{{3818, 38.18, 0.02}, {9048, 142.78, 0.04}, {14278, 351.98, 0.06}, {19822, 684.62, 0.08},
       {25052, 1103.02, 0.093}}}},
    {'M', 0.01,
     {{{7636, 76.36, 0.02}, {18096, 285.56, 0.04}, {28556, 703.96, 0.06}, {39644, 1369.24, 0.08},
       {50104, 2206.04, 0.093}}}},
    {'H', 0.01,
     {{{7636, 76.36, 0.02}, {18096, 285.56, 0.04}, {23326, 494.76, 0.06}, {28870, 827.40, 0.08},
       {34100, 1245.80, 0.093}}}},
}};

// The schedule of marital status "S", "M" or "H"; none for any other status.
const StateSchedule* StateScheduleFor(std::string_view marital_status);

// Standard deduction of a status ("M" depends on the exemptions); none for a
// status other than S, M, H.
std::optional<double> StateStandardDeduction(std::string_view marital_status, double exemptions);

// Schedule withholding for the period, unrounded and never negative. Wages
// of exactly 0 and a marital status other than S, M, H withhold nothing.
double StateScheduleWithholding(double wages, Frequency frequency,
                                std::string_view marital_status, double exemptions);

// The state withholding of one pay before the contractor rule and the
// rounding to cents: FixedStateTax when it is not blank (a fixed 0 stops
// withholding), else the schedule amount plus ExtraStateTax; a non-blank
// amount entered for the pay (StateOverride) replaces either.
double StateWithholding(double wages, Frequency frequency, const EmployeeRecord& employee,
                        std::string_view state_override);

}  // namespace payroll
