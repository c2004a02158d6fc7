// Gross to net: the pay of one pay input entry.
//
//   LoadedEntry entry = LoadEntry(input_record);         // void amounts negated
//   ComputedPay pay = ComputePay(employee, ytd, entry, common);
//   ytd = UpdateYearToDate(ytd, pay.result, quarter);    // limits89.h
//   if (pay.result.master_changed)                       // payroll entries only
//     employee = UpdateEmployeeAfterPay(employee, entry, pay.result, common);
//
// Everything here is a pure function of its arguments: nothing is read or
// written behind the caller's back, and the same arguments give the same
// result whatever was computed before.
#pragma once

#include <array>
#include <string>

#include "files/emp.h"
#include "files/pre.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "payrun/pay/f_tax89.h"
#include "payrun/pay/frequency.h"
#include "payrun/pay/limits89.h"
#include "payrun/pay/pay_errors.h"
#include "payrun/pay/pay_result.h"
#include "payrun/pay/s_tax89.h"

namespace payroll {

// A pay input entry as the computation sees it. In a void entry the amount
// fields (BonusBase, Tips, Meals and GrossOverride to Deduction4Override)
// hold the decimal text of their negated values, so that every one of them
// is in force (a blank one as " 0"), and the voided cheque's regular,
// overtime and double-time pay come from the singles stored in the last 4
// characters of RateThisPay1, NewRate1 and RateThisPay2.
struct LoadedEntry {
  std::string employee_number;  // EmployeeNumber of the entry, 4 characters
  std::array<std::string, kInputFieldCount> fields;
  bool is_void = false;
  std::string void_department;   // VoidDepartment: the department a void prints with
  float void_regular_pay = 0;    // as stored in the voided entry, not negated
  float void_overtime_pay = 0;
  float void_double_time_pay = 0;

  const std::string& operator[](InputField f) const { return fields[f]; }
};

// Splits the stored entry into the loaded one and applies the void rule.
// Throws PayrollError naming the employee when a field has the wrong width.
LoadedEntry LoadEntry(const PayInputRecord& raw);

// Pay of a salaried slot for overtime and double time, per frequency: either
// rate x hours x 1.5 / H and rate x hours x 2 / H with H the hours of a
// period, or, semi-monthly and monthly, rate x hours x a single-precision
// factor. Daily pay has no overtime or double time for a salary.
struct SalaryOvertimeRule {
  Frequency frequency;
  enum Kind { kNone, kDivide, kFactor } kind;
  double hours_per_period;
  float overtime_factor;
  float double_time_factor;
};

inline constexpr std::array<SalaryOvertimeRule, kFrequencyCount> kSalaryOvertime89 = {{
    {Frequency::Daily, SalaryOvertimeRule::kNone, 0, 0, 0},
    {Frequency::Weekly, SalaryOvertimeRule::kDivide, 40, 0, 0},
    {Frequency::BiWeekly, SalaryOvertimeRule::kDivide, 80, 0, 0},
    {Frequency::SemiMonthly, SalaryOvertimeRule::kFactor, 86.66, 0.017309023f, 0.0230786974f},
    {Frequency::Monthly, SalaryOvertimeRule::kFactor, 173.33, 0.0086540125f, 0.0115386833f},
    {Frequency::Annual, SalaryOvertimeRule::kDivide, 2080, 0, 0},
}};

struct ComputedPay {
  PayResult result;
  // The employee record as in force for this pay: resolved PayFrequency,
  // rates for this pay (or new rates) in PayRate1/PayRate2, the cheque code
  // of the pay, the balances after the pay and, in a void, the entry's
  // department. Never to be stored: UpdateEmployeeAfterPay makes the
  // record that is.
  EmployeeRecord employee;
};

// The pay of one entry, from the employee record and year-to-date record as
// loaded and the common block's PayCycle, PeriodEndingDate and
// DeductionName3/4. Throws PayrollError naming the employee when the pay
// frequency resolved for the pay is none of D, W, B, S, M, A, when a new
// balance does not fit its field, or when a new rate needs a PeriodEndingDate
// that is not MM/DD/YYYY (a termination is dated by UpdateEmployeeAfterPay).
ComputedPay ComputePay(EmployeeRecord employee, const YtdRecord& ytd, const LoadedEntry& entry,
                       const CommonBlock& common);

// The stored employee record after a payroll entry: when master_changed is
// set, the new rates with their change date, the termination date, the
// balances after the pay and the stopping of a deduction whose balance is
// paid off; otherwise the record unchanged. A void entry never changes a
// rate. Throws like ComputePay; the record given is left alone.
EmployeeRecord UpdateEmployeeAfterPay(const EmployeeRecord& stored, const LoadedEntry& entry,
                                      const PayResult& pay, const CommonBlock& common);

}  // namespace payroll
