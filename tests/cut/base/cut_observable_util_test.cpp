/*
 * Tests the creation of observable output terms on atoms and two visitors that are expected to
 * change nothing. A term is identified by its port type and index, and its name is built from a
 * prefix and that index below the name of the atom. Where a call must have no effect, the text
 * dump of the atom is compared before and after. The failure tests also fix how far a call gets
 * before it stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_fixture.h"
#include "cdb_atom_node_sys.h"
#include "cut_backannotate_util_sys.h"
#include "cut_observable_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"

namespace {

using base_fixture::NETLIST;

constexpr CDB_ATOM_TYPE LCELL = CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM;

// Walks the terms to count them, so a second term made by mistake shows up even if a lookup by
// port would find the first.
unsigned oterm_count(CDB_ATOM_NODE const* atom) {
  unsigned count = 0;
  for ([[maybe_unused]] CDB_ATOM_OTERM const* oterm : atom->coterms()) ++count;
  return count;
}

TEST(ObservableOterm, IsNamedFromPrefixAndIndexUnderTheAtomAndMarked) {
  NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.atom(LCELL, "acc");
  cut_create_bus_style_observable_oterm(atom, DB_DATA_OUT, 3, "sum");
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(DB_DATA_OUT, 3);
  ASSERT_NE(oterm, nullptr);
  EXPECT_EQ(oterm->get_port_index(), 3u);
  EXPECT_TRUE(oterm->is_observable());
  HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
  ASSERT_NE(name, nullptr);
  // Prefix "sum" and index 3 give "sum3"; the same pointer must come back from the lookup, so the
  // term carries the interned name and not a copy.
  EXPECT_EQ(name, HDB_INSTANCE_NAME::find_synthesized_name(atom->get_instance_name(), "sum3"));
  EXPECT_EQ(name->get_flags().get_type(), HDB_INSTANCE_NAME_FLAG::TYPE_OBSERVABLE);
  EXPECT_TRUE(name->check_flag(HDB_INSTANCE_NAME_FLAG_CMP_DISCOVERED));
  EXPECT_FALSE(name->check_flag(HDB_INSTANCE_NAME_FLAG_USER_ENTERED));

  // Index 0 is written out as well, giving "sum0" and not plain "sum".
  cut_create_bus_style_observable_oterm(atom, DB_DATA_OUT, 0, "sum");
  EXPECT_EQ(atom->get_output_term_by_type(DB_DATA_OUT, 0)->get_instance_name(),
            HDB_INSTANCE_NAME::find_synthesized_name(atom->get_instance_name(), "sum0"));
}

TEST(ObservableOterm, ASecondCallForTheSameTermChangesNothing) {
  NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.atom(LCELL, "acc");
  cut_create_bus_style_observable_oterm(atom, DB_DATA_OUT, 1, "sum");
  std::string const before = atom->dump();
  cut_create_bus_style_observable_oterm(atom, DB_DATA_OUT, 1, "sum");
  // Port and index decide whether the term exists already; a different prefix neither renames it
  // nor adds another.
  cut_create_bus_style_observable_oterm(atom, DB_DATA_OUT, 1, "other");
  EXPECT_EQ(atom->dump(), before);
  EXPECT_EQ(oterm_count(atom), 1u);
  // A leftover name would hang below the name of the atom and not on a term, so it is looked for
  // separately from the dump.
  EXPECT_EQ(HDB_INSTANCE_NAME::find_synthesized_name(atom->get_instance_name(), "other1"), nullptr);
}

TEST(ObservableOterm, AnExistingOrdinaryTermIsLeftUnmarked) {
  NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.atom(LCELL, "acc");
  CDB_ATOM_OTERM* comb = atom->create_output_term(DB_COMB_OUT);
  // The existing term was created without an index and is found as index 0, so the call leaves it
  // without mark or name.
  cut_create_bus_style_observable_oterm(atom, DB_COMB_OUT, 0, "c");
  EXPECT_FALSE(comb->is_observable());
  EXPECT_EQ(comb->get_instance_name(), nullptr);
}

TEST(ObservableOterm, AnAtomThatMayNotChangeStops) {
  NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.atom(LCELL, "acc");
  atom->set_modifiable(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_bus_style_observable_oterm(atom, DB_DATA_OUT, 0, "s")),
            "get_atom()->is_modifiable()");
}

TEST(ObservableOterm, AnUnnamedAtomStopsInThisModuleAfterTheTermIsAdded) {
  NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.get()->create_node(LCELL);
  INTERNAL_ERROR_CATCHER const catcher;
  // The error is caught by hand because the module is compared as well as the text. Without
  // ADD_FAILURE the test would pass this block when no error is raised.
  try {
    cut_create_bus_style_observable_oterm(atom, DB_DATA_OUT, 2, "s");
    ADD_FAILURE() << "no internal error";
  } catch (INTERNAL_ERROR_SEEN const& seen) {
    EXPECT_STREQ(seen.what(), "iname != 0");
    EXPECT_EQ(seen.module, "CUT");
  }
  // The term is added before the name of the atom is needed, so the error leaves the atom with an
  // unnamed term.
  EXPECT_NE(atom->get_output_term_by_type(DB_DATA_OUT, 2), nullptr);
}

TEST(ObservableVisitors, LeaveEveryKindOfAtomUnchanged) {
  NETLIST netlist;
  CDB_ATOM_BLACKBOX* box = netlist.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox();
  CDB_ATOM_NODE* port = box->create_output_port(DB_DATA_OUT);
  // The list mixes a logic cell, a PLL, a black box and the port atom of that box, so the visitors
  // meet atoms of different kinds.
  std::vector<CDB_ATOM_NODE*> const atoms = {netlist.atom(LCELL, "dynamic"),
                                             netlist.atom(base_fixture::PLL_TYPE, "ordinary"), box, port};
  for (CDB_ATOM_NODE* atom : atoms) {
    std::string const before = atom->dump();
    cut_add_observable_oterms(atom);
    cut_flag_oterm_for_back_annotation(atom);
    EXPECT_EQ(atom->dump(), before);
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_add_observable_oterms(nullptr)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_flag_oterm_for_back_annotation(nullptr)), "atom != NULL");
}

}  // namespace
