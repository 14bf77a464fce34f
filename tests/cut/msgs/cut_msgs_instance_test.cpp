/*
 * Checks how a cut warning built for a design instance differs from one built without an instance.
 * With an instance, the records kept for that instance decide the suppressed flag and fill five
 * origin tags; without one, the suppression switch in the default message index decides. The tests
 * write records through HUT_UTIL and MSG_INDEX, build a message and read its fields back. Both
 * stores outlast a single test, so the fixture clears what was written when each test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cut_msgs.h"
#include "hdb/hdb_instance_name.h"
#include "hut/hut_util.h"
#include "msg/msg_index.h"

namespace {

using TAGS = std::vector<std::pair<MSG_TAG_TYPE, std::string>>;

// Origin of an instance as the design's loaders record it.
HUT_INAME_INFO origin(std::string library, std::string component, std::string file,
                      std::string line, bool macrofunction = false) {
  HUT_INAME_INFO info;
  info.library = std::move(library);
  info.source_component = std::move(component);
  info.src_filename = std::move(file);
  info.src_line = std::move(line);
  info.is_macrofunction = macrofunction;
  return info;
}

// Gives each test a fresh table with two nested instances, top and its child ram, so that
// fallbacks from child to parent can be seen.
class CutInstanceWarning : public testing::Test {
 protected:
  static constexpr unsigned UNNECESSARY_INPUT_PIN = 15610;

  // Must stay declared before top and ram: members are initialised in declaration order, and both
  // pointers are made by calls on this table.
  HDB_NAME_TABLE names{"design"};
  HDB_INSTANCE_NAME* top = names.create_path("top");
  HDB_INSTANCE_NAME* ram = names.create_path("top|ram");

  // Runs while names still exists, so the records kept for its instances are dropped before the
  // instances go. The index switch needs its own reset, or a later test that builds without an
  // instance would get a null message.
  void TearDown() override {
    HUT_UTIL::forget_all_inames();
    MSG_INDEX::get_default_index()->set_suppressed(UNNECESSARY_INPUT_PIN, false);
  }
  // The factory returns a raw pointer that the caller has to delete, hence the wrapping. The pin
  // name is fixed, so the expected text is the same for each instance.
  static std::unique_ptr<MSG_W> build(HDB_INSTANCE_NAME const* instance) {
    return std::unique_ptr<MSG_W>(MSG_CUT::W::CUT_UNNECESSARY_INPUT_PIN(instance, "din"));
  }
};

TEST_F(CutInstanceWarning, WithoutAnInstanceItIsAnOrdinaryWarning) {
  // A disabling recorded for a null instance has no effect: the message built next is full and not
  // suppressed.
  HUT_UTIL::set_message_disabled_for_iname(nullptr, UNNECESSARY_INPUT_PIN, true);
  auto const msg = build(nullptr);
  EXPECT_FALSE(msg->is_null());
  EXPECT_FALSE(msg->is_suppressed());
  EXPECT_EQ(msg->get_msg_text(), "No output dependent on input pin \"din\"");
  EXPECT_EQ(msg->get_key(), "WCUT_CUT_UNNECESSARY_INPUT_PIN");
  EXPECT_EQ(msg->get_id(), UNNECESSARY_INPUT_PIN);
  EXPECT_EQ(msg->get_hierarchy_path(), "");
  // Without an instance the tag list is empty, not five tags with blank values.
  EXPECT_TRUE(msg->get_tags().empty());

  // Here the index decides, and the result is a null message object, not a null pointer.
  MSG_INDEX::get_default_index()->set_suppressed(UNNECESSARY_INPUT_PIN, true);
  EXPECT_TRUE(build(nullptr)->is_null());
}

TEST_F(CutInstanceWarning, WithAnInstanceOnlyTheInstanceDecidesTheSuppressedFlag) {
  // Stays on for the whole test, so each later check also shows that the index switch does not
  // reach messages built with an instance.
  MSG_INDEX::get_default_index()->set_suppressed(UNNECESSARY_INPUT_PIN, true);
  auto const enabled = build(ram);
  EXPECT_FALSE(enabled->is_null());
  EXPECT_FALSE(enabled->is_suppressed());
  EXPECT_EQ(enabled->get_msg_text(), "No output dependent on input pin \"din\"");

  // Disabling for the instance still yields a full message with text, id and tags. Just the flag
  // changes, and post() then prints nothing.
  HUT_UTIL::set_message_disabled_for_iname(ram, UNNECESSARY_INPUT_PIN, true);
  auto const disabled = build(ram);
  EXPECT_FALSE(disabled->is_null());
  EXPECT_TRUE(disabled->is_suppressed());
  EXPECT_EQ(disabled->get_msg_text(), "No output dependent on input pin \"din\"");
  EXPECT_EQ(disabled->get_id(), UNNECESSARY_INPUT_PIN);
  EXPECT_EQ(disabled->get_tags().size(), 5u);
  testing::internal::CaptureStdout();
  disabled->post();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // Disabling is per instance and per id.
  EXPECT_FALSE(build(top)->is_suppressed());
  // The same instance with another id; the line before it tried another instance with the same id.
  // Either difference is enough to leave the message unsuppressed.
  std::unique_ptr<MSG_W> other(MSG_CUT::W::CUT_RAM_NO_ECC_PIPELINE_WITHOUT_ECC(ram, "r"));
  EXPECT_FALSE(other->is_suppressed());
}

TEST_F(CutInstanceWarning, TagsComeInTheirOrderWithTheParentsFallbacks) {
  // own is recorded for ram and parent for top, its parent.
  struct CASE {
    char const* what;
    HUT_INAME_INFO own;
    HUT_INAME_INFO parent;
    TAGS expected;
  };
  // The component is the parent's unless the instance is a macrofunction. An empty library is
  // replaced on its own, while file and line move as a pair, decided by the file: in the third
  // case the own line "12" gives way to "3" because the own file is empty. Values that stay empty
  // still get their tag.
  std::vector<CASE> const cases = {
      {"nothing recorded",
       {},
       {},
       {{MSG_TAG_SOURCE_COMPONENT, ""},
        {MSG_TAG_LIBRARY, ""},
        {MSG_TAG_HIERARCHY_PATH, "design|top|ram"},
        {MSG_TAG_SOURCE_FILE, ""},
        {MSG_TAG_SOURCE_LINE, ""}}},
      {"own origin known",
       origin("lib_r", "comp_r", "ram.v", "12"),
       origin("lib_t", "comp_t", "top.v", "3"),
       {{MSG_TAG_SOURCE_COMPONENT, "comp_t"},
        {MSG_TAG_LIBRARY, "lib_r"},
        {MSG_TAG_HIERARCHY_PATH, "design|top|ram"},
        {MSG_TAG_SOURCE_FILE, "ram.v"},
        {MSG_TAG_SOURCE_LINE, "12"}}},
      {"own file unknown: the parent's file and line, even with an own line",
       origin("", "comp_r", "", "12"),
       origin("lib_t", "comp_t", "top.v", "3"),
       {{MSG_TAG_SOURCE_COMPONENT, "comp_t"},
        {MSG_TAG_LIBRARY, "lib_t"},
        {MSG_TAG_HIERARCHY_PATH, "design|top|ram"},
        {MSG_TAG_SOURCE_FILE, "top.v"},
        {MSG_TAG_SOURCE_LINE, "3"}}},
      {"a macrofunction keeps its own origin, empty or not",
       origin("", "comp_r", "", "", true),
       origin("lib_t", "comp_t", "top.v", "3"),
       {{MSG_TAG_SOURCE_COMPONENT, "comp_r"},
        {MSG_TAG_LIBRARY, ""},
        {MSG_TAG_HIERARCHY_PATH, "design|top|ram"},
        {MSG_TAG_SOURCE_FILE, ""},
        {MSG_TAG_SOURCE_LINE, ""}}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    // Each call replaces the record left by the previous case, so no clearing is needed between
    // rounds.
    HUT_UTIL::set_iname_info(ram, c.own);
    HUT_UTIL::set_iname_info(top, c.parent);
    auto const msg = build(ram);
    EXPECT_EQ(msg->get_hierarchy_path(), "design|top|ram");
    // Compares whole vectors, so the order of the tags counts as well as their values.
    EXPECT_EQ(msg->get_tags(), c.expected);
  }
}

TEST_F(CutInstanceWarning, AnInstanceWithoutParentKeepsItsOwnOriginAndNoComponent) {
  HDB_INSTANCE_NAME* root = names.get_root();
  // The component "comp_root" does not appear in the tags, since that tag is taken from a parent
  // and there is none. The line "9" stays although the file is empty, because no parent's pair can
  // replace it.
  HUT_UTIL::set_iname_info(root, origin("", "comp_root", "", "9"));
  auto const msg = build(root);
  EXPECT_EQ(msg->get_tags(), (TAGS{{MSG_TAG_SOURCE_COMPONENT, ""},
                                   {MSG_TAG_LIBRARY, ""},
                                   {MSG_TAG_HIERARCHY_PATH, "design"},
                                   {MSG_TAG_SOURCE_FILE, ""},
                                   {MSG_TAG_SOURCE_LINE, "9"}}));
}

// A design's name table has an unnamed root (the design reader builds it so): an
// instance just below it is at the top, with no parent to fall back on.
TEST_F(CutInstanceWarning, AnInstanceAtTheTopOfAnUnnamedTableHasNoParent) {
  HDB_NAME_TABLE design_names;
  HDB_INSTANCE_NAME* pin = design_names.create_path("pin_d");
  // A decoy: if the fallback reached the unnamed root, the tags would show "comp_root", "root.v"
  // and "1".
  HUT_UTIL::set_iname_info(design_names.get_root(), origin("lib_root", "comp_root", "root.v", "1"));
  HUT_UTIL::set_iname_info(pin, origin("libT", "", "", "9"));
  EXPECT_EQ(pin->get_parent(), nullptr);
  // The unnamed root adds nothing to the path, which is "pin_d" with no prefix.
  EXPECT_EQ(build(pin)->get_tags(), (TAGS{{MSG_TAG_SOURCE_COMPONENT, ""},
                                          {MSG_TAG_LIBRARY, "libT"},
                                          {MSG_TAG_HIERARCHY_PATH, "pin_d"},
                                          {MSG_TAG_SOURCE_FILE, ""},
                                          {MSG_TAG_SOURCE_LINE, "9"}}));
  // One level further down, the parent is an ordinary instance again.
  EXPECT_EQ(design_names.create_path("pin_d|sub")->get_parent(), pin);
}

TEST_F(CutInstanceWarning, EveryPerInstanceConstructorTakesTheInstanceFirst) {
  HUT_UTIL::set_iname_info(ram, origin("lib", "", "ram.v", "7"));
  std::vector<std::unique_ptr<MSG_W>> msgs;
  // The last argument is the port's index and appears in the text as ena[1].
  msgs.emplace_back(MSG_CUT::W::CUT_MAC_PORT_CLOCK_ENABLE_IS_GND(ram, "mac", "ena", 1));
  msgs.emplace_back(MSG_CUT::W::CUT_RAM_PORT_STUCK_AT_VCC_OR_GND(ram, "ram", "we", "GND"));
  msgs.emplace_back(MSG_CUT::W::CUT_RAM_NO_ENABLE_ECC_STATUS(ram, "ram", "eccstatus"));
  msgs.emplace_back(MSG_CUT::W::CUT_FP_MAC_CLEAR_TYPE_SHOULD_BE_NONE(ram, "fp"));
  msgs.emplace_back(MSG_CUT::W::CUT_MAC_PIPELINE_CLKEN_NOT_SUPPORT(ram, "mac", "PIPE", "ena"));
  EXPECT_EQ(msgs[0]->get_msg_text(),
            "WYSIWYG primitive \"mac\" has clock enable port ena[1] that is driven by GND");
  EXPECT_EQ(msgs[4]->get_msg_text(),
            "The parameter \"PIPE\" of DSP block WYSIWYG primitive \"mac\" should be set to "
            "\"no_reg\" when port ena is a constant value or disconnected.");
  for (auto const& msg : msgs) {
    EXPECT_EQ(msg->get_hierarchy_path(), "design|top|ram") << msg->get_key();
    // Must be an ASSERT, because the next line reads element 3, the source file tag.
    ASSERT_EQ(msg->get_tags().size(), 5u) << msg->get_key();
    EXPECT_EQ(msg->get_tags()[3].second, "ram.v") << msg->get_key();
  }
}

// Works without the fixture, so forgetting a at the end is also the cleanup; nothing is recorded
// for b.
TEST(HutUtil, RecordsAreKeptPerInstanceUntilForgotten) {
  HDB_NAME_TABLE names{"design"};
  HDB_INSTANCE_NAME* a = names.create_path("a");
  HDB_INSTANCE_NAME* b = names.create_path("b");
  HUT_UTIL::set_iname_info(a, origin("lib", "comp", "a.v", "1", true));
  HUT_UTIL::set_message_disabled_for_iname(a, 7, true);
  // Disabling twice counts as once, and for id 8 the later false undoes the earlier true.
  HUT_UTIL::set_message_disabled_for_iname(a, 7, true);
  HUT_UTIL::set_message_disabled_for_iname(a, 8, true);
  HUT_UTIL::set_message_disabled_for_iname(a, 8, false);
  EXPECT_TRUE(HUT_UTIL::is_message_disabled_for_iname(a, 7, nullptr));
  EXPECT_FALSE(HUT_UTIL::is_message_disabled_for_iname(a, 8, nullptr));
  EXPECT_FALSE(HUT_UTIL::is_message_disabled_for_iname(b, 7, nullptr));
  EXPECT_EQ(HUT_UTIL::iname_get_src_filename(a), "a.v");
  EXPECT_EQ(HUT_UTIL::iname_get_src_line(a), "1");
  EXPECT_EQ(HUT_UTIL::iname_get_library(a), "lib");
  EXPECT_EQ(HUT_UTIL::iname_get_source_component(a), "comp");
  EXPECT_TRUE(HUT_UTIL::iname_is_macrofunction(a));
  // An instance with no record reads as empty strings instead of failing.
  EXPECT_EQ(HUT_UTIL::iname_get_src_filename(b), "");
  // One call drops both the origin and the disabled ids.
  HUT_UTIL::forget_iname(a);
  EXPECT_FALSE(HUT_UTIL::is_message_disabled_for_iname(a, 7, nullptr));
  EXPECT_EQ(HUT_UTIL::iname_get_src_filename(a), "");
  EXPECT_FALSE(HUT_UTIL::iname_is_macrofunction(a));
}

}  // namespace
