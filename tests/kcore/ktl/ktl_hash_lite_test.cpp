#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ktl_hash_lite_sys.h"

namespace {

template <class CONTAINER>
std::vector<unsigned> walk(CONTAINER const& container) {
  std::vector<unsigned> keys;
  for (auto const& entry : container) {
    if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, unsigned>) {
      keys.push_back(entry);
    } else {
      keys.push_back(entry.first);
    }
  }
  return keys;
}

TEST(KtlHashLite, AllocatesNothingBeforeTheFirstInsertion) {
  KTL_HASH_SET_LITE<int const*> set;
  EXPECT_EQ(set.bucket_count(), 61u);
  EXPECT_EQ(set.growth_limit(), 48u);
  EXPECT_EQ(set.pool(), nullptr);
  int atom = 0;
  EXPECT_FALSE(set.exists(&atom));
  EXPECT_TRUE(set.begin() == set.end());
  EXPECT_FALSE(set.erase(&atom));
  set.clear();
  EXPECT_EQ(set.pool(), nullptr);
}

TEST(KtlHashLite, GrowsWhenTheSizePassesFourFifthsOfTheBuckets) {
  KTL_HASH_SET_LITE<unsigned> set;
  for (unsigned k = 0; k < 48; ++k) set.insert(k);
  EXPECT_EQ(set.bucket_count(), 61u);
  set.insert(48);
  EXPECT_EQ(set.bucket_count(), 97u);
  EXPECT_EQ(set.growth_limit(), 77u);
  for (unsigned k = 49; k < 78; ++k) set.insert(k);
  EXPECT_EQ(set.bucket_count(), 149u);
  EXPECT_EQ(set.size(), 78u);
}

TEST(KtlHashLite, InitialSizeChoosesTheFirstPrimeAboveIt) {
  KTL_HASH_LITE<unsigned, int> map(1000);
  EXPECT_EQ(map.bucket_count(), 1009u);
  EXPECT_EQ(map.growth_limit(), 807u);
}

TEST(KtlHashLite, NewEntriesGoToTheHeadOfTheirChain) {
  KTL_HASH_SET_LITE<unsigned> set;
  for (unsigned k : {0u, 61u, 3u, 122u}) set.insert(k);
  EXPECT_EQ(walk(set), (std::vector<unsigned>{122, 61, 0, 3}));
  auto it = set.find(61);
  EXPECT_EQ(it.bucket_index(), 0u);
  EXPECT_EQ(*it, 61u);
}

TEST(KtlHashLite, GrowthRelinksOldBucketsInIndexOrder) {
  // 0, 97 and 194 sit in buckets 0, 36 and 11 of 61 and all land in bucket 0 of 97.
  KTL_HASH_LITE<unsigned, int> map;
  for (unsigned k : {0u, 97u, 194u}) map[k] = 1;
  for (unsigned k = 1; k <= 46; ++k) map[k] = 1;
  ASSERT_EQ(map.bucket_count(), 97u);
  std::vector<unsigned> const keys = walk(map);
  EXPECT_EQ(std::vector<unsigned>(keys.begin(), keys.begin() + 4), (std::vector<unsigned>{97, 194, 0, 1}));
}

TEST(KtlHashLite, SubscriptInsertsZeroAndInsertKeepsTheExistingValue) {
  KTL_HASH_LITE<unsigned, int> map;
  EXPECT_EQ(map[9], 0);
  EXPECT_EQ(map.size(), 1u);
  auto [it, inserted] = map.insert_impl(9, 5);
  EXPECT_FALSE(inserted);
  EXPECT_EQ(it->second, 0);
  EXPECT_TRUE(map.insert_impl(10, 5).second);
  EXPECT_EQ(map.subscript_impl(10), 5);
}

TEST(KtlHashLite, ValuesStayInPlaceWhileTheMapGrows) {
  KTL_HASH_LITE<unsigned, std::string> map;
  std::string& first = map[7];
  first = "kept";
  for (unsigned k = 100; k < 1100; ++k) map[k] = "x";
  EXPECT_EQ(&map[7], &first);
  EXPECT_EQ(first, "kept");
}

TEST(KtlHashLite, ErasedNodesAreReusedBeforeThePool) {
  KTL_HASH_LITE<unsigned, unsigned> map;
  for (unsigned k = 0; k < 10; ++k) map[k] = k;
  unsigned* const slot = &map[4];
  unsigned const free_before = map.pool()->first_block()->free_bytes;
  EXPECT_TRUE(map.erase(4));
  EXPECT_FALSE(map.exists(4));
  EXPECT_EQ(&map[500], slot);
  EXPECT_EQ(map[500], 0u);
  map.clear();
  EXPECT_TRUE(map.empty());
  for (unsigned k = 0; k < 10; ++k) map[k + 20] = k;
  EXPECT_EQ(map.pool()->first_block()->free_bytes, free_before);
}

TEST(KtlHashLite, EraseDuringAWalkAnswersTheNextEntry) {
  KTL_HASH_SET_LITE<unsigned> set;
  for (unsigned k = 0; k < 300; ++k) set.insert(k);
  for (auto it = set.begin(); it != set.end();) it = *it % 3 == 0 ? set.erase(it) : std::next(it);
  EXPECT_EQ(set.size(), 200u);
  for (unsigned k = 0; k < 300; ++k) EXPECT_EQ(set.exists(k), k % 3 != 0) << k;
}

struct FIRST_BLOCK_CASE {
  char const* container;
  unsigned constant;
  unsigned expected_constant;
  unsigned first_block;
};

template <class CONTAINER, class KEY>
unsigned first_block_after_insert(KEY key) {
  CONTAINER container;
  if constexpr (requires { container.insert(key); }) {
    container.insert(key);
  } else {
    container[key];
  }
  return container.pool()->first_block()->size();
}

TEST(KtlHashLite, FirstPoolBlockDependsOnTheInstance) {
  int atom = 0;
  FIRST_BLOCK_CASE const cases[] = {
      {"set of pointers", KTL_HASH_SET_LITE<int*>::FIRST_POOL_BLOCK_SIZE, 256,
       first_block_after_insert<KTL_HASH_SET_LITE<int*>>(&atom)},
      {"set of strings", KTL_HASH_SET_LITE<std::string>::FIRST_POOL_BLOCK_SIZE, 400,
       first_block_after_insert<KTL_HASH_SET_LITE<std::string>>(std::string("a"))},
      {"map", KTL_HASH_LITE<int*, int>::FIRST_POOL_BLOCK_SIZE, 512,
       first_block_after_insert<KTL_HASH_LITE<int*, int>>(&atom)},
      {"map of sets", KTL_HASH_LITE<unsigned, KTL_HASH_SET_LITE<unsigned>>::FIRST_POOL_BLOCK_SIZE, 640,
       first_block_after_insert<KTL_HASH_LITE<unsigned, KTL_HASH_SET_LITE<unsigned>>>(1u)},
  };
  for (FIRST_BLOCK_CASE const& c : cases) {
    EXPECT_EQ(c.constant, c.expected_constant) << c.container;
    EXPECT_EQ(c.first_block, mem_optimal_pool_allocation_size(c.expected_constant)) << c.container;
  }
}

TEST(KtlHashLite, OwnedKeysAndNestedValuesAreReleased) {
  // The sanitizer's leak check fails this test if anything is left behind.
  KTL_HASH_LITE<unsigned, KTL_HASH_SET_LITE<unsigned>> fanouts;
  for (unsigned wire = 0; wire < 100; ++wire) {
    for (unsigned f = 0; f < 70; ++f) fanouts[wire].insert(f * 1000 + wire);
  }
  EXPECT_TRUE(fanouts[42].exists(5042));
  EXPECT_TRUE(fanouts.erase(3));
  KTL_HASH_SET_LITE<std::string> names;
  for (int i = 0; i < 100; ++i) names.insert(std::string(40, 'a').append(std::to_string(i)));
  EXPECT_TRUE(names.exists(std::string(40, 'a').append("99")));
  names.erase(std::string(40, 'a').append("0"));
  EXPECT_EQ(names.size(), 99u);
}

TEST(KtlHashLite, CopyKeepsWalkOrderAndMoveEmptiesTheSource) {
  KTL_HASH_LITE<unsigned, std::vector<int>> map;
  for (unsigned k : {0u, 61u, 122u, 8u}) map[k] = {static_cast<int>(k)};
  KTL_HASH_LITE<unsigned, std::vector<int>> copy = map;
  EXPECT_EQ(walk(copy), walk(map));
  copy[0].push_back(1);
  EXPECT_EQ(map[0].size(), 1u);
  KTL_HASH_LITE<unsigned, std::vector<int>> moved = std::move(copy);
  EXPECT_EQ(moved[0].size(), 2u);
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from container is empty and usable
  EXPECT_EQ(copy.pool(), nullptr);
  copy[1] = {1};
  EXPECT_EQ(copy.size(), 1u);
  copy = moved;
  EXPECT_EQ(walk(copy), walk(moved));
}

// A composite key with its own policy: a name handle and two numbers.
struct SLICE_KEY {
  void const* name;
  unsigned bit;
  unsigned address;
};
struct SLICE_KEY_OPS {
  static unsigned hash(SLICE_KEY const& k) {
    return 53 * k.address + 17 * k.bit + static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(k.name) >> 3);
  }
  static bool equal(SLICE_KEY const& a, SLICE_KEY const& b) {
    return a.name == b.name && a.bit == b.bit && a.address == b.address;
  }
};

TEST(KtlHashLite, UsesTheGivenHashingPolicy) {
  int ram = 0;
  KTL_HASH_LITE<SLICE_KEY, int, SLICE_KEY_OPS> map;
  EXPECT_TRUE(map.insert(SLICE_KEY{&ram, 1, 0}, 10).second);
  EXPECT_FALSE(map.insert(SLICE_KEY{&ram, 1, 0}, 11).second);
  EXPECT_TRUE(map.insert(SLICE_KEY{&ram, 0, 1}, 12).second);
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.find(SLICE_KEY{&ram, 1, 0}).bucket_index(), SLICE_KEY_OPS::hash(SLICE_KEY{&ram, 1, 0}) % 61);
}

// Buckets are found by a multiplication in place of a division: the same remainder for
// any hash, also at the extremes of both.
TEST(KtlHashLite, BucketRemainderEqualsTheDivisionsForAnyNumber) {
  std::mt19937 draw(7);
  std::vector<unsigned> divisors = {1, 2, 3, 61, 97, 509063, 1718131, 4294967291u, 4294967295u};
  for (int i = 0; i < 40; ++i) divisors.push_back(draw() | 1u);
  for (unsigned divisor : divisors) {
    KTL_HASH_LITE_DETAIL::KTL_REMAINDER const remainder(divisor);
    std::vector<unsigned> numbers = {0, 1, divisor - 1, divisor, 4294967295u, 4294967294u};
    for (int i = 0; i < 2000; ++i) numbers.push_back(static_cast<unsigned>(draw()));
    for (unsigned n : numbers) ASSERT_EQ(remainder(n), n % divisor) << n << " by " << divisor;
  }
}

// Room reserved for the nodes changes where they lie, never the walk.
TEST(KtlHashLite, ReservedNodesLeaveTheOrderAsItWas) {
  KTL_HASH_LITE<unsigned, int> plain, reserved;
  reserved.reserve_nodes(5000);
  std::mt19937 draw(11);
  for (int i = 0; i < 5000; ++i) {
    unsigned const key = draw() % 20000;
    plain[key] = i;
    reserved[key] = i;
  }
  EXPECT_EQ(reserved.bucket_count(), plain.bucket_count());
  EXPECT_EQ(walk(reserved), walk(plain));
}

}  // namespace
