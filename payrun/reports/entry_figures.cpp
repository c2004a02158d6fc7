/*
 * Turns the number texts of a loaded pay entry into doubles once, adding the two rate slots of
 * each kind of hours, so that later printing needs neither the texts nor the separate slots.
 */
#include "payrun/reports/entry_figures.h"

#include "frame/numbers.h"

namespace payroll {

EntryFigures::EntryFigures(const LoadedEntry& entry)
    : employee_number(entry.employee_number),
      is_void(entry.is_void),
      void_department(entry.void_department),
      regular_hours(ReadNumber(entry[RegularHours1]) + ReadNumber(entry[RegularHours2])),
      overtime_hours(ReadNumber(entry[OvertimeHours1]) + ReadNumber(entry[OvertimeHours2])),
      double_time_hours(ReadNumber(entry[DoubleTimeHours1]) + ReadNumber(entry[DoubleTimeHours2])),
      tips(ReadNumber(entry[Tips])),
      meals(ReadNumber(entry[Meals])),
      bonus_base(ReadNumber(entry[BonusBase])) {}

}  // namespace payroll
