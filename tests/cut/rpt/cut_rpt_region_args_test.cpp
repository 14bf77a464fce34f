// Region records: instance names expanded into the region's root instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cut_rpt_utility_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"

namespace {

using REGION = CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS;
using INAMES = std::vector<HDB_INSTANCE_NAME const*>;

// The inner instance comes first in the input and is repeated after its parent, so neither
// position nor repetition may make it a root: four names come down to two.
TEST(CutRptRegionArgs, OnlyTheOutermostOfNestedInstancesIsARoot) {
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* inner = names.create_path("top|cpu|alu");
  HDB_INSTANCE_NAME* outer = names.create_path("top|cpu");
  HDB_INSTANCE_NAME* other = names.create_path("top|io");
  REGION region;
  region.populate_from_hdb_instance_names({inner, outer, inner, other});
  EXPECT_EQ(region.m_root_instances, (INAMES{outer, other}));
  EXPECT_EQ(region.m_entity_names, (std::vector<std::string>{"top|cpu", "top|io"}));

  // Nesting is judged within the names of one call. Here inner lies below outer, which is already
  // a root from the first call, and it is still appended.
  region.populate_from_hdb_instance_names({inner});
  EXPECT_EQ(region.m_root_instances, (INAMES{outer, other, inner})) << "earlier roots stay";
}

TEST(CutRptRegionArgs, ABusBringsItsBitsButThoseBelowAnotherRoot) {
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* kept = names.create_path("top|x");
  HDB_INSTANCE_NAME* bus = names.create_path("top|bus");
  HDB_INSTANCE_NAME* bit_below_kept = names.create_path("top|x|d0");
  HDB_INSTANCE_NAME* bit = names.create_path("top|d1");
  // One bit lies below top|x, which is a root in its own right, so that bit is dropped. The other
  // has no root above it and becomes a root beside its bus.
  bus->add_member(bit_below_kept);
  bus->add_member(bit);
  REGION region;
  region.populate_from_hdb_instance_names({bus, kept});
  EXPECT_EQ(region.m_root_instances, (INAMES{kept, bus, bit})) << "in the names' order of creation";
  EXPECT_EQ(region.m_entity_names, (std::vector<std::string>{"top|x", "top|bus", "top|d1"}));
}

TEST(CutRptRegionArgs, RootsComeInTheSameOrderWhateverTheInputsOrder) {
  HDB_NAME_TABLE names;
  INAMES made;
  // The paths are created in an order that is not alphabetical, so sorting by text would fail the
  // test just as keeping the input's order would.
  for (char const* path : {"top|e", "top|a", "top|d", "top|b", "top|c"}) made.push_back(names.create_path(path));
  REGION forward, backward;
  forward.populate_from_hdb_instance_names(made);
  backward.populate_from_hdb_instance_names(INAMES(made.rbegin(), made.rend()));
  EXPECT_EQ(forward.m_root_instances, made);
  EXPECT_EQ(backward.m_root_instances, made);
}

TEST(CutRptRegionArgs, AWildcardNeedsAParent) {
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* top_level = names.create_path("u*");
  REGION region;
  // The name has no bar and so no parent whose subtree could be searched, which the check reports.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(region.populate_from_hdb_instance_names({top_level})), "parent");
}

TEST(CutRptRegionArgs, AWildcardBringsTheMatchesBelowItsParentThatAreNoWildcards) {
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* parent = names.create_path("top");
  HDB_INSTANCE_NAME* wildcard = names.create_path("top|u*");
  // The search below the parent matches the wildcard's path, "top|u*", against the
  // paths below the parent.
  HDB_INSTANCE_NAME* first = names.create_path("top|top|u1");
  // Fits the pattern as text but is itself a wildcard, so it must be missing from the roots, as
  // must the wildcard that started the search.
  HDB_INSTANCE_NAME* nested_wildcard = names.create_path("top|top|u*");
  HDB_INSTANCE_NAME* second = names.create_path("top|top|u2");
  names.create_path("top|top|v1");
  // These two lines secure the set-up: if the name table read the paths differently, the result
  // below would say nothing about the search.
  ASSERT_EQ(wildcard->get_parent(false), parent);
  ASSERT_TRUE(nested_wildcard->is_wildcard());
  REGION region;
  region.populate_from_hdb_instance_names({wildcard});
  EXPECT_EQ(region.m_root_instances, (INAMES{first, second}));
}

TEST(CutRptRegionArgs, ACopyIsMemberWise) {
  HDB_NAME_TABLE names;
  REGION region;
  region.m_region_name = "pr_region";
  region.m_count_as_preserved = true;
  region.m_rectangles = {{1, 2, 3, 4}};
  region.populate_from_hdb_instance_names({names.create_path("top|pr")});
  // The original's vectors are cleared after the copy, so a copy that shared them would be found
  // empty. The root instances are raw pointers, which is why the name table has to outlive both
  // records.
  REGION const copy = region;
  region.m_rectangles.clear();
  region.m_entity_names.clear();
  EXPECT_EQ(copy.m_region_name, "pr_region");
  EXPECT_TRUE(copy.m_count_as_preserved);
  EXPECT_FALSE(copy.m_discount_from_preserved);
  EXPECT_EQ(copy.m_rectangles, (std::vector<KTL::BBOX<2, int>>{{1, 2, 3, 4}}));
  EXPECT_EQ(copy.m_entity_names, (std::vector<std::string>{"top|pr"}));
  // The netlist pointer and m_discount_from_preserved were never set, so the copy shows their
  // initial values, null and false.
  EXPECT_EQ(copy.m_netlist, nullptr);
}

}  // namespace
