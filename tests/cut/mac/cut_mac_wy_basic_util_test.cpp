// The family-52 basic DSP utility: its second pipeline stage, multiplier elements, usage
// estimates, clear bits, clear type and family checks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cfg_test_value.h"

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util_sys.h"
#include "counting_param_writer.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

// The second base supplies the netlist, an atom, a gate and the counting writer. Bases are
// constructed before members, so the writer already exists when util is built from it.
class CutMacWyBasicUtil : public testing::Test, protected WYVREL_MAC_ATOM_AND_GATE {
 protected:
  CUT_MAC_WY_BASIC_UTIL util{writer, false};
};

TEST_F(CutMacWyBasicUtil, EveryInputHasASecondPipelineStage) {
  // One row for each group of registers: AX and NEGATE use the data pipeline clocks, while
  // ACCUMULATE and LOADCONST have clocks of their own. Stage 1 and stage 2 must map to different
  // parameters.
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    CGA_ENUM_DATA_ENUM stage1, stage2;
    WYS_PARAM_TYPE wys_stage2;
  } const cases[] = {
      {DB_IPORT_AX, CGA_ENUM_INPUT_PIPELINE_CLOCK, CGA_ENUM_SECOND_PIPELINE_CLOCK, WYS_PARAM_SECOND_PIPELINE_CLOCK},
      {DB_IPORT_NEGATE, CGA_ENUM_INPUT_PIPELINE_CLOCK, CGA_ENUM_SECOND_PIPELINE_CLOCK, WYS_PARAM_SECOND_PIPELINE_CLOCK},
      {DB_IPORT_ACCUMULATE, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK,
       WYS_PARAM_ACCUM_2ND_PIPELINE_CLOCK},
      {DB_IPORT_LOADCONST, CGA_ENUM_LOAD_CONST_PIPELINE_CLOCK, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLOCK,
       WYS_PARAM_LOAD_CONST_2ND_PIPELINE_CLOCK},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port);
    EXPECT_EQ(util.get_enum_data_for_port_clock(c.port, 1), c.stage1);
    EXPECT_EQ(util.get_enum_data_for_port_clock(c.port, 2), c.stage2);
    EXPECT_EQ(util.get_clock_wys_param_type_for_port(c.port, 2), c.wys_stage2);
  }
  // Fixed table sizes make an added or dropped port entry show up even when the rows above do not
  // name that port.
  EXPECT_EQ(util.get_iport_to_clk_param_tbl().size(), 13u);
  EXPECT_EQ(util.get_oport_to_wdith_param_tbl().size(), 5u);
}

TEST_F(CutMacWyBasicUtil, UsageIgnoresTheModeSubLocation) {
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_PLUS36));
  // Sub-location 2 is stored and read back, but the estimate stays 1.0: the block counts as a
  // whole one with two multiplier elements wherever the sub-location points.
  ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_MODE_SUB_LOCATION, 2));
  EXPECT_EQ(util.get_mode_sub_location(atom, nullptr), 2u);
  EXPECT_EQ(util.get_usage_estimation(atom, nullptr), 1.0);
  EXPECT_EQ(util.get_num_of_mult_elements(atom, nullptr), 2u);
  // The gate goes through the other argument. In m18x18_full with no bottom operands it takes one
  // of two multipliers, hence 0.5 and one element.
  gate->set_param_int(WYS_PARAM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL);
  EXPECT_EQ(util.get_usage_estimation(nullptr, gate), 0.5) << "a gate without BX and BY terms";
  EXPECT_EQ(util.get_num_of_mult_elements(nullptr, gate), 1u);
}

TEST_F(CutMacWyBasicUtil, ClearBitOneServesBothPipelineStagesAndTheSystolicRegister) {
  for (CGA_ENUM_DATA_ENUM clock : {CGA_ENUM_INPUT_SYSTOLIC_CLOCK, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLOCK}) {
    // A fresh atom in each round has a single register clock written, so a clear bit reported as
    // used can only come from that clock.
    CDB_ATOM_NODE* dsp = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
    ASSERT_TRUE(cut_get_cga()->set_enum_data(dsp, clock, CDB_MAC_CLK_2));
    EXPECT_FALSE(util.is_clear_bit_used(dsp, 0)) << clock;
    EXPECT_TRUE(util.is_clear_bit_used(dsp, 1)) << clock;
  }
  // Group 0 is the same as in the DU utility; the clocks tried above belong to group 1.
  EXPECT_EQ(CUT_MAC_WY_BASIC_UTIL::s_clear_to_clk_groupings[0], CUT_MAC_DU_BASIC_UTIL::s_clear_to_clk_groupings[0]);
  // Index 1 was accepted above and index 2 trips the bound, so there are exactly two clear bits.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(atom, 2)), "clear_bit_index < s_clear_to_clk_groupings.size()");
}

TEST_F(CutMacWyBasicUtil, ClearTypeOfAtomsAndGates) {
  EXPECT_EQ(util.get_clear_type(atom, nullptr), CDB_MAC_CLEAR_TYPE_NONE);
  util.set_clear_type(atom, nullptr, CDB_MAC_CLEAR_TYPE_SCLR);
  // The writer counts its calls. The count must still be 1 after the gate is written below,
  // because gates take the parameter directly.
  EXPECT_EQ(writer->writes, 1) << "atoms through the writer";
  EXPECT_EQ(util.get_clear_type(atom, nullptr), CDB_MAC_CLEAR_TYPE_SCLR);

  EXPECT_EQ(util.get_clear_type(nullptr, gate), CDB_MAC_CLEAR_TYPE_NONE);
  util.set_clear_type(nullptr, gate, CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(gate->get_param_int(WYS_PARAM_CLEAR_TYPE), CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(util.get_clear_type(nullptr, gate), CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(writer->writes, 1);

  // Exactly one of atom and gate may be given. Both together and neither fail the same condition,
  // in the getter and in the setter.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_clear_type(atom, gate)), "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_clear_type(nullptr, nullptr, CDB_MAC_CLEAR_TYPE_SCLR)),
            "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
}

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

class CutMacWyLegality : public testing::Test {
 protected:
  // Captures what the check prints and extracts the message ids in posting order. The verdict is
  // compared inside the capture, so one call covers both.
  IDS ids_of(bool expected, CDB_ATOM_NODE* atom) {
    return message_ids(stdout_of([&] { EXPECT_EQ(util.is_legal(atom, nullptr), expected); }));
  }

  // Members are built in this order: the block is created in net, so net must stay ahead of it.
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_WYVREL_MAC_ENUM};
  CDB_ATOM_NODE* atom = net.block("m", CDB_MAC_MODE_M18X18_SUMOF2);
  CUT_MAC_WY_BASIC_UTIL util{nullptr, false};
};

TEST_F(CutMacWyLegality, PrototypeEmulationChecks) {
  struct CASE {
    // Two conditions are tried: the input systolic clock posts 20260 and a coefficient operand
    // posts 20261. Downgrading turns them into the warnings 20334 and 20335, which leave the block
    // legal.
    char const* what;
    char const* downgrade;  // null: the default
    bool coefficients;
    bool legal;
    IDS ids;
  } const cases[] = {
      {"downgraded by default", nullptr, true, true, {20334, 20335}},
      {"not downgraded", "off", true, false, {20260, 20261}},
      {"not downgraded, no coefficients", "off", false, false, {20260}},
  };
  CFG_TEST_VALUE const prototype("legality_check_for_asic_prototype", "on");
  net.set(atom, CGA_ENUM_INPUT_SYSTOLIC_CLOCK, CDB_MAC_CLK_0);
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // Left empty, it keeps the key absent so that the default applies. It is destroyed at the end
    // of each round, so one row's setting does not reach the next.
    std::optional<CFG_TEST_VALUE> downgrade;
    if (c.downgrade) downgrade.emplace("downgrade_emulation_legality_to_warning", c.downgrade);
    // Both sources are written in every round because the atom is shared between rows, and an
    // unset source would read as a coefficient.
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MBX, c.coefficients ? CDB_MAC_OP_SRC_COEF : CDB_MAC_OP_SRC_INPUT);
    EXPECT_EQ(ids_of(c.legal, atom), c.ids);
  }
}

TEST_F(CutMacWyLegality, EmulationChecksNeedThePrototypeSwitch) {
  net.set(atom, CGA_ENUM_INPUT_SYSTOLIC_CLOCK, CDB_MAC_CLK_0);
  // The systolic clock would post an emulation message if the prototype switch were on; without it
  // the block passes silently.
  EXPECT_EQ(ids_of(true, atom), IDS{});
  CFG_TEST_VALUE const prototype("legality_check_for_asic_prototype", "on");
  CFG_TEST_VALUE const downgrade("downgrade_emulation_legality_to_warning", "off");
  // This block has no systolic clock, so 20260 is absent and only the operand source message joins
  // 11944.
  CDB_ATOM_NODE* unmoded = net.block("unmoded", CDB_MAC_MODE_MODE_0);
  EXPECT_EQ(ids_of(false, unmoded), (IDS{11944, 20261})) << "the unset operand sources read as coefficients";
}

TEST_F(CutMacWyLegality, ControlPipelineRegistersOfBothStages) {
  net.set(atom, CGA_ENUM_INPUT_PIPELINE_CLOCK, CDB_MAC_CLK_0);
  net.set(atom, CGA_ENUM_SECOND_PIPELINE_CLOCK, CDB_MAC_CLK_0);
  EXPECT_EQ(ids_of(true, atom), IDS{}) << "open SUB and NEGATE share the data pipeline registers: no warning";

  net.tie(atom, DB_IPORT_ACCUMULATE, true);
  net.set(atom, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, CDB_MAC_CLK_1);
  // The second accumulator stage runs on clock 1 and the second data stage on clock 0, which posts
  // 16599. The grounded ACCUMULATE adds 18668, a warning: it remains after the clocks are made
  // equal, and the block is then legal.
  EXPECT_EQ(ids_of(false, atom), (IDS{18668, 16599}));
  net.set(atom, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, CDB_MAC_CLK_0);
  EXPECT_EQ(ids_of(true, atom), IDS{18668});

  net.drive(atom, DB_IPORT_LOADCONST);
  // Now a first stage differs: clock 2 for the load constant against clock 0 for the data, which
  // posts 16598. Its second stage was never written and draws no message.
  net.set(atom, CGA_ENUM_LOAD_CONST_PIPELINE_CLOCK, CDB_MAC_CLK_2);
  EXPECT_EQ(ids_of(false, atom), (IDS{18668, 16598}));
}

TEST_F(CutMacWyLegality, AccumulatorNeedsTheOutputRegister) {
  struct CASE {
    char const* what;
    bool tied_to_gnd;
    bool output_clock_written;
    IDS ids;
  } const cases[] = {
      {"driven, output_clock written as 0", false, true, {16600}},
      {"driven, output_clock never written", false, false, {}},
      {"tied to GND, output_clock written as 0", true, true, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    CDB_ATOM_NODE* dsp = net.block(numbered("m", &c - cases), CDB_MAC_MODE_M18X18_SUMOF2);
    if (c.tied_to_gnd)
      net.tie(dsp, DB_IPORT_ACCUMULATE, true);
    else
      net.drive(dsp, DB_IPORT_ACCUMULATE);
    // Writing "no clock" is not the same as leaving the parameter unwritten: the driven
    // accumulator is refused in the first case and accepted in the second.
    if (c.output_clock_written) net.set(dsp, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_NONE);
    // The verdict follows from the list because the one id used here is an error. A row expecting
    // only a warning would need a verdict field of its own.
    EXPECT_EQ(ids_of(c.ids.empty(), dsp), c.ids);
  }
}

TEST_F(CutMacWyLegality, InternalTestPorts) {
  struct CASE {
    char const* what;
    DB_INPUT_PORT_TYPE port;
    int use;  // 0 driven, 1 tied to GND, 2 tied to VCC
    bool enabled;
    IDS ids;
  } const cases[] = {
      {"DFXMISRENA driven", DB_IPORT_DFXMISRENA, 0, false, {18710}},
      {"DFXMISRENA driven, ports enabled", DB_IPORT_DFXMISRENA, 0, true, {}},
      {"DFXLFSRENA tied to VCC", DB_IPORT_DFXLFSRENA, 2, false, {18710}},
      {"DFXLFSRENA tied to GND", DB_IPORT_DFXLFSRENA, 1, false, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // Written in both directions, so the result does not depend on the key's default. It lasts for
    // one round of the loop.
    CFG_TEST_VALUE const enable("cut_enable_mac_dfx_ports", c.enabled ? "on" : "off");
    CDB_ATOM_NODE* dsp = net.block(numbered("m", &c - cases), CDB_MAC_MODE_M18X18_SUMOF2);
    if (c.use == 0)
      net.drive(dsp, c.port);
    else
      net.tie(dsp, c.port, c.use == 1);
    EXPECT_EQ(ids_of(c.ids.empty(), dsp), c.ids);
  }
}

TEST_F(CutMacWyLegality, KestramoRunsTheBaseChecksAlone) {
  CUT_MAC_KE_BASIC_UTIL ke{nullptr, false};
  CDB_ATOM_NODE* unmoded = net.block("unmoded", CDB_MAC_MODE_MODE_0);
  // The Wyvrel utility posts 18710 for a driven DFXMISRENA, so an empty list here shows that the
  // Kestramo utility does not run that check.
  net.drive(unmoded, DB_IPORT_DFXMISRENA);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(ke.is_legal(unmoded, nullptr)); })), IDS{});
}

}  // namespace
