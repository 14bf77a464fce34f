/*
 * Tests the chained hash map and set whose nodes come from a memory pool created at the first
 * insertion. The early tests pin bucket counts, growth limits and the exact walk order, since a
 * walk visits buckets by index and each chain from its head. Later ones cover node reuse, copying,
 * moving, custom hashing and the bucket remainder. The last group fills one table key by key and
 * another through insert_in_turn, serially and on four threads, and demands that both end up the
 * same, down to the walk order and the kept values.
 */
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "ktl_hash_lite_sys.h"

namespace {

// Collects the keys in walk order. A set yields the key itself and a map yields a pair, so the
// entry's type decides at compile time which branch exists.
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
  // Four fifths of 61 is 48.8, rounded down; the limit is the largest size the table holds without
  // growing.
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
  // The 49th key passes the limit of 48. The new limit is four fifths of 97, 77.6, rounded down to
  // 77.
  set.insert(48);
  EXPECT_EQ(set.bucket_count(), 97u);
  EXPECT_EQ(set.growth_limit(), 77u);
  // Keys 49 to 77 bring the size to 78, one past the limit of 77, so the table grows exactly once
  // more.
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
  // 0, 61 and 122 all fall into bucket 0 of 61, each put in front of the one before, while 3 has
  // bucket 3 to itself.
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
  // Together with the three keys above this makes 49 entries, so the last insertion triggers the
  // growth.
  for (unsigned k = 1; k <= 46; ++k) map[k] = 1;
  ASSERT_EQ(map.bucket_count(), 97u);
  std::vector<unsigned> const keys = walk(map);
  // The old buckets are relinked in the order 0, 11, 36 and each node goes to the head of its new
  // chain, so 0, 194, 97 comes out reversed. Key 1 follows from bucket 1.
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
  // A thousand insertions force several growths. The reference taken before them stays valid
  // because growth relinks the nodes and does not move them.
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
  // The new key takes over the node that held key 4, so the address is the same. Its value must be
  // set to zero again, or the old 4 would show through.
  EXPECT_EQ(&map[500], slot);
  EXPECT_EQ(map[500], 0u);
  map.clear();
  EXPECT_TRUE(map.empty());
  // Clearing gives ten nodes back for reuse, and these ten insertions must be served from them
  // alone, so the block's free bytes stay where they were before the erase.
  for (unsigned k = 0; k < 10; ++k) map[k + 20] = k;
  EXPECT_EQ(map.pool()->first_block()->free_bytes, free_before);
}

TEST(KtlHashLite, EraseDuringAWalkAnswersTheNextEntry) {
  KTL_HASH_SET_LITE<unsigned> set;
  for (unsigned k = 0; k < 300; ++k) set.insert(k);
  // Erasing invalidates the iterator to that entry, so the walk goes on from the iterator that
  // erase returns and steps forward itself only over entries it keeps.
  for (auto it = set.begin(); it != set.end();) it = *it % 3 == 0 ? set.erase(it) : std::next(it);
  EXPECT_EQ(set.size(), 200u);
  for (unsigned k = 0; k < 300; ++k) EXPECT_EQ(set.exists(k), k % 3 != 0) << k;
}

// Pairs the constant a container declares with the size of the block its pool really obtained, so
// that a constant that is declared but not used would be noticed.
struct FIRST_BLOCK_CASE {
  char const* container;
  unsigned constant;
  unsigned expected_constant;
  unsigned first_block;
};

template <class CONTAINER, class KEY>
unsigned first_block_after_insert(KEY key) {
  CONTAINER container;
  // A set takes the key alone. A map has no such insert, so the subscript creates the entry.
  // Either way one insertion must happen first, because the pool is null until then.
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
    // The pool rounds the request up to a size class: the 400 bytes asked for by the set of
    // strings become a block of 416.
    EXPECT_EQ(c.first_block, mem_optimal_pool_allocation_size(c.expected_constant)) << c.container;
  }
}

TEST(KtlHashLite, OwnedKeysAndNestedValuesAreReleased) {
  // The sanitizer's leak check fails this test if anything is left behind.
  KTL_HASH_LITE<unsigned, KTL_HASH_SET_LITE<unsigned>> fanouts;
  for (unsigned wire = 0; wire < 100; ++wire) {
    // 70 keys pass the inner set's limit of 48, so each nested set grows as well and owns both a
    // bucket array and a pool.
    for (unsigned f = 0; f < 70; ++f) fanouts[wire].insert(f * 1000 + wire);
  }
  EXPECT_TRUE(fanouts[42].exists(5042));
  // Erasing one entry must release the nested set at once or at the latest with the map.
  EXPECT_TRUE(fanouts.erase(3));
  KTL_HASH_SET_LITE<std::string> names;
  // Forty characters are beyond the short-string buffers of the common standard libraries, so each
  // key owns heap memory that the set has to release.
  for (int i = 0; i < 100; ++i) names.insert(std::string(40, 'a').append(std::to_string(i)));
  EXPECT_TRUE(names.exists(std::string(40, 'a').append("99")));
  names.erase(std::string(40, 'a').append("0"));
  EXPECT_EQ(names.size(), 99u);
}

TEST(KtlHashLite, CopyKeepsWalkOrderAndMoveEmptiesTheSource) {
  KTL_HASH_LITE<unsigned, std::vector<int>> map;
  // 0, 61 and 122 share a bucket. A copy made by inserting in walk order would reverse their
  // chain, so this choice of keys exposes it.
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
  // The target already holds key 1, which must be gone after the assignment.
  copy = moved;
  EXPECT_EQ(walk(copy), walk(moved));
}

// A composite key with its own policy: a name handle and two numbers.
struct SLICE_KEY {
  void const* name;
  unsigned bit;
  unsigned address;
};
// The hash uses exactly the three fields that equal compares, so equal keys have equal hashes. The
// arithmetic is unsigned and may wrap.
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
  // Swapping bit and address gives another key: the weights 17 and 53 keep the two hashes 36
  // apart, and equal tells them apart too.
  EXPECT_TRUE(map.insert(SLICE_KEY{&ram, 0, 1}, 12).second);
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.find(SLICE_KEY{&ram, 1, 0}).bucket_index(), SLICE_KEY_OPS::hash(SLICE_KEY{&ram, 1, 0}) % 61);
}

// Buckets are found by a multiplication in place of a division: the same remainder for
// any hash, also at the extremes of both.
TEST(KtlHashLite, BucketRemainderEqualsTheDivisionsForAnyNumber) {
  std::mt19937 draw(7);
  std::vector<unsigned> divisors = {1, 2, 3, 61, 97, 509063, 1718131, 4294967291u, 4294967295u};
  // Setting the lowest bit keeps the divisor from being zero. The fixed seed draws the same
  // numbers on every run.
  for (int i = 0; i < 40; ++i) divisors.push_back(draw() | 1u);
  for (unsigned divisor : divisors) {
    KTL_HASH_LITE_DETAIL::KTL_REMAINDER const remainder(divisor);
    // The numbers next to the divisor are where an approximate quotient would be off by one,
    // giving a remainder equal to the divisor or one that wraps below zero.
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
    // 5000 draws from 20000 values include repeats, so both the insertion and the overwriting of
    // entries are covered.
    unsigned const key = draw() % 20000;
    plain[key] = i;
    reserved[key] = i;
  }
  EXPECT_EQ(reserved.bucket_count(), plain.bucket_count());
  EXPECT_EQ(walk(reserved), walk(plain));
}

// Keys given whole leave a table as inserting them one by one does.
struct IN_TURN_CASE {
  char const* name;
  // In insertion order; repeats are allowed, and which of them comes first matters for the value a
  // map keeps.
  std::vector<unsigned> keys;
  unsigned initial_size = KTL_HASH_SET_LITE<unsigned>::DEFAULT_INITIAL_SIZE;
  enum { EMPTY, CLEARED, HOLDING } before = EMPTY;  // what the table holds before the keys
};

// The bucket count a default table ends with after `size` distinct keys.
unsigned final_bucket_count(unsigned size) {
  // The count is measured on a real table, so the cases built on it follow the growth rule without
  // repeating it.
  KTL_HASH_SET_LITE<unsigned> set;
  for (unsigned k = 0; k < size; ++k) set.insert(k);
  return set.bucket_count();
}

std::vector<unsigned> drawn_keys(std::size_t count, unsigned range, unsigned seed) {
  // The same seed gives the same keys on every run, so a failing case can be repeated.
  std::mt19937 draw(seed);
  std::vector<unsigned> keys(count);
  for (unsigned& key : keys) key = static_cast<unsigned>(draw() % range);
  return keys;
}

std::vector<unsigned> multiples(unsigned count, unsigned factor) {
  std::vector<unsigned> keys;
  for (unsigned k = 0; k < count; ++k) keys.push_back(k * factor);
  return keys;
}

std::vector<IN_TURN_CASE> in_turn_cases() {
  std::vector<unsigned> up_to_50 = multiples(50, 1);
  std::vector<unsigned> increasing_then_repeat = multiples(300000, 3);
  // The value 3000 was already inserted at index 1000. Only this last key breaks the strictly
  // increasing order, so code that takes increasing keys to be distinct must look as far as the
  // end.
  increasing_then_repeat.push_back(3 * 1000);
  std::vector<unsigned> high = drawn_keys(5000, 4000, 5);
  // Mirrors the drawn keys into the top 4000 values of the unsigned range.
  for (unsigned& key : high) key = 4294967295u - key;
  // Fields left out keep their defaults: the default initial size and an empty table. Multiples of
  // 61 * 97 = 5917 all fall into bucket 0 both before and after the first growth, and multiples of
  // the final count collide only once the table has reached it.
  return {
      {"no keys", {}},
      {"one key", {7}},
      {"48 keys, the growth limit", std::vector<unsigned>(up_to_50.begin(), up_to_50.begin() + 48)},
      {"49 keys, one growth", std::vector<unsigned>(up_to_50.begin(), up_to_50.begin() + 49)},
      {"50 keys", up_to_50},
      {"one key many times", std::vector<unsigned>(1000, 42)},
      {"thousands drawn with repeats", drawn_keys(5000, 3000, 1)},
      {"mostly repeats", drawn_keys(40000, 700, 2)},
      {"about 300k drawn with repeats", drawn_keys(400000, 1000000, 3)},
      {"keys near the top of the range", high},
      {"increasing keys, then a repeat", increasing_then_repeat},
      {"all in one bucket of the last count", multiples(2000, final_bucket_count(2000))},
      {"multiples of the first two counts", multiples(3000, 61 * 97)},
      {"a table of two buckets at first", drawn_keys(3000, 100000, 4), 1},
      {"a table of 1009 buckets at first", drawn_keys(3000, 100000, 6), 1000},
      {"a cleared table", drawn_keys(3000, 100000, 7), 60, IN_TURN_CASE::CLEARED},
      {"a table holding entries", drawn_keys(3000, 20000, 8), 60, IN_TURN_CASE::HOLDING},
  };
}

// Runs the ranges on four threads at once.
void run_on_four_threads(std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
  std::vector<std::thread> threads;
  // Neighbouring ranges share their boundary, so they cover everything once: 10 items split into
  // 0-2, 2-5, 5-7 and 7-10. With fewer than four items some ranges are empty. t is captured by
  // value because the loop changes it while the threads run.
  for (std::size_t t = 0; t < 4; ++t) threads.emplace_back([&, t] { body(count * t / 4, count * (t + 1) / 4); });
  // The threads use body and count by reference, so they must end before this function returns.
  for (std::thread& thread : threads) thread.join();
}

// The entries in walk order: (key, value) of a map, (key, 0) of a set.
template <class CONTAINER>
std::vector<std::pair<unsigned, unsigned>> entries(CONTAINER const& container) {
  // Unlike walk, this keeps the values, so a table that kept the wrong one of several repeated
  // keys is found out.
  std::vector<std::pair<unsigned, unsigned>> found;
  for (auto const& entry : container) {
    if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, unsigned>) {
      found.emplace_back(entry, 0);
    } else {
      found.emplace_back(entry.first, entry.second);
    }
  }
  return found;
}

// Inserts the key one by one: into a map with its index as the value.
template <class CONTAINER>
void insert_one(CONTAINER& container, unsigned key, unsigned index) {
  // The map's insert leaves an existing entry alone, so a repeated key keeps the index of its
  // first occurrence.
  if constexpr (requires { container.insert(key, index); }) {
    container.insert(key, index);
  } else {
    container.insert(key);
  }
}

template <class CONTAINER>
void expect_same_table(CONTAINER const& whole, CONTAINER const& one_by_one, std::vector<unsigned> const& keys,
                       std::string const& name) {
  EXPECT_EQ(whole.size(), one_by_one.size()) << name;
  EXPECT_EQ(whole.bucket_count(), one_by_one.bucket_count()) << name;
  EXPECT_EQ(whole.growth_limit(), one_by_one.growth_limit()) << name;
  // Compares the order as well as the contents, so a chain linked in another order fails.
  EXPECT_EQ(entries(whole), entries(one_by_one)) << name;
  std::vector<unsigned> probes = keys;
  // The successors mostly probe absent keys, whose find must also answer the same bucket in both
  // tables. The largest unsigned wraps to 0, which is a valid probe.
  for (unsigned key : keys) probes.push_back(key + 1);
  for (unsigned key : probes) {
    ASSERT_EQ(whole.exists(key), one_by_one.exists(key)) << name << ": " << key;
    ASSERT_EQ(whole.find(key).bucket_index(), one_by_one.find(key).bucket_index()) << name << ": " << key;
  }
}

template <class CONTAINER, class FILL>
CONTAINER table_of(IN_TURN_CASE const& c, FILL const& fill) {
  CONTAINER container(c.initial_size);
  if (c.before != IN_TURN_CASE::EMPTY) {
    // Leaves the multiples of 3 up to 14997 with the value 7. Keys drawn below 20000 partly hit
    // them, and those entries must keep the 7.
    for (unsigned k = 0; k < 5000; ++k) insert_one(container, k * 3, 7);
    if (c.before == IN_TURN_CASE::CLEARED) container.clear();
  }
  fill(container);
  return container;
}

// Each case into a map and a set, serially and on threads.
template <class CONTAINER, class INSERT_IN_TURN>
void expect_in_turn_as_one_by_one(INSERT_IN_TURN const& insert_in_turn) {
  // The outer loop runs the cases first in a single range and then on four threads; the result may
  // not depend on how the work is split.
  for (KTL_PARALLEL_RANGES const& parallel : {KTL_PARALLEL_RANGES(ktl_run_in_one_range),
                                              KTL_PARALLEL_RANGES(run_on_four_threads)}) {
    for (IN_TURN_CASE const& c : in_turn_cases()) {
      // The reference table goes through the same preparation, so the two differ only in how the
      // keys are inserted.
      CONTAINER const one_by_one = table_of<CONTAINER>(c, [&](CONTAINER& container) {
        for (unsigned i = 0; i < c.keys.size(); ++i) insert_one(container, c.keys[i], i);
      });
      CONTAINER const whole =
          table_of<CONTAINER>(c, [&](CONTAINER& container) { insert_in_turn(container, c.keys, parallel); });
      expect_same_table(whole, one_by_one, c.keys, c.name);
    }
  }
}

TEST(KtlHashLite, KeysInsertedInTurnLeaveTheMapAsOneByOne) {
  using MAP = KTL_HASH_LITE<unsigned, unsigned>;
  expect_in_turn_as_one_by_one<MAP>(
      [](MAP& map, std::vector<unsigned> const& keys, KTL_PARALLEL_RANGES const& parallel) {
        // Gives key i the value i, the same index that insert_one stores in the reference map.
        map.insert_in_turn(keys, [](std::size_t i) { return static_cast<unsigned>(i); }, parallel);
      });
}

TEST(KtlHashLite, KeysInsertedInTurnLeaveTheSetAsOneByOne) {
  using SET = KTL_HASH_SET_LITE<unsigned>;
  expect_in_turn_as_one_by_one<SET>(
      [](SET& set, std::vector<unsigned> const& keys, KTL_PARALLEL_RANGES const& parallel) {
        set.insert_in_turn(keys, parallel);
      });
}

}  // namespace
