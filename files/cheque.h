// The cheque history record (.CHK), 94 bytes: one per payroll cheque
// printed, at the record number equal to the cheque's voucher number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/emp.h"

namespace payroll {

struct ChequeRecord {
  static constexpr std::size_t kLength = 94;

  std::string PayDate = Blanks(8);  // MM/DD/YY
  float GrossPay = 0;
  float FederalTax = 0;
  float FicaTax = 0;
  float StateTax = 0;
  float SdiTax = 0;
  float Tips = 0;
  float Meals = 0;
  float Deduction1 = 0;
  float Deduction2 = 0;
  float Deduction3 = 0;
  float Deduction4 = 0;
  float NetPay = 0;
  std::string Status = Blanks(1);  // written as "N"
  std::string EmployeeNumber = Blanks(4);
  std::string ChequeCode = Blanks(4);  // the code used for this pay
  std::string Department = Blanks(2);
  std::string ChequeNumber = Blanks(5);  // 5 digits
  float RegularPay = 0;
  float OvertimePay = 0;
  float DoubleTimePay = 0;
  std::int16_t RegularHours = 0;  // whole hours
  std::int16_t OvertimeHours = 0;
  std::int16_t DoubleTimeHours = 0;
  float BonusPay = 0;

  bool operator==(const ChequeRecord&) const = default;
};

ChequeRecord DecodeCheque(std::string_view bytes);
std::string Encode(const ChequeRecord& rec);

// Hours as the whole number the cheque record keeps: the nearest one, an
// exact half going away from zero (37.5 -> 38, -0.5 -> -1). Hours
// outside the range of an int16 are refused with PayrollError (err::kBadInput).
std::int16_t WholeHours(double hours);

}  // namespace payroll
