// The pay input record (.PAY payroll entries, .PRE pre-paid entries), 217
// bytes, and its 27-entry input field table PRE.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "files/emp.h"

namespace payroll {

// Index of an input field in PayInputRecord::InputFields (entry number - 1).
enum InputField : int {
  RegularHours1, OvertimeHours1, DoubleTimeHours1, RateThisPay1, NewRate1,
  RegularHours2, OvertimeHours2, DoubleTimeHours2, RateThisPay2, NewRate2,
  BonusPercent, BonusBase, Tips, Meals, FrequencyOverride, ChequeCodeOverride,
  SortNumber, StatusCode, GrossOverride, FederalOverride, FicaOverride,
  StateOverride, SdiOverride, Deduction1Override, Deduction2Override,
  Deduction3Override, Deduction4Override,
  kInputFieldCount
};

struct InputFieldSpec {
  const char* name;
  int column;  // place on the menu program's pay entry screen
  int row;
  int width;
  int kind;    // 0 text, 5 whole number, 6 decimal number
};

inline constexpr std::array<InputFieldSpec, kInputFieldCount> PRE = {{
    {"RegularHours1", 29, 6, 6, 6},
    {"OvertimeHours1", 29, 7, 6, 6},
    {"DoubleTimeHours1", 29, 8, 6, 6},
    {"RateThisPay1", 28, 9, 7, 6},
    {"NewRate1", 28, 10, 7, 6},
    {"RegularHours2", 37, 6, 6, 6},
    {"OvertimeHours2", 37, 7, 6, 6},
    {"DoubleTimeHours2", 37, 8, 6, 6},
    {"RateThisPay2", 36, 9, 7, 6},
    {"NewRate2", 36, 10, 7, 6},
    {"BonusPercent", 28, 11, 6, 6},
    {"BonusBase", 39, 11, 8, 6},
    {"Tips", 28, 12, 8, 6},
    {"Meals", 28, 13, 8, 6},
    {"FrequencyOverride", 28, 14, 1, 0},
    {"ChequeCodeOverride", 28, 15, 4, 0},
    {"SortNumber", 28, 16, 5, 5},
    {"StatusCode", 71, 6, 1, 0},
    {"GrossOverride", 71, 7, 8, 6},
    {"FederalOverride", 71, 8, 8, 6},
    {"FicaOverride", 72, 9, 7, 6},
    {"StateOverride", 71, 10, 8, 6},
    {"SdiOverride", 73, 11, 6, 6},
    {"Deduction1Override", 72, 12, 7, 6},
    {"Deduction2Override", 72, 13, 7, 6},
    {"Deduction3Override", 72, 14, 7, 6},
    {"Deduction4Override", 72, 15, 7, 6},
}};

struct PayInputRecord {
  static constexpr std::size_t kLength = 217;

  std::string EmployeeNumber = Blanks(4);
  // Each field made in its place, blanks as wide as the field.
  std::array<std::string, kInputFieldCount> InputFields =
      []<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<std::string, kInputFieldCount>{Blanks(PRE[K].width)...};
      }(std::make_index_sequence<kInputFieldCount>());
  std::string VoidDepartment = Blanks(2);
  std::string EntryReference = Blanks(4);  // belongs to the menu program
  std::string VoidFlag = Blanks(1);        // "1" = voids an earlier pre-paid cheque
  std::string Unused = Blanks(36);         // belongs to the menu program

  std::string& operator[](InputField f) { return InputFields[f]; }
  const std::string& operator[](InputField f) const { return InputFields[f]; }

  bool operator==(const PayInputRecord&) const = default;
};

PayInputRecord DecodePayInput(std::string_view bytes);
std::string Encode(const PayInputRecord& rec);

}  // namespace payroll
