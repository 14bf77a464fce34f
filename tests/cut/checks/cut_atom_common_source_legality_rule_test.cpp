// Common-source legality rules on fixture netlists: listed ports driven by one atom,
// the ground flag, and the message of a violation.
#include <gtest/gtest.h>

#include <string>

#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// The MAC's CLK[1:0] and ENA[1:0] driven by RESULTA[0] of "a", a logic cell's ground
// output or RESULTA[0] of "b".
class CommonSourceRule : public testing::Test {
 protected:
  enum SOURCE { A, GND, B };
  // The ground cell's output was made by make_gnd and is only looked up here. Using one source for
  // several bits makes them fan-outs of the same output.
  void drive(DB_INPUT_PORT_TYPE port, unsigned short index, SOURCE source) {
    CDB_ATOM_OTERM* const out = source == GND ? m_gnd->get_output_term_by_type(DB_COMB_OUT, 0)
                                              : NETLIST_BUILDER::out(source == A ? m_a : m_b, DB_OPORT_RESULTA);
    NETLIST_BUILDER::connect(out, NETLIST_BUILDER::in(m_mac, port, index));
  }
  // The messages show DB_CLOCK as CLK and DB_IPORT_8 as ENA, so drive_all(A, A, GND, B) grounds
  // ENA[0] and drives ENA[1] from "b".
  void drive_all(SOURCE clk0, SOURCE clk1, SOURCE ena0, SOURCE ena1) {
    drive(DB_CLOCK, 0, clk0), drive(DB_CLOCK, 1, clk1), drive(DB_IPORT_8, 0, ena0), drive(DB_IPORT_8, 1, ena1);
  }
  // Gives back what the rule prints while it runs on the MAC; an empty string means that it
  // reported nothing.
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }
  CDB_ATOM_NODE* make_gnd() {
    CDB_ATOM_NODE* const cell = m_n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "gnd");
    // A mask of zero makes the output 0 whatever the inputs are, which is what marks the cell as
    // ground. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, 0), false));
    cell->create_output_term(DB_COMB_OUT);
    return cell;
  }
  static bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

  // Has to stay the first member: the initialisers of the atoms below, make_gnd included, create
  // them through it.
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_mac = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CDB_ATOM_NODE* m_a = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "a");
  CDB_ATOM_NODE* m_b = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "b");
  CDB_ATOM_NODE* m_gnd = make_gnd();
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

char const k_names_ground_bit[] =
    "Error (129034): Input port CLK[0] and input port ENA[0] of atom \"mac\", which is a duskavel_mac primitive, must "
    "be driven by the same source atom.";

// The ground flag leaves the ground bit out of the verdict, never out of the message.
TEST_F(CommonSourceRule, AGroundBitCountsOnlyWithoutTheFlag) {
  drive_all(A, A, GND, A);
  for (bool const flag : {true, false}) {
    SCOPED_TRACE(flag);
    // Each round needs a new rule, because a processed rule accepts no further port types.
    CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE rule;
    rule.add_port_type_to_check(DB_CLOCK);
    rule.add_port_type_to_check(DB_IPORT_8, flag);
    std::string const text = process(rule);
    // With the flag the remaining bits CLK[0], CLK[1] and ENA[1] all come from "a", so nothing is
    // reported. Without it ENA[0] counts, and its source differs from that of CLK[0].
    if (flag) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_TRUE(has(text, k_names_ground_bit)) << text;
    EXPECT_TRUE(has(text, "Input port CLK[0] is driven by output port RESULTA[0] of atom a")) << text;
    EXPECT_TRUE(has(text, "Input port ENA[0] is driven by output port")) << text;
  }
}

TEST_F(CommonSourceRule, TheMessageNamesTheFirstDifferenceItsWalkMeets) {
  // ENA[1] from "b" is what breaks the rule, since the flag excuses the ground at ENA[0]. The
  // message still names ENA[0], the first bit whose source differs from that of CLK[0].
  drive_all(A, A, GND, B);
  CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE rule;
  rule.add_port_type_to_check(DB_CLOCK);
  rule.add_port_type_to_check(DB_IPORT_8, true);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, k_names_ground_bit)) << text;
  EXPECT_FALSE(m_legality.is_legal());
}

TEST_F(CommonSourceRule, NoConnectedListedPortIsLegal) {
  CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE rule;
  rule.add_port_type_to_check(DB_CLOCK);
  EXPECT_EQ(process(rule), "");
  EXPECT_TRUE(rule.get_evaluate_result());
  // The port type is invalid in both calls, but on a processed rule the check for that state
  // answers first. Only the fresh rule gets as far as the check of the type.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.add_port_type_to_check(dsym_get_max_enum<DB_INPUT_PORT_TYPE>())), "!is_processed()");
  CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE fresh;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(fresh.add_port_type_to_check(dsym_get_max_enum<DB_INPUT_PORT_TYPE>())),
            "port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  // Run once after the refused call, so that the rule is not left unprocessed when it goes out of
  // scope.
  process(fresh);
}

TEST_F(CommonSourceRule, AtomsDrivenByOneAtomOfAnotherTypeThanTheRequiredOne) {
  CDB_ATOM_NODE* const other = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "other");
  drive(DB_CLOCK, 0, A);
  // Both clocks now hang on the same output of "a", so the two rounds differ only in the type
  // required of that source.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_a, DB_OPORT_RESULTA), NETLIST_BUILDER::in(other, DB_CLOCK));
  for (CDB_ATOM_BASIC_TYPE const required : {CDB_ATOM_MAC_ENUM, CDB_ATOM_IO_IBUF_ENUM}) {
    SCOPED_TRACE(required);
    CUT_ATOMS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE rule(required);
    rule.add_atom_and_port_type_to_check(m_mac, DB_CLOCK);
    rule.add_atom_and_port_type_to_check(other, DB_CLOCK);
    std::string const text = process(rule);
    if (required == CDB_ATOM_MAC_ENUM) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_TRUE(has(text, "Error (129032): Expecting atoms to be driven by a common source atom of type "
                          "duskavel_io_ibuf:"))
        << text;
    EXPECT_TRUE(has(text, "Input port CLK[0] of duskavel_mac atom \"other\"  is driven by the output port RESULTA[0] of "
                          "duskavel_mac atom \"a\""))
        << text;
  }
  CUT_ATOMS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE unconnected;
  // Nothing drives ENA, so there is no source to compare and the rule passes.
  unconnected.add_atom_and_port_type_to_check(m_mac, DB_IPORT_8);
  EXPECT_EQ(process(unconnected), "");
}

// Only an output's first fan-out counts.
TEST_F(CommonSourceRule, PortsConnectedToACommonAtom) {
  drive(DB_CLOCK, 0, A);
  CDB_ATOM_OTERM* const result = NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA);
  // The order of these two connections matters: "a" becomes the first fan-out and is also the
  // driver of CLK[0], which makes it the common atom. With "b" connected first the rule would not
  // hold.
  NETLIST_BUILDER::connect(result, NETLIST_BUILDER::in(m_a, DB_CLOCK));
  NETLIST_BUILDER::connect(result, NETLIST_BUILDER::in(m_b, DB_CLOCK));
  CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE legal;
  legal.add_iport_type_to_check(DB_CLOCK);
  legal.add_oport_type_to_check(DB_OPORT_RESULTA);
  EXPECT_EQ(process(legal), "");
  EXPECT_TRUE(legal.get_evaluate_result());

  // ENA[0] brings in "b" as a second partner, so no single atom is left that all listed ports
  // share.
  drive(DB_IPORT_8, 0, B);
  CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE illegal;
  illegal.add_iport_type_to_check(DB_CLOCK);
  illegal.add_iport_type_to_check(DB_IPORT_8);
  illegal.add_oport_type_to_check(DB_OPORT_RESULTA);
  std::string const text = process(illegal);
  EXPECT_TRUE(has(text, "Error (22478): Expecting atom ports to be connected to a common atom:")) << text;
  EXPECT_TRUE(has(text, "Input port ENA[0] of duskavel_mac atom \"mac\"  is driven by the output port RESULTA[0] of "
                        "duskavel_mac atom \"b\""))
      << text;
  EXPECT_TRUE(has(text, "Output port RESULTA[0] of atom \"mac\" is driving the CLK[0] input port of atom \"a\""))
      << text;

  CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE unconnected;
  // Neither the listed input nor the listed output is connected, which passes just as it does for
  // the other rules.
  unconnected.add_iport_type_to_check(DB_IPORT_AX);
  unconnected.add_oport_type_to_check(DB_OPORT_RESULTB);
  EXPECT_EQ(process(unconnected), "");
}

}  // namespace
