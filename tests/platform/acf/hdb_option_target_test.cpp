// Assignments the library makes: filed in the instance section of the top-level
// entity's source component, and given to instance names as options they answer at once.
#include <gtest/gtest.h>

#include <string>

#include "hdb/hdb_create_asgn_info.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option_target.h"

namespace {

using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;

// Checks how a PLL_COMPENSATE assignment is created from a record, found again, turned into an
// option of an instance name and copied to a second name. DESIGN gives a test its own namespace
// with two instance paths; its helpers supply the section that receives the assignment and the
// record describing it. Control runs from create_assignment to create_option to duplicate_option,
// and the lookups between them show which step makes a name answer. A refused call returns null
// and puts its reason in the caller's string.
struct DESIGN {
  HDB_NAMESPACE ns{"rev", "top"};
  HDB_INSTANCE_NAME* pll = ns.get_name_table()->create_path("core|iopll");
  HDB_INSTANCE_NAME* second = ns.get_name_table()->create_path("core|iopll2");

  HDB_SECTION* instance_section() {
    return ns.get_rooted_at()->get_source_component()->get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "");
  }
  static HDB_CREATE_ASGN_INFO record(std::string value, std::string target) {
    return {HDB_SECTION_TYPE_INSTANCE, ACF_VARIABLE_PLL_COMPENSATE, std::move(value), std::move(target)};
  }
};

// The name's option of the variable is `expected`, with the value ON.
void expect_answered_on(HDB_INSTANCE_NAME const* name, HDB_OPTION const* expected) {
  BOOL_OPTION const* answered = BOOL_OPTION::get_single_option(name, ACF_VARIABLE_PLL_COMPENSATE, true);
  EXPECT_EQ(answered, expected);
  // The null test is needed because a failed EXPECT_EQ lets the function carry on.
  EXPECT_TRUE(answered && answered->get_value());
}

TEST(HdbLibraryAssignments, TheTopLevelEntitysSourceComponentIsMadeOnce) {
  DESIGN design;
  HDB_SOURCE_COMPONENT* component = design.ns.get_rooted_at()->get_source_component();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->get_name(), "top");
  EXPECT_EQ(design.ns.get_rooted_at()->get_source_component(), component);
  // Two calls have been made by now, yet the namespace must list exactly one component.
  EXPECT_EQ(*design.ns.get_source_components(), (HDB_SOURCE_COMPONENTS{component}));
  HDB_NAME_TABLE own;  // a table no namespace owns
  EXPECT_EQ(own.get_root()->get_source_component(), nullptr);
}

TEST(HdbLibraryAssignments, AnAssignmentMadeForANameIsAnsweredByItAndByItsDuplicate) {
  DESIGN design;
  HDB_SECTION* section = design.instance_section();
  std::string error;
  HDB_OPTION* made = HDB_SECTION::create_assignment(section, DESIGN::record("ON", design.pll->get_hierarchy_path()), &error);
  ASSERT_NE(made, nullptr) << error;
  made->set_flag(HDB_ASSIGNMENT::FLAG_GENERATED);
  // The section's own container finds the assignment by variable and by the target's path as text,
  // and returns the very object that was created.
  EXPECT_EQ(section->get_assignments().find_option(ACF_VARIABLE_PLL_COMPENSATE, "core|iopll"), made);
  EXPECT_TRUE(made->test_flag(HDB_ASSIGNMENT::FLAG_GENERATED));
  EXPECT_EQ(BOOL_OPTION::get_single_option(design.pll, ACF_VARIABLE_PLL_COMPENSATE, true), nullptr)
      << "the component's section is not where a name's options are looked up";

  HDB_OPTION* option = HDB_OPTION_TARGET::create_option(made, design.pll, &error);
  ASSERT_NE(option, nullptr) << error;
  expect_answered_on(design.pll, option);
  EXPECT_EQ(HDB_OPTION::get_option(design.pll, ACF_VARIABLE_PLL_COMPENSATE, true, HDB_OPTION_LOOKUP_INSTANCE_SECTION),
            option);
  // "core|iopll" is a prefix of "core|iopll2", so a lookup that compared only the beginning of the
  // path would wrongly answer here.
  EXPECT_EQ(BOOL_OPTION::get_single_option(design.second, ACF_VARIABLE_PLL_COMPENSATE, true), nullptr);

  HDB_OPTION* duplicate = HDB_OPTION_TARGET::duplicate_option(option, design.second, &error);
  ASSERT_NE(duplicate, nullptr) << error;
  expect_answered_on(design.second, duplicate);
  // Duplicating must leave the source name with its own option.
  expect_answered_on(design.pll, option);
}

TEST(HdbLibraryAssignments, RefusalsGiveTheirReason) {
  DESIGN design;
  HDB_SECTION* section = design.instance_section();
  // A real section of the same design, so this refusal comes from the section's kind and not from
  // a null pointer.
  HDB_SECTION* loads = design.ns.get_top_section()->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "1.8 V");
  struct CASE {
    char const* what;
    HDB_SECTION* section;
    char const* value;
    char const* error;
  } const cases[] = {
      {"no section", nullptr, "ON", "no section of kind 37 to file the assignment in"},
      {"a section of another kind", loads, "ON", "no section of kind 37 to file the assignment in"},
      {"a value of another type", section, "MAYBE", "value \"MAYBE\" of PLL_COMPENSATE: expected ON or OFF"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh string per case keeps one refusal's text from satisfying the next comparison.
    std::string error;
    EXPECT_EQ(HDB_SECTION::create_assignment(c.section, DESIGN::record(c.value, "core|iopll"), &error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  EXPECT_TRUE(section->get_assignments().empty());

  HDB_OPTION* made = HDB_SECTION::create_assignment(section, DESIGN::record("OFF", "core|iopll"));
  ASSERT_NE(made, nullptr);
  HDB_NAME_TABLE own;  // neither owned by a namespace nor looked up in a current one
  // The three refusals below share this string, so each must replace the previous reason and not
  // append to it.
  std::string error;
  EXPECT_EQ(HDB_OPTION_TARGET::create_option(nullptr, design.pll, &error), nullptr);
  EXPECT_EQ(error, "no assignment to make an option of");
  EXPECT_EQ(HDB_OPTION_TARGET::create_option(made, design.ns.get_rooted_at(), &error), nullptr);
  EXPECT_EQ(error, "the option's target is no instance");
  EXPECT_EQ(HDB_OPTION_TARGET::create_option(made, own.create_path("pll"), &error), nullptr);
  EXPECT_EQ(error, "no namespace holds the settings of the option's target");
  // The refused calls left nothing in the namespace's assignments. The "OFF" assignment does not
  // count here, as it was filed in the component's section.
  EXPECT_TRUE(design.ns.get_assignments().empty());
}

}  // namespace
