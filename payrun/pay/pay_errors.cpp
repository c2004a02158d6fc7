#include "payrun/pay/pay_errors.h"

#include "files/encoding.h"
#include "frame/numbers.h"

namespace payroll {

std::string EmployeeLabel(std::string_view employee_number) {
  std::size_t first = employee_number.find_first_not_of(' ');
  std::string number = first == std::string_view::npos
                           ? std::string()
                           : TrimRight(employee_number.substr(first));
  return "Employee " + number;
}

void PutAmountOrThrow(std::string& field, double value, std::string_view employee_number,
                      std::string_view field_name) {
  const std::string text = AmountText(value);
  if (text.size() > field.size()) {
    const std::string shown = text[0] == ' ' ? text.substr(1) : text;
    throw PayrollError(err::kOverflow, EmployeeLabel(employee_number) + ": " +
                                           std::string(field_name) + " of " + shown +
                                           " does not fit its " +
                                           std::to_string(field.size()) + "-character field");
  }
  PutNumber(field, value);
}

}  // namespace payroll
