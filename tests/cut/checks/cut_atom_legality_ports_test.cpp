// The visitor core's port presence checks on fixture netlists: default levels, the
// warning form, the bus loops, the names of atoms, outputs and bits, and the atoms an
// output feeds through one kind of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "current_device.h"
#include "cut_atom_legality_impl.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

// Calls the visitor core's extra-port and required-port checks one at a time on hand-built atoms,
// and collects the atoms an output feeds. The fixture keeps one core per test; its run() marks the
// core legal, performs one check and returns the captured text, so message and flag can be judged
// for that check alone. Tests of an already illegal core go round run() and clear the flag
// themselves. Connections stay in place through a test, so later checks see what earlier steps
// wired up.
bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// A Duskavel MAC (its ports in its primitive's port map) whose primary output carries a
// name of its own, and a CDR PLL (a primitive without a port map).
class PortChecks : public testing::Test {
 protected:
  // The messages name an atom by its primary output, so the MAC appears as "mac~result". The PLL's
  // output has no name of its own and its messages say "pll"; the output is still needed, since
  // naming an atom without one is an internal error.
  PortChecks() {
    CDB_ATOM_OTERM* result = NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA);
    result->set_instance_name(m_n.names().get_root()->create_child("mac~result"));
    NETLIST_BUILDER::out(m_pll, DB_DATA_OUT);
    m_mac->set_device_element({DEV_ELEMENT_MAC});
    m_pll->set_device_element({DEV_ELEMENT_PLL});
  }
  template <class CHECK>
  std::string run(CHECK check) {
    // The bus loops look at the legal flag to decide whether to go on, so a flag left false by an
    // earlier check would change what the next one examines.
    m_impl.set_legal(true);
    return stdout_of(check);
  }
  CDB_ATOM_ITERM* mac_in(DB_INPUT_PORT_TYPE port, unsigned short bit = 0) {
    return NETLIST_BUILDER::in(m_mac, port, bit);
  }
  // All sinks hang on the same output of m_source, which is enough for them to count as connected
  // to a real signal.
  void drive(CDB_ATOM_ITERM* sink) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_source, DB_COMB_OUT), sink);
  }
  // The output drives a logic cell of its own.
  void drive_from(CDB_ATOM_OTERM* source) {
    // The counter gives each load cell a new name, so a test can drive from several outputs.
    NETLIST_BUILDER::connect(source, NETLIST_BUILDER::in(m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, numbered("load", ++m_loads)), DB_DATA_A));
  }

  CURRENT_DEVICE m_device{"DUS-D4-F484-C6"};  // names the atoms' kinds in required-port messages
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_mac = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CDB_ATOM_NODE* m_pll = m_n.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "pll");
  CDB_ATOM_NODE* m_source = m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "src");
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_DUSKAVEL, boost::none};
  int m_loads = 0;
};

// ENA defaults to VCC, CLR to GND.
TEST_F(PortChecks, AnExtraInputTiedToItsDefaultLevelPassesOnlyWhenAllowed) {
  mac_in(DB_IPORT_8)->set_vcc();
  EXPECT_EQ(run([&] { m_impl.check_extra_input_port(m_mac, "here.", DB_IPORT_8, 0, false, true, false, true); }), "");
  EXPECT_TRUE(m_impl.is_legal());
  // Differs from the call above in the last argument alone, which decides whether an input at its
  // default level is excused.
  std::string const refused =
      run([&] { m_impl.check_extra_input_port(m_mac, "here.", DB_IPORT_8, 0, false, true, false, false); });
  EXPECT_TRUE(has(refused, "ATOM \"mac\" has port ENA that cannot be connected here.")) << refused;
  EXPECT_FALSE(m_impl.is_legal());

  EXPECT_EQ(run([&] { m_impl.check_extra_bus_input_port(m_mac, "here.", DB_IPORT_8, 0, 0, false, true, false); }), "")
      << "the bus form allows the default level";
  EXPECT_TRUE(m_impl.is_legal());
  // CLR defaults to GND, so VCC is a real connection there and even the bus form refuses it.
  mac_in(DB_IPORT_CLEAR)->set_vcc();
  std::string const other_level =
      run([&] { m_impl.check_extra_bus_input_port(m_mac, "here.", DB_IPORT_CLEAR, 0, 0, false, true, false); });
  EXPECT_TRUE(has(other_level, "has port CLR that cannot be connected")) << other_level;
  EXPECT_FALSE(m_impl.is_legal());
}

TEST_F(PortChecks, TheWarningFormLeavesTheAtomLegalAndIsPostedWithErrorPostingOff) {
  drive(mac_in(DB_CLOCK));
  // Turns off the posting of errors, to show that the warning form does not depend on it.
  m_impl.m_dont_post_error_messages = true;
  std::string const text =
      run([&] { m_impl.check_extra_input_port(m_mac, "now.", DB_CLOCK, 0, false, false, true, false); });
  EXPECT_TRUE(has(text, "Warning (15328): Atom \"mac~result\" has port CLK that should not be connected now."))
      << text;
  EXPECT_TRUE(m_impl.is_legal());
}

// Bits 1 and 2 of a port outside the CDR PLL's (empty) port map are driven.
TEST_F(PortChecks, ABusFormWithoutPerBitStopsAtTheFirstFailingBit) {
  // Bit 0 stays open, which is legal for an extra-port check and a violation for a required-port
  // check. The same wiring therefore serves both halves of the test.
  drive(NETLIST_BUILDER::in(m_pll, DB_CLOCK, 1));
  drive(NETLIST_BUILDER::in(m_pll, DB_CLOCK, 2));
  std::string const first =
      run([&] { m_impl.check_extra_bus_input_port(m_pll, "x.", DB_CLOCK, 4, 0, false, true, false); });
  // Bit 1 fails and makes the core illegal, which ends the loop before bit 2. With per_bit set,
  // the loop goes on and names both.
  EXPECT_EQ(occurrences(first, "that cannot be connected"), 1) << first;
  EXPECT_TRUE(has(first, "has port DB_CLOCK that cannot")) << "without per_bit no bit is named: " << first;
  std::string const every =
      run([&] { m_impl.check_extra_bus_input_port(m_pll, "x.", DB_CLOCK, 4, 0, true, true, false); });
  EXPECT_TRUE(has(every, "port DB_CLOCK[1] that") && has(every, "port DB_CLOCK[2] that")) << every;

  // Bits 0 and 3 are both open, yet bit 0 alone is reported because the loop stops there. Unlike
  // the extra-port form, this one names the bit without per_bit.
  std::string const required =
      run([&] { m_impl.check_required_bus_input_port(m_pll, "y.", DB_CLOCK, 4, 0, false, false); });
  EXPECT_EQ(occurrences(required, "that must be connected"), 1) << required;
  EXPECT_TRUE(has(required, "port DB_CLOCK[0] that must be connected y.")) << required;

  // Already illegal: only `start` is examined.
  std::string const illegal = stdout_of([&] {
    // Clears the flag directly, since run() would set it to true first.
    m_impl.set_legal(false);
    m_impl.check_required_bus_input_port(m_pll, "y.", DB_CLOCK, 4, 0, false, false);
  });
  EXPECT_EQ(occurrences(illegal, "that must be connected"), 1) << illegal;
  std::string const from_driven = stdout_of([&] {
    m_impl.set_legal(false);
    // Starts at bit 1, which is driven. Bit 3 is open and would be reported if the loop went on,
    // so the empty text proves that it does not.
    m_impl.check_required_bus_input_port(m_pll, "y.", DB_CLOCK, 4, 1, false, false);
  });
  EXPECT_EQ(from_driven, "") << "bit 1 is driven and nothing after it is examined";
}

TEST_F(PortChecks, BitsOfAPortInThePortMapAreNamedByThePortAlone) {
  std::string const text =
      run([&] { m_impl.check_required_bus_input_port(m_mac, "z.", DB_CLOCK, 0, 2, true, false); });
  EXPECT_EQ(occurrences(text, "\"mac~result\" has port CLK that must be connected z."), 2) << text;
}

TEST_F(PortChecks, ARequiredInputTiedToAConstantPassesUnlessConstantsCountAsUnconnected) {
  // One bit at each constant level, to show that neither VCC nor GND is treated differently for a
  // required input.
  NETLIST_BUILDER::in(m_pll, DB_CLOCK, 0)->set_vcc();
  NETLIST_BUILDER::in(m_pll, DB_CLOCK, 1)->set_gnd();
  for (unsigned short bit : {0, 1}) {
    EXPECT_EQ(run([&] { m_impl.check_required_input_port(m_pll, "c.", DB_CLOCK, bit, false, false); }), "");
    EXPECT_TRUE(m_impl.is_legal());
    // The last argument makes a constant count as unconnected, so the bit that has just passed is
    // now reported.
    std::string const text = run([&] { m_impl.check_required_input_port(m_pll, "c.", DB_CLOCK, bit, false, true); });
    EXPECT_TRUE(has(text, "atom \"pll\" has port DB_CLOCK[" + std::to_string(bit) + "] that must be connected c."))
        << text;
    EXPECT_FALSE(m_impl.is_legal());
  }
}

TEST_F(PortChecks, TheBusOutputCheckReportsAtMostOneBit) {
  // Two bits that both violate the check, the first of them not bit 0, so the loop must search for
  // it and then stop before bit 5.
  for (unsigned short bit : {3, 5}) drive_from(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTB, bit));
  std::string const text = run([&] { m_impl.check_extra_bus_output_port(m_mac, "o.", DB_OPORT_RESULTB, 0, 0); });
  EXPECT_EQ(occurrences(text, "has port RESULTB that cannot be connected o."), 1) << text;
  EXPECT_FALSE(m_impl.is_legal());
}

TEST_F(PortChecks, ARequiredOutputIsNamedByItsTermOrElseByThePrimaryOutput) {
  // The term exists and has a name but drives nothing, so the output counts as unconnected and the
  // message can use the term's own name.
  CDB_ATOM_OTERM* chain = NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTB);
  chain->set_instance_name(m_n.names().get_root()->create_child("mac~chain"));
  std::string const error = run([&] { m_impl.check_required_output_port(m_mac, "r.", DB_OPORT_RESULTB, 0); });
  EXPECT_TRUE(has(error, "DSP block atom \"mac~chain\" has port RESULTB that must be connected r.")) << error;
  EXPECT_FALSE(m_impl.is_legal());
  std::string const warning =
      run([&] { m_impl.check_warn_required_output_port(m_mac, "w.", DB_OPORT_RESULTB, 1); });
  EXPECT_TRUE(has(warning, "Warning (15331): Atom \"mac~result\" has port RESULTB that should be connected w."))
      << "a missing term is named by the primary output: " << warning;
  EXPECT_TRUE(m_impl.is_legal());
}

// In input checks a divider is named by its own name, in output checks by its primary
// output.
TEST_F(PortChecks, AReferenceClockDividerIsNamedByItselfInInputAndByItsOutputInOutputChecks) {
  CDB_ATOM_NODE* divider = m_n.atom(CDB_ATOM_DUSKAVEL_HSSI_REFCLK_DIVIDER_ENUM, "div");
  NETLIST_BUILDER::out(divider, DB_DATA_OUT)->set_instance_name(m_n.names().get_root()->create_child("div~out"));
  drive(NETLIST_BUILDER::in(divider, DB_CLOCK));
  std::string const input =
      run([&] { m_impl.check_extra_input_port(divider, "i.", DB_CLOCK, 0, false, true, true, false); });
  EXPECT_TRUE(has(input, "ATOM \"div\" has port")) << input;
  // A second output with its own name and a load. The message expected below says "div~out", so
  // the name comes from the primary output and not from the output being checked.
  CDB_ATOM_OTERM* other = NETLIST_BUILDER::out(divider, DB_COMB_OUT);
  other->set_instance_name(m_n.names().get_root()->create_child("div~other"));
  drive_from(other);
  std::string const output = run([&] { m_impl.check_extra_output_port(divider, "o.", DB_COMB_OUT, 0); });
  EXPECT_TRUE(has(output, "ATOM \"div~out\" has port")) << output;
}

TEST_F(PortChecks, AnAtomWithoutAPrimaryOutputIsAnInternalError) {
  CDB_ATOM_NODE* bare = m_n.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "bare");
  // The connection makes the check fail, and composing its message is what needs the primary
  // output that this atom lacks.
  drive(NETLIST_BUILDER::in(bare, DB_CLOCK));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_impl.check_extra_input_port(bare, "", DB_CLOCK, 0, false, true, false, false)),
            "oterm != NULL");
}

TEST(AtomsViaOutput, NullArgumentsAreInternalErrors) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* cell = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "c");
  std::vector<CDB_ATOM_NODE*> atoms;
  // The largest basic type acts as a wildcard: it puts no limit on the type of the atoms
  // collected.
  CDB_ATOM_BASIC_TYPE const any = dsym_get_max_cdb_atom_basic_type();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(get_atoms_via_atom_oterm_iterm_type(nullptr, DB_COMB_OUT, DB_CLOCK, any, &atoms, 0)),
            "start_atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(get_atoms_via_atom_oterm_iterm_type(cell, DB_COMB_OUT, DB_CLOCK, any, nullptr, 0)),
            "atom_vec != NULL");
}

// The cell feeds a register's clock at the top and, through a black box, a register's
// clock and another's data input inside it.
TEST(AtomsViaOutput, FanOutIsFollowedIntoAChildNetlist) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* cell = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "c");
  CDB_ATOM_NODE* top = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "top");
  CDB_ATOM_BLACKBOX* box = n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox();
  CDB_ATOM_NETLIST* child = box->create_child_netlist();
  CDB_ATOM_NODE* inner = n.at_path(child->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM), "box|inner");
  CDB_ATOM_NODE* data = n.at_path(child->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM), "box|data");
  CDB_ATOM_OTERM* out = NETLIST_BUILDER::out(cell, DB_COMB_OUT);
  NETLIST_BUILDER::connect(out, NETLIST_BUILDER::in(top, DB_CLOCK));
  // The boundary port links the two netlists: the box's input term of the same port type takes the
  // signal outside, and the port's inside output carries it on in the child.
  CDB_ATOM_BOUNDARY_PORT* port = n.at_path(box->create_input_port(DB_DATA_A), "box|p");
  NETLIST_BUILDER::connect(out, box->get_input_term_by_type(DB_DATA_A));
  CDB_ATOM_OTERM* inside = port->get_inside_oterm();
  NETLIST_BUILDER::connect(inside, NETLIST_BUILDER::in(inner, DB_CLOCK));
  NETLIST_BUILDER::connect(inside, NETLIST_BUILDER::in(data, DB_DATA_IN));

  std::vector<CDB_ATOM_NODE*> atoms;
  get_atoms_via_atom_oterm_iterm_type(cell, DB_COMB_OUT, DB_CLOCK, dsym_get_max_cdb_atom_basic_type(), &atoms, 0);
  // The order counts in this comparison: the register at the top comes before the one in the box.
  // "data" is fed by the same signal but through DB_DATA_IN, so it is left out, and the box itself
  // is not collected either.
  EXPECT_EQ(atoms, (std::vector<CDB_ATOM_NODE*>{top, inner}));
  std::vector<CDB_ATOM_NODE*> cells;
  // Same fan-out, now limited to logic cells. Both atoms found before are registers, so nothing is
  // added.
  get_atoms_via_atom_oterm_iterm_type(cell, DB_COMB_OUT, DB_CLOCK, CDB_ATOM_LCELL_COMB_ENUM, &cells, 0);
  EXPECT_TRUE(cells.empty());
}

}  // namespace
