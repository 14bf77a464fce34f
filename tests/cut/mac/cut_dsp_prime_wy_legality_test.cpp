// The tensor DSP rule book of base family 52: which rules each fixture breaks, the
// exact messages, and the skip keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_dsp_prime_wy_util.h"
#include "dsp_prime_fixture.h"
#include "numbered_name.h"

namespace {

using dsp_prime_fixture::DSP_PRIME_NETLIST;
using dsp_prime_fixture::error_ids;

// The numbers are those printed in parentheses after "Error", and tests compare them in the order
// of posting. CONNECTED marks a port that must stay open in the mode, UNCONNECTED one that must be
// wired. CONNECTED_11 is the separate number for FEED_SEL tied to 2'b11 in TENSOR_FP.
constexpr int BAD_WIDTH = 17860, CONNECTED = 17857, UNCONNECTED = 17858, FEATURE = 17869, FANOUT = 17896,
              CONNECTED_11 = 22090, WEIGHT_OUT_CHAIN = 21585, DATA_OUT_CHAIN = 21586, DATA_IN_CHAIN = 21588,
              DATA_IN_NEEDED = 21594;

// The utility is built with the don't-post flag off, so broken rules reach stdout as numbered
// errors. A test changes its block between calls and runs the whole rule book again, which shows
// which errors come and go with each change.
class CutDspPrimeWyLegality : public testing::Test {
 protected:
  // What the rule book posts, with its answer.
  std::string output_of(CDB_ATOM_NODE const* atom, bool expected) {
    // The answer is checked inside the capture, so one run of the rule book yields both the text
    // and the verdict.
    return stdout_of([&] { EXPECT_EQ(util.is_legal(atom), expected); });
  }
  // A block in the mode with DATA_IN of that width, and in TENSOR_FP, when DATA_IN has
  // any bits, its 8 SHARED_EXPONENT bits.
  CDB_ATOM_NODE* legal_block(std::string const& name, CDB_DSP_PRIME_DSP_MODE_ENUM mode, unsigned data_in = 96) {
    CDB_ATOM_NODE* atom = netlist.wy_block(name, mode);
    DSP_PRIME_NETLIST::terms(atom, DB_DATA_IN, data_in);
    // A data_in of 0 leaves out both ports, and the bare TENSOR_FP case then expects two width
    // errors.
    if (mode == CDB_DSP_PRIME_DSP_MODE_TENSOR_FP && data_in > 0)
      DSP_PRIME_NETLIST::terms(atom, DB_IPORT_SHARED_EXPONENT, 8);
    return atom;
  }

  CUT_DSP_PRIME_WY_UTIL util{false};
  DSP_PRIME_NETLIST netlist;
};

// TENSOR_ACC_BF24 wants 72 bits of DATA_IN and the block starts with 64. The skip key silences
// this one rule and no other: with the clock removed, the block fails again while the key is still
// on.
TEST_F(CutDspPrimeWyLegality, DataInWidthOfTheModeAndItsSkipKey) {
  CDB_ATOM_NODE* atom = legal_block("t", CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_BF24, 64);
  std::string const error =
      "Error (17860): The width of port DATA_IN for DSP block WYSIWYG primitive \"top|t\" should be 72 bits when "
      "parameter DSP_MODE is set to \"TENSOR_ACC_BF24\".\n";
  EXPECT_EQ(output_of(atom, false), error);
  {
    // The setting lasts until the end of this scope; the same block reports BAD_WIDTH again right
    // after it.
    CFG_TEST_VALUE const skip("cut_skip_legality_dspprime_leg_wy_23", "on");
    EXPECT_EQ(output_of(atom, true), "");
    // This is the port that the messages call CLK. The blocks of the fixture come with it
    // connected, so removing it breaks exactly one more rule.
    DSP_PRIME_NETLIST::disconnect(atom, DB_IPORT_3059);
    EXPECT_EQ(error_ids(output_of(atom, false)), std::vector{UNCONNECTED}) << "another rule still fails";
  }
  // Connection rules post before width rules, so the missing clock comes first.
  EXPECT_EQ(error_ids(output_of(atom, false)), (std::vector{UNCONNECTED, BAD_WIDTH}));
  DSP_PRIME_NETLIST::terms(atom, DB_DATA_IN, 72);
  EXPECT_EQ(error_ids(output_of(atom, false)), std::vector{UNCONNECTED});
}

// The message quotes the full mode list of the broken rule, not just the mode of the block. That
// is why a SCALAR_FP32 block yields a text naming ten modes, and a change to the rule's list or
// its order changes the expected string.
TEST_F(CutDspPrimeWyLegality, ScalarModeRefusesTheWeightCascadeAndNeedsTheClock) {
  CDB_ATOM_NODE* atom = legal_block("t", CDB_DSP_PRIME_DSP_MODE_SCALAR_FP32, 64);
  DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_WEIGHT_OUT, legal_block("next", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP),
                             DB_IPORT_CASCADE_WEIGHT_IN);
  EXPECT_EQ(output_of(atom, false),
            "Error (17857): Port(s) CASCADE_WEIGHT_OUT for DSP block WYSIWYG primitive \"top|t\" should not be "
            "connected when parameter dsp_mode is set to \"VECTOR_FP,VECTOR_FXP,SCALAR_8X8,SCALAR_BF16,SCALAR_BF24,"
            "SCALAR_FP32,SCALAR_SWITCH_MODE,TENSOR_ACC_BF24,TENSOR_ACC_FP32_ONE,TENSOR_ACC_FP32_TWO\". Make sure the "
            "parameter is set correctly or disconnect the violating port.\n");
  // The weight cascade stays in place, so the second run must report both faults, the forbidden
  // port before the missing one.
  DSP_PRIME_NETLIST::disconnect(atom, DB_IPORT_3059);
  std::string const output = output_of(atom, false);
  EXPECT_EQ(error_ids(output), (std::vector{CONNECTED, UNCONNECTED}));
  // The text is searched for rather than compared, because the CASCADE_WEIGHT_OUT error stands
  // before it in the output. The clock rule lists all 14 modes that these messages know.
  EXPECT_NE(output.find("Error (17858): Port CLK for DSP block WYSIWYG primitive \"top|t\" should be connected when "
                        "parameter dsp_mode is set to \"TENSOR_FP,VECTOR_FP,SCALAR_8X8,SCALAR_BF16,SCALAR_BF24,"
                        "SCALAR_FP32,TENSOR_ACC_BF24,TENSOR_ACC_FP32_ONE,TENSOR_ACC_FP32_TWO,SCALAR_SWITCH_MODE,"
                        "TENSOR_FXP,VECTOR_FXP,TENSOR_ACC_FXP_ONE,TENSOR_ACC_FXP_TWO\".\n"),
            std::string::npos)
      << output;
}

// One block breaks two feature rules at once. Each message carries two lists that together cover
// the 14 modes: dsp_sel_int4 is refused in 8 and offered in 6, dsp_fp32_sub_en is refused in 5 and
// offered in 9. The last name of a list follows ", or ".
TEST_F(CutDspPrimeWyLegality, ModeListsOfTheFeatureRules) {
  CDB_ATOM_NODE* atom = legal_block("t", CDB_DSP_PRIME_DSP_MODE_SCALAR_8X8, 48);
  DSP_PRIME_NETLIST::set(atom, CGA_ENUM_DSP_SEL_INT4, 1);
  // The message names this parameter without its _2 suffix.
  DSP_PRIME_NETLIST::set(atom, CGA_ENUM_DSP_FP32_SUB_EN_2, 1);
  EXPECT_EQ(output_of(atom, false),
            "Error (17869): The dsp_sel_int4 feature for DSP block WYSIWYG primitive \"top|t\" is not supported when "
            "parameter dsp_mode is set to SCALAR_8X8,SCALAR_BF16,SCALAR_BF24,SCALAR_FP32,TENSOR_ACC_BF24,"
            "TENSOR_ACC_FP32_ONE,TENSOR_ACC_FP32_TWO, or SCALAR_SWITCH_MODE. Change the specified parameter or "
            "disable the feature by changing parameter dsp_mode to \"TENSOR_FP,TENSOR_FXP,VECTOR_FP,VECTOR_FXP,"
            "TENSOR_ACC_FXP_ONE, or TENSOR_ACC_FXP_TWO\".\n"
            "Error (17869): The dsp_fp32_sub_en feature for DSP block WYSIWYG primitive \"top|t\" is not supported "
            "when parameter dsp_mode is set to SCALAR_8X8,TENSOR_FXP,VECTOR_FXP,TENSOR_ACC_FXP_ONE, or "
            "TENSOR_ACC_FXP_TWO. Change the specified parameter or disable the feature by changing parameter "
            "dsp_mode to \"TENSOR_FP,VECTOR_FP,SCALAR_BF16,SCALAR_BF24,SCALAR_FP32,SCALAR_SWITCH_MODE,"
            "TENSOR_ACC_BF24,TENSOR_ACC_FP32_ONE, or TENSOR_ACC_FP32_TWO\".\n");
}

// One row of the table below. The build step runs on an otherwise legal block, and errors holds
// the expected numbers in posting order; an empty list means the block must pass.
struct CASE {
  char const* what;
  CDB_DSP_PRIME_DSP_MODE_ENUM mode;
  std::function<void(DSP_PRIME_NETLIST&, CDB_ATOM_NODE*)> build;
  std::vector<int> errors;
  // The default of 96 bits draws no width error in the modes of the table. Only the first row
  // overrides it, with 0.
  unsigned data_in = 96;
};

// The rows pair up to show where a rule stops. FEED_SEL tied to 2'b11 has its own error in
// TENSOR_FP but is an ordinary forbidden connection in VECTOR_FP. A cascade without
// CASCADE_DATA_IN breaks two rules in TENSOR_FP but only one in the two TENSOR_ACC modes, which
// need no driver.
TEST_F(CutDspPrimeWyLegality, RulesBrokenByEachFixture) {
  // Only the parameter is set; no cascade port is wired, so the rows using it alone expect
  // DATA_IN_NEEDED.
  auto const cascade_on = [](CDB_ATOM_NODE* atom) { DSP_PRIME_NETLIST::set(atom, CGA_ENUM_DSP_CASCADE, 1); };
  // Both bits must be tied high to give 2'b11, so each is set separately.
  auto const feed_sel_11 = [](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) {
    NETLIST_BUILDER::in(atom, DB_IPORT_FEED_SEL, 0)->set_vcc();
    NETLIST_BUILDER::in(atom, DB_IPORT_FEED_SEL, 1)->set_vcc();
  };
  std::vector<CASE> const cases = {
      {"bare TENSOR_FP: clock and widths", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP,
       [](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { DSP_PRIME_NETLIST::disconnect(atom, DB_IPORT_3059); },
       {UNCONNECTED, BAD_WIDTH, BAD_WIDTH},
       0},
      {"cascade enabled without CASCADE_DATA_IN", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP,
       [&](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { cascade_on(atom); },
       {DATA_IN_CHAIN, DATA_IN_NEEDED}},
      {"TENSOR_ACC_FP32_TWO needs no cascade driver", CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_FP32_TWO,
       [&](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { cascade_on(atom); }, {DATA_IN_NEEDED}},
      {"TENSOR_ACC_FXP_TWO needs no cascade driver", CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_FXP_TWO,
       [&](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { cascade_on(atom); }, {DATA_IN_NEEDED}},
      {"cascade chained from a block of the same type", CDB_DSP_PRIME_DSP_MODE_TENSOR_FXP,
       [&](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         cascade_on(atom);
         CDB_ATOM_NODE* previous = netlist.wy_block("previous", CDB_DSP_PRIME_DSP_MODE_TENSOR_FXP);
         // Wiring CASCADE_DATA_IN from a block of the same type satisfies the driver rule and the
         // connection rule together, so the row expects no error.
         DSP_PRIME_NETLIST::cascade(previous, DB_OPORT_CASCADE_DATA_OUT, atom, DB_IPORT_CASCADE_DATA_IN, 2);
       },
       {}},
      {"FEED_SEL tied to 2'b11 in TENSOR_FP", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP, feed_sel_11, {CONNECTED_11}},
      {"FEED_SEL tied to 2'b11 in VECTOR_FP", CDB_DSP_PRIME_DSP_MODE_VECTOR_FP, feed_sel_11, {CONNECTED}},
      {"FEED_SEL driven by logic in VECTOR_FP", CDB_DSP_PRIME_DSP_MODE_VECTOR_FP,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) { netlist.drive(atom, DB_IPORT_FEED_SEL, 2); },
       {CONNECTED}},
      {"load and switch ports tied to GND in VECTOR_FP", CDB_DSP_PRIME_DSP_MODE_VECTOR_FP,
       [](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) {
         // A port tied to GND counts as unused here, so none of the five is refused. The next row
         // drives the same five ports with logic and gets one error for each.
         for (DB_INPUT_PORT_TYPE port : {DB_IPORT_LOAD_BB_ONE, DB_IPORT_LOAD_BB_TWO, DB_IPORT_LOAD_BUF_SEL,
                                         DB_IPORT_MODE_SWITCH, DB_IPORT_SHARED_EXPONENT})
           NETLIST_BUILDER::in(atom, port)->set_gnd();
       },
       {}},
      {"load, switch and exponent ports driven in VECTOR_FP", CDB_DSP_PRIME_DSP_MODE_VECTOR_FP,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         for (DB_INPUT_PORT_TYPE port : {DB_IPORT_LOAD_BB_ONE, DB_IPORT_LOAD_BB_TWO, DB_IPORT_LOAD_BUF_SEL,
                                         DB_IPORT_MODE_SWITCH, DB_IPORT_SHARED_EXPONENT})
           netlist.drive(atom, port);
       },
       {CONNECTED, CONNECTED, CONNECTED, CONNECTED, CONNECTED}},
      {"CASCADE_DATA_OUT driving two blocks", CDB_DSP_PRIME_DSP_MODE_SCALAR_BF16,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         // The two destinations break two separate rules, the chain rule and the one-port fan-out
         // rule, and both are reported.
         for (char const* name : {"a", "b"})
           DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_DATA_OUT,
                                      netlist.wy_block(name, CDB_DSP_PRIME_DSP_MODE_SCALAR_BF16),
                                      DB_IPORT_CASCADE_DATA_IN);
       },
       {DATA_OUT_CHAIN, FANOUT}},
      {"CASCADE_WEIGHT_OUT into another type in TENSOR_FP", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         // TENSOR_FP allows the weight cascade, so what fails is its destination: a block of
         // another atom type.
         CDB_ATOM_NODE* other = netlist.block(CDB_ATOM_KESTRAMO_DSP_PRIME_ENUM, "other", CGA_ENUM_DSP_MODE, 0);
         DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_WEIGHT_OUT, other, DB_IPORT_CASCADE_WEIGHT_IN);
       },
       {WEIGHT_OUT_CHAIN}},
      {"CASCADE_WEIGHT_OUT into another type in SCALAR_BF16", CDB_DSP_PRIME_DSP_MODE_SCALAR_BF16,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         // The same wiring in SCALAR_BF16 posts only CONNECTED. The mode refuses the port
         // outright, and the chain rule adds nothing about the destination.
         CDB_ATOM_NODE* other = netlist.block(CDB_ATOM_KESTRAMO_DSP_PRIME_ENUM, "other", CGA_ENUM_DSP_MODE, 0);
         DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_WEIGHT_OUT, other, DB_IPORT_CASCADE_WEIGHT_IN);
       },
       {CONNECTED}},
  };
  int number = 0;
  for (CASE const& c : cases) {
    // Every row builds its own numbered block in the shared netlist, and the rule book is asked
    // about that block alone.
    CDB_ATOM_NODE* atom = legal_block(numbered("case", ++number), c.mode, c.data_in);
    c.build(netlist, atom);
    // Whether the block should be legal follows from the row: no expected errors means a true
    // answer.
    EXPECT_EQ(error_ids(output_of(atom, c.errors.empty())), c.errors) << c.what;
  }
}

}  // namespace
