// The system date, behind an interface so that a run can be given a fixed
// day.
#pragma once

#include <string>

namespace payroll {

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date as MM-DD-YYYY.
  virtual std::string Today() const = 0;
};

// The machine's local date.
class SystemClock : public Clock {
 public:
  std::string Today() const override;
};

}  // namespace payroll
