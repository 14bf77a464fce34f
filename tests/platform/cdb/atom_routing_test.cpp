// Routing kept by a netlist for its output terms: set, replaced, cleared and compacted.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "cdb/cdb_atom_routing.h"

namespace {

using WORDS = std::vector<std::uint32_t>;

WORDS counting(std::uint32_t size, std::uint32_t from) {
  WORDS words(size);
  std::iota(words.begin(), words.end(), from);
  return words;
}

TEST(AtomRouting, AnEmptyRoutingIsToldFromNone) {
  CDB_ATOM_ROUTING_STORE store;
  EXPECT_FALSE(store.get(0));
  std::uint32_t const slot = store.set(0, WORDS{});
  ASSERT_NE(slot, 0u);
  EXPECT_TRUE(store.get(slot));
  EXPECT_TRUE(store.get(slot).empty());
}

// Growing, shrinking and freeing routings keep every other routing as it was, and a
// freed slot goes to the next routing.
TEST(AtomRouting, ReplacedAndClearedRoutingsLeaveTheOthersAlone) {
  CDB_ATOM_ROUTING_STORE store;
  std::uint32_t const a = store.set(0, counting(3, 10));
  std::uint32_t const b = store.set(0, counting(2, 20));
  EXPECT_EQ(store.set(a, counting(40000, 100)), a);  // larger than a chunk
  EXPECT_EQ(store.set(b, counting(1, 7)), b);
  EXPECT_EQ(store.get(a).to_vector(), counting(40000, 100));
  EXPECT_EQ(store.get(b).to_vector(), counting(1, 7));
  store.clear(a);
  EXPECT_EQ(store.set(0, counting(5, 1)), a);
  EXPECT_EQ(store.get(a).to_vector(), counting(5, 1));
  EXPECT_EQ(store.get(b).to_vector(), counting(1, 7));
}

// A router rewriting every routing many times over: what is kept stays right and the
// room taken stays bounded (dead elements are compacted away).
TEST(AtomRouting, ChurnKeepsEveryRoutingRight) {
  CDB_ATOM_ROUTING_STORE store;
  std::vector<std::uint32_t> slots;
  for (std::uint32_t i = 0; i < 1000; ++i) slots.push_back(store.set(0, counting(1 + i % 7, i)));
  for (std::uint32_t round = 1; round <= 50; ++round)
    for (std::uint32_t i = 0; i < slots.size(); ++i) store.set(slots[i], counting(1 + (i + round) % 9, round * i));
  std::uint64_t live = 0;
  for (std::uint32_t i = 0; i < slots.size(); ++i) {
    ASSERT_EQ(store.get(slots[i]).to_vector(), counting(1 + (i + 50) % 9, 50 * i)) << i;
    live += store.get(slots[i]).size();
  }
  EXPECT_LE(store.words_held(), 2 * live + 2 * 16384);
}

}  // namespace
