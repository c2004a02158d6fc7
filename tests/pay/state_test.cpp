#include <gtest/gtest.h>

#include "frame/numbers.h"
#include "payrun/pay/s_tax89.h"
#include "pay_fixture.h"

namespace payroll {
namespace {

using testing::HourlyEmployee;
using testing::Num;
using testing::Txt;

// The tax at each lower bound is the tax below plus that bracket's rate on
// its width, the first bracket being 1% of A.
TEST(StateSchedules, BracketsJoinUpToTheCent) {
  for (const StateSchedule& s : kStateSchedules89) {
    EXPECT_EQ(RoundCents(s.first_rate * s.brackets[0].over), s.brackets[0].tax) << s.status;
    for (std::size_t i = 1; i < s.brackets.size(); ++i) {
      const StateBracket& lo = s.brackets[i - 1];
      EXPECT_EQ(RoundCents(lo.tax + lo.rate * (s.brackets[i].over - lo.over)), s.brackets[i].tax)
          << s.status << " bracket " << i;
    }
  }
}

TEST(StateStandardDeduction, ByStatusAndExemptions) {
  EXPECT_EQ(StateStandardDeduction("S", 5), 1966.0);
  EXPECT_EQ(StateStandardDeduction("M", 0), 1966.0);
  EXPECT_EQ(StateStandardDeduction("M", 1), 1966.0);
  EXPECT_EQ(StateStandardDeduction("M", 2), 3932.0);
  EXPECT_EQ(StateStandardDeduction("H", 0), 3932.0);
  EXPECT_FALSE(StateStandardDeduction(" ", 0).has_value());
}

TEST(StateScheduleWithholding, SchedulesDeductionsAndCredit) {
  struct Case {
    Frequency f;
    const char* status;
    double exemptions;
    double wages;
    double expected;
  };
  const Case cases[] = {
      // Worked examples.
      {Frequency::BiWeekly, "S", 1, 1000.00, (684.62 + 0.08 * 4212) / 26 - 2.00},
      {Frequency::Monthly, "M", 3, 3000.00, (703.96 + 0.06 * 3512) / 12 - 13.00},
      // Married: 0 or 1 exemption 1,966; 2 or more 3,932.
      {Frequency::Monthly, "M", 1, 3000.00, (703.96 + 0.06 * 5478) / 12 - 52.0 / 12},
      {Frequency::Monthly, "M", 2, 3000.00, (703.96 + 0.06 * 3512) / 12 - 104.0 / 12},
      // Head of household: 3,932 and its own schedule.
      {Frequency::Monthly, "H", 0, 3000.00, (827.40 + 0.08 * 3198) / 12},
      // First bracket: 1% of A.
      {Frequency::Annual, "S", 0, 3000.00, 10.34},
      // The second bracket starts at 3,818: 38.18 plus 2% above it.
      {Frequency::Annual, "S", 0, 3818.00 + 1966, 38.18},
      {Frequency::Annual, "S", 0, 3918.00 + 1966, 40.18},
      // On a bound the lower bracket holds: A = 9,048 gives 142.78 a year.
      {Frequency::Annual, "S", 0, 9048.00 + 1966, 142.78},
      {Frequency::Annual, "S", 0, 40000.00, 1103.02 + 0.093 * 12982},
      // Below the standard deduction and where the credit exceeds the tax: 0.
      {Frequency::Weekly, "S", 0, 30.00, 0.0},
      {Frequency::Weekly, "S", 9, 100.00, 0.0},
      {Frequency::Weekly, "S", 0, 0.0, 0.0},
      // No schedule for another status.
      {Frequency::Weekly, " ", 0, 1000.00, 0.0},
      {Frequency::Weekly, "X", 0, 1000.00, 0.0},
      {Frequency::Daily, "S", 0, 100.00, (684.62 + 0.08 * (26000 - 1966 - 19822)) / 260},
      {Frequency::SemiMonthly, "S", 2, 2000.00,
       (1103.02 + 0.093 * (48000 - 1966 - 25052)) / 24 - 104.0 / 24},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StateScheduleWithholding(c.wages, c.f, c.status, c.exemptions), c.expected, 1e-9)
        << FrequencyCode(c.f) << " " << c.status << " " << c.exemptions << " " << c.wages;
  }
  EXPECT_EQ(RoundCents(StateScheduleWithholding(1000.00, Frequency::BiWeekly, "S", 1)), 37.29);
  EXPECT_EQ(RoundCents(StateScheduleWithholding(3000.00, Frequency::Monthly, "M", 3)), 63.22);
}

TEST(StateWithholding, FixedAdditionalAndEnteredAmounts) {
  struct Case {
    const char* fixed;
    const char* extra;
    const char* entered;  // StateOverride
    double wages;
    double expected;
  };
  const double worked = (684.62 + 0.08 * 4212) / 26 - 2.00;  // bi-weekly, S, 1, 1000.00
  const Case cases[] = {
      {"", "", "", 1000.00, worked},
      {"", "3.00", "", 1000.00, worked + 3.00},
      {"", "3.00", "", 0.0, 3.00},
      {"0", "3.00", "", 1000.00, 0.0},
      {"12.00", "3.00", "", 1000.00, 12.00},
      {"12.00", "", "15.00", 1000.00, 15.00},
      {"", "", "-20", 1000.00, -20.00},
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Num(e.Exemptions, "1");
    Txt(e.MaritalStatus, "S");
    Num(e.FixedStateTax, c.fixed);
    Num(e.ExtraStateTax, c.extra);
    std::string entered(8, ' ');
    Num(entered, c.entered);
    EXPECT_NEAR(StateWithholding(c.wages, Frequency::BiWeekly, e, entered), c.expected, 1e-9)
        << "fixed '" << c.fixed << "' extra '" << c.extra << "' entered '" << c.entered << "'";
  }
}

}  // namespace
}  // namespace payroll
