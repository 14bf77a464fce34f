/*
 * Drives the larger PLL calculation flows, both on the implementation class and through its
 * facade: real parameters for one PLL or a netlist, and the conversions between external and
 * internal views. Most real calculation is switched off by a configuration value, so several tests
 * look at what remains: return values, debug lines, the stored cascade flag and the order of
 * precondition checks. The cascade flag set by calculate_real_parameters() is later read by
 * calculate_internal_from_external_view(), so that call has to come first. Failures are read
 * either as posted messages or as internal error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_pll_computation_util_sys.h"
#include "pll_check_fixture.h"
#include "pll_fake_queries.h"
#include "pllc/pllc_pll.h"
#include "stdout_capture.h"

namespace {

class CutPllFlows : public ::testing::Test, public PLL_CHECK_FIXTURE {
};

TEST_F(CutPllFlows, TheBypassSwitchAnswersTrueAndKeepsTheCascadeFlag) {
  CUT_DEBUG_OUTPUT const debug;
  CFG_TEST_VALUE const bypass("bypass_calculate_real_parameters", "on");
  bool result = false;
  std::string const lines = stdout_of([&] { result = impl.calculate_real_parameters(pll, nullptr, true); });
  EXPECT_TRUE(result);
  // The flag is stored although the calculation itself is skipped; the cascade test below depends
  // on this.
  EXPECT_TRUE(impl.get_use_cascade_bandwidth());
  EXPECT_EQ(lines, "Debug (CUT): Bypassing real param calculation\n");
  // The bypass is still on here, so a null atom is rejected before the switch is looked at.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.calculate_real_parameters(nullptr, nullptr, false)), "pll_atom != 0");
}

TEST_F(CutPllFlows, WithoutTheBypassTheFlowIsDeadCode) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.calculate_real_parameters(pll, nullptr, false)), "dead code");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.calculate_real_parameters_for_all_plls(top(), nullptr)), "dead code");
  // The error arises only once a PLL is visited: with no netlist, or with one holding just a
  // register, there is nothing to calculate and the answer is true.
  EXPECT_TRUE(impl.calculate_real_parameters_for_all_plls(nullptr, nullptr));
  NETLIST_BUILDER without_plls;
  without_plls.atom(CDB_ATOM_WYVREL_FF_ENUM, "reg");
  EXPECT_TRUE(impl.calculate_real_parameters_for_all_plls(without_plls.top(), nullptr));
}

TEST_F(CutPllFlows, EveryPllOfTheNetlistIsCalculatedThroughTheFacade) {
  CFG_TEST_VALUE const bypass("bypass_calculate_real_parameters", "on");
  CUT_DEBUG_OUTPUT const debug;
  // With the fixture's own PLL this makes two, hence the two bypass lines expected below.
  atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "second");
  CUT_PLL_COMPUTATION_UTIL facade(DEV_FAMILY_WYVREL);
  bool result = false;
  std::string const lines = stdout_of([&] { result = facade.calculate_real_parameters_for_all_plls(top(), nullptr); });
  EXPECT_TRUE(result);
  EXPECT_EQ(occurrences(lines, "Bypassing real param calculation"), 2) << lines;
}

TEST_F(CutPllFlows, FlowsNeedingTheAtomsOwnTypeStopAtAnUnknownType) {
  CUT_PLL_COMPUTATION_UTIL facade(DEV_FAMILY_WYVREL);
  // No fake answers are installed, so the type of these atoms stays unknown. All three flows must
  // stop there instead of going on with a guessed type.
  for (CDB_ATOM_NODE* atom : {pll, one_output_pll()}) {
    EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.calculate_real_external_parameters(atom)), "Unknown PLL type");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.check_real_internal_parameters(atom)), "Unknown PLL type");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.do_post_pll_placement_checks(atom, false)), "Unknown PLL type");
  }
  // The null check comes before the type lookup, so the text differs from the one above.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.calculate_real_external_parameters(nullptr)), "pll_atom != 0");
}

TEST_F(CutPllFlows, TheExternalRecordComesFromTheCalculatorsProperties) {
  connect(out(pll, CLK), in(atom(CDB_ATOM_WYVREL_FF_ENUM, "reg"), DB_CLOCK));
  legal_loop();
  record.set_clk_counter(CLK, 0, C0);
  set_counter(C0, 0, 2, 2);
  store();
  input(1, 20000);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external;
  // The config is requested for a stated type, because flows that ask the atom for its type stop
  // in this setup.
  CUT_PLL_CONFIG const* enhanced = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
  EXPECT_TRUE(impl.calculate_external_from_internal_params(pll, enhanced, &record, &external, &msgr));
  EXPECT_EQ(external.get_clk_multiply_by(CLK, 0), 8);
  EXPECT_EQ(external.get_clk_divide_by(CLK, 0), 1) << "M 8 over N 1, C0 in bypass";
  EXPECT_TRUE(findings().empty());
}

// The flag matters only if the PLL has a PLL neighbour and AUTO was asked for: a PLL feeding
// another gets MEDIUM, a PLL fed by another gets LOW. In the other four rows the type handed to
// the synthesis is AUTO, even where HIGH was asked for.
TEST_F(CutPllFlows, TheCascadeFlagChoosesTheBandwidthTypeOfACascade) {
  struct CASE {
    char const* name;
    bool cascade_flag;
    int neighbour;  // 0 none, 1 feeds another PLL, 2 fed by another PLL
    CDB_PLL_BANDWIDTH_TYPE_ENUM asked, expected;
  };
  CASE const cases[] = {
      {"upstream", true, 1, CDB_PLL_BANDWIDTH_AUTO, CDB_PLL_BANDWIDTH_MEDIUM},
      {"cascaded", true, 2, CDB_PLL_BANDWIDTH_AUTO, CDB_PLL_BANDWIDTH_LOW},
      {"alone", true, 0, CDB_PLL_BANDWIDTH_AUTO, CDB_PLL_BANDWIDTH_AUTO},
      {"upstream, not asked for auto", true, 1, CDB_PLL_BANDWIDTH_HIGH, CDB_PLL_BANDWIDTH_AUTO},
      {"upstream without the flag", false, 1, CDB_PLL_BANDWIDTH_AUTO, CDB_PLL_BANDWIDTH_AUTO},
      {"cascaded without the flag", false, 2, CDB_PLL_BANDWIDTH_AUTO, CDB_PLL_BANDWIDTH_AUTO},
  };
  for (CASE const& c : cases) {
    // Each row gets its own netlist and computation object, so that neighbours and the cascade
    // flag of one row cannot affect the next.
    PLL_FIXTURE netlist;
    CUT_PLL_COMPUTATION_UTIL_IMPL computation(DEV_FAMILY_WYVREL);
    PLL_FAKE_QUERIES& fake = PLL_FAKE_QUERIES::install(computation);
    CFG_TEST_VALUE const bypass("bypass_calculate_real_parameters", "on");
    // Called only to store the cascade flag; with the bypass on it does no calculation and the
    // null config is not needed.
    computation.calculate_real_parameters(netlist.pll, nullptr, c.cascade_flag);
    if (c.neighbour == 1) {
      // The downstream PLL sits behind a clock buffer, so the search for a neighbour has to look
      // through the buffer and not just at direct fan-outs.
      CDB_ATOM_NODE* buffer = netlist.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buffer");
      connect(out(netlist.pll, CLK), in(buffer, DB_IN_CLK));
      connect(out(buffer, CLK), in(netlist.atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "downstream"), DB_CLOCK));
    } else if (c.neighbour == 2) {
      // Here the upstream PLL drives clock input 1 directly, with input 0 left alone, so the
      // search may not stop at the first input.
      connect(out(netlist.atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "upstream"), CLK), in(netlist.pll, DB_CLOCK, 1));
    }
    PLLC_PLL_PROP external_view(1);
    external_view.m_bandwidth_type = c.asked;
    PLLC_PLL internal_view(1, 1);
    EXPECT_TRUE(computation.calculate_internal_from_external_view(netlist.pll, &external_view, &internal_view, &msgr))
        << c.name;
    // The fake records the bandwidth type that reached the synthesis, which is how the choice
    // becomes visible.
    EXPECT_EQ(fake.synthesized_type, c.expected) << c.name;
  }
}

TEST_F(CutPllFlows, AFailedSynthesisNamesThePllAndTheReason) {
  CUT_DEBUG_OUTPUT const debug;
  struct CASE {
    int time_delay, multiply_by;
    char const* sub_message;
  };
  // The first row fails on its delay alone, as it multiplies by 1; the second has no delay and
  // fails on its multiplier. Each reason gives a different second message.
  CASE const cases[] = {
      {1 << 30, 1, "  Can't implement PLL with delay chain setting values"},
      {0, 1000003, "  Can't implement PLL because "},
  };
  for (CASE const& c : cases) {
    CUT_PLL_CONFIG const* enhanced = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
    PLLC_PLL internal_view(1, enhanced->m_info.get_number_of_output_counters());
    // No fake synthesis is installed in this test, so the internal view is given the device's
    // counter count and set up by the PLL manager before use.
    ASSERT_TRUE(impl.get_pll_manager()->init_pll(&internal_view, enhanced->m_query, false));
    PLLC_PLL_PROP external_view(1);
    external_view.m_primary_input_period = 10000;
    external_view.m_taps[0].time_delay = c.time_delay;
    external_view.m_taps[0].multiply_by = c.multiply_by;
    bool result = true;
    std::string const lines = stdout_of(
        [&] { result = impl.calculate_internal_from_external_view(pll, &external_view, &internal_view, &msgr); });
    EXPECT_FALSE(result);
    EXPECT_NE(lines.find("Debug (CUT): PLL error type string: "), std::string::npos) << lines;
    std::vector<std::string> const found = texts();
    // texts() returns only what was posted since it was last read, so both rows expect exactly two
    // messages: one naming the PLL, one giving the reason.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "Can't implement clock multiplication and clock division parameter values for PLL \"pll\"");
    // rfind() with position 0 matches only at the start, so the rest of the reason may vary.
    EXPECT_EQ(found[1].rfind(c.sub_message, 0), 0u) << found[1];
  }
  // Both views are null; the external one is reported, so it is checked first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.calculate_internal_from_external_view(pll, nullptr, nullptr, &msgr)),
            "external_view != 0");
}

TEST_F(CutPllFlows, TheInternalRecordIsNeverWorkedOutFromTheExternalOne) {
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external;
  legal_loop();
  CDB_ATOM_PLL_INTERNAL_PARAMETERS internal = record;
  EXPECT_FALSE(impl.calculate_internal_from_external_params(pll, &config, &external, &internal));
  // Four null pointers also give false and no internal error, so the answer does not depend on the
  // arguments.
  EXPECT_FALSE(impl.calculate_internal_from_external_params(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(internal.get_m(), record.get_m());
}

}  // namespace
