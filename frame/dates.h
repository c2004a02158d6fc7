// Dates as the common block writes them, MM/DD/YYYY.
#pragma once

#include <optional>
#include <string_view>

namespace payroll {

// The number of the day a date MM/DD/YYYY names (two-digit month and day,
// four-digit year, a day that exists in that month, 29 February only in a
// leap year), counted so that the difference of two is the days between
// them: "03/01/1988" minus "02/28/1988" is 2. No value for any other text.
std::optional<long> DayNumber(std::string_view date);

}  // namespace payroll
