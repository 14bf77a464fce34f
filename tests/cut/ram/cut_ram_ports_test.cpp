// Which input physically clocks, enables and clears each register of a RAM.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_ram_util_impl.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "khd/khd_root.h"
#include "msg/msg_system.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// The enum's end value stands for "no such input": the queries return it for an unused, bypassed
// or unknown register group.
DB_INPUT_PORT_TYPE const NO_PORT = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();

// Creates a device before each test, since the clock enable queries stop with an internal error
// without one, and offers helpers that build a RAM from bare flags and connect its inputs.
struct CutRamPortsTest : RamTest {
  CutRamPortsTest() {
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("KES-K3-F484-C7")));
  }
  // The device and the root's facade are reached through global accessors, so they are taken down
  // here to keep one test's family or device settings from showing in the next.
  ~CutRamPortsTest() override {
    DMGR_UTILITY::destroy_device();
    KHD_ROOT::get()->reset();
  }

  // A RAM whose ports carry exactly the given flags.
  CDB_ATOM_NODE* ram(CDB_ATOM_TYPE type, std::initializer_list<CDB_RAM_FLAG_ENUM> port_a,
                     std::initializer_list<CDB_RAM_FLAG_ENUM> port_b = {}) {
    CDB_ATOM_NODE* node = atom(type);
    // Both sets are emptied first, because set_ram_mode merely adds: a flag the atom already had
    // would otherwise take part in the answers.
    CUT_RAM_UTIL::copy_ram_mode(node, CDB_RAM_PORT_A, CUT_RAM_MODE());
    CUT_RAM_UTIL::copy_ram_mode(node, CDB_RAM_PORT_B, CUT_RAM_MODE());
    for (CDB_RAM_FLAG_ENUM flag : port_a) CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_A, flag);
    for (CDB_RAM_FLAG_ENUM flag : port_b) CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_B, flag);
    return node;
  }
  static CDB_ATOM_ITERM* input(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* term = node->get_input_term_by_type(port);
    // An existing term is reused, so a test can ask for the same input repeatedly and keep working
    // on one term.
    return term ? term : node->create_input_term(port);
  }
  // Drives the input from a logic cell of its own.
  CDB_ATOM_ITERM* drive(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* term = input(node, port);
    // The source is a new cell each time, so two inputs driven this way carry different signals.
    // The dual-clock test relies on that.
    term->insert_fanin(atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM)->create_output_term(DB_COMB_OUT));
    return term;
  }
  // Whether the device's core registers capture the write and read enables.
  static void set_core_register_enables(bool value) {
    DEV_BASIC_INFO* info = DMGR_UTILITY::get_current_device()->get_basic_info();
    info->set_bool_data(DEV_BASIC_BOOL_RAM_CORE_REGISTER_ENABLES, value);
  }
  // The root receives a pointer to the caller's facade. The facade must therefore stay alive until
  // the root is reset.
  static void set_family(CMP_FACADE* facade, DEV_FAMILY_ENUM family) {
    facade->set_family(family);
    KHD_ROOT::get()->set_facade(facade);
  }
};

using RAM = CUT_RAM_UTIL;
using IMPL = CUT_RAM_UTIL_IMPL;

TEST_F(CutRamPortsTest, TwoEnableRamClocksAddressesByTheirClockAndEnable) {
  // Port A's flags choose clock 1 for its inputs, and port B has no such flag and falls to clock
  // 0. The enable follows the number of the clock, so port A looks at enable 1 and port B at
  // enable 0.
  CDB_ATOM_NODE* node = ram(CDB_ATOM_KESTRAMO_RAM_ENUM, {CDB_RAM_DUAL_PORT, CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1},
                            {CDB_RAM_REG_ADDRESS});
  drive(node, DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_A_ADDRESS), DB_CLOCK1);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS), DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_B_ADDRESS), DB_CLOCK0);
  // Port B's address enable ena0 is not driven: the enable counts as unused.
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_B_ADDRESS), NO_PORT);
  // A ground tie drives it.
  input(node, DB_IPORT_CLOCK_ENABLE0)->set_gnd();
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_B_ADDRESS), DB_IPORT_CLOCK_ENABLE0);

  // Bypassing the enable takes away the enable's answer alone. The register is still clocked, so
  // the clock query on the same port keeps its result.
  RAM::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_INPUT_CE_BYPASS);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS), NO_PORT);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_A_ADDRESS), DB_CLOCK1);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_CLOCK0), NO_PORT);  // not a data port
}

TEST_F(CutRamPortsTest, OutputRegistersFollowTheirOwnClockAndEnable) {
  // Both ports register their outputs, but port A alone selects clock 1, so a mix-up of the ports
  // would show in the clock and in the enable.
  CDB_ATOM_NODE* node = ram(CDB_ATOM_KESTRAMO_RAM_ENUM,
                            {CDB_RAM_BIDIR_DUAL_PORT, CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CLOCK1},
                            {CDB_RAM_REG_DATA_OUT});
  drive(node, DB_IPORT_CLOCK_ENABLE0);
  drive(node, DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_A_DATA_OUT), DB_CLOCK1);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_PORT_A_DATA_OUT), DB_IPORT_CLOCK_ENABLE1);
  // The ECC status output is answered as a port B output, with port B's clock and enable.
  for (DB_OUTPUT_PORT_TYPE port_b : {DB_PORT_B_DATA_OUT, DB_ECCSTATUS}) {
    EXPECT_EQ(RAM::get_physical_port_clock(node, port_b), DB_CLOCK0);
    EXPECT_EQ(RAM::get_physical_port_clock_enable(node, port_b), DB_IPORT_CLOCK_ENABLE0);
  }
  RAM::set_ram_mode(node, CDB_RAM_PORT_B, CDB_RAM_OUTPUT_CE_BYPASS);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_PORT_B_DATA_OUT), NO_PORT);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_COMB_OUT), NO_PORT);
}

TEST_F(CutRamPortsTest, ASinglePortRamAnswersNothingForPortB) {
  // Port B is given register flags on purpose. The single-port mode on port A overrides them, and
  // each port B query answers as if those flags were absent.
  CDB_ATOM_NODE* node = ram(CDB_ATOM_KESTRAMO_RAM_ENUM, {CDB_RAM_SINGLE_PORT, CDB_RAM_REG_ADDRESS},
                            {CDB_RAM_REG_ADDRESS, CDB_RAM_REG_DATA_OUT});
  drive(node, DB_IPORT_CLOCK_ENABLE0);
  IMPL::CLOCK_SIGNALS s;
  IMPL::get_ram_clock_signals_info(node, &s);
  EXPECT_EQ(s.ena0_driven, IMPL::CE_USED);
  EXPECT_EQ(s.a_clk_in, IMPL::CLOCK0);
  EXPECT_EQ(s.a_ena_in, IMPL::CE_USED);
  EXPECT_EQ(s.b_clk_in, IMPL::CLOCK_UNUSED);
  EXPECT_EQ(s.b_clk_out, IMPL::CLOCK_UNUSED);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_B_ADDRESS), NO_PORT);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_B_DATA_OUT), NO_PORT);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_95), NO_PORT);
}

// Four-enable blocks name the enable of each register group in the flags; on devices
// whose core registers capture the write and read enables, those follow the core choice.
TEST_F(CutRamPortsTest, FourEnableRamNamesEachGroupsEnable) {
  // No enable input is driven here, yet enables 1 and 2 are named below. In this family the flags
  // decide alone, while the two-enable RAM above also needed a driven input.
  CDB_ATOM_NODE* node = ram(CDB_ATOM_FREYAMO_RAM_ENUM, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE1, CDB_RAM_CORE_CE2});
  set_core_register_enables(true);
  // With the device property on, this input follows the core choice CDB_RAM_CORE_CE2, while the
  // address registers keep the input choice CDB_RAM_INPUT_CE1.
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_90), DB_IPORT_CLOCK_ENABLE2);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS), DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(RAM::get_physical_port_core_clock_enable(node, CDB_RAM_PORT_A), DB_IPORT_CLOCK_ENABLE2);

  // The flags are unchanged; switching the device property alone moves this input from enable 2
  // back to enable 1.
  set_core_register_enables(false);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_90), DB_IPORT_CLOCK_ENABLE1);

  // A group whose flags name no enable bypasses it.
  RAM::clear_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_INPUT_CE1);
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS), NO_PORT);
  // The port query gives NO_PORT both for a bypassed and for an undriven enable. The record keeps
  // the states apart, and it shows that removing the input choice leaves the core enable in use.
  IMPL::CLOCK_SIGNALS s;
  IMPL::get_ram_clock_signals_info(node, &s);
  EXPECT_EQ(s.a_ena_in, IMPL::CE_BYPASSED);
  EXPECT_EQ(s.a_ena_core, IMPL::CE_USED);
}

TEST_F(CutRamPortsTest, EnableQueriesNeedADevice) {
  CDB_ATOM_NODE* node = ram(CDB_ATOM_KESTRAMO_RAM_ENUM, {CDB_RAM_REG_ADDRESS});
  // The RAM is built completely before the device goes away, so the missing device is the one
  // thing left to fail on.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS)), "device != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_ke_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS)), "device != 0");
}

TEST_F(CutRamPortsTest, KestramoEnablesNeedTheirFlagAndADrivenPort) {
  CDB_ATOM_NODE* node = ram(CDB_ATOM_KESTRAMO_RAM_ENUM, {CDB_RAM_REG_INPUT, CDB_RAM_INPUT_CE0},
                            {CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1, CDB_RAM_INPUT_CE1});
  // The flag for enable 0 is set, but its input is not driven yet, so no enable is reported. Both
  // conditions must hold.
  EXPECT_EQ(RAM::get_ke_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS), NO_PORT);
  drive(node, DB_IPORT_CLOCK_ENABLE0);
  drive(node, DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(RAM::get_ke_physical_port_clock_enable(node, DB_IPORT_PORT_A_ADDRESS), DB_IPORT_CLOCK_ENABLE0);
  // This input is answered from port B's flags: CDB_RAM_INPUT_CE1 there leads to enable 1,
  // independently of port A's choice.
  EXPECT_EQ(RAM::get_ke_physical_port_clock_enable(node, DB_IPORT_103), DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(RAM::get_ke_physical_port_clock_enable(node, DB_CLOCK0), NO_PORT);

  // Enable 0 is still driven, so the bypass seen in the record comes from the missing flag alone.
  RAM::clear_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_INPUT_CE0);
  IMPL::KE_CLOCK_SIGNALS s;
  IMPL::get_ke_ram_clock_signals_info(node, &s);
  EXPECT_EQ(s.a_ena_in, IMPL::CE_BYPASSED);
  // The Kestramo record takes port B's input clock from CDB_RAM_PORT_B_INPUT_CLOCK1, where the
  // general queries read CDB_RAM_INPUT_CLOCK1 on the port's own set.
  EXPECT_EQ(s.b_clk_in, IMPL::CLOCK1);
  EXPECT_EQ(s.b_ena_in, IMPL::CE_USED);
}

// Large blocks with their second clock set connected put port B's clock 0 and
// dual-port clock 1 on it.
TEST_F(CutRamPortsTest, LargeBlocksUseTheSecondClockSet) {
  CDB_ATOM_NODE* node = ram(CDB_ATOM_WYVREL_RAM_ENUM, {CDB_RAM_DUAL_PORT, CDB_RAM_REG_ADDRESS, CDB_RAM_REG_DATA_OUT,
                                                          CDB_RAM_OUTPUT_CLOCK1},
                            {CDB_RAM_REG_ADDRESS});
  RAM::set_target_block_type(node, CDB_RAM_BLOCK_TYPE_LARGE);
  drive(node, DB_IPORT_CLOCK_ENABLE0);
  // Being a large block is not enough: until an input of the second set is connected, port B stays
  // on the first set's clock 0.
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_B_ADDRESS), DB_CLOCK0);
  drive(node, DB_IPORT_367);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_B_ADDRESS), DB_IPORT_367);
  // The enable moves to the second set together with the clock. Enable 0 of the first set is the
  // one driven here, and 369 is answered all the same.
  EXPECT_EQ(RAM::get_physical_port_clock_enable(node, DB_IPORT_PORT_B_ADDRESS), DB_IPORT_369);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_A_ADDRESS), DB_CLOCK0);
  // Port A's registers are split: those on clock 0 stay with the first set, while the output,
  // which selects clock 1 in a dual-port RAM, goes to the second set.
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_A_DATA_OUT), DB_IPORT_368);
}

// Where a port bypasses its input and output enables differently, the registers whose
// enables differ move to another clock; each answer is written as a debug line.
struct CutRamBypassTest : CutRamPortsTest {
  // Port A registers its address and its output but bypasses the input enable alone, so its two
  // enables differ from the start. The base class has already created the device when this member
  // is built.
  CDB_ATOM_NODE* node = ram(CDB_ATOM_WYVREL_RAM_ENUM,
                            {CDB_RAM_DUAL_PORT, CDB_RAM_REG_ADDRESS, CDB_RAM_REG_DATA_OUT, CDB_RAM_INPUT_CE_BYPASS});
  CutRamBypassTest() {
    RAM::set_block_type(node, CDB_RAM_BLOCK_TYPE_LARGE);
    RAM::set_target_block_type(node, CDB_RAM_BLOCK_TYPE_LARGE);
    // Connecting this clock is what brings the second clock set into play.
    drive(node, DB_IPORT_367);
    drive(node, DB_IPORT_CLOCK_ENABLE0);
  }
  // Runs the query with debug messages of the CUT module turned on and returns what it printed.
  // The reload must follow each change of the setting, and capture starts after it so that the
  // text holds nothing but the query's output. The setting is withdrawn at the end so later tests
  // print no debug lines.
  std::string debug_of(CDB_RAM_PORT_ENUM port, bool is_input, DB_INPUT_PORT_TYPE* answer) {
    cfg_set_value("debug_msg_modules", "CUT:2");
    msg_reload_debug_settings();
    testing::internal::CaptureStdout();
    IMPL::get_physical_port_clock_of_bellcrest_bypass_ce_ram(node, port, is_input, answer);
    std::string const text = testing::internal::GetCapturedStdout();
    cfg_unset_value("debug_msg_modules");
    msg_reload_debug_settings();
    return text;
  }
};

TEST_F(CutRamBypassTest, RegistersWhoseEnablesDifferMoveClock) {
  // Port A's output enable is used, its input enable bypassed: the output moves to the
  // second set's clock 1.
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_A_DATA_OUT), DB_IPORT_368);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_A_ADDRESS), DB_CLOCK0);
  // The given clock choice does not count: a port type of neither port reads port A's
  // input, or its output.
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_CLOCK0), DB_CLOCK0);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_COMB_OUT), DB_IPORT_368);

  // CDB_RAM_SINGLE_PORT is added beside the dual-port flag. The output still leaves clock 0
  // because its enable differs from the input's, but now goes to the first set's clock 1 instead
  // of the second's.
  RAM::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_SINGLE_PORT);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_A_DATA_OUT), DB_CLOCK1);
}

TEST_F(CutRamBypassTest, PortBMovesWhenItsEnablesDiffer) {
  RAM::set_ram_mode(node, CDB_RAM_PORT_B, CDB_RAM_REG_ADDRESS);
  RAM::set_ram_mode(node, CDB_RAM_PORT_B, CDB_RAM_REG_DATA_OUT);
  // Port B now uses its input enable and bypasses its output enable, the reverse of port A. Its
  // inputs stay on the second set's clock 0, and the output crosses to the first set's clock 1,
  // just as port A's output crosses to the second set.
  RAM::set_ram_mode(node, CDB_RAM_PORT_B, CDB_RAM_OUTPUT_CE_BYPASS);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_IPORT_PORT_B_ADDRESS), DB_IPORT_367);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_B_DATA_OUT), DB_CLOCK1);
  // With both of port B's enables in use again there is no difference left, and the output returns
  // to the clock of the inputs.
  RAM::clear_ram_mode(node, CDB_RAM_PORT_B, CDB_RAM_OUTPUT_CE_BYPASS);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_B_DATA_OUT), DB_IPORT_367);
}

TEST_F(CutRamBypassTest, EveryAskedGroupWritesADebugLine) {
  DB_INPUT_PORT_TYPE answer = NO_PORT;
  EXPECT_EQ(debug_of(CDB_RAM_PORT_A, false, &answer),
            "Debug (CUT): CUT_BEL_RAM_UTIL: port A output clock port = clk1b\n");
  EXPECT_EQ(answer, DB_IPORT_368);

  answer = NO_PORT;  // port B has no input registers
  EXPECT_EQ(debug_of(CDB_RAM_PORT_B, true, &answer),
            "Debug (CUT): CUT_BEL_RAM_UTIL: port B input clock port = dsym_get_max_enum<DB_INPUT_PORT_TYPE>()\n");
  EXPECT_EQ(answer, NO_PORT);
  // An unknown port and a null answer pointer are both tolerated: the call returns without
  // printing a line.
  EXPECT_EQ(debug_of(CDB_RAM_PORT_UNKNOWN, true, &answer), "");
  EXPECT_EQ(debug_of(CDB_RAM_PORT_A, true, nullptr), "");
}

TEST_F(CutRamBypassTest, OnlyLargeAndAutomaticBlocks) {
  RAM::set_block_type(node, CDB_RAM_BLOCK_TYPE_AUTO);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_A_DATA_OUT), DB_IPORT_368);
  // The target block type is still large, so it is the block type that decides here: medium blocks
  // get no clock, while automatic ones are treated like large ones.
  RAM::set_block_type(node, CDB_RAM_BLOCK_TYPE_MEDIUM);
  EXPECT_EQ(RAM::get_physical_port_clock(node, DB_PORT_A_DATA_OUT), NO_PORT);
}

TEST_F(CutRamBypassTest, PortAInputsMustBeOnClock0) {
  // The check concerns port A's inputs, but it also stops a query about the output, because one
  // pass works out the clocks of both groups.
  RAM::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_INPUT_CLOCK1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_physical_port_clock(node, DB_PORT_A_DATA_OUT)), "a_clk_in == CLOCK0");
}

// Older families clear through clear 0 or 1; large blocks move port B's clears to the
// second set when that is connected.
TEST_F(CutRamPortsTest, InputClearsFollowTheirUseAndSelectFlags) {
  // Two kinds of flag work together: a CLEAR flag says that a register group is cleared at all,
  // and a CLEAR1 flag moves it from clear 0 to clear 1. Port A's address has the first kind alone
  // and gets DB_IPORT_39; port B's enables have both and get DB_IPORT_40.
  CDB_ATOM_NODE* node = ram(CDB_ATOM_WYVREL_RAM_ENUM, {CDB_RAM_DUAL_PORT, CDB_RAM_CLEAR_INPUT},
                            {CDB_RAM_CLEAR_RE_WE, CDB_RAM_RE_WE_CLEAR1});
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_102), DB_IPORT_40);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_PORT_A_ADDRESS), DB_IPORT_39);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_103), DB_IPORT_40);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_91), NO_PORT);  // port A's read enable has none
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_83), NO_PORT);

  RAM::set_target_block_type(node, CDB_RAM_BLOCK_TYPE_LARGE);
  // The large target type changes nothing by itself as long as neither second-set clear is
  // connected.
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_102), DB_IPORT_40);
  // Either of the two inputs suffices to switch port B from 40 to 376, whichever one is connected,
  // while port A stays on the first set.
  for (DB_INPUT_PORT_TYPE second : {DB_IPORT_375, DB_IPORT_376}) {
    CDB_ATOM_ITERM* term = drive(node, second);
    EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_102), DB_IPORT_376) << second;
    EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_PORT_A_ADDRESS), DB_IPORT_39) << second;
    // Disconnected again so that the next round tests its input alone.
    term->disconnect_from_source();
  }
}

TEST_F(CutRamPortsTest, PortBClearsNeedADualPortRam) {
  // Port B carries the clear flags, but a quad-port mode is not a dual-port one, so they are
  // ignored until the bidirectional dual-port flag is added below.
  CDB_ATOM_NODE* node =
      ram(CDB_ATOM_WYVREL_RAM_ENUM, {CDB_RAM_QUAD_PORT}, {CDB_RAM_CLEAR_DATA_IN, CDB_RAM_CLEAR_OUTPUT});
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_95), NO_PORT);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_PORT_B_DATA_OUT), NO_PORT);
  RAM::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_BIDIR_DUAL_PORT);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_IPORT_95), DB_IPORT_39);
  // Asking by port side gives the clear of that side's output registers, here clear 0 because no
  // CLEAR1 flag was set.
  EXPECT_EQ(RAM::get_physical_output_port_clear(node, CDB_RAM_PORT_B), DB_IPORT_39);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_physical_output_port_clear(node, CDB_RAM_PORT_UNKNOWN)),
            "unknown port side of ram");
}

TEST_F(CutRamPortsTest, OutputClearsByFamily) {
  CDB_ATOM_NODE* node = ram(CDB_ATOM_WYVREL_RAM_ENUM, {CDB_RAM_CLEAR_OUTPUT, CDB_RAM_OUTPUT_CLEAR1});
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_PORT_A_DATA_OUT), DB_IPORT_40);  // no compilation
  CMP_FACADE facade("/work/designs/chip", "");
  set_family(&facade, DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_PORT_A_DATA_OUT), DB_IPORT_40);
  set_family(&facade, DEV_FAMILY_WYVREL);
  // For this family the clear 1 selection no longer matters: the output has a dedicated clear
  // input, where the flags led to DB_IPORT_40 before.
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_PORT_A_DATA_OUT), DB_IPORT_CLEAR);
  // The asynchronous clear flag is still set, so the answer also shows that the synchronous clear
  // takes precedence.
  RAM::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_SCLEAR_OUTPUT);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_PORT_A_DATA_OUT), DB_IPORT_SCLR);
  EXPECT_EQ(RAM::get_physical_output_port_clear(node, CDB_RAM_PORT_A), DB_IPORT_SCLR);
  // Large blocks have no asynchronous or synchronous clear of their own.
  RAM::set_target_block_type(node, CDB_RAM_BLOCK_TYPE_LARGE);
  EXPECT_EQ(RAM::get_physical_port_clear(node, DB_PORT_A_DATA_OUT), NO_PORT);
  // The facade is a local of this test and is destroyed before the fixture's destructor runs, so
  // the root has to let go of it here.
  KHD_ROOT::get()->reset();
}

// Port A is left on clock 0 and port B selects clock 1. The constructor connects clock 0 alone,
// leaving each test to decide what arrives on clock 1.
struct CutRamDualClockTest : CutRamPortsTest {
  CDB_ATOM_NODE* node = ram(CDB_ATOM_KESTRAMO_RAM_ENUM, {CDB_RAM_DUAL_PORT}, {CDB_RAM_INPUT_CLOCK1});
  CDB_ATOM_OTERM* clock = atom(CDB_ATOM_KESTRAMO_IOPLL_ENUM)->create_output_term(DB_OPORT_PLL_CLKOUT);
  CutRamDualClockTest() { input(node, DB_CLOCK0)->insert_fanin(clock); }
};

TEST_F(CutRamDualClockTest, DifferentClockSignalsAreDualClocks) {
  drive(node, DB_CLOCK1);
  EXPECT_TRUE(RAM::is_dual_port_ram_using_dual_clocks(node));
  // Two different signals are still connected, but both ports now read clock 0, so one clock is in
  // use. Setting the flag on both ports next gives the same result with clock 1.
  RAM::clear_ram_mode(node, CDB_RAM_PORT_B, CDB_RAM_INPUT_CLOCK1);
  EXPECT_FALSE(RAM::is_dual_port_ram_using_dual_clocks(node));
  RAM::set_ram_mode(node, CDB_RAM_PORT_BOTH, CDB_RAM_INPUT_CLOCK1);
  EXPECT_FALSE(RAM::is_dual_port_ram_using_dual_clocks(node));
}

// One signal on both clocks still counts as two clocks unless both terms route it on a
// global type other than 0, 1, 3 and 4.
TEST_F(CutRamDualClockTest, OneSignalCountsTwiceBySomeGlobalTypes) {
  CDB_ATOM_ITERM* clock0 = input(node, DB_CLOCK0);
  CDB_ATOM_ITERM* clock1 = input(node, DB_CLOCK1);
  clock1->insert_fanin(clock);
  struct CASE {
    int clock0_type, clock1_type;
    bool dual;
  };
  // Types 2 and 5 on both terms merge the two clocks into one. The mixed rows place the excluded
  // type on either side, because a single term with such a type is enough to count two clocks.
  for (CASE const c : {CASE{0, 0, true}, CASE{2, 2, false}, CASE{5, 5, false}, CASE{3, 3, true}, CASE{2, 0, true},
                       CASE{0, 2, true}, CASE{2, 4, true}}) {
    clock0->set_global_type(c.clock0_type);
    clock1->set_global_type(c.clock1_type);
    EXPECT_EQ(RAM::is_dual_port_ram_using_dual_clocks(node), c.dual) << c.clock0_type << " " << c.clock1_type;
  }
}

TEST_F(CutRamDualClockTest, OnlyDualPortRams) {
  RAM::clear_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::is_dual_port_ram_using_dual_clocks(node)), "Not a Dual Port RAM");
  RAM::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_BIDIR_DUAL_PORT);
  // An empty text means that no internal error was raised: a bidirectional dual-port RAM is
  // accepted as well.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::is_dual_port_ram_using_dual_clocks(node)), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::is_dual_port_ram_using_dual_clocks(atom(CDB_ATOM_DUSKAVEL_FF_ENUM))),
            "node->is_ram()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::is_dual_port_ram_using_dual_clocks(nullptr)), "node != 0");
}

}  // namespace
