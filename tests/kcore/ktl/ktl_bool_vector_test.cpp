/*
 * Checks a bit vector kept in 32-bit words, and a lighter one that holds up to 64 bits inline. The
 * tests resize, fill and combine vectors and then look at single bits, whole words and the
 * capacity in words. Much of this guards one rule: bits beyond the size stay zero, so that
 * counting, comparing and growing again give the right answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"

namespace {

TEST(KtlBoolVector, GrowingWithTrueSetsExactlyTheNewBits) {
  KTL_BOOL_VECTOR bits(5);
  bits.set(1);
  bits.resize(40, true);
  // The text begins with bit 39: 35 ones for the new bits 39 to 5, then 00010 for the old five, of
  // which bit 1 was set.
  EXPECT_EQ(bits.to_string(), std::string(35, '1') + "00010");
  // Word 1 holds bits 32 to 39, and its upper 24 bits stay clear.
  EXPECT_EQ(bits.word(1), 0xFFu);
  EXPECT_EQ(bits.capacity(), 2u);
}

TEST(KtlBoolVector, ShrinkingClearsTheDroppedBits) {
  KTL_BOOL_VECTOR bits(40, true);
  bits.resize(10);
  // Shrinking keeps the storage. Growing back to 40 must then not bring old ones to light, so the
  // count stays at 10, the low bits 0x3FF.
  EXPECT_EQ(bits.capacity(), 2u);
  bits.resize(40, false);
  EXPECT_EQ(bits.count(), 10u);
  EXPECT_EQ(bits.word(0), 0x3FFu);
  EXPECT_EQ(bits.word(1), 0u);
}

TEST(KtlBoolVector, GrowthAllocatesExactlyTheWordsNeeded) {
  KTL_BOOL_VECTOR bits;
  bits.resize(33);
  EXPECT_EQ(bits.capacity(), 2u);
  bits.resize(64);
  EXPECT_EQ(bits.capacity(), 2u);
  bits.resize(65);
  // 65 bits need a third word, and the capacity becomes 3 rather than being doubled to 4.
  EXPECT_EQ(bits.capacity(), 3u);
  bits.clear();
  EXPECT_EQ(bits.size(), 0u);
  EXPECT_EQ(bits.capacity(), 0u);
  // clear also gives up the storage, unlike shrinking with resize.
  EXPECT_EQ(bits.words(), nullptr);
}

TEST(KtlBoolVector, TextShowsTheHighestBitFirst) {
  KTL_BOOL_VECTOR bits(3);
  bits.set(0);
  EXPECT_EQ(bits.to_string(), "001");
  EXPECT_EQ(KTL_BOOL_VECTOR().to_string(), "");
}

TEST(KtlBoolVector, FillingEveryBitClearsThePastTheEndBits) {
  KTL_BOOL_VECTOR word(32);
  // The range ends exactly at a word's edge, where a mask built by shifting a 32-bit value by 32
  // would be undefined.
  word.assign(0, 31, true);
  EXPECT_EQ(word.word(0), 0xFFFFFFFFu);
  KTL_BOOL_VECTOR two_words(33);
  two_words.assign(0, 32, true);
  // Only bit 32 is in use in the second word, so the other 31 bits have to stay zero.
  EXPECT_EQ(two_words.word(1), 1u);
  two_words.assign(0, 32, false);
  EXPECT_TRUE(two_words.none());
}

// Both ends belong to the range, so last must be below size.
struct RANGE_CASE {
  unsigned size;
  unsigned first;
  unsigned last;
};

class KtlBoolVectorAssign : public testing::TestWithParam<RANGE_CASE> {};

TEST_P(KtlBoolVectorAssign, SetsAndClearsExactlyTheRange) {
  RANGE_CASE const c = GetParam();
  KTL_BOOL_VECTOR ones(c.size);
  ones.assign(c.first, c.last, true);
  KTL_BOOL_VECTOR zeros(c.size, true);
  zeros.assign(c.first, c.last, false);
  // Looking at every bit also catches changes outside the range.
  for (unsigned i = 0; i < c.size; ++i) {
    bool const inside = c.first <= i && i <= c.last;
    EXPECT_EQ(ones.get(i), inside) << i;
    EXPECT_EQ(zeros.get(i), !inside) << i;
  }
}

// The ranges lie within one word, cross from bit 31 to 32, span the full middle word 32 to 63,
// stop short of either end, fill exactly the second word, and cover a vector of one bit.
INSTANTIATE_TEST_SUITE_P(Ranges, KtlBoolVectorAssign,
                         testing::Values(RANGE_CASE{40, 3, 5}, RANGE_CASE{40, 30, 33}, RANGE_CASE{96, 10, 80},
                                         RANGE_CASE{40, 0, 38}, RANGE_CASE{40, 1, 39}, RANGE_CASE{64, 32, 63},
                                         RANGE_CASE{1, 0, 0}));

TEST(KtlBoolVector, EqualityNeedsTheSameSize) {
  KTL_BOOL_VECTOR shorter(3);
  KTL_BOOL_VECTOR longer(4);
  EXPECT_FALSE(shorter == longer);
  KTL_BOOL_VECTOR copy = longer;
  EXPECT_TRUE(copy == longer);
  copy.set(2);
  EXPECT_FALSE(copy == longer);
  longer.resize(100);
  longer.resize(4);  // spare capacity holds no stray bits
  copy.set(2, false);
  EXPECT_TRUE(copy == longer);
}

TEST(KtlBoolVector, CombinesVectorsOfOneSize) {
  KTL_BOOL_VECTOR flags(93);
  KTL_BOOL_VECTOR other(93);
  flags.set(9);
  other.set(21);
  other.set(9);
  EXPECT_TRUE(flags.intersects(other));
  // Bit 9 is in both vectors and 21 in one, so the union counts 2. Subtracting other clears both,
  // and bit 92, absent from other, does not survive the &=.
  flags |= other;
  EXPECT_EQ(flags.count(), 2u);
  flags.subtract(other);
  EXPECT_TRUE(flags.none());
  flags.set(92);
  flags &= other;
  EXPECT_TRUE(flags.none());
}

TEST(KtlBoolVector, MisuseIsAnInternalError) {
  KTL_BOOL_VECTOR bits(8);
  // With 8 bits the last valid index is 7, so 8 is refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(bits.assign(4, 8, true)), "first <= last && last < m_size");
  KTL_BOOL_VECTOR other(9);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(bits |= other), "m_size == other.m_size");
}

TEST(KtlBoolVectorLite, Keeps64BitsInlineAndMoreInAnArray) {
  KTL_BOOL_VECTOR_LITE inline_bits(64);
  EXPECT_TRUE(inline_bits.is_inline());
  inline_bits._set(63, true);
  EXPECT_TRUE(inline_bits.get(63));
  // One bit more than 64 changes the storage, so the same calls are tried on both forms.
  KTL_BOOL_VECTOR_LITE wide(65);
  EXPECT_FALSE(wide.is_inline());
  wide._set(64, true);
  wide._set(0, true);
  wide._set(0, false);
  EXPECT_TRUE(wide.get(64));
  EXPECT_FALSE(wide.get(0));
  KTL_BOOL_VECTOR_LITE copy = wide;
  // Clearing the bit in the copy must leave the original set, which shows that the array is not
  // shared.
  copy._set(64, false);
  EXPECT_TRUE(wide.get(64));
  KTL_BOOL_VECTOR_LITE moved = std::move(copy);
  EXPECT_EQ(moved.size(), 65u);
  EXPECT_FALSE(moved.get(64));
}

TEST(KtlBoolVectorLite, StartsWithTheFillValue) {
  // 70 bits test the fill in the array form, 5 bits in the inline form.
  KTL_BOOL_VECTOR_LITE ones(70, true);
  for (unsigned i = 0; i < 70; ++i) EXPECT_TRUE(ones.get(i)) << i;
  KTL_BOOL_VECTOR_LITE few(5, true);
  EXPECT_TRUE(few.get(4));
}

}  // namespace
