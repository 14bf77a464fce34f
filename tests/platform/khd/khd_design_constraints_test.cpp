// Netlist constraints saved in and read back from design files.
#include <gtest/gtest.h>

#include <sstream>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cdb_atom_netlist_sys.h"
#include "khd_test_support.h"

namespace {

// Walks the nested traversal and gives null when no path matches. constrained_design uses the
// result without a check, so the paths it asks for, such as "u1|b", must exist in the hierarchy
// design.
CDB_ATOM_NODE* find_atom(CDB_ATOM_NETLIST* netlist, std::string const& path) {
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::NESTED))
    if (atom->get_string_hpath() == path) return atom;
  return nullptr;
}

std::string dump(CDB_ATOM_NETLIST const* netlist) {
  std::ostringstream out;
  CDB_CONSTRAINTS_MGR::get(netlist).dump(out);
  return out.str();
}

// The hierarchy design with constraints on its top netlist and on the child netlist of u1.
std::unique_ptr<KHD_PARTITION_STATE> constrained_design() {
  auto state = khd_make_hierarchy_design();
  CDB_ATOM_NETLIST* top = state->get_atom_netlist();
  CDB_ATOM_NODE* e = find_atom(top, "e");
  CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(top);
  KSYM const ns = KSYM::use_namespace("TEST_DESIGN_CONSTRAINT");
  int const delay = set.add_constraint(KSYM::use(ns, "set_max_delay"), "d", -4);
  // The quotes in the value have to be escaped in the file and come back bare. The parameters
  // after it add a whole number, a real, a flag and a value that is none, which a round trip must
  // keep apart.
  set.set_parameter(delay, "text", std::string("a \"b\""));
  set.set_parameter(delay, "int", 3);
  set.set_parameter(delay, "real", 1.0);
  set.set_parameter(delay, "flag", false);
  set.set_parameter(delay, "none", std::nullopt);
  int const to = set.add_target_group(delay, "to");
  set.add_target(delay, to, e, CDB_TARGET_ORIGINAL_TYPE_CELL);
  set.add_target(delay, to, e->get_input_term_by_type(DB_DATA_A), CDB_TARGET_ORIGINAL_TYPE_PIN);
  set.add_target(delay, to, e->get_output_term_by_type(DB_COMB_OUT), CDB_TARGET_ORIGINAL_TYPE_NET);
  set.add_target(delay, to, set.use_clock("clk"), CDB_TARGET_ORIGINAL_TYPE_CLOCK);
  // Stays without targets: a reader that dropped an empty group would change both the text and the
  // dump.
  set.add_target_group(delay, "empty");
  int const sources = set.add_source_group(delay, "from text");
  set.add_source_object(delay, sources, CDB_CONSTRAINT_SOBJ::IPORT{"e|dataa"}, CDB_TARGET_ORIGINAL_TYPE_PORT);
  set.add_source_object(delay, sources, set.use_clock("clk"), CDB_TARGET_ORIGINAL_TYPE_CLOCK);
  set.add_constraint(KSYM::use(ns, "bare"));

  CDB_ATOM_NODE* b = find_atom(top, "u1|b");
  // Constraints belong to a netlist, so the inner netlist gets a set of its own, reached here
  // through the parent netlist of one of its atoms.
  CDB_NETLIST_CONSTRAINTS& inner = CDB_CONSTRAINTS_MGR::edit(b->get_parent_netlist());
  int const keep = inner.add_constraint(KSYM::use(ns, "keep"));
  inner.add_target(keep, inner.add_target_group(keep, "cells"), b, CDB_TARGET_ORIGINAL_TYPE_CELL);
  return state;
}

TEST(DesignConstraints, ReadBackAndWriteTheSameBytes) {
  auto const state = constrained_design();
  std::string const text = khd_test_format(*state);
  // The leading line end ties the match to the start of a record. 0 stands for the top netlist;
  // another number names the atom that holds the netlist, as the refusal of 1 in the last bad
  // record shows.
  EXPECT_NE(text.find("\n{\"constraints\": 0, "), std::string::npos);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  EXPECT_EQ(khd_test_format(*copy), text);

  CDB_ATOM_NETLIST* top = copy->get_atom_netlist();
  // Equal bytes say nothing of what the writer leaves out. The dump is taken from the constraint
  // sets themselves and would differ.
  EXPECT_EQ(dump(top), dump(state->get_atom_netlist()));
  EXPECT_NE(dump(top).find("(#iterm)e|DB_DATA_A"), std::string::npos);
  CDB_ATOM_NETLIST* inner = find_atom(top, "u1|b")->get_parent_netlist();
  EXPECT_EQ(dump(inner), "### \nkeep  [cells] { (#atom)u1|b  }\n");
  auto const& sources = CDB_CONSTRAINTS_MGR::get(top).get_constraint(0).source_groups;
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].second.size(), 2u);
}

TEST(DesignConstraints, DesignWithoutConstraintsHasNoRecord) {
  std::string const text = khd_test_format(*khd_make_hierarchy_design());
  EXPECT_EQ(text.find("constraints"), std::string::npos);
}

TEST(DesignConstraints, BadRecordsAreRefusedWithTheirReason) {
  std::string const good = khd_test_format(*constrained_design());
  ASSERT_NE(khd_test_parse(good), nullptr);
  struct CASE {
    std::string from, to, error;
  };
  CASE const cases[] = {
      {"{\"constraints\": 0, ", "{\"constraints\": 0, \"x\": 1, ", "constraints record: unknown member \"x\""},
      {"\"DB_DATA_A\", 0, \"PIN\"", "\"DB_DATA_A\", 9, \"PIN\"", "a target names term DB_DATA_A[9]"},
      {"[\"int\", \"int\", 3]", "[\"int\", \"int\", 3.5]", "parameter \"int\": the value is no string"},
      {"\"CELL\"]", "\"TABLE\"]", "a target must be [kind, ..., original type]"},
      {"{\"constraints\": 0, ", "{\"constraints\": 1, ", "atom 1 is no black box with a netlist"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.error);
    // Each case changes the first place where `from` stands, in a fresh copy. The unchanged text
    // was parsed before the loop, so a refusal comes from that one change.
    std::string bad = good;
    std::size_t const at = bad.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, c.from.size(), c.to);
    std::string error;
    EXPECT_EQ(khd_test_parse(bad, &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("test.kdb:"), std::string::npos) << error;
  }
}

}  // namespace
