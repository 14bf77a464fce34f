// An output term's slot, port type and index: at a place of its atom's port map (port
// type, index) gives the slot; terms elsewhere (outside the map, retyped, given another
// index, moved, of black boxes and port atoms) keep their slots in the store's table.
// The fan-out count shares a word with the flags; a count past that word's room is held
// beside the term and comes back into it as fan-outs go.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "netlist_fixture.h"
#include "term_place_cases.h"

// Reaches the fan-out count's room in the term's record, which real fan-outs would take
// 2^24 input terms to fill.
struct CDB_ATOM_OTERM_TEST_ACCESS {
  static constexpr std::uint32_t HELD = CDB_ATOM_OTERM::COUNT_HELD;
  static void add(CDB_ATOM_OTERM* term, std::uint32_t count) { term->add_fanouts(count); }
  static void remove(CDB_ATOM_OTERM* term) { term->remove_fanout(); }
};

namespace {

using ACCESS = CDB_ATOM_OTERM_TEST_ACCESS;
constexpr auto OUTSIDE = static_cast<DB_OUTPUT_PORT_TYPE>(9999);  // in no port map

using PLACE_CASE = TERM_PLACE_CASE<CDB_ATOM_OTERM>;

std::vector<PLACE_CASE> place_cases() {
  auto const cell = [](NETLIST_FIXTURE& f) { return f.lcell(f.top(), "cell"); };
  auto const out = [=](NETLIST_FIXTURE& f, DB_OUTPUT_PORT_TYPE port, unsigned short index = 0) {
    return NETLIST_FIXTURE::out(cell(f), port, index);
  };
  auto const at_map = [](DB_OUTPUT_PORT_TYPE port) {
    return [=](CDB_ATOM_NODE const* atom) { return map_slot(atom, port); };
  };
  auto const after_map = [](CDB_ATOM_NODE const* atom) { return atom->get_type_info().output_slots; };
  auto const slot = [](unsigned s) { return [=](CDB_ATOM_NODE const*) { return s; }; };
  return {
      {"at its port map's place", [=](NETLIST_FIXTURE& f) { return out(f, DB_COMB_OUT); }, DB_COMB_OUT, 0,
       at_map(DB_COMB_OUT)},
      {"outside the port map", [=](NETLIST_FIXTURE& f) { return out(f, OUTSIDE, 7); }, OUTSIDE, 7, after_map},
      {"retyped in its slot",
       [=](NETLIST_FIXTURE& f) {
         CDB_ATOM_OTERM* term = out(f, DB_COMB_OUT);
         term->set_port_type(DB_SUM_OUT);
         return term;
       },
       DB_SUM_OUT, 0, at_map(DB_COMB_OUT)},
      {"given another index", [=](NETLIST_FIXTURE& f) { return reindexed(out(f, DB_COMB_OUT), {3}); }, DB_COMB_OUT, 3,
       at_map(DB_COMB_OUT)},
      {"given its index back", [=](NETLIST_FIXTURE& f) { return reindexed(out(f, DB_COMB_OUT), {3, 0}); },
       DB_COMB_OUT, 0, at_map(DB_COMB_OUT)},
      {"moved to another port's place", [=](NETLIST_FIXTURE& f) { return moved(out(f, DB_COMB_OUT), DB_SUM_OUT); },
       DB_SUM_OUT, 0, at_map(DB_SUM_OUT)},
      {"moved out of the port map", [=](NETLIST_FIXTURE& f) { return moved(out(f, DB_COMB_OUT), OUTSIDE, 5); },
       OUTSIDE, 5, after_map},
      {"moved into the port map", [=](NETLIST_FIXTURE& f) { return moved(out(f, OUTSIDE, 2), DB_CARRY_OUT); },
       DB_CARRY_OUT, 0, at_map(DB_CARRY_OUT)},
      {"swapped out of its place by a moved term",
       [=](NETLIST_FIXTURE& f) {
         CDB_ATOM_NODE* atom = cell(f);
         CDB_ATOM_OTERM* swapped = NETLIST_FIXTURE::out(atom, DB_SUM_OUT);
         moved(NETLIST_FIXTURE::out(atom, DB_COMB_OUT), DB_SUM_OUT);
         return swapped;
       },
       DB_SUM_OUT, 0, at_map(DB_COMB_OUT)},
      {"of a black box",
       [](NETLIST_FIXTURE& f) {
         CDB_ATOM_BLACKBOX* box = f.box(f.top(), "box");
         CDB_ATOM_OTERM* last = nullptr;
         for (unsigned short i = 0; i < 4; ++i) last = box->create_output_port(DB_DATA_OUT, i)->get_box_oterm();
         return last;
       },
       DB_DATA_OUT, 3, slot(3)},
      {"of a port atom",
       [](NETLIST_FIXTURE& f) { return f.box(f.top(), "box")->create_input_port(DB_DATA_IN, 2)->get_inside_oterm(); },
       DB_DATA_OUT, 0, slot(0)},
  };
}

void expect_place(CDB_ATOM_OTERM const* term, PLACE_CASE const& c) {
  CDB_ATOM_NODE const* atom = term->get_atom();
  EXPECT_EQ(term->get_port_type(), c.port);
  EXPECT_EQ(term->get_port_index(), c.index);
  EXPECT_EQ(term->get_slot(), c.slot(atom));
  EXPECT_EQ(atom->get_oterm_slot(term->get_slot()), term);
}

TEST(AtomOtermPlace, EachTermAnswersItsSlotPortTypeAndIndex) {
  for (PLACE_CASE const& c : place_cases()) {
    SCOPED_TRACE(c.what);
    NETLIST_FIXTURE fixture;
    CDB_ATOM_OTERM* term = c.make(fixture);
    expect_place(term, c);
    CDB_ATOM_ITERM* load = NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "load"));
    term->insert_fanout(load);
    term->set_hidden(true);
    EXPECT_EQ(term->get_number_of_raw_fanouts(), 1u);
    EXPECT_EQ(load->get_source(), term);
    term->disconnect_all_fanouts();
    EXPECT_EQ(term->get_number_of_raw_fanouts(), 0u);
    EXPECT_TRUE(term->is_hidden());
    if (term->get_atom()->is_boundary_port()) continue;
    term->get_atom()->set_primary_oterm(term);
    EXPECT_TRUE(term->is_set_as_primary());
    expect_place(term, c);
  }
}

// A freed term's place goes to the next term made, which answers its own slot.
TEST(AtomOtermPlace, TheTermMadeInAFreedPlaceHasItsOwnSlot) {
  for (PLACE_CASE const& c : place_cases()) {
    SCOPED_TRACE(c.what);
    NETLIST_FIXTURE fixture;
    CDB_ATOM_OTERM* term = c.make(fixture);
    CDB_ATOM_NODE* atom = term->get_atom();
    if (atom->is_boundary_port() || atom->is_blackbox()) continue;  // their terms go with their ports
    term->set_observable(true);
    atom->delete_output_term(term);
    CDB_ATOM_OTERM* next = NETLIST_FIXTURE::out(fixture.lcell(fixture.top(), "next"), DB_SUM_OUT);
    EXPECT_EQ(next, term);  // the freed term's place
    EXPECT_EQ(next->get_slot(), map_slot(next->get_atom(), DB_SUM_OUT));
    EXPECT_FALSE(next->is_observable());
    EXPECT_EQ(next->get_number_of_raw_fanouts(), 0u);
  }
}

// Across the record's room: counts at and past it are held beside the term, the flags
// stay, and fan-outs leaving bring the count back into the record.
TEST(AtomOtermPlace, AFanOutCountPastTheRecordsRoomIsHeldBeside) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_OTERM* term = NETLIST_FIXTURE::out(fixture.lcell(fixture.top(), "driver"));
  term->set_invert(true);
  std::vector<CDB_ATOM_ITERM*> loads;
  for (int k = 0; k < 3; ++k) loads.push_back(NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "load"), k));
  ACCESS::add(term, ACCESS::HELD - 2);
  struct STEP {
    std::function<void()> change;
    std::uint32_t count;
  };
  std::vector<STEP> const steps = {
      {[&] { term->insert_fanout(loads[0]); }, ACCESS::HELD - 1},
      {[&] { term->insert_fanout(loads[1]); }, ACCESS::HELD},
      {[&] { term->insert_fanout(loads[2]); }, ACCESS::HELD + 1},
      {[&] { ACCESS::add(term, 1000); }, ACCESS::HELD + 1001},
      {[&] { ACCESS::remove(term); }, ACCESS::HELD + 1000},
      {[&] { loads[0]->disconnect_from_source(); }, ACCESS::HELD + 999},
  };
  for (STEP const& step : steps) {
    step.change();
    EXPECT_EQ(term->get_number_of_raw_fanouts(), step.count);
    EXPECT_EQ(term->get_number_of_local_fanouts(true), step.count);
    EXPECT_TRUE(term->is_inverted());
    EXPECT_FALSE(term->is_hidden());
  }
  for (int k = 0; k < 1001; ++k) ACCESS::remove(term);
  EXPECT_EQ(term->get_number_of_raw_fanouts(), ACCESS::HELD - 2);
  loads[1]->disconnect_from_source();
  EXPECT_EQ(term->get_number_of_raw_fanouts(), ACCESS::HELD - 3);
  EXPECT_EQ(term->count_fanouts(CDB_TRAVERSE::RAW), 1u);  // the walk follows the list, not the count
}

}  // namespace
