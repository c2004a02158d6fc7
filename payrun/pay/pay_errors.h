// Errors raised by the pay computation. Both name the employee, so that the
// operator can correct the record; both are raised in the run's check,
// before the run prints or stores anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/errors.h"
#include "frame/numbers.h"

namespace payroll {

namespace err {
inline constexpr int kOverflow = 6;  // a total too large for its stored field
}  // namespace err

// "Employee 1234" (the stored number, trimmed).
std::string EmployeeLabel(std::string_view employee_number);

// Writes FieldNumberText(value) right-aligned into a text-number field. A
// text longer than the field would lose digits of the figure, so instead of
// storing it this throws PayrollError(err::kOverflow) naming the employee
// and the field ("GrossQ[2]" for a field_name "GrossQ" with index 2; no
// index when it is 0); the field is then left as it was.
void PutAmountOrThrow(std::string& field, double value, std::string_view employee_number,
                      std::string_view field_name, int index = 0);

// The text PutAmountOrThrow would write into a field of `width` characters,
// made in room (FieldNumberTextIn), or the PayrollError it would throw.
std::string_view FittingAmountText(double value, std::size_t width, std::string_view employee_number,
                                   std::string_view field_name, int index,
                                   char (&room)[kAmountTextRoom]);

}  // namespace payroll
