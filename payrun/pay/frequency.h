// Pay frequencies of the 1989 payroll rules. Every frequency-dependent figure
// (tax table, periods, allowance, weeks worked, hours per period) is looked
// up through this type, so a code outside the six can never reach a table.
#pragma once

#include <optional>
#include <string_view>

namespace payroll {

enum class Frequency { Daily, Weekly, BiWeekly, SemiMonthly, Monthly, Annual };

inline constexpr int kFrequencyCount = 6;

// "D", "W", "B", "S", "M", "A" (exactly one upper-case letter); anything
// else, blank included, is no frequency.
constexpr std::optional<Frequency> FrequencyFromCode(std::string_view code) {
  if (code.size() != 1) return std::nullopt;
  switch (code[0]) {
    case 'D': return Frequency::Daily;
    case 'W': return Frequency::Weekly;
    case 'B': return Frequency::BiWeekly;
    case 'S': return Frequency::SemiMonthly;
    case 'M': return Frequency::Monthly;
    case 'A': return Frequency::Annual;
    default: return std::nullopt;
  }
}

constexpr char FrequencyCode(Frequency f) {
  constexpr char codes[kFrequencyCount] = {'D', 'W', 'B', 'S', 'M', 'A'};
  return codes[static_cast<int>(f)];
}

constexpr int FrequencyIndex(Frequency f) { return static_cast<int>(f); }

// Pay periods in a year: 260, 52, 26, 24, 12, 1.
constexpr int PeriodsPerYear(Frequency f) {
  constexpr int periods[kFrequencyCount] = {260, 52, 26, 24, 12, 1};
  return periods[FrequencyIndex(f)];
}

// Weeks a pay adds to the quarter's weeks-worked counter. A daily pay adds
// none: one day's pay is not a week worked, and several daily pays may fall
// in one week.
constexpr int WeeksPerPay(Frequency f) {
  constexpr int weeks[kFrequencyCount] = {0, 1, 2, 2, 4, 52};
  return weeks[FrequencyIndex(f)];
}

}  // namespace payroll
