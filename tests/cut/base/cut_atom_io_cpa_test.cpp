/*
 * Builds small netlists of periphery atoms, runs three static collectors of CUT_ATOM_IO on them
 * and compares the collected atoms by name. The lane and serdes collectors start at one atom,
 * follow its clock back to a PLL and from there out to related atoms, appending to a vector whose
 * order is part of the check. The core collector walks data connections forward and backward from
 * a list of start atoms into a hash set, and also reports forbidden transfers on stdout. Fixtures
 * begin with a valid structure, and a test then adds or breaks a few connections. Configuration
 * overrides last only for the scope that declares them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "internal_error_catcher.h"

namespace {

using base_fixture::NETLIST;
using NAMES = std::vector<std::string>;
using ATOMS = std::vector<CDB_ATOM_NODE*>;
using ATOM_SET = KTL_HASH_SET_LITE<CDB_ATOM_NODE*>;

// Any input port of a block that only passes a clock on.
constexpr DB_INPUT_PORT_TYPE CLOCK_IN = DB_IPORT_REFCLK;

// Keeps order and duplicates, since the vector tests check both.
NAMES names_of(ATOMS const& atoms) {
  NAMES texts;
  for (CDB_ATOM_NODE const* atom : atoms) texts.push_back(atom->get_string_hpath());
  return texts;
}

// A hash set has no order to rely on, so the names are sorted; expected lists for the core
// collector must therefore be alphabetical, whatever order the atoms were found in.
NAMES names_of(ATOM_SET const& atoms) {
  NAMES texts;
  for (CDB_ATOM_NODE const* atom : atoms) texts.push_back(atom->get_string_hpath());
  std::sort(texts.begin(), texts.end());
  return texts;
}

class PERIPHERY : public NETLIST {
 public:
  // Repeating an output adds another fan-out, but feeding an input that already has a source moves
  // it to the new one. Tests use this to swap a clock source, and pick a spare input port when the
  // old connection has to stay. The index selects one line of a bus output.
  void feed(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out_port, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE in_port,
            unsigned short out_index = 0) {
    connect(out(from, out_port, out_index), in(to, in_port));
  }
  CDB_ATOM_NODE* pll(std::string const& name, CDB_ATOM_TYPE type = CDB_ATOM_WYVREL_IOPLL_ENUM) {
    return atom(type, name);
  }
  CDB_ATOM_NODE* refclk(std::string const& name) { return atom(CDB_ATOM_WYVREL_REFCLK_INPUT_ENUM, name); }
  // With a null clocked_by the clock input stays unconnected. Such a lane can be a target, or a
  // start for the core collector, but the lane collector raises an error when started on it.
  CDB_ATOM_NODE* lane(std::string const& name, CDB_ATOM_NODE* clocked_by) {
    CDB_ATOM_NODE* lane = atom(CDB_ATOM_WYVREL_IO_12_LANE_ENUM, name);
    if (clocked_by) feed(clocked_by, DB_DATA_OUT, lane, DB_IPORT_VCO_IN);
    return lane;
  }
  // A tile controller behind a PLL that the reference clock clocks.
  CDB_ATOM_NODE* tile_ctrl_behind(CDB_ATOM_NODE* ref_clk, std::string const& name) {
    // The PLL in between is named after the controller, "t_pll" for "t", and is not returned; it
    // should never turn up in a collected list.
    CDB_ATOM_NODE* pll2 = pll(name + "_pll");
    feed(ref_clk, DB_OPORT_REFCLK_CLKOUT, pll2, DB_IPORT_IOPLL_REFCLK_IN);
    CDB_ATOM_NODE* tile_ctrl = atom(CDB_ATOM_WYVREL_TILE_CTRL_ENUM, name);
    feed(pll2, DB_OPORT_IOPLL_TILE_CTRL_OUT, tile_ctrl, CLOCK_IN);
    return tile_ctrl;
  }
};

// Each case breaks a fresh fixture's periphery structure; collecting then raises the text.
template <class NET>
struct BREAK_CASE {
  char const* name;
  // A plain function pointer, so the lambdas given here cannot capture and must reach everything
  // through the fixture.
  void (*breaks)(NET&);
  std::string text;
};
// NET has to be named in the call, as it cannot be deduced from nested braces. It must be
// default-constructible and have a collect() that can be called without arguments.
template <class NET>
void expect_internal_errors(std::initializer_list<BREAK_CASE<NET>> cases) {
  for (BREAK_CASE<NET> const& c : cases) {
    SCOPED_TRACE(c.name);
    NET net;
    c.breaks(net);
    // The whole text is compared, and it is the collector's condition word for word, local
    // variable names included, so renaming one there breaks a case here.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(net.collect()), c.text);
  }
}

// Lane l1 on PLL p1, whose reference clock k0 cascades on its first cascade
// output, index 1, to k1, which clocks the PLL of tile controller t; t feeds
// lane l2 on its second lane output.
struct LANE_NET {
  LANE_NET() {
    p1 = net.pll("p1");
    l1 = net.lane("l1", p1);
    k0 = net.refclk("k0");
    net.feed(k0, DB_OPORT_REFCLK_CLKOUT, p1, DB_IPORT_IOPLL_REFCLK_IN);
    k1 = net.refclk("k1");
    // Index 1 rather than 0, so a collector that looked only at the first line of the cascade bus
    // would miss k1.
    net.feed(k0, DB_OPORT_REFCLK_CASCADE_UP, k1, CLOCK_IN, 1);
    t = net.tile_ctrl_behind(k1, "t");
    l2 = net.lane("l2", nullptr);
    net.feed(t, DB_OPORT_TILE_CTRL_LANE_1, l2, CLOCK_IN);
  }
  // The vector is taken by value, so one fixture can collect repeatedly without earlier results
  // piling up. Passing atoms in simulates a vector the caller has already filled.
  NAMES collect(ATOMS atoms = {}) {
    EXPECT_TRUE(CUT_ATOM_IO::add_periphery_lane_tc_atoms_for_cpa_analysis(l1, &atoms));
    return names_of(atoms);
  }

  PERIPHERY net;
  CDB_ATOM_NODE *p1, *l1, *k0, *k1, *t, *l2;
};

TEST(LaneCollector, CascadedReferenceClockGivesItsTileControllerAndTheLaneItFeeds) {
  LANE_NET f;
  // Path: l1 to p1, back to k0, cascade to k1, then t_pll, t and l2. The start lane itself comes
  // first. The parentheses keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(f.collect(), (NAMES{"l1", "t", "l2"}));
}

TEST(LaneCollector, BothCascadeDirectionsAreWalkedUpFirstPassingOverReferenceClocksWithoutAPll) {
  LANE_NET f;
  // k2 drives no PLL, so it contributes nothing, yet the walk goes on through it to k3. An
  // unconnected clock output is fine here; one that feeds something other than a PLL is an error.
  CDB_ATOM_NODE* k2 = f.net.refclk("k2");
  f.net.feed(f.k1, DB_OPORT_REFCLK_CASCADE_UP, k2, CLOCK_IN);
  CDB_ATOM_NODE* k3 = f.net.refclk("k3");
  f.net.feed(k2, DB_OPORT_REFCLK_CASCADE_UP, k3, CLOCK_IN);
  f.net.tile_ctrl_behind(k3, "t3");
  CDB_ATOM_NODE* down = f.net.refclk("down");
  f.net.feed(f.k0, DB_OPORT_REFCLK_CASCADE_DOWN, down, CLOCK_IN);
  f.net.tile_ctrl_behind(down, "t_down");
  // Up gives t (k1) and t3 (k3), then down gives t_down. Lanes are added after all controllers, so
  // l2 comes last although t was found first.
  EXPECT_EQ(f.collect(), (NAMES{"l1", "t", "t3", "t_down", "l2"}));
}

TEST(LaneCollector, CascadeCycleEndsAtAReferenceClockMetBefore) {
  LANE_NET f;
  CDB_ATOM_NODE* k2 = f.net.refclk("k2");
  f.net.feed(f.k1, DB_OPORT_REFCLK_CASCADE_UP, k2, CLOCK_IN);
  // k1 already takes k0's clock on CLOCK_IN, so the way back enters by another port; reusing
  // CLOCK_IN would cut k1 off from k0.
  f.net.feed(k2, DB_OPORT_REFCLK_CASCADE_UP, f.k1,
             DB_IPORT_FBCLK);  // k1 -> k2 -> k1
  f.net.feed(f.k1, DB_OPORT_REFCLK_CASCADE_DOWN, f.k0, CLOCK_IN);
  f.net.feed(f.k0, DB_OPORT_REFCLK_CASCADE_DOWN, f.k1,
             DB_IPORT_PLL_RESET);  // k0 -> k1 -> k0
  // Up goes k0, k1, k2 and stops at k1; down goes k0, k1 and stops at k0. Each direction passes k1
  // once, so t is collected twice and l2 once for each t: duplicates are kept.
  EXPECT_EQ(f.collect(), (NAMES{"l1", "t", "t", "l2", "l2"}));
}

TEST(LaneCollector, AtomsAlreadyInTheVectorAreScannedAndAppendedLanesAreNot) {
  LANE_NET f;
  CDB_ATOM_NODE* t_before = f.net.atom(CDB_ATOM_KESTRAMO_TILE_CTRL_ENUM, "t_before");
  // Enters l2 by a spare port so that t keeps feeding it as well, which is why l2 is expected
  // twice.
  f.net.feed(t_before, DB_OPORT_TILE_CTRL_LANE_3, f.l2, DB_IPORT_FBCLK);
  f.net.feed(t_before, DB_OPORT_TILE_CTRL_LANE_0, f.net.atom(CDB_ATOM_KESTRAMO_IO_12_LANE_ENUM, "l3"), CLOCK_IN);
  CDB_ATOM_NODE* l4 = f.net.lane("l4", nullptr);
  f.net.feed(f.l2, DB_OPORT_TILE_CTRL_LANE_0, l4,
             CLOCK_IN);  // l2 is appended, so not scanned
  // The caller's atoms stay in front. Controllers are scanned in vector order and their outputs in
  // port order: t_before gives l3 (output 0) before l2 (output 3), then t gives l2 again. l4 is
  // absent.
  EXPECT_EQ(f.collect({t_before}), (NAMES{"t_before", "l1", "t", "l3", "l2", "l2"}));
}

TEST(LaneCollector, ReferenceClockMissingUnconnectedOrConstantIsAcceptedUnlessSwitchedOff) {
  LANE_NET f;
  CDB_ATOM_ITERM* ref_clk_in = NETLIST::in(f.p1, DB_IPORT_IOPLL_REFCLK_IN);
  for (char const* state : {"unconnected", "constant"}) {
    SCOPED_TRACE(state);
    // Also runs in the second pass, where the input is already disconnected, before it is tied to
    // a constant.
    ref_clk_in->disconnect_from_source();
    if (std::string(state) == "constant") ref_clk_in->set_vcc();
    EXPECT_EQ(f.collect(), (NAMES{"l1"}));
    // Declared after the accepting check and gone at the end of the pass, so the next state is
    // again tried first with cascading allowed.
    CFG_TEST_VALUE const off("a2t_allow_cascaded_pll_in_cpa_compensation", "off");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(f.collect()),
              "cut_is_connected(ref_clk_iterm) && !ref_clk_iterm->is_vcc_or_gnd() || "
              "s_a2t_allow_cascaded_pll_in_cpa_compensation");
  }
}

TEST(LaneCollector, ReferenceClockFromAnotherKindOfAtomGivesNoTileControllers) {
  LANE_NET f;
  CDB_ATOM_NODE* cell = f.net.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  // This takes p1's reference input away from k0. A foreign source here just ends the search,
  // while a foreign source on the lane's own clock is an error.
  f.net.feed(cell, DB_COMB_OUT, f.p1, DB_IPORT_IOPLL_REFCLK_IN);
  EXPECT_EQ(f.collect(), (NAMES{"l1"}));
}

TEST(LaneCollector, BrokenPeripheryStructuresAreInternalErrors) {
  expect_internal_errors<LANE_NET>({
      {"lane clock unconnected", [](LANE_NET& f) { NETLIST::in(f.l1, DB_IPORT_VCO_IN)->disconnect_from_source(); },
       "cut_is_connected(vco_in_iterm) && !vco_in_iterm->is_vcc_or_gnd()"},
      {"lane clock not from a PLL",
       [](LANE_NET& f) {
         f.net.feed(f.net.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell"), DB_COMB_OUT, f.l1, DB_IPORT_VCO_IN);
       },
       "iopll_atom->get_atom_type() == CDB_ATOM_WYVREL_IOPLL_ENUM || "
       "iopll_atom->get_atom_type() == CDB_ATOM_KESTRAMO_IOPLL_ENUM"},
      {"cascaded clock feeds no PLL",
       [](LANE_NET& f) {
         // The existing fan-out has to go first, or t_pll would still hang on k1's clock output
         // beside the cell.
         NETLIST::out(f.k1, DB_OPORT_REFCLK_CLKOUT)->disconnect_all_fanouts();
         f.net.feed(f.k1, DB_OPORT_REFCLK_CLKOUT, f.net.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell"), CLOCK_IN);
       },
       "iopll_atom2->get_atom_type() == CDB_ATOM_WYVREL_IOPLL_ENUM || "
       "iopll_atom2->get_atom_type() == CDB_ATOM_KESTRAMO_IOPLL_ENUM"},
      {"cascaded PLL without tile-controller output",
       [](LANE_NET& f) { NETLIST::in(f.t, CLOCK_IN)->disconnect_from_source(); }, "cut_is_connected(iopll_oterm)"},
      {"tile-controller output feeds another kind",
       [](LANE_NET& f) { f.net.feed(f.t, DB_OPORT_TILE_CTRL_LANE_2, f.net.refclk("k9"), CLOCK_IN); },
       "atom_type == CDB_ATOM_WYVREL_IO_12_LANE_ENUM || atom_type == CDB_ATOM_KESTRAMO_IO_12_LANE_ENUM"},
  });
}

// Channel c on PLL p, whose load-enable output of index 1 feeds load-enable
// source g driving channels s1 and s2.
struct SERDES_NET {
  SERDES_NET() {
    p = net.pll("p");
    c = net.atom(CDB_ATOM_WYVREL_IO_SERDES_DPA_ENUM, "c");
    net.feed(p, DB_DATA_OUT, c, DB_IPORT_VCO_IN);
    g = net.atom(CDB_ATOM_WYVREL_LVDS_CLOCK_TREE_ENUM, "g");
    // Index 1 leaves index 0 free for the test that checks the order of sources.
    net.feed(p, DB_OPORT_IOPLL_LOADEN_OUT, g, CLOCK_IN, 1);
    for (char const* name : {"s1", "s2"})
      net.feed(g, DB_OPORT_LOADEN_OUT, net.atom(CDB_ATOM_WYVREL_IO_SERDES_DPA_ENUM, name), CLOCK_IN);
  }
  // The start channel c is not added for its own sake, unlike the start lane in LANE_NET; it
  // appears only if a load-enable source drives it.
  NAMES collect() {
    ATOMS atoms;
    CUT_ATOM_IO::add_periphery_serdes_atoms_for_cpa_analysis(c, &atoms);
    return names_of(atoms);
  }

  PERIPHERY net;
  CDB_ATOM_NODE *p, *c, *g;
};

TEST(SerdesCollector, ChannelsOfTheLoadEnableSourcesInIndexOrderOtherFanoutsPassedOver) {
  SERDES_NET f;
  EXPECT_EQ(f.collect(), (NAMES{"s1", "s2"}));
  CDB_ATOM_NODE* g0 = f.net.atom(CDB_ATOM_WYVREL_LVDS_CLOCK_TREE_ENUM, "g0");
  f.net.feed(f.p, DB_OPORT_IOPLL_LOADEN_OUT, f.net.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell"), CLOCK_IN);
  // g0 is connected after g but on index 0, so its channel comes first: c, then s1 and s2. The
  // cell on the same output is no load-enable source and is skipped without an error.
  f.net.feed(f.p, DB_OPORT_IOPLL_LOADEN_OUT, g0, CLOCK_IN);
  f.net.feed(g0, DB_OPORT_LOADEN_OUT, f.c, CLOCK_IN);
  EXPECT_EQ(f.collect(), (NAMES{"c", "s1", "s2"}));
}

TEST(SerdesCollector, BrokenPeripheryStructuresAreInternalErrors) {
  expect_internal_errors<SERDES_NET>({
      {"channel clock unconnected", [](SERDES_NET& f) { NETLIST::in(f.c, DB_IPORT_VCO_IN)->disconnect_from_source(); },
       "cut_is_connected(vco_in_iterm)"},
      {"channel on the other family's PLL",
       [](SERDES_NET& f) {
         // Stricter than the lane collector, whose condition accepts the PLLs of both families.
         f.net.feed(f.net.pll("p101", CDB_ATOM_KESTRAMO_IOPLL_ENUM), DB_DATA_OUT, f.c, DB_IPORT_VCO_IN);
       },
       "iopll_atom->get_atom_type() == CDB_ATOM_WYVREL_IOPLL_ENUM"},
      {"load-enable source without output",
       [](SERDES_NET& f) { NETLIST::out(f.g, DB_OPORT_LOADEN_OUT)->disconnect_all_fanouts(); },
       "cut_is_connected(loaden_oterm)"},
      {"load enable feeds another kind",
       [](SERDES_NET& f) { f.net.feed(f.g, DB_OPORT_LOADEN_OUT, f.net.refclk("k"), CLOCK_IN); },
       "atom_type == CDB_ATOM_WYVREL_IO_SERDES_DPA_ENUM"},
  });
}

// What one run of the core collector shows: its return value, false once a transfer was reported,
// the sorted names in the set, and the messages it printed.
struct CORE_RESULT {
  bool clean;
  NAMES collected;
  std::string posted;
};

// The messages go to stdout, so the capture must surround the call. The set comes from the caller,
// so a test can fill it beforehand; the names cover that content too.
CORE_RESULT collect_core(ATOMS const& start, ATOM_SET* core) {
  testing::internal::CaptureStdout();
  bool const clean = CUT_ATOM_IO::add_core_atoms_for_cpa_analysis(start, core);
  std::string const posted = testing::internal::GetCapturedStdout();
  return {clean, names_of(*core), posted};
}

CORE_RESULT collect_core(ATOMS const& start) {
  ATOM_SET core;
  return collect_core(start, &core);
}

class CoreCollector : public testing::Test {
 protected:
  CDB_ATOM_NODE* add(CDB_ATOM_TYPE type, std::string const& name) { return net.atom(type, name); }
  PERIPHERY net;
  // Must stay below net: members are initialized in declaration order, and this initializer calls
  // net. The lane has no clock, which the core collector does not mind.
  CDB_ATOM_NODE* lane = net.lane("lane", nullptr);
};

TEST_F(CoreCollector, BlockBehindALogicCellIsReportedWithTheCellAndCollected) {
  CDB_ATOM_NODE* cell = add(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  net.feed(lane, DB_DATA_OUT, cell, DB_DATA_A);
  net.feed(cell, DB_COMB_OUT, add(CDB_ATOM_WYVREL_MAC_ENUM, "dsp"), DB_DATA_A);
  CORE_RESULT const result = collect_core({lane});
  // An error does not stop the collection: the run is not clean, but dsp is in the set all the
  // same.
  EXPECT_FALSE(result.clean);
  EXPECT_EQ(result.collected, (NAMES{"dsp"}));
  EXPECT_EQ(result.posted,
            "Error (19433): Transfer between periphery and DSP or RAM (dsp) through logic cell (cell) will make "
            "timing transfer impossible.\n");
}

TEST_F(CoreCollector, BlockNextToThePeripheryIsReportedInBothDirectionsUnlessAllowed) {
  net.feed(lane, DB_DATA_OUT, add(CDB_ATOM_WYVREL_RAM_ENUM, "ram"), DB_DATA_A);
  net.feed(add(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp"), DB_DATA_OUT, lane, DB_DATA_A);
  CORE_RESULT const reported = collect_core({lane});
  EXPECT_FALSE(reported.clean);
  EXPECT_EQ(reported.collected, (NAMES{"fp", "ram"}));
  // The forward pass reports first, hence ram before fp, the reverse of the sorted names above. In
  // both directions the message names the periphery atom first.
  EXPECT_EQ(reported.posted,
            "Error (19432): Transfer between periphery (lane) and DSP or RAM (ram) will make timing transfer "
            "impossible.\n"
            "Error (19432): Transfer between periphery (lane) and DSP or RAM (fp) will make timing transfer "
            "impossible.\n");
  // Allowing the blocks silences the errors and makes the run clean; what is collected stays the
  // same.
  CFG_TEST_VALUE const allowed("a2t_allow_ram_dsp_in_cpa_compensation", "on");
  CORE_RESULT const admitted = collect_core({lane});
  EXPECT_TRUE(admitted.clean);
  EXPECT_EQ(admitted.collected, (NAMES{"fp", "ram"}));
  EXPECT_EQ(admitted.posted, "");
}

TEST_F(CoreCollector, RegistersByTypeAndDirection) {
  // The flags say whether a register is collected when the lane drives it and when it drives the
  // lane. CDB_ATOM_KESTRAMO_FF_IO_IN_ENUM, for one, counts only when driven.
  // CDB_ATOM_KESTRAMO_MAC_ENUM is neither collected nor reported, unlike the WYVREL block in the
  // tests above.
  struct CASE {
    CDB_ATOM_TYPE type;
    bool driven_collected;
    bool driving_collected;
  };
  CASE const cases[] = {
      {CDB_ATOM_WYVREL_FF_ENUM, true, true},          {CDB_ATOM_WYVREL_FF_IO_OCT_ENUM, true, true},
      {CDB_ATOM_WYVREL_LUTRAM_ENUM, true, true},      {CDB_ATOM_KESTRAMO_FF_ENUM, true, true},
      {CDB_ATOM_KESTRAMO_FF_IO_IN_ENUM, true, false}, {CDB_ATOM_KESTRAMO_FF_IO_OCT_ENUM, true, false},
      {CDB_ATOM_DUSKAVEL_FF_ENUM, false, false},      {CDB_ATOM_KESTRAMO_MAC_ENUM, false, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    PERIPHERY local;
    CDB_ATOM_NODE* start = local.lane("lane", nullptr);
    local.feed(start, DB_DATA_OUT, local.atom(c.type, "driven"), DB_DATA_IN);
    local.feed(local.atom(c.type, "driving"), DB_DATA_OUT, start, DB_DATA_IN);
    // Filled in alphabetical order, "driven" before "driving", to match the sorted result.
    NAMES expected;
    if (c.driven_collected) expected.push_back("driven");
    if (c.driving_collected) expected.push_back("driving");
    CORE_RESULT const result = collect_core({start});
    EXPECT_TRUE(result.clean);
    EXPECT_EQ(result.collected, expected);
    EXPECT_EQ(result.posted, "");
  }
}

TEST_F(CoreCollector, LogicCellsAreLookedThroughOnceAndNotCollected) {
  CDB_ATOM_NODE* a = add(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "a");
  CDB_ATOM_NODE* b = add(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "b");
  net.feed(lane, DB_DATA_OUT, a, DB_DATA_A);
  net.feed(a, DB_COMB_OUT, b, DB_DATA_A);
  net.feed(b, DB_COMB_OUT, a, DB_DATA_B);  // a ring of cells
  net.feed(b, DB_COMB_OUT, add(CDB_ATOM_WYVREL_FF_ENUM, "q"), DB_DATA_IN);
  CDB_ATOM_NODE* back = add(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "back");
  net.feed(back, DB_COMB_OUT, lane, DB_DATA_IN);
  net.feed(add(CDB_ATOM_WYVREL_FF_ENUM, "r"), DB_DATA_OUT, back, DB_DATA_A);
  // The forward pass meets back before the backward pass needs it to reach r. If both passes
  // shared one record of visited cells, r would be lost.
  net.feed(lane, DB_DATA_OUT, back, DB_DATA_B);  // back is reached forward too
  CDB_ATOM_NODE* kestramo_dsp = add(CDB_ATOM_KESTRAMO_FP_MAC_ENUM, "kdsp");
  net.feed(lane, DB_DATA_OUT, kestramo_dsp, DB_DATA_A);
  // This block is neither collected, reported nor looked through, so the register behind it must
  // not appear.
  net.feed(kestramo_dsp, DB_DATA_OUT, add(CDB_ATOM_WYVREL_FF_ENUM, "beyond_kdsp"), DB_DATA_IN);
  CORE_RESULT const result = collect_core({lane});
  EXPECT_TRUE(result.clean);
  EXPECT_EQ(result.collected, (NAMES{"q", "r"}));
}

TEST_F(CoreCollector, UnfollowedOutputsHideWhatTheyDriveFromTheForwardPassOnly) {
  for (DB_OUTPUT_PORT_TYPE usage : {DB_OPORT_15210, DB_OPORT_21176, DB_OPORT_17211}) {
    SCOPED_TRACE(static_cast<int>(usage));
    PERIPHERY local;
    CDB_ATOM_NODE* start = local.lane("lane", nullptr);
    CDB_ATOM_NODE* reg = local.atom(CDB_ATOM_WYVREL_FF_ENUM, "reg");
    local.feed(start, DB_DATA_OUT, reg, DB_DATA_IN);
    NETLIST::out(start, DB_DATA_OUT)->set_usage_as(usage);
    // With the output marked, the forward pass skips it and reg stays hidden. Once reg also drives
    // the lane, the backward pass finds it, as the mark does not matter there.
    EXPECT_EQ(collect_core({start}).collected, NAMES{});
    local.feed(reg, DB_DATA_OUT, start, DB_DATA_IN);
    EXPECT_EQ(collect_core({start}).collected, NAMES{"reg"});
  }
  // A register reached from the core clock output is not collected, while the one on the data
  // output is.
  net.feed(lane, DB_OPORT_CORE_CLK_OUT, add(CDB_ATOM_WYVREL_FF_ENUM, "clocked"), DB_CLOCK0);
  net.feed(lane, DB_DATA_OUT, add(CDB_ATOM_WYVREL_FF_ENUM, "data"), DB_DATA_IN);
  EXPECT_EQ(collect_core({lane}).collected, NAMES{"data"});
}

TEST_F(CoreCollector, EmptyStartLeavesTheSetAloneAndStartAtomsAreNotCollected) {
  ATOM_SET core;
  // Put in beforehand to show that a run with no start atoms neither clears the set nor adds to
  // it, and still counts as clean.
  core.insert(lane);
  CORE_RESULT const empty = collect_core({}, &core);
  EXPECT_TRUE(empty.clean);
  EXPECT_EQ(empty.collected, NAMES{"lane"});
  CDB_ATOM_NODE* other = net.lane("other", nullptr);
  net.feed(lane, DB_DATA_OUT, other, DB_DATA_IN);
  // The two lanes are connected to each other, so each is met while walking from the other, but
  // start atoms stay out of the result.
  EXPECT_EQ(collect_core({lane, other}).collected, NAMES{});
}

}  // namespace
