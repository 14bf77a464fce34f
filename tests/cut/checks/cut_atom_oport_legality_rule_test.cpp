// Output-port legality rules on fixture netlists: fan-out presence and limits, the
// destinations' type and port, one destination atom, and the sub-messages of a
// violation.
#include <gtest/gtest.h>

#include <string>

#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// A Duskavel MAC whose RESULTA bits drive output buffers and other atoms.
class OportRule : public testing::Test {
 protected:
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }
  CDB_ATOM_NODE* obuf(std::string const& name) { return m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, name); }
  // Connects RESULTA[bit] to the atom's input.
  void feed(unsigned bit, CDB_ATOM_NODE* dest, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA, static_cast<unsigned short>(bit)),
                             NETLIST_BUILDER::in(dest, port, index));
  }
  static bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_mac = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

CUT_ATOM_PORT_INDEX_RANGE const k_two_bits{0, 1};

TEST_F(OportRule, ExclusiveDriveWantsOneDestinationAtomForAllBits) {
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  feed(1, obuf("b"), DB_IPORT_OBUF_DATAIN);
  CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE rule(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                           DB_IPORT_OBUF_DATAIN, 0, k_two_bits);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "Error (129015): Output port RESULTA on atom \"mac\", which is a duskavel_mac primitive, is "
                        "not legally connected and/or configured"))
      << text;
  EXPECT_TRUE(has(text, "Output port RESULTA[1] is connected to atom \"b\" and output port RESULTA[0] is connected to "
                        "atom \"a\", but the Compiler expects these output ports to be connected to the same "
                        "destination atom"))
      << text;
  EXPECT_FALSE(m_legality.is_legal());
}

TEST_F(OportRule, FanOutLimits) {
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  feed(0, obuf("b"), DB_IPORT_OBUF_DATAIN);
  CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE exclusive(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                                DB_IPORT_OBUF_DATAIN, 0, {0, 0});
  EXPECT_TRUE(has(process(exclusive), "Output port RESULTA[0] is connected to multiple destinations, but the Compiler "
                                      "expects this output port to have exactly one destination"));
  for (char const* name : {"c", "d", "e"}) feed(0, obuf(name), DB_IPORT_OBUF_DATAIN);
  CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE three(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                                       DB_IPORT_OBUF_DATAIN, 3, 0, {0, 0});
  EXPECT_TRUE(has(process(three), "Output port RESULTA[0] is connected to 5 destinations, but the Compiler expects "
                                  "this output port to have no more than 3 destinations"));
}

// Must-drive wants one legal destination per bit; several wrong ones give one generic
// sub-message, a single wrong one the specific sub-message.
TEST_F(OportRule, MustDriveExplainsAWrongSingleDestinationOrAllOfThemAtOnce) {
  for (char const* name : {"x", "y", "z"}) feed(0, m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, name), DB_CLOCK);
  feed(1, m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "w"), DB_CLOCK);
  CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE rule(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                               k_two_bits);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "The Compiler expects output port RESULTA[0] to be connected to input port i on a "
                        "duskavel_io_obuf primitive"))
      << text;
  EXPECT_FALSE(has(text, "RESULTA[0] is connected to atom")) << text;
  EXPECT_TRUE(has(text, "Output port RESULTA[1] is connected to atom \"w\", which is a duskavel_mac primitive, but the "
                        "Compiler expects this output port to be connected to a duskavel_io_obuf primitive"))
      << text;
}

TEST_F(OportRule, OneIllegalDestinationFailsCanOnlyDriveButNotMustDrive) {
  feed(0, obuf("good"), DB_IPORT_OBUF_DATAIN);
  feed(0, obuf("bad"), DB_OUTPUT_ENABLE);
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE only(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                                   {0, 0});
  std::string const text = process(only);
  EXPECT_TRUE(has(text, "Output port RESULTA[0] is connected to input port oe on atom \"bad\", but the Compiler "
                        "expects this output port to be connected to input port i"))
      << text;
  EXPECT_FALSE(has(text, "\"good\"")) << text;
  CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE must(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                               {0, 0});
  EXPECT_EQ(process(must), "");
  EXPECT_TRUE(must.get_evaluate_result());
}

// The output buffer's data input is one bit: a wider port's further bits name it whole.
TEST_F(OportRule, ARequiredPortNarrowerThanTheRulesPortIsNamedWhole) {
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  feed(1, obuf("b"), DB_OUTPUT_ENABLE);
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE rule(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, 0,
                                                   k_two_bits);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "Output port RESULTA[1] is connected to input port oe on atom \"b\", but the Compiler "
                        "expects this output port to be connected to input port i\n"))
      << text;
}

TEST_F(OportRule, ANotSupportedPortNamesTheFamily) {
  feed(0, obuf("a"), DB_IPORT_OBUF_DATAIN);
  CUT_ATOM_OPORT_NOT_SUPPORTED_LEGALITY_RULE rule(DB_OPORT_RESULTA, MSG_POST_ERROR);
  EXPECT_EQ(process(rule), "Error (129048): Atom \"mac\" of type \"duskavel_mac\" has \"output\" port \"RESULTA\" "
                           "connected. Use of this atom port is not supported for Duskavel devices in the current "
                           "version of the Korvane Solen software\n");
}

}  // namespace
