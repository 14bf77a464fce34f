// Signal descriptions of input terms: reading terms and ports, equality, difference
// masks, merging and identical terms.
#include <gtest/gtest.h>

#include "atom_fixture.h"
#include "cut_signal_sys.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"

namespace {

using atom_fixture::NETLIST;

// `source` and `other_source` are of the same type, so signals from them differ by driver and not
// by kind of atom. `n` must come first, as the other members are created in it.
struct CutSignalTest : testing::Test {
  NETLIST n;
  CDB_ATOM_NODE* source = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* other_source = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* sink = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);

  // The source's output on a new sink's port.
  CUT_SIGNAL driven(DB_INPUT_PORT_TYPE port, bool inverted = false, int global_type = 0) {
    // A new sink for each call lets a test ask for the same port repeatedly without two drivers
    // meeting on one term.
    CDB_ATOM_ITERM* iterm = NETLIST::connect(source, DB_REG_OUT, n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM), port);
    iterm->set_invert(inverted);
    iterm->set_global_type(global_type);
    return CUT_SIGNAL(iterm);
  }
  // A constant made without any term, used as the reference for constants read from tied ports.
  static CUT_SIGNAL constant(bool vcc) {
    CUT_SIGNAL signal;
    signal.initialize_to_vcc_or_gnd(vcc);
    return signal;
  }
};

TEST_F(CutSignalTest, UnconnectedTermsAndConstants) {
  // The default-constructed signal is the reference here: a null term, an undriven term and an
  // open port read as unconnected must all equal it.
  CUT_SIGNAL const unconnected;
  EXPECT_FALSE(unconnected.is_connected());
  // -1 stands for no delay chain, since 0 and up can be indexes.
  EXPECT_EQ(unconnected.get_delay_chain_index(), -1);
  EXPECT_TRUE(CUT_SIGNAL(nullptr).is_equal_to(unconnected));
  EXPECT_TRUE(CUT_SIGNAL(NETLIST::input(sink, DB_DATA_A)).is_equal_to(unconnected));
  EXPECT_TRUE(CUT_SIGNAL(sink, DB_DATA_B, 0, CUT_SIGNAL_DISCONNECT_AS_UNCONNECTED).is_equal_to(unconnected));

  CUT_SIGNAL const vcc(NETLIST::tie(sink, DB_DATA_C, true));
  CUT_SIGNAL const gnd(NETLIST::tie(sink, DB_DATA_D, false));
  EXPECT_TRUE(vcc.is_vcc());
  EXPECT_TRUE(gnd.is_gnd());
  // A constant has no output term behind it, so callers must be ready for null even when the
  // signal is connected to VCC or GND.
  EXPECT_EQ(vcc.get_source_oterm(), nullptr);
  EXPECT_TRUE(vcc.is_equal_to(constant(true)));
  EXPECT_TRUE(gnd.is_equal_to(constant(false)));
}

TEST_F(CutSignalTest, DifferenceMasks) {
  CDB_ATOM_ITERM* chained = NETLIST::connect(source, DB_REG_OUT, sink, DB_DATA_E);
  chained->set_delay_chain(CUT_SIGNAL_DELAY_CHAIN_TYPE, 2);
  CDB_ATOM_ITERM* chained_3 = NETLIST::connect(source, DB_REG_OUT, sink, DB_DATA_F);
  chained_3->set_delay_chain(CUT_SIGNAL_DELAY_CHAIN_TYPE, 3);
  CDB_ATOM_ITERM* other_chain_type = NETLIST::connect(source, DB_REG_OUT, sink, DB_DATA_G);
  // Same index as `chained` but another chain type, so a difference could only come from the type
  // being mixed up.
  other_chain_type->set_delay_chain(CUT_SIGNAL_DELAY_CHAIN_TYPE + 1, 2);
  struct CASE {
    char const* name;
    CUT_SIGNAL a, b;
    // Expected bits, zero meaning equal. Inversion gives 8, and GND counts as inverted VCC, so
    // unconnected against GND is 2 + 8 = 10 while unconnected against VCC is 2. Global types give
    // 16 only when both are nonzero and differ, and delay-chain indexes give 32.
    unsigned mask;
  };
  CASE const cases[] = {
      {"VCC against GND", constant(true), constant(false), 8},
      {"unconnected against VCC", CUT_SIGNAL(), constant(true), 2},
      {"unconnected against GND", CUT_SIGNAL(), constant(false), 10},
      {"same source, one inverted", driven(DB_DATA_A), driven(DB_DATA_B, true), 8},
      {"global types 0 and 5", driven(DB_DATA_A), driven(DB_DATA_B, false, 5), 0},
      {"global types 4 and 5", driven(DB_DATA_A, false, 4), driven(DB_DATA_B, false, 5), 16},
      {"delay-chain indexes 2 and 3", CUT_SIGNAL(chained), CUT_SIGNAL(chained_3), 32},
      {"a delay chain of another type is not recorded", driven(DB_DATA_A), CUT_SIGNAL(other_chain_type), 0},
      {"source against VCC", driven(DB_DATA_A), constant(true), 4},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(c.a.get_difference(c.b), c.mask) << c.name;
    // Equality must agree with the mask in each row: two signals are equal exactly when no bit is
    // set.
    EXPECT_EQ(c.a.is_equal_to(c.b), c.mask == 0) << c.name;
  }
  EXPECT_EQ(CUT_SIGNAL(chained).get_delay_chain_index(), 2);
}

// Type 0 puts no demand on the other side, so the merged signal takes the nonzero type whichever
// side it is on.
TEST_F(CutSignalTest, MatchingTreatsGlobalTypeZeroAsAny) {
  CUT_SIGNAL const none = driven(DB_DATA_A);
  CUT_SIGNAL const five = driven(DB_DATA_B, false, 5);
  CUT_SIGNAL merged;
  ASSERT_TRUE(none.matches(five, &merged));
  EXPECT_EQ(merged.get_global_type(), 5);
  ASSERT_TRUE(five.matches(none, &merged));
  EXPECT_EQ(merged.get_global_type(), 5);
  // The merged result is optional: with null the call only answers whether the two match.
  EXPECT_TRUE(none.matches(five, nullptr));
  // Types 4 and 5 are both nonzero and differ, so neither can give way.
  EXPECT_FALSE(driven(DB_DATA_C, false, 4).matches(five, &merged));
}

TEST_F(CutSignalTest, PairsMergeOnlyWhenBothMatch) {
  CUT_SIGNAL_PAIR const pair(driven(DB_DATA_A), constant(true));
  CUT_SIGNAL_PAIR const with_global(driven(DB_DATA_B, false, 3), constant(true));
  // Its first signal would match that of `pair`, 0 against 3; only the second, GND against VCC,
  // stands in the way.
  CUT_SIGNAL_PAIR const second_differs(driven(DB_DATA_C, false, 3), constant(false));
  CUT_SIGNAL_PAIR merged;
  ASSERT_TRUE(pair.matches(with_global, &merged));
  EXPECT_EQ(merged.first().get_global_type(), 3);
  EXPECT_TRUE(merged.second().is_vcc());

  CUT_SIGNAL_PAIR untouched;
  EXPECT_FALSE(pair.matches(second_differs, &untouched));
  // A failed match must leave the output alone, including the first half, which did match. Callers
  // can therefore keep using their old value.
  EXPECT_FALSE(untouched.first().is_connected());
  EXPECT_TRUE(pair.matches(with_global, nullptr));
}

TEST_F(CutSignalTest, PortReadingOfDisconnectedPorts) {
  // The flip-flop's clear (clrn) is active low and defaults to VCC; its sclr defaults
  // to GND; its clock has no default.
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // One open port read in one of the four ways. Active and inactive depend on the port's polarity:
  // inactive is 1 for the active-low clear and 0 for the clock.
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    CUT_SIGNAL_DISCONNECT_INTERPRET interpret;
    int expected;  // 1 VCC, 0 GND, -1 unconnected
  };
  CASE const cases[] = {
      {DB_CLEAR, CUT_SIGNAL_DISCONNECT_AS_DEFAULT, 1},     {DB_IPORT_SCLR, CUT_SIGNAL_DISCONNECT_AS_DEFAULT, 0},
      {DB_CLOCK, CUT_SIGNAL_DISCONNECT_AS_DEFAULT, -1},   {DB_CLEAR, CUT_SIGNAL_DISCONNECT_AS_INACTIVE, 1},
      {DB_CLOCK, CUT_SIGNAL_DISCONNECT_AS_INACTIVE, 0},   {DB_CLEAR, CUT_SIGNAL_DISCONNECT_AS_ACTIVE, 0},
      {DB_CLOCK, CUT_SIGNAL_DISCONNECT_AS_ACTIVE, 1},     {DB_CLEAR, CUT_SIGNAL_DISCONNECT_AS_UNCONNECTED, -1},
  };
  for (CASE const& c : cases) {
    CUT_SIGNAL const signal(ff, c.port, 0, c.interpret);
    // Folds the signal into one number, so that a failure shows what was read next to what was
    // expected.
    int const seen = signal.is_vcc() ? 1 : signal.is_gnd() ? 0 : -1;
    EXPECT_EQ(seen, c.expected) << dsym_enum_to_string(c.port) << " read as " << c.interpret;
  }
  // Must come after the table, whose clock rows need the port open. Once it is driven the
  // interpretation is ignored: the reading is the source signal, not the VCC that an open clock
  // gives as active.
  CDB_ATOM_ITERM* clock = NETLIST::connect(source, DB_REG_OUT, ff, DB_CLOCK);
  EXPECT_TRUE(CUT_SIGNAL(ff, DB_CLOCK, 0, CUT_SIGNAL_DISCONNECT_AS_ACTIVE).is_equal_to(CUT_SIGNAL(clock)));
  // The clear is still open, so the interpretation is really consulted and the value outside the
  // four known ones is caught.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_SIGNAL(ff, DB_CLEAR, 0, static_cast<CUT_SIGNAL_DISCONNECT_INTERPRET>(4))),
            "Bad CUT_SIGNAL_DISCONNECT_INTERPRET enum");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_SIGNAL(nullptr, DB_CLEAR, 0, CUT_SIGNAL_DISCONNECT_AS_DEFAULT)), "atom != 0");
}

TEST_F(CutSignalTest, IdenticalTermsFollowPortPolarity) {
  // clrn is active low, d active high: a signal into clrn inverted is the same as
  // into d plain.
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_ITERM* d = NETLIST::connect(source, DB_REG_OUT, ff, DB_DATA_IN);
  CDB_ATOM_ITERM* clrn = NETLIST::connect(source, DB_REG_OUT, ff, DB_CLEAR);
  CDB_ATOM_NODE* ff2 = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_ITERM* d2 = NETLIST::connect(source, DB_REG_OUT, ff2, DB_DATA_IN);
  // A term that exists but has no driver, to be told apart from a null pointer.
  CDB_ATOM_ITERM* unconnected = NETLIST::input(ff2, DB_CLOCK);

  EXPECT_FALSE(cut_are_iterms_identical(d, clrn));
  clrn->set_invert(true);
  EXPECT_TRUE(cut_are_iterms_identical(d, clrn));
  // This comparison leaves port polarity out. It sees one source taken plain and inverted, hence
  // the difference of 8, although the two terms are identical in effect.
  EXPECT_FALSE(cut_are_signal_sources_equal(d, clrn));
  EXPECT_EQ(cut_get_signal_difference(d, clrn), 8u);

  // Both terms enter active-high data ports, so here the invert flags must simply be equal.
  EXPECT_TRUE(cut_are_iterms_identical(d, d2));
  d2->set_invert(true);
  EXPECT_FALSE(cut_are_iterms_identical(d, d2));

  EXPECT_TRUE(cut_are_iterms_identical(nullptr, nullptr));
  // Null and an undriven term count as the same thing, whereas either of them against a driven
  // term is different.
  EXPECT_TRUE(cut_are_iterms_identical(nullptr, unconnected));
  EXPECT_FALSE(cut_are_iterms_identical(d, nullptr));
  EXPECT_FALSE(cut_are_iterms_identical(unconnected, d));
  // Two undriven terms are identical even on different ports, as there is no signal for polarity
  // to act on.
  EXPECT_TRUE(cut_are_iterms_identical(unconnected, NETLIST::input(ff2, DB_IPORT_33)));
  // Plain into its port like `d`, but from the second register, so the driver is what sets the two
  // apart.
  CDB_ATOM_ITERM* other = NETLIST::connect(other_source, DB_REG_OUT, ff2, DB_IPORT_SCLR);
  EXPECT_FALSE(cut_are_iterms_identical(d, other));
}

}  // namespace
