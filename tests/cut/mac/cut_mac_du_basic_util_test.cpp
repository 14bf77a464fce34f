// The family-15/54 basic DSP utility: its tables, multiplier elements, usage estimates,
// clear bits, port queries and family checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util_sys.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

// A single atom in a bare netlist is enough for the table and estimate tests. Parameters are
// written through the CGA and not through the utility under test, which is built with a null first
// argument.
class CutMacDuBasicUtil : public testing::Test {
 protected:
  // A failed ASSERT returns from this helper only, so the calling test carries on after the
  // failure is recorded. The macro also requires the helper to return void.
  void set_mode(CDB_MAC_MODE_ENUM mode) { ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, mode)); }
  void set_uint(CGA_UINT_DATA_ENUM id, unsigned value) { ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, id, value)); }

  // Members are initialised in the order of their declaration, so the netlist has to stand before
  // the atom that it creates.
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  CUT_MAC_DU_BASIC_UTIL util{nullptr, false};
};

TEST_F(CutMacDuBasicUtil, ControlPortsHaveTheirOwnPipelineClocks) {
  EXPECT_EQ(util.get_iport_to_clk_param_tbl().size(), 13u);
  // The second argument is the register stage: 0 for the input register, 1 for the pipeline
  // register. NEGATE and SUB each answer with a pipeline clock of their own at stage 1, and stage
  // 2 is refused with an internal error.
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_IPORT_NEGATE, 1), CGA_ENUM_NEGATE_PIPELINE_CLOCK);
  EXPECT_EQ(util.get_clock_wys_param_type_for_port(DB_IPORT_SUB, 1), WYS_PARAM_SUB_PIPELINE_CLOCK);
  // SCANIN has no clock parameter of its own: it reports AY's, and so does the SCANOUT output
  // below.
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_IPORT_SCANIN, 0), CGA_ENUM_AY_SCAN_IN_CLOCK);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_enum_data_for_port_clock(DB_IPORT_AX, 2)),
            "Stage 2 pipeline register doesn't exist");
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_OPORT_SCANOUT), CGA_ENUM_AY_SCAN_IN_CLOCK);
  // The exact table sizes are pinned so that an entry added or dropped by accident shows up, even
  // for a port that no test queries.
  EXPECT_EQ(util.get_iport_to_wdith_param_tbl().size(), 19u);
  EXPECT_TRUE(util.is_feature_available());
  EXPECT_EQ(util.get_mode_size(atom, nullptr), 1u);
}

TEST_F(CutMacDuBasicUtil, WidthsComeFromTheTables) {
  set_uint(CGA_UINT_RESULT_B_WIDTH, 18);
  set_uint(CGA_UINT_AY_SCAN_IN_WIDTH, 9);
  EXPECT_EQ(util.get_output_port_width(atom, nullptr, DB_OPORT_RESULTB), 18u);
  EXPECT_EQ(util.get_input_port_width(atom, nullptr, DB_IPORT_SCANIN), 9u) << "SCANIN shares AY's width";
  // No chain width has been set on the atom, so 64 is a fixed answer, as is the 1 for the carry
  // output. RESULTB and AY above return the values just written.
  EXPECT_EQ(util.get_input_port_width(atom, nullptr, DB_IPORT_CHAININ), 64u);
  EXPECT_EQ(util.get_output_port_width(atom, nullptr, DB_CARRY_OUT), 1u);
}

TEST_F(CutMacDuBasicUtil, MultiplierElementsAndUsageByMode) {
  // A lone m18x18_full multiplier takes half a block, while widths of 18 on both RESULTB and BX
  // bring in the second and make it 1.0. A nonzero sub-location makes the usage 0.0 but leaves the
  // element count alone.
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    unsigned result_b_width, bx_width, sub_location;
    unsigned elements;
    double usage;
  } const cases[] = {
      {CDB_MAC_MODE_M18X18_SUMOF2, 0, 0, 0, 2, 1.0},   {CDB_MAC_MODE_M18X18_FULL, 0, 0, 0, 1, 0.5},
      {CDB_MAC_MODE_M18X18_FULL, 18, 18, 0, 2, 1.0},   {CDB_MAC_MODE_M18X18_PLUS36, 0, 0, 0, 2, 1.0},
      {CDB_MAC_MODE_M18X18_SYSTOLIC, 0, 0, 0, 2, 1.0}, {CDB_MAC_MODE_M27X27, 0, 0, 0, 1, 1.0},
      {CDB_MAC_MODE_M27X27, 0, 0, 3, 1, 0.0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " sub-location " << c.sub_location);
    // All rows share one atom, so each row rewrites all four parameters. Otherwise the 18-bit
    // widths of the third row would carry over into the later ones.
    set_mode(c.mode);
    set_uint(CGA_UINT_RESULT_B_WIDTH, c.result_b_width);
    set_uint(CGA_UINT_BX_WIDTH, c.bx_width);
    set_uint(CGA_UINT_MODE_SUB_LOCATION, c.sub_location);
    EXPECT_EQ(util.get_num_of_mult_elements(atom, nullptr), c.elements);
    // Exact comparison of doubles is sound here, since 0.0, 0.5 and 1.0 have exact binary forms.
    EXPECT_EQ(util.get_usage_estimation(atom, nullptr), c.usage);
  }
}

// A block without a mode has no multiplier count; the usage estimate takes it as wholly
// used and says so.
TEST_F(CutMacDuBasicUtil, ModeWithoutMultipliers) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_num_of_mult_elements(atom, nullptr)), "Unknown DSP basic mode!");
  double usage = 0.0;
  // The estimate is assigned inside the lambda because the capture returns the printed text and
  // not the value.
  EXPECT_EQ(basic_mac_fixture::message_ids(stdout_of([&] { usage = util.get_usage_estimation(atom, nullptr); })), std::vector<int>{25138});
  EXPECT_EQ(usage, 1.0);
  set_uint(CGA_UINT_MODE_SUB_LOCATION, 1);
  EXPECT_EQ(util.get_usage_estimation(atom, nullptr), 0.0) << "a shared block costs nothing, whatever its mode";
}

TEST_F(CutMacDuBasicUtil, ClearBits) {
  EXPECT_FALSE(util.is_clear_bit_used(atom, 0));
  EXPECT_FALSE(util.is_clear_bit_used(atom, 1));
  // The accumulate pipeline clock belongs to clear bit 1 and the load-constant clock to bit 0, so
  // setting one must leave the other bit unused.
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CDB_MAC_CLK_1));
  EXPECT_FALSE(util.is_clear_bit_used(atom, 0));
  EXPECT_TRUE(util.is_clear_bit_used(atom, 1));
  // Writing NONE explicitly has to count the same as never having set the clock.
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_LOAD_CONST_CLOCK, CDB_MAC_CLK_NONE));
  EXPECT_FALSE(util.is_clear_bit_used(atom, 0));
  // It does not matter which clock is chosen: clock 2 marks bit 0 as used just as clock 1 did for
  // bit 1.
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_LOAD_CONST_CLOCK, CDB_MAC_CLK_2));
  EXPECT_TRUE(util.is_clear_bit_used(atom, 0));
  // The port table above has 13 entries. SCANIN and AY name the same clock there, which leaves 12
  // different ones for this group.
  EXPECT_EQ(CUT_MAC_DU_BASIC_UTIL::s_clear_to_clk_groupings[0].size(), 12u) << "SCANIN's clock is AY's";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(atom, 2)), "clear_bit_index < s_clear_to_clk_groupings.size()");
  // A node of another kind and a null pointer fail the same precondition. The null test stands
  // first in it, so the pointer is not followed.
  CDB_ATOM_NODE* other = netlist.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(other, 0)), "atom_mac && atom_mac->is_mac()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(nullptr, 0)), "atom_mac && atom_mac->is_mac()");
}

TEST_F(CutMacDuBasicUtil, NoClearType) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_clear_type(atom, nullptr)),
            "The DSP on this family do not support this function");
}

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

// These tests run the whole legality check on blocks with real connections. That check looks at
// the current device for its negate rule, hence the device member next to the netlist and the
// utility.
class CutMacDuLegality : public testing::Test {
 protected:
  // SCANIN takes its width from the AY parameter, so this one bit also covers the scan chains that
  // the tests connect. Tests with several blocks in one netlist pass different names.
  CDB_ATOM_NODE* block(CDB_MAC_MODE_ENUM mode, std::string const& name = "m") {
    CDB_ATOM_NODE* atom = net.block(name, mode);
    net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, 1u);
    return atom;
  }
  // The ids the check posts, and its answer.
  IDS ids_of(bool expected, CDB_ATOM_NODE* atom) {
    // The expected verdict is compared inside the capture, and only the ids in the captured text
    // are returned.
    return message_ids(stdout_of([&] { EXPECT_EQ(util.is_legal(atom, nullptr), expected); }));
  }

  CURRENT_DEVICE device{"DUS-D4-F484-C6"};
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_DUSKAVEL_MAC_ENUM};
  CUT_MAC_DU_BASIC_UTIL util{nullptr, false};
};

TEST_F(CutMacDuLegality, PortQueriesCountConnectedTerms) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M27X27);
  // Bit 0 exists as a term but is left open, while bit 1 is tied to VCC. The count of 1 below
  // therefore comes from the tied bit.
  CDB_ATOM_ITERM* bit0 = NETLIST_BUILDER::in(atom, DB_IPORT_AX, 0);
  NETLIST_BUILDER::in(atom, DB_IPORT_AX, 1)->set_vcc();
  EXPECT_EQ(util.get_port_width(atom, DB_IPORT_AX), 1u) << "an open bit does not count";
  EXPECT_FALSE(util.port_is_connected(bit0, -1)) << "bit 0 alone is tested, and it is open";
  // The index picks the bit to test, not the term passed in: bit 0's term is given, and bit 1 is
  // found connected.
  EXPECT_TRUE(util.port_is_connected(bit0, 1));
  EXPECT_FALSE(util.port_is_constant(bit0, -1));
  // Open is not constant, as the line above shows. Tying the bit to GND makes it so, and a bit
  // driven by a net, like AY below, is not constant either.
  bit0->set_gnd();
  EXPECT_TRUE(util.port_is_constant(bit0, -1));
  net.drive(atom, DB_IPORT_AY);
  EXPECT_FALSE(util.port_is_constant(atom->get_input_term_by_type(DB_IPORT_AY, 0), -1));
  // The cast selects the overload, since the query is also called with output terms and a bare
  // null would not say which is meant.
  EXPECT_FALSE(util.port_is_connected(static_cast<CDB_ATOM_ITERM const*>(nullptr), -1));
  EXPECT_FALSE(util.port_is_constant(nullptr, -1));

  CDB_ATOM_NODE* sink = block(CDB_MAC_MODE_M27X27, "sink");
  EXPECT_EQ(util.get_port_width(atom, DB_OPORT_RESULTA), 0u);
  // An output counts as connected once it feeds something, so the sink block is there just to give
  // RESULTA a destination.
  net.chain(atom, DB_OPORT_RESULTA, sink, DB_IPORT_BY);
  EXPECT_EQ(util.get_port_width(atom, DB_OPORT_RESULTA), 1u);
  EXPECT_TRUE(util.port_is_connected(atom->get_output_term_by_type(DB_OPORT_RESULTA, 0), -1));
}

TEST_F(CutMacDuLegality, ScanChainRules) {
  struct CASE {
    char const* what;
    CDB_MAC_MODE_ENUM mode;
    bool own_loop;  // else SCANIN open
    std::vector<char const*> skips;
    IDS ids;
  } const cases[] = {
      {"SCANIN fed by its own SCANOUT", CDB_MAC_MODE_M27X27, true, {}, {17883, 17893}},
      {"the same, du_2 and du_3 skipped",
       CDB_MAC_MODE_M27X27,
       true,
       {"cut_skip_legality_dsp_leg_du_2", "cut_skip_legality_dsp_leg_du_3"},
       {}},
      {"SCANIN open: du_1 and du_2", CDB_MAC_MODE_M18X18_FULL, false, {}, {17883, 17883}},
      {"SCANIN open, du_1 skipped", CDB_MAC_MODE_M18X18_FULL, false, {"cut_skip_legality_dsp_leg_du_1"}, {17883}},
      {"no scan chain in plus-36 mode", CDB_MAC_MODE_M18X18_PLUS36, false, {}, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings must live until the legality call at the end of the pass and be gone before the
    // next one: the third row expects a du_2 message right after the second row has switched du_2
    // off.
    std::vector<std::unique_ptr<CFG_TEST_VALUE>> skips;
    for (char const* key : c.skips) skips.push_back(std::make_unique<CFG_TEST_VALUE>(key, "on"));
    // The loop variable refers into the array, so the subtraction yields the row index. It keeps
    // the block names apart in the shared netlist.
    CDB_ATOM_NODE* atom = block(c.mode, numbered("m", &c - cases));
    net.set(atom, CGA_BOOL_AY_USE_SCAN_IN, true);
    if (c.own_loop) net.chain(atom, DB_OPORT_SCANOUT, atom, DB_IPORT_SCANIN);
    // Two ids from one run show that the scan rules keep going after a first violation. With
    // SCANIN open, du_1 and du_2 each post 17883, so skipping du_1 leaves one of them and the
    // block still fails.
    EXPECT_EQ(ids_of(c.ids.empty(), atom), c.ids);
  }
}

// This is the counterpart of the self-loop row: the same SCANOUT to SCANIN connection is accepted
// when it joins different blocks. Both ends are checked, since the rules could object to the
// driver or to the receiver.
TEST_F(CutMacDuLegality, AScanChainBetweenTwoBlocksIsLegal) {
  CDB_ATOM_NODE* first = block(CDB_MAC_MODE_M27X27, "first");
  CDB_ATOM_NODE* second = block(CDB_MAC_MODE_M27X27, "second");
  net.set(second, CGA_BOOL_AY_USE_SCAN_IN, true);
  net.chain(first, DB_OPORT_SCANOUT, second, DB_IPORT_SCANIN);
  EXPECT_EQ(ids_of(true, first), IDS{});
  EXPECT_EQ(ids_of(true, second), IDS{});
}

TEST_F(CutMacDuLegality, NegateOnDevicesWithoutIt) {
  struct CASE {
    char const* what;
    char const* part;
    int negate;  // 0 driven, 1 tied to GND, 2 tied to VCC
    bool skip;
    IDS ids;
  } const cases[] = {
      {"driven on DUS-D6", "DUS-D6-F1152-I7", 0, false, {15113}},
      {"tied to VCC on DUS-D6", "DUS-D6-F1152-I7", 2, false, {15113}},
      {"tied to GND on DUS-D6", "DUS-D6-F1152-I7", 1, false, {}},
      {"driven on DUS-D6, check skipped", "DUS-D6-F1152-I7", 0, true, {}},
      {"driven on DUS-D4", "DUS-D4-F484-C6", 0, false, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture has already created a device, so it is removed before each row creates the part
    // it names.
    DMGR_UTILITY::destroy_device();
    ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(c.part)));
    // The setting is written on every pass, "off" included, so no row depends on what held before
    // it.
    CFG_TEST_VALUE const skip("skip_negate_port_legality_check", c.skip ? "on" : "off");
    CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2, numbered("m", &c - cases));
    // The last argument of tie() is true for GND, so 1 in the table passes true and 2 passes
    // false, giving VCC. The distinction matters because a VCC tie counts as using the port and a
    // GND tie does not.
    if (c.negate == 0)
      net.drive(atom, DB_IPORT_NEGATE);
    else
      net.tie(atom, DB_IPORT_NEGATE, c.negate == 1);
    EXPECT_EQ(ids_of(c.ids.empty(), atom), c.ids);
  }
}

TEST_F(CutMacDuLegality, NegateCheckNeedsACurrentDevice) {
  // Removing the device the fixture made is the only way to reach the assertion, and the check is
  // called directly so that no other rule runs before it.
  DMGR_UTILITY::destroy_device();
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_negate_used_and_supported(atom)), "dev_device != NULL");
  // Puts back the part the fixture started with, so that teardown again finds a current device.
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6")));
}

TEST_F(CutMacDuLegality, ControlPipelineRegistersShareTheDataPipelineClock) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2);
  net.set(atom, CGA_ENUM_INPUT_PIPELINE_CLOCK, CDB_MAC_CLK_0);
  net.set(atom, CGA_ENUM_SUB_PIPELINE_CLOCK, CDB_MAC_CLK_0);
  // The message comes with a verdict of legal: 18668 is posted without failing the block, unlike
  // 12831 below.
  EXPECT_EQ(ids_of(true, atom), IDS{18668}) << "SUB is open: its pipeline register should be unclocked";
  net.drive(atom, DB_IPORT_SUB);
  EXPECT_EQ(ids_of(true, atom), IDS{});
  // The data pipeline runs on clock 0, so clock 1 breaks the shared-clock rule. ACCUMULATE is
  // driven as well, which keeps the 18668 message for open ports out of the expected list.
  net.set(atom, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CDB_MAC_CLK_1);
  net.drive(atom, DB_IPORT_ACCUMULATE);
  EXPECT_EQ(ids_of(false, atom), IDS{12831});
}

TEST_F(CutMacDuLegality, RegisterSettings) {
  struct CASE {
    char const* what;
    CGA_ENUM_DATA_ENUM source;                // the pre-adder in use
    // Registers not listed keep their default. A row that clocks AZ alone therefore leaves AY
    // different from it, which is what the 17865 rows rely on.
    std::vector<CGA_ENUM_DATA_ENUM> clocked;  // on clock 0
    IDS ids;
  } const cases[] = {
      {"pre-adder a, AY and AZ on one clock", CGA_ENUM_OPERAND_SOURCE_MAY,
       {CGA_ENUM_AY_SCAN_IN_CLOCK, CGA_ENUM_AZ_CLOCK}, {}},
      {"pre-adder a, AZ on another clock", CGA_ENUM_OPERAND_SOURCE_MAY, {CGA_ENUM_AZ_CLOCK}, {17865}},
      {"pre-adder b, BZ on another clock", CGA_ENUM_OPERAND_SOURCE_MBY, {CGA_ENUM_BZ_CLOCK}, {17865}},
      {"pre-adder a, BZ on another clock", CGA_ENUM_OPERAND_SOURCE_MAY, {CGA_ENUM_BZ_CLOCK}, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2, numbered("m", &c - cases));
    // Each pre-adder answers for its own pair of registers: a compares AY with AZ, b compares BY
    // with BZ. The last row depends on this, since BZ differs from BY while only pre-adder a is in
    // use.
    net.set(atom, c.source, CDB_MAC_OP_SRC_PREADDER);
    for (CGA_ENUM_DATA_ENUM clock : c.clocked) net.set(atom, clock, CDB_MAC_CLK_0);
    EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_EQ(util.is_register_settings_valid(atom), c.ids.empty()); })),
              c.ids);
  }
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2, "loadconst");
  // The tie is to VCC. A constant port needs no register, so clocking it posts 18668, again
  // without making the settings invalid.
  net.tie(atom, DB_IPORT_LOADCONST, false);
  net.set(atom, CGA_ENUM_LOAD_CONST_CLOCK, CDB_MAC_CLK_0);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(util.is_register_settings_valid(atom)); })), IDS{18668});
}

TEST_F(CutMacDuLegality, MessagesNameTheParametersAndPorts) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2, "x");
  net.set(atom, CGA_ENUM_OPERAND_SOURCE_MBY, CDB_MAC_OP_SRC_PREADDER);
  net.set(atom, CGA_ENUM_BZ_CLOCK, CDB_MAC_CLK_0);
  net.set(atom, CGA_ENUM_SUB_CLOCK, CDB_MAC_CLK_0);
  // The block breaks two rules at once, and both messages are looked for in this one output, so
  // the function must not stop after the first. The verdict is not needed here.
  std::string const output = stdout_of([&] { util.is_register_settings_valid(atom); });
  EXPECT_EQ(occurrences(output,
                        "Parameter(s) \"bz_clock\" for DSP block WYSIWYG primitive \"top|x\" must be set with the same "
                        "value as \"by_clock\" when the preadder is enabled."),
            1)
      << output;
  EXPECT_EQ(occurrences(output,
                        "The parameter \"sub_clock\" of DSP block WYSIWYG primitive \"top|x\" should be set to \"NONE\" "
                        "when port SUB is a constant value or disconnected."),
            1)
      << output;
}

TEST_F(CutMacDuLegality, DataAndCoefficientSelectExcludeEachOther) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2);
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_AX, DB_IPORT_COEFSELA, DB_IPORT_BX, DB_IPORT_COEFSELB})
    net.drive(atom, port);
  // Each data port is driven on one bit, and the declared widths are set to match.
  net.set(atom, CGA_UINT_AX_WIDTH, 1u);
  net.set(atom, CGA_UINT_BX_WIDTH, 1u);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ids_of(false, atom), (IDS{22615, 22615}));
  CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_du_4", "on");
  // Switching du_4 off removes one of the two messages. The other still makes the block illegal.
  EXPECT_EQ(ids_of(false, atom), IDS{22615});
}

TEST_F(CutMacDuLegality, FirstFailingCheckEndsTheWalk) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_MODE_0);
  // Scan-in is requested with SCANIN left open, a setup that draws scan-chain messages in other
  // modes. Only the mode message is expected, so the mode must be judged first.
  net.set(atom, CGA_BOOL_AY_USE_SCAN_IN, true);
  EXPECT_EQ(ids_of(false, atom), IDS{11944}) << "no scan-chain message after the mode";
  CDB_ATOM_NODE* delayed = block(CDB_MAC_MODE_M27X27, "delayed");
  net.set(delayed, CGA_BOOL_DELAY_SCAN_OUT_BY, true);
  EXPECT_EQ(ids_of(false, delayed), IDS{12843});
  CDB_SGATE_TEST_BUILDER build;
  // The full check works on atoms only. A gate is refused with an internal error even though other
  // queries of the utility accept one.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_legal(nullptr, build.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM))), "Unhandled");
}

}  // namespace
