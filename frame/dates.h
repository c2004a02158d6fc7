// Dates: the MM/DD/YYYY of the common block, day numbers to count with,
// and the quarters of the year.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frame/errors.h"

namespace payroll {

// A day of the Gregorian calendar.
struct CalendarDay {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to the days of the month
};

// Days in the month of the year, 29 for February of a leap year.
int DaysInMonth(int year, int month);

// The number of the day, counted so that the difference of two is the days
// between them ("03/01/1988" minus "02/28/1988" is 2); 01/01/0001 is day 1.
// No value for a day that does not exist (a month outside 1 to 12, a day
// beyond the end of its month, 29 February of a common year).
std::optional<long> DayNumber(const CalendarDay& day);

// The same for a date MM/DD/YYYY: two-digit month and day, four-digit year.
// No value for any other text.
std::optional<long> DayNumber(std::string_view date);

// MM/DD/YYYY naming a day that exists.
inline bool IsValidDate(std::string_view date) { return DayNumber(date).has_value(); }

// The day a day number (from 1) names.
CalendarDay DayOf(long day_number);

// The day as MM/DD/YYYY, or with another separator ('-' gives the
// MM-DD-YYYY of the system date).
std::string DateText(long day_number, char separator = '/');

// The day of the week, 0 for Sunday to 6 for Saturday.
int Weekday(long day_number);

// The quarter, 1 to 4, of a date MM/DD/YYYY by its first two characters,
// compared as text: not above "03" is 1, "06" 2, "09" 3, otherwise 4.
int QuarterOf(std::string_view date);

// The index, 0 to 3, of quarter 1 to 4 among a record's quarter fields. Any
// other quarter is refused with PayrollError(error_number) whose message
// starts with `who`: "earnings register: quarter 5 is not 1 to 4".
std::size_t QuarterIndex(int quarter, std::string_view who = {},
                         int error_number = err::kBadInput);

}  // namespace payroll
