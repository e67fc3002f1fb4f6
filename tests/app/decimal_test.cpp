/*
 * Pins down which texts parseDecimal turns into a double and which it refuses with an empty
 * optional. One table pairs accepted spellings with the exact value expected; the other lists
 * texts that must give nothing.
 */
#include "app/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace gunsim {
namespace {

struct Written {
  std::string_view text;
  double value;
};

TEST(DecimalTest, ReadsEveryWayANumberIsWrittenToTheNearestDouble) {
  const Written cases[] = {
      {"0.02", 0.02},
      {"-3", -3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e-3", 1e-3},
      {"2.5E2", 250.0},
      {"-0", -0.0},
      {"0.1", 0.1},
      {"1e9", 1e9},
      {"007", 7.0},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
  };
  for (const Written& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = parseDecimal(c.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
    // `-0.0 == 0.0` is true, so the sign bit is what shows that "-0" kept its minus.
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value));
  }
  // NaN equals nothing, itself included, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isinf(*parseDecimal("inf")));
  EXPECT_TRUE(std::isnan(*parseDecimal("nan")));
}

TEST(DecimalTest, RefusesWhatIsNotOneWholeDecimalNumber) {
  // 1e400 is well formed but beyond the largest double, and is refused rather than read as
  // infinity. The last entry gives its length as 3 so that the NUL inside it does not end the
  // text; its literal is in two pieces because `\02` would be one octal escape.
  const std::string_view refused[] = {"",
                                      " 1",
                                      "1 ",
                                      "+1",
                                      "-",
                                      "--1",
                                      "- 1",
                                      "0x10",
                                      "-0X1p3",
                                      "1e",
                                      "1,5",
                                      "1.2.3",
                                      "e5",
                                      "one",
                                      "1e400",
                                      "-1e400",
                                      std::string_view("1\0"
                                                       "2",
                                                       3)};
  for (std::string_view text : refused) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseDecimal(text).has_value());
  }
}

}  // namespace
}  // namespace gunsim
