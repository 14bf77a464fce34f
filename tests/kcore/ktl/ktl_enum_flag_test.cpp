/*
 * Tests a set of enumerators stored as bits in 32-bit words: where each flag lies, how sets
 * combine, and how a bit vector of another size is fitted to the set's fixed 93 bits.
 */
#include <gtest/gtest.h>

#include "ktl_enum_flag_sys.h"

namespace {

enum FLAG : unsigned { FLAG_A = 0, FLAG_B = 31, FLAG_C = 32, FLAG_LAST = 92 };
using FLAGS = KTL_ENUM_FLAG<FLAG, 93>;

TEST(KtlEnumFlag, FlagsSitInThirtyTwoBitWords) {
  FLAGS flags{FLAG_B, FLAG_C, FLAG_LAST};
  ASSERT_EQ(flags.size(), 93u);
  ASSERT_EQ(flags.word_count(), 3u);
  EXPECT_EQ(flags.word(0), 0x80000000u);
  EXPECT_EQ(flags.word(1), 0x1u);
  // 92 = 2 * 32 + 28, so the last flag is bit 28 of the third word.
  EXPECT_EQ(flags.word(2), 1u << 28);
  EXPECT_TRUE(flags.test(FLAG_C));
  EXPECT_FALSE(flags[FLAG_A]);
  flags.clear(FLAG_C);
  EXPECT_FALSE(flags.test(FLAG_C));
  flags.reset();
  EXPECT_TRUE(flags.none());
  EXPECT_EQ(flags.size(), 93u);
}

TEST(KtlEnumFlag, SetsCombineAndTestAnyOfAnother) {
  FLAGS const ab{FLAG_A, FLAG_B};
  FLAGS const bc{FLAG_B, FLAG_C};
  EXPECT_EQ(ab | bc, (FLAGS{FLAG_A, FLAG_B, FLAG_C}));
  EXPECT_EQ(ab & bc, FLAGS{FLAG_B});
  FLAGS left = ab;
  EXPECT_EQ(left.clear(bc), FLAGS{FLAG_A});
  EXPECT_TRUE(ab.test_any(bc));
  EXPECT_FALSE(FLAGS{FLAG_A}.test_any(FLAGS{FLAG_LAST}));
}

TEST(KtlEnumFlag, ABitVectorOfAnotherSizeIsFittedToTheSet) {
  KTL_BOOL_VECTOR stored(100);
  stored.set(5);
  // Bit 95 would still fit into the third word, which spans 64 to 95, but it lies past the 93
  // flags and must be dropped, leaving a count of 1.
  stored.set(95);
  FLAGS const flags(stored);
  EXPECT_EQ(flags.size(), 93u);
  EXPECT_EQ(flags.count(), 1u);
  EXPECT_EQ(FLAGS(KTL_BOOL_VECTOR(3)), FLAGS{});
}

}  // namespace
