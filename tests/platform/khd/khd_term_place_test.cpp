// Terms whose port maps do not tie their slots to their indexes (outside the port map,
// retyped, given another index, moved, of black boxes and port atoms), inputs and
// outputs, read back with their port types, indexes and flags, at the slots a load
// gives them, and write the same bytes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "khd_test_support.h"
#include "netlist_builder.h"

namespace {

constexpr auto OUTSIDE = static_cast<DB_INPUT_PORT_TYPE>(9999);  // in no port map
constexpr auto OUTSIDE_OUT = static_cast<DB_OUTPUT_PORT_TYPE>(9999);

// Answers null when no atom has the path; the test asserts on that before it looks at the terms.
CDB_ATOM_NODE* atom_at(CDB_ATOM_NETLIST* netlist, std::string const& path) {
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::RAW))
    if (atom->get_string_hpath() == path) return atom;
  return nullptr;
}

using TERM_PLACES = std::vector<std::tuple<int, unsigned, unsigned>>;  // port type, index, slot

// The places of an atom's input terms, or of its output terms; each term found again by
// (port type, index).
TERM_PLACES places_of(CDB_ATOM_NODE const* atom, bool outputs) {
  // Filled in ascending slot order, so an expected list has to be in that order too.
  TERM_PLACES places;
  // Serves input and output terms alike. `found` is the result of the lookup by type and index,
  // and comparing addresses shows that it leads to this very term and not to another with the same
  // port.
  auto const add = [&](auto const* term, unsigned s, void const* found) {
    if (!term) return;
    EXPECT_EQ(term->get_slot(), s);
    EXPECT_EQ(found, term);
    places.emplace_back(term->get_port_type(), term->get_port_index(), s);
  };
  // The direction is part of the loop condition, so of the two loops just the one asked for runs.
  for (unsigned s = 0; !outputs && s < atom->get_num_iterm_slots(); ++s)
    if (CDB_ATOM_ITERM const* t = atom->get_iterm_slot(s)) add(t, s, atom->get_input_term_by_type(t->get_port_type(), t->get_port_index()));
  for (unsigned s = 0; outputs && s < atom->get_num_oterm_slots(); ++s)
    if (CDB_ATOM_OTERM const* t = atom->get_oterm_slot(s)) add(t, s, atom->get_output_term_by_type(t->get_port_type(), t->get_port_index()));
  return places;
}

// For expected lists whose slots come from the port map, where the order of the ports is not known
// beforehand.
TERM_PLACES by_slot(TERM_PLACES places) {
  std::sort(places.begin(), places.end(), [](auto const& a, auto const& b) { return std::get<2>(a) < std::get<2>(b); });
  return places;
}

// An atom named `name` with terms made and changed, and the places (port type, index,
// slot) a load gives its terms.
struct SAVED_CASE {
  // Serves as the atom's path, as the key to find it after the load and as the trace label, so
  // names must differ between cases.
  char const* name;
  std::function<void(NETLIST_BUILDER&, char const*)> make;
  // Gets the loaded atom, not the saved one, because the slots are worked out from its type's port
  // map.
  std::function<TERM_PLACES(CDB_ATOM_NODE const*)> loaded;
  bool outputs = false;
};

// The slot that the port map of the atom's type gives an input port and index; the overload below
// does the same for outputs at index 0.
unsigned map_slot(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned index = 0) {
  return CDB_ATOM_NODE::port_map_slot(atom->get_type_info(), true, port, index);
}
unsigned map_slot(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return CDB_ATOM_NODE::port_map_slot(atom->get_type_info(), false, port, 0);
}

std::vector<SAVED_CASE> saved_cases() {
  // Captured by value in the cases, which are returned and outlive this local.
  auto const cell = [](NETLIST_BUILDER& b, char const* name) { return b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name); };
  return {
      {"outside",
       [=](NETLIST_BUILDER& b, char const* name) {
         // Index 7 is made before 2 on purpose: past the port map, the order of the terms decides
         // the slots and not their indexes.
         CDB_ATOM_NODE* atom = cell(b, name);
         NETLIST_BUILDER::in(atom, OUTSIDE, 7);
         NETLIST_BUILDER::in(atom, OUTSIDE, 2);
       },
       [](CDB_ATOM_NODE const* atom) {
         // The first slot after the map. With a map of 8 input slots, index 7 would be expected at
         // slot 8 and index 2 at slot 9.
         unsigned const first = atom->get_type_info().input_slots;
         return TERM_PLACES{{OUTSIDE, 7, first}, {OUTSIDE, 2, first + 1}};
       }},
      {"retyped",
       [=](NETLIST_BUILDER& b, char const* name) {
         // Made as port A and then renamed to C, the term sits at a slot that does not tell its
         // type. The load goes by type and index and puts it at C's slot.
         NETLIST_BUILDER::in(cell(b, name), DB_DATA_A)->set_port_type(DB_DATA_C);
       },
       [](CDB_ATOM_NODE const* atom) { return TERM_PLACES{{DB_DATA_C, 0, map_slot(atom, DB_DATA_C)}}; }},
      {"reindexed",
       [=](NETLIST_BUILDER& b, char const* name) { NETLIST_BUILDER::in(cell(b, name), DB_DATA_B)->set_port_index(4); },
       [](CDB_ATOM_NODE const* atom) {
         // The map has no index 4 for this port, so the term is expected just past it although its
         // port type is in the map.
         return TERM_PLACES{{DB_DATA_B, 4, atom->get_type_info().input_slots}};
       }},
      {"moved",
       [=](NETLIST_BUILDER& b, char const* name) {
         CDB_ATOM_NODE* atom = cell(b, name);
         // One term moves from A to D within the map, the other from outside the map into E. The
         // inversion is set after the move, and the test looks for it on port D, so the flag has
         // to follow the term.
         CDB_ATOM_ITERM* first = NETLIST_BUILDER::in(atom, DB_DATA_A);
         atom->replace_input_term_by_type(first, DB_DATA_D);
         atom->replace_input_term_by_type(NETLIST_BUILDER::in(atom, OUTSIDE, 1), DB_DATA_E);
         first->set_invert(true);
       },
       [](CDB_ATOM_NODE const* atom) {
         return TERM_PLACES{{DB_DATA_D, 0, map_slot(atom, DB_DATA_D)}, {DB_DATA_E, 0, map_slot(atom, DB_DATA_E)}};
       }},
      {"box",
       [](NETLIST_BUILDER& b, char const* name) {
         // The port with index 5 is created before the box's own term with index 9, yet the load
         // is expected to give them slots 1 and 0. Saved slots and loaded slots thus differ.
         CDB_ATOM_BLACKBOX* box = b.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, name)->as_blackbox();
         box->create_child_netlist();
         box->create_input_port(DB_DATA_IN, 5)->set_instance_name(b.names().create_path("box|in5"));
         box->create_input_term(DB_DATA_A, 9);
       },
       // A load makes the box's own terms first, then those of its port atoms.
       [](CDB_ATOM_NODE const*) { return TERM_PLACES{{DB_DATA_A, 9, 0}, {DB_DATA_IN, 5, 1}}; }},
      {"outside_out",
       [=](NETLIST_BUILDER& b, char const* name) {
         CDB_ATOM_NODE* atom = cell(b, name);
         NETLIST_BUILDER::out(atom, OUTSIDE_OUT, 7);
         NETLIST_BUILDER::out(atom, OUTSIDE_OUT, 2);
       },
       [](CDB_ATOM_NODE const* atom) {
         unsigned const first = atom->get_type_info().output_slots;
         return TERM_PLACES{{OUTSIDE_OUT, 7, first}, {OUTSIDE_OUT, 2, first + 1}};
       },
       true},
      {"retyped_out",
       [=](NETLIST_BUILDER& b, char const* name) {
         NETLIST_BUILDER::out(cell(b, name), DB_COMB_OUT)->set_port_type(DB_SUM_OUT);
       },
       [](CDB_ATOM_NODE const* atom) { return TERM_PLACES{{DB_SUM_OUT, 0, map_slot(atom, DB_SUM_OUT)}}; }, true},
      {"reindexed_out",
       [=](NETLIST_BUILDER& b, char const* name) { NETLIST_BUILDER::out(cell(b, name), DB_COMB_OUT)->set_port_index(4); },
       [](CDB_ATOM_NODE const* atom) { return TERM_PLACES{{DB_COMB_OUT, 4, atom->get_type_info().output_slots}}; },
       true},
      {"moved_out",
       [=](NETLIST_BUILDER& b, char const* name) {
         CDB_ATOM_NODE* atom = cell(b, name);
         // The output twin of the input moves: one term goes from one mapped port to another, one
         // comes in from outside the map, and the observable flag is checked after the load.
         CDB_ATOM_OTERM* first = NETLIST_BUILDER::out(atom, DB_COMB_OUT);
         atom->replace_output_term_by_type(first, DB_SUM_OUT);
         atom->replace_output_term_by_type(NETLIST_BUILDER::out(atom, OUTSIDE_OUT, 1), DB_CARRY_OUT);
         first->set_observable(true);
       },
       [](CDB_ATOM_NODE const* atom) {
         // Sorted by slot, because which of the two ports comes first is up to the port map.
         return by_slot({{DB_SUM_OUT, 0, map_slot(atom, DB_SUM_OUT)}, {DB_CARRY_OUT, 0, map_slot(atom, DB_CARRY_OUT)}});
       },
       true},
      {"box_out",
       [](NETLIST_BUILDER& b, char const* name) {
         CDB_ATOM_BLACKBOX* box = b.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, name)->as_blackbox();
         box->create_child_netlist();
         box->create_output_port(DB_DATA_OUT, 5)->set_instance_name(b.names().create_path("box_out|out5"));
         box->create_output_term(DB_COMB_OUT, 9);
       },
       [](CDB_ATOM_NODE const*) { return TERM_PLACES{{DB_COMB_OUT, 9, 0}, {DB_DATA_OUT, 5, 1}}; }, true},
  };
}

TEST(DesignTermPlaces, TermsWhoseSlotsDoNotGiveTheirIndexesReadBack) {
  auto const state = khd_make_hierarchy_design();
  // The builder adds to the netlist and name table of the finished hierarchy design, so the cases
  // are saved along with its boxes and cells.
  NETLIST_BUILDER builder(state->get_atom_netlist(), state->get_name_table());
  std::vector<SAVED_CASE> const cases = saved_cases();
  // All cases go into one design and share one save and load; a term placed through another atom's
  // data would show as well.
  for (SAVED_CASE const& c : cases) c.make(builder, c.name);
  std::string const text = khd_test_format(*state);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  for (SAVED_CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE const* read = atom_at(copy->get_atom_netlist(), c.name);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(places_of(read, c.outputs), c.loaded(read));
  }
  EXPECT_TRUE(atom_at(copy->get_atom_netlist(), "moved")->get_input_term_by_type(DB_DATA_D)->is_inverted());
  EXPECT_TRUE(atom_at(copy->get_atom_netlist(), "moved_out")->get_output_term_by_type(DB_SUM_OUT)->is_observable());
  // Places can be right while the text differs, so the loaded design must also write the same
  // bytes.
  EXPECT_EQ(khd_test_format(*copy), text);
}

}  // namespace
