/*
 * Checks that times, frequencies and data rates are held as exact fractions, so that arithmetic,
 * comparison and unit conversion lose nothing until a value is rounded for printing or for a
 * picosecond delay. Values are built from numbers or texts, combined, and compared with a value
 * reached another way, often in another unit. The last test carries the same exactness over to
 * BIG_FREQUENCY, which is built from a period in picoseconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "acf/big_time.h"
#include "hdb/big_frequency.h"
#include "internal_error_catcher.h"

namespace {

using UNIT = BIG_TIME::TIME_UNIT;

BIG_TIME ns(double amount) { return BIG_TIME(amount, ACF_TIME_UNIT_NS); }
BIG_TIME mhz(std::int64_t amount) { return BIG_TIME(amount, ACF_TIME_UNIT_MHZ); }

// In binary floating point 0.1 * 3 differs from 0.3, so equality here needs the amount taken as
// the decimal it prints as. Dividing 100 MHz by 3 has no finite decimal either, and multiplying
// back restores it just because a fraction is kept. Dividing two values gives a whole number: 100
// / 30 is 3, with remainder 10 MHz.
TEST(BigTimeExact, ArithmeticKeepsDecimalsExact) {
  EXPECT_EQ(ns(0.1) * 3, ns(0.3));
  EXPECT_NE(ns(0.1) * 3, ns(0.30000001));
  EXPECT_EQ(ns(1) + BIG_TIME(500, ACF_TIME_UNIT_PS), ns(1.5));
  EXPECT_EQ(mhz(100) / 3 * 3, mhz(100));
  EXPECT_EQ(mhz(100) / mhz(30), 3);
  EXPECT_EQ(mhz(100) % mhz(30), mhz(10));
  EXPECT_EQ(mhz(-100) / mhz(30), -3) << "truncated toward zero";
  EXPECT_EQ(ns(1) - BIG_TIME(1500, ACF_TIME_UNIT_PS), -BIG_TIME(0.5, ACF_TIME_UNIT_NS));
  EXPECT_EQ((ns(1) + BIG_TIME(500, ACF_TIME_UNIT_PS)).get_unit(), ACF_TIME_UNIT_NS) << "the left operand's unit";
  EXPECT_EQ(BIG_TIME(100.00001, ACF_TIME_UNIT_MHZ), BIG_TIME(100000010, ACF_TIME_UNIT_HZ));
  EXPECT_EQ(BIG_TIME(CGA_TIME_VALUE{0.1, ACF_TIME_UNIT_NS}), BIG_TIME(100, ACF_TIME_UNIT_PS));
}

// Unit 0 marks a plain number, which is valid, unlike a default-built value. It adapts to its
// partner: 5 beside 1 MHz means 5 Hz, and 100 MHz % 3 is 100,000,000 % 3 = 1 Hz. With no partner,
// a conversion to a delay takes it as picoseconds, rounding 3333.5 up to 3334.
TEST(BigTimeExact, PlainNumbersTakeTheOtherOperandsBaseUnit) {
  BIG_TIME const zero(0, 0);
  EXPECT_TRUE(zero.is_valid());
  for (UNIT unit : {ACF_TIME_UNIT_FS, ACF_TIME_UNIT_S, ACF_TIME_UNIT_HZ, ACF_TIME_UNIT_GHZ, ACF_TIME_UNIT_MBPS}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(zero, BIG_TIME(0, unit));
  }
  EXPECT_EQ(ns(1) + BIG_TIME(500, 0), ns(1.5)) << "picoseconds beside a time";
  EXPECT_EQ(mhz(1) + BIG_TIME(5, 0), BIG_TIME(1000005, ACF_TIME_UNIT_HZ)) << "hertz beside a frequency";
  EXPECT_EQ(BIG_TIME(0, 0) + BIG_TIME(5, ACF_TIME_UNIT_MBPS), BIG_TIME(5, ACF_TIME_UNIT_MBPS));
  EXPECT_EQ((BIG_TIME(0, 0) + ns(2)).get_unit(), ACF_TIME_UNIT_NS);
  EXPECT_EQ(mhz(100) % BIG_TIME(3, 0), BIG_TIME(1, ACF_TIME_UNIT_HZ));
  EXPECT_EQ(BIG_TIME(3333.5, 0).convert_to_tsm_delay(), 3334);
  EXPECT_FALSE(BIG_TIME().is_valid());
  EXPECT_LT(BIG_TIME(), zero) << "an invalid value orders first";
}

// Within a kind the sizes decide, down to 1 fs in 1 ns. Across kinds the kind alone decides, so 5
// s sorts before 1 Hz and mixed values still have a defined order.
TEST(BigTimeExact, ComparisonsAreExactWithinAKindAndOrderKinds) {
  EXPECT_LT(ns(1), BIG_TIME(1000001, ACF_TIME_UNIT_FS));
  EXPECT_LE(ns(1), BIG_TIME(1000, ACF_TIME_UNIT_PS));
  EXPECT_GT(BIG_TIME(1, ACF_TIME_UNIT_GHZ), BIG_TIME(999999999, ACF_TIME_UNIT_HZ));
  EXPECT_GE(BIG_TIME(6250, ACF_TIME_UNIT_MBPS), BIG_TIME(6250000000, ACF_TIME_UNIT_BPS));
  EXPECT_LT(BIG_TIME(5, ACF_TIME_UNIT_S), BIG_TIME(1, ACF_TIME_UNIT_HZ)) << "times before frequencies";
  EXPECT_LT(BIG_TIME(5, ACF_TIME_UNIT_GHZ), BIG_TIME(1, ACF_TIME_UNIT_BPS)) << "frequencies before rates";
  EXPECT_NE(BIG_TIME(1, ACF_TIME_UNIT_HZ), BIG_TIME(1, ACF_TIME_UNIT_BPS));
}

// Printing may cross between a time and a frequency through the reciprocal: 10000 ps prints as 100
// MHz, and 250 MHz as 4 ns. With fixed false, trailing zeros are dropped. Rounding goes away from
// zero at a half and carries over, so 0.9996 ns at three digits is 1.000. Where no conversion
// exists, as from a frequency to a rate or from 0 ns to MHz, the text is empty.
TEST(BigTimeExact, TextsInAUnitWithPrecision) {
  struct CASE {
    BIG_TIME value;
    UNIT unit;
    int precision;
    bool fixed;
    char const* text;
    char const* without_unit;
  } const cases[] = {
      {BIG_TIME(10000, 0), ACF_TIME_UNIT_MHZ, 2, true, "100.00 MHz", "100.00"},
      {BIG_TIME(10000, 0), ACF_TIME_UNIT_MHZ, 1, true, "100.0 MHz", "100.0"},
      {BIG_TIME(10000, 0), ACF_TIME_UNIT_MHZ, 2, false, "100 MHz", "100"},
      {BIG_TIME("1.5 ns"), ACF_TIME_UNIT_NS, 10, false, "1.5 ns", "1.5"},
      {BIG_TIME("250 MHz"), ACF_TIME_UNIT_NS, 3, true, "4.000 ns", "4.000"},
      {mhz(100) / 3, ACF_TIME_UNIT_MHZ, 12, true, "33.333333333333 MHz", "33.333333333333"},
      {mhz(200) / 3, ACF_TIME_UNIT_MHZ, 2, true, "66.67 MHz", "66.67"},
      {BIG_TIME("-2.5 ps"), ACF_TIME_UNIT_PS, 0, true, "-3 ps", "-3"},
      {BIG_TIME("0.9996 ns"), ACF_TIME_UNIT_NS, 3, true, "1.000 ns", "1.000"},
      {BIG_TIME("3125 MHz"), ACF_TIME_UNIT_MBPS, 2, true, "", ""},
      {BIG_TIME("0 ns"), ACF_TIME_UNIT_MHZ, 2, true, "", ""},
      {BIG_TIME(), ACF_TIME_UNIT_NS, 2, true, "", ""},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.to_string(c.unit, c.precision, c.fixed), c.text);
    EXPECT_EQ(c.value.to_string_without_unit(c.unit, c.precision, c.fixed), c.without_unit);
  }
  EXPECT_EQ(BIG_TIME("100.5 MHz").to_string(2), "100.50 MHz");
  EXPECT_EQ(ns(0.1).to_string(), "0.1 ns");
}

// The digits reach one smallest step per kind: 1 fs for times, a millionth of a hertz for
// frequencies and 1 bps for rates. Nanoseconds therefore need 6 digits and megahertz 12.
TEST(BigTimeExact, MaximumPrecisionShowsTheFinestStep) {
  struct CASE {
    UNIT unit;
    int precision;
  } const cases[] = {
      {ACF_TIME_UNIT_FS, 0},  {ACF_TIME_UNIT_PS, 3},  {ACF_TIME_UNIT_NS, 6},   {ACF_TIME_UNIT_US, 9},
      {ACF_TIME_UNIT_MS, 12}, {ACF_TIME_UNIT_S, 15},  {ACF_TIME_UNIT_HZ, 6},   {ACF_TIME_UNIT_KHZ, 9},
      {ACF_TIME_UNIT_MHZ, 12}, {ACF_TIME_UNIT_GHZ, 15}, {ACF_TIME_UNIT_BPS, 0}, {ACF_TIME_UNIT_MBPS, 6},
      {ACF_TIME_UNIT_NONE, 0},
  };
  for (CASE const& c : cases) EXPECT_EQ(BIG_TIME::get_max_precision_for(c.unit), c.precision) << c.unit;
}

TEST(BigTimeExact, ConversionThroughTextInAnotherUnitRoundTrips) {
  BIG_TIME const value(100000010, ACF_TIME_UNIT_HZ);
  std::string const text = value.to_string(ACF_TIME_UNIT_MHZ, BIG_TIME::get_max_precision_for(ACF_TIME_UNIT_MHZ), true);
  EXPECT_EQ(text, "100.000010000000 MHz");
  // The second argument says whether the text may name a unit. With false, "10" is a plain number
  // and "10 ns" is invalid.
  BIG_TIME const read(text, true);
  EXPECT_EQ(read.get_unit(), ACF_TIME_UNIT_MHZ);
  EXPECT_EQ(read, value);
  EXPECT_FALSE(BIG_TIME("10 ns", false).is_valid()) << "no unit allowed";
  EXPECT_EQ(BIG_TIME("10", false), BIG_TIME(10, 0));
}

TEST(BigTimeExact, ARawStringReadsBackAsTheSameAmountAndUnit) {
  // The unit list is generated from the .def file through the two macros, so a unit added there is
  // covered here as well.
  UNIT const units[] = {
#define ACF_TIME_UNIT(number, NAME, text, scale) ACF_TIME_UNIT_##NAME,
#define ACF_RATE_UNIT(number, NAME, text, bits_per_second) ACF_TIME_UNIT_##NAME,
#include "acf_time_units.def"
  };
  // Includes amounts beyond the other formats: 1e-9 fs is finer than the maximum precision shows,
  // and 3e20 is larger than a 64-bit integer holds.
  double const amounts[] = {2.5, 0, -7, 0.000001, 123456789.125, 1e-9, 3e20};
  for (UNIT const unit : units) {
    for (double const amount : amounts) {
      BIG_TIME const value(amount, unit);
      BIG_TIME const read(value.to_raw_string(), true);
      EXPECT_EQ(read.get_unit(), unit) << value.to_raw_string();
      EXPECT_EQ(read, value) << value.to_raw_string();
    }
  }
  BIG_TIME const eighth = mhz(100) / 8;
  EXPECT_EQ(eighth.to_raw_string(), "12.5 MHz");
  EXPECT_EQ(BIG_TIME(eighth.to_raw_string(), true), eighth);
  EXPECT_EQ(BIG_TIME().to_raw_string(), "");
  EXPECT_FALSE(BIG_TIME(BIG_TIME().to_raw_string(), true).is_valid());
}

TEST(BigTimeExact, ATimeAtItsUnitsMaximumPrecisionReadsBack) {
  std::string const text = ns(2.5).to_string(ACF_TIME_UNIT_NS, BIG_TIME::get_max_precision_for(ACF_TIME_UNIT_NS), true);
  BIG_TIME const read(text, true);
  EXPECT_EQ(read.get_unit(), ACF_TIME_UNIT_NS);
  EXPECT_EQ(read, ns(2.5)) << text;
}

// The first two divisors bring the denominator to about 3e18, which still fits 64 bits; the last
// takes it to about 3e27. Nothing cancels, so the fraction can't be kept and has to be reported,
// not rounded.
TEST(BigTimeExact, MisuseIsAnInternalError) {
  EXPECT_NE(INTERNAL_ERROR_TEXT(ns(1) + mhz(1)), "");
  EXPECT_NE(INTERNAL_ERROR_TEXT(ns(1) / 0), "");
  EXPECT_NE(INTERNAL_ERROR_TEXT(ns(1) / BIG_TIME(0, ACF_TIME_UNIT_PS)), "");
  EXPECT_NE(INTERNAL_ERROR_TEXT(BIG_TIME(1, ACF_TIME_UNIT_FS) / 3 / 1'000'000'007 / 1'000'000'009 / 1'000'000'021), "")
      << "a denominator beyond 64 bits";
}

}  // namespace

namespace {

// A period of 3000 ps is 333.33... MHz, so getting it back after * 7 / 7 needs the exact fraction.
// Doubling the frequency halves the period to 1500 ps. A period of 0 has no reciprocal and is
// invalid.
TEST(BigFrequency, IsTheExactReciprocalOfAPeriod) {
  BIG_FREQUENCY const frequency(10000);
  EXPECT_TRUE(frequency.is_valid());
  EXPECT_EQ(frequency.get_value(), BIG_TIME(100, ACF_TIME_UNIT_MHZ));
  EXPECT_DOUBLE_EQ(frequency.get_hertz(), 1e8);
  EXPECT_FALSE(BIG_FREQUENCY(0).is_valid());
  EXPECT_FALSE(BIG_FREQUENCY().is_valid());
  EXPECT_EQ(BIG_FREQUENCY(3000) * 7 / 7, BIG_FREQUENCY(3000));
  EXPECT_EQ(BIG_FREQUENCY(3000) * 2, BIG_FREQUENCY(1500));
  EXPECT_NE(BIG_FREQUENCY(3000), BIG_FREQUENCY(3001));
}

}  // namespace
