/*
 * Exercises a hash table that has no storage until a key is first inserted, then follows it
 * through growth, erasure, reuse of slots, copying and moving. The table is observed through its
 * size and capacity and by walking it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ktl_dense_hash_sys.h"

namespace {

using TABLE = KTL::DENSE_HASH<std::uint32_t, std::uint64_t>;

TEST(KtlDenseHash, AllocatesOnFirstInsertion) {
  TABLE table;
  EXPECT_EQ(table.capacity(), 0u);
  EXPECT_FALSE(table.exists(3));
  EXPECT_TRUE(table.begin() == table.end());
  EXPECT_EQ(table[3], 0u);
  EXPECT_EQ(table.capacity(), TABLE::MIN_CAPACITY);
  auto [it, inserted] = table.insert(3, 9);
  EXPECT_FALSE(inserted);
  EXPECT_EQ(it->second, 0u);
}

TEST(KtlDenseHash, HoldsManyKeysAndFindsEachOnce) {
  TABLE table;
  // The keys are multiples of 1024, so their low ten bits are all zero; a table that picked slots
  // by those bits alone would pile them up.
  for (std::uint32_t k = 0; k < 100000; ++k) table[k * 1024] = k;
  EXPECT_EQ(table.size(), 100000u);
  // At most three quarters of the slots may be in use, written without a division.
  EXPECT_LE(std::uint64_t{table.size()} * 4, std::uint64_t{table.capacity()} * 3);
  for (std::uint32_t k = 0; k < 100000; k += 2) EXPECT_TRUE(table.erase(k * 1024));
  std::uint64_t sum = 0;
  for (auto const& [key, value] : table) {
    EXPECT_EQ(key, value * 1024);
    sum += value;
  }
  EXPECT_EQ(sum, 2500000000u);  // the odd numbers below 100000
  EXPECT_FALSE(table.exists(0));
  EXPECT_EQ(table.find(1024)->second, 1u);
}

TEST(KtlDenseHash, ErasedSlotsAreReusedWithoutGrowth) {
  TABLE table;
  for (std::uint32_t k = 0; k < 4; ++k) table[k] = k;
  // At most five keys are present at once, so 10000 rounds stay within 16 slots only if erased
  // slots become usable again.
  for (std::uint32_t round = 0; round < 10000; ++round) {
    table[100 + round] = round;
    EXPECT_TRUE(table.erase(100 + round));
  }
  EXPECT_EQ(table.size(), 4u);
  EXPECT_LE(table.capacity(), 16u);
}

TEST(KtlDenseHash, CopyIsIndependent) {
  TABLE table;
  table[1] = 10;
  TABLE copy = table;
  copy[1] = 11;
  copy[2] = 12;
  EXPECT_EQ(table[1], 10u);
  EXPECT_EQ(table.size(), 1u);
  TABLE moved = std::move(copy);
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_EQ(copy.capacity(), 0u);  // NOLINT: a moved-from table is empty and usable
  copy[5] = 1;
  EXPECT_EQ(copy.size(), 1u);
}

}  // namespace
