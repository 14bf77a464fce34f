/*
 * Runs the differential-output and input-buffer checks of CUT_ATOM_IO on small hand-built netlists
 * and compares both the verdict and the posted error text. The pair struct wires a complete, legal
 * output in its constructor, and tests then change a standard, a connection, an enable or a pad
 * direction. Checks go through posted_by, which runs them silently and then posting on the same
 * netlist. Several tests move one design through successive states, so their statements depend on
 * the order in which they stand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "pseudo_diff_fixture.h"
#include "stdout_capture.h"

namespace {

using namespace pseudo_diff_fixture;

// A full-form pseudo-differential output: atom "pd" drives buffers "bp" and "bn" of
// pads "p" and "n", both of the pseudo-differential standard, and their enables.
struct PSEUDO_DIFF_PAIR : DESIGN {
  // The base is built first, then the atom members below through their initializers, and only then
  // this body runs, so the atoms exist when they are connected.
  PSEUDO_DIFF_PAIR() : DESIGN(WYVREL) {
    connect(bp, POS, p, PAD_IN);
    connect(bn, POS, n, PAD_IN);
    connect(pd, POS, bp, DATA);
    connect(pd, NEG, bn, DATA);
    connect(enable, DB_DATA_OUT, pd, PD_OE);
    // The two buffers take their enables from different outputs of the atom: bp from DB_OE_OUT and
    // bn from DB_OEB_OUT. Feeding both from DB_OE_OUT is an error of its own, 21172.
    connect(pd, DB_OE_OUT, bp, OE);
    connect(pd, DB_OEB_OUT, bn, OE);
    set_standard(p, DEV_IO_STANDARD_PSEUDO_LVDS25);
    set_standard(n, DEV_IO_STANDARD_PSEUDO_LVDS25);
  }
  CDB_ATOM_NODE* p = pad("p");
  CDB_ATOM_NODE* n = pad("n");
  CDB_ATOM_NODE* bp = obuf("bp");
  CDB_ATOM_NODE* bn = obuf("bn");
  CDB_ATOM_NODE* pd = pseudo_diff("pd");
  CDB_ATOM_NODE* enable = core("enable");
};

// Runs the check with posting on and off: the verdicts must agree, nothing may be
// posted without post, and the posted text is answered.
std::string posted_by(std::function<bool(bool)> const& check, bool expected) {
  // The check is called twice on the same netlist, so a check that altered the design could fail
  // the second comparison even if the first one held.
  std::string const quiet = stdout_of([&] { EXPECT_EQ(check(false), expected); });
  EXPECT_EQ(quiet, "");
  return stdout_of([&] { EXPECT_EQ(check(true), expected); });
}

TEST(CutAtomIoDifferentialChecks, ACompletePairIsLegal) {
  PSEUDO_DIFF_PAIR pair;
  EXPECT_EQ(posted_by([&](bool post) { return pair.io().check_legality_for_pseudo_diff_out(pair.pd, post); }, true), "");
}

// Each case breaks one rule of a complete pair; the check posts that rule's message.
TEST(CutAtomIoDifferentialChecks, EachRuleOfAPseudoDifferentialPair) {
  // The breaks function changes a freshly built pair. The message may be just a prefix such as
  // "Error (21179):", because it is searched for in the posted text rather than compared with the
  // whole of it.
  struct CASE {
    char const* name;
    std::function<void(PSEUDO_DIFF_PAIR&)> breaks;
    char const* message;
  };
  // A case must leave the other rules intact, since exactly one error is accepted. In the
  // true-differential buffer case, for instance, bn gains a third pad on its NEG output while p, n
  // and both enables stay as they were built.
  CASE const cases[] = {
      {"different standards", [](PSEUDO_DIFF_PAIR& d) { d.set_standard(d.n, DEV_IO_STANDARD_LVDS25); },
       "Error (21177): Pins top|p and top|n form a differential pair. However, top|p has an I/O standard 2.5-V Pseudo "
       "LVDS and top|n has an I/O standard 2.5-V LVDS."},
      {"true-differential standard",
       [](PSEUDO_DIFF_PAIR& d) {
         // Both pads change together. Changing one alone would end in 21177, the mismatch between
         // the pads, instead of 21179, the conflict with the atom.
         d.set_standard(d.p, DEV_IO_STANDARD_LVDS25);
         d.set_standard(d.n, DEV_IO_STANDARD_LVDS25);
       },
       "Error (21179): Pins top|p and top|n form a differential pair and uses pseudo-differential output node "
       "top|pd. However, these pins also have an I/O standard 2.5-V LVDS"},
      {"standard without descriptor",
       [](PSEUDO_DIFF_PAIR& d) {
         d.set_standard(d.p, DEV_IO_STANDARD_INVALID);
         d.set_standard(d.n, DEV_IO_STANDARD_INVALID);
       },
       "Error (21179):"},
      {"bidirectional and output pads", [](PSEUDO_DIFF_PAIR& d) { d.p->set_bit(CDB_ATOM_BITS_BIDIR); },
       "Error (21171): Pins top|p and top|n form a pseudo-differential pair, but they do not have the same pin "
       "direction"},
      {"true-differential buffer", [](PSEUDO_DIFF_PAIR& d) { DESIGN::connect(d.bn, NEG, d.pad("extra"), PAD_IN); },
       "Error (21170): True differential output buffer top|bn cannot connect to the output port of a "
       "pseudo-differential output node"},
      {"enable from the wrong output",
       [](PSEUDO_DIFF_PAIR& d) { DESIGN::connect(d.pd, DB_OE_OUT, d.bn, OE); },
       "Error (21172): oe port of the single-ended output buffer top|bn is not connected to the oebout port of the "
       "pseudo-differential output node top|pd"},
      {"enables of different inversion",
       [](PSEUDO_DIFF_PAIR& d) { d.bn->get_input_term_by_type(OE)->set_invert(true); },
       "Error (21167): Output enable ports of the bidirectional pins top|p and top|n with pseudo_differential I/O "
       "standards do not have the same inversion"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pair for each case keeps one breakage from leaking into the next.
    PSEUDO_DIFF_PAIR pair;
    c.breaks(pair);
    std::string const posted =
        posted_by([&](bool post) { return pair.io().check_legality_for_pseudo_diff_out(pair.pd, post); }, false);
    EXPECT_EQ(occurrences(posted, c.message), 1) << posted;
    // Together with the line above this shows that the expected error is the only one: one match
    // of the message and one "Error (" in total.
    EXPECT_EQ(occurrences(posted, "Error ("), 1) << posted;
  }
}

TEST(CutAtomIoDifferentialChecks, AnAtomWithoutNegativeBufferNamesItsOutput) {
  PSEUDO_DIFF_PAIR pair;
  // The NEG output terminal stays on the atom but no longer drives anything, so the check has no
  // negative buffer to name and reports the atom's obar port instead.
  pair.pd->get_output_term_by_type(NEG)->disconnect_all_fanouts();
  std::string const posted =
      posted_by([&](bool post) { return pair.io().check_legality_for_pseudo_diff_out(pair.pd, post); }, false);
  EXPECT_EQ(occurrences(posted, "Error (21174): obar port of the pseudo-differential output node top|pd is not "
                                "connected to a single-ended output buffer"),
            1)
      << posted;
}

// Without an atom the enables are checked on the buffers: groups, polarity, presence.
TEST(CutAtomIoDifferentialChecks, EnablesOfAPairWithoutAtom) {
  PSEUDO_DIFF_PAIR pair;
  // With a null atom the check can't find the buffers through pd, so both are passed in.
  auto const check = [&](bool post) { return pair.io().check_connectivity_for_pseudo_diff_out(nullptr, pair.bp, pair.bn, post); };
  pair.ns().get_assignments().add_assignment(ACF_VARIABLE_OUTPUT_ENABLE_GROUP, "2", "top|p");
  EXPECT_EQ(posted_by(check, true), "");  // a group on one pad only
  // Now both pads have a group and the values differ, 2 against 5. Above, a value on top|p alone
  // was accepted.
  pair.ns().get_assignments().add_assignment(ACF_VARIABLE_OUTPUT_ENABLE_GROUP, "5", "top|n");
  std::string const posted = posted_by(check, false);
  EXPECT_EQ(occurrences(posted, "Error (21173): Pins top|p and top|n have values 2 and 5 respectively for the output "
                                "enable group assignment."),
            1)
      << posted;

  // A second pair is needed because the first now carries conflicting enable groups.
  PSEUDO_DIFF_PAIR one_enable;
  one_enable.bn->delete_input_term(one_enable.bn->get_input_term_by_type(OE));
  // The inversion on bp has no counterpart on bn, whose enable terminal was just deleted, so the
  // polarity check has nothing to disagree with and passes.
  one_enable.bp->get_input_term_by_type(OE)->set_invert(true);
  EXPECT_EQ(posted_by([&](bool post) { return CUT_ATOM_IO::check_oe_polarity_for_pseudo_diff_out(one_enable.bp, one_enable.bn, post); },
                      true),
            "");
}

TEST(CutAtomIoDifferentialChecks, ABidirectionalPinNeedsADrivenOrGroundedEnable) {
  PSEUDO_DIFF_PAIR pair;
  pair.p->set_bit(CDB_ATOM_BITS_BIDIR);
  CDB_ATOM_ITERM* oe = pair.bp->get_input_term_by_type(OE);
  // The lambda reads the current state of p and bp at each call, so the same check is repeated as
  // the enable goes from driven to GND to VCC.
  auto const check = [&](bool post) { return pair.io().check_missing_oe_for_pseudo_diff_bidir(pair.p, pair.bp, OE, post); };
  EXPECT_EQ(posted_by(check, true), "");
  oe->set_gnd();
  EXPECT_EQ(posted_by(check, true), "");
  // An enable tied to VCC counts as missing for a bidirectional pin, whereas GND was accepted just
  // above.
  oe->set_vcc();
  std::string const posted = posted_by(check, false);
  EXPECT_EQ(occurrences(posted, "Error (21168): Bidirectional pin top|p with a pseudo-differential I/O standard must "
                                "use the oe port of the node top|bp"),
            1)
      << posted;
  EXPECT_EQ(posted_by([&](bool post) { return pair.io().check_missing_oe_for_pseudo_diff_bidir(pair.n, pair.bn, OE, post); }, true),
            "");  // an output pin needs none

  // The enable is still tied to VCC from the step above, so the passing verdict comes from the
  // reservation alone.
  pair.io().set_reserved_as(pair.p, 1);
  EXPECT_EQ(posted_by(check, true), "");
  // The pin stays reserved and its enable stays at VCC. With this setting on, the reservation no
  // longer excuses it and 21168 returns.
  CFG_TEST_VALUE const strict("pseudo_diff_bidir_oe_check_enable_for_user_reserved_io", "on");
  EXPECT_EQ(occurrences(posted_by(check, false), "Error (21168)"), 1);
}

// A true-differential input: pads "ip" and "in" on inputs 10 and 11 of buffer "ib".
TEST(CutAtomIoDifferentialChecks, ComplementsOfTheInputPathMustMatch) {
  PSEUDO_DIFF_PAIR pair;
  pair.p->set_bit(CDB_ATOM_BITS_BIDIR);
  pair.n->set_bit(CDB_ATOM_BITS_BIDIR);
  CDB_ATOM_NODE* ib = pair.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ib");
  CDB_ATOM_NODE* stranger = pair.pad("stranger", CDB_ATOM_BITS_INPUT);
  // On the output path the complement of p is n, reached through pd. On the input path it is the
  // pad at the other input of ib, here "stranger", so the two paths disagree.
  DESIGN::connect(pair.p, DB_OPORT_PAD_DATAOUT, ib, DB_IPORT_IBUF_DATAIN);
  DESIGN::connect(stranger, DB_OPORT_PAD_DATAOUT, ib, DB_NDATA);
  auto const check = [&](bool post) { return CUT_ATOM_IO::check_ibuf_for_pseudo_diff_out(pair.p, pair.n, post); };
  std::string const posted = posted_by(check, false);
  EXPECT_EQ(occurrences(posted, "Error (21169): Complement pins obtained for the bidirectional differential pin top|p "
                                "via the input and output paths are different -- the configuration is invalid"),
            1)
      << posted;
  // Moving the negative input of ib from "stranger" to n makes both paths name n as the
  // complement.
  stranger->get_output_term_by_type(DB_OPORT_PAD_DATAOUT)->disconnect_all_fanouts();
  DESIGN::connect(pair.n, DB_OPORT_PAD_DATAOUT, ib, DB_NDATA);
  EXPECT_EQ(posted_by(check, true), "");
}

// One design is taken from a lone pad to a full pair and then to an input buffer, so each verdict
// relies on the wiring and standards left by the steps before it.
TEST(CutAtomIoDifferentialChecks, TrueDifferentialBuffers) {
  DESIGN design(WYVREL);
  CDB_ATOM_NODE* p = design.pad("p");
  CDB_ATOM_NODE* buf = design.obuf("buf");
  DESIGN::connect(buf, POS, p, PAD_IN);
  auto const check = [&](bool post) { return design.io().check_legality_for_true_diff(buf, post); };
  // A lone pad is fine with SSTL12. The same wiring fails below once the standard is LVDS25, which
  // requires a complement pin.
  design.set_standard(p, DEV_IO_STANDARD_SSTL12);
  EXPECT_EQ(posted_by(check, true), "");
  design.set_standard(p, DEV_IO_STANDARD_LVDS25);
  EXPECT_EQ(occurrences(posted_by(check, false), "Error (21178): Pin top|p has a differential I/O standard 2.5-V LVDS. "
                                                 "However, the complement pin is missing."),
            1);

  CDB_ATOM_NODE* n = design.pad("n");
  DESIGN::connect(buf, NEG, n, PAD_IN);
  design.set_standard(n, DEV_IO_STANDARD_LVDS25);
  EXPECT_EQ(posted_by(check, true), "");
  // Both pads get the pseudo standard, so they agree with each other and the remaining error is
  // the use of one buffer for both outputs.
  design.set_standard(p, DEV_IO_STANDARD_PSEUDO_LVDS25);
  design.set_standard(n, DEV_IO_STANDARD_PSEUDO_LVDS25);
  EXPECT_EQ(occurrences(posted_by(check, false), "Error (21176): Pins top|p and top|n form a differential pair and use a "
                                                 "true differential output buffer top|buf."),
            1);

  CDB_ATOM_NODE* ib = design.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ib");
  DESIGN::connect(p, DB_OPORT_PAD_DATAOUT, ib, DB_IPORT_IBUF_DATAIN);
  DESIGN::connect(n, DB_OPORT_PAD_DATAOUT, ib, DB_NDATA);
  // The pads still carry the pseudo standard that was refused for the output buffer; starting from
  // the input buffer, the same check accepts it.
  auto const check_input = [&](bool post) { return design.io().check_legality_for_true_diff(ib, post); };
  EXPECT_EQ(posted_by(check_input, true), "");
  design.set_standard(p, DEV_IO_STANDARD_HSSI_DIFFIO);
  design.set_standard(n, DEV_IO_STANDARD_HSSI_DIFFIO);
  EXPECT_EQ(occurrences(posted_by(check_input, false), "Error (21175):"), 1);
}

}  // namespace
