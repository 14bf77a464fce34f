// Fan-out lists: connecting and disconnecting anywhere in a list, moving lists, the
// walk's marks read from the terms, bulk linking, and loads numbered in linking order
// first, which a walk then reads in memory order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_bulk_link.h"
#include "cdb_atom_oterm_sys.h"
#include "netlist_fixture.h"
#include "numbered_name.h"

namespace {

using TERMS = std::vector<CDB_ATOM_ITERM*>;

// Every way of reading the list agrees with the expected loads: the raw chain, the
// iterator, the step from each load, the counts and each load's source.
void expect_list(CDB_ATOM_OTERM* source, TERMS const& expected) {
  TERMS chained, walked;
  for (CDB_ATOM_ITERM* load = source->get_first_raw_fanout(); load; load = load->get_next_raw_fanout()) {
    chained.push_back(load);
    if (chained.size() > expected.size()) break;
  }
  EXPECT_EQ(chained, expected);
  for (CDB_ATOM_ITERM* load : source->fanout(CDB_TRAVERSE::LOCAL)) walked.push_back(load);
  EXPECT_EQ(walked, expected);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    CDB_ATOM_ITERM* const next = i + 1 < expected.size() ? expected[i + 1] : nullptr;
    EXPECT_EQ(expected[i]->get_next_fanout(CDB_TRAVERSE::LOCAL), next) << "after load " << i;
    EXPECT_EQ(expected[i]->get_source(CDB_TRAVERSE::RAW), source);
  }
  EXPECT_EQ(source->get_number_of_raw_fanouts(), expected.size());
  EXPECT_EQ(source->get_number_of_local_fanouts(false), expected.size());
}

// A driver and loads of its own, none connected.
struct LOADS : NETLIST_FIXTURE {
  CDB_ATOM_OTERM* source = out(lcell(top(), "driver"));
  TERMS loads;
  explicit LOADS(int count, std::string const& prefix = "s") {
    for (int i = 0; i < count; ++i) loads.push_back(in(lcell(top(), prefix + std::to_string(i))));
  }
};

// Loads leave the list one after another from any place; a load connected afterwards,
// and one that left and comes back, go to the end.
TEST(FanoutLinks, LoadsLeaveFromAnyPlaceAndNewOnesGoLast) {
  struct CASE {
    char const* name;
    int count;
    std::vector<int> leaving;
  };
  CASE const cases[] = {
      {"the only load", 1, {0}},
      {"the first", 4, {0}},
      {"one in the middle", 4, {1}},
      {"the one before the last", 4, {2}},
      {"the last", 4, {3}},
      {"the last twice", 4, {3, 2}},
      {"the first until none is left", 3, {0, 1, 2}},
      {"both ends and the middle", 5, {0, 4, 2, 3, 1}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    LOADS f(c.count + 1);
    TERMS expected(f.loads.begin(), f.loads.begin() + c.count);
    for (CDB_ATOM_ITERM* load : expected) f.source->insert_fanout(load);
    expect_list(f.source, expected);
    for (int leaving : c.leaving) {
      f.loads[leaving]->disconnect_from_source();
      std::erase(expected, f.loads[leaving]);
      EXPECT_EQ(f.loads[leaving]->get_source(CDB_TRAVERSE::RAW), nullptr);
      EXPECT_EQ(f.loads[leaving]->get_next_raw_fanout(), nullptr);
      expect_list(f.source, expected);
    }
    for (CDB_ATOM_ITERM* load : {f.loads.back(), f.loads[c.leaving.front()]}) {
      f.source->insert_fanout(load);
      expected.push_back(load);
      expect_list(f.source, expected);
    }
  }
}

// Loads move between three drivers at random, leaving from any place and joining at the
// end; every list reads as a model of it does after each move.
TEST(FanoutLinks, LoadsMovingAtRandomBetweenDriversKeepEveryListWhole) {
  LOADS f(12);
  std::vector<CDB_ATOM_OTERM*> drivers{f.source};
  for (char const* name : {"second", "third"}) drivers.push_back(NETLIST_FIXTURE::out(f.lcell(f.top(), name)));
  std::vector<TERMS> model(drivers.size());
  std::minstd_rand random(7);
  for (int move = 0; move < 400; ++move) {
    CDB_ATOM_ITERM* const load = f.loads[random() % f.loads.size()];
    for (TERMS& list : model) std::erase(list, load);
    std::size_t const to = random() % (drivers.size() + 1);  // the last choice: none
    // To another driver, connecting leaves the old list on the way; to its own, the
    // load leaves first.
    if (to == drivers.size() || load->get_source(CDB_TRAVERSE::RAW) == drivers[to]) load->disconnect_from_source();
    if (to < drivers.size()) {
      drivers[to]->insert_fanout(load);
      model[to].push_back(load);
    }
    for (std::size_t d = 0; d < drivers.size(); ++d) {
      SCOPED_TRACE(testing::Message() << "move " << move << ", driver " << d);
      expect_list(drivers[d], model[d]);
    }
  }
}

// Adopting moves every fan-out in order behind the adopter's own; both lists work on.
TEST(FanoutLinks, AdoptedFanoutsFollowTheAdoptersOwn) {
  LOADS f(5);
  CDB_ATOM_OTERM* adopter = NETLIST_FIXTURE::out(f.lcell(f.top(), "adopter"));
  for (int i = 0; i < 3; ++i) f.source->insert_fanout(f.loads[i]);
  adopter->insert_fanout(f.loads[3]);
  adopter->adopt_fanouts(f.source);
  expect_list(adopter, {f.loads[3], f.loads[0], f.loads[1], f.loads[2]});
  expect_list(f.source, {});
  adopter->adopt_fanouts(f.source);  // nothing to adopt
  adopter->adopt_fanouts(adopter);
  expect_list(adopter, {f.loads[3], f.loads[0], f.loads[1], f.loads[2]});

  f.source->insert_fanout(f.loads[4]);
  f.source->insert_fanout(f.loads[1]);
  expect_list(f.source, {f.loads[4], f.loads[1]});
  expect_list(adopter, {f.loads[3], f.loads[0], f.loads[2]});
  f.source->adopt_fanouts(adopter);
  expect_list(f.source, {f.loads[4], f.loads[1], f.loads[3], f.loads[0], f.loads[2]});
}

// The walk follows a term's hidden mark wherever the term stands in its list, and a
// boundary term's hidden mark set and cleared leaves it crossing into the box.
TEST(FanoutLinks, HiddenMarksFollowTheTermAndBoundaryMarksStay) {
  LOADS f(4);
  for (int i = 0; i < 3; ++i) f.source->insert_fanout(f.loads[i]);
  auto local = [&] {
    TERMS walked;
    for (CDB_ATOM_ITERM* load : f.source->fanout(CDB_TRAVERSE::LOCAL)) walked.push_back(load);
    return walked;
  };
  for (int hidden = 0; hidden < 3; ++hidden) {
    SCOPED_TRACE(hidden);
    f.loads[hidden]->set_hidden(true);
    TERMS visible(f.loads.begin(), f.loads.begin() + 3);
    std::erase(visible, f.loads[hidden]);
    EXPECT_EQ(local(), visible);
    EXPECT_EQ(f.source->get_number_of_local_fanouts(false), 2u);
    f.loads[hidden]->set_hidden(false);
    EXPECT_EQ(local(), TERMS(f.loads.begin(), f.loads.begin() + 3));
  }
  // Its neighbours leave, so the term is first and last; the mark still hides it.
  f.loads[0]->disconnect_from_source();
  f.loads[2]->disconnect_from_source();
  f.loads[1]->set_hidden(true);
  EXPECT_EQ(local(), TERMS{});
  f.source->insert_fanout(f.loads[3]);
  f.loads[1]->set_hidden(false);
  EXPECT_EQ(local(), (TERMS{f.loads[1], f.loads[3]}));

  CDB_ATOM_BLACKBOX* box = f.box(f.top(), "B");
  CDB_ATOM_NODE* inside = f.lcell(box->get_child_netlist(), "inside");
  NETLIST_FIXTURE::connect(box->create_input_port(DB_DATA_A)->get_inside_oterm(), NETLIST_FIXTURE::in(inside));
  CDB_ATOM_ITERM* box_in = box->get_input_term_by_type(DB_DATA_A);
  f.source->insert_fanout(box_in);
  box_in->set_hidden(true);
  box_in->set_hidden(false);
  TERMS flat;
  for (CDB_ATOM_ITERM* load : f.source->fanout(CDB_TRAVERSE::FLATTEN)) flat.push_back(load);
  EXPECT_EQ(flat, (TERMS{f.loads[1], f.loads[3], NETLIST_FIXTURE::in(inside)}));
}

// Lists linked in bulk are lists like any other: loads leave from any place and new
// ones join at the end.
TEST(FanoutLinks, BulkLinkedListsTakeRemovalsAndConnections) {
  LOADS a(6, "a"), b(3, "b");
  {
    CDB_ATOM_BULK_LINKER linker;
    for (int i = 0; i < 5; ++i) linker.append(*a.source, *a.loads[i]);
    linker.append(*b.source, *b.loads[0]);
    linker.append(*b.source, *b.loads[1]);
  }
  expect_list(a.source, TERMS(a.loads.begin(), a.loads.begin() + 5));
  expect_list(b.source, {b.loads[0], b.loads[1]});
  a.loads[0]->disconnect_from_source();
  a.loads[2]->disconnect_from_source();
  a.loads[4]->disconnect_from_source();
  b.source->delete_fanout(b.loads[1], 2);
  expect_list(a.source, {a.loads[1], a.loads[3]});
  expect_list(b.source, {b.loads[0]});
  a.source->insert_fanout(a.loads[5]);
  b.source->insert_fanout(a.loads[1]);
  b.source->insert_fanout(b.loads[2]);
  expect_list(a.source, {a.loads[3], a.loads[5]});
  expect_list(b.source, {b.loads[0], a.loads[1], b.loads[2]});
}

// A netlist torn down frees its terms with their connections; the next one's terms,
// which take the same numbers, start with no links and keep the order they are linked in.
TEST(FanoutLinks, TermsOfATornDownNetlistComeBackUnlinked) {
  for (int size : {4, 40}) {
    SCOPED_TRACE(size);
    {
      LOADS old(size);
      for (CDB_ATOM_ITERM* load : old.loads) old.source->insert_fanout(load);
    }
    LOADS f(size);
    for (CDB_ATOM_ITERM* load : f.loads) EXPECT_EQ(load->get_next_raw_fanout(), nullptr);
    f.source->insert_fanout(f.loads[1]);
    expect_list(f.source, {f.loads[1]});
    TERMS reversed(f.loads.rbegin(), f.loads.rend());
    std::erase(reversed, f.loads[1]);
    for (CDB_ATOM_ITERM* load : reversed) f.source->insert_fanout(load);
    reversed.insert(reversed.begin(), f.loads[1]);
    expect_list(f.source, reversed);
  }
}

// Runs the parts of a range one after another, in parts of `part` (0: one part).
CDB_PARALLEL_RANGES in_parts_of(std::size_t part) {
  return [part](std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
    std::size_t const step = part ? part : std::max<std::size_t>(count, 1);
    for (std::size_t first = 0; first < count; first += step) body(first, std::min(count, first + step));
  };
}

// Cells with three data inputs each, the first two driven by a load order that jumps
// between cells (the count of cells is no multiple of 7); the inputs carry attributes of
// the term itself and of the side table. With gaps, a cell outside the order follows
// each cell, so the order's terms are not one run of numbers.
struct ORDERED_LOADS : NETLIST_FIXTURE {
  static constexpr int DRIVEN = 2, INPUTS = 3;
  std::vector<CDB_ATOM_NODE*> cells;
  TERMS outside;  // the inputs of the cells outside the order
  TERMS loads;  // in the order they are placed
  explicit ORDERED_LOADS(bool gaps = false, int count = 40) {
    for (int i = 0; i < count; ++i) {
      cells.push_back(lcell(top(), numbered("c", i)));
      if (gaps)
        for (int k = 0; k < INPUTS; ++k) outside.push_back(in(lcell(top(), numbered("o", i)), k));
      for (int k = 0; k < INPUTS; ++k) {
        CDB_ATOM_ITERM* term = in(cells.back(), k);
        term->set_invert((i + k) % 3 == 0);
        if ((i + k) % 5 == 0) term->set_delay_chain(1 + k, i);
      }
    }
    for (int j = 0; j < count * DRIVEN; ++j) loads.push_back(in(cells[(j * 7) % count], (j * 7) / count % DRIVEN));
  }
  // The input's attributes as a word, to compare before and after.
  static std::string attributes(CDB_ATOM_ITERM const* term) {
    return std::to_string(term->get_atom_id()) + " " + std::to_string(term->get_port_type()) + " " +
           std::to_string(term->is_inverted()) + " " + std::to_string(term->get_delay_chain_index(1 + term->get_port_type() - DB_DATA_A));
  }
  // An order over the cells with the loads placed in turn, applied, its terms moved in
  // parts of half of them (or all at once); null when refused.
  std::unique_ptr<CDB_ATOM_ITERM_ORDER> applied_order(std::size_t part, bool at_once = false) const {
    std::uint32_t const least_part = at_once ? CDB_ATOM_ITERM_ORDER::LEAST_PART : 1;
    auto order = std::make_unique<CDB_ATOM_ITERM_ORDER>(cells, in_parts_of(part), least_part);
    if (!order->is_usable()) return nullptr;
    for (std::size_t j = 0; j < loads.size(); ++j) CDB_ATOM_ITERM_ORDER::place(*loads[j], static_cast<std::uint32_t>(j));
    std::vector<std::uint32_t> loads_before(cells.size() + 1);
    for (std::size_t a = 0; a < loads_before.size(); ++a) loads_before[a] = static_cast<std::uint32_t>(a * DRIVEN);
    order->count_loads(loads_before);
    order->apply();
    return order;
  }
};

// The placed loads take the order's first places and the other inputs follow in atom
// order; every term keeps its attributes and its atom finds it at its new place; lists
// linked afterwards are lists like any other. The terms move half at a time (the
// smallest cases a few terms, the larger ones by the hundred, past a thread's batch of
// places) or all at once.
TEST(FanoutLinks, OrderedLoadsTakeThePlacesGivenAndKeepWhatTheyCarry) {
  struct CASE {
    bool gaps;
    int part, cells;
    bool at_once;
  } const cases[] = {{false, 0, 1, false},  {true, 1, 2, false},    {false, 0, 40, false}, {false, 7, 40, false},
                     {true, 0, 40, false},  {true, 5, 40, false},   {false, 0, 400, false}, {false, 97, 400, false},
                     {true, 61, 400, false}, {false, 0, 1, true},   {false, 7, 40, true},  {true, 61, 400, true}};
  for (auto const& [gaps, part, cells, at_once] : cases) {
    SCOPED_TRACE(testing::Message() << "gaps " << gaps << ", parts of " << part << ", cells " << cells
                                    << ", at once " << at_once);
    ORDERED_LOADS f(gaps, cells);
    std::vector<std::string> outside;
    for (CDB_ATOM_ITERM* term : f.outside) outside.push_back(ORDERED_LOADS::attributes(term));
    std::vector<std::string> expected;
    for (CDB_ATOM_ITERM* load : f.loads) expected.push_back(ORDERED_LOADS::attributes(load));
    for (CDB_ATOM_NODE* cell : f.cells) expected.push_back(ORDERED_LOADS::attributes(NETLIST_FIXTURE::in(cell, 2)));
    std::unique_ptr<CDB_ATOM_ITERM_ORDER> const applied = f.applied_order(static_cast<std::size_t>(part), at_once);
    ASSERT_NE(applied, nullptr);
    CDB_ATOM_ITERM_ORDER const& order = *applied;
    std::set<CDB_ATOM_ITERM*> seen;
    for (std::uint32_t rank = 0; rank < expected.size(); ++rank) {
      CDB_ATOM_ITERM* term = order.at(rank);
      seen.insert(term);
      EXPECT_EQ(ORDERED_LOADS::attributes(term), expected[rank]) << "place " << rank;
      EXPECT_EQ(term->get_atom()->get_input_term_by_type(term->get_port_type(), 0), term) << "place " << rank;
      EXPECT_EQ(term->get_source(CDB_TRAVERSE::RAW), nullptr);
    }
    EXPECT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < f.outside.size(); ++i) {
      EXPECT_EQ(ORDERED_LOADS::attributes(f.outside[i]), outside[i]) << "outside " << i;
      EXPECT_EQ(f.outside[i]->get_atom()->get_input_term_by_type(f.outside[i]->get_port_type(), 0), f.outside[i]);
    }
    CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(f.lcell(f.top(), "driver"));
    TERMS linked;
    for (std::uint32_t rank = 0; rank < f.loads.size(); ++rank) linked.push_back(order.at(rank));
    {
      CDB_ATOM_BULK_LINKER linker;
      auto const loads = static_cast<std::uint32_t>(f.loads.size());
      linker.append_within(*source, *order.at(0));
      linker.append_places(*source, order, 1, loads);
    }
    expect_list(source, linked);
    linked.front()->disconnect_from_source();
    linked.erase(linked.begin());
    expect_list(source, linked);
  }
}

// Loads linked in the order's places, each driver a run of them, lie in memory in the
// order a walk over the drivers reads them: a step back at most where two of the store's
// chunks meet.
TEST(FanoutLinks, LoadsLinkedInPlaceOrderAreWalkedInMemoryOrder) {
  ORDERED_LOADS f(true, 400);
  std::unique_ptr<CDB_ATOM_ITERM_ORDER> const order = f.applied_order(0);
  ASSERT_NE(order, nullptr);
  constexpr std::uint32_t DRIVERS = 8;
  auto const each = static_cast<std::uint32_t>(f.loads.size()) / DRIVERS;
  std::vector<CDB_ATOM_OTERM*> drivers;
  for (std::uint32_t d = 0; d < DRIVERS; ++d) drivers.push_back(NETLIST_FIXTURE::out(f.lcell(f.top(), numbered("d", d))));
  {
    CDB_ATOM_BULK_LINKER linker;
    for (std::uint32_t d = 0; d < DRIVERS; ++d) linker.append_places(*drivers[d], *order, d * each, (d + 1) * each);
  }
  std::uintptr_t last = 0;
  int steps_back = 0;
  std::size_t walked = 0;
  for (CDB_ATOM_OTERM* driver : drivers) {
    for (CDB_ATOM_ITERM* load : driver->fanout(CDB_TRAVERSE::RAW)) {
      auto const here = reinterpret_cast<std::uintptr_t>(load);
      steps_back += here < last;
      last = here;
      EXPECT_EQ(load, order->at(static_cast<std::uint32_t>(walked++)));
    }
  }
  EXPECT_EQ(walked, f.loads.size());
  EXPECT_LE(steps_back, 1);
}

// An order whose places were given but that was never applied (the load failed) leaves
// every term as it was: without a source, and linked as any other once connected.
TEST(FanoutLinks, AnOrderLeftUnappliedLeavesItsTermsWithoutASource) {
  ORDERED_LOADS f;
  {
    CDB_ATOM_ITERM_ORDER const order(f.cells, in_parts_of(0));
    ASSERT_TRUE(order.is_usable());
    for (std::size_t j = 0; j < f.loads.size(); ++j) CDB_ATOM_ITERM_ORDER::place(*f.loads[j], static_cast<std::uint32_t>(j));
  }
  for (CDB_ATOM_ITERM* load : f.loads) {
    EXPECT_EQ(load->get_source(CDB_TRAVERSE::RAW), nullptr);
    EXPECT_FALSE(load->is_connected(true));
  }
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(f.lcell(f.top(), "driver"));
  TERMS const linked(f.loads.begin(), f.loads.begin() + 3);
  for (CDB_ATOM_ITERM* load : linked) source->insert_fanout(load);
  expect_list(source, linked);
}

// A connected input holds its place in a list: nothing moves.
TEST(FanoutLinks, AnOrderOverAConnectedInputIsRefusedAndChangesNothing) {
  ORDERED_LOADS f;
  NETLIST_FIXTURE::out(f.cells[0])->insert_fanout(f.loads[5]);
  CDB_ATOM_ITERM* const third = NETLIST_FIXTURE::in(f.cells[3], 2);
  CDB_ATOM_ITERM_ORDER const order(f.cells, in_parts_of(0));
  EXPECT_FALSE(order.is_usable());
  EXPECT_EQ(NETLIST_FIXTURE::in(f.cells[3], 2), third);
  expect_list(NETLIST_FIXTURE::out(f.cells[0]), {f.loads[5]});
  // The terms left alone link as before.
  NETLIST_FIXTURE::out(f.cells[0])->insert_fanout(third);
  expect_list(NETLIST_FIXTURE::out(f.cells[0]), {f.loads[5], third});
  f.loads[5]->disconnect_from_source();
  expect_list(NETLIST_FIXTURE::out(f.cells[0]), {third});
}

}  // namespace
