/*
 * Checks ktl_popcount32 against std::popcount on chosen words, and against known counts for low
 * runs and single bits.
 */
#include "ktl/ktl_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

TEST(KtlBits, CountsTheSetBitsOfAnyWord) {
  for (std::uint32_t v : {0u, 1u, 0x80000000u, 0xffffffffu, 0x55555555u, 0xaaaaaaaau, 0x0f0f0f0fu, 0x12345678u,
                          0xfffffffeu, 0x7fffffffu})
    EXPECT_EQ(ktl_popcount32(v), static_cast<unsigned>(std::popcount(v))) << std::hex << v;
  // Every low run and every single bit.
  for (unsigned n = 0; n < 32; ++n) {
    // Runs stop at 31 bits, since shifting a 32-bit one by 32 is undefined; the word list covers
    // 0xffffffff.
    EXPECT_EQ(ktl_popcount32((std::uint32_t{1} << n) - 1), n);
    EXPECT_EQ(ktl_popcount32(std::uint32_t{1} << n), 1u);
  }
  static_assert(ktl_popcount32(0xf00fu) == 8);
}
