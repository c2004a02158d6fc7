/*
 * Takes three fields of a loaded entry as they are and reads the bonus base text into a number.
 */
#include "payrun/reports/entry_figures.h"

#include "frame/numbers.h"

namespace payroll {

EntryFigures::EntryFigures(const LoadedEntry& entry)
    : employee_number(entry.employee_number),
      is_void(entry.is_void),
      void_department(entry.void_department),
      bonus_base(ReadNumber(entry[BonusBase])) {}

}  // namespace payroll
