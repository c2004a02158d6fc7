// The pay result: the amounts of the one pay input entry being processed,
// handed from the computation to the register, the totals, the cheque and
// the year-to-date update. Overwritten by the next entry.
#pragma once

#include <string>

#include "payrun/pay/frequency.h"

namespace payroll {

struct PayResult {
  std::string employee_number;  // EmployeeNumber of the employee, as stored

  // Rounded to cents only as the hourly slot amounts are; a salaried slot's
  // overtime and double time are not rounded. Regular pay shows the gross
  // when no regular pay was worked out.
  double regular_pay = 0;
  double overtime_pay = 0;
  double double_time_pay = 0;
  double bonus_pay = 0;     // BonusBase x BonusPercent / 100, not rounded
  double union_amount = 0;  // a union employee's per-hour amount, not rounded
  double gross_pay = 0;     // rounded

  double federal_tax = 0;  // rounded
  double fica_tax = 0;     // rounded, capped
  double state_tax = 0;    // rounded
  double sdi_tax = 0;      // rounded, capped

  double deduction_1 = 0;  // deductions are not rounded
  double deduction_2 = 0;
  double deduction_3 = 0;
  double deduction_4 = 0;
  double total_deductions = 0;
  double net_pay = 0;  // rounded; may be negative

  double futa_wages = 0;  // not rounded; negative in a void
  double sui_wages = 0;

  double new_balance_3 = 0;  // remaining balances of deductions 3 and 4
  double new_balance_4 = 0;
  bool master_changed = false;  // the employee record must be written back

  // Handed on to the register, the cheque and the year-to-date update.
  Frequency pay_frequency = Frequency::Weekly;  // as resolved for this pay
  std::string cheque_code;                      // 4 characters, as used for this pay
  double pay_rate_1 = 0;         // rates in force for this pay (rate for this pay,
  double pay_rate_2 = 0;         // else new rate, else the stored rate)
  double regular_hours = 0;      // both rate slots together
  double overtime_hours = 0;
  double double_time_hours = 0;
  double tips = 0;               // numeric values of Tips and Meals as loaded
  double meals = 0;
  double withholding_wages = 0;  // gross less the 401 deductions, not below 0
  bool is_void = false;
  bool contractor = false;       // ContractorFlag "1"

  bool operator==(const PayResult&) const = default;
};

}  // namespace payroll
