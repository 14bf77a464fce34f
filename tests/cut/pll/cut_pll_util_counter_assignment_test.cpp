/*
 * Tests the user assignments that force a PLL's output clocks onto certain counters, and their
 * effect on the assignment that preserves the counter order. A test connects and names the clocks
 * it needs, adds assignments to the design's settings, runs the check and compares the collected
 * messages with their sub-messages. Forcings are found by the name of the output clock, so a clock
 * must be both named and in use for its forcing to count. The last test asks for the reasons that
 * keep the user's counters in place.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_msgr_sys.h"
#include "cut_pll_util_sys.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "numbered_name.h"

namespace {

using U = CUT_PLL_UTIL;
using TEXTS = std::vector<std::string>;
constexpr DB_OUTPUT_PORT_TYPE CLK = DB_OPORT_PLL_IO_CLOCK0;

std::string forced(int clock, char const* counter) {
  return "PLL output clock \"pll_clk" + std::to_string(clock) +
         "\" has PLL_FORCE_OUTPUT_COUNTER assignment forcing use of counter \"" + counter + "\" for this output clock";
}
// When the assignment names a counter, the message has its short form, "C3" for PLL_COUNTER_C3. A
// value that names none appears as the user wrote it, such as "ON".
std::string ignored(int clock, char const* value) {
  return std::string("Ignored PLL_FORCE_OUTPUT_COUNTER assignment forcing use of counter \"") + value +
         "\" for PLL output clock \"pll_clk" + std::to_string(clock) + "\"";
}

// A PLL in a design with settings; its clock outputs are connected and named
// "pll_clk<index>" on demand.
class CutPllCounterAssignment : public ::testing::Test {
 protected:
  // The load on a flip-flop's clock input is what puts the output in use, and the name is what an
  // assignment targets.
  void use_clock(unsigned short index) {
    CDB_ATOM_OTERM* clock = NETLIST_BUILDER::out(pll, CLK, index);
    clock->set_instance_name(m_ns.get_name_table()->create_path(numbered("pll_clk", index)));
    NETLIST_BUILDER::connect(clock, NETLIST_BUILDER::in(m_build.atom(CDB_ATOM_WYVREL_FF_ENUM, "load"), DB_CLOCK));
  }
  // Answers the new option, so a test can look at the matched flag of its assignment after the
  // check has run.
  HDB_OPTION* assign(ACF_VARIABLE_TYPE_ENUM variable, std::string const& value, std::string const& target) {
    std::string error;
    HDB_OPTION* option = m_ns.get_assignments().add_assignment(variable, value, target, {}, &error);
    EXPECT_NE(option, nullptr) << error;
    return option;
  }
  HDB_OPTION* force(unsigned short clock, std::string const& value) {
    use_clock(clock);
    return assign(ACF_VARIABLE_PLL_FORCE_OUTPUT_COUNTER, value, numbered("pll_clk", clock));
  }
  void preserve() { assign(ACF_VARIABLE_PRESERVE_PLL_COUNTER_ORDER, "on", "pll"); }

  // Runs the check with a collector and answers its messages' texts, each followed by
  // its sub-messages' texts indented.
  TEXTS run(bool* answer = nullptr) {
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    bool const forced = U::check_and_process_pll_counter_user_assignment(pll, &msgr, nullptr);
    if (answer) *answer = forced;
    std::list<MSG_POST*> msgs;
    // The messages move from the collector into the list, and this function then has to delete
    // them.
    msgr.transfer_to(msgs);
    TEXTS texts;
    for (MSG_POST* msg : msgs) {
      texts.push_back(msg->get_msg_text());
      for (auto const& sub : msg->get_sub_msgs()) texts.push_back("  " + sub->get_msg_text());
      delete msg;
    }
    return texts;
  }
  std::string reason() {
    // Starting with a text of its own shows that the call overwrites it: an expected empty reason
    // would fail if the text were merely left alone.
    std::string text = "stale";
    U::is_force_user_counter_order(pll, &text);
    return text;
  }

  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  // The order of these members matters: the builder needs the netlist and the name table, and pll
  // is made by the builder.
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
  NETLIST_BUILDER m_build{m_netlist.get(), m_ns.get_name_table()};
  CDB_ATOM_NODE* pll = m_build.atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "pll");
};

TEST_F(CutPllCounterAssignment, WithoutForcingNothingIsReported) {
  use_clock(0);
  preserve();
  bool answer = true;
  EXPECT_EQ(run(&answer), TEXTS{});
  EXPECT_FALSE(answer);
  // Added with assign() because force() would also connect clock 1 and so put it in use.
  assign(ACF_VARIABLE_PLL_FORCE_OUTPUT_COUNTER, "PLL_COUNTER_C0", "pll_clk1");
  EXPECT_EQ(run(&answer), TEXTS{}) << "a forcing on an unused output clock";
  EXPECT_FALSE(answer);
}

TEST_F(CutPllCounterAssignment, ForcingsOntoTheNaturalCountersAreHonouredInOrder) {
  HDB_OPTION* first = force(0, "PLL_COUNTER_C0");
  force(1, "PLL_COUNTER_C1");
  preserve();
  bool answer = false;
  EXPECT_EQ(run(&answer), (TEXTS{"PLL \"pll\" has output clocks forced to use specific counters",
                                 "  " + forced(0, "C0"), "  " + forced(1, "C1")}))
      << "not reordered: no override warning";
  EXPECT_TRUE(answer);
  // The check also marks the assignments it honours, so it does more than read them. A refused one
  // stays unmarked, as the next test shows.
  EXPECT_TRUE(first->get_assignment()->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
  EXPECT_TRUE(U::check_and_process_pll_counter_user_assignment(pll, nullptr, nullptr)) << "without a collector";
}

TEST_F(CutPllCounterAssignment, TheFirstForcingOfACounterWins) {
  force(0, "PLL_COUNTER_C3");
  // Clock 0 comes first and gets C3, so clock 1, asking for the same counter, is ignored.
  HDB_OPTION* second = force(1, "PLL_COUNTER_C3");
  TEXTS const summary_and_subs{"PLL \"pll\" has output clocks forced to use specific counters, but with some "
                               "assignments ignored",
                               "  " + forced(0, "C3"), "  " + ignored(1, "C3")};
  EXPECT_EQ(run(), summary_and_subs);
  EXPECT_FALSE(second->get_assignment()->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
  // Forcing clock 0 onto C3 departs from the natural order, so the preserving assignment cannot be
  // kept and one more message follows. With C0 and C1 for clocks 0 and 1, as in the test above, it
  // could.
  preserve();
  TEXTS with_override = summary_and_subs;
  with_override.push_back("PRESERVE_PLL_COUNTER_ORDER assignment on PLL \"pll\" is not honored because "
                          "PLL_FORCE_OUTPUT_COUNTER assignment on at least one of the output clocks does not permit it");
  EXPECT_EQ(run(), with_override);
}

TEST_F(CutPllCounterAssignment, AValueNamingNoCounterIsRefusedAndANoneValueSkipped) {
  force(0, "bogus");  // reads as no value
  EXPECT_EQ(run(), TEXTS{});
  // Unlike "bogus", this does read as a value but names no counter, so it is refused with a
  // message. The answer is still false, because no forcing was honoured.
  force(1, "ON");
  bool answer = true;
  EXPECT_EQ(run(&answer),
            (TEXTS{"PLL \"pll\" has output clocks forced to use specific counters, but with some assignments ignored",
                   "  " + ignored(1, "ON")}));
  EXPECT_FALSE(answer);
}

TEST_F(CutPllCounterAssignment, WritingThePllIsNotPossibleHere) {
  force(0, "PLL_COUNTER_C0");
  // The third argument must be the checked PLL itself, and this is tested first: pll gets past it
  // and fails on its type, while another PLL of the same type fails on the comparison.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::check_and_process_pll_counter_user_assignment(pll, nullptr, pll)),
            "invalid PLL atom type");
  CDB_ATOM_NODE* other = m_build.atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "other");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::check_and_process_pll_counter_user_assignment(pll, nullptr, other)),
            "pll_atom == pll_atom_to_write");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::check_and_process_pll_counter_user_assignment(nullptr, nullptr, nullptr)),
            "pll_atom != 0");
}

TEST_F(CutPllCounterAssignment, ReasonsToKeepTheUsersCounters) {
  EXPECT_FALSE(U::is_force_user_counter_order(pll, nullptr));
  EXPECT_EQ(reason(), "");
  {
    // The block ends the life of ini, so its reason is gone from the expectations further down.
    CFG_TEST_VALUE const ini("cut_map_pll_clkout_index_to_counter", "on");
    EXPECT_EQ(reason(), "ini forced");
    // This reason is listed before the one from ini although it was set later, so the order is the
    // function's own. The flag sits on the PLL and not on ini, hence the reset by hand before the
    // block ends.
    U::set_user_specified_as_advanced(pll, true);
    EXPECT_EQ(reason(), "advanced parameters are being used; ini forced");
    U::set_user_specified_as_advanced(pll, false);
  }
  force(0, "PLL_COUNTER_C0");
  EXPECT_EQ(reason(), "PLL_FORCE_OUTPUT_COUNTER option was specified on at least one clock output");
  // Both reasons are given, and the preserving one comes first although it was added last.
  preserve();
  EXPECT_TRUE(U::is_force_user_counter_order(pll, nullptr));
  EXPECT_EQ(reason(),
            "PLL_PRESERVE_COUNTER_ORDER option is enabled, PLL_FORCE_OUTPUT_COUNTER option was specified on at least "
            "one clock output");
}

}  // namespace
