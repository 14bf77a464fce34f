// The DSP rule books' frame: the master switch, skip keys read only for rules whose
// condition held, errors through the posting mode, warnings posted directly, and no
// violation stopping the book.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cdb/cdb_sgate.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_common_util.h"
#include "cut_mac_rule_book.h"
#include "cut_msgs.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

class CutMacRuleBook : public testing::Test {
 protected:
  // A book of three rules: two errors and a warning, each applying when asked.
  bool run(bool first, bool second, bool warning) {
    // The prefix and a rule's key make the name of its skip switch: "1" gives
    // cut_skip_legality_dsp_leg_wy_1. Rules report in the order they are called here, the warning
    // between the two errors, which is not the order of run()'s arguments.
    CUT_MAC_RULE_BOOK book(*util, atom, "cut_skip_legality_dsp_leg_wy_");
    if (first) book.error("1", [&] { return unsupported_mode(); });
    if (warning) book.warning("2a", [&] { return MSG_CUT::W::CUT_MAC_PORT_CLEAR_IS_VCC("top|m", "CLR", 0); });
    if (second) book.unkeyed_error([&] { return unsupported_mode(); });
    return book.is_legal();
  }
  // Checks the verdict inside the capture and returns the ids that reached stdout, so one call
  // tests both.
  IDS ids_of(bool expected, bool first, bool second, bool warning) {
    return message_ids(stdout_of([&] { EXPECT_EQ(run(first, second, warning), expected); }));
  }
  MSG_E* unsupported_mode() {
    // Counts how often the message is really built, which tells a rule that was skipped from one
    // whose message was built and dropped.
    ++built;
    return MSG_CUT::E::CUT_MAC_UNSUPPORTED_MODE("top|m");
  }

  // Declared first, so it is built before the netlist and the utility and destroyed after them.
  CURRENT_DEVICE device{"WYV-B7-F1152-I6"};
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_WYVREL_MAC_ENUM};
  CDB_ATOM_NODE* atom = net.block("m", CDB_MAC_MODE_M18X18_FULL);
  std::unique_ptr<CUT_MAC_COMMON_UTIL> util{
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_common_util_obj()};
  int built = 0;
};

TEST_F(CutMacRuleBook, EveryRuleThatHoldsReportsInRuleOrder) {
  // 11944 is the unsupported mode and 15356 the clear tied to VCC. The first error does not stop
  // the book, so the second error follows the warning.
  EXPECT_EQ(ids_of(false, true, true, true), (IDS{11944, 15356, 11944}));
  EXPECT_EQ(ids_of(true, false, false, true), IDS{15356}) << "a warning leaves the verdict";
  EXPECT_EQ(ids_of(true, false, false, false), IDS{});
}

TEST_F(CutMacRuleBook, SkipKeyDropsItsRuleOnly) {
  CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_wy_1", "on");
  EXPECT_EQ(ids_of(false, true, true, false), IDS{11944}) << "the unkeyed check still runs";
  EXPECT_EQ(built, 1) << "a skipped rule builds no message";
  // With its one failing rule skipped, the book calls the atom legal.
  EXPECT_EQ(ids_of(true, true, false, false), IDS{});
}

TEST_F(CutMacRuleBook, DontPostModeLogsErrorsAndStillPostsWarnings) {
  util->get_basic_util()->set_dont_post_error_messages(true);
  CUT_DEBUG_OUTPUT const debug;
  // The mode changes where the error goes, not the verdict: run() still returns false.
  std::string const output = stdout_of([&] { EXPECT_FALSE(run(true, false, true)); });
  EXPECT_EQ(message_ids(output), IDS{15356});
  EXPECT_EQ(occurrences(output, "Debug (CUT): atom check failure: operation_mode of atom \"top|m\" is invalid."), 1)
      << output;
}

TEST_F(CutMacRuleBook, MasterSwitchAndGates) {
  // With no setting made, the check is on.
  EXPECT_TRUE(CUT_MAC_RULE_BOOK::is_enabled(nullptr));
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_WYSIWYG_GENERIC* gate = gates.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_legal(nullptr, gate)), "Unhandled");
  CFG_TEST_VALUE const off("cut_perform_mac_legality_check", "off");
  EXPECT_FALSE(CUT_MAC_RULE_BOOK::is_enabled(nullptr));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_RULE_BOOK::is_enabled(gate)), "Unhandled") << "the gate is refused first";
}

TEST_F(CutMacRuleBook, BooksWithTheMasterSwitchOffPassEveryAtomSilently) {
  CFG_TEST_VALUE const off("cut_perform_mac_legality_check", "off");
  std::unique_ptr<CUT_MAC_COMMON_UTIL> kestramo{
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_KESTRAMO, false, nullptr).get_common_util_obj()};
  for (CUT_MAC_COMMON_UTIL* book : {util.get(), kestramo.get()}) {
    // The switch covers the legality check alone, so is_feature_available() still answers true.
    // The Kestramo utility is handed the Wyvrel atom too, and stays silent.
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(book->is_legal(atom, nullptr)); }), "");
    EXPECT_TRUE(book->is_feature_available());
  }
}

}  // namespace
