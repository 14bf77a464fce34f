/*
 * Follows a PLL's clock output through buffers to what it drives and checks how the destinations
 * are sorted into core, dedicated pins and other pins. The tests wire a small netlist with the
 * fixture's helpers, then query either the PLL output or a clock buffer directly. The PLL query
 * resets its results first, while the clock buffer query adds to the lists it is given. Further
 * tests cover tap counts, the order of clock dividers and the data reported for an output pad.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "cut_pll_computation_util_impl.h"
#include "delegating_store.h"
#include "pll_fixture.h"

namespace {

using ATOMS = std::list<CDB_ATOM_NODE*>;

// Output clock 0 of the fixture PLL and what it drives: registers, output pins behind
// output buffers, clock buffers and pseudo-differential outputs.
class CutPllOutputs : public ::testing::Test, public PLL_FIXTURE {
 protected:
  // The flag starts as true for the same reason as the lists start filled: a false in the result
  // has to be written by the call.
  struct DESTINATIONS {
    bool core = true;
    ATOMS dedicated{nullptr}, pins{nullptr};  // filled, to show that they are emptied
  };
  DESTINATIONS destinations() {
    DESTINATIONS found;
    impl.get_output_destination_types(pll, CLK, 0, &found.core, &found.dedicated, &found.pins);
    return found;
  }
  // Uses EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
  // function that returns a pointer.
  CDB_ATOM_NODE* clkbuf(int clock_type) {
    CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "clkbuf");
    EXPECT_TRUE(cga_current_interface()->set_enum_data(buffer, CGA_ENUM_CLOCK_TYPE, clock_type));
    return buffer;
  }
  // The clock output of a PLL or clock buffer.
  static CDB_ATOM_OTERM* clock_of(CDB_ATOM_NODE* source) { return out(source, CLK); }
  // The input index lets a buffer take a second source, which a ring needs when input 0 already
  // belongs to the PLL.
  static void into_clkbuf(CDB_ATOM_OTERM* source, CDB_ATOM_NODE* buffer, unsigned short input = 0) {
    connect(source, in(buffer, DB_IN_CLK, input));
  }
  void into_register(CDB_ATOM_OTERM* source) { connect(source, in(atom(CDB_ATOM_WYVREL_FF_ENUM, "reg"), DB_CLOCK)); }
  // An output buffer fed by the source, and the pad it drives.
  CDB_ATOM_NODE* obuf_pad(CDB_ATOM_OTERM* source) {
    CDB_ATOM_NODE* obuf = atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
    connect(source, in(obuf, DB_IPORT_OBUF_DATAIN));
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
    connect(out(obuf, DB_OPORT_BUF_DATAOUT), in(pad, DB_DATA_IN));
    return pad;
  }

  CUT_PLL_COMPUTATION_UTIL_IMPL impl{DEV_FAMILY_WYVREL};
};

TEST_F(CutPllOutputs, TapCountsAreHighPlusLowAndOneInBypass) {
  // The two old values must be replaced, not extended; a PLL without used outputs still yields one
  // tap.
  std::vector<int> taps{7, 7};
  impl.get_tap_counts(pll, &record, nullptr, taps);
  EXPECT_EQ(taps, (std::vector<int>{1})) << "no used output";
  // Connecting the outputs is what makes them count as used. Output 0 then gives 3 + 2 = 5, and
  // output 1 gives 1 because its counter is in bypass, whatever its 7 + 7 says.
  for (unsigned short i = 0; i < 2; ++i) into_register(out(pll, CLK, i));
  record.set_clk_counter(CLK, 0, C2);
  set_counter(C2, 1, 3, 2);
  record.set_clk_counter(CLK, 1, C1);
  set_counter(C1, 0, 7, 7);
  impl.get_tap_counts(pll, &record, nullptr, taps);
  EXPECT_EQ(taps, (std::vector<int>{5, 1}));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_tap_counts(nullptr, &record, nullptr, taps)), "pll_atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_tap_counts_from_hssi_clock_dividers(pll, taps)),
            "CUT_PLL_UTIL::is_output_counter_in_hssi_clock_divider(pll_atom)");
}

// A store in which every atom has the divider's tap count: its id.
class TAP_COUNT_STORE : public DELEGATING_STORE {
 public:
  // Installs itself as the current interface and keeps the one it displaces, which the destructor
  // puts back. Objects of this type must therefore be destroyed in reverse order of creation, and
  // none may outlive the interface it replaced.
  TAP_COUNT_STORE() : m_previous(cga_set_current_interface(this)) {}
  ~TAP_COUNT_STORE() override { cga_set_current_interface(m_previous); }
  using DELEGATING_STORE::get_uint_data;
  // Answers this one query itself and forwards the others, so the rest of the netlist behaves as
  // before. The using-declaration above keeps the base's other overloads from being hidden by this
  // override.
  bool get_uint_data(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id, unsigned* value) const override {
    if (id != CGA_UINT_CLOCK_DIVIDER_TAP_COUNT) return DELEGATING_STORE::get_uint_data(atom, id, value);
    *value = atom->get_id();
    return true;
  }

 private:
  CGA_INTERFACE* m_previous;
};

// A set of pointers is ordered by address, which can change from run to run, so the function has
// to sort by id to give a repeatable order. With the store in place the tap count equals the id,
// which shows that the count was read from the very divider passed in.
TEST_F(CutPllOutputs, ClockDividersGoInAtomIdOrder) {
  std::set<CDB_ATOM_NODE*> dividers;
  for (int i = 0; i < 6; ++i) dividers.insert(atom(CDB_ATOM_WYVREL_FF_ENUM, "divider"));
  std::vector<CDB_ATOM_NODE*> const ordered = cut_pll_clock_dividers_in_id_order(dividers);
  ASSERT_EQ(ordered.size(), dividers.size());
  for (std::size_t i = 1; i < ordered.size(); ++i) EXPECT_LT(ordered[i - 1]->get_id(), ordered[i]->get_id());
  TAP_COUNT_STORE const store;
  EXPECT_EQ(impl.get_tap_count_from_hssi_clock_divider(ordered.front()), ordered.front()->get_id());
}

TEST_F(CutPllOutputs, AnUnconnectedOutputHasNoDestinations) {
  DESTINATIONS const found = destinations();
  EXPECT_FALSE(found.core);
  EXPECT_TRUE(found.dedicated.empty());
  EXPECT_TRUE(found.pins.empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_output_destination_types(nullptr, CLK, 0, nullptr, nullptr, nullptr)),
            "pll_atom != 0");
}

TEST_F(CutPllOutputs, AnOutputBufferCountsAsItsPad) {
  CDB_ATOM_NODE* pad = obuf_pad(clock_of(pll));
  DESTINATIONS found = destinations();
  EXPECT_FALSE(found.core);
  // The list holds the pad behind the output buffer, not the buffer.
  EXPECT_EQ(found.pins, (ATOMS{pad}));
  into_register(clock_of(pll));
  found = destinations();
  EXPECT_TRUE(found.core);
  EXPECT_EQ(found.pins, (ATOMS{pad}));
  // The register is still connected and had set the flag, so this connection must take it back.
  connect(clock_of(pll), in(atom(CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM, "refclk"), DB_CLOCK));
  EXPECT_FALSE(destinations().core) << "a later transceiver reference clock divider clears it";
}

// An automatic buffer says nothing about the core by itself: with two pads behind it the flag
// stays false, and one register turns it true.
TEST_F(CutPllOutputs, AnAutomaticClockBufferReachesTheCoreOnlyThroughANonPin) {
  CDB_ATOM_NODE* buffer = clkbuf(CDB_CLKBUF_CLOCK_TYPE_AUTO);
  into_clkbuf(clock_of(pll), buffer);
  CDB_ATOM_NODE* first = obuf_pad(clock_of(buffer));
  CDB_ATOM_NODE* second = obuf_pad(clock_of(buffer));
  DESTINATIONS found = destinations();
  EXPECT_FALSE(found.core);
  EXPECT_EQ(found.pins, (ATOMS{first, second}));
  EXPECT_TRUE(found.dedicated.empty());
  into_register(clock_of(buffer));
  EXPECT_TRUE(destinations().core);
}

// Global, regional and periphery clocks count as core even though a pad is all they feed here. A
// non-global clock makes its pad dedicated instead. The pad already in the list survives, and the
// order differs: dedicated pads go in front of it, others behind it.
TEST_F(CutPllOutputs, ClockTypesDecideCoreAndDedicatedPins) {
  struct CASE {
    int clock_type;
    bool core, dedicated;
  };
  CASE const cases[] = {{CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK, true, false},
                        {CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK, true, false},
                        {CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK, false, true},
                        {CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK, true, false}};
  CDB_ATOM_NODE* earlier = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "earlier");
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* buffer = clkbuf(c.clock_type);
    CDB_ATOM_NODE* pad = obuf_pad(clock_of(buffer));
    bool core = false;
    ATOMS dedicated, pins{earlier};
    impl.get_clkbuf_destination_types(buffer, &core, &dedicated, &pins);
    EXPECT_EQ(core, c.core) << c.clock_type;
    EXPECT_EQ(dedicated, c.dedicated ? ATOMS{pad} : ATOMS{}) << c.clock_type;
    EXPECT_EQ(pins, c.dedicated ? (ATOMS{pad, earlier}) : (ATOMS{earlier, pad})) << c.clock_type;
  }
  bool core = false;
  ATOMS dedicated, pins;
  // A test clock buffer has no case of its own and must raise an error rather than pass as having
  // no destinations.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_clkbuf_destination_types(clkbuf(CDB_CLKBUF_CLOCK_TYPE_TEST_CLOCK), &core,
                                                                  &dedicated, &pins)),
            "unknown clkbuf type");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_clkbuf_fanout_pins(pll, &pins)), "clkbuf_atom->is_clkbuf()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_clkbuf_destination_types(nullptr, &core, &dedicated, &pins)),
            "clkbuf_atom != 0");
}

TEST_F(CutPllOutputs, ClockBuffersFeedingClockBuffersAreFollowedOnce) {
  CDB_ATOM_NODE* first = clkbuf(CDB_CLKBUF_CLOCK_TYPE_AUTO);
  CDB_ATOM_NODE* second = clkbuf(CDB_CLKBUF_CLOCK_TYPE_AUTO);
  into_clkbuf(clock_of(pll), first);
  into_clkbuf(clock_of(first), second);
  CDB_ATOM_NODE* pad = obuf_pad(clock_of(second));
  ATOMS pins;
  EXPECT_TRUE(impl.get_clkbuf_fanout_pins(first, &pins));
  EXPECT_EQ(pins, (ATOMS{pad}));
  // Now each buffer feeds the other. The search has to stop at a buffer it has seen, or it would
  // not end, and the pad must not be listed twice.
  into_clkbuf(clock_of(second), first, 1);  // a ring
  pins.clear();
  EXPECT_TRUE(impl.get_clkbuf_fanout_pins(first, &pins));
  EXPECT_EQ(pins, (ATOMS{pad}));
  DESTINATIONS const found = destinations();
  EXPECT_FALSE(found.core);
  EXPECT_EQ(found.pins, (ATOMS{pad}));
}

// The search passes through the pseudo-differential atom and the output buffer on each leg. The
// positive pad comes first in the list.
TEST_F(CutPllOutputs, APseudoDifferentialOutputGivesThePadsOfBothLegs) {
  CDB_ATOM_NODE* buffer = clkbuf(CDB_CLKBUF_CLOCK_TYPE_AUTO);
  into_clkbuf(clock_of(pll), buffer);
  CDB_ATOM_NODE* pdiff = atom(CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM, "pdiff");
  connect(clock_of(buffer), in(pdiff, DB_IPORT_IBUF_DATAIN));
  CDB_ATOM_NODE* positive = obuf_pad(out(pdiff, DB_OPORT_BUF_DATAOUT));
  CDB_ATOM_NODE* negative = obuf_pad(out(pdiff, DB_OPORT_BUF_DATAOUT_BAR));
  DESTINATIONS const found = destinations();
  EXPECT_FALSE(found.core);
  EXPECT_EQ(found.pins, (ATOMS{positive, negative}));
}

TEST_F(CutPllOutputs, AnOutputPadHasNoPeriodLimits) {
  CDB_ATOM_NODE* pad = at_path(top()->create_node(CDB_ATOM_WYVREL_IO_PAD_ENUM), "u|out_pin");
  // The pad must be marked as an output, since the call insists on is_output(); the PLL fails that
  // condition below.
  pad->set_bit(CDB_ATOM_BITS_OUTPUT);
  int min_period = 0, max_period = 0;
  std::string destination;
  impl.get_output_pad_info(pad, &min_period, &max_period, &destination);
  // Both limits get -2147483647, one above the smallest 32-bit int, as the mark for no limit. A
  // caller must test for it before comparing periods.
  EXPECT_EQ(min_period, -2147483647);
  EXPECT_EQ(max_period, -2147483647);
  EXPECT_EQ(destination, "output pin u|out_pin");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_output_pad_info(pll, &min_period, &max_period, &destination)),
            "pad_node->is_output()");
  EXPECT_FALSE(impl.is_hssi_atom(pll));
  EXPECT_TRUE(impl.is_hssi_atom(atom(CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM, "refclk")));
}

}  // namespace
