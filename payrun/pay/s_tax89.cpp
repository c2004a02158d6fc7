/*
 * Works out the state tax withheld from one pay. The wages are raised to a year, the standard
 * deduction comes off, the brackets of the marital status give the tax, and that is brought back
 * to the period less the exemption credit. StateWithholding then adds the extra tax, or uses a
 * fixed or entered amount instead.
 */
#include "payrun/pay/s_tax89.h"

#include "frame/numbers.h"

namespace payroll {

const StateSchedule* StateScheduleFor(std::string_view marital_status) {
  if (marital_status.size() != 1) return nullptr;
  for (const StateSchedule& s : kStateSchedules89)
    if (s.status == marital_status[0]) return &s;
  return nullptr;
}

std::optional<double> StateStandardDeduction(std::string_view marital_status, double exemptions) {
  if (marital_status == "S") return kStateStandardDeductionLow;
  if (marital_status == "M")
    return exemptions > 1 ? kStateStandardDeductionHigh : kStateStandardDeductionLow;
  if (marital_status == "H") return kStateStandardDeductionHigh;
  return std::nullopt;
}

double StateScheduleWithholding(double wages, Frequency frequency,
                                std::string_view marital_status, double exemptions) {
  if (wages == 0) return 0.0;
  const StateSchedule* schedule = StateScheduleFor(marital_status);
  const std::optional<double> deduction = StateStandardDeduction(marital_status, exemptions);
  // An unknown marital status gives no schedule tax instead of an error.
  if (schedule == nullptr || !deduction) return 0.0;

  const double periods = PeriodsPerYear(frequency);
  const double annual = periods * wages;
  const double a = annual - *deduction;

  double period_tax = (a / periods) * schedule->first_rate;
  // Searched from the last bracket down, so with brackets in rising order the first one exceeded
  // is the highest; if none is, the first rate stands.
  for (auto b = schedule->brackets.rbegin(); b != schedule->brackets.rend(); ++b) {
    if (a > b->over) {
      period_tax = (b->tax + b->rate * (a - b->over)) / periods;
      break;
    }
  }
  const double credit = (exemptions / periods) * kStateExemptionCredit;
  const double result = period_tax - credit;
  // The credit, or a standard deduction above the annual wages, can carry the tax below zero.
  return result < 0 ? 0.0 : result;
}

double StateWithholding(double wages, Frequency frequency, const EmployeeRecord& employee,
                        std::string_view state_override) {
  double tax;
  if (!IsBlank(employee.FixedStateTax)) {
    tax = ReadNumber(employee.FixedStateTax);
  } else {
    tax = StateScheduleWithholding(wages, frequency, employee.MaritalStatus,
                                   ReadNumber(employee.Exemptions)) +
          ReadNumber(employee.ExtraStateTax);
  }
  // Tested last, so an entered amount wins even over a fixed tax.
  if (!IsBlank(state_override)) tax = ReadNumber(state_override);
  return tax;
}

}  // namespace payroll
