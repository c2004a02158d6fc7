#include "files/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame/numbers.h"

namespace payroll {
namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

// The MBF form of a normal IEEE float, built from its bit fields: the same
// sign and mantissa, the exponent byte two above the IEEE one.
std::string MbfFromIeee(float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  const std::uint32_t sign = bits >> 31, exp = (bits >> 23) & 0xFF, man = bits & 0x7FFFFF;
  return Bytes({static_cast<int>(man & 0xFF), static_cast<int>((man >> 8) & 0xFF),
                static_cast<int>(((man >> 16) & 0x7F) | (sign << 7)), static_cast<int>(exp + 2)});
}

TEST(Single, KnownBytePatterns) {
  struct Row {
    float value;
    std::string bytes;
  } rows[] = {
      {1.0f, Bytes({0x00, 0x00, 0x00, 0x81})},
      {-2.5f, Bytes({0x00, 0x00, 0xA0, 0x82})},
      {0.5f, Bytes({0x00, 0x00, 0x00, 0x80})},
      {10.0f, Bytes({0x00, 0x00, 0x20, 0x84})},
      {0.1f, Bytes({0xCD, 0xCC, 0x4C, 0x7D})},
      {-1.0f, Bytes({0x00, 0x00, 0x80, 0x81})},
      {131072.0f, Bytes({0x00, 0x00, 0x00, 0x92})},
      {0.0f, Bytes({0x00, 0x00, 0x00, 0x00})},
      {-0.0f, Bytes({0x00, 0x00, 0x00, 0x00})},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(EncodeSingle(r.value), r.bytes) << r.value;
    EXPECT_EQ(DecodeSingle(r.bytes), r.value) << r.value;
  }
}

TEST(Single, ExponentByteZeroReadsZero) {
  for (const std::string& b : {Bytes({0xFF, 0xFF, 0xFF, 0x00}), Bytes({0x12, 0x34, 0x80, 0x00})}) {
    const float v = DecodeSingle(b);
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(std::signbit(v));
    EXPECT_EQ(EncodeSingle(v), Bytes({0, 0, 0, 0}));
  }
}

TEST(Single, BlankSingleReadsAsTinyPositiveThatRoundsToZero) {
  const float v = DecodeSingle("    ");
  EXPECT_GT(v, 0.0f);
  EXPECT_LT(v, 1e-20f);
  EXPECT_EQ(RoundCents(v), 0.0);
  EXPECT_EQ(EncodeSingle(v), "    ");  // a blank single survives a rewrite
}

TEST(Single, EndsOfTheMbfRange) {
  const std::string largest = Bytes({0xFF, 0xFF, 0x7F, 0xFF});
  const std::string smallest = Bytes({0x00, 0x00, 0x00, 0x01});
  EXPECT_EQ(DecodeSingle(largest), std::ldexp(16777215.0, 103));
  EXPECT_EQ(EncodeSingle(DecodeSingle(largest)), largest);
  EXPECT_EQ(DecodeSingle(smallest), std::ldexp(1.0, -128));
  EXPECT_EQ(EncodeSingle(DecodeSingle(smallest)), smallest);
  // Exponent bytes 1 and 2 lie in the float's subnormal range: values with
  // mantissas the subnormal can hold still come back exactly.
  for (const std::string& b : {Bytes({0x04, 0x00, 0x00, 0x01}), Bytes({0x02, 0x00, 0x40, 0x02}),
                               Bytes({0xFE, 0xFF, 0xFF, 0x02})})
    EXPECT_EQ(EncodeSingle(DecodeSingle(b)), b);
}

TEST(Single, OutsideTheRangeIsAnError) {
  const double limit = std::ldexp(1.0, 127) - std::ldexp(1.0, 102);  // halfway above the largest
  for (double v : {limit, -limit, 1e39, -1e39, 1e300, std::ldexp(1.0, -129), 1e-40,
                   std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(ToSingle(v), std::range_error) << v;
  for (float f : {std::numeric_limits<float>::max(), std::ldexp(1.0f, 127), -std::ldexp(1.0f, 127),
                  std::numeric_limits<float>::denorm_min(), std::ldexp(1.0f, -129),
                  std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    EXPECT_THROW(EncodeSingle(f), std::range_error) << f;
  // Just inside both ends.
  EXPECT_EQ(ToSingle(limit - std::ldexp(1.0, 80)), std::ldexp(16777215.0f, 103));
  EXPECT_EQ(ToSingle(std::ldexp(1.0, -128)), std::ldexp(1.0f, -128));
}

TEST(Single, ToSingleRoundsToNearestTiesToEven) {
  struct Row {
    double in;
    float out;
  } rows[] = {
      {16777217.0, 16777216.0f},  // tie, down to the even mantissa
      {16777219.0, 16777220.0f},  // tie, up to the even mantissa
      {16777217.5, 16777218.0f},
      {99999.99, 99999.9921875f},
      {-0.1, -0.1f},
      {0.0, 0.0f},
  };
  for (const auto& r : rows) EXPECT_EQ(ToSingle(r.in), r.out) << r.in;
}

// The cents below 131,072.00 by the exponent band of the single they fall
// in, from [2^-7, 2^-6), which holds 0.01 alone, to [2^16, 2^17): in each
// band the first and last three cents, where the spacing of the singles
// changes, and every 97th cent between them.
std::vector<std::pair<int, std::set<long long>>> CentsByBand() {
  std::vector<std::pair<int, std::set<long long>>> bands;
  for (int e = -7; e <= 16; ++e) {
    const auto first = static_cast<long long>(std::ceil(std::ldexp(100.0, e)));
    const auto last = static_cast<long long>(std::ceil(std::ldexp(100.0, e + 1))) - 1;
    std::set<long long> cents;
    for (long long k = 0; k < 3; ++k) {
      cents.insert(std::min(first + k, last));
      cents.insert(std::max(last - k, first));
    }
    for (long long c = first; c <= last; c += 97) cents.insert(c);
    bands.emplace_back(e, cents);
  }
  return bands;
}

TEST(Single, AmountsKeepTheirCentsBelow131072) {
  EXPECT_EQ(RoundCents(DecodeSingle(EncodeSingle(ToSingle(99999.99)))), 99999.99);
  EXPECT_EQ(DecodeSingle(EncodeSingle(ToSingle(0))), 0.0f);
  for (const auto& [exponent, cents] : CentsByBand()) {
    for (long long c : cents) {
      for (long long s : {c, -c}) {
        const double amount = static_cast<double>(s) / 100.0;
        const float f = ToSingle(amount);
        ASSERT_EQ(std::ilogb(f), exponent) << amount;  // the band is the one meant
        ASSERT_EQ(DecodeSingle(EncodeSingle(f)), f) << amount;
        ASSERT_EQ(RoundCents(f), RoundCents(amount)) << amount;
      }
    }
  }
  EXPECT_EQ(RoundCents(ToSingle(131071.99)), 131071.99);
  EXPECT_NE(RoundCents(ToSingle(131072.01)), 131072.01);  // the single's cents end here
}

TEST(Single, MatchesTheIeeeFieldsOverTheWholeNormalRange) {
  // Every normal float below 2^127, sampled: the MBF bytes are the IEEE
  // fields with the exponent moved up by two, and decode inverts encode.
  const std::uint32_t top = std::bit_cast<std::uint32_t>(std::ldexp(1.0f, 127));
  for (std::uint32_t bits = 0x00800000; bits < top; bits += 4099) {
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      const float f = std::bit_cast<float>(bits | sign);
      const std::string b = EncodeSingle(f);
      ASSERT_EQ(b, MbfFromIeee(f)) << f;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(DecodeSingle(b)), bits | sign) << f;
    }
  }
}

TEST(Single, WrongLengthIsAnError) {
  EXPECT_THROW(DecodeSingle("abc"), std::invalid_argument);
  EXPECT_THROW(DecodeInt16("abc"), std::invalid_argument);
}

TEST(Int16, LittleEndianTwosComplement) {
  struct Row {
    std::int16_t value;
    std::string bytes;
  } rows[] = {
      {0, Bytes({0x00, 0x00})},       {1, Bytes({0x01, 0x00})},
      {-1, Bytes({0xFF, 0xFF})},      {300, Bytes({0x2C, 0x01})},
      {32767, Bytes({0xFF, 0x7F})},   {-32768, Bytes({0x00, 0x80})},
      {38, Bytes({0x26, 0x00})},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(EncodeInt16(r.value), r.bytes) << r.value;
    EXPECT_EQ(DecodeInt16(r.bytes), r.value) << r.value;
  }
}

TEST(TextNumber, WrittenRightAlignedWithoutTheBlankThatDoesNotFitAndCutOnTheRight) {
  struct Row {
    int width;
    double value;
    const char* stored;
  } rows[] = {
      {9, 1234.5, "   1234.5"},  {9, 0, "        0"},       {9, 99999.99, " 99999.99"},
      {8, 9999.99, " 9999.99"},  {7, 999.99, " 999.99"},    {7, -3.1, "   -3.1"},
      {6, 0.05, "   .05"},       {6, 12, "    12"},         {7, 0.005, "    .01"},
      {8, -1234.567, "-1234.57"},
      // Only the blank of a value not below 0 is too many: dropped.
      {9, 100192.44, "100192.44"}, {9, 123456.78, "123456.78"}, {8, 10000.01, "10000.01"},
      {2, 12, "12"},             {4, 1234, "1234"},         {6, 125, "   125"},
      // The digits and sign do not fit: the text loses its rightmost characters.
      {9, 1234567.89, " 1234567."}, {8, -10000.01, "-10000.0"}, {2, 123, " 1"},
  };
  for (const auto& r : rows) {
    std::string field(static_cast<std::size_t>(r.width), 'x');
    PutNumber(field, r.value);
    EXPECT_EQ(field, r.stored) << r.value;
  }
  // Read back unchanged.
  EXPECT_EQ(ReadNumber("100192.44"), 100192.44);
}

TEST(Text, LeftAlignedPaddedAndCutOnTheRight) {
  struct Row {
    int width;
    const char* text;
    const char* stored;
  } rows[] = {
      {6, "ABC", "ABC   "}, {6, "1234567", "123456"}, {6, "", "      "},
      {4, "\x81\xE1", "\x81\xE1  "},  // code page 437 bytes pass through
  };
  for (const auto& r : rows) {
    std::string field(static_cast<std::size_t>(r.width), 'x');
    PutText(field, r.text);
    EXPECT_EQ(field, r.stored) << r.text;
  }
}

}  // namespace
}  // namespace payroll
