// The synthetic back-end design: the same options give the same text, a design holds
// each added kind in its share, and its merge groups are found again in the design
// read back from its text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "khd/khd_back_end_design.h"
#include "khd_test_support.h"

namespace {

// Sets only the size and the seed; every other option keeps its default.
KHD_BACK_END_DESIGN_OPTIONS options_of(std::size_t atoms, std::uint64_t seed) {
  KHD_BACK_END_DESIGN_OPTIONS options;
  options.base.atoms = atoms;
  options.base.seed = seed;
  return options;
}

// Counts the atoms of each type over the flattened traversal. A type that doesn't occur has no
// entry.
std::map<CDB_ATOM_TYPE, std::size_t> type_counts(CDB_ATOM_NETLIST& netlist) {
  std::map<CDB_ATOM_TYPE, std::size_t> counts;
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) ++counts[atom->get_atom_type()];
  return counts;
}

TEST(BackEndDesign, TheSameOptionsGiveTheSameTextAndAnotherSeedAnother) {
  std::string const text = khd_test_format(*khd_make_back_end_design(options_of(4000, 3)).state);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of thousands of atoms.
  EXPECT_TRUE(khd_test_format(*khd_make_back_end_design(options_of(4000, 3)).state) == text);
  EXPECT_FALSE(khd_test_format(*khd_make_back_end_design(options_of(4000, 4)).state) == text);
}

// The requested size is the total: the added kinds count towards the 20000 atoms and don't come on
// top of them.
TEST(BackEndDesign, EachKindHasItsShare) {
  KHD_BACK_END_DESIGN const design = khd_make_back_end_design(options_of(20000, 1));
  CDB_ATOM_NETLIST& netlist = *design.state->get_atom_netlist();
  std::map<CDB_ATOM_TYPE, std::size_t> counts = type_counts(netlist);
  std::size_t atoms = 0;
  for (auto const& [type, count] : counts) atoms += count;
  EXPECT_EQ(atoms, 20000u);
  // Indexing the map yields 0 for a type that is absent, so a missing kind fails the check like
  // one that is too rare.
  for (CDB_ATOM_TYPE type : {CDB_ATOM_WYVREL_MAC_ENUM, CDB_ATOM_WYVREL_FP_MAC_ENUM, CDB_ATOM_KESTRAMO_MAC_ENUM,
                             CDB_ATOM_KESTRAMO_FP_MAC_ENUM, CDB_ATOM_DUSKAVEL_MAC_ENUM, CDB_ATOM_DUSKAVEL_FP_MAC_ENUM})
    EXPECT_GE(counts[type], 16u) << type;
  EXPECT_EQ(counts[CDB_ATOM_DUSKAVEL_IOPLL_ENUM], 4u);
  EXPECT_EQ(counts[CDB_ATOM_DUSKAVEL_CLKBUF_ENUM], 4u);
  std::size_t grouped = 0;
  for (auto const& group : design.merge_groups) {
    EXPECT_GE(group.size(), 2u);
    EXPECT_LE(group.size(), 64u);
    grouped += group.size();
  }
  // Of 20000 atoms, 800 in groups is 4 percent.
  EXPECT_EQ(grouped, 800u);
}

// Groups and their members must come back in the same order, since they are compared position by
// position. The atoms of the copy are different objects, so they are matched by their path names.
TEST(BackEndDesign, TheMergeGroupsAreFoundInTheDesignReadBack) {
  KHD_BACK_END_DESIGN const design = khd_make_back_end_design(options_of(6000, 2));
  std::string error;
  auto const copy = khd_test_parse(khd_test_format(*design.state), &error);
  ASSERT_NE(copy, nullptr) << error;
  auto const found = khd_find_merge_groups(*copy->get_atom_netlist());
  // The sizes are asserted before the loops index both lists; a mismatch ends the test instead of
  // reading past the end of the shorter one.
  ASSERT_EQ(found.size(), design.merge_groups.size());
  for (std::size_t g = 0; g < found.size(); ++g) {
    ASSERT_EQ(found[g].size(), design.merge_groups[g].size()) << g;
    for (std::size_t m = 0; m < found[g].size(); ++m)
      EXPECT_EQ(found[g][m]->get_string_hpath(), design.merge_groups[g][m]->get_string_hpath());
  }
}

}  // namespace
