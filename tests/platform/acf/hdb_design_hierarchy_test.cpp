// Instance paths as the entity tables give them, design units and libraries, and the
// settings collected in the order the assignments table lists them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hdb/hdb_namespace.h"
#include "hdb/hdb_util.h"

namespace {

// Leading bars are dropped before the lookup, so "||top|a" and "top|a" reach the same object, and
// a path with nothing left names the root. An unknown path gives null and is not created by
// asking: "top|zz" is still missing when "||top|zz" is looked up after it.
TEST(HdbHierarchy, InstancePathsWithOrWithoutLeadingBarsNameTheSameName) {
  HDB_NAMESPACE ns("rev");
  HDB_INSTANCE_NAME* a = ns.get_name_table()->create_path("top|a");
  struct CASE {
    char const* path;
    HDB_INSTANCE_NAME* expected;
  } const cases[] = {
      {"||top|a", a}, {"top|a", a}, {"|top|a", a}, {"", ns.get_rooted_at()}, {"|", ns.get_rooted_at()},
      {"||", ns.get_rooted_at()}, {"top|zz", nullptr}, {"||top|zz", nullptr},
  };
  for (CASE const& c : cases) EXPECT_EQ(ns.get_instance_name(c.path), c.expected) << '"' << c.path << '"';
}

// The flag matters just one level below the root. For "top" the root is returned when asked for
// and null otherwise, which is also the default; "top|a" gets "top" either way. The root itself
// has no parent, even when asked.
TEST(HdbHierarchy, TheParentQueryReachesTheRootOnlyWhenAsked) {
  HDB_NAMESPACE ns("rev");
  HDB_INSTANCE_NAME* top = ns.get_name_table()->create_path("top");
  HDB_INSTANCE_NAME* a = ns.get_name_table()->create_path("top|a");
  EXPECT_EQ(top->get_parent(true), ns.get_rooted_at());
  EXPECT_EQ(top->get_parent(), nullptr);
  EXPECT_EQ(top->get_parent(false), nullptr);
  EXPECT_EQ(a->get_parent(true), top);
  EXPECT_EQ(a->get_parent(), top);
  EXPECT_EQ(ns.get_rooted_at()->get_parent(true), nullptr);
}

TEST(HdbHierarchy, WildcardShortNamesAndTheUnitNameAsAString) {
  HDB_NAMESPACE ns("rev");
  HDB_NAME_TABLE* names = ns.get_name_table();
  EXPECT_TRUE(names->create_path("top|reg*")->is_wildcard());
  EXPECT_TRUE(names->create_path("top|b?")->is_wildcard());
  EXPECT_FALSE(names->create_path("top|b")->is_wildcard());
  EXPECT_EQ(names->create_path("top|b")->get_unit_name_str(), "b");
  // create_path hands back the existing name when the path is already there, so the pointers can
  // be compared. An upper-case name is its own equivalent here, since no lower-case "top|b" stands
  // in for it.
  EXPECT_EQ(hdb_get_lower_equivalent_name(names->create_path("top|B")), names->create_path("top|B"));
}

// Two units share the name "sub" but differ in library and file, and the instance starts without a
// link to either. Members are initialised in the order they are declared, so the namespace has to
// come first and the files before the units that take them.
struct DESIGN_UNITS : ::testing::Test {
  HDB_NAMESPACE ns{"rev"};
  HDB_SOURCE_FILE* sub_file = ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "rtl/sub.v", "");
  HDB_SOURCE_FILE* other_file = ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "lib/other_sub.v", "");
  HDB_DESIGN_UNIT* in_work = ns.add_design_unit("sub", "work", sub_file, 12);
  // A line number of 0 means that no line was recorded, so this unit has a file but no location.
  HDB_DESIGN_UNIT* in_lib = ns.add_design_unit("sub", "ip_lib", other_file, 0);
  HDB_INSTANCE_NAME* instance = ns.get_name_table()->create_path("top|sub");
};

TEST_F(DESIGN_UNITS, AnInstanceLinkedToAUnitAnswersItsLibraryAndTheUnitItsFileAndLine) {
  // The link is what lets the instance answer for a library; the name "sub" in its path does not
  // connect it to a unit.
  ns.link_design_unit(instance, in_work);
  EXPECT_EQ(HDB_NAME_MGR::get_iname_library(instance), "work");
  HDB_DESIGN_UNIT const* found = ns.find_entity("sub", false, "work", nullptr);
  ASSERT_EQ(found, in_work);
  ASSERT_NE(found->get_file(), nullptr);
  EXPECT_EQ(found->get_file()->get_unmodified_filename(), "rtl/sub.v");
  ASSERT_TRUE(found->get_location());
  EXPECT_EQ(found->get_location()->get_unmodified_source().get_string(), "rtl/sub.v");
  EXPECT_EQ(found->get_location()->get_line(), 12);
  EXPECT_FALSE(in_lib->get_location());  // no line recorded
  // Linking also gives the instance a source component that carries the unit's name.
  ASSERT_NE(instance->get_source_component(), nullptr);
  EXPECT_EQ(instance->get_source_component()->get_name(), "sub");
}

TEST_F(DESIGN_UNITS, WithoutALibraryEveryUnitOfTheNameIsACandidate) {
  std::vector<HDB_DESIGN_UNIT const*> candidates;
  // With a null library the first unit added is returned, and the candidate list receives both in
  // the order they were added. A given library narrows the search to its own unit, and an unknown
  // one gives null.
  EXPECT_EQ(ns.find_entity("sub", false, nullptr, &candidates), in_work);
  EXPECT_EQ(candidates, (std::vector<HDB_DESIGN_UNIT const*>{in_work, in_lib}));
  EXPECT_EQ(ns.find_entity("sub", false, "ip_lib", nullptr), in_lib);
  EXPECT_EQ(ns.find_entity("sub", false, "nowhere", nullptr), nullptr);
  // The second argument switches to a comparison that ignores case: "SUB" misses without it and
  // finds "sub" with it.
  EXPECT_EQ(ns.find_entity("SUB", false, nullptr, nullptr), nullptr);
  EXPECT_EQ(ns.find_entity("SUB", true, nullptr, nullptr), in_work);
}

TEST_F(DESIGN_UNITS, AnUnlinkedInstanceHasNoLibrary) {
  EXPECT_EQ(HDB_NAME_MGR::get_iname_library(instance), "");
  EXPECT_EQ(HDB_NAME_MGR::get_iname_library(nullptr), "");
  ns.link_design_unit(instance, in_lib);
  // Linking to null takes the earlier link away, so the library reads as empty again, just as for
  // an instance that was never linked and for a null instance.
  ns.link_design_unit(instance, nullptr);
  EXPECT_EQ(HDB_NAME_MGR::get_iname_library(instance), "");
}

// The chip's assignments, then its sections' tree depth-first in creation order, then
// each component's tree.
TEST(HdbSettingsCollections, ChipAssignmentsComeBeforeThoseOfItsSectionsAndComponentsFollow) {
  HDB_NAMESPACE ns("rev");
  HDB_SECTION* top = ns.get_top_section();
  HDB_SECTION* instances = top->add_section(HDB_SECTION_TYPE_INSTANCE, "");
  HDB_SECTION* load = top->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "1.8 V");
  // Created after the load section but nested in the instance section, so a depth-first walk
  // reaches it before load.
  HDB_SECTION* nested = instances->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "2.5 V");
  // The assignments are created in exactly the reverse of the order expected below, so the result
  // can only come from the sections' positions and not from the time of creation.
  HDB_OPTION* in_load = load->get_assignments().add_assignment(ACF_VARIABLE_LOCATION, "PIN_A1", "p");
  HDB_OPTION* in_nested = nested->get_assignments().add_assignment(ACF_VARIABLE_LOCATION, "PIN_A2", "p");
  HDB_OPTION* in_instances = instances->get_assignments().add_assignment(ACF_VARIABLE_LOCATION, "PIN_A3", "p");
  HDB_OPTION* in_top = top->get_assignments().add_assignment(ACF_VARIABLE_DESIGN_NOTE, "t");
  HDB_OPTION* on_chip = ns.get_assignments().add_assignment(ACF_VARIABLE_FAMILY, "Duskavel");
  HDB_SOURCE_COMPONENT* component = ns.add_source_component("sub");
  HDB_SECTION* component_section = component->get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "");
  HDB_OPTION* of_component =
      component_section->get_assignments().add_assignment(ACF_VARIABLE_SEARCH_PATH, "x", "top|sub");

  std::vector<HDB_ASSIGNMENT*> collected{of_component};  // both collections append
  HDB_UTIL::collect_sections_col_assignments(ns, collected);
  // Behind the seeded first element come the chip's assignment, the top section's, and then
  // instances, nested and load. The component's assignment does not appear a second time: this
  // collection stays within the chip, and components need the call below.
  EXPECT_EQ(collected, (std::vector<HDB_ASSIGNMENT*>{of_component, on_chip, in_top, in_instances, in_nested, in_load}));
  collected.clear();
  HDB_UTIL::collect_source_component_assignments(*component, collected);
  EXPECT_EQ(collected, (std::vector<HDB_ASSIGNMENT*>{of_component}));
}

TEST(HdbSettingsCollections, AComponentsAssignmentNamesItsOwningEntryAndTheChipsNone) {
  HDB_NAMESPACE ns("rev");
  HDB_SOURCE_COMPONENT* component = ns.add_source_component("sub");
  // Hiding the name just sets a mark: get_name() still returns "sub" further down, so callers that
  // care have to ask is_name_hidden() themselves.
  component->set_name_hidden(true);
  HDB_SECTION* section = component->get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "");
  HDB_OPTION* of_component = section->get_assignments().add_assignment(ACF_VARIABLE_LOCATION, "PIN_A1", "top|sub");
  HDB_OPTION* on_chip = ns.get_assignments().add_assignment(ACF_VARIABLE_FAMILY, "Duskavel");
  HDB_OPTION* in_chip_section =
      ns.get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "")->get_assignments().add_assignment(
          ACF_VARIABLE_LOCATION, "PIN_A2", "top|a");

  ASSERT_EQ(of_component->get_section(), section);
  EXPECT_EQ(section->get_source_component(), component);
  EXPECT_EQ(section->get_source_component()->get_name(), "sub");
  EXPECT_TRUE(section->get_source_component()->is_name_hidden());
  // An assignment made on the chip itself reports the top section as its section. What tells the
  // chip's assignments from a component's is therefore not a null section but a null source
  // component.
  EXPECT_EQ(on_chip->get_section(), ns.get_top_section());
  EXPECT_EQ(on_chip->get_section()->get_source_component(), nullptr);
  ASSERT_NE(in_chip_section->get_section(), nullptr);
  EXPECT_EQ(in_chip_section->get_section()->get_source_component(), nullptr);
}

}  // namespace
