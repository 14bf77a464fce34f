// The design reader's grouping of fan-outs by target: rounds of atom buckets, each
// listing at most a round's fan-outs unless one bucket alone holds more.
#include <gtest/gtest.h>

#include <numeric>

#include "khd_design_reader.h"

namespace {

using khd_reader::FANOUT_BUCKETS;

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
  } const cases[] = {
      {"all in one round", {5, 0, 7, 1}, 3, {4}},
      {"a round exactly full", {round / 2, round / 2, 1}, 1, {2, 3}},
      {"counted over chunks", {round / 4, round / 4, round / 4}, 2, {2, 3}},
      {"a bucket over a round alone", {1, round + 1, 1}, 1, {1, 2, 3}},
      {"empty buckets join either round", {round, 0, 0, round}, 1, {3, 4}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(round_ends(table_of(c.per_chunk, c.chunks)), c.ends);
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

}  // namespace
