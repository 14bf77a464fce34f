/*
 * Builds small netlists of RAMs, cells, registers and PLLs and checks what the RAM utilities
 * answer about clock sources, skipped terms, data-output ports and port counts. A test wires a
 * source into a RAM's clock term through the fixture's find-or-create helpers, then passes that
 * same term to the utility. In the first fixture the source check answers true for a clock from
 * logic, a ring, a cleared register or a block output, and false for the plain paths. The second
 * fixture puts a clock buffer before a medium-block RAM, and there true means clean. Invalid calls
 * are matched against the exact internal error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cfg_test_value.h"
#include "cut_ram_util_impl.h"
#include "cut_ram_util_sys.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

struct CutRamClockTest : RamTest {
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);

  // Looks for the term before creating one, so repeated calls for one node and port give the same
  // term. The tests need this when they wire clock0(ram) and then hand clock0(ram) to the check.
  static CDB_ATOM_ITERM* input(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* term = node->get_input_term_by_type(port);
    return term ? term : node->create_input_term(port);
  }
  static CDB_ATOM_OTERM* output(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE port) {
    CDB_ATOM_OTERM* term = node->get_output_term_by_type(port);
    return term ? term : node->create_output_term(port);
  }
  static CDB_ATOM_ITERM* clock0(CDB_ATOM_NODE* node) { return input(node, DB_CLOCK0); }
  CDB_ATOM_NODE* comb() { return atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM); }
  static CDB_ATOM_OTERM* combout(CDB_ATOM_NODE* cell) { return output(cell, DB_COMB_OUT); }
  static void drive(CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE port, CDB_ATOM_OTERM* source) {
    input(sink, port)->insert_fanin(source);
  }
  // Makes a new PLL atom on each call, so two calls give two separate sources.
  CDB_ATOM_OTERM* pll_clock() { return output(atom(CDB_ATOM_KESTRAMO_IOPLL_ENUM), DB_OPORT_PLL_CLKOUT); }
};

// The walk goes back from the RAM's clock through second and first, each with one input, and ends
// at the PLL with the answer false.
TEST_F(CutRamClockTest, AClockThroughSingleInputCellsFromAPllIsClean) {
  CDB_ATOM_NODE* first = comb();
  CDB_ATOM_NODE* second = comb();
  drive(first, DB_DATA_A, pll_clock());
  drive(second, DB_DATA_A, combout(first));
  clock0(ram)->insert_fanin(combout(second));
  EXPECT_FALSE(CUT_RAM_UTIL::m20k_clock_source_is_clean(clock0(ram)));
}

TEST_F(CutRamClockTest, AClockThroughLogicARingOrAClearedRegisterIsNotClean) {
  CDB_ATOM_NODE* gate = comb();
  drive(gate, DB_DATA_A, pll_clock());
  // Both inputs come from PLLs, so it is the second input on the cell, not a bad source, that
  // turns the answer to true.
  drive(gate, DB_DATA_B, pll_clock());
  clock0(ram)->insert_fanin(combout(gate));
  EXPECT_TRUE(CUT_RAM_UTIL::m20k_clock_source_is_clean(clock0(ram)));

  CDB_ATOM_NODE* ring_a = comb();
  CDB_ATOM_NODE* ring_b = comb();
  // Asking for ring_b's output creates the term before ring_b has an input, which lets the two
  // cells feed each other. The walk must end on this loop although it reaches no source.
  drive(ring_a, DB_DATA_A, combout(ring_b));
  drive(ring_b, DB_DATA_A, combout(ring_a));
  CDB_ATOM_NODE* ring_ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  clock0(ring_ram)->insert_fanin(combout(ring_a));
  EXPECT_TRUE(CUT_RAM_UTIL::m20k_clock_source_is_clean(clock0(ring_ram)));

  CDB_ATOM_NODE* flop = atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Each case takes a fresh RAM, because the clock term of the one before already has its source.
  CDB_ATOM_NODE* flop_ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  clock0(flop_ram)->insert_fanin(output(flop, DB_REG_OUT));
  EXPECT_FALSE(CUT_RAM_UTIL::m20k_clock_source_is_clean(clock0(flop_ram)));
  // Nothing else changes between the two checks, so the driven clear alone moves the answer from
  // false to true.
  drive(flop, DB_IPORT_CLEAR, combout(comb()));
  EXPECT_TRUE(CUT_RAM_UTIL::m20k_clock_source_is_clean(clock0(flop_ram)));
}

TEST_F(CutRamClockTest, AClockFromABlockOutputIsNotClean) {
  clock0(ram)->insert_fanin(output(atom(CDB_ATOM_WYVREL_RAM_ENUM), DB_PORT_A_DATA_OUT));
  EXPECT_TRUE(CUT_RAM_UTIL::m20k_clock_source_is_clean(clock0(ram)));
}

// A single-input cell whose one input is not its first: the walk stops at the cell
// instead of following the first input, which has no source.
TEST_F(CutRamClockTest, TheWalkStopsAtACellWhoseFirstInputHasNoSource) {
  CDB_ATOM_NODE* cell = comb();
  drive(cell, DB_DATA_B, pll_clock());
  clock0(ram)->insert_fanin(combout(cell));
  EXPECT_FALSE(CUT_RAM_UTIL::m20k_clock_source_is_clean(clock0(ram)));
}

TEST_F(CutRamClockTest, SkippedTermsAreTheFurtherMicroNocInputs) {
  CDB_ATOM_ITERM* term = clock0(ram);
  EXPECT_FALSE(CUT_RAM_UTIL::is_skipping_iterm(term));
  for (DB_INPUT_PORT_TYPE usage : {DB_IPORT_3665, DB_IPORT_3668, DB_IPORT_3671}) {
    term->set_usage_as(usage);
    EXPECT_TRUE(CUT_RAM_UTIL::is_skipping_iterm(term)) << usage;
  }
  // The clock usage is not skipped by default. The term keeps it below, where the configuration
  // value makes the same term skipped.
  term->set_usage_as(DB_IPORT_UNOC_CLK);
  EXPECT_FALSE(CUT_RAM_UTIL::is_skipping_iterm(term));

  CFG_TEST_VALUE const skip_clock("cut_ram_util_skip_unocclk_iterm", "on");
  CFG_TEST_VALUE const debug("cut_ram_util_debug", "on");
  cfg_set_value("debug_msg_modules", "CUT:2");
  // The debug settings are reloaded after the value is set and again after it is unset, so that
  // the module's message level does not carry over into later tests.
  msg_reload_debug_settings();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(CUT_RAM_UTIL::is_skipping_iterm(term));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Debug (CUT): Skipping iterm with port name unocclk\n");
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
}

TEST_F(CutRamClockTest, PortsOfDataOutputsAndNumberOfPorts) {
  EXPECT_EQ(CUT_RAM_UTIL_IMPL::get_port_from_oterm(output(ram, DB_PORT_A_DATA_OUT)), CDB_RAM_PORT_A);
  // Index 3 shows that the port follows from the kind of output, not from its place in the bus.
  EXPECT_EQ(CUT_RAM_UTIL_IMPL::get_port_from_oterm(ram->create_output_term(DB_PORT_B_DATA_OUT, 3)),
            CDB_RAM_PORT_B);
  // The expected text is the asserted expression itself, so renaming the parameter or rewording
  // the condition in the utility breaks this test.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL_IMPL::get_port_from_oterm(output(ram, DB_ECCSTATUS))),
            "oterm->is_used_as(DB_PORT_A_DATA_OUT) || oterm->is_used_as(DB_PORT_B_DATA_OUT)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL_IMPL::get_port_from_oterm(nullptr)), "oterm != 0");

  EXPECT_EQ(CUT_RAM_UTIL_IMPL::get_num_ram_ports(ram), 2u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL_IMPL::get_num_ram_ports(atom(CDB_ATOM_DUSKAVEL_MAC_ENUM))),
            "Unsupported atom.  Unable to determine number of RAM ports with CGA query");
}

// The older families' RAM: its address registers' clock is clean when a clock buffer
// fed only by PLLs drives it.
struct CutOmbriskClockTest : CutRamClockTest {
  CDB_ATOM_NODE* meab = atom(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  CDB_ATOM_NODE* clock_buffer = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM);
  CDB_ATOM_ITERM* inclk = clock_buffer->create_input_term(DB_IN_CLK);

  // Sets up what the check demands before it looks at the clock: a medium block and registered
  // addresses on both ports. The buffer's own input stays undriven, so each test chooses its
  // source.
  CutOmbriskClockTest() {
    CUT_RAM_UTIL::set_block_type(meab, CDB_RAM_BLOCK_TYPE_MEDIUM);
    CUT_RAM_UTIL::set_ram_mode(meab, CDB_RAM_PORT_BOTH, CDB_RAM_REG_ADDRESS);
    clock0(meab)->insert_fanin(clock_buffer->create_output_term(DB_DATA_OUT));
  }
  bool clean(CDB_RAM_PORT_ENUM port = CDB_RAM_PORT_A) { return cut_ombriskii_is_meab_clock_signal_clean(meab, port); }
};

TEST_F(CutOmbriskClockTest, CleanOnlyThroughAClockBufferFedByPlls) {
  inclk->insert_fanin(pll_clock());
  EXPECT_TRUE(clean());
  // A nonzero global type on the RAM's clock term is enough to fail the check, even with the PLL
  // still behind the buffer. It goes back to 0 so that the next failure has a different cause.
  clock0(meab)->set_global_type(3);
  EXPECT_FALSE(clean());
  clock0(meab)->set_global_type(0);

  // The PLL stays on input 0 while a cell drives input 1, so one input from elsewhere spoils the
  // buffer.
  clock_buffer->create_input_term(DB_IN_CLK, 1)->insert_fanin(combout(comb()));
  EXPECT_FALSE(clean());

  clock0(meab)->disconnect_from_source();
  EXPECT_FALSE(clean());
  // With this value on, the answer is true although the clock term has no source at all.
  CFG_TEST_VALUE const assume("OMBRISKII_ASSUME_ALL_RAM_CLOCKS_FROM_PLL", "on");
  EXPECT_TRUE(clean());
}

TEST_F(CutOmbriskClockTest, PortBMayUseClockOne) {
  CUT_RAM_UTIL::set_ram_mode(meab, CDB_RAM_PORT_B, CDB_RAM_INPUT_CLOCK1);
  drive(meab, DB_CLOCK1, output(clock_buffer, DB_DATA_OUT));
  inclk->insert_fanin(pll_clock());
  // The one flag set is both ports', so port A's address registers are on clock 1 too.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(clean(CDB_RAM_PORT_A)), "port_type == DB_CLOCK0");
}

TEST_F(CutOmbriskClockTest, ImpossibleStatesAreInternalErrors) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_ombriskii_is_meab_clock_signal_clean(comb(), CDB_RAM_PORT_A)),
            "meab_atom->is_ram()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(clean(CDB_RAM_PORT_BOTH)), "port_side == CDB_RAM_PORT_A || port_side == CDB_RAM_PORT_B");
  CUT_RAM_UTIL::clear_ram_mode(meab, CDB_RAM_PORT_A, CDB_RAM_REG_ADDRESS);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(clean()), "CUT_RAM_UTIL::ram_mode_is(meab_atom, port_side, CDB_RAM_REG_ADDRESS)");
  // The flag is put back so that the next call gets past the address-register assertion and
  // reaches the one on the block type.
  CUT_RAM_UTIL::set_ram_mode(meab, CDB_RAM_PORT_A, CDB_RAM_REG_ADDRESS);
  CUT_RAM_UTIL::set_block_type(meab, CDB_RAM_BLOCK_TYPE_LARGE);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(clean()),
            "CUT_RAM_UTIL::get_block_type(meab_atom) == CDB_RAM_BLOCK_TYPE_MEDIUM || "
            "CUT_RAM_UTIL::get_block_type(meab_atom) == CDB_RAM_BLOCK_TYPE_AUTO");
}

}  // namespace
