/*
 * Pins the hash and equality policies for text, strings, pointers, numbers and enumerations to
 * exact values, since bucket positions and hence walk orders follow from them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ktl_hash_ops_sys.h"

namespace {

enum class COLOUR : unsigned { RED = 7, BLUE = 4000000000u };

TEST(KtlHashOps, StringHashOfKnownTexts) {
  EXPECT_EQ(ktl_string_hash(""), 0u);
  EXPECT_EQ(ktl_string_hash("a"), 97u);
  // The values fit h ^= (h << 5) + (h >> 2) + c. For "ab", h is 97 after the first letter, then 97
  // ^ (3104 + 24 + 98) = 3323.
  EXPECT_EQ(ktl_string_hash("ab"), 3323u);
  EXPECT_EQ(ktl_string_hash("abc"), 110586u);
}

TEST(KtlHashOps, BytesAbove127CountAsNegative) {
  // 0xFF is -1: 0 ^ (0 + 0 - 1) sets every bit.
  EXPECT_EQ(ktl_string_hash("\xff"), 0xFFFFFFFFu);
}

TEST(KtlHashOps, StdStringHashesEmbeddedNulsButTextStopsAtTheFirst) {
  std::string const with_nul("a\0b", 3);
  // The zero byte still mixes the hash, taking 97 to 3161 before the b is added.
  EXPECT_EQ(KTL_OPS<std::string>::hash(with_nul), 99009u);
  EXPECT_EQ(KTL_CSTR_OPS::hash(with_nul.c_str()), 97u);
  EXPECT_FALSE(KTL_OPS<std::string>::equal(with_nul, std::string("a")));
}

TEST(KtlHashOps, TextKeysCompareByContent) {
  char first[] = "clk";
  char second[] = "clk";
  EXPECT_TRUE(KTL_CSTR_OPS::equal(first, second));
  EXPECT_FALSE(KTL_OPS<char*>::equal(first, second));
}

TEST(KtlHashOps, PointerHashDropsLowThreeBitsAndKeepsLow32) {
  EXPECT_EQ(KTL_OPS<int*>::hash(reinterpret_cast<int*>(std::uintptr_t{0x1238})), 0x247u);
  EXPECT_EQ(KTL_OPS<int*>::hash(reinterpret_cast<int*>(std::uintptr_t{0x1239})), 0x247u);
  // Shifted right by three this is 0x1000000001, and the low 32 bits leave 1.
  EXPECT_EQ(KTL_OPS<int*>::hash(reinterpret_cast<int*>(std::uintptr_t{0x8000000008})), 1u);
}

TEST(KtlHashOps, NumbersAndEnumerationsHashToThemselves) {
  EXPECT_EQ(KTL_OPS<unsigned>::hash(12345u), 12345u);
  EXPECT_EQ(KTL_OPS<int>::hash(-1), 0xFFFFFFFFu);
  EXPECT_EQ(KTL_OPS<COLOUR>::hash(COLOUR::BLUE), 4000000000u);
}

}  // namespace
