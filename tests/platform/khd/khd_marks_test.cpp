// The marks of atoms, terms and instance names that the equation and netlist writers
// read survive a save and a reload, and a design without them writes as before.
#include <gtest/gtest.h>

#include <functional>

#include "cdb/cdb_atom_netlist.h"
#include "khd_test_support.h"

namespace {

// Compares the full hierarchical path of one atom after another and answers null when none
// matches.
CDB_ATOM_NODE* atom_named(CDB_ATOM_NETLIST* netlist, std::string const& path) {
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::NESTED))
    if (atom->get_string_hpath() == path) return atom;
  return nullptr;
}

// Slots can be empty, so slot 0 cannot be taken for granted; the answer is the lowest occupied
// slot's term, or null for an atom without inputs.
CDB_ATOM_ITERM* first_iterm(CDB_ATOM_NODE* atom) {
  for (unsigned slot = 0; slot < atom->get_num_iterm_slots(); ++slot)
    if (CDB_ATOM_ITERM* term = atom->get_iterm_slot(slot)) return term;
  return nullptr;
}

// One mark with the way to put it on an atom and the way to see it there. `holds` must be false on
// the untouched atom, or reading it back would prove nothing.
struct MARK_CASE {
  char const* what;
  char const* text;  // what the design file shows of it
  std::function<void(CDB_ATOM_NODE*)> set;
  std::function<bool(CDB_ATOM_NODE*)> holds;
};

std::vector<MARK_CASE> const& mark_cases() {
  // The setters and checkers that need this capture it by value, because the static list outlives
  // the call and a reference to this local would dangle.
  auto const out = [](CDB_ATOM_NODE* atom) { return atom->get_output_term_by_type(DB_COMB_OUT); };
  static std::vector<MARK_CASE> const cases = {
      {"lcell wrapper", "\"lcell_wrapper\"", [](CDB_ATOM_NODE* a) { a->set_lcell_wrapper(true); },
       [](CDB_ATOM_NODE* a) { return a->wants_lcell_wrapper(); }},
      {"virtual atom", "\"virtual\"", [](CDB_ATOM_NODE* a) { a->set_virtual(true); },
       [](CDB_ATOM_NODE* a) { return a->is_virtual(); }},
      {"placement", "\"placement\": [", [](CDB_ATOM_NODE* a) { a->set_placement_coordinates(2.5, 0.125); },
       [](CDB_ATOM_NODE* a) { return a->get_placement_x() == 2.5 && a->get_placement_y() == 0.125; }},
      {"pci diode", "\"pci_diode\": true", [](CDB_ATOM_NODE* a) { a->set_pci_diode(true); },
       [](CDB_ATOM_NODE* a) { return a->has_pci_diode(); }},
      {"delay values", "\"delay_values\": [0, 2, 0, 3]",
       [](CDB_ATOM_NODE* a) { a->set_delay_value(6, DB_DELAY_VALUE_SMALL), a->set_delay_value(8, DB_DELAY_VALUE_MEDIUM); },
       [](CDB_ATOM_NODE* a) { return a->get_delay_value(6) == DB_DELAY_VALUE_SMALL && a->get_delay_value(8) == DB_DELAY_VALUE_MEDIUM; }},
      {"virtual output", "\"virtual\": true", [out](CDB_ATOM_NODE* a) { out(a)->set_virtual(true); },
       [out](CDB_ATOM_NODE* a) { return out(a)->is_virtual(); }},
      {"registered inversion", "\"registered_inversion\": true",
       [out](CDB_ATOM_NODE* a) { out(a)->set_registered_inversion(true); },
       [out](CDB_ATOM_NODE* a) { return out(a)->has_registered_inversion(); }},
      {"virtual input", "\"virtual\": true", [](CDB_ATOM_NODE* a) { first_iterm(a)->set_virtual(true); },
       [](CDB_ATOM_NODE* a) { return first_iterm(a)->is_virtual(); }},
      {"user delay chain", "\"user_delay_chain\": [8, 3]", [](CDB_ATOM_NODE* a) { first_iterm(a)->set_user_delay_chain(8, 3); },
       [](CDB_ATOM_NODE* a) {
         // A user's chain must come back as a connected one without counting as used; a reader
         // that restored it as an ordinary delay chain would fail on the last condition.
         return first_iterm(a)->has_user_delay_chain(8) && first_iterm(a)->get_user_delay_chain_index(8) == 3 &&
                first_iterm(a)->is_connected_to_delay_chain(8) && !first_iterm(a)->use_delay_chain(8);
       }},
      {"encrypted name", "", [](CDB_ATOM_NODE* a) { a->get_instance_name()->add_flags(HDB_INSTANCE_NAME_FLAG_FROM_ENCRYPTED_FILE); },
       [](CDB_ATOM_NODE* a) { return a->get_instance_name()->is_from_encrypted_file(); }},
  };
  return cases;
}

TEST(DesignMarks, EachMarkReadsBackAndWritesTheSameBytes) {
  for (MARK_CASE const& c : mark_cases()) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new design, so marks do not pile up and the text before is a clean
    // baseline.
    auto const state = khd_make_hierarchy_design();
    CDB_ATOM_NODE* e = atom_named(state->get_atom_netlist(), "e");
    ASSERT_NE(e, nullptr);
    // Two of the cases use the first input term without a check of their own, so its presence is
    // asserted here.
    ASSERT_NE(first_iterm(e), nullptr);
    std::string const before = khd_test_format(*state);
    ASSERT_FALSE(c.holds(e));
    c.set(e);
    std::string const text = khd_test_format(*state);
    EXPECT_NE(text, before);
    EXPECT_NE(text.find(c.text), std::string::npos);
    std::string error;
    auto const copy = khd_test_parse(text, &error);
    ASSERT_NE(copy, nullptr) << error;
    CDB_ATOM_NODE* read = atom_named(copy->get_atom_netlist(), "e");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(c.holds(read));
    // Writing the copy again catches a loss or a change of order that `holds` cannot see, since it
    // looks at one mark of one atom.
    EXPECT_EQ(khd_test_format(*copy), text);
  }
}

// Writes one valid mark and swaps it in the text for a bad one, so the rest of the design stays
// valid and the refusal can come from the mark alone. The replacements cover a wrong type, a delay
// value out of range, two lists of the wrong length and an unknown member.
TEST(DesignMarks, BadMarksAreRefusedWithTheirLine) {
  auto const state = khd_make_hierarchy_design();
  atom_named(state->get_atom_netlist(), "e")->set_pci_diode(true);
  std::string const text = khd_test_format(*state);
  struct CASE {
    char const* replacement;
    char const* error;
  };
  for (CASE const c : {CASE{"\"pci_diode\": 1", "pci_diode"}, {"\"delay_values\": [0, 4, 0, 0]", "delay value"},
                       {"\"delay_values\": [0]", "delay_values must hold"}, {"\"placement\": [1]", "placement must be"},
                       {"\"spin\": true", "\"spin\" is not a member of marks"}}) {
    // The text must hold the original mark: with no match, find gives npos and replace throws
    // out_of_range.
    std::string bad = text;
    bad.replace(bad.find("\"pci_diode\": true"), std::string("\"pci_diode\": true").size(), c.replacement);
    std::string error;
    EXPECT_EQ(khd_test_parse(bad, &error), nullptr) << c.replacement;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find(":"), std::string::npos) << "names the line: " << error;
  }
}

}  // namespace
