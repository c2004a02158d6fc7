// Federal income tax withholding, 1989 percentage method.
//
// A table of four bands per frequency and marital status. Below the first
// band's lower bound nothing is withheld; within a band the amount is the
// band's withholding at its lower bound plus its rate on the excess. A
// wage exactly on a bound belongs to the band below it ("over ... but not
// over").
#pragma once

#include <array>
#include <string_view>

#include "files/emp.h"
#include "payrun/pay/frequency.h"

namespace payroll {

struct FederalBand {
  double over;      // lower bound, not part of the band
  double withhold;  // amount withheld at the lower bound
  double rate;      // on the excess over the lower bound
};

// The bands in ascending order; the last has no upper bound.
using FederalSchedule = std::array<FederalBand, 4>;

struct FederalTable {
  Frequency frequency;
  double allowance;  // per exemption: 2,000.00 a year over the periods, in cents
  FederalSchedule unmarried;  // every marital status but "M"
  FederalSchedule married;
};

inline constexpr std::array<FederalTable, kFrequencyCount> kFederalTables89 = {{
    {Frequency::Daily, 7.69,
     {{{4.20, 0.00, 0.15}, {75.60, 10.71, 0.28}, {176.90, 39.07, 0.33}, {405.50, 114.51, 0.28}}},
     {{{12.30, 0.00, 0.15}, {131.30, 17.85, 0.28}, {300.20, 65.14, 0.33}, {738.90, 209.91, 0.28}}}},
    {Frequency::Weekly, 38.46,
     {{{21.00, 0.00, 0.15}, {378.00, 53.55, 0.28}, {885.00, 195.51, 0.33}, {2028.00, 572.70, 0.28}}},
     {{{62.00, 0.00, 0.15}, {657.00, 89.25, 0.28}, {1501.00, 325.57, 0.33}, {3695.00, 1049.59, 0.28}}}},
    {Frequency::BiWeekly, 76.92,
     {{{42.00, 0.00, 0.15}, {756.00, 107.10, 0.28}, {1769.00, 390.74, 0.33}, {4055.00, 1145.12, 0.28}}},
     {{{123.00, 0.00, 0.15}, {1313.00, 178.50, 0.28}, {3002.00, 651.42, 0.33}, {7389.00, 2099.13, 0.28}}}},
    {Frequency::SemiMonthly, 83.33,
     {{{46.00, 0.00, 0.15}, {819.00, 115.95, 0.28}, {1917.00, 423.39, 0.33}, {4393.00, 1240.47, 0.28}}},
     {{{133.00, 0.00, 0.15}, {1423.00, 193.50, 0.28}, {3252.00, 705.62, 0.33}, {8005.00, 2274.11, 0.28}}}},
    {Frequency::Monthly, 166.67,
     {{{92.00, 0.00, 0.15}, {1638.00, 231.90, 0.28}, {3833.00, 846.50, 0.33}, {8786.00, 2480.99, 0.28}}},
     {{{267.00, 0.00, 0.15}, {2846.00, 386.85, 0.28}, {6504.00, 1411.09, 0.33}, {16010.00, 4548.07, 0.28}}}},
    {Frequency::Annual, 2000.00,
     {{{1100.00, 0.00, 0.15}, {19650.00, 2782.50, 0.28}, {46000.00, 10160.50, 0.33}, {105430.00, 29772.40, 0.28}}},
     {{{3200.00, 0.00, 0.15}, {34150.00, 4642.50, 0.28}, {78050.00, 16934.50, 0.33}, {192120.00, 54577.60, 0.28}}}},
}};

constexpr const FederalTable& FederalTableFor(Frequency f) {
  return kFederalTables89[FrequencyIndex(f)];
}

// Table amount for withholding wages W: A = W - exemptions x allowance
// (may be negative), then the married half for status "M" and the
// unmarried half for every other status (S, H, blank). Unrounded; never negative.
double FederalTableWithholding(double wages, Frequency frequency,
                               std::string_view marital_status, double exemptions);

// The federal withholding of one pay before the contractor rule and the
// rounding to cents: FixedFederalTax when it is not blank (a fixed 0 stops
// withholding), else the table amount plus ExtraFederalTax; a non-blank
// amount entered for the pay (FederalOverride) replaces either.
double FederalWithholding(double wages, Frequency frequency, const EmployeeRecord& employee,
                          std::string_view federal_override);

}  // namespace payroll
