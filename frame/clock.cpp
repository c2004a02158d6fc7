/*
 * Reads the system time and formats it as a local calendar date.
 */
#include "frame/clock.h"

#include <ctime>
#include <stdexcept>

namespace payroll {

std::string SystemClock::Today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  // MM-DD-YYYY has 10 characters; any other count is refused.
  if (std::strftime(text, sizeof text, "%m-%d-%Y", &local) != 10)
    throw std::runtime_error("the system date is not a date of years 1000 to 9999");
  return text;
}

}  // namespace payroll
