// Register-location constraints a location text gives a VLRG register.
#include <gtest/gtest.h>

#include <sstream>

#include "cdb/cdb_constraints_mgr.h"
#include "cdb/cut_dev_vlrg_constraint_util.h"
#include "internal_error_catcher.h"
#include "netlist_fixture.h"

namespace {

// The tests tie a register atom to a location text through the utility, then read the result from
// the set the manager keeps for the netlist. The call returns the id of the new constraint, which
// holds the text as a parameter and the atom as a target. The set is held by reference, so it also
// shows the atom leaving once the register is destroyed.
TEST(VlrgConstraintUtil, TheConstraintHoldsTheAtomToTheTextAndIsDumped) {
  NETLIST_FIXTURE n;
  CDB_ATOM_NODE* reg = n.atom(CDB_ATOM_WYVREL_FF_VLRG_ENUM, "reg");
  CUT_DEV_VLRG_CONSTRAINT_UTIL const util(DEV_PART_INVALID, false);
  EXPECT_EQ(util.get_part(), DEV_PART_INVALID);
  int const id = util.add_vlrg_atom_constraint("FF_X3_Y5_N7", reg, n.top());

  CDB_NETLIST_CONSTRAINTS const& set = CDB_CONSTRAINTS_MGR::get(n.top());
  ASSERT_EQ(set.constraints().size(), 1u);
  EXPECT_EQ(set.constraints()[0].id, id);
  auto const& constraint = set.get_constraint(id);
  EXPECT_EQ(constraint.type, cdb_get_constraint_type(CDB_CONSTRAINT_TYPE_VLRG_LOCATION));
  // The full name carries the namespace; the dump below writes just the last part,
  // "vlrg_location".
  EXPECT_EQ(constraint.type.get_full_name(), "CDB_CONSTRAINT_TYPE_NAMESPACE::vlrg_location");
  EXPECT_TRUE(set.depot().holds_target(CDB_CONSTRAINT_TARGET(static_cast<CDB_ATOM_NODE const*>(reg))));
  std::ostringstream dump;
  set.dump(dump);
  EXPECT_EQ(dump.str(), "### \nvlrg_location  [location] {  FF_X3_Y5_N7 }  [atoms] { (#atom)reg  }\n");

  CDB_ATOM_FACTORY::destroy_node(reg);
  EXPECT_FALSE(set.depot().holds_target(CDB_CONSTRAINT_TARGET(static_cast<CDB_ATOM_NODE const*>(reg))))
      << "a destroyed register leaves the set";
}

TEST(VlrgConstraintUtil, TheAtomMustBeOfTheNetlist) {
  NETLIST_FIXTURE n;
  NETLIST_FIXTURE other;
  // The register lives in the second netlist, while the calls below name the first.
  CDB_ATOM_NODE* reg = other.atom(CDB_ATOM_WYVREL_FF_VLRG_ENUM, "reg");
  CUT_DEV_VLRG_CONSTRAINT_UTIL const util(DEV_PART_INVALID, false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.add_vlrg_atom_constraint("x", reg, n.top())),
            "atom->get_parent_netlist() == netlist");
  // The null check has to come before the parent check, which reads through the atom.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.add_vlrg_atom_constraint("x", nullptr, n.top())),
            "atom != nullptr && netlist != nullptr");
  // Both refused calls leave no constraint behind, so the checks run before anything is added.
  EXPECT_TRUE(CDB_CONSTRAINTS_MGR::get(n.top()).empty());
}

}  // namespace
