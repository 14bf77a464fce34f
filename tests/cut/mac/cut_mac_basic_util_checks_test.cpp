// The basic DSP utility's register use, packing level and first legality checks: which
// ports a register setting requires, what each check posts and answers, the don't-post
// routine, and the debug file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cdb/cdb_sgate.h"
#include "cfg_test_value.h"
#include "cut_cga_util_sys.h"
#include "cut_debug_output.h"
#include "cut_mac_basic_util_sys.h"
#include "gen/gen_log.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

// Tests the basic utility through two small derived families whose constructors fill its port
// tables, so expected results depend on the rows below and not on a real device. NO_STAGE marks a
// register stage a port does not have. The fixture creates blocks, drives their ports from one
// shared driver block, and captures what a check prints along with its answer. Most expectations
// compare the entire output, so an extra or reordered message fails too. Register checks run
// before width checks, and the legality tests depend on that order.
constexpr CGA_ENUM_DATA_ENUM NO_STAGE = CUT_MAC_NO_CGA_ENUM;
// Fills the tables' other parameter column, which is not needed because the register lookups here
// are made on atoms.
constexpr WYS_PARAM_TYPE NO_WYS = WYS_MAX_PARAM_TYPE;

// A family of type CLOCK whose data ports have three register stages, each port its own
// pipeline parameters so that a test sets one port's stage alone; the control ports
// have an input register only.
class CLOCK_FAMILY : public CUT_MAC_BASIC_UTIL {
 public:
  // Builds with the debug dump off unless asked, which the debug file test relies on.
  explicit CLOCK_FAMILY(bool debug_dump = false) : CUT_MAC_BASIC_UTIL(nullptr, debug_dump) {
    // The last list of a row is indexed by stage: input register, first pipeline, second pipeline.
    // Parameter names do not tell the port here: AY's pipeline stages use the load-constant
    // parameters and BX's use the accumulate ones. Row order matters, because the packable port
    // lists are returned in it, and control rows sit between data rows so that the data-only list
    // has something to skip.
    m_iport_to_clk_param_tbl = {
        {DB_IPORT_AX,
         {NO_WYS, NO_WYS, NO_WYS},
         {CGA_ENUM_AX_CLOCK, CGA_ENUM_INPUT_PIPELINE_CLOCK, CGA_ENUM_SECOND_PIPELINE_CLOCK}},
        {DB_IPORT_NEGATE, {NO_WYS, NO_WYS, NO_WYS}, {CGA_ENUM_NEGATE_CLOCK, NO_STAGE, NO_STAGE}},
        {DB_IPORT_AY,
         {NO_WYS, NO_WYS, NO_WYS},
         {CGA_ENUM_AY_SCAN_IN_CLOCK, CGA_ENUM_LOAD_CONST_PIPELINE_CLOCK, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLOCK}},
        {DB_IPORT_SUB, {NO_WYS, NO_WYS, NO_WYS}, {CGA_ENUM_SUB_CLOCK, NO_STAGE, NO_STAGE}},
        {DB_IPORT_BX,
         {NO_WYS, NO_WYS, NO_WYS},
         {CGA_ENUM_BX_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK}},
        {DB_IPORT_LOADCONST, {NO_WYS, NO_WYS, NO_WYS}, {CGA_ENUM_LOAD_CONST_CLOCK, NO_STAGE, NO_STAGE}},
        {DB_IPORT_ACCUMULATE, {NO_WYS, NO_WYS, NO_WYS}, {CGA_ENUM_ACCUMULATE_CLOCK, NO_STAGE, NO_STAGE}},
    };
    // An output port has a single register, hence one parameter and no stages.
    m_oport_to_clk_param_tbl = {{DB_OPORT_RESULTA, NO_WYS, CGA_ENUM_OUTPUT_CLOCK},
                                {DB_OPORT_SCANOUT, NO_WYS, CGA_ENUM_CHAINOUT_CLOCK}};
    // A width limit comes from a parameter or from the fixed number in the last column. AX may be
    // as wide as ax_width says; AY names no parameter and is limited to 8 bits.
    m_iport_to_width_param_tbl = {{DB_IPORT_AX, CGA_UINT_AX_WIDTH, 0}, {DB_IPORT_AY, CGA_UINT_DATA_MAX, 8}};
    m_oport_to_width_param_tbl = {{DB_OPORT_RESULTA, CGA_UINT_RESULT_A_WIDTH, 0}};
  }
};

// A family of type CLKEN with an AX row only.
class CLKEN_FAMILY : public CUT_MAC_BASIC_UTIL {
 public:
  CLKEN_FAMILY() : CUT_MAC_BASIC_UTIL(nullptr, false) {
    // Makes the utility read the table's parameters as clock enable settings instead of clock
    // settings.
    m_clk_param_type = CUT_MAC_CLK_PARAM_TYPE_CLKEN;
    m_iport_to_clk_param_tbl = {{DB_IPORT_AX,
                                 {NO_WYS, NO_WYS, NO_WYS},
                                 {CGA_ENUM_AX_CLKEN, CGA_ENUM_INPUT_PIPELINE_CLKEN, NO_STAGE}}};
    m_oport_to_clk_param_tbl = {{DB_OPORT_RESULTA, NO_WYS, CGA_ENUM_OUTPUT_CLKEN}};
  }
};

void set(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
  // A failed ASSERT leaves just this helper, not the calling test, which then goes on with the
  // parameter unset.
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, id, value));
}

class CutMacBasicChecks : public testing::Test {
 protected:
  // The path is always "top|m", the name the expected messages contain. Tests that need a second
  // block choose another path themselves.
  CDB_ATOM_NODE* mac(CDB_ATOM_TYPE type = CDB_ATOM_WYVREL_MAC_ENUM) {
    return builder.at_path(builder.top()->create_node(type), "top|m");
  }
  // Bits [from, to) of the port, each driven by its own bit of another block's result.
  void drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned from, unsigned to) {
    // Created on first use and shared by the ports of a test, so AX[0] and AY[0] are both fed by
    // bit 0 of the same result.
    if (!driver) driver = builder.atom(CDB_ATOM_WYVREL_MAC_ENUM, "driver");
    for (unsigned bit = from; bit < to; ++bit) {
      auto const index = static_cast<unsigned short>(bit);
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(driver, DB_OPORT_RESULTA, index),
                               NETLIST_BUILDER::in(atom, port, index));
    }
  }
  // Checks the answer and returns the printed text, so one expectation covers both.
  template <class CHECK>
  std::string output_of(bool expected, CHECK check) {
    return stdout_of([&] { EXPECT_EQ(check(), expected); });
  }

  NETLIST_BUILDER builder;
  CDB_ATOM_NODE* driver = nullptr;
  CLOCK_FAMILY util;
};

// The packing level counts register stages in use, each once however many ports use it, plus one
// for the output register. Full registration is stricter and also looks at which data ports are
// driven.
TEST_F(CutMacBasicChecks, PackingLevelAndFullRegistration) {
  CDB_ATOM_NODE* atom = mac();
  drive(atom, DB_IPORT_AX, 0, 4);
  drive(atom, DB_IPORT_AY, 0, 4);
  // Bit 3 alone leaves bit 0 open, and such a port is passed over by the full registration test
  // although its registers still count for the level.
  drive(atom, DB_IPORT_BX, 3, 4);
  set(atom, CGA_ENUM_AX_CLOCK, CDB_MAC_CLK_0);
  set(atom, CGA_ENUM_AY_SCAN_IN_CLOCK, CDB_MAC_CLK_0);
  set(atom, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CDB_MAC_CLK_0);  // BX, stage 1
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_0);
  // Stage 0 from AX and AY, stage 1 from BX, and the output register: 1 + 1 + 1 = 3.
  EXPECT_EQ(util.get_register_packing_level(atom), 3u);
  EXPECT_FALSE(util.is_fully_registered(atom)) << "AX's pipeline registers are not in use";

  set(atom, CGA_ENUM_INPUT_PIPELINE_CLOCK, CDB_MAC_CLK_1);
  set(atom, CGA_ENUM_SECOND_PIPELINE_CLOCK, CDB_MAC_CLK_1);
  // AX now adds stage 2, and its stage 1 was already counted through BX, so the level rises by one
  // only.
  EXPECT_EQ(util.get_register_packing_level(atom), 4u);
  // AY has no more than its input register at this point and the answer is still true.
  EXPECT_TRUE(util.is_fully_registered(atom)) << "BX is not driven on bit 0";
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_NONE);
  EXPECT_FALSE(util.is_fully_registered(atom));
  // The three input-side stages remain after the output register is gone.
  EXPECT_EQ(util.get_register_packing_level(atom), 3u);
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_0);
  // Driving bit 0 brings BX into the full registration test, where its missing input register
  // counts.
  drive(atom, DB_IPORT_BX, 0, 1);
  EXPECT_FALSE(util.is_fully_registered(atom)) << "BX's input register is not in use";
}

// Stages are counted independently: stage 2 and the output register give 2, with stages 0 and 1
// empty.
TEST_F(CutMacBasicChecks, AStageCountsWithoutTheStagesBelowIt) {
  CDB_ATOM_NODE* atom = mac();
  EXPECT_EQ(util.get_register_packing_level(atom), 0u);
  set(atom, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLOCK, CDB_MAC_CLK_2);  // AY, stage 2
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_2);
  EXPECT_EQ(util.get_register_packing_level(atom), 2u);
  set(atom, CGA_ENUM_NEGATE_CLOCK, CDB_MAC_CLK_0);
  EXPECT_EQ(util.get_register_packing_level(atom), 2u) << "a control port is no data port";
}

// Both CDB_MAC_CLKEN_NO_REG and CDB_MAC_CLKEN_UNREGISTERED mean that no register is in use; the
// numbered settings mean that one is.
TEST_F(CutMacBasicChecks, ClockEnableRegistersInUse) {
  CLKEN_FAMILY const clken;
  CDB_ATOM_NODE* atom = mac(CDB_ATOM_KESTRAMO_MAC_ENUM);
  for (CDB_MAC_CLKEN_ENUM value : {CDB_MAC_CLKEN_NO_REG, CDB_MAC_CLKEN_0, CDB_MAC_CLKEN_1, CDB_MAC_CLKEN_2,
                                   CDB_MAC_CLKEN_UNREGISTERED}) {
    SCOPED_TRACE(value);
    bool const in_use = value != CDB_MAC_CLKEN_NO_REG && value != CDB_MAC_CLKEN_UNREGISTERED;
    set(atom, CGA_ENUM_INPUT_PIPELINE_CLKEN, value);
    set(atom, CGA_ENUM_OUTPUT_CLKEN, value);
    // Reads stage 1, the parameter set in this loop; the calls after the loop leave the stage out
    // and get stage 0.
    EXPECT_EQ(clken.is_input_port_registered(atom, nullptr, DB_IPORT_AX, 1), in_use);
    EXPECT_EQ(clken.is_output_port_registered(atom, nullptr, DB_OPORT_RESULTA), in_use);
  }
  set(atom, CGA_ENUM_AX_CLKEN, CDB_MAC_CLKEN_2);
  EXPECT_TRUE(clken.is_input_port_registered(atom, nullptr, DB_IPORT_AX));
  // A port without a row simply counts as unregistered, unlike a stage missing from an existing
  // row, which is an internal error.
  EXPECT_FALSE(clken.is_input_port_registered(atom, nullptr, DB_IPORT_AY)) << "no row";
}

TEST_F(CutMacBasicChecks, PackablePortsInTableOrder) {
  using IPORTS = std::vector<DB_INPUT_PORT_TYPE>;
  EXPECT_EQ(util.get_packable_iport_types(),
            (IPORTS{DB_IPORT_AX, DB_IPORT_NEGATE, DB_IPORT_AY, DB_IPORT_SUB, DB_IPORT_BX, DB_IPORT_LOADCONST,
                    DB_IPORT_ACCUMULATE}));
  // NEGATE, SUB, LOADCONST and ACCUMULATE have rows but are control ports, so they drop out while
  // the data ports keep their order.
  EXPECT_EQ(util.get_packable_iport_data_types(), (IPORTS{DB_IPORT_AX, DB_IPORT_AY, DB_IPORT_BX}));
  EXPECT_EQ(util.get_packable_oport_types(), (std::vector<DB_OUTPUT_PORT_TYPE>{DB_OPORT_RESULTA, DB_OPORT_SCANOUT}));
}

TEST_F(CutMacBasicChecks, RegisterUseInternalErrors) {
  CDB_ATOM_NODE* cell = builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_fully_registered(cell)), "atom_mac && atom_mac->is_mac()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_register_packing_level(nullptr)), "atom_mac && atom_mac->is_mac()");
  CDB_ATOM_NODE* atom = mac();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_input_port_registered(atom, nullptr, DB_IPORT_AX, -1)), "stage >= 0");
  // With neither an atom nor a gate the exclusive-or is false; exactly one has to be given.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_input_port_registered(nullptr, nullptr, DB_IPORT_AX)),
            "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
  // NEGATE's row holds NO_STAGE for stage 1, so the question itself is invalid.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_input_port_registered(atom, nullptr, DB_IPORT_NEGATE, 1)),
            "Stage 1 pipeline register doesn't exist");
}

// Builds the complete line with its newline, so lines can be joined and compared with the whole
// output.
std::string unconnected(std::string const& port, std::string const& atom = "top|m") {
  return "Error (15360): DSP block WYSIWYG primitive \"" + atom + "\" has unconnected port " + port +
         " -- port must be connected because corresponding register is used\n";
}

// Each register setting requires one clear port and the clock and clock enable of its
// index, and nothing else.
TEST_F(CutMacBasicChecks, EachSettingRequiresItsOwnPorts) {
  struct CASE {
    CGA_ENUM_DATA_ENUM param;
    int setting;
    // The clear port depends on the side, 1 for the output register and 0 for the input side; the
    // clock and its enable share the other index.
    unsigned short clear, index;
  } const cases[] = {
      {CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_1, 1, 1},
      {CGA_ENUM_AX_CLOCK, CDB_MAC_CLK_2, 0, 2},
      {CGA_ENUM_CHAINOUT_CLOCK, CDB_MAC_CLK_0, 0, 0},  // SCANOUT's register is an input-side one
      {CGA_ENUM_BX_CLOCK, CDB_MAC_CLK_3, 0, 3},
  };
  for (CASE const& c : cases) {
    // The parameter's number keeps the path different for each row, as the blocks stay in one
    // netlist.
    std::string const name = "top|m" + std::to_string(c.param);
    SCOPED_TRACE(name);
    CDB_ATOM_NODE* atom = builder.at_path(builder.top()->create_node(CDB_ATOM_WYVREL_MAC_ENUM), name);
    set(atom, c.param, c.setting);
    // Clock and enable are open too, but the missing clear ends the check, so one message is all
    // that appears.
    EXPECT_EQ(output_of(false, [&] { return util.mac_internal_register_check(atom, nullptr); }),
              unconnected("CLR[" + std::to_string(c.clear) + "]", name));
    // A clear tied to GND counts as connected and draws no warning.
    NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, c.clear)->set_gnd();
    drive(atom, DB_CLOCK, c.index, c.index + 1u);
    // DB_IPORT_8 is the port that messages call ENA.
    drive(atom, DB_IPORT_8, c.index, c.index + 1u);
    // Legal and silent with just these three bits connected, so the setting asks for no other
    // port.
    EXPECT_EQ(output_of(true, [&] { return util.mac_internal_register_check(atom, nullptr); }), "");
  }
}

TEST_F(CutMacBasicChecks, OutputClockSettingTwoChecksIndexOne) {
  CDB_ATOM_NODE* atom = mac();
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_1);
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1)->set_gnd();
  drive(atom, DB_CLOCK, 1, 2);
  // An enable held at GND draws a warning only, and the answer stays true.
  NETLIST_BUILDER::in(atom, DB_IPORT_8, 1)->set_gnd();
  EXPECT_EQ(output_of(true, [&] { return util.mac_internal_register_check(atom, nullptr); }),
            "Warning (15357): WYSIWYG primitive \"top|m\" has clock enable port ENA[1] that is driven by GND\n");

  CDB_ATOM_NODE* constant_clock = builder.at_path(builder.top()->create_node(CDB_ATOM_WYVREL_MAC_ENUM), "top|c");
  set(constant_clock, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_1);
  NETLIST_BUILDER::in(constant_clock, DB_IPORT_CLEAR, 1)->set_gnd();
  // A constant clock counts as connected. The posted line is an error, yet this check still
  // answers true, so its answer and its output have to be compared separately.
  NETLIST_BUILDER::in(constant_clock, DB_CLOCK, 1)->set_vcc();
  drive(constant_clock, DB_IPORT_8, 1, 2);
  EXPECT_EQ(output_of(true, [&] { return util.mac_internal_register_check(constant_clock, nullptr); }),
            "Error (19188): WYSIWYG primitive \"top|c\" has clock port CLK[1] that is driven by VCC or GND\n");

  // An open clock, unlike a constant one, makes the check fail. The enable is driven so that the
  // clock is the only port reported.
  CDB_ATOM_NODE* no_clock = builder.at_path(builder.top()->create_node(CDB_ATOM_WYVREL_MAC_ENUM), "top|n");
  set(no_clock, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_1);
  NETLIST_BUILDER::in(no_clock, DB_IPORT_CLEAR, 1)->set_gnd();
  drive(no_clock, DB_IPORT_8, 1, 2);
  EXPECT_EQ(output_of(false, [&] { return util.mac_internal_register_check(no_clock, nullptr); }),
            unconnected("CLK[1]", "top|n"));
}

// Registers on both sides need both clears. A clear at VCC is warned about but accepted, so the
// failure comes from CLR[1].
TEST_F(CutMacBasicChecks, ClearPortsOfBothSidesAndAVccClear) {
  CDB_ATOM_NODE* atom = mac();
  set(atom, CGA_ENUM_AX_CLOCK, CDB_MAC_CLK_0);
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_0);
  drive(atom, DB_CLOCK, 0, 1);
  drive(atom, DB_IPORT_8, 0, 1);
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 0)->set_vcc();
  EXPECT_EQ(output_of(false, [&] { return util.mac_internal_register_check(atom, nullptr); }),
            "Warning (15356): WYSIWYG primitive \"top|m\" has clear port CLR[0] that is driven by VCC\n" +
                unconnected("CLR[1]"));
  drive(atom, DB_IPORT_CLEAR, 1, 2);
  EXPECT_EQ(output_of(true, [&] { return util.is_mac_clr_port_connected(atom, 1); }), "");
}

// A missing clock does not stop the check from looking at the enable, but a missing enable does
// end it: BX's CLK[1] and ENA[1] are open as well and go unreported.
TEST_F(CutMacBasicChecks, AnUnconnectedClockEnableEndsTheCheck) {
  CDB_ATOM_NODE* atom = mac();
  set(atom, CGA_ENUM_AX_CLOCK, CDB_MAC_CLK_0);
  set(atom, CGA_ENUM_BX_CLOCK, CDB_MAC_CLK_1);
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 0)->set_gnd();
  EXPECT_EQ(output_of(false, [&] { return util.mac_internal_register_check(atom, nullptr); }),
            unconnected("CLK[0]") + unconnected("ENA[0]"));
}

// Only stage-0 settings require ports; "unclocked" selects no register, and a setting
// beyond that (a value a design file may hold) names the clock bit the block lacks.
TEST_F(CutMacBasicChecks, StageZeroSettingsBeyondClock3NameAMissingClockBit) {
  struct CASE {
    CGA_ENUM_DATA_ENUM param;
    int setting;
    bool legal;
    std::string missing_port;
  } const cases[] = {
      {CGA_ENUM_BX_CLOCK, CDB_MAC_CLK_UNCLOCKED, true, ""},
      {CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_UNCLOCKED, true, ""},
      {CGA_ENUM_BX_CLOCK, 6, false, "CLK[5]"},
      {CGA_ENUM_INPUT_PIPELINE_CLOCK, 7, true, ""},
      {CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, CDB_MAC_CLK_2, true, ""},
  };
  // A setting names the clock bit one below its value, so 6 asks for CLK[5]. The same kind of
  // value on a pipeline stage is legal, because those parameters are not looked at here.
  for (CASE const& c : cases) {
    std::string const name = "top|m" + std::to_string(c.param) + "_" + std::to_string(c.setting);
    SCOPED_TRACE(name);
    CDB_ATOM_NODE* atom = builder.at_path(builder.top()->create_node(CDB_ATOM_WYVREL_MAC_ENUM), name);
    set(atom, c.param, c.setting);
    EXPECT_EQ(output_of(c.legal, [&] { return util.mac_internal_register_check(atom, nullptr); }),
              c.legal ? "" : unconnected(c.missing_port, name));
  }
}

TEST_F(CutMacBasicChecks, InputWidthInDontPostAndPostMode) {
  CDB_ATOM_NODE* atom = mac();
  drive(atom, DB_IPORT_AX, 0, 20);
  // Creates the bit without a driver. If it were counted the width would be 21, and the later
  // limit of 20 would fail.
  NETLIST_BUILDER::in(atom, DB_IPORT_AX, 25);  // unconnected: not counted
  // An unset width parameter reads as 0, so any driven bit is too many.
  EXPECT_EQ(output_of(false, [&] { return util.input_ports_to_parameters_check(atom); }),
            "Error (15649): Input port AX of atom \"top|m\" has illegal width value -- width value cannot exceed 0 "
            "with atom's current configuration.\n")
      << "ax_width not set";
  ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_AX_WIDTH, 18u));
  std::string const text =
      "Input port AX of atom \"top|m\" has illegal width value -- width value cannot exceed 18 with atom's "
      "current configuration.";
  CLOCK_FAMILY quiet;
  quiet.set_dont_post_error_messages(true);
  {
    // While this object lives, the suppressed message appears as debug text; after its scope the
    // same call fails without a word.
    CUT_DEBUG_OUTPUT const debug;
    EXPECT_EQ(output_of(false, [&] { return quiet.is_legal(atom, nullptr); }),
              "Debug (CUT): atom check failure: " + text + "\n");
  }
  EXPECT_EQ(output_of(false, [&] { return quiet.is_legal(atom, nullptr); }), "") << "posts nothing";
  EXPECT_EQ(output_of(false, [&] { return util.is_legal(atom, nullptr); }), "Error (15649): " + text + "\n");
  // The limit is inclusive: 20 driven bits fit a width of 20.
  ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_AX_WIDTH, 20u));
  EXPECT_EQ(output_of(true, [&] { return util.is_legal(atom, nullptr); }), "");
  // Nine bits against AY's fixed limit of 8, the case where the limit comes from the table.
  drive(atom, DB_IPORT_AY, 0, 9);
  EXPECT_EQ(output_of(false, [&] { return util.input_ports_to_parameters_check(atom); }),
            "Error (15649): Input port AY of atom \"top|m\" has illegal width value -- width value cannot exceed 8 "
            "with atom's current configuration.\n");
}

// The block breaks two rules, AY being 9 bits wide and the output register lacking its clear. Just
// the register message appears, since is_legal does not go on to the widths.
TEST_F(CutMacBasicChecks, ARegisterFailureEndsTheLegalityCheck) {
  CDB_ATOM_NODE* atom = mac();
  drive(atom, DB_IPORT_AY, 0, 9);
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_0);
  EXPECT_EQ(output_of(false, [&] { return util.is_legal(atom, nullptr); }), unconnected("CLR[1]"));
}

// The mode holds back errors but not warnings. CLK[0] is open, which makes the answer false, and
// that error is the one line missing from the output.
TEST_F(CutMacBasicChecks, WarningsArePostedInDontPostMode) {
  CDB_ATOM_NODE* atom = mac();
  set(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_0);
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1)->set_vcc();
  NETLIST_BUILDER::in(atom, DB_IPORT_8, 0)->set_gnd();
  util.set_dont_post_error_messages(true);
  EXPECT_EQ(output_of(false, [&] { return util.is_legal(atom, nullptr); }),
            "Warning (15356): WYSIWYG primitive \"top|m\" has clear port CLR[1] that is driven by VCC\n"
            "Warning (15357): WYSIWYG primitive \"top|m\" has clock enable port ENA[0] that is driven by GND\n");
}

TEST_F(CutMacBasicChecks, OutputWidthCountsEveryTerm) {
  CDB_ATOM_NODE* atom = mac();
  // These outputs are created but drive nothing, and all 40 count. Inputs differ: there an
  // unconnected bit is ignored.
  for (unsigned short bit = 0; bit < 40; ++bit) NETLIST_BUILDER::out(atom, DB_OPORT_RESULTA, bit);
  ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_RESULT_A_WIDTH, 36u));
  EXPECT_EQ(output_of(false, [&] { return util.output_ports_to_parameters_check(atom); }),
            "Error (15650): Output port RESULTA of atom \"top|m\" has illegal width value -- width value cannot "
            "exceed 36 with atom's current configuration.\n");
  ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_RESULT_A_WIDTH, 40u));
  EXPECT_EQ(output_of(true, [&] { return util.output_ports_to_parameters_check(atom); }), "");
}

// A gate is refused alone and also next to a valid atom.
TEST_F(CutMacBasicChecks, ChecksTakeAtomsOnly) {
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_NODE* gate = gates.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_legal(nullptr, gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.mac_internal_register_check(mac(), gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.process_error_msg(nullptr)), "error_msg != 0");
}

TEST(CutMacBasicDebugFile, EachObjectEmptiesTheFileAtItsFirstLine) {
  TEMP_DIR const dir;
  gen_set_current_revision(dir.path().string(), "top");
  std::filesystem::path const file = dir.path() / "mac_basic_util.util_dump";
  // Dumps while the switch is still off, so it must not even create the file.
  CLOCK_FAMILY silent;
  silent.dump_debug_file("nothing\n");
  EXPECT_FALSE(std::filesystem::exists(file)) << "neither the switch nor the flag is on";
  {
    CFG_TEST_VALUE const dump("dump_mac_unified_util", "on");
    // Two objects share one file, and each starts it afresh with its own first line.
    CLOCK_FAMILY first, second;
    first.dump_debug_file("first %d\n", 1);
    second.dump_debug_file("second %d\n", 2);
    // The second object's first line wiped out "first 1".
    EXPECT_EQ(read_file_text(file), "second 2\n");
    cfg_set_value("dump_mac_unified_util", "off");
    // This object has already written once, so it appends. It also keeps the switch value it read
    // earlier, although the switch is now off.
    first.dump_debug_file("again\n");
    EXPECT_EQ(read_file_text(file), "second 2\nagain\n") << "the switch is read once";
  }
  // The revision is set through a free function and outlives this test, so it is cleared for the
  // tests that follow.
  gen_set_current_revision("", "");
}

}  // namespace
