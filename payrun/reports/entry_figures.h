// What the earnings register and the cheque stub print of an entry of the
// pay input beside its pay (the hours, tips and meals are the pay result's),
// read once from the loaded entry: a run keeps these for every entry it has
// worked out, not the entry's texts.
#pragma once

#include <string>

#include "payrun/pay/gross_to_net.h"

namespace payroll {

struct EntryFigures {
  EntryFigures() = default;
  // Not explicit: whoever holds the loaded entry prints from it as from its
  // figures.
  EntryFigures(const LoadedEntry& entry);  // NOLINT(google-explicit-constructor)

  std::string employee_number;  // as stored, 4 characters
  bool is_void = false;
  std::string void_department;  // the department a void prints with
  double bonus_base = 0;        // BonusBase: the register's bonus column is blank at 0
  bool operator==(const EntryFigures&) const = default;
};

}  // namespace payroll
