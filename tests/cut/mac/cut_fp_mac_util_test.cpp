// The floating-point DSP utility's queries over a family's port/clock table: register
// parameters of port stages, register lists in their fixed order, registered ports and
// blocks, port widths and bit tests.
#include <gtest/gtest.h>

#include <vector>

#include "fp_mac_fixture.h"
#include "internal_error_catcher.h"
#include "wys/dbs_translator.h"

namespace {

using fp_mac_fixture::FP_MAC_NETLIST;
using fp_mac_fixture::TEST_FP_MAC_UTIL;
using PARAMS = std::vector<CGA_ENUM_DATA_ENUM>;

// Builds small netlists of DSP atoms and compares the utility's answers with literal expected
// values. A test makes an atom with netlist.fp_mac for a mode, optionally with chain-in on, sets
// register clocks or input terms, and then queries util. The mode picks the rows of the port/clock
// table, and a row's stages name the clock parameters read from the atom. Broken preconditions are
// checked by the exact text of the internal error. GoogleTest builds a new fixture object per
// test, so atoms and clock settings do not carry over.
class CutFpMacUtil : public testing::Test {
 protected:
  // Built with defaults, it works on *_clock parameters: get_port_clock answers, while
  // get_port_clock_enable is an internal error.
  TEST_FP_MAC_UTIL util;
  FP_MAC_NETLIST netlist;
};

// Vector equality is element by element, so a reordered list fails just as a missing register
// does.
TEST_F(CutFpMacUtil, RegisterListsOfAMode18AtomFollowTheFixedOrder) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT_ADD);
  EXPECT_EQ(util.get_register_clock_params(atom, DB_IPORT_ALL_PORTS),
            (PARAMS{CGA_ENUM_AX_CLOCK, CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK, CGA_ENUM_AX_CHAININ_PL_CLOCK,
                    CGA_ENUM_MULT_PIPELINE_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_OUTPUT_CLOCK}));
  // The timing-critical list is the full list without the two pipeline registers, AX_CHAININ_PL
  // and MULT_PIPELINE: 7 entries become 5, in the same order.
  EXPECT_EQ(util.get_timing_critical_clock_params(atom),
            (PARAMS{CGA_ENUM_AX_CLOCK, CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK,
                    CGA_ENUM_OUTPUT_CLOCK}));
  // One port's list holds the registers on that port's paths only, so AY, AZ and the multiplier
  // pipeline drop out, and the rest keep their order from the full list.
  EXPECT_EQ(util.get_register_clock_params(atom, DB_IPORT_AX),
            (PARAMS{CGA_ENUM_AX_CLOCK, CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK,
                    CGA_ENUM_OUTPUT_CLOCK}));
}

// Against the unchained atom of the same mode, each list loses exactly AX_CLOCK: all ports go from
// 7 to 6, AX from 4 to 3, timing critical from 5 to 4.
TEST_F(CutFpMacUtil, ChainInLeavesOutTheAxInputRegisterInMode18Only) {
  CDB_ATOM_NODE* chained = netlist.fp_mac("chained", CDB_MAC_MODE_SP_MULT_ADD, true);
  EXPECT_EQ(util.get_register_clock_params(chained, DB_IPORT_ALL_PORTS),
            (PARAMS{CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK, CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_MULT_PIPELINE_CLOCK,
                    CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_OUTPUT_CLOCK}));
  EXPECT_EQ(util.get_register_clock_params(chained, DB_IPORT_AX),
            (PARAMS{CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_OUTPUT_CLOCK}));
  EXPECT_EQ(util.get_timing_critical_clock_params(chained),
            (PARAMS{CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_OUTPUT_CLOCK}));
  // Chain-in is on here too, yet AX_CLOCK stays, so the exclusion must depend on the mode as well
  // as on the flag.
  CDB_ATOM_NODE* vector = netlist.fp_mac("vector", CDB_MAC_MODE_SP_VECTOR2, true);
  EXPECT_EQ(util.get_register_clock_params(vector, DB_IPORT_AX),
            (PARAMS{CGA_ENUM_AX_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_OUTPUT_CLOCK}));
}

// A null atom is valid input for this query and means no filtering by mode. The result is mode
// 18's seven registers plus the three accumulator ones, merged in the fixed order rather than
// appended.
TEST_F(CutFpMacUtil, WithoutAnAtomEveryModesParametersAreListed) {
  EXPECT_EQ(util.get_register_clock_params(nullptr, DB_IPORT_ALL_PORTS),
            (PARAMS{CGA_ENUM_ACCUMULATE_CLOCK, CGA_ENUM_AX_CLOCK, CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK,
                    CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_MULT_PIPELINE_CLOCK,
                    CGA_ENUM_ACCUM_ADDER_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_OUTPUT_CLOCK}));
}

// A stage is a zero-based index into the row for a port and mode. AY in SP_MULT_ADD has four
// registers, so stage 0 gives AY_CLOCK and stage 3 gives OUTPUT_CLOCK. A port without a row in the
// mode gives NO_CLOCK_PARAM whatever the stage, even 7, whereas a stage past the end of an
// existing row is an internal error.
TEST_F(CutFpMacUtil, PortStagesReadTheFirstRowOfTheMode) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    CDB_MAC_MODE_ENUM mode;
    unsigned short stage;
    CGA_ENUM_DATA_ENUM param;
  };
  for (CASE const& c : {
           CASE{DB_IPORT_AY, CDB_MAC_MODE_SP_MULT_ADD, 0, CGA_ENUM_AY_CLOCK},
           CASE{DB_IPORT_AY, CDB_MAC_MODE_SP_MULT_ADD, 3, CGA_ENUM_OUTPUT_CLOCK},
           CASE{DB_IPORT_AY, CDB_MAC_MODE_SP_ADD, 1, CGA_ENUM_ADDER_INPUT_CLOCK},
           CASE{DB_IPORT_CHAININ, CDB_MAC_MODE_SP_VECTOR1, 0, CGA_ENUM_AX_CHAININ_PL_CLOCK},
           CASE{DB_IPORT_AZ, CDB_MAC_MODE_SP_ADD, 7, CUT_FP_MAC_UTIL::NO_CLOCK_PARAM},
           CASE{DB_IPORT_ACCUMULATE, CDB_MAC_MODE_FP32_MULT, 0, CUT_FP_MAC_UTIL::NO_CLOCK_PARAM},
       }) {
    // Names the failing row of the table, since the expectation below is shared by all of them.
    SCOPED_TRACE(testing::Message() << c.port << " mode " << c.mode << " stage " << c.stage);
    EXPECT_EQ(util.get_enum_data_for_port_clock(c.port, c.mode, c.stage), c.param);
  }
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_OPORT_CHAINOUT, CDB_MAC_MODE_FP16_VECTOR3), CGA_ENUM_OUTPUT_CLOCK);
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_VECTOR1);
  // The stage count is the length of the row: one register for AX, four for AY, and 0 rather than
  // an error for a port that has no row.
  EXPECT_EQ(util.get_num_register_stages_for_port(atom, DB_IPORT_AX), 1u);
  EXPECT_EQ(util.get_num_register_stages_for_port(atom, DB_IPORT_AY), 4u);
  EXPECT_EQ(util.get_num_register_stages_for_port(atom, DB_IPORT_ACCUMULATE), 0u);
}

// AY has stages 0 to 3 in this mode, so 4 is the first invalid index.
TEST_F(CutFpMacUtil, AStageBeyondTheRowIsAnInternalError) {
  std::string const expected =
      std::string("There are no registers at level 4 for port ") + DBS_TRANSLATOR::get_debug_string_name(DB_IPORT_AY);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_enum_data_for_port_clock(DB_IPORT_AY, CDB_MAC_MODE_SP_MULT_ADD, 4)),
            expected);
  // These queries read the atom itself, so null is a broken precondition here, unlike in
  // get_register_clock_params. The expected text is the failed condition.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_num_register_stages_for_port(nullptr, DB_IPORT_AY)), "mac != nullptr");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_fully_registered(nullptr)), "atom && atom->is_fp_mac()");
  // A non-null atom of another MAC type fails the same condition, so both halves of it are
  // covered.
  CDB_ATOM_NODE* fixed_point = netlist.builder().atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_fully_registered(fixed_point)), "atom && atom->is_fp_mac()");
}

TEST_F(CutFpMacUtil, FullyRegisteredNeedsEveryRegisterOfTheMode) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_VECTOR2);
  FP_MAC_NETLIST::set_clocks(atom,
                             {CGA_ENUM_AX_CLOCK, CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK, CGA_ENUM_AX_CHAININ_PL_CLOCK,
                              CGA_ENUM_MULT_PIPELINE_CLOCK, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_OUTPUT_CLOCK},
                             CDB_MAC_CLK_0);
  EXPECT_TRUE(util.is_fully_registered(atom));
  // One unclocked register is enough to turn the answer to false.
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_MULT_PIPELINE_CLOCK}, CDB_MAC_CLK_NONE);
  EXPECT_FALSE(util.is_fully_registered(atom));
  // This mode has no registers to check, so the answer is true although no clock was set.
  EXPECT_TRUE(util.is_fully_registered(netlist.fp_mac("no_rows", CDB_MAC_MODE_FP32_ADD)));
}

TEST_F(CutFpMacUtil, RegisteredPortsReadTheStagesParameter) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  // In SP_MULT the multiplier pipeline is stage 1 of both AY and AZ, so this one parameter
  // registers both ports at that stage and leaves stage 0 unregistered.
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_MULT_PIPELINE_CLOCK}, CDB_MAC_CLK_2);
  EXPECT_EQ(util.get_port_clock(atom, DB_IPORT_AY, 1), CDB_MAC_CLK_2);
  EXPECT_TRUE(util.is_port_registered(atom, DB_IPORT_AZ, 1));
  EXPECT_FALSE(util.is_port_registered(atom, DB_IPORT_AY, 0));
  EXPECT_FALSE(util.is_port_registered(atom, DB_IPORT_AX, 0)) << "no row: names no parameter, reads 0";
  EXPECT_FALSE(util.is_port_registered(atom, DB_OPORT_CHAINOUT));
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_OUTPUT_CLOCK}, CDB_MAC_CLK_0);
  EXPECT_TRUE(util.is_port_registered(atom, DB_OPORT_CHAINOUT));

  // The same atom read through a clock-enable utility: the parameter stored as CDB_MAC_CLK_0 comes
  // back as CDB_MAC_CLKEN_0. Each flavour rejects the other's getter.
  TEST_FP_MAC_UTIL const clken(false, CUT_FP_MAC_UTIL::CLOCK_PARAM_IS_CLKEN);
  EXPECT_EQ(clken.get_port_clock_enable(atom, DB_OPORT_CHAINOUT), CDB_MAC_CLKEN_0);
  EXPECT_TRUE(clken.is_port_registered(atom, DB_OPORT_CHAINOUT));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(clken.get_port_clock(atom, DB_IPORT_AY, 0)),
            "FP MAC atom clock parameter is *_clock not *_clken");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_port_clock_enable(atom, DB_IPORT_AY, 0)),
            "FP MAC atom clock parameter is *_clken not *_clock");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_port_clock(nullptr, DB_OPORT_CHAINOUT)), "atom_fp_mac != nullptr");
}

TEST_F(CutFpMacUtil, ModeAndChainInOfAnAtomWithoutThemReadAsZero) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_VECTOR1, true);
  EXPECT_EQ(util.get_fp_mode(atom), CDB_MAC_MODE_SP_VECTOR1);
  EXPECT_TRUE(util.is_enable_chain(atom));
  // A logic cell has no DSP mode, so it reads as mode 0, which has no registers. Its list is
  // therefore empty, unlike the full list for a null atom.
  CDB_ATOM_NODE* cell = netlist.builder().atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  EXPECT_EQ(util.get_fp_mode(cell), CDB_MAC_MODE_MODE_0);
  EXPECT_FALSE(util.is_enable_chain(cell));
  EXPECT_TRUE(util.get_register_clock_params(cell, DB_IPORT_ALL_PORTS).empty());
}

TEST_F(CutFpMacUtil, ClockParameterInputsConstant) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  // One grounded bit and one unconnected bit together still count as a constant input.
  NETLIST_BUILDER::in(atom, DB_IPORT_AY, 0)->set_gnd();
  NETLIST_BUILDER::in(atom, DB_IPORT_AY, 1);  // unconnected
  EXPECT_TRUE(util.is_clk_param_input_constant(atom, CGA_ENUM_AY_CLOCK));
  EXPECT_TRUE(util.is_clk_param_input_constant(atom, CGA_ENUM_ACCUMULATE_CLOCK)) << "registers no port in mode 16";
  // AZ also feeds the multiplier pipeline, so one driven AZ bit makes that register's input
  // non-constant although AY is still constant.
  netlist.inputs(atom, DB_IPORT_AZ, 1);
  EXPECT_FALSE(util.is_clk_param_input_constant(atom, CGA_ENUM_MULT_PIPELINE_CLOCK));
}

TEST_F(CutFpMacUtil, PortWidthsAndBitTests) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  netlist.inputs(atom, DB_IPORT_AY, 20);
  netlist.inputs(atom, DB_IPORT_AZ, 4, false);
  EXPECT_EQ(util.get_port_width(atom, DB_IPORT_AY), 20u);
  EXPECT_EQ(util.get_port_width(atom, DB_IPORT_AZ), 4u) << "unconnected terms count";
  CDB_ATOM_ITERM* az = atom->get_input_term_by_type(DB_IPORT_AZ, 0);
  // Bit -1 asks about the whole port, and 0 or above about a single bit. The four AZ terms exist
  // but are unconnected, so no whole-port test holds yet.
  EXPECT_FALSE(util.port_is_connected(az, -1));
  EXPECT_FALSE(util.port_is_gnd(az, -1)) << "no connected bit";
  // With bits 2 and 3 grounded and bits 0 and 1 open, the port counts as ground, because open bits
  // are skipped. Bit 0 asked alone does not. A ground tie also counts as a connection.
  atom->get_input_term_by_type(DB_IPORT_AZ, 2)->set_gnd();
  atom->get_input_term_by_type(DB_IPORT_AZ, 3)->set_gnd();
  EXPECT_TRUE(util.port_is_gnd(az, -1));
  EXPECT_TRUE(util.port_is_constant(az, -1));
  EXPECT_FALSE(util.port_is_vcc(az, -1));
  EXPECT_FALSE(util.port_is_gnd(az, 0));
  EXPECT_TRUE(util.port_is_connected(az, -1));
  // Mixing VCC on bit 1 with ground on bits 2 and 3 ends the all-ground answer, but the port is
  // still constant.
  atom->get_input_term_by_type(DB_IPORT_AZ, 1)->set_vcc();
  EXPECT_FALSE(util.port_is_gnd(az, -1));
  EXPECT_TRUE(util.port_is_vcc(az, 1));
  EXPECT_TRUE(util.port_is_constant(az, -1));
  CDB_ATOM_ITERM* ay = atom->get_input_term_by_type(DB_IPORT_AY, 0);
  EXPECT_FALSE(util.port_is_constant(ay, -1));
  EXPECT_FALSE(util.port_is_vcc(nullptr, -1));

  CDB_ATOM_NODE* next = netlist.fp_mac("next", CDB_MAC_MODE_SP_MULT_ADD, true);
  CDB_ATOM_NODE* other = netlist.fp_mac("other", CDB_MAC_MODE_SP_MULT_ADD, true);
  FP_MAC_NETLIST::chain(atom, next, 0, 3);
  // This chain reuses bits that already feed next, so the CHAINOUT width stays 3, while the
  // fan-out becomes 2 for the two blocks fed. It is not a sum over the bits.
  FP_MAC_NETLIST::chain(atom, other, 1, 2);
  NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, 5);  // no fan-out
  CDB_ATOM_OTERM* chainout = atom->get_output_term_by_type(DB_OPORT_CHAINOUT, 0);
  EXPECT_EQ(util.get_port_width(atom, DB_OPORT_CHAINOUT), 3u) << "terms with fan-out";
  EXPECT_EQ(util.get_port_number_of_fanout(chainout), 2);
  EXPECT_EQ(util.get_port_number_of_fanout(nullptr), 0);
  EXPECT_TRUE(util.port_is_connected(chainout, -1));
  EXPECT_FALSE(util.port_is_connected(chainout, 5));
}

}  // namespace
