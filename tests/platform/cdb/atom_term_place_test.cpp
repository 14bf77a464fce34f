// An input term's slot, port type and index: at a place of its atom's port map the slot
// gives the index; terms elsewhere (outside the map, retyped, given another index, moved,
// of atoms without a map or with more slots than a record holds) keep theirs in the
// store's table of places, which a freed term leaves.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "netlist_fixture.h"
#include "term_place_cases.h"

namespace {

std::uint64_t place_entries() { return CDB_ATOM_FACTORY::get_store_usage().place_entries; }

constexpr auto OUTSIDE = static_cast<DB_INPUT_PORT_TYPE>(9999);  // in no port map
constexpr unsigned MANY = 600;                                   // more slots than a record holds

using PLACE_CASE = TERM_PLACE_CASE<CDB_ATOM_ITERM>;

CDB_ATOM_ITERM* box_input(NETLIST_FIXTURE& f, unsigned count) {
  CDB_ATOM_BLACKBOX* box = f.box(f.top(), "box");
  CDB_ATOM_ITERM* last = nullptr;
  for (unsigned i = 0; i < count; ++i) last = box->create_input_port(DB_DATA_IN, static_cast<unsigned short>(i))->get_box_iterm();
  return last;
}

std::vector<PLACE_CASE> place_cases() {
  auto const cell = [](NETLIST_FIXTURE& f) { return f.lcell(f.top(), "cell"); };
  auto const at_map = [](DB_INPUT_PORT_TYPE port, unsigned index = 0) {
    return [=](CDB_ATOM_NODE const* atom) { return map_slot(atom, port, index); };
  };
  auto const after_map = [](unsigned k) {
    return [=](CDB_ATOM_NODE const* atom) { return atom->get_type_info().input_slots + k; };
  };
  auto const slot = [](unsigned s) { return [=](CDB_ATOM_NODE const*) { return s; }; };
  return {
      {"at its port map's place", [=](NETLIST_FIXTURE& f) { return NETLIST_FIXTURE::in(cell(f), DB_DATA_C); }, DB_DATA_C,
       0, at_map(DB_DATA_C)},
      {"outside the port map", [=](NETLIST_FIXTURE& f) { return NETLIST_FIXTURE::in(cell(f), OUTSIDE, 7); }, OUTSIDE, 7,
       after_map(0)},
      {"retyped in its slot",
       [=](NETLIST_FIXTURE& f) {
         CDB_ATOM_ITERM* term = NETLIST_FIXTURE::in(cell(f), DB_DATA_A);
         term->set_port_type(DB_DATA_C);
         return term;
       },
       DB_DATA_C, 0, at_map(DB_DATA_A)},
      {"given another index", [=](NETLIST_FIXTURE& f) { return reindexed(NETLIST_FIXTURE::in(cell(f), DB_DATA_B), {3}); },
       DB_DATA_B, 3, at_map(DB_DATA_B)},
      {"given its index back",
       [=](NETLIST_FIXTURE& f) { return reindexed(NETLIST_FIXTURE::in(cell(f), DB_DATA_B), {3, 0}); }, DB_DATA_B, 0,
       at_map(DB_DATA_B)},
      {"moved to another port's place",
       [=](NETLIST_FIXTURE& f) { return moved(NETLIST_FIXTURE::in(cell(f), DB_DATA_A), DB_DATA_D); }, DB_DATA_D, 0,
       at_map(DB_DATA_D)},
      {"moved out of the port map",
       [=](NETLIST_FIXTURE& f) { return moved(NETLIST_FIXTURE::in(cell(f), DB_DATA_A), OUTSIDE, 5); }, OUTSIDE, 5,
       after_map(0)},
      {"moved into the port map",
       [=](NETLIST_FIXTURE& f) { return moved(NETLIST_FIXTURE::in(cell(f), OUTSIDE, 2), DB_DATA_E); }, DB_DATA_E, 0,
       at_map(DB_DATA_E)},
      {"swapped out of its place by a moved term",
       [=](NETLIST_FIXTURE& f) {
         CDB_ATOM_NODE* atom = cell(f);
         CDB_ATOM_ITERM* swapped = NETLIST_FIXTURE::in(atom, DB_DATA_B);
         moved(NETLIST_FIXTURE::in(atom, DB_DATA_A), DB_DATA_B);
         return swapped;
       },
       DB_DATA_B, 0, at_map(DB_DATA_A)},
      {"of a black box", [](NETLIST_FIXTURE& f) { return box_input(f, 4); }, DB_DATA_IN, 3, slot(3)},
      {"of a black box past the slots a record holds", [](NETLIST_FIXTURE& f) { return box_input(f, MANY); },
       DB_DATA_IN, MANY - 1, slot(MANY - 1)},
      {"of a port atom",
       [](NETLIST_FIXTURE& f) {
         return f.box(f.top(), "box")->create_output_port(DB_DATA_OUT, 2)->get_inside_iterm();
       },
       DB_DATA_IN, 0, slot(0)},
      {"of a WYSIWYG primitive",
       [](NETLIST_FIXTURE& f) {
         CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(CDB_FERMOLD_LCELL_COMB_ENUM);
         f.top()->add_node(atom);
         return moved(NETLIST_FIXTURE::in(atom, DB_DATA_A), DB_DATA_F);
       },
       DB_DATA_F, 0, at_map(DB_DATA_F)},
      {"of an atom of an ordinary kind",
       [](NETLIST_FIXTURE& f) { return NETLIST_FIXTURE::in(f.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll"), OUTSIDE, 1); },
       OUTSIDE, 1, after_map(0)},
  };
}

void expect_place(CDB_ATOM_ITERM const* term, PLACE_CASE const& c) {
  CDB_ATOM_NODE const* atom = term->get_atom();
  EXPECT_EQ(term->get_port_type(), c.port);
  EXPECT_EQ(term->get_port_index(), c.index);
  EXPECT_EQ(term->get_port_index(*atom), c.index);
  EXPECT_EQ(term->get_slot(), c.slot(atom));
  EXPECT_EQ(atom->get_iterm_slot(term->get_slot()), term);
}

TEST(AtomTermPlace, EachTermAnswersItsSlotPortTypeAndIndex) {
  for (PLACE_CASE const& c : place_cases()) {
    SCOPED_TRACE(c.what);
    std::uint64_t const before = place_entries();
    {
      NETLIST_FIXTURE fixture;
      CDB_ATOM_ITERM* term = c.make(fixture);
      expect_place(term, c);
      // Connecting and disconnecting find the term's number from its slot.
      CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(fixture.lcell(fixture.top(), "source"));
      source->insert_fanout(term);
      EXPECT_EQ(term->get_source(), source);
      EXPECT_EQ(source->get_first_raw_fanout(), term);
      term->set_delay_chain(8, 2);
      EXPECT_EQ(term->get_delay_chain_index(8), 2);
      term->disconnect_from_source();
      EXPECT_EQ(source->get_number_of_raw_fanouts(), 0u);
      expect_place(term, c);
    }
    EXPECT_EQ(place_entries(), before);
  }
}

// A freed term's place goes to the next term made, which answers its own slot and index
// and leaves the table of places as it was.
TEST(AtomTermPlace, TheTermMadeInAFreedPlaceHasItsOwnSlotAndIndex) {
  for (PLACE_CASE const& c : place_cases()) {
    SCOPED_TRACE(c.what);
    NETLIST_FIXTURE fixture;
    std::uint64_t const before = place_entries();
    CDB_ATOM_ITERM* term = c.make(fixture);
    CDB_ATOM_NODE* atom = term->get_atom();
    if (atom->is_boundary_port()) continue;  // its term goes only with the port atom
    std::uint64_t const made = place_entries();
    atom->delete_input_term(term);
    CDB_ATOM_ITERM* next = NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "next"), DB_DATA_B);
    EXPECT_EQ(next, term);  // the freed term's place
    EXPECT_EQ(next->get_port_index(), 0u);
    EXPECT_EQ(next->get_slot(), map_slot(next->get_atom(), DB_DATA_B));
    EXPECT_LE(place_entries(), made);
    if (!atom->is_blackbox()) {
      EXPECT_EQ(place_entries(), before);
    }
  }
}

// Terms outside the port map are found by (port type, index) by a scan and, once there
// are many, by the atom's index of them; both read the held indexes.
TEST(AtomTermPlace, TermsOutsideThePortMapAreFoundByTheirIndexes) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  std::vector<CDB_ATOM_ITERM*> made;
  for (unsigned short i = 0; i < 40; ++i) {
    made.push_back(cell->create_input_term(OUTSIDE, static_cast<unsigned short>(2 * i)));
    for (unsigned short k = 0; k <= i; ++k) ASSERT_EQ(cell->get_input_term_by_type(OUTSIDE, 2 * k), made[k]) << i;
  }
  made[5]->set_port_index(1);
  EXPECT_EQ(cell->get_input_term_by_type(OUTSIDE, 1), made[5]);
  EXPECT_EQ(cell->get_input_term_by_type(OUTSIDE, 10), nullptr);
}

}  // namespace
