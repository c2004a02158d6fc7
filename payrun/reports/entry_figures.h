// What the earnings register and the cheque stub print of an entry of the
// pay input, read once from the loaded entry: a run keeps these for every
// entry it has worked out, not the entry's texts.
#pragma once

#include <string>

#include "payrun/pay/pr_check.h"

namespace payroll {

struct EntryFigures {
  EntryFigures() = default;
  // Not explicit: whoever holds the loaded entry prints from it as from its
  // figures.
  EntryFigures(const LoadedEntry& entry);  // NOLINT(google-explicit-constructor)

  std::string employee_number;  // as stored, 4 characters
  bool is_void = false;
  std::string void_department;  // the department a void prints with
  // The hours of both rate slots together.
  double regular_hours = 0, overtime_hours = 0, double_time_hours = 0;
  double tips = 0, meals = 0, bonus_base = 0;
  bool operator==(const EntryFigures&) const = default;
};

}  // namespace payroll
