#include "frame/clock.h"

#include <ctime>

namespace payroll {

std::string SystemClock::Today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  if (std::strftime(text, sizeof text, "%m-%d-%Y", &local) != 10) return "01-01-1980";
  return text;
}

}  // namespace payroll
