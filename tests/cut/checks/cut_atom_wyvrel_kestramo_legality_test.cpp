// The Wyvrel logic-cell and logic-module checks and the Kestramo register check on
// fixture atoms.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_atom_legality_impl.h"
#include "cut_cga_util_sys.h"
#include "cga/cga_interface.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// Passes fixture atoms to the visitor's check_atom and compares the printed messages and the
// returned verdict. check() captures the output and stores the verdict in m_legal, so a test must
// call it before reading m_legal. The derived fixtures prepare a logic cell in arithmetic use, a
// logic module with feedback ports and a register with a clear input. Configuration switches are
// held in local CFG_TEST_VALUE objects, whose place in the test decides which checks run under
// them.
bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

class WyvrelKestramoLogic : public testing::Test {
 protected:
  // Overwrites m_legal on each call, so it always describes the latest atom. One visitor serves
  // all calls of a test.
  std::string check(CDB_ATOM_NODE* atom) {
    return stdout_of([&] { m_legal = m_impl.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER); });
  }
  // Takes the driver first and the load second, and asks the builder for both terms, so callers
  // need not create them beforehand.
  static void feed(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE port) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(from, out), NETLIST_BUILDER::in(to, port));
  }

  NETLIST_BUILDER m_n;
  // Set up for the Wyvrel family, yet the Kestramo registers below go through it as well.
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_WYVREL, boost::none};
  bool m_legal = false;
};

// A Wyvrel cell whose adder quarters share a bit, in arithmetic use.
class WyvrelLcell : public WyvrelKestramoLogic {
 protected:
  CDB_ATOM_NODE* illegal_adder(std::string const& name) {
    CDB_ATOM_NODE* cell = m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name);
    // The value is 0x01FF00FF: the low 16 bits hold 0x00FF and the next 16 hold 0x01FF, so bits 0
    // to 7 are set in both groups.
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, 0x00FF | (0x01FFull << 16)), false));
    // The load on the sum output puts the cell into arithmetic use. It gets a name derived from
    // the cell's, so several cells can live in one netlist.
    feed(cell, DB_SUM_OUT, m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name + "_load"), DB_DATA_A);
    return cell;
  }
};

TEST_F(WyvrelLcell, TheArithmeticMaskCheckFailsTheCellWithTheUtilitysMessage) {
  std::string const text = check(illegal_adder("adder"));
  EXPECT_TRUE(has(text, "Error (20189)")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(WyvrelLcell, TheSwitchOffAtTheFirstCallLeavesEveryCellUnchecked) {
  // Must exist before the first check(), since that is when the switch takes effect. The second
  // cell shows that it still holds afterwards.
  CFG_TEST_VALUE const off("physical_arith_lutmask_check", "off");
  for (char const* name : {"first", "second"}) {
    EXPECT_EQ(check(illegal_adder(name)), "") << name;
    EXPECT_TRUE(m_legal) << name;
  }
}

// A logic module "lm" and the atoms that may feed its register-feedback ports.
class LogicModule : public WyvrelKestramoLogic {
 protected:
  // ASSERT_TRUE works here because the function returns void; it leaves only this helper, not the
  // calling test.
  void enable(CGA_ENUM_DATA_ENUM parameter) { ASSERT_TRUE(cut_get_cga()->set_enum_data(m_lm, parameter, 1)); }

  CDB_ATOM_NODE* m_lm = m_n.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, "lm");
};

TEST_F(LogicModule, AFeedbackPortTiedToAConstantHasANonRegisterSource) {
  // A tied input has no source atom to name, so the message says "CONSTANT" in its place.
  NETLIST_BUILDER::in(m_lm, DB_IPORT_LOGIC_MODULE_3695)->set_vcc();
  std::string const text = check(m_lm);
  EXPECT_TRUE(has(text, "Logic module atom \"lm\" has its \"")) << text;
  EXPECT_TRUE(has(text, "\" port connected to a non-register source: \"CONSTANT\".")) << text;
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(LogicModule, ARegisterSourcePassesAndAnyOtherIsNamed) {
  feed(m_n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r"), DB_REG_OUT, m_lm, DB_IPORT_LOGIC_MODULE_3695);
  EXPECT_EQ(check(m_lm), "");
  EXPECT_TRUE(m_legal);
  // The register stays on the first port, so the new failure can come only from the cell on the
  // other port, and the message names that cell.
  feed(m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "c"), DB_COMB_OUT, m_lm, DB_IPORT_LOGIC_MODULE_3692);
  std::string const text = check(m_lm);
  EXPECT_TRUE(has(text, "port connected to a non-register source: \"c\".")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(LogicModule, BothFeedbackParametersEnabledWithoutTheirPortsGiveTwoMessages) {
  enable(CGA_ENUM_REGISTER_FEEDBACK_A);
  enable(CGA_ENUM_REGISTER_FEEDBACK_B);
  std::string const text = check(m_lm);
  for (char const* parameter : {"register_feedback_a", "register_feedback_b"})
    EXPECT_TRUE(has(text, std::string("In Logic module atom \"lm\", the \"") + parameter +
                              "\" parameter is enabled, but the \""))
        << text;
  EXPECT_EQ(occurrences(text, "Either disable the parameter or connect the port."), 2) << text;
  // The order is part of the expectation. Both names were found above, so neither position is
  // npos.
  EXPECT_LT(text.find("register_feedback_a"), text.find("register_feedback_b")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(LogicModule, TheSwitchTurnsTheCheckOffAndAModuleWithoutANameIsAnInternalError) {
  enable(CGA_ENUM_REGISTER_FEEDBACK_A);
  {
    // The inner block ends this setting's life before the unnamed module is checked.
    CFG_TEST_VALUE const off("cut_dont_run_wy_lm_check", "on");
    EXPECT_EQ(check(m_lm), "");
    EXPECT_TRUE(m_legal);
  }
  // Created directly on the top netlist, because the builder's atom() would give it a name.
  CDB_ATOM_NODE* unnamed = m_n.top()->create_node(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM);
  std::string error;
  // The internal error is caught inside the captured call and copied out by reference; the printed
  // text itself is dropped.
  stdout_of([&] { error = INTERNAL_ERROR_TEXT(m_impl.check_atom(unnamed, RBCGEN_FLOW_TYPE_MAPPER)); });
  EXPECT_EQ(error, "Atom with id " + std::to_string(unnamed->get_id()) + " has no instance name");
}

// A Kestramo register "top|r" and the source that may drive its clear.
class KestramoRegister : public WyvrelKestramoLogic {
 protected:
  // Writes the bypass flag even when it is false, so the flag can be read on every register made
  // here.
  CDB_ATOM_NODE* make(CDB_ATOM_TYPE type, bool bypassed) {
    CDB_ATOM_NODE* ff = m_n.at_path(m_n.top()->create_node(type), "top|r");
    EXPECT_TRUE(cut_get_cga()->set_bool_data(ff, CGA_BOOL_FF_IS_BYPASSED, bypassed));
    return ff;
  }
  void drive_clear(CDB_ATOM_NODE* ff) { feed(m_source, DB_COMB_OUT, ff, DB_IPORT_CLEAR); }

  CDB_ATOM_NODE* m_source = m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "src");
};

TEST_F(KestramoRegister, ABypassedRegisterWithADrivenClearFails) {
  for (CDB_ATOM_TYPE type : {CDB_ATOM_KESTRAMO_FF_ENUM, CDB_ATOM_WYVREL_FF_ENUM}) {
    CDB_ATOM_NODE* ff = make(type, true);
    drive_clear(ff);
    std::string const text = check(ff);
    // The path is taken from the atom, so the expectation follows whichever register is being
    // checked.
    EXPECT_TRUE(has(text, "FF atom \"" + ff->get_string_hpath() + "\" has aclr source and bypass flag to true."))
        << text;
    EXPECT_FALSE(m_legal);
  }
}

// Each register lacks one condition of the failure: the first has a constant instead of a source,
// the second is not bypassed, and the third has a driven clear but no readable flag.
TEST_F(KestramoRegister, ATiedClearAClearRegisterOrAnUnreadableFlagPasses) {
  CDB_ATOM_NODE* tied = make(CDB_ATOM_KESTRAMO_FF_ENUM, true);
  NETLIST_BUILDER::in(tied, DB_IPORT_CLEAR)->set_gnd();
  CDB_ATOM_NODE* not_bypassed = make(CDB_ATOM_KESTRAMO_FF_ENUM, false);
  drive_clear(not_bypassed);
  // Goes around make() so that the bypass flag is never written.
  CDB_ATOM_NODE* unread = m_n.at_path(m_n.top()->create_node(CDB_ATOM_KESTRAMO_FF_ENUM), "top|u");
  drive_clear(unread);
  for (CDB_ATOM_NODE* ff : {tied, not_bypassed, unread}) {
    EXPECT_EQ(check(ff), "") << ff->get_string_hpath();
    EXPECT_TRUE(m_legal);
  }
}

}  // namespace
