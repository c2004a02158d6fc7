// The year-to-date record (.YTD, and its work copy .BAK), 458 bytes.
// Quarter groups are indexed 0..3 for quarters 1..4; the Ytd member is the
// whole year so far. Text numbers are kept as their stored characters.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "files/emp.h"

namespace payroll {

inline std::array<std::string, 4> Blanks4(std::size_t n) {
  return {Blanks(n), Blanks(n), Blanks(n), Blanks(n)};
}

struct YtdRecord {
  static constexpr std::size_t kLength = 458;

  std::array<std::string, 4> GrossQ = Blanks4(9);
  std::string GrossYtd = Blanks(9);
  std::array<std::string, 4> FederalTaxQ = Blanks4(9);
  std::string FederalTaxYtd = Blanks(9);
  std::array<std::string, 4> StateTaxQ = Blanks4(9);
  std::string StateTaxYtd = Blanks(9);
  std::array<std::string, 4> SdiQ = Blanks4(7);
  std::string SdiYtd = Blanks(7);
  std::array<std::string, 4> FicaQ = Blanks4(8);
  std::string FicaYtd = Blanks(8);
  std::array<std::string, 4> TipsQ = Blanks4(8);
  std::string TipsYtd = Blanks(8);
  std::array<std::string, 4> MealsQ = Blanks4(8);
  std::string MealsYtd = Blanks(8);
  std::array<std::string, 4> FutaWagesQ = Blanks4(8);
  std::string FutaWagesYtd = Blanks(8);
  std::array<std::string, 4> SuiWagesQ = Blanks4(8);
  std::string SuiWagesYtd = Blanks(8);
  std::array<std::string, 4> WeeksQ = Blanks4(2);  // no year field

  // Singles. A record never written is all blanks, and so are these: such a
  // single decodes to a tiny value that rounds to 0.
  std::array<float, 4> Deduction1Q{};
  float Deduction1Ytd = 0;
  std::array<float, 4> Deduction2Q{};
  float Deduction2Ytd = 0;
  std::array<float, 4> Deduction3Q{};
  float Deduction3Ytd = 0;
  std::array<float, 4> Deduction4Q{};
  float Deduction4Ytd = 0;

  bool operator==(const YtdRecord&) const = default;
};

// A record of 458 blanks, as after the blanking of a new tax year.
YtdRecord BlankYtdRecord();

YtdRecord DecodeYtd(std::string_view bytes);
std::string Encode(const YtdRecord& rec);

}  // namespace payroll
