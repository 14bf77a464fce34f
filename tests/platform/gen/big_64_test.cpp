// Texts of 64-bit values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gen/big_64.h"

namespace {

// The format is a minimum width: a leading 0 pads with zeros, otherwise blanks are used, so "6"
// turns abc into three blanks and abc. A longer value is not cut, as 123456 under "04" shows.
TEST(Big64Text, HexadecimalDigitsPaddedToTheWidth) {
  struct CASE {
    std::uint64_t value;
    char const* format;
    char const* expected;
  };
  CASE const cases[] = {
      {0x1f, "016", "000000000000001f"},
      {0, "016", "0000000000000000"},
      {0xFFFFFFFFFFFFFFFFull, "016", "ffffffffffffffff"},
      {0xabc, "6", "   abc"},
      {0x123456, "04", "123456"},
      {0x5, "", "5"},
  };
  for (CASE const& c : cases) {
    std::string text;
    ASSERT_TRUE(big_64_to_string(c.value, c.format, BIG_64_RADIX_HEXADECIMAL, &text)) << c.format;
    EXPECT_EQ(text, c.expected);
  }
}

// The output is written only on success, so a caller's earlier text survives a false return.
TEST(Big64Text, AnUnknownRadixOrFormatLeavesTheTextAlone) {
  std::string text = "kept";
  EXPECT_FALSE(big_64_to_string(1, "016", 3, &text));
  EXPECT_FALSE(big_64_to_string(1, "x16", BIG_64_RADIX_HEXADECIMAL, &text));
  EXPECT_FALSE(big_64_to_string(1, nullptr, BIG_64_RADIX_HEXADECIMAL, &text));
  EXPECT_EQ(text, "kept");
}

}  // namespace
