/*
 * Exercises the assignment container from wildcard matching up to typed lookups. The tests add
 * assignments with an optional target and source, then read them back directly from the container
 * or through HDB_DERIVED_OPTION and HDB_OPTION, which reach it by way of a namespace, a path
 * source or an instance name. The order of addition matters throughout: lists come back in that
 * order, and between equally good matches the later assignment wins. Additions return pointers
 * that the tests compare by identity and still read after a removal. The current namespace is
 * shared state, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

// Keeps the order of the options, so one comparison checks both which assignments a lookup
// returned and how it sorted them.
std::vector<std::string> values_of(std::vector<HDB_OPTION*> const& options) {
  std::vector<std::string> values;
  for (HDB_OPTION const* option : options) values.push_back(option->get_value_text());
  return values;
}

// A pattern has to cover the whole text, and case counts. '*' takes a run of characters that may
// be empty, while '?' takes exactly one, so "a?c" fails on "ac". Square brackets are ordinary
// characters here, not a character class: "*data[?]" accepts data[3] but not data[12], because '?'
// cannot stand for two digits.
TEST(HdbMatchesPattern, StarAndQuestionMark) {
  struct CASE {
    char const* pattern;
    char const* text;
    bool matches;
  } const cases[] = {
      {"*", "anything", true},         {"*", "", true},
      {"|top|*", "|top|a|b", true},    {"|top|*", "|other|a", false},
      {"a?c", "abc", true},            {"a?c", "ac", false},
      {"*data[?]", "|t|data[3]", true}, {"*data[?]", "|t|data[12]", false},
      {"a*b*c", "a_x_b_y_c", true},    {"a*b*c", "a_x_c_y_b", false},
      {"exact", "exact", true},        {"exact", "Exact", false},
      {"**", "x", true},               {"", "", true},
  };
  for (CASE const& c : cases) {
    // Names the failing pair, since the expectation below is the same line for the whole table.
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    EXPECT_EQ(hdb_matches_pattern(c.pattern, c.text), c.matches);
  }
}

TEST(HdbAsgnContainer, AddAndFindByVariableSourceAndTarget) {
  HDB_ASGN_CONTAINER settings;
  settings.add_assignment(ACF_VARIABLE_FAMILY, "Wyvrel");
  settings.add_assignment(ACF_VARIABLE_LOCATION, "PIN_A3", "|top|d[0]");
  settings.add_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "ON", "|top|b", "|top|a");
  settings.add_assignment(ACF_VARIABLE_FAMILY, "Kestramo");  // a later line wins

  // The second FAMILY line does not replace the first one. Both stay stored, giving four entries,
  // and it is the lookup that prefers the later.
  EXPECT_EQ(settings.size(), 4u);
  EXPECT_EQ(settings.find_assignment(ACF_VARIABLE_FAMILY)->get_value_text(), "Kestramo");
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, "|top|d[0]")->get_value_text(), "PIN_A3");
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, "|top|d[1]"), nullptr);
  // An empty target asks for a global setting. The LOCATION above was made to a target, so it does
  // not answer.
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, ""), nullptr);
  // A point-to-point assignment is found with its source, never as the target's own option.
  EXPECT_NE(settings.find_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "|top|a", "|top|b"), nullptr);
  // The source has to match too: |top|b has a merge assignment, but from |top|a and not from
  // |top|x.
  EXPECT_EQ(settings.find_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "|top|x", "|top|b"), nullptr);
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_BLOCK_MERGE_FROM, "|top|b"), nullptr);
}

TEST(HdbAsgnContainer, RefusedAdditionsLeaveNothing) {
  HDB_ASGN_CONTAINER settings;
  std::string error;
  // A value that does not fit the variable's kind is refused with a null result, and the reason
  // goes to the error string.
  EXPECT_EQ(settings.add_assignment(ACF_VARIABLE_VIRTUAL_PIN, "maybe", "|p", {}, &error), nullptr);
  EXPECT_EQ(error, "value \"maybe\" of VIRTUAL_PIN: expected ON or OFF");
  // The cast produces a number with no catalogue entry. The refusal overwrites the earlier error
  // text instead of appending to it, as the exact comparison below shows.
  EXPECT_EQ(settings.add_assignment(ACF_VARIABLE_TYPE_ENUM(408), "x", {}, {}, &error), nullptr);
  EXPECT_EQ(error, "settings variable 408 is not in the catalogue");
  // The container has to be as it was before both calls: a refused addition may neither count
  // towards the size nor be reachable by a lookup.
  EXPECT_TRUE(settings.empty());
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_VIRTUAL_PIN, "|p"), nullptr);
}

TEST(HdbAsgnContainer, ExactTargetsWinOverPatternsAndPatternsMatchInOrder) {
  HDB_ASGN_CONTAINER settings;
  settings.add_assignment(ACF_VARIABLE_IO_STANDARD, "A", "|top|*");
  settings.add_assignment(ACF_VARIABLE_IO_STANDARD, "B", "|top|ddr*");
  settings.add_assignment(ACF_VARIABLE_IO_STANDARD, "EXACT", "|top|ddr_clk");
  settings.add_assignment(ACF_VARIABLE_IO_STANDARD, "C", "*clk");

  // "*clk" also matches and was added later, yet the exact target wins whatever its position.
  // Without an exact target the latest matching pattern decides: |top|ddr_dq fits "|top|*" and
  // "|top|ddr*", so B is returned, while |top|x fits just the first and gets A.
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_IO_STANDARD, "|top|ddr_clk")->get_value_text(), "EXACT");
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_IO_STANDARD, "|top|ddr_dq")->get_value_text(), "B");
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_IO_STANDARD, "|top|x")->get_value_text(), "A");
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_IO_STANDARD, "|other|x"), nullptr);
  // The empty target stands for the global setting and is not answered by assignments made to
  // patterns.
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_IO_STANDARD, ""), nullptr);

  std::vector<HDB_OPTION*> all;
  settings.find_all_options(ACF_VARIABLE_IO_STANDARD, "|top|ddr_clk", all);
  // The collecting lookup does not rank its matches. Exact and pattern targets are mixed in the
  // order they were added, so a caller that needs the winner cannot simply take the first or the
  // last element.
  EXPECT_EQ(values_of(all), (std::vector<std::string>{"A", "B", "EXACT", "C"}));
}

TEST(HdbAsgnContainer, AllOptionsOfATargetComeFromAnySourceInOrder) {
  HDB_ASGN_CONTAINER settings;
  settings.add_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "ON", "|b", "|a1");
  settings.add_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "OFF", "|c", "|a1");
  settings.add_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "OFF", "|b", "|a2");
  settings.add_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "ON", "|b");

  std::vector<HDB_OPTION*> all;
  // No source is given, so assignments from different sources all qualify, as does the one without
  // a source. Of the four additions only the one to |c drops out, which leaves three.
  settings.find_all_options(ACF_VARIABLE_BLOCK_MERGE_FROM, "|b", all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->get_source(), "|a1");
  EXPECT_EQ(all[1]->get_source(), "|a2");
  EXPECT_EQ(all[2]->get_source(), "");
  EXPECT_TRUE(all[0]->get_bool_value());
  EXPECT_FALSE(all[1]->get_bool_value());
}

TEST(HdbAsgnContainer, ChangesAndRemovals) {
  HDB_ASGN_CONTAINER settings;
  HDB_OPTION* limit = settings.add_assignment(ACF_VARIABLE_MAX_FANOUT_LIMIT, "10", "|top|n");
  HDB_OPTION* pin = settings.add_assignment(ACF_VARIABLE_LOCATION, "PIN_1", "|top|p*");
  std::string error;
  // A refused change leaves both the value and the edit count alone: still 10 and 0. The accepted
  // "-20" then raises the count to 1.
  EXPECT_FALSE(settings.set_value(limit, "ten", &error));
  EXPECT_EQ(limit->get_int_value(), 10);
  EXPECT_EQ(limit->get_edit_count(), 0u);
  EXPECT_TRUE(settings.set_value(limit, "-20", &error));
  EXPECT_EQ(limit->get_int_value(), -20);
  EXPECT_EQ(limit->get_edit_count(), 1u);

  // The assignment object outlives its removal, so holders of the pointer can still ask
  // is_removed(). Lookups, the size and the walk below no longer include it.
  settings.remove_assignment(pin);
  EXPECT_TRUE(pin->is_removed());
  // The removed target was the pattern "|top|p*", which would have matched |top|p1, so removal has
  // to reach the pattern lookup as well as the exact one.
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, "|top|p1"), nullptr);
  EXPECT_EQ(settings.size(), 1u);
  int visited = 0;
  settings.for_each_assignment([&](HDB_OPTION& option) {
    EXPECT_EQ(&option, limit);
    ++visited;
  });
  EXPECT_EQ(visited, 1);
  // Removing the same assignment twice breaks a precondition and raises an internal error; the
  // macro hands back its text, here the failed condition.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(settings.remove_assignment(pin)), "assignment && !assignment->m_removed");
  HDB_ASGN_CONTAINER other;
  HDB_OPTION* foreign = other.add_assignment(ACF_VARIABLE_FAMILY, "Wyvrel");
  // A container changes just the assignments it holds itself. This one belongs to the other
  // container, so the call has to end in an internal error, whatever its wording.
  EXPECT_NE(INTERNAL_ERROR_TEXT(settings.set_value(foreign, "Kestramo")), "");
}

TEST(HdbAsgnContainer, ManyRemovalsKeepOrderAndLookups) {
  HDB_ASGN_CONTAINER settings;
  std::vector<HDB_OPTION*> added;
  for (int i = 0; i < 500; ++i)
    added.push_back(settings.add_assignment(ACF_VARIABLE_LOCATION, numbered("PIN_", i),
                                            "|p" + std::to_string(i)));
  // Removes four of every five, keeping the indices 0, 5, 10 up to 495, which makes 100 survivors.
  for (int i = 0; i < 500; ++i)
    if (i % 5 != 0) settings.remove_assignment(added[i]);
  EXPECT_EQ(settings.size(), 100u);
  int expected = 0;
  // The expected number advances by 5 per visit, so the walk proves the order as it goes. Ending
  // at 500 afterwards proves that exactly 100 assignments were visited.
  settings.for_each_assignment([&](HDB_OPTION& option) {
    EXPECT_EQ(option.get_value_text(), numbered("PIN_", expected));
    expected += 5;
  });
  EXPECT_EQ(expected, 500);
  // 495 is a multiple of 5 and survived, while its neighbour 496 was removed. The exact lookup
  // must agree with the walk on both.
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, "|p495")->get_value_text(), "PIN_495");
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, "|p496"), nullptr);
  // Removal compacts the order list; a surviving assignment can still be removed.
  settings.remove_assignment(added[495]);
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, "|p495"), nullptr);
}

TEST(HdbAsgnContainer, FlagsAreMarks) {
  HDB_ASGN_CONTAINER settings;
  // The pointer is to const, yet flags can be set and cleared through it: they are marks on an
  // assignment and not part of its value.
  HDB_OPTION const* option = settings.add_assignment(ACF_VARIABLE_IO_STANDARD, "X", "|p");
  EXPECT_FALSE(option->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
  option->set_flag(HDB_ASSIGNMENT::FLAG_MATCHED);
  option->set_flag(HDB_ASSIGNMENT::FLAG_USED, nullptr);
  EXPECT_TRUE(option->test_flag(HDB_ASSIGNMENT::FLAG_ENUM(14)));
  // Clearing one flag must leave the other standing, as the two checks below confirm.
  option->clear_flag(HDB_ASSIGNMENT::FLAG_USED);
  EXPECT_FALSE(option->test_flag(HDB_ASSIGNMENT::FLAG_USED));
  EXPECT_TRUE(option->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
  // Valid flags run from 0 to 63, so 64 is the first number refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(option->set_flag(HDB_ASSIGNMENT::FLAG_ENUM(64))),
            "flag >= 0 && flag < 64");
}

TEST(HdbDerivedOption, TypedOptionsOfANamespace) {
  HDB_NAMESPACE ns("top");
  HDB_ASGN_CONTAINER& settings = ns.get_assignments();
  settings.add_assignment(ACF_VARIABLE_FAMILY, "Wyvrel");
  settings.add_assignment(ACF_VARIABLE_TRUE_WYSIWYG_FLOW, "on");
  settings.add_assignment(ACF_VARIABLE_MAX_FANOUT_LIMIT, "64");
  settings.add_assignment(ACF_VARIABLE_DCD_CORRECTION_MODE, "auto");
  settings.add_assignment(ACF_VARIABLE_LOCATION, "PIN_1", "|top|p");

  // The template argument names the value kind the caller expects, and get_value() returns the
  // matching C++ type: text, bool or a number. The settings above are stored from text, so "on"
  // has to read as true and "64" as 64.
  auto* family = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(&ns, ACF_VARIABLE_FAMILY, true);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->get_value(), "Wyvrel");
  EXPECT_EQ(family->get_assignment()->get_type(), ACF_VARIABLE_FAMILY);
  EXPECT_TRUE((HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(&ns, ACF_VARIABLE_TRUE_WYSIWYG_FLOW,
                                                                     true)->get_value()));
  EXPECT_EQ((HDB_DERIVED_OPTION<(ACF_VALUE_TYPE_ENUM)4, (ACF_VALUE_TYPE_ENUM)0>::get_single_option(
                 &ns, ACF_VARIABLE_MAX_FANOUT_LIMIT, true)->get_value()), 64);
  // An enumerated value comes back as its number in the catalogue, not as its text: "auto" reads
  // as 57.
  EXPECT_EQ((HDB_DERIVED_OPTION<ACF_VALUE_ENUM>::get_single_option(&ns, ACF_VARIABLE_DCD_CORRECTION_MODE,
                                                                   false)->get_value()), 57);
  // The namespace answers global settings only.
  EXPECT_EQ(HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(&ns, ACF_VARIABLE_LOCATION, true),
            nullptr);
  // The cast picks the overload for namespaces, as a bare nullptr would not say which kind of
  // source is meant. A null namespace simply has no option.
  EXPECT_EQ(HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(static_cast<HDB_NAMESPACE const*>(nullptr),
                                                                ACF_VARIABLE_FAMILY, true),
            nullptr);
}

TEST(HdbDerivedOption, AskingForAnotherValueKindIsAnInternalError) {
  HDB_NAMESPACE ns("top");
  ns.get_assignments().add_assignment(ACF_VARIABLE_FAMILY, "Wyvrel");
  // The kind is compared with the catalogue's entry for the variable. FAMILY has kind 2 and a bool
  // option has kind 1, so the mismatch is reported instead of returning null, which would look
  // like a missing setting.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(&ns, ACF_VARIABLE_FAMILY, true)),
            "settings variable 407 (FAMILY) has value type 2, not the option's 1");
}

TEST(HdbOption, InheritedLookupsAskTheParents) {
  HDB_ASGN_CONTAINER settings;
  settings.add_assignment(ACF_VARIABLE_VIRTUAL_PIN, "ON", "|top|sub");
  settings.add_assignment(ACF_VARIABLE_LOCATION, "PIN_9", "|top|sub|leaf");
  // Builds the chain leaf, sub, top. Each source takes the address of its parent, so the parents
  // have to be declared first.
  HDB_PATH_OPTION_SOURCE const top(&settings, "|top");
  HDB_PATH_OPTION_SOURCE const sub(&settings, "|top|sub", &top);
  HDB_PATH_OPTION_SOURCE const leaf(&settings, "|top|sub|leaf", &sub);

  // The leaf has no VIRTUAL_PIN of its own. With inheritance on, the search climbs to |top|sub and
  // returns that very assignment, so its target is the parent's path and not the leaf's.
  auto* inherited = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(&leaf, ACF_VARIABLE_VIRTUAL_PIN, true);
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited->get_target(), "|top|sub");
  EXPECT_EQ(HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(&leaf, ACF_VARIABLE_VIRTUAL_PIN, false),
            nullptr);
  EXPECT_EQ(HDB_OPTION::get_all_options(&leaf, ACF_VARIABLE_VIRTUAL_PIN, true).size(), 1u);
  EXPECT_TRUE(HDB_OPTION::get_all_options(&leaf, ACF_VARIABLE_VIRTUAL_PIN, false).empty());
  // The leaf's own assignment is found without asking the parents, also with a nonzero flags
  // argument.
  EXPECT_NE(HDB_OPTION::get_option(&leaf, ACF_VARIABLE_LOCATION, false, 4), nullptr);
}

TEST(HdbOption, InstanceNamesAreLookedUpByPathInTheCurrentNamespace) {
  HDB_NAMESPACE ns("top");
  ns.get_assignments().add_assignment(ACF_VARIABLE_VIRTUAL_PIN, "ON", "top|sub");
  ns.get_assignments().add_assignment(ACF_VARIABLE_IO_STANDARD, "1.8 V", "top|sub|p*");
  HDB_NAME_TABLE names("design");
  HDB_INSTANCE_NAME const* pin = names.create_path("top|sub|pin0");
  using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;
  using TEXT_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_STRING>;

  // The name table below stands apart from the namespace, so a lookup by name depends on the
  // current namespace. The test needs to start without one to show that nothing is found then.
  ASSERT_EQ(hdb_get_current_namespace(), nullptr);
  EXPECT_EQ(BOOL_OPTION::get_single_option(pin, ACF_VARIABLE_VIRTUAL_PIN, true), nullptr);
  hdb_set_current_namespace(&ns);
  EXPECT_EQ(BOOL_OPTION::get_single_option(pin, ACF_VARIABLE_VIRTUAL_PIN, false), nullptr);
  BOOL_OPTION const* inherited = BOOL_OPTION::get_single_option(pin, ACF_VARIABLE_VIRTUAL_PIN, true);
  ASSERT_NE(inherited, nullptr);
  EXPECT_TRUE(inherited->get_value());
  // The pattern "top|sub|p*" covers pin0 itself, so no inheritance is needed here, unlike
  // VIRTUAL_PIN, which sits on the parent top|sub.
  EXPECT_EQ(TEXT_OPTION::get_single_option(pin, ACF_VARIABLE_IO_STANDARD, false)->get_value(), "1.8 V");
  EXPECT_EQ(BOOL_OPTION::get_all_options(pin, ACF_VARIABLE_VIRTUAL_PIN, true).size(), 1u);
  // The root is above top|sub and finds nothing there: inheritance climbs towards the root and
  // never descends.
  EXPECT_EQ(TEXT_OPTION::get_single_option(names.get_root(), ACF_VARIABLE_IO_STANDARD, true), nullptr);
  // The namespace is destroyed when this test ends, so it must not stay current. Other tests also
  // expect to start with none set.
  hdb_set_current_namespace(nullptr);
}

TEST(HdbAssignment, ValuesAsSettingsFilesWriteThem) {
  HDB_ASGN_CONTAINER settings;
  HDB_OPTION const* option =
      settings.add_assignment(ACF_VARIABLE_IO_STANDARD, R"(say "hi" \ bye)", "|p");
  EXPECT_EQ(option->get_value(false), R"(say "hi" \ bye)");
  // With quoting asked for, the value is wrapped in double quotes, and each inner quote and
  // backslash gets a backslash in front. Without it the text comes back unchanged, as the line
  // above checks.
  EXPECT_EQ(option->get_value(true), R"("say \"hi\" \\ bye")");
  std::string text;
  EXPECT_TRUE(option->get_value_str(text, nullptr));
  EXPECT_EQ(text, option->get_value_text());
}

}  // namespace
