// The picture formatter, on the pictures and amounts the printed pages use.
// Every expected line is worked out by hand from the picture rules.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame/numbers.h"
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

struct OneValue {
  const char* picture;
  double value;
  const char* expected;
};

void ExpectAll(const std::vector<OneValue>& rows) {
  for (const auto& r : rows)
    EXPECT_EQ(Picture(r.picture, {r.value}), r.expected) << r.picture << " with " << r.value;
}

TEST(Picture, DigitPositionsAndDecimals) {
  ExpectAll({
      {"#######.##", 1234.5, "   1234.50"},
      {"#######.##", 0, "      0.00"},
      {"########.##", 9999999.99, " 9999999.99"},
      {"###", 7, "  7"},
      {"###", 0, "  0"},
      {"###", 0.4, "  0"},
      {"####", 12, "  12"},
      {"##", 12, "12"},
      {"###.", 12.6, " 13."},
      {"#.#", 3.45, "3.5"},
  });
}

TEST(Picture, RoundsFifteenDigitsThenHalfAwayFromZero) {
  ExpectAll({
      {"#.##", 2.675, "2.68"},    // held as 2.67499999...
      {"##.##", -2.675, "-2.68"},
      {"#.##", 1.005, "1.01"},
      {"#.##", 0.285, "0.29"},    // held as 0.28499999...
      {"#.##", 1.004999, "1.00"},
      {"#.##", 0.125, "0.13"},    // an exact binary half
      {"##.##", -0.125, "-0.13"},
      {"###", 2.5, "  3"},
      {"###", -2.5, " -3"},
      {"###", 2.4999, "  2"},
      {"#######.##", 0.1 + 0.2, "      0.30"},
      {"#######.##", 1234567.125, "1234567.13"},
      {"###.##", 100.005, "100.01"},  // held just below, 15 digits make the half
      // Away from a half: a rate with more decimals than its field, a sum
      // a little off its cents.
      {"####.##", 12.3456, "  12.35"},
      {"####.##", -12.3449999, " -12.34"},
      {"#.##", 1.0049999999, "1.00"},
      {"#.##", 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1, "1.00"},
      {"#########,.##", 1234567.8900000001, " 1,234,567.89"},
  });
}

TEST(Picture, NegativesAndZero) {
  ExpectAll({
      {"#######.##", -1234.5, "  -1234.50"},
      {"###.##", -0.001, " -0.00"},  // rounds to zero, keeps its sign
      {"###", -0.4, " -0"},
      {"###.##", -0.0, "  0.00"},    // a zero of either sign has none
      {"###.##", 0.0, "  0.00"},
      {"####", -123, "-123"},
  });
}

TEST(Picture, ZeroBeforeThePointOnlyWhenThereIsRoom) {
  ExpectAll({
      {"#.##", 0.5, "0.50"},
      {"#.##", -0.5, "-.50"},
      {"##.##", -0.5, "-0.50"},
      {"#.##", -0.001, "-.00"},
      {".##", 0.5, ".50"},
      {".###", 0.034, ".034"},
      {".###", 0.0034, ".003"},
      {".###", 0, ".000"},
      {"**$#######.##", 0.45, "********$0.45"},
      {"**$.##", 0.5, "*$0.50"},
  });
}

TEST(Picture, OverflowPrintsTheWholeValueAfterPercent) {
  ExpectAll({
      {"##.##", 12345.678, "%12345.68"},
      {"###.##", -123.45, "%-123.45"},
      {"###", 1234, "%1234"},
      {"##.##", 99.995, "%100.00"},  // rounding carries into a new digit
      {"###", 999.5, "%1000"},
      {".###", 1.5, "%1.500"},
      {".##", -0.5, "%-.50"},        // no room even for the sign
      {"#", -0.4, "%-0"},
      {"#######,.##", 1234567.89, "%1,234,567.89"},
      {"####,.##", 12345, "%12,345.00"},
      {"**$##.##", 12345, "%$12345.00"},
      {"**$##.##", -1234.5, "%-$1234.50"},
      {"#######.##", 1e12, "%1000000000000.00"},
  });
}

TEST(Picture, GroupingUsesIntegerPositions) {
  ExpectAll({
      {"#######,.##", 123456.78, " 123,456.78"},
      {"#######,.##", 1000, "   1,000.00"},
      {"#######,.##", 999.5, "     999.50"},
      {"#######,.##", 0.45, "       0.45"},
      {"#######,.##", -12345.6, " -12,345.60"},
      {"####,.##", 1234, "1,234.00"},
      {"##,###", 1234, " 1,234"},
      {"##########,.##", 123456789.5, "123,456,789.50"},
      {"   ########,.##", 2500000, "   2,500,000.00"},
  });
}

TEST(Picture, AsteriskFillAndDollar) {
  ExpectAll({
      {"**$#######.##", 1234.56, "*****$1234.56"},
      {"**$#######.##", 1234567.8, "**$1234567.80"},
      {"**$#######.##", 0, "********$0.00"},
      {"**$##.##", 12.34, "**$12.34"},
      {"**$##.##", 123.45, "*$123.45"},
      {"**$##.##", 1234.5, "$1234.50"},  // the two "*" and "$" are positions
      {"**$##.##", -1.5, "**-$1.50"},
      {"**$#,###.##", 1234.5, "**$1,234.50"},
  });
}

TEST(Picture, LiteralTextAndSeveralFields) {
  EXPECT_EQ(Picture("  VOUCHER NUMBER: ####", {12}), "  VOUCHER NUMBER:   12");
  EXPECT_EQ(Picture("WEEK-## #####.##", {3, 1234.5}), "WEEK- 3  1234.50");
  EXPECT_EQ(Picture("-EARN  ######.##   FD-TAX ######.##                   ######.##",
                    {520, 41.3, 1876.25}),
            "-EARN     520.00   FD-TAX     41.30                     1876.25");
  EXPECT_EQ(Picture("           * 1)       SWT   ####.##      ####.##      ####.##   *",
                    {1.5, 20, 300.25}),
            "           * 1)       SWT      1.50        20.00       300.25   *");
  EXPECT_EQ(Picture("            SUI RATE   .###% + .###% TRAINING", {0.034, 0.001}),
            "            SUI RATE   .034% + .001% TRAINING");
  EXPECT_EQ(Picture("   E. UI contributions   #.#%", {3.4}), "   E. UI contributions   3.4%");
  EXPECT_EQ(Picture("  3  Total income tax (add lines 5, 10, and 13)  #######,.##", {4321.5}),
            "  3  Total income tax (add lines 5, 10, and 13)     4,321.50");
  // A comma not followed by the field, and one before it, are literal.
  EXPECT_EQ(Picture("##, ##", {1, 2}), " 1,  2");
  EXPECT_EQ(Picture(",##", {12}), ",12");
  // Fields end at the first character that cannot continue them.
  EXPECT_EQ(Picture("##.##.##", {1.5, 0.25}), " 1.50.25");
  EXPECT_EQ(Picture("5.  ###", {7}), "5.    7");
  EXPECT_EQ(Picture("*** NET PAY ***", {}), "*** NET PAY ***");
  EXPECT_EQ(Picture("", {}), "");
}

TEST(Picture, MoreValuesStartThePictureAgain) {
  EXPECT_EQ(Picture("###", {1, 22, 333}), "  1 22333");
  EXPECT_EQ(Picture(" #.# |", {1, 2, 3, 4}), " 1.0 | 2.0 | 3.0 | 4.0 |");
}

TEST(Picture, RejectsMissingValuesFieldsAndNonNumbers) {
  EXPECT_THROW(Picture("###  ###", {1}), std::invalid_argument);
  EXPECT_THROW(Picture("###  ###", {1, 2, 3}), std::invalid_argument);
  EXPECT_THROW(Picture("###", {}), std::invalid_argument);
  EXPECT_THROW(Picture("TOTAL", {1}), std::invalid_argument);
  EXPECT_THROW(Picture("###.##", {std::numeric_limits<double>::quiet_NaN()}),
               std::invalid_argument);
  EXPECT_THROW(Picture("###.##", {std::numeric_limits<double>::infinity()}),
               std::invalid_argument);
  EXPECT_TRUE(testing::ThrowsWithMessage<std::invalid_argument>(
      {"AMT ####.## ####.##"}, [] { Picture("AMT ####.## ####.##", {1}); }));
}

// AppendPicture adds to a line what Picture makes, and leaves the line as
// it was when the picture is refused.
TEST(Picture, AppendedToALine) {
  const std::vector<std::pair<std::string, std::vector<double>>> cases = {
      {"  #####.##  #####.##", {1234.5, -2.675}},
      {"*** NET PAY ***", {}},
      {std::string(300, '#'), {1e299}},  // longer than a printed line
  };
  for (const auto& [picture, values] : cases) {
    std::string line = "LABEL";
    AppendPicture(line, picture, values);
    EXPECT_EQ(line, "LABEL" + Picture(picture, values)) << picture;
  }
  std::string line = "LABEL";
  EXPECT_THROW(AppendPicture(line, "###  ###", {1}), std::invalid_argument);
  EXPECT_EQ(line, "LABEL");
}

TEST(Picture, ExtremeMagnitudes) {
  ExpectAll({
      {"#.##", 1e-300, "0.00"},
      {"#.##", -1e-300, "-.00"},
      {"#.##", 0.004999999999999999, "0.01"},  // 15 digits: 0.00500000000000000
  });
  std::string huge = Picture("#.##", {1e300});
  EXPECT_EQ(huge.size(), 1 + 301 + 3u);
  EXPECT_EQ(huge.substr(0, 3), "%10");
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
}

}  // namespace
}  // namespace payroll
