// Output-port legality rules on fixture netlists: fan-out presence and limits, the
// destinations' type and port, one destination atom, and the sub-messages of a
// violation.
#include <gtest/gtest.h>

#include <string>

#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "netlist_builder.h"
#include "pass_through_atom.h"
#include "stdout_capture.h"

namespace {

// A Duskavel MAC whose RESULTA bits drive output buffers and other atoms.
class OportRule : public testing::Test {
 protected:
  // Runs the rule on the fixture's MAC and returns everything it printed, so tests match the
  // message text; the verdict goes to m_legality, which the rules within one test share.
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }
  CDB_ATOM_NODE* obuf(std::string const& name) { return m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, name); }
  // Connects RESULTA[bit] to the atom's input.
  void feed(unsigned bit, CDB_ATOM_NODE* dest, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    // Feeding the same bit again adds a destination and leaves the earlier ones in place, which is
    // how the tests build fan-out. The index picks the bit of the destination port, not of
    // RESULTA.
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA, static_cast<unsigned short>(bit)),
                             NETLIST_BUILDER::in(dest, port, index));
  }
  static bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

  NETLIST_BUILDER m_n;
  // Built from m_n during member initialization, which follows declaration order, so this must
  // stay below m_n.
  CDB_ATOM_NODE* m_mac = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

// Both ends of a range are included: {0, 1} covers RESULTA[0] and RESULTA[1], {0, 0} covers bit 0
// alone and {0, 2} covers three bits.
CUT_ATOM_PORT_INDEX_RANGE const k_two_bits{0, 1};

TEST_F(OportRule, ExclusiveDriveWantsOneDestinationAtomForAllBits) {
  // Both buffers have the required type and input port, so each bit is legal by itself and the
  // only fault left is that the two bits end at different atoms.
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  feed(1, obuf("b"), DB_IPORT_OBUF_DATAIN);
  CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE rule(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                           DB_IPORT_OBUF_DATAIN, 0, k_two_bits);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "Error (129015): Output port RESULTA on atom \"mac\", which is a duskavel_mac primitive, is "
                        "not legally connected and/or configured"))
      << text;
  // The conflict is told from the later bit's side: RESULTA[1] at "b" is named first, then
  // RESULTA[0] at "a", which it is compared with.
  EXPECT_TRUE(has(text, "Output port RESULTA[1] is connected to atom \"b\" and output port RESULTA[0] is connected to "
                        "atom \"a\", but the Compiler expects these output ports to be connected to the same "
                        "destination atom"))
      << text;
  // Printing alone is not enough: the rule must also leave its failure in the legality object it
  // was given.
  EXPECT_FALSE(m_legality.is_legal());
}

TEST_F(OportRule, FanOutLimits) {
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  // A second buffer of the right type on the right port makes the number of destinations the only
  // fault of bit 0.
  feed(0, obuf("b"), DB_IPORT_OBUF_DATAIN);
  CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE exclusive(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                                DB_IPORT_OBUF_DATAIN, 0, {0, 0});
  EXPECT_TRUE(has(process(exclusive), "Output port RESULTA[0] is connected to multiple destinations, but the Compiler "
                                      "expects this output port to have exactly one destination"));
  // Three more buffers join "a" and "b" on bit 0, giving 2 + 3 = 5 destinations, the number the
  // message must print.
  for (char const* name : {"c", "d", "e"}) feed(0, obuf(name), DB_IPORT_OBUF_DATAIN);
  // The 3 is the fan-out limit; the 0 after it is the traversal argument that the other rules take
  // in the same place before the bit range.
  CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE three(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                                       DB_IPORT_OBUF_DATAIN, 3, 0, {0, 0});
  EXPECT_TRUE(has(process(three), "Output port RESULTA[0] is connected to 5 destinations, but the Compiler expects "
                                  "this output port to have no more than 3 destinations"));
}

// Must-drive wants one legal destination per bit; several wrong ones give one generic
// sub-message, a single wrong one the specific sub-message.
TEST_F(OportRule, MustDriveExplainsAWrongSingleDestinationOrAllOfThemAtOnce) {
  // None of the three MAC clock inputs is a legal destination, so bit 0 has several wrong ones and
  // must get the generic sub-message.
  for (char const* name : {"x", "y", "z"}) feed(0, m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, name), DB_CLOCK);
  // Bit 1 has exactly one wrong destination, so its sub-message can name "w" and its type.
  feed(1, m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "w"), DB_CLOCK);
  CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE rule(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                               k_two_bits);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "The Compiler expects output port RESULTA[0] to be connected to input port i on a "
                        "duskavel_io_obuf primitive"))
      << text;
  // The generic text has to stand alone: no sentence for bit 0 may pick out one of "x", "y" or
  // "z".
  EXPECT_FALSE(has(text, "RESULTA[0] is connected to atom")) << text;
  EXPECT_TRUE(has(text, "Output port RESULTA[1] is connected to atom \"w\", which is a duskavel_mac primitive, but the "
                        "Compiler expects this output port to be connected to a duskavel_io_obuf primitive"))
      << text;
}

TEST_F(OportRule, OneIllegalDestinationFailsCanOnlyDriveButNotMustDrive) {
  feed(0, obuf("good"), DB_IPORT_OBUF_DATAIN);
  // The atom has the right type and only the port is wrong, so the sub-message compares ports (oe
  // against i) and not primitives.
  feed(0, obuf("bad"), DB_OUTPUT_ENABLE);
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE only(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                                   {0, 0});
  std::string const text = process(only);
  EXPECT_TRUE(has(text, "Output port RESULTA[0] is connected to input port oe on atom \"bad\", but the Compiler "
                        "expects this output port to be connected to input port i"))
      << text;
  // The quotes are part of the pattern, so this matches only a mention of the atom; a legal
  // destination must not be listed beside the illegal one.
  EXPECT_FALSE(has(text, "\"good\"")) << text;
  CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE must(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                               {0, 0});
  // One legal destination on the bit satisfies must-drive, so "good" is enough and "bad" goes
  // without a message.
  EXPECT_EQ(process(must), "");
  // The rule's own result is asked because m_legality has already been through the failing
  // can-only-drive rule above.
  EXPECT_TRUE(must.get_evaluate_result());
}

// A bit whose only destination is a boundary port or a black box drives none of the
// atoms it must drive: the sub-message says what it should drive.
TEST_F(OportRule, AMustDriveBitReachingOnlyAPortOrABlackBoxSaysWhatItShouldDrive) {
  for (CDB_ATOM_TYPE const exempt : {CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, CDB_ATOM_HIER_BLACKBOX_ENUM}) {
    SCOPED_TRACE(exempt);
    // A new netlist for each type gives the bit a single destination; with a shared one, the
    // second pass would also see the atom of the first.
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* const mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(mac, DB_OPORT_RESULTA),
                             NETLIST_BUILDER::in(n.atom(exempt, "x"), DB_DATA_IN));
    CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE must(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                                 {0, 0});
    // The process() helper always uses the fixture's m_mac, so the rule is run directly on this
    // local MAC.
    std::string const text = stdout_of([&] { must.process(&m_legality, mac); });
    EXPECT_TRUE(has(text, "Error (129015): Output port RESULTA on atom \"mac\"")) << text;
    EXPECT_TRUE(has(text, "The Compiler expects output port RESULTA[0] to be connected to input port i on a "
                          "duskavel_io_obuf primitive"))
        << text;
    CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE only(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                                     {0, 0});
    // Can-only-drive looks for wrong destinations, and neither of these types counts as one, so
    // the netlist that fails must-drive passes here silently.
    EXPECT_EQ(stdout_of([&] { only.process(&m_legality, mac); }), "");
  }
}

// With traversal bit 0 a fan-out into a pass-through atom with one destination is that
// destination, through further pass-through atoms; one with several destinations is
// itself the destination, and so is the first one met again on a ring of them.
TEST_F(OportRule, FanOutsArePassedThroughPassThroughAtomsWithOneDestination) {
  CDB_ATOM_ITERM* const a = NETLIST_BUILDER::in(obuf("a"), DB_IPORT_OBUF_DATAIN);
  CDB_ATOM_NODE* const one = pass_through_atom(m_n, "one");
  // The helper returns an output to continue from, so chains are built by handing it to the next
  // call. Bit 0 runs through "one" and "next" to the input of buffer "a".
  CDB_ATOM_OTERM* const one_out = pass_through(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA, 0), one);
  NETLIST_BUILDER::connect(pass_through(one_out, pass_through_atom(m_n, "next")), a);
  CDB_ATOM_NODE* const two = pass_through_atom(m_n, "two");
  CDB_ATOM_OTERM* const two_out = pass_through(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA, 1), two);
  // This buffer is a legal direct destination of bit 1, next to "two"; the violation of that bit
  // must not mention it.
  feed(1, obuf("unused"), DB_IPORT_OBUF_DATAIN);
  for (char const* name : {"b", "c"}) {
    // With both "b" and "c" behind it, "two" has two destinations and the walk stops there,
    // although each of them would be legal.
    NETLIST_BUILDER::connect(two_out, NETLIST_BUILDER::in(obuf(name), DB_IPORT_OBUF_DATAIN));
  }
  CDB_ATOM_NODE* const ring = pass_through_atom(m_n, "ring");
  // RESULTA[2] enters the ring at input 1, while the way back through "ring_back" enters at input
  // 0. The two inputs let the test tell which terminal the walk returns.
  CDB_ATOM_OTERM* const ring_out = pass_through(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA, 2), ring, 1);
  pass_through(pass_through(ring_out, pass_through_atom(m_n, "ring_back")), ring);

  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE through(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN,
                                                      CUT_ATOM_THROUGH_PASS_THROUGH_ATOMS, {0, 2});
  // The walk goes from "one" to "next" to "a", each step having a single destination, and yields
  // the buffer's own input terminal.
  EXPECT_EQ(through.get_fanout_to_consider(NETLIST_BUILDER::in(one, DB_DATA_IN)), a);
  CDB_ATOM_ITERM* const two_in = NETLIST_BUILDER::in(two, DB_DATA_IN);
  // When the walk cannot pass the first atom, the terminal that was handed in comes back
  // unchanged.
  EXPECT_EQ(through.get_fanout_to_consider(two_in), two_in);
  // Starting at input 1, the walk leaves "ring", crosses "ring_back" and meets "ring" again at
  // input 0; that terminal is the result, so a closed loop ends.
  EXPECT_EQ(through.get_fanout_to_consider(NETLIST_BUILDER::in(ring, DB_DATA_IN, 1)),
            NETLIST_BUILDER::in(ring, DB_DATA_IN));
  std::string const text = process(through);
  EXPECT_FALSE(has(text, "RESULTA[0] is connected")) << text;
  EXPECT_TRUE(has(text, "Output port RESULTA[1] is connected to atom \"two\"")) << text;
  EXPECT_TRUE(has(text, "Output port RESULTA[2] is connected to atom \"ring\"")) << text;
  EXPECT_FALSE(has(text, "\"unused\"")) << text;

  // The same netlist without traversal: bit 0 now ends at "one" itself, which is not an output
  // buffer.
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE direct(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                                     {0, 0});
  EXPECT_TRUE(has(process(direct), "Output port RESULTA[0] is connected to atom \"one\""));
}

// The output buffer's data input is one bit: a wider port's further bits name it whole.
TEST_F(OportRule, ARequiredPortNarrowerThanTheRulesPortIsNamedWhole) {
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  // Bit 1 goes to the wrong port, so the rule has to name the port it wanted for a bit the one-bit
  // input does not have.
  feed(1, obuf("b"), DB_OUTPUT_ENABLE);
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE rule(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                                   k_two_bits);
  std::string const text = process(rule);
  // The newline in the expected text matters: it proves that the name ends at "i", with no bit
  // index such as [1] after it.
  EXPECT_TRUE(has(text, "Output port RESULTA[1] is connected to input port oe on atom \"b\", but the Compiler "
                        "expects this output port to be connected to input port i\n"))
      << text;
}

TEST_F(OportRule, ANotSupportedPortNamesTheFamily) {
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  // This rule takes no destination or range, only the port and the message severity; being
  // connected at all is the violation, even to a legal buffer.
  CUT_ATOM_OPORT_NOT_SUPPORTED_LEGALITY_RULE rule(DB_OPORT_RESULTA, MSG_POST_ERROR);
  // Comparing the whole output, not a fragment, also proves that exactly one message is posted.
  EXPECT_EQ(process(rule), "Error (129048): Atom \"mac\" of type \"duskavel_mac\" has \"output\" port \"RESULTA\" "
                           "connected. Use of this atom port is not supported for Duskavel devices in the current "
                           "version of the Korvane Solen software\n");
}

}  // namespace
