#include "payrun/reports/entry_figures.h"

#include "frame/numbers.h"

namespace payroll {

EntryFigures EntryFiguresOf(const LoadedEntry& entry) {
  EntryFigures f;
  f.employee_number = entry.employee_number;
  f.is_void = entry.is_void;
  f.void_department = entry.void_department;
  f.regular_hours = ReadNumber(entry[RegularHours1]) + ReadNumber(entry[RegularHours2]);
  f.overtime_hours = ReadNumber(entry[OvertimeHours1]) + ReadNumber(entry[OvertimeHours2]);
  f.double_time_hours = ReadNumber(entry[DoubleTimeHours1]) + ReadNumber(entry[DoubleTimeHours2]);
  f.tips = ReadNumber(entry[Tips]);
  f.meals = ReadNumber(entry[Meals]);
  f.bonus_base = ReadNumber(entry[BonusBase]);
  return f;
}

}  // namespace payroll
