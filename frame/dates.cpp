#include "frame/dates.h"

#include <cstdio>

namespace payroll {

namespace {

bool IsLeapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of the year before the first of each month, in a common year.
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days of the years 1 to year - 1.
long DaysBeforeYear(long year) {
  const long before = year - 1;
  return before * 365 + before / 4 - before / 100 + before / 400;
}

}  // namespace

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return kDaysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

std::optional<long> DayNumber(const CalendarDay& d) {
  if (d.year < 0 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
  return DaysBeforeYear(d.year) + kDaysBeforeMonth[d.month - 1] +
         (d.month > 2 && IsLeapYear(d.year) ? 1 : 0) + d.day;
}

std::optional<long> DayNumber(std::string_view date) {
  if (date.size() != 10 || date[2] != '/' || date[5] != '/') return std::nullopt;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
  const auto digits = [&](int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) n = n * 10 + (date[i] - '0');
    return n;
  };
  return DayNumber(CalendarDay{digits(6, 4), digits(0, 2), digits(3, 2)});
}

CalendarDay DayOf(long day_number) {
  // The year first, from an estimate that is at most one year too high.
  CalendarDay d;
  long year = day_number * 400 / 146097 + 1;
  while (year > 1 && DaysBeforeYear(year) >= day_number) --year;
  while (DaysBeforeYear(year + 1) < day_number) ++year;
  d.year = static_cast<int>(year);
  long rest = day_number - DaysBeforeYear(year);  // 1 to 366
  d.month = 1;
  while (rest > DaysInMonth(d.year, d.month)) rest -= DaysInMonth(d.year, d.month++);
  d.day = static_cast<int>(rest);
  return d;
}

std::string DateText(long day_number, char separator) {
  const CalendarDay d = DayOf(day_number);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", d.month, separator, d.day, separator,
                d.year % 10000);
  return buf;
}

// Day 1, 01/01/0001 of the Gregorian calendar, was a Monday.
int Weekday(long day_number) { return static_cast<int>(((day_number % 7) + 7) % 7); }

int QuarterOf(std::string_view date) {
  const std::string_view mm = date.substr(0, 2);
  int q = 0;
  if (mm <= "12") q = 4;
  if (mm <= "09") q = 3;
  if (mm <= "06") q = 2;
  if (mm <= "03") q = 1;
  return q;
}

std::size_t QuarterIndex(int quarter, std::string_view who, int error_number) {
  if (quarter < 1 || quarter > 4)
    throw PayrollError(error_number,
                       std::string(who) + "quarter " + std::to_string(quarter) + " is not 1 to 4");
  return static_cast<std::size_t>(quarter - 1);
}

}  // namespace payroll
