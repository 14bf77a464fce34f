// The Kestramo floating-point DSP utility: its port/clock table read through the base
// queries, and the search for chains of blocks that close on themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal_error_catcher.h"
#include "ke_fp_mac_fixture.h"
#include "stdout_capture.h"

namespace {

using ke_fp_mac_fixture::KE_NETLIST;
using PARAMS = std::vector<CGA_ENUM_DATA_ENUM>;

// Base fixture: each test asks its netlist for blocks in a chosen mode and puts queries to one
// Kestramo utility. The first tests read the port/clock table: how many register stages a port has
// in a mode, and which clock-enable parameter controls each stage. The derived fixture wires
// blocks into chains and compares both the answer and the exact printed text of the cycle check.
// The last test runs the whole legality check, which adds the cycle check's error after the
// others.
class CutFpMacKeUtil : public testing::Test {
 protected:
  // False leaves error posting on, so messages reach stdout, where the cycle tests capture them.
  CUT_FP_MAC_KE_UTIL util{false};
  KE_NETLIST netlist;
};

// The stage count depends on mode as well as port: FP32_MULT_A has 4 stages in FP32_MULT but 5 in
// FP32_VECTOR1. Zero is a valid answer, not an error, as for ACCUMULATE in FP16_VECTOR2 against 5
// in FP16_VECTOR3.
TEST_F(CutFpMacKeUtil, RegisterStagesOfAPortInAMode) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    CDB_MAC_MODE_ENUM mode;
    unsigned stages;
  };
  for (CASE const& c : {CASE{DB_IPORT_FP32_MULT_A, CDB_MAC_MODE_FP32_MULT, 4},
                        CASE{DB_IPORT_FP32_MULT_A, CDB_MAC_MODE_FP32_VECTOR1, 5},
                        CASE{DB_IPORT_FP32_ADDER_B, CDB_MAC_MODE_FP32_MULT_ADD, 0},
                        CASE{DB_IPORT_FP32_ADDER_A, CDB_MAC_MODE_FP32_VECTOR1, 1},
                        CASE{DB_IPORT_FP32_ADDER_B, CDB_MAC_MODE_FP32_VECTOR1, 0},
                        CASE{DB_IPORT_FP16_MULT_BOT_B, CDB_MAC_MODE_FP16_SUMOF2, 6},
                        CASE{DB_IPORT_FP16_MULT_BOT_B, CDB_MAC_MODE_FP16_VECTOR3, 5},
                        CASE{DB_IPORT_ACCUMULATE, CDB_MAC_MODE_FP16_VECTOR3, 5},
                        CASE{DB_IPORT_ACCUMULATE, CDB_MAC_MODE_FP16_VECTOR2, 0}}) {
    // The rows share one expectation, so the trace is what tells which port and mode failed.
    SCOPED_TRACE(testing::Message() << c.port << " mode " << c.mode);
    EXPECT_EQ(util.get_num_register_stages_for_port(netlist.block("fp", c.mode), c.port), c.stages);
  }
  // The last argument counts stages along the given port's own path, so one register can sit at
  // different indexes: ADDER_PL_CLKEN is index 4 from FP16_MULT_TOP_A but index 1 from
  // FP32_ADDER_A.
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_IPORT_FP16_MULT_TOP_A, CDB_MAC_MODE_FP16_SUMOF2_ACC, 4),
            CGA_ENUM_ADDER_PL_CLKEN);
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_IPORT_FP32_ADDER_A, CDB_MAC_MODE_FP16_VECTOR2, 1),
            CGA_ENUM_ADDER_PL_CLKEN);
}

TEST_F(CutFpMacKeUtil, ChainInLeavesOutTheAdderInputRegister) {
  // The lists are compared as vectors, so the order of the parameters is checked too.
  PARAMS const chained = {CGA_ENUM_FP32_ADDER_A_CHAININ_PL_CLKEN, CGA_ENUM_FP32_ADDER_A_CHAININ_2ND_PL_CLKEN,
                          CGA_ENUM_ADDER_INPUT_CLKEN, CGA_ENUM_OUTPUT_CLKEN};
  EXPECT_EQ(util.get_register_clock_params(netlist.block("sum", CDB_MAC_MODE_FP16_SUMOF2_ADD, true),
                                           DB_IPORT_FP32_ADDER_A),
            chained);
  EXPECT_EQ(util.get_register_clock_params(netlist.block("mult_add", CDB_MAC_MODE_FP32_MULT_ADD, true),
                                           DB_IPORT_FP32_ADDER_A),
            chained);
  // Without chain-in, the adder's own input register comes first, giving five parameters instead
  // of four. The two chain-in pipeline parameters are listed in both cases.
  PARAMS with_input = chained;
  with_input.insert(with_input.begin(), CGA_ENUM_FP32_ADDER_A_CLKEN);
  EXPECT_EQ(util.get_register_clock_params(netlist.block("unchained", CDB_MAC_MODE_FP16_SUMOF2_ADD),
                                           DB_IPORT_FP32_ADDER_A),
            with_input);
}

TEST_F(CutFpMacKeUtil, RegistersAreSelectedByClockEnables) {
  CDB_ATOM_NODE* atom = netlist.block("fp", CDB_MAC_MODE_FP32_MULT);
  // This family describes registers by clock enable, so asking for a port's clock is an internal
  // error; callers must use get_port_clock_enable.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_port_clock(atom, DB_IPORT_FP32_MULT_A, 0)),
            "FP MAC atom clock parameter is *_clock not *_clken");
  KE_NETLIST::set(atom, CGA_ENUM_FP32_MULT_A_CLKEN, CDB_MAC_CLKEN_2);
  EXPECT_EQ(util.get_port_clock_enable(atom, DB_IPORT_FP32_MULT_A, 0), CDB_MAC_CLKEN_2);
  EXPECT_TRUE(util.is_port_registered(atom, DB_IPORT_FP32_MULT_A, 0));
  // Input B has an enable parameter of its own, so setting A's must not make B count as
  // registered.
  EXPECT_FALSE(util.is_port_registered(atom, DB_IPORT_FP32_MULT_B, 0));
}

class CutFpMacKeCycle : public CutFpMacKeUtil {
 protected:
  // What the cycle check prints, with its answer.
  std::string cycle_output(CDB_ATOM_NODE const* atom, bool expected, CUT_FP_MAC_KE_UTIL const* checker = nullptr) {
    // A null checker means the fixture's own utility. The expectation runs inside the capture, so
    // one call tests the answer and returns the text for the caller to compare.
    return stdout_of([&] { EXPECT_EQ((checker ? *checker : util).cycle_chain_check(atom), expected); });
  }
  // The full message with its newline; equality with it also proves that the error is printed once
  // and nothing else is.
  static std::string closed_chain(std::string const& name) {
    return "Error (16012): DSP block WYSIWYG primitive \"" + name +
           "\" has FP32_CHAINOUT port with invalid connection. The output from this port must reach another DSP "
           "block and fully connected. Circular connection is not allowed\n";
  }
};

TEST_F(CutFpMacKeCycle, EachMemberOfARingFailsButABlockItFeedsPasses) {
  CDB_ATOM_NODE* first = netlist.block("first", CDB_MAC_MODE_FP32_MULT_ADD, true);
  CDB_ATOM_NODE* second = netlist.block("second", CDB_MAC_MODE_FP32_MULT_ADD, true);
  CDB_ATOM_NODE* fed = netlist.block("fed", CDB_MAC_MODE_FP32_MULT_ADD, true);
  KE_NETLIST::chain(first, second);
  KE_NETLIST::chain(second, first);
  // The range excludes its end, so only bit 0 of the chain-out also goes to the third block. That
  // block hangs off the ring without being part of it.
  KE_NETLIST::chain(first, fed, 0, 1);
  EXPECT_EQ(cycle_output(first, false), closed_chain("first"));
  EXPECT_EQ(cycle_output(second, false), closed_chain("second"));
  EXPECT_EQ(cycle_output(fed, true), "");
  CUT_FP_MAC_KE_UTIL const quiet(true);
  EXPECT_EQ(cycle_output(first, false, &quiet), closed_chain("first")) << "posted whatever the don't-post flag";
}

// All three members of an open chain pass, wherever the check starts. A block whose chain-out
// feeds its own chain-in is a ring of one and fails like a longer ring.
TEST_F(CutFpMacKeCycle, AStraightChainAndAChainOutOfOneBlockPass) {
  CDB_ATOM_NODE* head = netlist.block("head", CDB_MAC_MODE_FP32_MULT_ADD);
  CDB_ATOM_NODE* middle = netlist.block("middle", CDB_MAC_MODE_FP32_MULT_ADD, true);
  CDB_ATOM_NODE* tail = netlist.block("tail", CDB_MAC_MODE_FP32_MULT_ADD, true);
  KE_NETLIST::chain(head, middle);
  KE_NETLIST::chain(middle, tail);
  for (CDB_ATOM_NODE const* atom : {head, middle, tail}) EXPECT_EQ(cycle_output(atom, true), "");
  CDB_ATOM_NODE* looped = netlist.block("looped", CDB_MAC_MODE_FP32_MULT_ADD, true);
  KE_NETLIST::chain(looped, looped);
  EXPECT_EQ(cycle_output(looped, false), closed_chain("looped"));
}

TEST_F(CutFpMacKeCycle, AConstantChainInEndsTheWalk) {
  CDB_ATOM_NODE* first = netlist.block("first", CDB_MAC_MODE_FP32_MULT_ADD, true);
  CDB_ATOM_NODE* second = netlist.block("second", CDB_MAC_MODE_FP32_MULT_ADD, true);
  KE_NETLIST::chain(first, second);
  // Bits 1 to 31 still close the ring, and only bit 0 is tied to a constant. Both blocks pass, so
  // the constant on bit 0 is enough to stop the search.
  KE_NETLIST::chain(second, first, 1, 32);
  KE_NETLIST::tie(first, DB_IPORT_CHAININ, 0, false);
  EXPECT_EQ(cycle_output(first, true), "");
  EXPECT_EQ(cycle_output(second, true), "");
}

// The ring closes through the result of one block into the chain-in of the other: the
// block without a chain-out passes, the other fails.
TEST_F(CutFpMacKeCycle, ARingThroughAnotherPortFailsOnlyTheBlockWhoseChainOutIsInIt) {
  CDB_ATOM_NODE* result_side = netlist.block("result_side", CDB_MAC_MODE_FP32_MULT_ADD, true);
  CDB_ATOM_NODE* chain_side = netlist.block("chain_side", CDB_MAC_MODE_FP32_MULT_ADD, true);
  // This link leaves through a result output, so the ring contains only one chain-out, that of
  // chain_side. The search from chain_side still has to pass through this link to get back to its
  // start.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(result_side, DB_OPORT_FP32_RESULT, 0),
                           NETLIST_BUILDER::in(chain_side, DB_IPORT_CHAININ, 0));
  KE_NETLIST::chain(chain_side, result_side);
  EXPECT_EQ(cycle_output(result_side, true), "");
  EXPECT_EQ(cycle_output(chain_side, false), closed_chain("chain_side"));
}

TEST_F(CutFpMacKeCycle, LegalityRunsTheCycleCheckAfterAFailingRuleBook) {
  CDB_ATOM_NODE* first = netlist.clean_multiplier("first");
  CDB_ATOM_NODE* second = netlist.clean_multiplier("second");
  KE_NETLIST::chain(first, second);
  KE_NETLIST::chain(second, first);
  std::string const output = stdout_of([&] { EXPECT_FALSE(util.legality_check(first)); });
  EXPECT_NE(output.find("Error (16012)"), std::string::npos) << output;
  // The cycle error must be the last text printed, which shows that earlier failures do not cut
  // the legality check short.
  EXPECT_TRUE(output.ends_with(closed_chain("first"))) << output;
  EXPECT_GT(occurrences(output, "Error ("), 1) << "the rule book's own failures come first: " << output;
  // Control case: the same kind of block, left unchained, passes silently, so the errors above
  // come from the chaining.
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.legality_check(netlist.clean_multiplier("clean"))); }), "");
}

}  // namespace
