// Dates MM/DD/YYYY and the day numbers counted with them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/dates.h"
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

// The leap day rows cover the Gregorian cases: 1988 divides by 4, 1900 by 100 but not by 400, and
// 2000 by 400, so of these three only 1900 has no February 29. Form counts as much as the
// calendar: leading zeros, slashes and a four-digit year are required, and 06/3O/1989 holds the
// letter O.
TEST(Dates, OnlyDaysThatExistAreDates) {
  struct Row { const char* text; bool valid; };
  for (const Row& r : std::vector<Row>{
           {"06/30/1989", true}, {"02/29/1988", true}, {"02/29/2000", true},
           {"12/31/1989", true}, {"02/29/1989", false}, {"02/29/1900", false},
           {"04/31/1989", false}, {"13/01/1989", false}, {"00/10/1989", false},
           {"06/00/1989", false}, {"6/30/1989", false}, {"06-30-1989", false},
           {"06/30/89", false}, {"06/3O/1989", false}, {"", false},
       }) {
    EXPECT_EQ(IsValidDate(r.text), r.valid) << r.text;
  }
}

TEST(Dates, DayNumbersCountTheDaysBetween) {
  // A difference of two day numbers does not depend on the day the count starts from, so it can be
  // checked by hand: February 28 to March 1 is 2 days in 1988, with the 29th between, and 1 in
  // 1989.
  EXPECT_EQ(*DayNumber("03/01/1988") - *DayNumber("02/28/1988"), 2);
  EXPECT_EQ(*DayNumber("03/01/1989") - *DayNumber("02/28/1989"), 1);
  EXPECT_EQ(*DayNumber("01/01/1990") - *DayNumber("01/01/1989"), 365);
  EXPECT_EQ(*DayNumber("01/01/2001") - *DayNumber("01/01/2000"), 366);
  EXPECT_EQ(*DayNumber("01/01/1901") - *DayNumber("01/01/1900"), 365);
  EXPECT_EQ(DayNumber("06/30/1989"), DayNumber(CalendarDay{1989, 6, 30}));
  EXPECT_EQ(DayNumber(CalendarDay{1989, 2, 29}), std::nullopt);
  EXPECT_EQ(DaysInMonth(1988, 2), 29);
  EXPECT_EQ(DaysInMonth(1989, 2), 28);
  EXPECT_EQ(DaysInMonth(1989, 13), 0);
}

TEST(Dates, DayOfIsTheInverseAndKnowsTheWeekday) {
  // Every day from 1899 to 2101 back and forth, across the century years.
  const long first = *DayNumber("01/01/1899"), last = *DayNumber("12/31/2101");
  // ASSERT ends the test at the first wrong day, where EXPECT could report tens of thousands of
  // them.
  for (long n = first; n <= last; ++n) {
    const CalendarDay d = DayOf(n);
    ASSERT_EQ(DayNumber(d), n) << d.month << "/" << d.day << "/" << d.year;
    ASSERT_EQ(DayNumber(DateText(n)), n);
  }
  EXPECT_EQ(DateText(*DayNumber("01/06/1989")), "01/06/1989");
  // The separator is a choice for output only: IsValidDate turns down a date written with dashes.
  EXPECT_EQ(DateText(*DayNumber("06/29/1989"), '-'), "06-29-1989");
  EXPECT_EQ(DayOf(1).year, 1);
  EXPECT_EQ(Weekday(*DayNumber("06/30/1989")), 5);  // a Friday
  EXPECT_EQ(Weekday(*DayNumber("01/01/1989")), 0);  // a Sunday
  EXPECT_EQ(Weekday(*DayNumber("02/29/2000")), 2);  // a Tuesday
}

TEST(Dates, QuarterOfADateAndTheIndexOfAQuarter) {
  const std::pair<const char*, int> dates[] = {{"01/06/1989", 1}, {"03/31/1989", 1},
                                               {"04/01/1989", 2}, {"06/30/1989", 2},
                                               {"07/14/1989", 3}, {"09/29/1989", 3},
                                               {"10/27/1989", 4}, {"12/31/1989", 4}};
  for (const auto& [date, quarter] : dates) EXPECT_EQ(QuarterOf(date), quarter) << date;
  for (int q = 1; q <= 4; ++q) EXPECT_EQ(QuarterIndex(q), static_cast<std::size_t>(q - 1));
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kBadInput, "quarter 0 is not 1 to 4",
                                          [] { QuarterIndex(0); }));
  // The optional arguments put a text before the message and replace the default kBadInput, so a
  // caller can report a bad quarter as its own kind of error.
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kInternal, "the register: quarter 5 is not 1 to 4",
                                          [] { QuarterIndex(5, "the register: ", err::kInternal); }));
}

}  // namespace
}  // namespace payroll
