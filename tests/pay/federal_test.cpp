#include <gtest/gtest.h>

#include "frame/numbers.h"
#include "payrun/pay/f_tax89.h"
#include "pay_fixture.h"

namespace payroll {
namespace {

using testing::HourlyEmployee;
using testing::Num;

TEST(FederalTables, AllowanceIsTwoThousandOverThePeriodsInCents) {
  for (const FederalTable& t : kFederalTables89)
    EXPECT_EQ(t.allowance, RoundCents(2000.0 / PeriodsPerYear(t.frequency)))
        << FrequencyCode(t.frequency);
}

// Every band starts where the band below ends: its withholding is the one
// below plus that band's rate on its width. Catches a mistyped figure.
TEST(FederalTables, BandsJoinUpToTheCent) {
  for (const FederalTable& t : kFederalTables89) {
    for (const FederalSchedule* s : {&t.unmarried, &t.married}) {
      EXPECT_EQ((*s)[0].withhold, 0.0);
      for (std::size_t i = 1; i < s->size(); ++i) {
        const FederalBand& lo = (*s)[i - 1];
        EXPECT_EQ(RoundCents(lo.withhold + lo.rate * ((*s)[i].over - lo.over)), (*s)[i].withhold)
            << FrequencyCode(t.frequency) << " band " << i;
      }
      EXPECT_EQ((*s)[3].rate, 0.28);  // back to 28% above the 33% band
    }
  }
}

TEST(FederalTableWithholding, BandsBoundsAndAllowances) {
  struct Case {
    Frequency f;
    const char* status;
    double exemptions;
    double wages;
    double expected;
  };
  const Case cases[] = {
      // The worked example: A = 500.00 - 2 x 38.46 = 423.08.
      {Frequency::Weekly, "S", 2, 500.00, 53.55 + 0.28 * 45.08},
      // On a bound the lower band holds.
      {Frequency::Weekly, "S", 0, 378.00, 53.55},
      {Frequency::Annual, "M", 0, 34150.00, 4642.50},
      {Frequency::Weekly, "S", 0, 21.00, 0.0},
      {Frequency::Weekly, "S", 0, 21.01, 0.15 * 0.01},
      {Frequency::Weekly, "M", 0, 62.00, 0.0},
      // Allowances bring A below zero: nothing, not a negative amount.
      {Frequency::Weekly, "S", 5, 100.00, 0.0},
      {Frequency::Weekly, "S", 0, 0.0, 0.0},
      // H and blank take the unmarried table.
      {Frequency::Weekly, "H", 0, 500.00, 53.55 + 0.28 * 122},
      {Frequency::Weekly, " ", 0, 500.00, 53.55 + 0.28 * 122},
      {Frequency::Weekly, "M", 0, 700.00, 89.25 + 0.28 * 43},
      {Frequency::Weekly, "S", 0, 1000.00, 195.51 + 0.33 * 115},
      {Frequency::Weekly, "S", 0, 3000.00, 572.70 + 0.28 * 972},
      // One case in each of the other tables.
      {Frequency::Daily, "S", 1, 100.00, 10.71 + 0.28 * (92.31 - 75.60)},
      {Frequency::BiWeekly, "M", 2, 2000.00, 178.50 + 0.28 * (2000 - 153.84 - 1313)},
      {Frequency::SemiMonthly, "S", 0, 1000.00, 115.95 + 0.28 * 181},
      {Frequency::Monthly, "M", 3, 5000.00, 386.85 + 0.28 * (5000 - 500.01 - 2846)},
      {Frequency::Annual, "S", 1, 50000.00, 10160.50 + 0.33 * 2000},
      {Frequency::Annual, "M", 0, 200000.00, 54577.60 + 0.28 * 7880},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FederalTableWithholding(c.wages, c.f, c.status, c.exemptions), c.expected, 1e-9)
        << FrequencyCode(c.f) << " " << c.status << " " << c.exemptions << " " << c.wages;
  }
  EXPECT_EQ(RoundCents(FederalTableWithholding(500.00, Frequency::Weekly, "S", 2)), 66.17);
}

TEST(FederalWithholding, FixedAdditionalAndEnteredAmounts) {
  struct Case {
    const char* fixed;
    const char* extra;
    const char* entered;  // FederalOverride
    double wages;
    double expected;
  };
  const double worked = 53.55 + 0.28 * 45.08;  // weekly, single, 2 exemptions, 500.00
  const Case cases[] = {
      {"", "", "", 500.00, worked},
      {"", "10.00", "", 500.00, worked + 10.00},
      {"", "5.00", "", 0.0, 5.00},        // no wages: the additional amount alone
      {"0.00", "5.00", "", 500.00, 0.0},  // a fixed zero stops withholding
      {"25.00", "5.00", "", 500.00, 25.00},
      {"25.00", "", "30.00", 500.00, 30.00},  // entered for the pay beats fixed
      {"", "10.00", "30.00", 500.00, 30.00},
      {"", "", "-40", 500.00, -40.00},    // as in a void: used unchanged
      {"", "", "0", 500.00, 0.0},
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Num(e.Exemptions, "2");
    Num(e.FixedFederalTax, c.fixed);
    Num(e.ExtraFederalTax, c.extra);
    std::string entered(8, ' ');
    Num(entered, c.entered);
    EXPECT_NEAR(FederalWithholding(c.wages, Frequency::Weekly, e, entered), c.expected, 1e-9)
        << "fixed '" << c.fixed << "' extra '" << c.extra << "' entered '" << c.entered << "'";
  }
}

}  // namespace
}  // namespace payroll
