/*
 * Turns an amount into the text of a fixed-width record field, or stops the pay with an error
 * naming the employee and the field. FittingAmountText makes the check and PutAmountOrThrow stores
 * its result.
 */
#include "payrun/pay/pay_errors.h"

#include "files/encoding.h"
#include "frame/numbers.h"

namespace payroll {

std::string EmployeeLabel(std::string_view employee_number) {
  return "Employee " + std::string(Trim(employee_number));
}

std::string_view FittingAmountText(double value, std::size_t width, std::string_view employee_number,
                                   std::string_view field_name, int index,
                                   char (&room)[kAmountTextRoom]) {
  const std::string_view text = FieldNumberTextIn(value, width, room);
  if (text.size() > width) {
    // The leading space is dropped for the message only.
    const std::string shown(text[0] == ' ' ? text.substr(1) : text);
    std::string name(field_name);
    if (index != 0) name += "[" + std::to_string(index) + "]";
    throw PayrollError(err::kOverflow, EmployeeLabel(employee_number) + ": " + name + " of " +
                                           shown + " does not fit its " + std::to_string(width) +
                                           "-character field");
  }
  return text;
}

void PutAmountOrThrow(std::string& field, double value, std::string_view employee_number,
                      std::string_view field_name, int index) {
  // The text is made and checked in this buffer before PutRight runs, which is why a throw leaves
  // the field untouched.
  char room[kAmountTextRoom];
  PutRight(field, FittingAmountText(value, field.size(), employee_number, field_name, index, room));
}

}  // namespace payroll
