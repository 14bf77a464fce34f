// Routing kept by a netlist for its output terms: set, replaced, cleared and compacted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <numeric>
#include <utility>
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
  EXPECT_LE(store.fields_held(), 2 * live + 2 * 16384);
}

// Routings of every size next to each other, across chunk ends and larger than
// several chunks, on both sides of the size held apart from the record: replacing each
// by a smaller or a larger one, clearing half (which compacts the rest) and reusing
// their slots keep every routing right.
TEST(AtomRouting, RoutingsOfEverySizeSurviveTheirNeighboursAndCompaction) {
  CDB_ATOM_ROUTING_STORE store;
  std::vector<std::uint32_t> const sizes{0, 1, 2, 16383, 16384, 16385, 40000, 5, 49151, 3, 254, 255, 256};
  std::vector<std::uint32_t> slots;
  std::vector<WORDS> expected;
  auto check = [&](char const* step) {
    std::uint64_t live = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i]) continue;
      ASSERT_TRUE(store.get(slots[i])) << step << " " << i;
      EXPECT_EQ(store.get(slots[i]).to_vector(), expected[i]) << step << " " << i;
      live += expected[i].size();
    }
    EXPECT_LE(store.fields_held(), 2 * live + 2 * 16384) << step;
  };
  for (std::uint32_t i = 0; i < sizes.size(); ++i) {
    expected.push_back(counting(sizes[i], 1000 * i));
    slots.push_back(store.set(0, expected[i]));
  }
  check("set");
  for (std::uint32_t i = 0; i < sizes.size(); ++i) {
    expected[i] = counting(i % 2 ? sizes[i] / 2 : sizes[i] + 7, 77 * i);
    EXPECT_EQ(store.set(slots[i], expected[i]), slots[i]);
  }
  check("replaced smaller and larger");
  std::vector<std::uint32_t> freed;
  for (std::uint32_t i = 0; i < sizes.size(); i += 2) freed.push_back(std::exchange(slots[i], 0));
  for (std::uint32_t slot : freed) store.clear(slot);
  check("half cleared");
  for (std::uint32_t i = 0; i < sizes.size(); i += 2) {
    expected[i] = counting(sizes[i] % 100, 5 * i);
    slots[i] = store.set(0, expected[i]);
  }
  std::sort(freed.begin(), freed.end());
  std::vector<std::uint32_t> reused;
  for (std::uint32_t i = 0; i < sizes.size(); i += 2) reused.push_back(slots[i]);
  std::sort(reused.begin(), reused.end());
  EXPECT_EQ(reused, freed);
  check("slots reused");
}

// Fields are as wide as the largest element so far: a wider element repacks the
// routings stored before it, and each reads back what was stored, whole or element by
// element.
TEST(AtomRouting, AWiderElementWidensTheFieldsOfEveryRouting) {
  struct CASE {
    WORDS elements;
    unsigned width;
  };
  std::vector<CASE> const cases{{{0}, 1},          {{0, 1, 1}, 1},           {{2, 3}, 2},
                                {{1000000, 5}, 20}, {{(1u << 24) - 1, 9}, 24}, {{0xFFFFFFFFu, 0, 7}, 32}};
  CDB_ATOM_ROUTING_STORE store;
  std::vector<std::uint32_t> slots;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    slots.push_back(store.set(0, cases[i].elements));
    EXPECT_EQ(store.width(), cases[i].width) << i;
    for (std::size_t k = 0; k <= i; ++k) {
      CDB_ATOM_ROUTING const routing = store.get(slots[k]);
      EXPECT_EQ(routing.to_vector(), cases[k].elements) << i << " " << k;
      for (std::size_t e = 0; e < routing.size(); ++e) EXPECT_EQ(routing[e], cases[k].elements[e]) << i << " " << k;
    }
  }
}

// A wider element given to a routing replaced in its room, or moved to a larger one.
TEST(AtomRouting, AWiderReplacementKeepsItsNeighbours) {
  CDB_ATOM_ROUTING_STORE store;
  std::uint32_t const a = store.set(0, WORDS{1, 2, 3});
  std::uint32_t const b = store.set(0, WORDS{3});
  std::uint32_t const c = store.set(0, WORDS{2, 1});
  store.set(a, WORDS{1u << 20});
  EXPECT_EQ(store.width(), 21u);
  store.set(b, WORDS{5, 1u << 30, 6});
  EXPECT_EQ(store.width(), 31u);
  EXPECT_EQ(store.get(a).to_vector(), WORDS{1u << 20});
  EXPECT_EQ(store.get(b).to_vector(), (WORDS{5, 1u << 30, 6}));
  EXPECT_EQ(store.get(c).to_vector(), (WORDS{2, 1}));
  EXPECT_EQ(store.get(store.set(0, WORDS{4})).to_vector(), WORDS{4});
}

// A design's worth of short routings fills its chunks end to end: the room held is the
// elements and the part of the last chunk not used yet.
TEST(AtomRouting, ManyShortRoutingsTakeLittleMoreThanTheirElements) {
  CDB_ATOM_ROUTING_STORE store;
  std::vector<std::uint32_t> slots;
  std::uint64_t live = 0;
  for (std::uint32_t i = 0; i < 20000; ++i) {
    slots.push_back(store.set(0, counting(1 + i % 13, i)));
    live += 1 + i % 13;
  }
  for (std::uint32_t i = 0; i < slots.size(); ++i) {
    ASSERT_EQ(store.get(slots[i]).to_vector(), counting(1 + i % 13, i)) << i;
  }
  EXPECT_LT(store.fields_held(), live + live / 100 + 16384);
}

// Routings stored in slot order lie end to end; each edit below, in the middle of such a
// run, at its ends or across it, keeps every routing right, before and after the
// compaction that lays them end to end again.
TEST(AtomRouting, EditsAmongRoutingsStoredInOrderKeepEveryRoutingRight) {
  struct EDIT {
    std::uint32_t index;  // of the routing, in the order stored; past them a new one
    std::uint32_t size;   // its new size; UINT32_MAX clears it
  };
  struct CASE {
    char const* what;
    std::vector<EDIT> edits;
  };
  constexpr std::uint32_t CLEAR = UINT32_MAX;
  std::vector<CASE> const cases{
      {"grown, first of its run", {{0, 9}}},
      {"grown, in the middle", {{7, 12}}},
      {"shrunk, in the middle", {{7, 1}}},
      {"shrunk, then grown into its room", {{7, 1}, {7, 3}}},
      {"emptied, then given elements", {{5, 0}, {5, 4}}},
      {"the same size again", {{9, 3}}},
      {"the last one grown and shrunk", {{39, 8}, {39, 2}}},
      {"long, in the middle", {{20, 300}}},
      {"long, then short again", {{20, 300}, {20, 2}}},
      {"cleared and its slot reused", {{3, CLEAR}, {40, 5}}},
      {"every one grown", {}},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_ROUTING_STORE store;
    std::vector<std::uint32_t> slots;
    std::vector<WORDS> expected;
    for (std::uint32_t i = 0; i < 40; ++i) {
      expected.push_back(counting(1 + i % 5, 100 * i));
      slots.push_back(store.set(0, expected.back()));
    }
    std::vector<EDIT> edits = c.edits;
    if (edits.empty())
      for (std::uint32_t i = 0; i < 40; ++i) edits.push_back({i, 6 + i % 3});
    for (EDIT const& edit : edits) {
      if (edit.size == CLEAR) {
        store.clear(slots[edit.index]);
        expected[edit.index].clear();
        continue;
      }
      WORDS const elements = counting(edit.size, 7 * edit.index + edit.size);
      if (edit.index < slots.size()) {
        store.set(slots[edit.index], elements);
        expected[edit.index] = elements;
      } else {  // a new routing, in the slot freed last
        std::uint32_t const slot = store.set(0, elements);
        expected[std::find(slots.begin(), slots.end(), slot) - slots.begin()] = elements;
      }
    }
    for (std::size_t i = 0; i < slots.size(); ++i)
      EXPECT_EQ(store.get(slots[i]).to_vector(), expected[i]) << c.what << " " << i;
    store.set(slots[1], WORDS{1u << 25});  // widens and so repacks every routing
    expected[1] = WORDS{1u << 25};
    for (std::size_t i = 0; i < slots.size(); ++i)
      EXPECT_EQ(store.get(slots[i]).to_vector(), expected[i]) << c.what << " repacked " << i;
  }
}

// A router giving each of a design's routings a longer one, in turn: most runs of
// routings stored end to end break up on the way, and are laid end to end again.
TEST(AtomRouting, ReroutingEveryRoutingKeepsEveryRoutingRight) {
  CDB_ATOM_ROUTING_STORE store;
  std::vector<std::uint32_t> slots;
  for (std::uint32_t i = 0; i < 40000; ++i) slots.push_back(store.set(0, counting(1 + i % 4, i)));
  for (std::uint32_t i = 0; i < slots.size(); ++i) store.set(slots[i], counting(5 + i % 3, 2 * i));
  for (std::uint32_t i = 0; i < slots.size(); ++i)
    ASSERT_EQ(store.get(slots[i]).to_vector(), counting(5 + i % 3, 2 * i)) << i;
}

// Random edits of every kind checked against plain vectors of elements: new routings,
// replacements smaller, larger, empty, long and wider, clears and slot reuse.
TEST(AtomRouting, RandomEditsReadBackAsPlainVectors) {
  std::mt19937 random(7);
  auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  CDB_ATOM_ROUTING_STORE store;
  std::map<std::uint32_t, WORDS> model;  // by slot
  for (std::uint32_t step = 0; step < 30000; ++step) {
    std::uint32_t const choice = below(10);
    if (choice < 2 && !model.empty()) {
      auto const victim = std::next(model.begin(), below(static_cast<std::uint32_t>(model.size())));
      store.clear(victim->first);
      model.erase(victim);
      continue;
    }
    std::uint32_t const size = below(50) == 0 ? 250 + below(20) : below(9);
    std::uint32_t const top = below(100) == 0 ? 1u << (10 + below(20)) : 1000;
    WORDS elements(size);
    for (std::uint32_t& element : elements) element = below(top);
    std::uint32_t slot = 0;
    if (choice < 6 && !model.empty()) slot = std::next(model.begin(), below(static_cast<std::uint32_t>(model.size())))->first;
    slot = store.set(slot, elements);
    model[slot] = elements;
    if (step % 1000 == 999) {
      for (auto const& [kept, words] : model) ASSERT_EQ(store.get(kept).to_vector(), words) << step << " " << kept;
    }
  }
}

}  // namespace
