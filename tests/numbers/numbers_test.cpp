// Rounding to cents, the stored text forms, zero padding, single
// accumulators and reading text numbers.
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "frame/numbers.h"
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

// Checks the conversions between amounts and their stored text, mostly as tables of inputs and
// expected results run through by one loop. Rounding to cents comes first, because the text forms
// and the float sums are expected to agree with it: 1.005 gives 1.01 as a number and " 1.01" as
// text. The reading tests go the other way, with a lenient reader that stops where the number ends
// and a strict one that takes the whole text or nothing. Doubles are compared exactly, so an error
// in the last bit fails.
TEST(RoundCents, HalfCentGoesTowardsPlusInfinity) {
  struct Row { double in, out; };
  for (const Row& r : std::vector<Row>{
           {1.005, 1.01},      // held just below the half cent
           {1.004999, 1.00},
           {2.675, 2.68},
           {-2.675, -2.67},
           {-1.005, -1.00},
           {-1.006, -1.01},
           {0, 0},
           {0.1 + 0.2, 0.3},
           {29999.94, 29999.94},  // the nearest double, not 2999994 * 0.01
           {21474836.47, 21474836.47},
           {-21474836.48, -21474836.48},
           {1234.564999, 1234.56},
       }) {
    EXPECT_EQ(RoundCents(r.in), r.out) << r.in;
  }
  // Here -0.004 rounds to zero and -0.005 is a half that goes up to zero. EXPECT_EQ takes -0.0 and
  // 0.0 as equal, so only the sign bit shows that neither result is a negative zero.
  EXPECT_FALSE(std::signbit(RoundCents(-0.004)));
  EXPECT_FALSE(std::signbit(RoundCents(-0.005)));
}

TEST(Cents, WholeAsRoundCentsAndAsPrinted) {
  struct Row { double in; long long whole, printed; };
  for (const Row& r : std::vector<Row>{
           {40944.165, 4094417, 4094417},
           {1.005, 101, 101},
           {-2.675, -267, -268},          // a printed half goes away from zero
           {1000.00499999, 100001, 100000},  // RoundCents takes it for a half
           {0.004, 0, 0},
           {150000.12, 15000012, 15000012},
           {1e13, 1000000000000000, 1000000000000000},
       }) {
    EXPECT_EQ(WholeCents(r.in), r.whole) << r.in;
    EXPECT_EQ(PrintedCents(r.in), r.printed) << r.in;
    EXPECT_EQ(Picture("#################.##", {r.in}),
              Picture("#################.##", {static_cast<double>(r.printed) / 100}))
        << r.in;
  }
  for (double x : {std::numeric_limits<double>::quiet_NaN(), 1e17, -1e19}) {
    EXPECT_THROW(WholeCents(x), std::range_error) << x;
    EXPECT_THROW(PrintedCents(x), std::range_error) << x;
  }
}

TEST(AmountText, StoredTextForms) {
  struct Row { double in; const char* out; };
  for (const Row& r : std::vector<Row>{
           {1234.5, " 1234.5"}, {12, " 12"}, {0.05, " .05"}, {0, " 0"},
           {-3.1, "-3.1"}, {0.1 + 0.2, " .3"}, {100, " 100"}, {-0.5, "-.5"},
           {-0.004, " 0"}, {1.005, " 1.01"}, {-1234.56, "-1234.56"},
       }) {
    EXPECT_EQ(AmountText(r.in), r.out) << r.in;
  }
}

TEST(AmountText, NoTextFormBeyondWholeCentsIsAnError) {
  // A value with no exact whole cents must never reach a file as garbage digits.
  EXPECT_EQ(AmountText(1e13), " 10000000000000");
  // The accepted 1e13 is 1e15 cents, still below 2^53, up to which a double holds every whole
  // number. 1e17 is past that even before it is turned into cents.
  for (double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), 1e17, -1e19, 1e300}) {
    EXPECT_THROW(AmountText(x), std::range_error) << x;
    EXPECT_THROW(AmountText2(x), std::range_error) << x;
  }
}

// The minus is lost here, -12.5 and 12.5 both giving "12.50", so a caller that needs the sign must
// show it some other way. A fraction loses its leading zero (".50"), but zero itself keeps it
// ("0.00").
TEST(AmountText2, AlwaysTwoDecimalsNoSign) {
  struct Row { double in; const char* out; };
  for (const Row& r : std::vector<Row>{
           {1234.5, "1234.50"}, {12, "12.00"}, {5, "5.00"}, {0, "0.00"}, {0.5, ".50"},
           {-12.5, "12.50"}, {7, "7.00"}, {70, "70.00"}, {0.05, ".05"}, {2.675, "2.68"},
       }) {
    EXPECT_EQ(AmountText2(r.in), r.out) << r.in;
  }
}

TEST(ZeroPad, PadsTheMagnitude) {
  EXPECT_EQ(ZeroPad(1045, 5), "01045");
  EXPECT_EQ(ZeroPad(-1, 5), "00001");
  EXPECT_EQ(ZeroPad(0, 5), "00000");
  EXPECT_EQ(ZeroPad(99999, 5), "99999");
  EXPECT_EQ(ZeroPad(3, 2), "03");
}

TEST(ZeroPad, RejectsTooManyDigits) {
  EXPECT_THROW(ZeroPad(100000, 5), std::out_of_range);  // cheque number past 99999
  EXPECT_THROW(ZeroPad(-100000, 5), std::out_of_range);
  // LLONG_MIN has no positive counterpart in a long long, so taking its magnitude by plain
  // negation would overflow.
  EXPECT_THROW(ZeroPad(LLONG_MIN, 5), std::out_of_range);
  EXPECT_THROW(ZeroPad(1, -1), std::invalid_argument);
  EXPECT_TRUE(
      testing::ThrowsWithMessage<std::out_of_range>({"123456"}, [] { ZeroPad(123456, 5); }));
}

TEST(AddToSingle, StoresTheRoundedSum) {
  EXPECT_EQ(AddToSingle(0.1f, 0.2), 0.3f);
  EXPECT_EQ(AddToSingle(0.1f, 0.004), 0.1f);          // unrounded it would be 0.104
  EXPECT_EQ(AddToSingle(1.0f, 0.005), 1.01f);         // half a cent up
  EXPECT_EQ(AddToSingle(0.0f, -2.675), -2.67f);
  // Floats near 100000 lie 1/128 apart, so the cent cannot be held exactly. The expected value is
  // therefore the rounded double narrowed to float, here 100000.0078125.
  EXPECT_EQ(AddToSingle(100000.0f, 0.01), static_cast<float>(100000.01));
  // The sum 6e38 fits a double but not a float, whose largest value is about 3.4e38. It must throw
  // instead of storing infinity.
  EXPECT_THROW(AddToSingle(3e38f, 3e38), std::range_error);
  EXPECT_THROW(AddToSingle(0.0f, std::numeric_limits<double>::quiet_NaN()), std::range_error);
}

TEST(TrimRight, RemovesTrailingBlanksOnly) {
  EXPECT_EQ(TrimRight("SMITH          "), "SMITH");
  EXPECT_EQ(TrimRight("  A  "), "  A");
  EXPECT_EQ(TrimRight("     "), "");
  EXPECT_EQ(TrimRight(""), "");
  // Only the space counts as a blank; a tab is data and stays, at either end.
  EXPECT_EQ(TrimRight("A\t"), "A\t");
  EXPECT_EQ(Trim("  A B  "), "A B");
  EXPECT_EQ(Trim("     "), "");
  EXPECT_EQ(Trim("\tA "), "\tA");
}

// Text without a leading number reads as 0, not as an error, so a caller cannot tell a blank field
// from a stored zero. Blanks are skipped only before the sign: "- 5" stops right after the minus
// and gives 0. An exponent is not read, so "1E5" gives 1.
TEST(ReadNumber, ReadsUpToTheFirstCharacterThatCannotContinue) {
  struct Row { const char* in; double out; };
  for (const Row& r : std::vector<Row>{
           {"1 2", 1}, {"- 5", 0}, {"1E5", 1}, {"", 0}, {"         ", 0},
           {"   1234.5", 1234.5}, {"-3.1", -3.1}, {" .05", 0.05}, {"5.", 5}, {"+7", 7},
           {"-.5", -0.5}, {"12-", 12}, {"1.2.3", 1.2}, {"abc", 0}, {"1,234", 1},
           {"  0012", 12}, {"-", 0}, {".", 0},
       }) {
    EXPECT_EQ(ReadNumber(r.in), r.out) << '"' << r.in << '"';
  }
  EXPECT_FALSE(std::signbit(ReadNumber(" -0")));
  EXPECT_THROW(ReadNumber(std::string(400, '9')), std::out_of_range);
}

// Every width of stored field, blank or with its number anywhere in it, reads
// as the nearest double to its digits, as the library's own reading gives it.
TEST(ReadNumber, AgreesWithTheLibraryOnStoredFields) {
  // The sign is taken off and put back by hand, so from_chars sees only digits and point. For "-0"
  // this yields a negative zero, which still compares equal to the positive one expected of
  // ReadNumber.
  const auto library = [](std::string_view digits) {
    double v = 0;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
    return negative ? -v : v;
  };
  for (const char* number :
       {"0", "-0", "5", ".05", "-.5", "5.", "99999.99", "-99999.99", "999999.99", "100192.44",
        "1234567.89", "9999999999.99", "123456789012345", "-12345678901234.5",
        "1234567890123456", "0.1000000000000001", "00000000000000000001.5"}) {
    for (std::size_t width : {std::size_t{0}, std::size_t{2}, std::size_t{7}, std::size_t{8},
                              std::size_t{9}, std::size_t{17}}) {
      const std::string n(number);
      // Pads on the left up to the width; a number already that long stays whole. With width 7,
      // "5." gets five blanks, while "-99999.99" gets none.
      const std::string field = std::string(width > n.size() ? width - n.size() : 0, ' ') + n;
      const double got = ReadNumber(field);
      EXPECT_EQ(got, library(n)) << '"' << field << '"';
      EXPECT_FALSE(std::signbit(got) && got == 0) << '"' << field << '"';
      EXPECT_EQ(ReadNumber(field + "   "), got) << '"' << field << '"';
    }
  }
}

TEST(IsBlank, AnyCharacterAnywhereIsSeen) {
  for (std::size_t n = 0; n <= 17; ++n) {
    EXPECT_TRUE(IsBlank(std::string(n, ' '))) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string t(n, ' ');
      // Even places get a digit and odd ones a NUL, which must not pass for a blank either. For n
      // = 3 the texts are "1  ", a NUL between two blanks, and "  1".
      t[at] = at % 2 ? '\0' : '1';
      EXPECT_FALSE(IsBlank(t)) << n << " " << at;
      if (t[at] == '1') {
        EXPECT_EQ(ReadNumber(t), 1.0) << n << " " << at;
      }
    }
  }
}

// The strict reading of the hand-over file's numbers and the CSV cells: the
// whole text one plain decimal, or nothing.
TEST(ParseDecimal, TheWholeTextIsOnePlainDecimal) {
  struct Row { const char* in; std::optional<double> out; };
  for (const Row& r : std::vector<Row>{
           {"12", 12}, {"-0.5", -0.5}, {"+.25", 0.25}, {"3.", 3}, {"0012.50", 12.5},
           {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"+-5", std::nullopt},
           {"1e5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
           {".", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt},
           {"1,5", std::nullopt},
       }) {
    EXPECT_EQ(ParseDecimal(r.in), r.out) << '"' << r.in << '"';
  }
  // Too large a number gives nothing here, where ReadNumber throws for the same text.
  EXPECT_EQ(ParseDecimal(std::string(400, '9')), std::nullopt);
  // The scan stops at the blank before DOLLARS. Its length of 7 counts the sign and the point as
  // well as the 5 digits, 3 of them after the point.
  const DecimalScan s = ScanDecimal("-12.345 DOLLARS");
  EXPECT_EQ(s.length, 7u);
  EXPECT_EQ(s.digits, 5u);
  EXPECT_EQ(s.decimals, 3u);
  EXPECT_TRUE(s.point && s.negative);
}

TEST(IsBlank, OnlyBlanks) {
  EXPECT_TRUE(IsBlank("     "));
  EXPECT_TRUE(IsBlank(""));
  EXPECT_FALSE(IsBlank("  0  "));
  EXPECT_FALSE(IsBlank("\t"));
}

}  // namespace
}  // namespace payroll
