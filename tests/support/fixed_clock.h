// A clock that always shows the same day, for tests.
#pragma once

#include <string>
#include <utility>

#include "frame/clock.h"

namespace payroll {

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string date) : date_(std::move(date)) {}
  std::string Today() const override { return date_; }

 private:
  std::string date_;
};

}  // namespace payroll
