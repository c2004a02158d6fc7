// The JSON the tools write.
#include <gtest/gtest.h>

#include <limits>

#include "frame/json.h"

namespace payroll {
namespace {

TEST(Json, StringsNumbersAndLists) {
  EXPECT_EQ(JsonString("a\"b\\c\n\r\t\x01\x7F" "é"), "\"a\\\"b\\\\c\\n\\r\\t\\u0001\\u007fé\"");
  EXPECT_EQ(JsonText("PE\xA5" "A \xC9\xCD\xBB"), "\"PEÑA ╔═╗\"");
  EXPECT_EQ(JsonTextList({}), "[]");
  EXPECT_EQ(JsonTextList({"a", "\x90"}), "[\"a\",\"É\"]");
  EXPECT_EQ(JsonNumber(1234.5), "1234.5");
  EXPECT_EQ(JsonNumber(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(JsonNumber(-0.0), "0");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(JsonNumber(0.1F), "0.1");  // the single's shortest form, not the double's
}

}  // namespace
}  // namespace payroll
