/*
 * Checks overflow detection in GEN_MATH for int and 64-bit operands, and the exact arithmetic of
 * BIG_FRACTION, which stays in lowest terms with its sign on the numerator.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "gen/big_fraction.h"
#include "gen/gen_math.h"
#include "internal_error_catcher.h"

namespace {

TEST(GenMath, OverflowSetsTheFlagAndLeavesItOtherwise) {
  bool overflow = false;
  EXPECT_EQ(GEN_MATH::multiply_of(300, 400, &overflow), 120000);
  EXPECT_FALSE(overflow);
  // Both operands are int, so 2^16 * 2^16 = 2^32 is already too large.
  GEN_MATH::multiply_of(65536, 65536, &overflow);
  EXPECT_TRUE(overflow);
  EXPECT_EQ(GEN_MATH::add_of(1, 2, &overflow), 3);
  // The flag is sticky: callers may chain several operations and test it once, but must clear it
  // themselves first.
  EXPECT_TRUE(overflow) << "a later fit leaves the flag";

  // The first product is 2^48 and fits. The second is 2^63, one more than the 64-bit maximum, as
  // is the minimum times -1.
  struct CASE {
    std::int64_t a, b;
    bool multiply_overflows, add_overflows;
  } const cases[] = {
      {std::int64_t{65536} * 65536, 65536, false, false},
      {std::int64_t{1} << 32, std::int64_t{1} << 31, true, false},
      {std::numeric_limits<std::int64_t>::max(), 1, false, true},
      {std::numeric_limits<std::int64_t>::min(), -1, true, true},
  };
  for (CASE const& c : cases) {
    bool multiplied = false, added = false;
    GEN_MATH::multiply_of(c.a, c.b, &multiplied);
    GEN_MATH::add_of(c.a, c.b, &added);
    EXPECT_EQ(multiplied, c.multiply_overflows) << c.a << " * " << c.b;
    EXPECT_EQ(added, c.add_overflows) << c.a << " + " << c.b;
  }
  bool small = false;
  GEN_MATH::add_of(std::numeric_limits<int>::max(), 1, &small);
  EXPECT_TRUE(small);
}

TEST(BigFraction, StaysReducedThroughSumsAndQuotients) {
  BIG_FRACTION shift;
  EXPECT_EQ(shift, BIG_FRACTION(0, 1));
  shift = BIG_FRACTION(1, 8);
  // 1/8 + 1 = 9/8, and halving it gives 9/16.
  shift += BIG_FRACTION(1);
  shift /= 2;
  EXPECT_EQ(shift.get_numerator(), 9);
  EXPECT_EQ(shift.get_denominator(), 16);
  EXPECT_DOUBLE_EQ(shift.get_value(), 0.5625);
  // 9/16 * -4/3 = -36/48, which reduces to -3/4.
  shift /= BIG_FRACTION(-3, 4);
  EXPECT_EQ(shift, BIG_FRACTION(-3, 4)) << "9/16 over -3/4, the sign on the numerator";
  shift = 6;
  EXPECT_EQ(shift, BIG_FRACTION(12, 2));
}

TEST(BigFraction, ZeroDenominatorIsAnInternalError) {
  EXPECT_NE(INTERNAL_ERROR_TEXT(BIG_FRACTION(1, 0)), "");
  BIG_FRACTION value(1, 2);
  EXPECT_NE(INTERNAL_ERROR_TEXT(value /= 0), "");
  EXPECT_NE(INTERNAL_ERROR_TEXT(value /= BIG_FRACTION(0)), "");
}

}  // namespace
