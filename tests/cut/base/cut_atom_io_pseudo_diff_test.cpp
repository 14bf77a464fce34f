/*
 * Builds small netlists of pads, output buffers and core atoms, and checks how CUT_ATOM_IO turns
 * them into pseudo-differential pairs and finds those pairs again. Pairs arise by splitting a
 * true-differential buffer, by converting two buffers with opposite data inversion, or by creating
 * a complement for a lone pad. The design structs wire the starting state in their constructors;
 * tests then make one call and trace inputs back to their sources. Created atoms are indexed by
 * position: new pad, new buffer, pseudo-differential atom, leaving out what was not needed. In the
 * full form the atom drives both buffers' data; in the linked form only the negative one's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "cut_debug_output.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "pseudo_diff_fixture.h"
#include "stdout_capture.h"

namespace {

using namespace pseudo_diff_fixture;
using ATOMS = std::vector<CDB_ATOM_NODE*>;

// In the linked form this output of the positive buffer feeds the LINK_IN input of the negative
// buffer.
constexpr DB_OUTPUT_PORT_TYPE LINK_OUT = DB_OPORT_POSBUF_OUT;
constexpr DB_INPUT_PORT_TYPE LINK_IN = DB_IPORT_NEGBUF_IN;

// A true-differential buffer driving pads "p" and "n", its data inverted from "x".
struct TRUE_DIFF : DESIGN {
  explicit TRUE_DIFF(ATOM_TYPES types, char const* part = EARLIER_PART) : DESIGN(types, part) {
    connect(buf, POS, p, PAD_IN);
    connect(buf, NEG, n, PAD_IN);
    // The inversion belongs to the buffer's data input, not to the output of "x", so the tests can
    // follow where the split puts it.
    connect(x, DB_DATA_OUT, buf, DATA)->set_invert(true);
  }
  // The entry on "p": the partner pad, what it posted, and the atoms it made.
  CDB_ATOM_NODE* entry(std::string* posted) {
    CDB_ATOM_NODE* partner = nullptr;
    *posted = stdout_of([&] {
      // The call writes its results into the members, so a test that calls entry() twice must
      // reset the flags it wants to check again.
      partner = io().get_complement_pad_atom_for_pseudo_diff_output_if_exists(segment(), p, &neg, &oe_ok, &stop,
                                                                              &created);
    });
    return partner;
  }
  CDB_ATOM_NODE* p = pad("p");
  CDB_ATOM_NODE* n = pad("n");
  CDB_ATOM_NODE* buf = obuf("buf");
  CDB_ATOM_NODE* x = core("x");
  // neg starts as the opposite of what the split reports for "p", so a call that left it unwritten
  // would fail the test.
  bool neg = true, oe_ok = true, stop = false;
  ATOMS created;
};

char const* const SPLIT_WARNING =
    "Warning (21166): Pins \"top|p\" and \"top|n\" have pseudo differential I/O standard, but are fed by a "
    "differential buffer.";

TEST(CutAtomIoPseudoDiff, SplitInTheFullForm) {
  TRUE_DIFF design(WYVREL);
  // A constant enable does not block the split. The ground ends up on the atom's enable input, and
  // both buffers then take their enable from the atom.
  DESIGN::in(design.buf, OE)->set_gnd();
  std::string posted;
  EXPECT_EQ(design.entry(&posted), design.n);
  EXPECT_EQ(occurrences(posted, SPLIT_WARNING), 1) << posted;
  EXPECT_FALSE(design.neg);
  EXPECT_TRUE(design.oe_ok);
  // The positions below rely on this size, so the test has to end here if it is wrong.
  ASSERT_EQ(design.created.size(), 2u);
  CDB_ATOM_NODE* new_buf = design.created[0];
  CDB_ATOM_NODE* atom = design.created[1];
  EXPECT_TRUE(atom->is_pseudo_diff_out());
  EXPECT_EQ(atom->get_instance_name()->get_short_hpath(), "top|buf|~_pseudo_diff");
  EXPECT_EQ(new_buf->get_instance_name()->get_short_hpath(), "top|buf(n)");

  // The inversion moves with the data connection: "x" now enters the atom inverted, and the
  // buffer's own data input becomes plain. Keeping it in both places would invert the signal
  // twice.
  CDB_ATOM_ITERM const* atom_data = atom->get_input_term_by_type(DB_IPORT_IBUF_DATAIN);
  EXPECT_EQ(DESIGN::source_of(atom, DB_IPORT_IBUF_DATAIN), design.x);
  EXPECT_TRUE(atom_data->is_inverted());
  EXPECT_EQ(DESIGN::source_of(design.buf, DATA), atom);
  EXPECT_EQ(DESIGN::source_port_of(design.buf, DATA), POS);
  EXPECT_FALSE(design.buf->get_input_term_by_type(DATA)->is_inverted());
  EXPECT_EQ(design.buf->get_input_term_by_type(DATA)->get_connect_state(), 2);
  EXPECT_EQ(DESIGN::source_of(new_buf, DATA), atom);
  EXPECT_EQ(DESIGN::source_port_of(new_buf, DATA), NEG);
  EXPECT_EQ(DESIGN::source_of(design.n, PAD_IN), new_buf);
  // The old buffer has given up its negative output: pad "n" now hangs on the new buffer, so no
  // pad is found on that side.
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_buffer(design.buf, false), nullptr);
  EXPECT_TRUE(atom->get_input_term_by_type(DB_IPORT_PSEUDO_DIFF_OE)->is_logical_gnd());
  EXPECT_EQ(DESIGN::source_of(design.buf, OE), atom);
  EXPECT_EQ(DESIGN::source_port_of(design.buf, OE), DB_OE_OUT);
  EXPECT_EQ(DESIGN::source_of(new_buf, OE), atom);
  EXPECT_EQ(DESIGN::source_port_of(new_buf, OE), DB_OEB_OUT);

  // The new configuration is found again from either pad.
  bool neg = false, stop = true;
  // Both flags start as the opposite of the expected values, which shows that the search writes
  // them even when it succeeds.
  EXPECT_EQ(design.io().get_complement_pad_connected_to_pseudo_diff_atom(design.n, &neg, &stop), design.p);
  EXPECT_TRUE(neg);
  EXPECT_FALSE(stop);
  // The second argument picks the side: false gives the buffer on the atom's positive side, true
  // the one on its negative side.
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_pseudo_diff_atom(atom, false), design.buf);
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_pseudo_diff_atom(atom, true), new_buf);
}

TEST(CutAtomIoPseudoDiff, SplitInTheLinkedForm) {
  TRUE_DIFF design(DUSKAVEL, LINKED_PART);
  std::string posted;
  EXPECT_EQ(design.entry(&posted), design.n);
  EXPECT_EQ(occurrences(posted, SPLIT_WARNING), 1) << posted;
  ASSERT_EQ(design.created.size(), 2u);
  CDB_ATOM_NODE* new_buf = design.created[0];
  CDB_ATOM_NODE* atom = design.created[1];
  // The existing buffer keeps its data, inversion included; the atom drives the new one.
  EXPECT_EQ(DESIGN::source_of(design.buf, DATA), design.x);
  // Unlike in the full form, the inversion is now present twice, here and on the atom's data
  // input. That is right because "x" feeds the two inputs in parallel, not one after the other.
  EXPECT_TRUE(design.buf->get_input_term_by_type(DATA)->is_inverted());
  EXPECT_EQ(atom->get_output_term_by_type(POS), nullptr);
  EXPECT_EQ(DESIGN::source_of(atom, DB_IPORT_IBUF_DATAIN), design.x);
  EXPECT_TRUE(atom->get_input_term_by_type(DB_IPORT_IBUF_DATAIN)->is_inverted());
  EXPECT_EQ(DESIGN::source_of(new_buf, DATA), atom);
  // The link runs from the existing positive buffer to the new one, through an output term that
  // the split creates and names after the buffer.
  EXPECT_EQ(DESIGN::source_of(new_buf, LINK_IN), design.buf);
  EXPECT_EQ(DESIGN::source_port_of(new_buf, LINK_IN), LINK_OUT);
  EXPECT_EQ(design.buf->get_output_term_by_type(LINK_OUT)->get_instance_name()->get_short_hpath(),
            "top|buf|~_posbuf_out");

  bool neg = true;
  EXPECT_EQ(CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(design.buf, &neg), atom);
  EXPECT_FALSE(neg);
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_pseudo_diff_atom(atom, false), design.buf);
  EXPECT_EQ(CUT_ATOM_IO::get_obuf_from_pseudo_diff_atom(atom, true), new_buf);
}

TEST(CutAtomIoPseudoDiff, ADrivenEnableStopsTheSplitUnlessTheDeviceAllowsIt) {
  TRUE_DIFF design(DUSKAVEL, LINKED_PART);
  CDB_ATOM_NODE* enable = design.core("enable");
  // The enable now comes from a core atom instead of a constant, which is what makes the split
  // depend on the device.
  DESIGN::connect(enable, DB_DATA_OUT, design.buf, OE);
  std::string posted;
  // The partner is returned even though the split is refused; the refusal shows in oe_ok, the
  // posted error and the empty list of created atoms.
  EXPECT_EQ(design.entry(&posted), design.n);
  EXPECT_EQ(occurrences(posted, "Error (21165): Pin \"top|p\" has a pseudo-differential I/O standard, but does not "
                                "have its complement pin."),
            1)
      << posted;
  EXPECT_FALSE(design.oe_ok);
  EXPECT_TRUE(design.created.empty());
  // The refused call left the netlist as it was, so the same design can be used again below.
  EXPECT_EQ(DESIGN::source_of(design.n, PAD_IN), design.buf);

  DMGR_UTILITY::get_current_device()->get_basic_info()->set_bool_data(DEV_BASIC_BOOL_SPLIT_DIFF_OBUF_WITH_USED_OE, true);
  // The refused call cleared this flag, so it is set again before the second attempt.
  design.oe_ok = true;
  EXPECT_EQ(design.entry(&posted), design.n);
  EXPECT_EQ(occurrences(posted, SPLIT_WARNING), 1) << posted;
  EXPECT_TRUE(design.oe_ok);
  ASSERT_EQ(design.created.size(), 2u);
  // The dynamic positive buffer keeps its enable; the atom's input takes its source.
  EXPECT_EQ(DESIGN::source_of(design.buf, OE), enable);
  EXPECT_EQ(DESIGN::source_of(design.created[1], DB_IPORT_PSEUDO_DIFF_OE), enable);
}

// Core signal "s" drives buffer "b" of pad "pn" through an inverted data input and
// buffer "r" of pad "pp" through a plain one: the older splitter form.
struct OLD_SPLITTER : DESIGN {
  explicit OLD_SPLITTER(ATOM_TYPES types, char const* part = EARLIER_PART) : DESIGN(types, part) {
    connect(b, POS, pn, PAD_IN);
    connect(r, POS, pp, PAD_IN);
    // The two data inputs differ only in inversion. That difference makes "pn" the negative pad
    // and "pp" the positive one.
    connect(s, DB_DATA_OUT, b, DATA)->set_invert(true);
    connect(s, DB_DATA_OUT, r, DATA);
  }
  // Returns the partner of the given pad, or null if there is no such pair; neg tells whether the
  // given pad is the negative one.
  CDB_ATOM_NODE* convert(CDB_ATOM_NODE* pad) {
    return io().convert_old_style_signal_splitter_into_pseudo_diff_atom(segment(), pad, &neg, &created);
  }
  CDB_ATOM_NODE* pn = pad("pn");
  CDB_ATOM_NODE* pp = pad("pp");
  CDB_ATOM_NODE* b = obuf("b");
  CDB_ATOM_NODE* r = obuf("r");
  CDB_ATOM_NODE* s = core("s");
  bool neg = false;
  ATOMS created;
};

TEST(CutAtomIoPseudoDiff, ConvertTheOlderSplitterInTheLinkedForm) {
  OLD_SPLITTER design(DUSKAVEL, LINKED_PART);
  // Starting from the inverted side gives the positive pad as partner and sets neg. The full-form
  // test below starts from the other pad.
  EXPECT_EQ(design.convert(design.pn), design.pp);
  EXPECT_TRUE(design.neg);
  // Both pads and both buffers exist already, so the atom is the only thing created.
  ASSERT_EQ(design.created.size(), 1u);
  CDB_ATOM_NODE* atom = design.created[0];
  // The positive buffer keeps its data and links to the negative one, which the atom drives.
  EXPECT_EQ(DESIGN::source_of(design.r, DATA), design.s);
  EXPECT_EQ(DESIGN::source_of(atom, DB_IPORT_IBUF_DATAIN), design.s);
  EXPECT_EQ(DESIGN::source_of(design.b, DATA), atom);
  EXPECT_EQ(DESIGN::source_port_of(design.b, DATA), NEG);
  // The atom's negative output now supplies the opposite polarity, so an inversion left on this
  // input would undo it.
  EXPECT_FALSE(design.b->get_input_term_by_type(DATA)->is_inverted());
  EXPECT_EQ(DESIGN::source_of(design.b, LINK_IN), design.r);
  // The link goes one way: the positive buffer gets no link input of its own.
  EXPECT_EQ(design.r->get_input_term_by_type(LINK_IN), nullptr);
}

TEST(CutAtomIoPseudoDiff, ConvertTheOlderSplitterInTheFullForm) {
  OLD_SPLITTER design(WYVREL);
  EXPECT_EQ(design.convert(design.pp), design.pn);
  EXPECT_FALSE(design.neg);
  ASSERT_EQ(design.created.size(), 1u);
  CDB_ATOM_NODE* atom = design.created[0];
  EXPECT_EQ(DESIGN::source_of(atom, DB_IPORT_IBUF_DATAIN), design.s);
  EXPECT_EQ(DESIGN::source_port_of(design.r, DATA), POS);
  EXPECT_EQ(DESIGN::source_port_of(design.b, DATA), NEG);
  EXPECT_FALSE(design.b->get_input_term_by_type(DATA)->is_inverted());
  // "s" fed two buffer inputs before the conversion. Now both buffers hang on the atom, and the
  // atom's data input is the one fanout left.
  EXPECT_EQ(design.s->get_output_term_by_type(DB_DATA_OUT)->count_fanouts(CDB_TRAVERSE::FLATTEN), 1u);
}

// The entry converts the older form only for a pseudo-differential standard.
TEST(CutAtomIoPseudoDiff, TheEntryConvertsTheOlderSplitterByTheStandard) {
  for (DEV_IO_STANDARD_ENUM const standard : {DEV_IO_STANDARD_PSEUDO_LVDS25, DEV_IO_STANDARD_LVDS25}) {
    SCOPED_TRACE(standard);
    // Each standard gets a fresh design, since a conversion rewires the netlist and would spoil
    // the next round.
    OLD_SPLITTER design(WYVREL);
    design.set_standard(design.pp, standard);
    // stop starts as true, so the check below shows that the entry clears it whether or not it
    // converts.
    bool oe_ok = true, stop = true;
    CDB_ATOM_NODE* partner = design.io().get_complement_pad_atom_for_pseudo_diff_output_if_exists(
        design.segment(), design.pp, &design.neg, &oe_ok, &stop, &design.created);
    bool const converted = standard == DEV_IO_STANDARD_PSEUDO_LVDS25;
    EXPECT_EQ(partner, converted ? design.pn : nullptr);
    EXPECT_EQ(design.created.size(), converted ? 1u : 0u);
    EXPECT_FALSE(stop);
  }
}

TEST(CutAtomIoPseudoDiff, TheOlderSplitterScanSkipsPairedPadsAndSameInversions) {
  OLD_SPLITTER design(WYVREL);
  // The wiring still matches the older form; the mark on "pn" alone takes it out of the scan.
  design.io().set_hssi_neg(design.pn, true);  // the only candidate is already paired
  EXPECT_EQ(design.convert(design.pp), nullptr);
  EXPECT_TRUE(design.created.empty());

  OLD_SPLITTER plain(WYVREL);
  // With both data inputs plain, the buffers carry the same signal rather than opposite ones, so
  // they are no pair.
  plain.b->get_input_term_by_type(DATA)->set_invert(false);
  EXPECT_EQ(plain.convert(plain.pp), nullptr);
  // Not this form: a pad on the buffer's negative output, or a constant data input.
  OLD_SPLITTER tied(WYVREL);
  tied.b->get_input_term_by_type(DATA)->set_vcc();
  EXPECT_EQ(tied.convert(tied.pn), nullptr);
}

// A positive output pad "p" whose buffer's data, enable and termination control are
// driven from the core, made pseudo-differential with a new complement pad.
struct LONE_PAD : DESIGN {
  explicit LONE_PAD(ATOM_TYPES types, CDB_ATOM_NETLIST* data_netlist = nullptr) : DESIGN(types) {
    connect(buf, POS, p, PAD_IN);
    connect(d, DB_DATA_OUT, buf, DATA)->set_invert(true);
    connect(e, DB_DATA_OUT, buf, OE);
    connect(t, DB_DATA_OUT, buf, DTC);
    // The lone pad is marked as the positive one before create() runs, so the new pad takes the
    // negative side.
    io().set_hssi_pos(p, true);
  }
  // Returns the new pad, named "top|p(n)", or null if the connection is refused.
  CDB_ATOM_NODE* create() {
    HDB_INSTANCE_NAME* name = ns().get_name_table()->create_path("top|p(n)");
    return io().create_and_connect_pseudo_diff_atom_and_buffer(segment(), name, p, &created);
  }
  CDB_ATOM_NODE* p = pad("p");
  CDB_ATOM_NODE* buf = obuf("buf");
  CDB_ATOM_NODE* d = core("d");
  CDB_ATOM_NODE* e = core("e");
  CDB_ATOM_NODE* t = core("t");
  ATOMS created;
};

TEST(CutAtomIoPseudoDiff, CreateTheComplementWithBufferAndAtom) {
  LONE_PAD design(WYVREL);
  CDB_ATOM_NODE* comp = design.create();
  ASSERT_EQ(design.created.size(), 3u);
  // A new pad is needed here, so it comes first in the list and moves the buffer and the atom one
  // place down from where the split tests find them.
  EXPECT_EQ(design.created[0], comp);
  CDB_ATOM_NODE* new_buf = design.created[1];
  CDB_ATOM_NODE* atom = design.created[2];
  EXPECT_EQ(comp->get_instance_name()->get_short_hpath(), "top|p(n)");
  EXPECT_TRUE(design.io().is_hssi_neg(comp));
  // The pads are tied in both directions, so either one leads to the other.
  EXPECT_EQ(design.io().get_complement_io(comp), design.p);
  EXPECT_EQ(design.io().get_complement_io(design.p), comp);
  EXPECT_EQ(DESIGN::source_of(comp, PAD_IN), new_buf);
  EXPECT_EQ(DESIGN::source_of(atom, DB_IPORT_IBUF_DATAIN), design.d);
  EXPECT_TRUE(atom->get_input_term_by_type(DB_IPORT_IBUF_DATAIN)->is_inverted());
  EXPECT_EQ(DESIGN::source_port_of(design.buf, DATA), POS);
  EXPECT_EQ(DESIGN::source_port_of(new_buf, DATA), NEG);
  // One row for each control signal that moves: the buffer's input port, the atom's input port
  // that takes over the source, and the two atom outputs that then feed the positive and the
  // negative buffer.
  struct MOVED {
    DB_INPUT_PORT_TYPE buffer_port, atom_port;
    CDB_ATOM_NODE* source;
    DB_OUTPUT_PORT_TYPE pos_port, neg_port;
  };
  // The enable enters the atom through a port other than the buffer's, whereas the termination
  // control uses the same port type on both.
  for (MOVED const& m : {MOVED{OE, DB_IPORT_PSEUDO_DIFF_OE, design.e, DB_OE_OUT, DB_OEB_OUT},
                         MOVED{DTC, DTC, design.t, DB_OPORT_DTC, DB_OPORT_DTCBAR}}) {
    SCOPED_TRACE(m.buffer_port);
    EXPECT_EQ(DESIGN::source_of(atom, m.atom_port), m.source);
    EXPECT_EQ(DESIGN::source_port_of(design.buf, m.buffer_port), m.pos_port);
    EXPECT_EQ(DESIGN::source_port_of(new_buf, m.buffer_port), m.neg_port);
    EXPECT_EQ(design.buf->get_input_term_by_type(m.buffer_port)->get_connect_state(), 1);
  }
  // The name grows in steps: buffer "top|buf" gives the atom "top|buf|~_pseudo_diff", and its
  // positive enable output adds "~_oe_pos".
  EXPECT_EQ(atom->get_output_term_by_type(DB_OE_OUT)->get_instance_name()->get_short_hpath(),
            "top|buf|~_pseudo_diff|~_oe_pos");
}

TEST(CutAtomIoPseudoDiff, CreateNamesTheBufferAfterTheExistingOneOnRequest) {
  // With this setting on, the new buffer is named as a child of the existing one, "top|buf|~obuf".
  CFG_TEST_VALUE const old_name("fsac_lvds_mgr_create_old_name", "on");
  CUT_DEBUG_OUTPUT const debug;
  LONE_PAD design(WYVREL);
  std::string const out = stdout_of([&] { design.create(); });
  // The message holds the buffer's id, so the expected text is put together at run time.
  EXPECT_EQ(occurrences(out, "orig_obuf_atom " + std::to_string(design.buf->get_id()) + "'s name is top|buf"), 1) << out;
  ASSERT_EQ(design.created.size(), 3u);
  HDB_INSTANCE_NAME const* name = design.created[1]->get_instance_name();
  EXPECT_EQ(name->get_short_hpath(), "top|buf|~obuf");
  EXPECT_TRUE(name->check_flag(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED));
}

TEST(CutAtomIoPseudoDiff, CreateRefusesADataSourceInAnotherNetlist) {
  LONE_PAD design(WYVREL);
  CDB_ATOM_BLACKBOX* box = design.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox();
  CDB_ATOM_BOUNDARY_PORT* port = box->create_output_port(DB_DATA_OUT);
  CDB_ATOM_NODE* inner = design.core("inner", box->get_child_netlist());
  // The real driver sits in the child netlist of the box and reaches the outside through the
  // port's inner terminal.
  DESIGN::out(inner, DB_DATA_OUT)->insert_fanout(port->get_inside_iterm());
  // This replaces "d" as the data source. Seen from the buffer the driver is the box, but the
  // posted error names "top|inner", so the source is followed through the boundary.
  DESIGN::connect(box, DB_DATA_OUT, design.buf, DATA);
  std::string const posted = stdout_of([&] { EXPECT_EQ(design.create(), nullptr); });
  EXPECT_EQ(occurrences(posted, "Error (22886): Fanout connections between atoms \"top|buf\" and \"top|inner\" can be "
                                "added only in the same netlist."),
            1)
      << posted;
  // The refusal comes before anything is created, so create() can be called again with the same
  // pad name.
  EXPECT_TRUE(design.created.empty());

  CFG_TEST_VALUE const skip("skip_netlist_fanout_check", "on");
  EXPECT_NE(design.create(), nullptr);
}

// An atom "pd" beside buffers "pos" and "neg"; "enable" drives the positive enable.
struct MOVE : DESIGN {
  explicit MOVE(ATOM_TYPES types) : DESIGN(types) {
    // The members below are initialised before this body runs, so "enable" and "pos" exist when
    // they are connected. The negative buffer starts without an enable.
    DESIGN::connect(enable, DB_DATA_OUT, pos, OE)->set_invert(true);
  }
  // This member hides the atom() function inherited from DESIGN, so inside MOVE and on its objects
  // the plain name means the pseudo-differential atom.
  CDB_ATOM_NODE* atom = pseudo_diff("pd");
  CDB_ATOM_NODE* pos = obuf("pos");
  CDB_ATOM_NODE* neg = obuf("neg");
  CDB_ATOM_NODE* enable = core("enable");
};

TEST(CutAtomIoPseudoDiff, EnablesOfDifferentInversionCannotMove) {
  MOVE design(WYVREL);
  // The positive enable is inverted and this one is plain. The atom has a single enable input,
  // which can carry one inversion for both buffers, so the two must agree.
  DESIGN::connect(design.enable, DB_DATA_OUT, design.neg, OE);
  INTERNAL_ERROR_CATCHER const catcher;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                CUT_ATOM_IO::move_oe_connection_from_obuf_to_pseudo_diff_out(design.atom, design.pos, design.neg)),
            "neg_obuf_oe->is_inverted()");
}

TEST(CutAtomIoPseudoDiff, ADynamicNegativeBufferWithoutEnableTakesNone) {
  MOVE design(DUSKAVEL);
  CUT_ATOM_IO::move_oe_connection_from_obuf_to_pseudo_diff_out(design.atom, design.pos, design.neg);
  EXPECT_EQ(DESIGN::source_of(design.atom, PD_OE), design.enable);
  EXPECT_TRUE(design.atom->get_input_term_by_type(PD_OE)->is_inverted());
  // The move does not create an enable on the negative buffer just because the positive one has
  // it.
  EXPECT_EQ(design.neg->get_input_term_by_type(OE), nullptr);
  // The dynamic atom has no output for the positive enable, which stays as it was.
  EXPECT_EQ(DESIGN::source_of(design.pos, OE), design.enable);
}

TEST(CutAtomIoPseudoDiff, BothInvertedEnablesBecomeOneInversionOnTheAtom) {
  DESIGN design(WYVREL);
  CDB_ATOM_NODE* atom = design.pseudo_diff("pd");
  CDB_ATOM_NODE* pos = design.obuf("pos");
  CDB_ATOM_NODE* neg = design.obuf("neg");
  DESIGN::connect(atom, POS, pos, DATA);
  DESIGN::connect(atom, NEG, neg, DATA);
  DESIGN::connect(design.core("enable"), DB_DATA_OUT, atom, DB_IPORT_PSEUDO_DIFF_OE);
  // The source reaches the atom plain and is inverted on both of its outputs, so one inversion at
  // the atom's input can stand for the two.
  DESIGN::connect(atom, DB_OE_OUT, pos, OE)->set_invert(true);
  DESIGN::connect(atom, DB_OEB_OUT, neg, OE)->set_invert(true);
  design.io().move_oe_inverter_to_pseudo_diff_atom(atom);
  EXPECT_TRUE(atom->get_input_term_by_type(DB_IPORT_PSEUDO_DIFF_OE)->is_inverted());
  EXPECT_FALSE(pos->get_input_term_by_type(OE)->is_inverted());
  EXPECT_FALSE(neg->get_input_term_by_type(OE)->is_inverted());
  // The second call must leave the inversion in place; flipping it again would change the polarity
  // of both enables.
  design.io().move_oe_inverter_to_pseudo_diff_atom(atom);  // nothing left to move
  EXPECT_TRUE(atom->get_input_term_by_type(DB_IPORT_PSEUDO_DIFF_OE)->is_inverted());
}

TEST(CutAtomIoPseudoDiff, ATerminationControlMovesOnlyFromAPositiveBufferThatHasOne) {
  DESIGN design(WYVREL);
  CDB_ATOM_NODE* atom = design.pseudo_diff("pd");
  CDB_ATOM_NODE* pos = design.obuf("pos");
  CDB_ATOM_NODE* neg = design.obuf("neg");
  // The debug output is switched on because the message about the missing connection is checked
  // below.
  CUT_DEBUG_OUTPUT const debug;
  std::string const out = stdout_of([&] { CUT_ATOM_IO::move_dtc_connection_from_obuf_to_pseudo_diff_out(atom, pos, neg); });
  EXPECT_EQ(occurrences(out, "No DTC connection to move on top|pos"), 1) << out;
  // With nothing to move, the atom must not gain a termination control output.
  EXPECT_EQ(atom->get_output_term_by_type(DB_OPORT_DTC), nullptr);

  DESIGN::in(pos, DTC)->set_vcc();  // a constant is copied, and the negative buffer gets its default
  CUT_ATOM_IO::move_dtc_connection_from_obuf_to_pseudo_diff_out(atom, pos, neg);
  EXPECT_TRUE(atom->get_input_term_by_type(DTC)->is_logical_vcc());
  // The constant now sits on the atom, and the positive buffer's input is driven by the atom
  // instead of being tied itself.
  EXPECT_EQ(DESIGN::source_port_of(pos, DTC), DB_OPORT_DTC);
  EXPECT_EQ(DESIGN::source_port_of(neg, DTC), DB_OPORT_DTCBAR);
}

TEST(CutAtomIoPseudoDiff, PolarityMarksOfPadsAndTheirBuffers) {
  DESIGN design(WYVREL);
  CDB_ATOM_NODE* pad = design.pad("pad");
  CDB_ATOM_NODE* buf = design.obuf("buf");
  DESIGN::connect(buf, POS, pad, PAD_IN);
  // The mark is set on the pad alone; the buffer has none of its own and gets its polarity from
  // the pad it drives.
  design.io().set_hssi_pos(pad, true);
  EXPECT_TRUE(CUT_ATOM_IO::is_pseudo_differential_output_buffer_of_polarity(pad, true));
  EXPECT_TRUE(CUT_ATOM_IO::is_pseudo_differential_output_buffer_of_polarity(buf, true));
  EXPECT_FALSE(CUT_ATOM_IO::is_pseudo_differential_output_buffer_of_polarity(buf, false));
  DESIGN::connect(buf, NEG, design.pad("other"), PAD_IN);  // a true-differential buffer is no positive one
  // The pad still carries its positive mark, but the use of both outputs of its buffer overrides
  // it, so the answer changes without touching the mark.
  EXPECT_FALSE(CUT_ATOM_IO::is_pseudo_differential_output_buffer_of_polarity(pad, true));
  EXPECT_FALSE(CUT_ATOM_IO::is_pseudo_differential_output_buffer_of_polarity(design.core("core"), true));
}

TEST(CutAtomIoPseudoDiff, AnIncompletePartnerStopsTheSearch) {
  DESIGN design(WYVREL);
  CDB_ATOM_NODE* pad = design.pad("pad");
  CDB_ATOM_NODE* buf = design.obuf("buf");
  CDB_ATOM_NODE* atom = design.pseudo_diff("pd");
  DESIGN::connect(buf, POS, pad, PAD_IN);
  // The atom has a buffer on its positive output and none on its negative one, so the pair cannot
  // be followed to a second pad.
  DESIGN::connect(atom, POS, buf, DATA);
  bool neg = true, stop = false;
  EXPECT_EQ(design.io().get_complement_pad_connected_to_pseudo_diff_atom(pad, &neg, &stop), nullptr);
  // The polarity is still reported: the pad was reached from the positive output, so neg is
  // cleared although no partner is found.
  EXPECT_FALSE(neg);
  EXPECT_TRUE(stop);
  bool oe_ok = true;
  ATOMS created;
  // The entry meets the same half-built pair and must not try to complete it: it returns null and
  // creates nothing.
  EXPECT_EQ(design.io().get_complement_pad_atom_for_pseudo_diff_output_if_exists(design.segment(), pad, &neg, &oe_ok,
                                                                                 &stop, &created),
            nullptr);
  EXPECT_TRUE(created.empty());
}

}  // namespace
