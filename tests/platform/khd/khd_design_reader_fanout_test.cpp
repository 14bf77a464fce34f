// The design reader's fan-outs: their runs (one an output term), and their grouping by
// target in rounds of atom buckets, each listing at most a round's fan-outs unless one
// bucket alone holds more.
#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <numeric>

#include "khd/khd_synthetic_design.h"
#include "khd_design_reader.h"
#include "khd_test_support.h"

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
  buckets.counts.resize(chunks * per_chunk.size());
  for (std::size_t k = 0; k < buckets.counts.size(); ++k) buckets.counts[k] = per_chunk[k % per_chunk.size()];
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
  constexpr std::size_t CHUNK = FANOUT_BUCKETS::CHUNK;
  for (std::size_t const count : {std::size_t{0}, std::size_t{1}, CHUNK - 1, CHUNK, CHUNK + 1, 3 * CHUNK + 7}) {
    std::size_t const chunks = FANOUT_BUCKETS::chunks_for(count);
    std::size_t next = 0;
    for (std::size_t c = 0; c < chunks; ++c) {
      auto const [low, high] = FANOUT_BUCKETS::fanouts_of(c, count);
      EXPECT_EQ(low, next);
      EXPECT_LE(high - low, CHUNK);
      EXPECT_TRUE(high > low || count == 0);
      next = high;
    }
    EXPECT_EQ(next, count);
  }
}

// Fan-outs over several chunks, listed in one round and grouped a bucket at a time: each
// bucket's groups hold the fan-outs to each of its atoms in file order, with their
// places and inputs, whichever chunk they were listed from.
TEST(FanoutBuckets, GroupsKeepEachFanoutsPlaceAcrossChunks) {
  constexpr std::size_t ATOMS = FANOUT_BUCKETS::ATOMS, COUNT = 2 * FANOUT_BUCKETS::CHUNK + 321;
  std::size_t const atoms = 2 * ATOMS + 9;
  auto const ref_of = [&](std::size_t i) {
    return khd_reader::FANOUT_REF{static_cast<std::uint32_t>(i * 7919 % atoms), static_cast<std::uint16_t>(i % 5),
                                  static_cast<std::uint16_t>(i % 3)};
  };
  std::vector<khd_reader::PENDING_FANOUT> fanouts(COUNT);
  FANOUT_BUCKETS buckets;
  buckets.chunks = FANOUT_BUCKETS::chunks_for(COUNT);
  buckets.buckets = (atoms + ATOMS - 1) / ATOMS;
  buckets.counts.assign(buckets.chunks * buckets.buckets, 0);
  for (std::size_t i = 0; i < COUNT; ++i) {
    fanouts[i] = ref_of(i);
    ++buckets.counts[i / FANOUT_BUCKETS::CHUNK * buckets.buckets + fanouts[i].ref.target / ATOMS];
  }
  khd_reader::FANOUT_LIST listed;
  std::vector<std::size_t> const first =
      khd_reader::list_fanout_round(fanouts, nullptr, buckets, atoms, 0, buckets.buckets, listed);
  ASSERT_EQ(first.size(), buckets.buckets + 1);
  ASSERT_EQ(first.back(), COUNT);
  std::vector<bool> seen(COUNT, false);
  std::size_t grouped = 0;
  khd_reader::BUCKET_GROUPS groups;
  for (std::size_t b = 0; b < buckets.buckets; ++b) {
    std::size_t const size = std::min(ATOMS, atoms - b * ATOMS);
    khd_reader::group_bucket(std::span(listed).subspan(first[b], first[b + 1] - first[b]), buckets, b, size, groups);
    ASSERT_EQ(groups.end.size(), size);
    for (std::size_t a = 0, begin = 0; a < size; begin = groups.end[a++]) {
      std::size_t previous = 0;
      for (std::size_t k = begin; k < groups.end[a]; ++k, ++grouped) {
        khd_reader::GROUPED_FANOUT const& f = groups.by_target[k];
        ASSERT_LT(f.fanout, COUNT);
        khd_reader::FANOUT_REF const ref = ref_of(f.fanout);
        EXPECT_EQ(ref, (khd_reader::FANOUT_REF{static_cast<std::uint32_t>(b * ATOMS + a), f.port, f.index}));
        EXPECT_TRUE(k == begin || f.fanout > previous) << "fan-out " << f.fanout;
        previous = f.fanout;
        EXPECT_FALSE(seen[f.fanout]) << "fan-out " << f.fanout;
        seen[f.fanout] = true;
      }
    }
  }
  EXPECT_EQ(grouped, COUNT);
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
    EXPECT_EQ(listed[k].offset, 2 * k + 1);
    EXPECT_EQ(listed[k].atom, k + 1);
    EXPECT_EQ(listed[k].port, 11 + 2 * k);
    EXPECT_EQ(listed[k].index, 2 * k + 1);
  }
}

// A design of more fan-outs than a chunk holds, read with its loads ordered: each
// fan-out takes its own place whichever chunk listed it, so every output keeps its
// loads in order and the text reads back to its bytes.
TEST(FanoutBuckets, ADesignOfSeveralChunksReadsBackToItsBytes) {
  auto const design = khd_make_synthetic_design({.atoms = 20000, .seed = 5});
  std::size_t connections = 0;
  for (CDB_ATOM_NODE const* atom = design->get_atom_netlist()->get_first_atom(); atom; atom = atom->get_next_in_netlist())
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
      if (CDB_ATOM_OTERM const* t = atom->get_oterm_slot(s)) connections += t->get_number_of_raw_fanouts();
  ASSERT_GT(connections, FANOUT_BUCKETS::CHUNK);
  std::string const text = khd_test_format(*design);
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    std::string error;
    std::unique_ptr<KHD_PARTITION_STATE> copy;
    tbb::task_arena(threads).execute([&] { copy = khd_test_parse(text, &error); });
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_TRUE(khd_test_format(*copy) == text);
  }
}

}  // namespace
