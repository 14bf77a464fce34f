// Synthesis gates as the DSP utilities read them: WYSIWYG parameters, terms in order
// with their marks, and the inputs of enclosing levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "cdb/cdb_sgate.h"

namespace {

constexpr WYS_PARAM_TYPE OPERATION_MODE = WYS_PARAM_OPERATION_MODE;
constexpr WYS_PARAM_TYPE CHAIN_ADDER = WYS_PARAM_USE_CHAINADDER;

// Unset parameters read as 0 and false, so these reads cannot tell "never set" from "set to zero".
TEST(SynthesisGate, WysiwygParametersReadWhatWasSetAndZeroOtherwise) {
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* mac = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  EXPECT_EQ(mac->get_param_int(OPERATION_MODE), 0);
  EXPECT_FALSE(mac->get_param_bool(CHAIN_ADDER));
  ASSERT_TRUE(mac->set_param_int(OPERATION_MODE, 9));
  ASSERT_TRUE(mac->set_param_bool(CHAIN_ADDER, true));
  // A second write replaces the first: 9 is set, then 2, and 2 is read.
  ASSERT_TRUE(mac->set_param_int(OPERATION_MODE, 2));
  EXPECT_EQ(mac->get_param_int(OPERATION_MODE), 2);
  EXPECT_TRUE(mac->get_param_bool(CHAIN_ADDER));
  // The enumeration's bound is refused by a write, which returns false, but a read of it quietly
  // gives 0.
  EXPECT_FALSE(mac->set_param_int(WYS_MAX_PARAM_TYPE, 1)) << "the bound names no parameter";
  EXPECT_EQ(mac->get_param_int(WYS_MAX_PARAM_TYPE), 0);
}

TEST(SynthesisGate, OnlyWysiwygGatesAnswerAsPrimitives) {
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_NODE const* mac = build.add_wysiwyg(CDB_KESTRAMO_MAC_ENUM);
  CDB_SGATE_NODE const* plain = build.add_gate();
  EXPECT_TRUE(mac->is_wysiwyg());
  EXPECT_EQ(mac->get_wysiwyg_type(), CDB_KESTRAMO_MAC_ENUM);
  // The conversion returns the same object for a primitive and null for a plain gate, so its
  // result serves as the type test as well.
  EXPECT_EQ(mac->as_wysiwyg(), mac);
  EXPECT_FALSE(plain->is_wysiwyg());
  EXPECT_EQ(plain->as_wysiwyg(), nullptr);
}

TEST(SynthesisGate, TermsKeepTheirOrderAndUnconnectedOnesCount) {
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* feed = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  CDB_SGATE_WYSIWYG_GENERIC* mac = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  build.add_iterms(mac, DB_IPORT_AX, 4);
  build.add_iterm(mac, DB_CLOCK, 0);
  build.add_oterms(feed, DB_OPORT_RESULTA, 2);
  // Output 1 drives input 2. The two indexes differ on purpose of the checks below, which would
  // otherwise pass if source and sink indexes were exchanged.
  build.connect(feed->get_oterm_by_type(DB_OPORT_RESULTA, 1), mac->get_iterm_by_type(DB_IPORT_AX, 2));

  auto const& terms = mac->get_iterms();
  EXPECT_EQ(std::count_if(terms.begin(), terms.end(), [](auto const& t) { return t->get_port_type() == DB_IPORT_AX; }), 4)
      << "a port's width counts its terms, connected or not";
  // Four data terms and one clock: the terms stand in the order they were added, so index 4 is the
  // clock.
  ASSERT_EQ(terms.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(terms[static_cast<std::size_t>(i)]->get_literal_index(), i);
  EXPECT_EQ(terms[4]->get_port_type(), DB_CLOCK);

  CDB_SGATE_ITERM const* driven = mac->get_iterm_by_type(DB_IPORT_AX, 2);
  EXPECT_TRUE(driven->is_connected());
  EXPECT_EQ(driven->get_source(), feed->get_oterm_by_type(DB_OPORT_RESULTA, 1));
  EXPECT_EQ(driven->get_gate(), mac);
  EXPECT_FALSE(mac->get_iterm_by_type(DB_IPORT_AX, 0)->is_connected());
  EXPECT_TRUE(feed->get_oterm_by_type(DB_OPORT_RESULTA, 1)->is_connected());
  EXPECT_FALSE(feed->get_oterm_by_type(DB_OPORT_RESULTA, 0)->is_connected());
  // The indexes added run from 0 to 3, so 4 is one past the end. Looking up an index or a port
  // that the gate does not have gives null.
  EXPECT_EQ(mac->get_iterm_by_type(DB_IPORT_AX, 4), nullptr);
  EXPECT_EQ(mac->get_oterm_by_type(DB_OPORT_RESULTA), nullptr);
}

TEST(SynthesisGate, ConstantsCarryTheirMarksAndParentInputsTellWhetherTheyAreConnected) {
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* mac = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  CDB_SGATE_NODE* outer = build.add_gate();
  CDB_SGATE_NODE* top = build.add_gate();
  CDB_SGATE_ITERM* vcc = build.add_iterm(mac, DB_IPORT_ACCUMULATE, 0);
  CDB_SGATE_ITERM* gnd = build.add_iterm(mac, DB_IPORT_LOADCONST, 0);
  CDB_SGATE_ITERM* inner = build.add_iterm(mac, DB_IPORT_SUB, 0);
  CDB_SGATE_ITERM* middle = build.add_iterm(outer, DB_IPORT_SUB, 0);
  CDB_SGATE_ITERM* highest = build.add_iterm(top, DB_IPORT_SUB, 0);
  build.tie_to_vcc(vcc);
  build.tie_to_gnd(gnd);
  // Both constants carry the constant mark, and the inverted mark tells them apart: ground has it
  // and the supply does not.
  EXPECT_TRUE(vcc->is_constant() && vcc->is_connected() && !vcc->is_inverted());
  EXPECT_TRUE(gnd->is_constant() && gnd->is_inverted());
  // A tied term has no driving term, so a null source has to be read together with is_constant
  // before it is taken as unconnected.
  EXPECT_EQ(gnd->get_source(), nullptr);

  // The links run from the innermost gate outwards, inner to middle to highest, and none of the
  // three has a source yet. The first answer is therefore false.
  build.set_parent_input(inner, middle);
  build.set_parent_input(middle, highest);
  EXPECT_EQ(inner->get_parent_input(), middle);
  EXPECT_FALSE(cdb_is_parent_connected(middle));
  // The tie is made after the links were set, and the answer for middle changes from false to
  // true. It is worked out at the call, not stored when the link is made.
  build.tie_to_vcc(highest);
  EXPECT_TRUE(cdb_is_parent_connected(middle)) << "connected two levels up";
  // Null is a valid argument and counts as not connected, so the end of a chain needs no separate
  // test.
  EXPECT_FALSE(cdb_is_parent_connected(nullptr));
}

}  // namespace
