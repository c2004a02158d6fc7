// The department history (.DPT), records of 46 bytes. Record 1 is the
// header, holding only the department count; record k + 1 holds the code
// and the year-to-date sums of department slot k.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "files/emp.h"

namespace payroll {

// The eleven amounts a department keeps, in the order of the history
// record and of the departmental register's columns: as singles in the
// history (DepartmentRecord), as doubles where a run sums them
// (DepartmentAmounts, payrun/reports/departmental.h).
template <class T>
struct DepartmentSums {
  T RegularPay = 0;
  T OvertimePay = 0;  // overtime and double time together
  T GrossPay = 0;
  T FederalTax = 0;
  T FicaTax = 0;
  T StateTax = 0;
  T SdiTax = 0;
  T Tips = 0;
  T Meals = 0;
  T Deductions = 0;  // deductions 1 to 4 together
  T NetPay = 0;

  // The eleven in order, for code that walks them all.
  static constexpr std::array<T DepartmentSums::*, 11> kAmounts = {
      &DepartmentSums::RegularPay, &DepartmentSums::OvertimePay, &DepartmentSums::GrossPay,
      &DepartmentSums::FederalTax, &DepartmentSums::FicaTax,     &DepartmentSums::StateTax,
      &DepartmentSums::SdiTax,     &DepartmentSums::Tips,        &DepartmentSums::Meals,
      &DepartmentSums::Deductions, &DepartmentSums::NetPay};

  bool operator==(const DepartmentSums&) const = default;
};

struct DepartmentRecord : DepartmentSums<float> {
  static constexpr std::size_t kLength = 46;

  std::string Code = Blanks(2);

  bool operator==(const DepartmentRecord&) const = default;
};

// Record 1. Every byte but the count is blank when written.
struct DepartmentHeaderRecord {
  static constexpr std::size_t kLength = 46;

  float Count = 0;

  bool operator==(const DepartmentHeaderRecord&) const = default;
};

DepartmentRecord DecodeDepartment(std::string_view bytes);
std::string Encode(const DepartmentRecord& rec);
DepartmentHeaderRecord DecodeDepartmentHeader(std::string_view bytes);
std::string Encode(const DepartmentHeaderRecord& rec);

// The header's count as a number of departments: refused with PayrollError
// (err::kBadFileData, naming file_name) unless it is a whole number from 0
// to max_count.
int DepartmentCount(const DepartmentHeaderRecord& header, int max_count,
                    std::string_view file_name);

}  // namespace payroll
