// The design reader's fan-outs: their runs (one an output term), and their grouping by
// target in rounds of atom buckets, each listing at most a round's fan-outs unless one
// bucket alone holds more.
#include <gtest/gtest.h>

#include <numeric>

#include "khd_design_reader.h"

namespace {

using khd_reader::FANOUT_BUCKETS;
using khd_reader::FANOUT_RUNS;

// Runs of these lengths (the fan-outs follow one another), the output term of run r
// numbered r + 1.
FANOUT_RUNS runs_of(std::vector<std::size_t> const& lengths) {
  FANOUT_RUNS runs;
  std::size_t first = 0;
  for (std::size_t r = 0; r < lengths.size(); first += lengths[r++]) runs.add(static_cast<std::uint32_t>(r + 1), first);
  return runs;
}

// Each run is found from its start and from each of its fan-outs, across words of the
// bits and past the last word written.
TEST(FanoutRuns, EachFanoutFindsItsRunAndEachRunTheNext) {
  std::vector<std::vector<std::size_t>> const cases = {{1}, {64}, {63, 1, 1}, {1, 200}, {3, 64, 65, 1, 130}};
  for (auto const& lengths : cases) {
    FANOUT_RUNS const runs = runs_of(lengths);
    std::size_t const count = std::accumulate(lengths.begin(), lengths.end(), std::size_t{0});
    ASSERT_EQ(runs.size(), lengths.size());
    FANOUT_RUNS::NEXT_STARTS next(runs, 0, count);
    for (std::size_t r = 0, start = 0; r < lengths.size(); start += lengths[r++]) {
      EXPECT_EQ(next.next(), start + lengths[r]);
      EXPECT_EQ(FANOUT_RUNS::NEXT_STARTS(runs, start, count).next(), start + lengths[r]);
      for (std::size_t i = start; i < start + lengths[r]; ++i) EXPECT_EQ(runs.run_of(i), r) << "fan-out " << i;
      EXPECT_EQ(runs.oterm(r), r + 1);
    }
    EXPECT_EQ(next.next(), count);
  }
}

TEST(FanoutRuns, BlocksStartAtEveryBlockOfRuns) {
  std::vector<std::size_t> lengths(2 * FANOUT_RUNS::BLOCK + 5);
  for (std::size_t r = 0; r < lengths.size(); ++r) lengths[r] = 1 + r % 7;
  FANOUT_RUNS const runs = runs_of(lengths);
  std::vector<std::size_t> expected;
  for (std::size_t r = 0, start = 0; r < lengths.size(); start += lengths[r++])
    if (r % FANOUT_RUNS::BLOCK == 0) expected.push_back(start);
  EXPECT_EQ(runs.block_starts(), expected);
  EXPECT_TRUE(FANOUT_RUNS().block_starts().empty());
}

// A table of `chunks` chunks, each holding `per_chunk[b]` fan-outs to bucket b.
FANOUT_BUCKETS table_of(std::vector<std::uint32_t> const& per_chunk, std::size_t chunks) {
  FANOUT_BUCKETS buckets;
  buckets.chunks = chunks;
  buckets.buckets = per_chunk.size();
  for (std::size_t c = 0; c < chunks; ++c) buckets.counts.insert(buckets.counts.end(), per_chunk.begin(), per_chunk.end());
  return buckets;
}

// The ends of the rounds from the first bucket on.
std::vector<std::size_t> round_ends(FANOUT_BUCKETS const& buckets) {
  std::vector<std::size_t> ends;
  for (std::size_t low = 0; low < buckets.buckets; low = ends.back()) ends.push_back(buckets.round_end(low));
  return ends;
}

TEST(FanoutBuckets, RoundsHoldAtMostARoundUnlessOneBucketHoldsMore) {
  auto const round = static_cast<std::uint32_t>(FANOUT_BUCKETS::ROUND);
  struct CASE {
    char const* what;
    std::vector<std::uint32_t> per_chunk;
    std::size_t chunks;
    std::vector<std::size_t> ends;
    std::size_t largest;  // the fan-outs of the largest round
  } const cases[] = {
      {"all in one round", {5, 0, 7, 1}, 3, {4}, 39},
      {"a round exactly full", {round / 2, round / 2, 1}, 1, {2, 3}, round},
      {"counted over chunks", {round / 4, round / 4, round / 4}, 2, {2, 3}, round},
      {"a bucket over a round alone", {1, round + 1, 1}, 1, {1, 2, 3}, round + 1},
      {"empty buckets join either round", {round, 0, 0, round}, 1, {3, 4}, round},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    FANOUT_BUCKETS const buckets = table_of(c.per_chunk, c.chunks);
    EXPECT_EQ(round_ends(buckets), c.ends);
    EXPECT_EQ(buckets.largest_round(), c.largest);
  }
}

TEST(FanoutBuckets, ChunksCoverTheFanoutsInOrder) {
  for (std::size_t const chunks : {1, 3, 7}) {
    FANOUT_BUCKETS buckets;
    buckets.chunks = chunks;
    for (std::size_t const count : {0, 1, 10, 1000}) {
      std::size_t next = 0;
      for (std::size_t c = 0; c < chunks; ++c) {
        auto const [low, high] = buckets.fanouts_of(c, count);
        EXPECT_EQ(low, next);
        EXPECT_LE(low, high);
        next = high;
      }
      EXPECT_EQ(next, count);
    }
  }
}

// Without an order of the loads, a fan-out found in an earlier round holds its term in
// place of its reference; a later round lists none of those, whatever the term's address
// reads as a target, and lists the rest in file order.
TEST(FanoutBuckets, ALaterRoundListsNoFanoutThatHoldsItsTerm) {
  constexpr auto ATOMS = static_cast<std::uint32_t>(FANOUT_BUCKETS::ATOMS);
  auto const term_reading_as = [](std::uint32_t target) {
    return reinterpret_cast<CDB_ATOM_ITERM*>((std::uintptr_t{0x7f00} << 32) | target);  // never followed
  };
  std::vector<khd_reader::PENDING_FANOUT> fanouts = {
      khd_reader::FANOUT_REF{1, 10, 0}, khd_reader::FANOUT_REF{ATOMS + 1, 11, 1},
      khd_reader::FANOUT_REF{2, 12, 0}, khd_reader::FANOUT_REF{ATOMS + 2, 13, 3}};
  FANOUT_BUCKETS const buckets = table_of({2, 2}, 1);
  fanouts[0].iterm = term_reading_as(ATOMS + 5);  // found in the first round
  fanouts[2].iterm = term_reading_as(ATOMS);
  std::vector<std::uint64_t> const held = {0b101};
  khd_reader::FANOUT_LIST listed;
  std::vector<std::size_t> const first =
      khd_reader::list_fanout_round(fanouts, held.data(), buckets, 2 * ATOMS, 1, 2, listed);
  EXPECT_EQ(first, (std::vector<std::size_t>{0, 2}));
  ASSERT_EQ(listed.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(listed[k].fanout, 2 * k + 1);
    EXPECT_EQ(listed[k].atom, k + 1);
    EXPECT_EQ(listed[k].port, 11 + 2 * k);
    EXPECT_EQ(listed[k].index, 2 * k + 1);
  }
}

}  // namespace
