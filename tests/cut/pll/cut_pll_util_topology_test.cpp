/*
 * Exercises the static PLL and clock buffer queries on tiny netlists. A test wires extra atoms to
 * the inherited `pll`, calls a query and compares its result, so connections and settings must be
 * in place before the call that reads them. Lists handed to a query are often filled beforehand,
 * which shows whether the query clears or extends them. Broken preconditions are checked by the
 * exact text of the internal error, so rewording such a condition in the utilities breaks the
 * matching expectation here.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_clkbuf_util_sys.h"
#include "cut_pll_util_sys.h"
#include "pll_fixture.h"

namespace {

using U = CUT_PLL_UTIL;
using ATOMS = std::vector<CDB_ATOM_NODE*>;

// `pll`, `atom`, `in`, `out` and `connect` are inherited. The helpers below only add atoms around
// that one PLL, and each call creates new atoms, even when the name repeats.
class CutPllTopology : public ::testing::Test, public PLL_FIXTURE {
 protected:
  CDB_ATOM_NODE* new_pll(char const* name) { return atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, name); }
  CDB_ATOM_NODE* clkbuf(char const* name) { return atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, name); }
  // A sink for an output that only needs to be connected.
  void load(CDB_ATOM_OTERM* source) { connect(source, in(atom(CDB_ATOM_WYVREL_FF_ENUM, "load"), DB_CLOCK)); }
  // src's clock output 0 into dest's reference clock `inclk`, through a new clock
  // buffer when asked.
  void feed(CDB_ATOM_NODE* src, CDB_ATOM_NODE* dest, unsigned short inclk, bool through_clkbuf,
            unsigned short clock = 0) {
    // `source` is the terminal that finally drives `dest`. With a buffer it moves on to the
    // buffer's output, so the last connect serves both cases.
    CDB_ATOM_OTERM* source = out(src, CLK, clock);
    if (through_clkbuf) {
      CDB_ATOM_NODE* buffer = clkbuf("buffer");
      connect(source, in(buffer, DB_IN_CLK));
      source = out(buffer, CLK);
    }
    connect(source, in(dest, DB_CLOCK, inclk));
  }
  CDB_ATOM_NODE* input_pin(char const* name) {
    CDB_ATOM_NODE* pin = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, name);
    pin->set_bit(CDB_ATOM_BITS_INPUT);
    return pin;
  }
  // A register clocked by the PLL's clock output 0 whose data comes from `source`.
  void clocked_register_from(CDB_ATOM_OTERM* source) {
    // Each call adds another register on the same clock output, so a test that calls this twice
    // gets two data sources behind one clock.
    CDB_ATOM_NODE* reg = atom(CDB_ATOM_WYVREL_FF_ENUM, "reg");
    connect(out(pll, CLK), in(reg, DB_CLOCK));
    connect(source, in(reg, DB_DATA_IN));
  }
  std::list<CDB_ATOM_NODE*> candidates() {
    // Starts empty, so what is returned comes from this one query alone.
    std::list<CDB_ATOM_NODE*> found;
    U::get_pll_clock_out_compensated_input_candidates(out(pll, CLK), &found);
    return found;
  }
};

TEST_F(CutPllTopology, UsedClockOutputsAreTheConnectedOnesInIndexOrder) {
  // Output 2 is connected before output 0, so the expected {0, 2} proves index order and not order
  // of connection.
  load(out(pll, CLK, 2));
  load(out(pll, CLK, 0));
  // Output 1 is asked for but never connected, and must therefore stay out of the list.
  out(pll, CLK, 1);
  // A stale entry with index 9. It would show up in `indexes` if the query appended instead of
  // replacing the contents.
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks{{CLK, 9, nullptr}};
  U::get_used_output_clocks_list(pll, &clocks);
  std::vector<int> indexes;
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks) {
    EXPECT_EQ(clock.port_type, CLK);
    EXPECT_EQ(clock.clock_divider, nullptr);
    indexes.push_back(clock.index);
  }
  EXPECT_EQ(indexes, (std::vector<int>{0, 2}));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_used_output_clocks_list(pll, nullptr)), "clock_list != 0");
}

TEST_F(CutPllTopology, AClockOutputCountsAsUsedThroughItsSerialClockBelowTheirNumber) {
  load(out(pll, DB_OPORT_PLL_SCLKOUT, 1));
  // Serial clock 1 is connected and 1 is below the count 2, so clock output 1 counts as used
  // although nothing is connected to it directly. With the count lowered to 1 further down, the
  // same connection no longer counts.
  EXPECT_TRUE(U::set_int_data(pll, CGA_INT_NUM_OF_SCLKOUT_CLKS, 2));
  EXPECT_TRUE(U::is_output_clock_used(pll, CLK, 1));
  EXPECT_FALSE(U::is_output_clock_used(pll, CLK, 0)) << "its serial clock is not connected";
  EXPECT_FALSE(U::is_output_clock_used(pll, EXTCLK, 1)) << "only clock outputs have serial clocks";
  EXPECT_TRUE(U::set_int_data(pll, CGA_INT_NUM_OF_SCLKOUT_CLKS, 1));
  EXPECT_FALSE(U::is_output_clock_used(pll, CLK, 1)) << "index not below int 127";
}

TEST_F(CutPllTopology, ReferenceClockInputsAreUsedWhenLive) {
  feed(new_pll("up"), pll, 1, false);
  // Input 0 is tied to a constant while input 1 has a real driver, so only input 1 is live.
  in(pll, DB_CLOCK, 0)->set_vcc();
  EXPECT_FALSE(U::is_input_clock_used(pll, 0)) << "tied";
  EXPECT_TRUE(U::is_input_clock_used(pll, 1));
  // Index 1 is accepted and 2 is refused, so this PLL has two reference clocks. An index out of
  // range is an error and not just "unused".
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_input_clock_used(pll, 2)),
            "inclk_index < CUT_PLL_UTIL::get_num_of_inclk(pll)");
}

TEST_F(CutPllTopology, ClockPortNames) {
  EXPECT_STREQ(U::get_clock_port_name(pll, DB_OPORT_PLL_SCLKOUT, 1), "sclkout1");
  // The serial clocks end at index 1. The next index is an error, not a made-up name.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_clock_port_name(pll, DB_OPORT_PLL_SCLKOUT, 2)), "bad index for SCLKOUT");
  EXPECT_STREQ(U::get_clock_port_name(pll, DB_OPORT_PLL_ENABLE1, 0), "enable1");
  EXPECT_STREQ(U::get_clock_port_name(pll, CLK, 3), "clk3");
  EXPECT_STREQ(U::get_clock_port_name(pll, EXTCLK, 1), "extclk1");
}

TEST_F(CutPllTopology, WysiwygPortNamesIndexOnlyWidePorts) {
  // A port wider than one bit gets its index in brackets and must be given one. A single-bit port
  // gets the bare name, whether the index passed is -1, as for enable0, or 0, as for scandata.
  EXPECT_EQ(U::get_output_port_wysiwyg_name(pll, EXTCLK, 2), "extclk[2]");
  EXPECT_EQ(U::get_output_port_wysiwyg_name(pll, DB_OPORT_PLL_ENABLE0, -1), "enable0");
  // -1 stands for "no index", which is ambiguous on a wide port and so is refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_output_port_wysiwyg_name(pll, EXTCLK, -1)), "index != -1");
  EXPECT_EQ(U::get_input_port_wysiwyg_name(pll, DB_CLOCK, 1), "inclk[1]");
  EXPECT_EQ(U::get_input_port_wysiwyg_name(pll, DB_IPORT_PLL_SCAN_DATA, 0), "scandata");
}

TEST_F(CutPllTopology, APllFedByTwoPllsIsCascadedFromBoth) {
  CDB_ATOM_NODE* direct = new_pll("direct");
  CDB_ATOM_NODE* buffered = new_pll("buffered");
  feed(direct, pll, 0, false);
  feed(buffered, pll, 1, true);
  // The list already holds `pll`, so the expected three entries show that the query adds to the
  // caller's list. A caller who reuses a list has to clear it.
  ATOMS upstream{pll};
  EXPECT_TRUE(U::is_pll_cascaded(pll, &upstream));
  EXPECT_EQ(upstream, (ATOMS{pll, direct, buffered})) << "appended, not cleared";
  // The relation has a direction: `direct` feeds `pll`, but nothing feeds `direct`.
  EXPECT_FALSE(U::is_pll_cascaded(direct, &upstream));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_pll_cascaded(clkbuf("b"), &upstream)), "atom->is_pll() || atom->is_hssi_pll()");
}

TEST_F(CutPllTopology, DedicatedCascadePaths) {
  struct CASE {
    char const* what;
    bool src_through_clkbuf;
    bool third_pll_first;  // a third PLL through a clock buffer on reference clock 0
    bool dedicated;
  };
  // In the last case `src` itself is wired directly, yet the answer is false, because a buffered
  // PLL sits on a lower reference clock of the same destination. The inputs of `dest` other than
  // the one `src` drives therefore matter.
  CASE const cases[] = {
      {"direct", false, false, true},
      {"through a clock buffer", true, false, false},
      {"an earlier input through a clock buffer", false, true, false},
  };
  for (CASE const& c : cases) {
    // Fresh PLLs for each case, so that wiring from an earlier case can't change the answer of a
    // later one.
    CDB_ATOM_NODE* dest = new_pll("dest");
    CDB_ATOM_NODE* src = new_pll("src");
    if (c.third_pll_first) feed(new_pll("third"), dest, 0, true);
    // `src` goes to reference clock 1 in each case, which leaves clock 0 free for the third PLL.
    feed(src, dest, 1, c.src_through_clkbuf);
    EXPECT_EQ(U::is_cascaded_through_dedicaded_path(dest, src), c.dedicated) << c.what;
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_cascaded_through_dedicaded_path(pll, nullptr)),
            "dest_atom != 0 && src_atom !=0");
}

TEST_F(CutPllTopology, ADownstreamPllFedByTwoOutputsIsAppendedTwice) {
  CDB_ATOM_NODE* down = new_pll("down");
  CDB_ATOM_NODE* behind_buffer = new_pll("behind");
  // Outputs 0 and 1 both go to `down`, one to each of its reference clocks, and output 2 reaches
  // the other PLL through a buffer. The result has one entry per connection, not per PLL, so a
  // caller who counts PLLs must remove duplicates.
  feed(pll, down, 0, false, 0);
  feed(pll, down, 1, false, 1);
  feed(pll, behind_buffer, 0, true, 2);
  ATOMS downstream;
  EXPECT_TRUE(U::is_used_as_upstream_pll(pll, &downstream));
  EXPECT_EQ(downstream, (ATOMS{down, down, behind_buffer}));
  // Emptied so that the last expectation speaks only of the second call.
  downstream.clear();
  EXPECT_FALSE(U::is_used_as_upstream_pll(down, &downstream));
  EXPECT_TRUE(downstream.empty());
}

TEST_F(CutPllTopology, CompensatedInputsOfANullTerminalAreNone) {
  // Filled beforehand: the list must come back empty even when there is no terminal to search
  // from. Only a missing list is an error.
  std::list<CDB_ATOM_NODE*> pads{pll};
  U::get_pll_clock_out_compensated_inputs(nullptr, DEV_FAMILY_WYVREL, &pads);
  EXPECT_TRUE(pads.empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_pll_clock_out_compensated_inputs(nullptr, DEV_FAMILY_WYVREL, nullptr)),
            "compensated_input_pad_list != NULL");
}

TEST_F(CutPllTopology, CompensationQueriesWithoutACompensateClock) {
  load(out(pll, CLK, 0));
  EXPECT_EQ(U::get_compensated_clkout_oterm(pll), nullptr);
  EXPECT_EQ(U::get_compensated_clkout_global_type(pll), CDB_ATOM_ITERM_GLOBAL_TYPE_NONE);
  // With no compensated output the global type depends on the mode: NONE before this call,
  // NON_GLOBAL_CLOCK after it, with the connections unchanged.
  U::set_pll_mode(pll, CUT_PLL_MODE_NO_COMPENSATION);
  EXPECT_EQ(U::get_compensated_clkout_global_type(pll), CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK);
  // A clock from an ordinary PLL on the reference input doesn't make a compensation path. The
  // query then returns false and leaves both outputs at 7, so callers must not read them after a
  // false result.
  connect(out(new_pll("iq"), CLK), in(pll, DB_IPORT_PLL_REFCLK_IN0));
  int feedback = 7, divider = 7;
  EXPECT_FALSE(U::check_iqtxrxclk_compensation_path(pll, &feedback, &divider));
  EXPECT_EQ(feedback + divider, 14) << "not written";
  std::set<CDB_ATOM_NODE*> dividers;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_hssi_clock_dividers_from_clock_outs(pll, &dividers)),
            "CUT_PLL_UTIL::is_output_counter_in_hssi_clock_divider(pll_atom)");
  EXPECT_FALSE(U::skip_set_pll_compensation_mode_to_lvds_check());
  // The same query changes from false to true with this variable on, so the answer isn't fixed at
  // its first call.
  CFG_TEST_VALUE const skip("cut_skip_set_pll_compensation_mode_to_lvds_check", "on");
  EXPECT_TRUE(U::skip_set_pll_compensation_mode_to_lvds_check());
}

TEST_F(CutPllTopology, RegistersNameThePinsTheirDataComesFrom) {
  CDB_ATOM_NODE* pin = input_pin("pin");
  clocked_register_from(out(pin, DB_COMB_OUT));
  CDB_ATOM_NODE* pad = input_pin("pad");
  // This pin reaches its register through an input buffer. The search goes back through the buffer
  // and names the pad, while the first pin, which feeds its register directly, is named itself.
  CDB_ATOM_NODE* ibuf = atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ibuf");
  connect(out(pad, DB_OPORT_PAD_DATAOUT), in(ibuf, DB_IPORT_IBUF_DATAIN));
  clocked_register_from(out(ibuf, DB_OPORT_BUF_DATAOUT));
  EXPECT_EQ(candidates(), (std::list<CDB_ATOM_NODE*>{pin, pad}));
}

TEST_F(CutPllTopology, CompensatedInputsAreTheCandidatesWhosePinsAreCompensated) {
  CDB_ATOM_NODE* compensated = input_pin("compensated");
  CDB_ATOM_NODE* plain = input_pin("plain");
  // The pin without the flag is connected first, so returning just the first candidate would fail.
  // Both pins are candidates and only the flag set below tells them apart.
  clocked_register_from(out(plain, DB_COMB_OUT));
  clocked_register_from(out(compensated, DB_COMB_OUT));
  EXPECT_TRUE(cga_current_interface()->set_bool_data(compensated, CGA_BOOL_PLL_COMPENSATED, true));
  // The leftover `pll` entry must be gone afterwards, as the result replaces the list.
  std::list<CDB_ATOM_NODE*> pads{pll};
  U::get_pll_clock_out_compensated_inputs(out(pll, CLK), DEV_FAMILY_WYVREL, &pads);
  EXPECT_EQ(pads, (std::list<CDB_ATOM_NODE*>{compensated}));
}

TEST_F(CutPllTopology, ARingOfClockBuffersIsWalkedOnce) {
  CDB_ATOM_NODE* first = clkbuf("first");
  CDB_ATOM_NODE* second = clkbuf("second");
  CDB_ATOM_NODE* pin = input_pin("pin");
  connect(out(pll, CLK), in(first, DB_IN_CLK, 0));
  connect(out(first, CLK), in(second, DB_IN_CLK, 0));
  // Closes the ring: `second` drives `first` again on its other input. A walk that didn't remember
  // the buffers it had visited would go round for ever.
  connect(out(second, CLK), in(first, DB_IN_CLK, 1));
  // The pin hangs off the ring, so it's reached only after passing both buffers, and must be
  // listed once.
  connect(out(second, CLK), in(pin, DB_IN_CLK));
  EXPECT_EQ(candidates(), (std::list<CDB_ATOM_NODE*>{pin}));
}

TEST_F(CutPllTopology, AVcoBypassPllHasOneUsedOutputOnABypassedTestCounter) {
  // Output 1 sits on C1, and C1 has test source 1. The edits to `record` are followed by store()
  // before the first query. A true answer further needs the switch on and exactly one used output.
  record.set_clk_counter(CLK, 1, C1);
  record.counter(C1).test_source = 1;
  store();
  load(out(pll, CLK, 1));
  EXPECT_FALSE(U::is_vco_bypass_gpll(pll)) << "switch off";
  CFG_TEST_VALUE const skip("skip_vco_bypass_hssi_pll_connection_check", "on");
  EXPECT_TRUE(U::is_vco_bypass_gpll(pll));
  // The counter settings stay as they were. The second used output alone turns the answer to
  // false.
  load(out(pll, CLK, 0));
  EXPECT_FALSE(U::is_vco_bypass_gpll(pll)) << "two used outputs";
}

TEST_F(CutPllTopology, RemapLogicCellsNeedAPllType) {
  std::set<CDB_ATOM_NODE*> lcells;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::find_scan_reconfig_remap_lcells_for_this_pll(pll, &lcells)),
            "Unexpected PLL type");
  // The PLL has no valid type, which is why the search above is refused. An atom that isn't a PLL
  // fails earlier, on a different condition.
  EXPECT_EQ(U::get_reconfig_type(pll), CDB_PLL_TYPE_INVALID);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::find_scan_reconfig_remap_lcells_for_this_pll(clkbuf("b"), &lcells)),
            "pll->is_pll()");
}

TEST_F(CutPllTopology, OnlyThePllsScanReconfigurationInputsLeadToRemapCells) {
  EXPECT_TRUE(U::check_scan_reconfig_port(in(pll, DB_IPORT_PLL_SCAN_DATA)));
  EXPECT_TRUE(U::check_scan_reconfig_port(in(pll, DB_IPORT_182)));
  EXPECT_FALSE(U::check_scan_reconfig_port(in(pll, DB_CLOCK)));
  // The restriction applies to inputs of PLLs only, so an input of another kind of atom passes
  // whatever its port.
  EXPECT_TRUE(U::check_scan_reconfig_port(in(clkbuf("b"), DB_IN_CLK)));
}

TEST_F(CutPllTopology, SimpleOutputPaths) {
  CDB_ATOM_NODE* obuf = atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_ITERM* data = in(obuf, DB_IPORT_OBUF_DATAIN);
  // The enable may be absent or tied to VCC, as both leave the buffer driving. A tie to GND makes
  // the path not simple.
  EXPECT_TRUE(U::is_output_path_simple(data)) << "no output enable";
  in(obuf, DB_OUTPUT_ENABLE)->set_vcc();
  EXPECT_TRUE(U::is_output_path_simple(data)) << "output enable tied to VCC";
  in(obuf, DB_OUTPUT_ENABLE)->set_gnd();
  EXPECT_FALSE(U::is_output_path_simple(data)) << "output enable tied to GND";
  // A null terminal gives false here and no internal error, unlike many of the queries above.
  EXPECT_FALSE(U::is_output_path_simple(nullptr));
  EXPECT_FALSE(U::is_output_path_simple(in(clkbuf("b"), DB_IN_CLK)));
}

TEST_F(CutPllTopology, ClockBuffers) {
  CDB_ATOM_NODE* buffer = clkbuf("b");
  EXPECT_TRUE(cga_current_interface()->set_enum_data(buffer, CGA_ENUM_CLOCK_TYPE, CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK));
  EXPECT_EQ(CUT_CLKBUF_UTIL::get_clock_type(buffer), CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK);
  // A clock gate gets past the check that the atom is a clock buffer, but it has no clock type to
  // report, so the result is INVALID and not an error.
  EXPECT_EQ(CUT_CLKBUF_UTIL::get_clock_type(atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate")), CDB_CLKBUF_CLOCK_TYPE_INVALID)
      << "a buffer without the parameter";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CLKBUF_UTIL::get_clock_type(pll)), "clkbuf_atom->is_clkbuf()");
  // Null is an error, but an atom of another kind is simply "not a pure buffer". get_clock_type is
  // stricter and refuses such an atom.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CLKBUF_UTIL::is_pure_clkbuf(nullptr)), "clkbuf != 0");
  EXPECT_FALSE(CUT_CLKBUF_UTIL::is_pure_clkbuf(pll));
}

}  // namespace
