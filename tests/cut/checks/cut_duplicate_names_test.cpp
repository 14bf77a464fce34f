/*
 * Checks that two atoms, or two connected output terms of one atom, sharing a name raise an
 * internal error, and which repeats are let through. A fixture chip is built with the clash in
 * place, the check runs on its top netlist, and the error text is compared, an empty text meaning
 * no complaint. The last test also follows the dump files written when a configuration switch is
 * on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cdb/cdb_constraints_mgr.h"
#include "cdb_netlist_sys.h"
#include "cfg_test_value.h"
#include "checks_fixture.h"
#include "cut_util_sys.h"
#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "temp_dir.h"

namespace {

using checks_fixture::CHIP;

std::string atom_check(CDB_ATOM_NETLIST const* netlist) {
  return INTERNAL_ERROR_TEXT(CUT_UTIL::check_duplicate_atom_names(netlist));
}
std::string oterm_check(CDB_ATOM_NETLIST const* netlist) {
  return INTERNAL_ERROR_TEXT(CUT_UTIL::check_duplicate_oterm_names(netlist));
}

// Connects the atom's combinational output to a fresh sink, so that the term counts.
CDB_ATOM_OTERM* connected_out(CHIP& chip, CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, std::string const& name) {
  // A term made here has a fan-out of one, which is what separates it from a bare
  // create_output_term in the term test.
  CDB_ATOM_OTERM* term = atom->create_output_term(port);
  term->set_instance_name(chip.name(name));
  CDB_ATOM_NODE* sink = chip.netlist()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  term->insert_fanout(sink->create_input_term(DB_DATA_A));
  return term;
}

TEST(DuplicateNames, NothingIsCheckedBelowTwoAtoms) {
  CHIP chip;
  EXPECT_EQ(atom_check(nullptr), "");
  EXPECT_EQ(oterm_check(nullptr), "");
  EXPECT_EQ(atom_check(chip.netlist()), "");
  // One black box whose child netlist repeats a name: still one atom at the top.
  CDB_ATOM_NETLIST* inner = chip.box("u1");
  chip.lcell("dup", inner);
  chip.lcell("dup", inner);
  EXPECT_EQ(atom_check(chip.netlist()), "");
}

TEST(DuplicateNames, AChildNetlistAtomRepeatingATopNameNamesBothIds) {
  CHIP chip;
  CDB_ATOM_NODE* top = chip.lcell("dup");
  CDB_ATOM_NODE* inner = chip.lcell("dup", chip.box("u1"));
  // The atom in the child netlist is named first and the top one second, although the top one was
  // created first.
  EXPECT_EQ(atom_check(chip.netlist()), "Found duplicate atoms with name dup!  Atom IDs = " +
                                            std::to_string(inner->get_id()) + " and " + std::to_string(top->get_id()) +
                                            ".");
}

TEST(DuplicateNames, BlackBoxesPortsAndUniqueNamesPass) {
  CHIP chip;
  chip.lcell("a");
  chip.lcell("b");
  chip.lcell("u1", chip.box("u1"));  // the box shares the name of an atom inside it
  // Two boundary ports may both be called p, while two cells of one name may not.
  chip.atom(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, "p");
  chip.atom(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, "p");
  EXPECT_EQ(atom_check(chip.netlist()), "");
}

TEST(DuplicateNames, HiddenAtomsAreChecked) {
  CHIP chip;
  chip.lcell("dup");
  chip.lcell("dup")->set_hidden(true);
  EXPECT_NE(atom_check(chip.netlist()), "");
}

TEST(DuplicateNames, OnlyConnectedOutputTermsCount) {
  CHIP chip;
  CDB_ATOM_NODE* a = chip.lcell("a");
  connected_out(chip, a, DB_COMB_OUT, "t");
  // Same name as the connected term on the same atom, but without fan-out it is no duplicate.
  a->create_output_term(DB_SUM_OUT)->set_instance_name(chip.name("t"));  // unconnected
  EXPECT_EQ(oterm_check(chip.netlist()), "");

  CDB_ATOM_NODE* b = chip.lcell("b");
  connected_out(chip, b, DB_COMB_OUT, "s");
  connected_out(chip, b, DB_SUM_OUT, "s");
  EXPECT_EQ(oterm_check(chip.netlist()),
            "Found more than one oterm with the name s on atom b, ID = " + std::to_string(b->get_id()));
}

TEST(DuplicateNames, TheDumpSwitchWritesTheNetlistAndItsConstraintsFirst) {
  TEMP_DIR dir;
  // The dump is looked up inside the temporary directory, so that has to be the working directory
  // while the check runs.
  CURRENT_DIRECTORY const here(dir.path());
  CHIP chip;
  CDB_ATOM_NODE* a = chip.lcell("dup");
  chip.lcell("dup");
  CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(chip.netlist());
  // Gives the netlist a constraint with the atom as its target, so that there is something for the
  // constraints dump to hold.
  int const id = set.add_constraint(KSYM::use(KSYM::use_namespace("TEST_DUP_CONSTRAINT"), "keep"), "k", -1);
  set.add_target(id, set.add_target_group(id, "to"), a, CDB_TARGET_ORIGINAL_TYPE_CELL);

  EXPECT_NE(atom_check(chip.netlist()), "");
  EXPECT_FALSE(std::filesystem::exists(dir.file("fitter_end.dump")));  // switch off

  CFG_TEST_VALUE const dump("cut_atom_dump_on_duplicate_names", "on");
  EXPECT_NE(atom_check(chip.netlist()), "");
  std::string const text = dir.read("fitter_end.dump");
  // With start position 0, rfind can match only at the very beginning, so this tests a prefix.
  EXPECT_EQ(text.rfind("Version:\n\t", 0), 0u);
  EXPECT_NE(text.find("******Individual Atoms******"), std::string::npos);
  EXPECT_NE(text.find("\tATOM_NAME: dup "), std::string::npos);
  EXPECT_FALSE(dir.read("fitter_end.dump.constraints").empty());
}

}  // namespace
