// The department history (.DPT), records of 46 bytes. Record 1 is the
// header, holding only the department count; record k + 1 holds the code
// and the year-to-date sums of department slot k.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "files/emp.h"

namespace payroll {

struct DepartmentRecord {
  static constexpr std::size_t kLength = 46;

  std::string Code = Blanks(2);
  float RegularPay = 0;
  float OvertimePay = 0;  // overtime and double time together
  float GrossPay = 0;
  float FederalTax = 0;
  float FicaTax = 0;
  float StateTax = 0;
  float SdiTax = 0;
  float Tips = 0;
  float Meals = 0;
  float Deductions = 0;  // deductions 1 to 4 together
  float NetPay = 0;

  // The eleven amounts in record order, for code that walks them all.
  static constexpr std::array<float DepartmentRecord::*, 11> kAmounts = {
      &DepartmentRecord::RegularPay, &DepartmentRecord::OvertimePay, &DepartmentRecord::GrossPay,
      &DepartmentRecord::FederalTax, &DepartmentRecord::FicaTax,     &DepartmentRecord::StateTax,
      &DepartmentRecord::SdiTax,     &DepartmentRecord::Tips,        &DepartmentRecord::Meals,
      &DepartmentRecord::Deductions, &DepartmentRecord::NetPay};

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
