// Single virtual cells on request, their clock input and the clock search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_lcell_util_sys.h"
#include "cut_virtual_io_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "vio_fixture.h"

namespace {

using vio_fixture::DESIGN;
using B = NETLIST_BUILDER;

// Compared together with 0xC, so that the direction is checked too: input cells show 0x4 only and
// output cells 0x8 only.
constexpr std::uint32_t VIRTUAL_FLAGS = 0x4000 | 0x10000000 | 0x4000000;

std::uint32_t flags_of(CDB_ATOM_NODE const* atom) { return atom->get_instance_name()->get_flags().get_bits(); }

TEST(VirtualIoSingle, AnInputCellIsAConstantLowVirtualCell) {
  DESIGN design;
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_DUSKAVEL);
  CDB_ATOM_OTERM* out = facade.create_vio_input(design.ns()->get_name_table()->create_path("a|in"));
  ASSERT_NE(out, nullptr);
  CDB_ATOM_NODE* cell = out->get_atom();
  EXPECT_EQ(cell->get_atom_type(), CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  EXPECT_EQ(out->get_port_type(), DB_COMB_OUT);
  // The output term goes by the requested path itself, without a suffix.
  EXPECT_EQ(out->get_string_hpath(), "a|in");
  EXPECT_TRUE(cell->test_bit(CDB_ATOM_BITS_VIRTUAL_IO));
  EXPECT_EQ(cell->get_lutmask(), 0u);
  EXPECT_EQ(flags_of(cell) & (VIRTUAL_FLAGS | 0xC), VIRTUAL_FLAGS | 0x4);
  // The new cell is outside any netlist, so the caller has to add it, as the next line does.
  EXPECT_EQ(cell->get_parent_netlist(), nullptr);
  design.netlist()->add_node(cell);
}

TEST(VirtualIoSingle, AnOutputCellWiresItsDriverAndTakesNoClock) {
  DESIGN design;
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_DUSKAVEL);
  CDB_ATOM_OTERM* driver = B::out(design.lcell("d"), DB_COMB_OUT);
  CDB_ATOM_NODE* cell = facade.create_vio_output(design.ns()->get_name_table()->create_path("q"), driver);
  design.netlist()->add_node(cell);
  EXPECT_EQ(cell->get_atom_type(), CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  ASSERT_NE(cell->get_input_term_by_type(DB_DATA_C), nullptr);
  EXPECT_EQ(cell->get_input_term_by_type(DB_DATA_C)->get_source(), driver);
  // Input 2 is data C, the port the driver was wired to, so this mask passes the driver through
  // without inversion.
  EXPECT_EQ(cell->get_lutmask(), CDB_LUTMASK::imask(CDB_LUTMASK::max_num_inputs, 2).get_value());
  EXPECT_EQ(flags_of(cell) & (VIRTUAL_FLAGS | 0xC), VIRTUAL_FLAGS | 0x8);
  // Registers are never forced in the virtual-pin families.
  CFG_TEST_VALUE const force("cut_virtual_pin_force_register", "on");
  // A second facade, made while the setting is on, shows that the setting has no effect for this
  // family.
  CUT_VIRTUAL_IO_UTIL forced(DEV_FAMILY_DUSKAVEL);
  // True is returned although no clock term is created, so the result does not prove that a clock
  // was connected.
  EXPECT_TRUE(forced.connect_clock_to_vio(cell, driver));
  EXPECT_EQ(cell->get_input_term_by_type(DB_CLOCK), nullptr);
  EXPECT_EQ(forced.find_clock_for_vio(cell), nullptr);
}

TEST(VirtualIoSingle, CellsNeedAMakeLcellStrategyAndAName) {
  DESIGN design;
  // A valid name and driver are passed to the unsupported family, so that the missing strategy is
  // the only possible cause of the error there.
  HDB_INSTANCE_NAME* name = design.ns()->get_name_table()->create_path("x");
  CDB_ATOM_OTERM* driver = B::out(design.lcell("d"), DB_COMB_OUT);
  CUT_VIRTUAL_IO_UTIL other(DEV_FAMILY_FREYAMO);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(other.create_vio_input(name)), "make_lcell");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(other.create_vio_output(name, driver)), "make_lcell");
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_WYVREL);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.create_vio_input(nullptr)), "iname");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.create_vio_output(name, nullptr)), "oterm");
}

// Atoms whose type has no port map take terms of any port, a clock (port 7) included.
struct FORCED : DESIGN {
  // Members are initialised in the order of their declaration, so the setting is already on when
  // the facade below is constructed. Keep this order.
  CFG_TEST_VALUE force{"cut_virtual_pin_force_register", "on"};
  CUT_VIRTUAL_IO_UTIL facade{DEV_FAMILY_FREYAMO};
  CDB_ATOM_NODE* node(std::string const& path) {
    return build().at_path(netlist()->create_node(CDB_ATOM_WYVREL_MAC_ENUM), path);
  }
  static void link(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to) {
    // The output term is reused once it exists, so several loads of one atom hang on a single
    // output.
    CDB_ATOM_OTERM* out = from->get_output_term_by_type(DB_DATA_OUT);
    if (!out) out = from->create_output_term(DB_DATA_OUT);
    // The present fan-in count serves as the index of the new input, which keeps repeated links
    // apart: the first input of an atom gets 0, the next one 1.
    out->insert_fanout(to->create_input_term(DB_DATA_IN, static_cast<unsigned short>(to->get_number_of_fanin())));
  }
  // Creates a term on each call and looks none up, so a test calls it once for each clock atom and
  // keeps the pointer.
  static CDB_ATOM_OTERM* clock_of(CDB_ATOM_NODE* atom) { return atom->create_output_term(DB_DATA_OUT, 7); }
  static void clock(CDB_ATOM_NODE* atom, CDB_ATOM_OTERM* source) {
    source->insert_fanout(atom->create_input_term(DB_CLOCK));
  }
};

TEST(VirtualIoSingle, AForcedClockInputIsDrivenOrTiedLow) {
  FORCED design;
  CDB_ATOM_NODE* with = design.node("with");
  CDB_ATOM_NODE* without = design.node("without");
  CDB_ATOM_OTERM* clock = FORCED::clock_of(design.node("clk"));
  EXPECT_TRUE(design.facade.connect_clock_to_vio(with, clock));
  // A null clock is accepted and ties the input low, whereas a null cell is an internal error, as
  // the last check shows.
  EXPECT_TRUE(design.facade.connect_clock_to_vio(without, nullptr));
  ASSERT_NE(with->get_input_term_by_type(DB_CLOCK), nullptr);
  EXPECT_EQ(with->get_input_term_by_type(DB_CLOCK)->get_source(), clock);
  ASSERT_NE(without->get_input_term_by_type(DB_CLOCK), nullptr);
  EXPECT_TRUE(without->get_input_term_by_type(DB_CLOCK)->is_logical_gnd());
  // Even when tied low, the input must still be usable as a clock.
  EXPECT_TRUE(without->get_input_term_by_type(DB_CLOCK)->is_used_as(DB_CLOCK));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(design.facade.connect_clock_to_vio(nullptr, clock)), "vio");
}

TEST(VirtualIoSingle, TheSearchFindsTheNearestClockAndCachesItForEveryAtomOnTheWay) {
  FORCED design;
  // vio -> a -> b -> flop, clocked by clk; c feeds a later.
  CDB_ATOM_NODE* vio = design.node("vio");
  CDB_ATOM_NODE* a = design.node("a");
  CDB_ATOM_NODE* b = design.node("b");
  CDB_ATOM_NODE* flop = design.node("flop");
  CDB_ATOM_OTERM* clock = FORCED::clock_of(design.node("clk"));
  FORCED::link(vio, a);
  FORCED::link(a, b);
  FORCED::link(b, flop);
  FORCED::clock(flop, clock);
  // A tied clock input is no clock.
  design.facade.connect_clock_to_vio(vio, nullptr);
  EXPECT_EQ(design.facade.find_clock_for_vio(vio), clock);

  // The flop loses its clock, yet a search reaching a visited atom answers from the cache.
  flop->get_input_term_by_type(DB_CLOCK)->disconnect_from_source();
  CDB_ATOM_NODE* c = design.node("c");
  // c is new and has no cached answer, but its first step leads to a, which the first search
  // visited.
  FORCED::link(c, a);
  EXPECT_EQ(design.facade.find_clock_for_vio(c), clock);
  // An atom on a cycle with no clock anywhere: null, also from the cache.
  CDB_ATOM_NODE* x = design.node("x");
  CDB_ATOM_NODE* y = design.node("y");
  FORCED::link(x, y);
  FORCED::link(y, x);
  // x and y feed each other, so the search ends only if it remembers the atoms it has visited.
  EXPECT_EQ(design.facade.find_clock_for_vio(x), nullptr);
  FORCED::clock(y, clock);
  // The clock was connected after y had been cached as clockless, and null is still returned: one
  // facade does not notice netlist changes made after a search.
  EXPECT_EQ(design.facade.find_clock_for_vio(y), nullptr);
}

TEST(VirtualIoSingle, TheSearchPrefersForwardsAndRunsLongChains) {
  FORCED design;
  CDB_ATOM_OTERM* early = FORCED::clock_of(design.node("early"));
  CDB_ATOM_OTERM* late = FORCED::clock_of(design.node("late"));
  CDB_ATOM_NODE* start = design.node("start");
  CDB_ATOM_NODE* driver = design.node("driver");
  // Puts a clocked atom directly behind the start, so a search that simply took the fewest steps
  // in either direction would answer "early".
  FORCED::link(driver, start);
  FORCED::clock(driver, early);
  // The driver's clock is one step back; the forward chain's end is 200 000 steps on.
  constexpr int LENGTH = 200000;
  std::vector<CDB_ATOM_NODE*> chain{start};
  for (int i = 0; i < LENGTH; ++i) {
    chain.push_back(design.netlist()->create_node(CDB_ATOM_WYVREL_MAC_ENUM));
    // The new node has just been appended, so the last but one is its predecessor; in the first
    // round that is the start atom.
    FORCED::link(chain[chain.size() - 2], chain.back());
  }
  FORCED::clock(chain.back(), late);
  EXPECT_EQ(design.facade.find_clock_for_vio(start), late);
}

TEST(VirtualIoSingle, PortQueries) {
  DESIGN design;
  CDB_ATOM_NODE* obuf = design.netlist()->create_node(CDB_ATOM_WYVREL_IO_OBUF_ENUM);
  CDB_ATOM_NODE* ibuf = design.netlist()->create_node(CDB_ATOM_WYVREL_IO_IBUF_ENUM);
  CDB_ATOM_NODE* lcell = design.lcell("l");
  CDB_ATOM_NODE* ff = design.netlist()->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* pll = design.netlist()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::get_pad_iport_for_vio(obuf), DB_IPORT_OBUF_DATAIN);
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::get_pad_iport_for_vio(ibuf), DB_IPORT_IBUF_DATAIN);
  // The logic cell's answer is data C, the same port that create_vio_output wires its driver to.
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::get_pad_iport_for_vio(lcell), DB_DATA_C);
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::get_pad_iport_for_vio(ff), DB_DATA_IN);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VIRTUAL_IO_UTIL::get_pad_iport_for_vio(pll)),
            "None supported input_port_type found.");
  // Port 10 counts only with its term.
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::get_pad_oport_for_vio(ff), DB_COMB_OUT);
  // Adding the term changes the answer for the same atom from DB_COMB_OUT to DB_REG_OUT, so the
  // query looks at the atom's terms and not just at its type.
  ff->create_output_term(DB_REG_OUT);
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::get_pad_oport_for_vio(ff), DB_REG_OUT);
  EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::get_pad_oport_for_vio(lcell), DB_COMB_OUT);
}

TEST(VirtualIoSingle, AWireInvertsOnlyInTheTwoPrimitivesThatSaySo) {
  struct CASE {
    CDB_WYSIWYG_TYPE primitive;
    bool inverter_mask;
    bool inverted;
  };
  // The same mask reads differently in the two primitives: a plain wire counts as inverted for the
  // first and not for the second, and inverting the mask flips both answers.
  CASE const cases[] = {{CDB_DUSKAVEL_LCELL_COMB_ENUM, false, true},
                        {CDB_DUSKAVEL_LCELL_COMB_ENUM, true, false},
                        {CDB_WYVREL_LCELL_COMB_ENUM, false, false},
                        {CDB_WYVREL_LCELL_COMB_ENUM, true, true}};
  for (CASE const& c : cases) {
    DESIGN design;
    CDB_ATOM_NODE* cell = design.netlist()->create_node(c.primitive);
    // The cell gets one driver and one load, which makes it a wire between two logic cells.
    B::connect(B::out(design.lcell("d"), DB_COMB_OUT), cell->create_input_term(DB_DATA_A));
    B::connect(cell->create_output_term(DB_COMB_OUT), B::in(design.lcell("load"), DB_DATA_A));
    CDB_LUTMASK mask = CDB_LUTMASK::imask(CDB_LUTMASK::max_num_inputs, 0);
    // Input 0 is data A, the one connected above, so inverting it turns the wire's mask into an
    // inverter's.
    if (c.inverter_mask) mask.invert_input(0);
    CUT_LCELL_UTIL::set_lutmask(cell, mask, false);
    EXPECT_EQ(CUT_VIRTUAL_IO_UTIL::is_inverted(cell), c.inverted) << c.primitive;
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VIRTUAL_IO_UTIL::is_inverted(nullptr)), "vio");
}

}  // namespace
