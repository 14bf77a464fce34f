/*
 * Tests the chained hash map: when it grows, the order in which it is walked, and what happens to
 * entries on erasing, copying and moving. New entries go to the head of their bucket's chain and
 * walks go by bucket index, so the expected key lists follow from the remainders by 61 or 97.
 * Growth relinks nodes in place, which keeps references to values valid.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ktl_hash_sys.h"

namespace {

template <class MAP>
std::vector<typename MAP::key_type> keys_in_walk_order(MAP const& map) {
  std::vector<typename MAP::key_type> keys;
  for (auto const& entry : map) keys.push_back(entry.first);
  return keys;
}

TEST(KtlHash, Keeps61BucketsUpTo51EntriesAndGrowsAtThe52nd) {
  KTL_HASH<unsigned, int> map;
  EXPECT_EQ(map.bucket_count(), 61u);
  for (unsigned k = 0; k < 51; ++k) map[k] = 1;
  EXPECT_EQ(map.bucket_count(), 61u);
  // The quarter of the size is rounded down before it is multiplied by 5: 51 entries give 5 * 12 =
  // 60, still below 61 buckets, while 52 give 65.
  map[51] = 1;
  EXPECT_EQ(map.bucket_count(), 97u);  // the increase of 5 * 13 = 65
  EXPECT_EQ(map.size(), 52u);
}

TEST(KtlHash, SubscriptOfAMissingKeyInsertsZero) {
  KTL_HASH<unsigned, int> map;
  EXPECT_EQ(map[5], 0);
  EXPECT_EQ(map.size(), 1u);
  map[5] = 7;
  EXPECT_EQ(map[5], 7);
  EXPECT_EQ(map.size(), 1u);
  // A lookup through find leaves the map as it is, unlike the subscript, and the size is checked
  // again to show it.
  EXPECT_TRUE(map.find(6) == map.end());
  EXPECT_EQ(map.size(), 1u);
}

TEST(KtlHash, LaterKeyOfABucketComesFirst) {
  KTL_HASH<unsigned, int> map;
  map[0] = 1;
  map[61] = 2;
  map[3] = 3;
  EXPECT_EQ(keys_in_walk_order(map), (std::vector<unsigned>{61, 0, 3}));
  auto it = map.find(0);
  EXPECT_EQ(it.bucket_index(), 0u);
  EXPECT_EQ(it.bucket_count(), 61u);
  EXPECT_EQ(it->second, 1);
}

TEST(KtlHash, GrowthRelinksOldBucketsInIndexOrder) {
  // 0, 97 and 194 sit in buckets 0, 36 and 11 of 61 and all land in bucket 0 of 97.
  KTL_HASH<unsigned, int> map;
  for (unsigned k : {0u, 97u, 194u}) map[k] = 0;
  // With the three keys above this makes 52 entries, so the last insertion causes the growth.
  for (unsigned k = 1; k <= 49; ++k) map[k] = 0;
  ASSERT_EQ(map.bucket_count(), 97u);
  std::vector<unsigned> const walk = keys_in_walk_order(map);
  // Relinking takes old buckets 0, 11 and 36 in turn and puts each node at the head, so 0, 194, 97
  // comes out as 97, 194, 0.
  EXPECT_EQ(std::vector<unsigned>(walk.begin(), walk.begin() + 4), (std::vector<unsigned>{97, 194, 0, 1}));
}

TEST(KtlHash, ValuesStayInPlaceWhileTheMapGrows) {
  KTL_HASH<unsigned, int> map;
  int& first = map[1000];
  first = 42;
  for (unsigned k = 0; k < 500; ++k) map[k] = 0;
  EXPECT_EQ(&map[1000], &first);
  EXPECT_EQ(first, 42);
}

TEST(KtlHash, EraseUnlinksHeadMiddleAndTailOfAChain) {
  KTL_HASH<unsigned, int> map;
  for (unsigned k : {0u, 61u, 122u, 183u}) map[k] = 1;  // chain 183, 122, 61, 0
  // Takes out first a middle node, then the head, then the tail, so that each kind of unlinking is
  // met; erasing 0 again finds nothing.
  EXPECT_TRUE(map.erase(122));
  EXPECT_TRUE(map.erase(183));
  EXPECT_TRUE(map.erase(0));
  EXPECT_FALSE(map.erase(0));
  EXPECT_EQ(keys_in_walk_order(map), (std::vector<unsigned>{61}));
  // 244 is 4 * 61 and goes to the head of the same bucket, which shows that the chain is still
  // sound after the erasures.
  map[244] = 1;
  EXPECT_EQ(keys_in_walk_order(map), (std::vector<unsigned>{244, 61}));
}

TEST(KtlHash, EraseDuringAWalkAnswersTheNextEntry) {
  KTL_HASH<unsigned, int> map;
  for (unsigned k = 0; k < 200; ++k) map[k] = static_cast<int>(k);
  for (auto it = map.begin(); it != map.end();) {
    // The erased entry's iterator can't be advanced, so erase supplies the next position.
    it = it->first % 2 == 0 ? map.erase(it) : std::next(it);
  }
  EXPECT_EQ(map.size(), 100u);
  for (auto const& [key, value] : map) EXPECT_EQ(key % 2, 1u);
}

TEST(KtlHash, TextKeysStayPointersAndMatchByContent) {
  KTL_HASH<char const*, int, KTL_CSTR_OPS> map;
  // The map stores the pointer and not the text, so the text must outlive the map's use of it.
  static char const stored[] = "update_mif";
  map[stored] = 3;
  std::string const probe = "update_mif";
  // The probe has another address, so only a comparison by content finds the entry. The caller
  // passes the hash and must compute it with the map's own policy.
  auto* entry = map.hash_search(KTL_CSTR_OPS::hash(probe.c_str()), probe.c_str());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->first, stored);
  EXPECT_EQ(entry->second, 3);
  EXPECT_EQ(map.hash_search(KTL_CSTR_OPS::hash("update"), "update"), nullptr);
}

TEST(KtlHash, StdStringKeysAreCopied) {
  KTL_HASH<std::string, int> map;
  {
    std::string key = "name";
    map[key] = 1;
    // Turns the caller's string into "game" after the insertion; the stored key must stay "name".
    key[0] = 'g';
  }
  EXPECT_TRUE(map.exists("name"));
  EXPECT_FALSE(map.exists("game"));
  // The key is three characters long with a zero in the middle, so it must not be found as "a".
  map[std::string("a\0b", 3)] = 2;
  EXPECT_FALSE(map.exists("a"));
}

TEST(KtlHash, CopyKeepsWalkOrderAndIsIndependent) {
  KTL_HASH<unsigned, std::string> map;
  // Three keys share bucket 0, so a copy that reversed chains would show in the walk.
  for (unsigned k : {0u, 61u, 122u, 5u}) map[k] = std::to_string(k);
  KTL_HASH<unsigned, std::string> copy = map;
  EXPECT_EQ(keys_in_walk_order(copy), keys_in_walk_order(map));
  copy[0] = "changed";
  EXPECT_EQ(map[0], "0");
  KTL_HASH<unsigned, std::string> moved = std::move(copy);
  EXPECT_EQ(moved[0], "changed");
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from map is empty and usable
  copy[1] = "again";
  EXPECT_EQ(copy.size(), 1u);
}

TEST(KtlHash, InsertLeavesAnExistingEntry) {
  KTL_HASH<unsigned, int> map;
  EXPECT_TRUE(map.insert(4, 1).second);
  auto [it, inserted] = map.insert(4, 2);
  EXPECT_FALSE(inserted);
  EXPECT_EQ(it->second, 1);
}

}  // namespace
