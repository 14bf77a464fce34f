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
  void drive(DB_INPUT_PORT_TYPE port, unsigned short index, SOURCE source) {
    CDB_ATOM_OTERM* const out = source == GND ? m_gnd->get_output_term_by_type(DB_COMB_OUT, 0)
                                              : NETLIST_BUILDER::out(source == A ? m_a : m_b, DB_OPORT_RESULTA);
    NETLIST_BUILDER::connect(out, NETLIST_BUILDER::in(m_mac, port, index));
  }
  void drive_all(SOURCE clk0, SOURCE clk1, SOURCE ena0, SOURCE ena1) {
    drive(DB_CLOCK, 0, clk0), drive(DB_CLOCK, 1, clk1), drive(DB_IPORT_8, 0, ena0), drive(DB_IPORT_8, 1, ena1);
  }
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }
  CDB_ATOM_NODE* make_gnd() {
    CDB_ATOM_NODE* const cell = m_n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "gnd");
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, 0), false));
    cell->create_output_term(DB_COMB_OUT);
    return cell;
  }
  static bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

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
    CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE rule;
    rule.add_port_type_to_check(DB_CLOCK);
    rule.add_port_type_to_check(DB_IPORT_8, flag);
    std::string const text = process(rule);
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
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.add_port_type_to_check(dsym_get_max_enum<DB_INPUT_PORT_TYPE>())), "!is_processed()");
  CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE fresh;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(fresh.add_port_type_to_check(dsym_get_max_enum<DB_INPUT_PORT_TYPE>())),
            "port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  process(fresh);
}

}  // namespace
