/*
 * Works out federal withholding from the percentage tables, or from the fixed or entered amount
 * that takes their place.
 */
#include "payrun/pay/f_tax89.h"

#include "frame/numbers.h"

namespace payroll {

double FederalTableWithholding(double wages, Frequency frequency,
                               std::string_view marital_status, double exemptions) {
  const FederalTable& table = FederalTableFor(frequency);
  const double a = wages - exemptions * table.allowance;
  const FederalSchedule& bands = marital_status == "M" ? table.married : table.unmarried;
  // Searched from the top, so the first bound exceeded is the right band. Weekly wages of 500.00,
  // unmarried, one exemption: A = 461.54, over 378.00, so 53.55 + 0.28 x 83.54 = 76.94 before
  // rounding.
  for (auto band = bands.rbegin(); band != bands.rend(); ++band) {
    if (a > band->over) return band->withhold + band->rate * (a - band->over);
  }
  return 0.0;  // not over the first bound, negative A included
}

double FederalWithholding(double wages, Frequency frequency, const EmployeeRecord& employee,
                          std::string_view federal_override) {
  double tax;
  if (!IsBlank(employee.FixedFederalTax)) {
    tax = ReadNumber(employee.FixedFederalTax);
  } else {
    tax = FederalTableWithholding(wages, frequency, employee.MaritalStatus,
                                  ReadNumber(employee.Exemptions)) +
          ReadNumber(employee.ExtraFederalTax);
  }
  // Comes last so that it replaces the fixed amount and the extra tax too.
  if (!IsBlank(federal_override)) tax = ReadNumber(federal_override);
  return tax;
}

}  // namespace payroll

namespace payroll {
namespace {
// FederalTableFor picks a table by position alone, so a misplaced row would tax by the wrong
// frequency; this stops the build instead.
constexpr bool TablesInFrequencyOrder() {
  for (int i = 0; i < kFrequencyCount; ++i)
    if (FrequencyIndex(kFederalTables89[i].frequency) != i) return false;
  return true;
}
static_assert(TablesInFrequencyOrder(), "federal tables must follow the Frequency order");
}  // namespace
}  // namespace payroll
