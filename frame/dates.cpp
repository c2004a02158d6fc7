#include "frame/dates.h"

namespace payroll {

namespace {

bool IsLeapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of the year before the first of each month, in a common year.
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

std::optional<long> DayNumber(std::string_view date) {
  if (date.size() != 10 || date[2] != '/' || date[5] != '/') return std::nullopt;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
  const auto digits = [&](int from, int count) {
    long n = 0;
    for (int i = from; i < from + count; ++i) n = n * 10 + (date[i] - '0');
    return n;
  };
  const long month = digits(0, 2), day = digits(3, 2), year = digits(6, 4);
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  const bool leap = IsLeapYear(year);
  if (day > kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  // Whole years before this one, with their leap days, then this year's days.
  const long before = year - 1;
  long n = before * 365 + before / 4 - before / 100 + before / 400;
  n += kDaysBeforeMonth[month - 1] + (month > 2 && leap ? 1 : 0) + day;
  return n;
}

}  // namespace payroll
