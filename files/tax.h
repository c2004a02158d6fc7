// The tax deposit accumulator record (.TAX, record 1 only), 762 bytes.
//
// Weekly members are stored week-major, (w1,q1) (w1,q2) (w1,q3) (w1,q4)
// (w2,q1) ... (w13,q4); monthly members month-major, (m1,q1) ... (m3,q4).
// Use Week(w, q) and Month(m, q) for the index, with w 1..13, m 1..3 (the
// month of the quarter) and q 1..4.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "files/emp.h"

namespace payroll {

struct TaxAccumulatorRecord {
  static constexpr std::size_t kLength = 762;

  static constexpr std::size_t Week(int w, int q) { return static_cast<std::size_t>((w - 1) * 4 + (q - 1)); }
  static constexpr std::size_t Month(int m, int q) { return static_cast<std::size_t>((m - 1) * 4 + (q - 1)); }
  static constexpr std::size_t Quarter(int q) { return static_cast<std::size_t>(q - 1); }

  std::array<float, 52> WeeklyLiability{};
  std::array<std::string, 52> WeeklyPayDate = [] {  // MM/DD; five blanks = no pay date
    std::array<std::string, 52> d;
    d.fill(Blanks(5));
    return d;
  }();
  std::array<float, 4> FederalUndeposited{};
  std::array<float, 12> FederalMonthly{};
  std::array<float, 12> StateTaxMonthly{};
  std::array<float, 12> SdiMonthly{};
  std::array<float, 12> SuiWagesMonthly{};
  // Three of these are used, the other nine stay 0: see the accessors.
  std::array<float, 12> FutaBlock{};
  std::array<float, 4> StateUndeposited{};
  std::array<float, 4> SdiUndeposited{};
  std::string AccountNumber = Blanks(6);

  float& FutaUndepositedWages() { return FutaBlock[Month(1, 1)]; }
  float& FutaLastQuarter() { return FutaBlock[Month(1, 2)]; }
  float& FutaStarted() { return FutaBlock[Month(2, 1)]; }
  float FutaUndepositedWages() const { return FutaBlock[Month(1, 1)]; }
  float FutaLastQuarter() const { return FutaBlock[Month(1, 2)]; }
  float FutaStarted() const { return FutaBlock[Month(2, 1)]; }

  bool operator==(const TaxAccumulatorRecord&) const = default;
};

// The record of a new tax year: every single 0, every weekly pay date five
// blanks, the account number (left-aligned, cut to 6 characters) last.
TaxAccumulatorRecord NewTaxAccumulatorRecord(std::string_view account_number);

TaxAccumulatorRecord DecodeTaxAccumulator(std::string_view bytes);
std::string Encode(const TaxAccumulatorRecord& rec);

}  // namespace payroll
