// Input-port legality rules on fixture netlists: the bits checked, how each bit is
// driven, the source's type, port and index, one source atom, inversion, and the
// message and sub-messages of a violation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "pass_through_atom.h"
#include "stdout_capture.h"

namespace {

// A Duskavel MAC's 4-bit clock port, driven bit by bit in each test.
class IportRule : public testing::Test {
 protected:
  // Processes the rule on the MAC; answers what reached stdout.
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    // A violation clears the legal flag in m_legality and nothing here sets it again, so a test
    // that expects a legal result later on must reset the flag itself.
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }
  CDB_ATOM_NODE* ibuf(std::string const& name) { return m_n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, name); }
  void drive(unsigned bit, CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE port, unsigned short index = 0) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, port, index), clk(bit));
  }
  // Asking for the term is enough to make it exist on the MAC, connected or not. The
  // must-be-driven test uses this to tell a term without a source from a bit that has no term.
  CDB_ATOM_ITERM* clk(unsigned bit) {
    return NETLIST_BUILDER::in(m_mac, DB_CLOCK, static_cast<unsigned short>(bit));
  }
  static bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

  // Declared before m_mac, whose initialiser calls it.
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_mac = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

TEST_F(IportRule, TheRangeIsClippedToThePortAndMustNotStartBeyondIt) {
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE clipped(DB_CLOCK, MSG_POST_ERROR, {2, 100});
  // The range is packed with the start in the low 16 bits and the end in the high 16 bits. The
  // requested end of 100 is cut to 3, the last bit of the port, which gives 2 + 3 * 65536 =
  // 196610.
  EXPECT_EQ(clipped.get_range_to_process(m_mac), 2u | 3u << 16);
  drive(2, ibuf("a"), DB_OPORT_BUF_DATAOUT);
  drive(3, ibuf("b"), DB_OPORT_BUF_DATAOUT);
  EXPECT_EQ(process(clipped), "") << "bits 0 and 1 are outside the range";
  // Clipping brings the end down from 4 to 3 while the start stays at 4, so the range is empty the
  // wrong way round and is reported as an internal error instead of being skipped.
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE beyond(DB_CLOCK, MSG_POST_ERROR, {4, 4});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(beyond.process(&m_legality, m_mac)), "start_port_idx <= end_port_idx");
}

// Flags 6: a bit may be unconnected or driven by a boundary port or a black box; an atom
// or a constant on it is a violation, each with its own sub-message.
TEST_F(IportRule, AMustNotBeConnectedPortAcceptsPortsAndBlackBoxes) {
  drive(0, m_n.atom(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, "port"), DB_DATA_OUT);
  drive(1, m_n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box"), DB_DATA_OUT);
  CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE legal(DB_CLOCK, MSG_POST_ERROR);
  EXPECT_EQ(process(legal), "");
  EXPECT_TRUE(m_legality.is_legal());

  // Adds the two kinds of violation next to the legal bits 0 and 1, which stay connected.
  clk(2)->set_vcc();
  drive(3, ibuf("in"), DB_OPORT_BUF_DATAOUT);
  // A second rule object, as the first has been processed and its settings can no longer be
  // changed. The warning type also shows that the severity decides whether the atom becomes
  // illegal.
  CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE illegal(DB_CLOCK, MSG_POST_WARNING);
  std::string const text = process(illegal);
  EXPECT_TRUE(has(text, "Warning (129000): Input port CLK on atom \"mac\", which is a duskavel_mac primitive, is not "
                        "legally connected and/or configured"))
      << text;
  EXPECT_TRUE(has(text, "Input port CLK[2] is driven by a constant signal")) << text;
  EXPECT_TRUE(has(text, "Input port CLK[3] is connected to atom \"in\", but the Compiler expects this input port to "
                        "be disconnected"))
      << text;
  // The message is about the port as a whole, but the sub-messages name just the offending bits.
  EXPECT_FALSE(has(text, "CLK[0]") || has(text, "CLK[1]")) << text;
  EXPECT_TRUE(m_legality.is_legal()) << "a warning";
}

TEST_F(IportRule, AMustBeDrivenPortNamesItsUnconnectedBits) {
  drive(0, ibuf("in"), DB_OPORT_BUF_DATAOUT);
  clk(1);  // a term without a source
  // Bit 3 is undriven too and lies outside the range. Bit 1 has a term without a source and bit 2
  // has no term at all; both are reported as not connected.
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE rule(DB_CLOCK, MSG_POST_ERROR, {0, 2});
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "Error (129001): Input port CLK on atom \"mac\"")) << text;
  EXPECT_TRUE(has(text, "Input port CLK[1] is not connected, but the Compiler expects this input port to be connected"))
      << text;
  EXPECT_TRUE(has(text, "Input port CLK[2] is not connected")) << text;
  EXPECT_FALSE(m_legality.is_legal());
}

// Bits 0-1 from one input buffer, 2-3 from another: one source atom is expected unless
// flag 16 says otherwise.
TEST_F(IportRule, BitsMustShareTheirSourceAtomUnlessAnySourceAtomWill) {
  CDB_ATOM_NODE* const a = ibuf("a");
  CDB_ATOM_NODE* const b = ibuf("b");
  for (unsigned bit = 0; bit < 4; ++bit) drive(bit, bit < 2 ? a : b, DB_OPORT_BUF_DATAOUT);
  // Every bit here comes from output index 0 of a buffer. Without ANY_SOURCE_INDEX the rule would
  // want bit 1 from index 1 and so on, and those violations would hide the one under test.
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE shared(DB_CLOCK, CDB_ATOM_IO_IBUF_ENUM, DB_OPORT_BUF_DATAOUT, 0,
                                                        CUT_ATOM_IPORT_LEGALITY_RULE::ANY_SOURCE_INDEX);
  std::string const text = process(shared);
  // Bit 0 sets the reference atom. Bits 2 and 3 are each compared with it, not with their
  // neighbour, so both messages quote CLK[0] and atom "a".
  for (char const bit : {'2', '3'}) {
    EXPECT_TRUE(has(text, std::string("Input port CLK[") + bit +
                              "] is connected to atom \"b\" and input port CLK[0] is connected to atom \"a\", but the "
                              "Compiler expects these input ports to be connected by the same source atom"))
        << text;
  }
  EXPECT_FALSE(has(text, "CLK[1] is connected")) << text;
  EXPECT_FALSE(m_legality.is_legal());

  // The first rule left the object illegal. Without this reset the final expectation would fail
  // even if the second rule found nothing.
  m_legality.get_impl()->set_legal(true);
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE any(
      DB_CLOCK, CDB_ATOM_IO_IBUF_ENUM, DB_OPORT_BUF_DATAOUT, 0,
      CUT_ATOM_IPORT_LEGALITY_RULE::ANY_SOURCE_INDEX | CUT_ATOM_IPORT_LEGALITY_RULE::ANY_SOURCE_ATOM);
  EXPECT_EQ(process(any), "");
  EXPECT_TRUE(m_legality.is_legal());
}

// The source's type, port and index, each against what the rule requires.
TEST_F(IportRule, TheSourceMustHaveTheRequiredTypePortAndIndex) {
  // One source connection for CLK[1] and the outcome expected of it; the required type and port
  // are the same for each row.
  struct CASE {
    char const* what;
    DB_OUTPUT_PORT_TYPE port;
    unsigned short index;
    unsigned extra_flags;
    char const* sub_msg;  // empty when legal
  };
  // The required index follows the bit: CLK[1] must come from RESULTA[1]. RESULTA[0] fails on the
  // index unless any index will do, and RESULTB[1] fails on the port although its index fits.
  CASE const cases[] = {
      {"bit 1 from bit 1", DB_OPORT_RESULTA, 1, 0, ""},
      {"bit 1 from bit 0", DB_OPORT_RESULTA, 0, 0,
       "Input port CLK[1] is connected to output port RESULTA[0] on atom \"src\", but the Compiler expects this input "
       "port to be connected to output port RESULTA[1]"},
      {"bit 1 from bit 0, any index", DB_OPORT_RESULTA, 0, CUT_ATOM_IPORT_LEGALITY_RULE::ANY_SOURCE_INDEX, ""},
      {"another port", DB_OPORT_RESULTB, 1, 0,
       "Input port CLK[1] is connected to output port RESULTB[1] on atom \"src\", but the Compiler expects this input "
       "port to be connected to output port RESULTA[1]"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh netlist per row keeps CLK[1] to a single source and leaves the fixture's MAC
    // unconnected for the type check after the loop.
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* const mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "src"), c.port, c.index),
                             NETLIST_BUILDER::in(mac, DB_CLOCK, 1));
    CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE rule(DB_CLOCK, CDB_ATOM_MAC_ENUM, DB_OPORT_RESULTA, 0, c.extra_flags);
    std::string const text = stdout_of([&] { rule.process(&m_legality, mac); });
    // The rule's own result is read because m_legality is shared by the rows: once a row has
    // failed, its flag says nothing about the next one.
    EXPECT_EQ(rule.get_evaluate_result(), *c.sub_msg == 0);
    if (*c.sub_msg) {
      EXPECT_TRUE(has(text, c.sub_msg)) << text;
    }
  }
  // An input buffer in place of a MAC fails on the atom type, and the message then speaks of
  // primitives and not of output ports.
  drive(0, ibuf("in"), DB_OPORT_BUF_DATAOUT);
  CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE type(DB_CLOCK, CDB_ATOM_MAC_ENUM, DB_OPORT_RESULTA);
  EXPECT_TRUE(has(process(type),
                  "Input port CLK[0] is connected to atom \"in\", which is a duskavel_io_ibuf primitive, but the "
                  "Compiler expects this input port to be connected to a duskavel_mac primitive"));
}

// Pass-through atoms between a bit and its source are looked through with traversal
// bit 0. The walk stops at one whose data input has no source of its own, and on a ring
// of them at the first one met again.
TEST_F(IportRule, PassThroughAtomsAreLookedThroughOnlyWhenAsked) {
  CDB_ATOM_OTERM* const in = NETLIST_BUILDER::out(ibuf("in"), DB_OPORT_BUF_DATAOUT);
  // Builds in -> far -> near -> CLK[0], two pass-through atoms deep, so that looking through just
  // one of them would give the wrong source.
  CDB_ATOM_OTERM* const far = pass_through(in, pass_through_atom(m_n, "far"));
  CDB_ATOM_OTERM* const near = pass_through(far, pass_through_atom(m_n, "near"));
  NETLIST_BUILDER::connect(near, clk(0));
  CDB_ATOM_NODE* const tied = pass_through_atom(m_n, "tied");
  // The data input has a term held at a constant, so there is no output to step back to and the
  // walk ends at "tied".
  NETLIST_BUILDER::in(tied, DB_DATA_IN)->set_vcc();
  CDB_ATOM_OTERM* const tied_out = NETLIST_BUILDER::out(tied, DB_DATA_OUT);
  NETLIST_BUILDER::connect(tied_out, clk(1));
  // Here the data input is never connected, the other way for a walk to run out of sources.
  CDB_ATOM_OTERM* const open_out = NETLIST_BUILDER::out(pass_through_atom(m_n, "open"), DB_DATA_OUT);
  NETLIST_BUILDER::connect(open_out, clk(2));
  CDB_ATOM_NODE* const ring = pass_through_atom(m_n, "ring");
  CDB_ATOM_OTERM* const ring_out = NETLIST_BUILDER::out(ring, DB_DATA_OUT);
  // Closes a loop: ring feeds ring_back, which feeds ring again. A walk that did not remember the
  // atoms it had met would never end.
  pass_through(pass_through(ring_out, pass_through_atom(m_n, "ring_back")), ring);
  NETLIST_BUILDER::connect(ring_out, clk(3));

  CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE through(DB_CLOCK, CDB_ATOM_IO_IBUF_ENUM, DB_OPORT_BUF_DATAOUT,
                                                         CUT_ATOM_THROUGH_PASS_THROUGH_ATOMS);
  // Expected sources by bit. Bit 0 reaches the input buffer through both atoms; the other three
  // end at the pass-through atom next to the clock port, and on the ring that is also the first
  // atom met twice.
  CDB_ATOM_OTERM* const sources[] = {in, tied_out, open_out, ring_out};
  for (unsigned bit = 0; bit < 4; ++bit) EXPECT_EQ(through.get_source(clk(bit)), sources[bit]) << bit;
  std::string const text = process(through);
  EXPECT_FALSE(has(text, "CLK[0] is connected")) << text;
  // Where the walk ends on a pass-through atom, that atom is taken as the source. It is no input
  // buffer, so bits 1 to 3 are violations while bit 0 passes.
  for (char const* source : {"1] is connected to atom \"tied\"", "2] is connected to atom \"open\"",
                             "3] is connected to atom \"ring\""}) {
    EXPECT_TRUE(has(text, std::string("Input port CLK[") + source)) << text;
  }

  // Traversal 0 stops at the nearest driver. The flags are spelled out to reach the range
  // argument, which limits the check to bit 0.
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE direct(DB_CLOCK, CDB_ATOM_IO_IBUF_ENUM, DB_OPORT_BUF_DATAOUT, 0,
                                                        CUT_ATOM_IPORT_LEGALITY_RULE::NO_FLAGS, {0, 0});
  EXPECT_EQ(direct.get_source(clk(0)), near);
  // The wiring that was legal with traversal is a violation without it, reported against "near",
  // the atom directly on the port.
  EXPECT_TRUE(has(process(direct), "Input port CLK[0] is connected to atom \"near\""));
}

TEST_F(IportRule, InversionConditions) {
  // One condition with the inversion set on each end of the connection, and the reason expected in
  // the message.
  struct CASE {
    CUT_ATOM_INVERSION_LEGALITY_RULE::CONDITIONS conditions;
    bool source_inverted;
    bool destination_inverted;
    char const* reason;  // empty when legal
  };
  // For the one-sided conditions the other end is often inverted as well, to show that it is
  // ignored: SOURCE_NOT_INVERTED passes with an inverted destination. SAME_INVERSION and
  // OPPOSITE_INVERSION compare the two ends, so inverting both satisfies the former and violates
  // the latter.
  CASE const cases[] = {
      {CUT_ATOM_INVERSION_LEGALITY_RULE::SOURCE_NOT_INVERTED, true, false, "the source must not be inverted"},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::SOURCE_NOT_INVERTED, false, true, ""},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::DESTINATION_NOT_INVERTED, false, true, "the destination must not be inverted"},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::SOURCE_INVERTED, false, false, "the source must be inverted"},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::SOURCE_INVERTED, true, false, ""},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::DESTINATION_INVERTED, true, false, "the destination must be inverted"},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::NEITHER_INVERTED, false, true,
       "neither the source nor the destination can be inverted"},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::NEITHER_INVERTED, false, false, ""},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::SAME_INVERSION, true, false,
       "the source inversion state must match the destination's inversion state"},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::SAME_INVERSION, true, true, ""},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::OPPOSITE_INVERSION, true, true,
       "the source inversion state be the opposite of the destination's inversion state"},
      {CUT_ATOM_INVERSION_LEGALITY_RULE::OPPOSITE_INVERSION, false, true, ""},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.conditions << " s " << c.source_inverted << " d " << c.destination_inverted);
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* const mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
    CDB_ATOM_OTERM* const source = NETLIST_BUILDER::out(n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "in"),
                                                        DB_OPORT_BUF_DATAOUT);
    // The driven bit is 2, not 0, so the rule has to go past the constant on bit 0 to find the
    // connection it must judge.
    CDB_ATOM_ITERM* const sink = NETLIST_BUILDER::in(mac, DB_CLOCK, 2);
    NETLIST_BUILDER::connect(source, sink);
    // Inversion is set separately on the output and on the input term, after they are connected.
    source->set_invert(c.source_inverted);
    sink->set_invert(c.destination_inverted);
    NETLIST_BUILDER::in(mac, DB_CLOCK, 0)->set_vcc();  // bits without a source are legal
    CUT_ATOM_INVERSION_LEGALITY_RULE rule(DB_CLOCK, c.conditions);
    std::string const text = stdout_of([&] { rule.process(&m_legality, mac); });
    EXPECT_EQ(rule.get_evaluate_result(), *c.reason == 0);
    if (*c.reason) {
      EXPECT_TRUE(has(text, std::string("Error (129013): Input port CLK on atom \"mac\", which is a duskavel_mac "
                                        "primitive, is not legal because ") + c.reason))
          << text;
    }
  }
}

TEST_F(IportRule, ANotSupportedPortNamesTheFamily) {
  drive(0, ibuf("in"), DB_OPORT_BUF_DATAOUT);
  // The full text is compared, newline included, so this also proves that the rule adds no
  // sub-messages about bits.
  CUT_ATOM_IPORT_NOT_SUPPORTED_LEGALITY_RULE rule(DB_CLOCK, MSG_POST_ERROR);
  EXPECT_EQ(process(rule), "Error (129048): Atom \"mac\" of type \"duskavel_mac\" has \"input\" port \"CLK\" "
                           "connected. Use of this atom port is not supported for Duskavel devices in the current "
                           "version of the Korvane Solen software\n");
  EXPECT_FALSE(m_legality.is_legal());
}

TEST_F(IportRule, MisconfigurationIsAnInternalError) {
  // Nothing drives the clock port yet, so the unknown condition is refused without a source to
  // judge.
  CUT_ATOM_INVERSION_LEGALITY_RULE unknown(DB_CLOCK, static_cast<CUT_ATOM_INVERSION_LEGALITY_RULE::CONDITIONS>(8));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(unknown.process(&m_legality, m_mac)), "Unexpected inversion conditions");
  // The constructor accepts the info type. The refusal comes during process(), with a driven bit
  // giving the rule something to report.
  CUT_ATOM_IPORT_MUST_NOT_BE_DRIVEN_LEGALITY_RULE odd_type(DB_CLOCK, MSG_POST_INFO);
  drive(0, ibuf("in"), DB_OPORT_BUF_DATAOUT);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(odd_type.process(&m_legality, m_mac)), "Unexpected message type");
  // The rule counts as processed even though process() ended in an internal error, so each setter
  // refuses to change it from then on.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(odd_type.set_msg_type(MSG_POST_ERROR)), "!is_processed()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(odd_type.set_index_range({0, 1})), "!is_processed()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(odd_type.set_traversal_options(CUT_ATOM_THROUGH_PASS_THROUGH_ATOMS)),
            "!is_processed()");
}

// A constructor refusing its arguments ends the process before the rule exists, so each
// runs in a child. The output-port rules' constructors are here too.
struct REFUSED_CONSTRUCTION {
  char const* name;
  void (*construct)();
  char const* text;
};
REFUSED_CONSTRUCTION const k_refused[] = {
    {"any_port",
     [] { CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE(dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), MSG_POST_ERROR); },
     "port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()"},
    {"any_source",
     [] {
       CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE(DB_CLOCK, dsym_get_max_cdb_atom_basic_type(), DB_OPORT_RESULTA);
     },
     "m_req_src_atom_type != dsym_get_max_cdb_atom_basic_type()"},
    {"no_conditions",
     [] { CUT_ATOM_INVERSION_LEGALITY_RULE(DB_CLOCK, CUT_ATOM_INVERSION_LEGALITY_RULE::NO_CONDITIONS); },
     "m_conditions != NO_CONDITIONS"},
    {"any_output_port",
     [] { CUT_ATOM_OPORT_MUST_HAVE_FANOUT_LEGALITY_RULE(dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>(), MSG_POST_ERROR); },
     "port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()"},
    {"any_destination",
     [] {
       CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE(DB_OPORT_RESULTA, dsym_get_max_cdb_atom_basic_type(), DB_CLOCK);
     },
     "m_req_dest_atom_type != dsym_get_max_cdb_atom_basic_type()"},
    {"no_fanout_allowed",
     [] {
       // A limit of 0 is the largest value refused: the check asks for at least 1.
       CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE(DB_OPORT_RESULTA, CDB_ATOM_MAC_ENUM, DB_CLOCK, 0);
     },
     "max_total_fanout >= 1"},
};
bool register_refused() {
  for (REFUSED_CONSTRUCTION const& r : k_refused) register_child_process_body(r.name, r.construct);
  return true;
}
// Initialised before main(), so the bodies are registered before a test asks for one by name.
// k_refused stands above it because objects in one source file are initialised in order of
// definition.
bool const l_refused = register_refused();

TEST(IportRuleConstruction, ConstructorsRefuseWhatTheyCannotCheck) {
  for (REFUSED_CONSTRUCTION const& r : k_refused) {
    SCOPED_TRACE(r.name);
    PROGRAM_RESULT const child = run_child_process(r.name);
    // The exit status shows that the child ended in an internal error, and the text below that it
    // was the intended one, so a crash for another reason does not pass.
    EXPECT_EQ(child.status, MSG_INTERNAL_ERROR_EXIT_STATUS) << child.output;
    EXPECT_NE(child.output.find(r.text), std::string::npos) << child.output;
  }
}

}  // namespace
