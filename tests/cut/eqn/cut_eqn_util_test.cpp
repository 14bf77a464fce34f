#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_eqn_info.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_sys.h"
#include "dsym/dsym.h"
#include "eqn_fixture.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "numbered_name.h"
#include "stdout_capture.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;

// The port type the equation-file writer passes.
DB_INPUT_PORT_TYPE const ANY_PORT = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();

std::string equation_of(CDB_ATOM_OTERM* oterm, bool allow_full = false) {
  CDB_EQN_INFO eq;
  CUT_EQN_UTIL::fill_in_eqn(oterm, &eq, ANY_PORT, -1, allow_full);
  return joined(eq);
}

void mark_encrypted(CDB_ATOM_OTERM* oterm) {
  oterm->get_instance_name()->add_flags(HDB_INSTANCE_NAME_FLAG_FROM_ENCRYPTED_FILE);
}

// Censored form: the connected sources the term depends on, whatever the atom.
TEST(EqnCensored, NamesTheConnectedSourcesTheTermDependsOn) {
  NETLIST n;
  // A clock gate depends on every input: driven, tied, unconnected and inverted ones.
  CDB_ATOM_NODE* gate = n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate");
  n.driven(gate, DB_CLOCK, n.source("clk"));
  n.tied(gate, DB_DATA_A, true);
  n.in(gate, DB_DATA_B);
  n.tied(gate, DB_DATA_C, false);
  n.driven(gate, DB_DATA_D, n.source("y"))->set_invert(true);
  // A register's clear is active low, but the censored form reads it as it is.
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
  n.driven(ff, DB_DATA_IN, n.source("d"));
  n.driven(ff, DB_IPORT_CLEAR, n.source("r"));
  // A logic cell whose function reads only its data a input.
  CDB_ATOM_NODE* cell = n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
  ASSERT_TRUE(cell->set_lutmask(CDB_LUTMASK::imask(6, 0), false));
  n.driven(cell, DB_DATA_A, n.source("a"));
  n.driven(cell, DB_DATA_B, n.source("b"));
  // A DSP block without inputs.
  CDB_ATOM_NODE* dsp = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "dsp");

  struct CASE {
    CDB_ATOM_OTERM* oterm;
    char const* expected;
  } const cases[] = {
      {n.named_out(gate, DB_DATA_OUT, "gate_out"), "ZORP_FUNCTION(clk, VCC, GND, !y)"},
      {n.named_out(ff, DB_REG_OUT, "q"), "ZORP_FUNCTION(d, r)"},
      {n.named_out(cell, DB_COMB_OUT, "comb"), "ZORP_FUNCTION(a)"},
      {n.named_out(dsp, DB_DATA_OUT, "result"), "ZORP_FUNCTION()"},
  };
  for (CASE const& c : cases) {
    mark_encrypted(c.oterm);
    EXPECT_EQ(equation_of(c.oterm), c.expected) << c.oterm->get_string_hpath();
  }
}

TEST(EqnCensored, AllowFullWritesTheFullEquationOfAnEncryptedInstance) {
  NETLIST n;
  CDB_ATOM_NODE* dsp = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "dsp");
  n.driven(dsp, DB_DATA_A, n.source("x"));
  CDB_ATOM_OTERM* result = n.named_out(dsp, DB_DATA_OUT, "result");
  mark_encrypted(result);
  EXPECT_EQ(equation_of(result, true), "EQUATION NOT SUPPORTED");
  EXPECT_EQ(equation_of(result, false), "ZORP_FUNCTION(x)");
}

// Types without a member: a DSP block, a clock gate, every Kestramo register and types
// outside the dispatched range.
TEST(EqnDispatch, TypesWithoutAMemberAreNotSupported) {
  NETLIST n;
  for (CDB_ATOM_TYPE const type :
       {CDB_ATOM_DUSKAVEL_MAC_ENUM, CDB_ATOM_WYVREL_CLK_GATE_ENUM, CDB_ATOM_KESTRAMO_FF_ENUM,
        CDB_ATOM_KESTRAMO_FF_VLRG_ENUM, CDB_ATOM_KESTRAMO_FF_IO_IN_ENUM, CDB_ATOM_KESTRAMO_FF_IO_OUT_ENUM,
        CDB_ATOM_KESTRAMO_FF_IO_OE_ENUM, CDB_ATOM_KESTRAMO_FF_IO_OCT_ENUM, CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM,
        CDB_ATOM_KESTRAMO_DSP_PRIME_ENUM}) {
    std::string const name = numbered("atom", static_cast<int>(type));
    CDB_ATOM_OTERM* oterm = n.named_out(n.atom(type, name), DB_DATA_OUT, name + "_out");
    CDB_EQN_INFO eq;
    CUT_EQN_UTIL::fill_in_eqn(oterm, &eq, ANY_PORT, -1, false);
    ASSERT_EQ(eq.size(), 1u) << name;
    EXPECT_EQ(eq.cells()[0].get_string(), "EQUATION NOT SUPPORTED") << name;
  }
}

// Boundary ports: the pin their data output stands for.
class EqnBoundaryPort : public ::testing::Test {
 protected:
  // A port of a box input, with its inside output term named.
  CDB_ATOM_BOUNDARY_PORT* input_port(std::string const& name) {
    CDB_ATOM_BOUNDARY_PORT* port = m_box->create_input_port(DB_DATA_A, m_next_index++);
    m_n.named_out(port, DB_DATA_OUT, name);
    return port;
  }
  // A port of a box output, given a named data output term.
  CDB_ATOM_BOUNDARY_PORT* output_port(std::string const& name) {
    CDB_ATOM_BOUNDARY_PORT* port = m_box->create_output_port(DB_DATA_OUT, m_next_index++);
    m_n.named_out(port, DB_DATA_OUT, name);
    return port;
  }
  std::string equation(CDB_ATOM_BOUNDARY_PORT* port) {
    return equation_of(port->get_output_term_by_type(DB_DATA_OUT));
  }

  NETLIST m_n;
  CDB_ATOM_BLACKBOX* m_box = m_n.box("box");
  unsigned short m_next_index = 0;
};

TEST_F(EqnBoundaryPort, WritesThePinItsDataOutputStandsFor) {
  CDB_ATOM_BOUNDARY_PORT* driven = output_port("driven");
  m_n.connect(m_n.source("x"), driven->get_input_term_by_type(DB_DATA_IN));
  CDB_ATOM_BOUNDARY_PORT* inverted = output_port("inverted");
  m_n.connect(m_n.source("y"), inverted->get_input_term_by_type(DB_DATA_IN));
  inverted->get_input_term_by_type(DB_DATA_IN)->set_invert(true);
  CDB_ATOM_BOUNDARY_PORT* vcc = output_port("vcc");
  vcc->get_input_term_by_type(DB_DATA_IN)->set_vcc();
  // The data input term exists but is neither driven nor tied: it reads as ground.
  CDB_ATOM_BOUNDARY_PORT* open = output_port("open");
  // A port atom of no box, without a data input term.
  CDB_ATOM_BOUNDARY_PORT* bare = m_n.top()->create_node(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM)->as_boundary_port();
  m_n.named_out(bare, DB_DATA_OUT, "bare");
  CDB_ATOM_BOUNDARY_PORT* bidir = input_port("bidir");
  m_n.driven(bidir, DB_DATA_IN, m_n.source("z"));

  struct CASE {
    CDB_ATOM_BOUNDARY_PORT* port;
    char const* expected;
  } const cases[] = {
      {input_port("in"), "INPUT()"}, {driven, "OUTPUT(x)"}, {inverted, "OUTPUT(!y)"}, {vcc, "OUTPUT(VCC)"},
      {open, "OUTPUT(GND)"},         {bare, "OUTPUT(GND)"}, {bidir, "BIDIR(z)"},
  };
  for (CASE const& c : cases) EXPECT_EQ(equation(c.port), c.expected) << c.expected;
}

TEST_F(EqnBoundaryPort, AnOutputTermUsedAsAnythingButDataOutHasNoEquation) {
  CDB_ATOM_BOUNDARY_PORT* port = input_port("in");
  port->get_output_term_by_type(DB_DATA_OUT)->set_usage_as(DB_COMB_OUT);
  EXPECT_EQ(equation(port), "");
}

// The inside of an undriven box input drives the port: no leaf driver, written as ground.
TEST_F(EqnBoundaryPort, ADrivenDataInputWithoutALeafDriverReadsAsGroundWithAWarning) {
  CDB_ATOM_BOUNDARY_PORT* port = output_port("out");
  CDB_ATOM_BOUNDARY_PORT* undriven = m_box->create_input_port(DB_DATA_B, 0);
  m_n.connect(undriven->get_inside_oterm(), port->get_input_term_by_type(DB_DATA_IN));
  std::string written;
  std::string const posted = stdout_of([&] { written = equation(port); });
  EXPECT_EQ(written, "OUTPUT(GND)");
  EXPECT_NE(posted.find("reaches a hierarchy port that nothing drives"), std::string::npos) << posted;
}

// Black boxes: the instance name and the input ports as .port(operand).
TEST(EqnBlackbox, ReadsLikeAnInstanceInANetlist) {
  NETLIST n;
  CDB_ATOM_BLACKBOX* box = n.box("u1");
  CDB_ATOM_BOUNDARY_PORT* a = n.named(box->create_input_port(DB_DATA_A), "a");
  n.connect(n.source("x"), a->get_box_iterm());
  n.named(box->create_input_port(DB_DATA_B), "b");
  CDB_ATOM_BOUNDARY_PORT* c = n.named(box->create_input_port(DB_DATA_C), "c");
  c->get_box_iterm()->set_gnd();
  CDB_ATOM_OTERM* first = n.named(box->create_output_port(DB_DATA_OUT, 0), "q0")->get_box_oterm();
  CDB_ATOM_OTERM* second = n.named(box->create_output_port(DB_DATA_OUT, 1), "q1")->get_box_oterm();
  for (CDB_ATOM_OTERM* term : {first, second}) term->set_instance_name(n.names().get_root()->create_child("u1_out"));

  EXPECT_EQ(equation_of(first), "u1(.a(x), .b(GND), .c(GND))");
  EXPECT_EQ(equation_of(second), "");
}

TEST(EqnBlackbox, ABoxWithoutInputPortsHasOnlyItsName) {
  NETLIST n;
  CDB_ATOM_BLACKBOX* box = n.box("u2");
  CDB_ATOM_OTERM* out = n.named(box->create_output_port(DB_DATA_OUT, 0), "q")->get_box_oterm();
  out->set_instance_name(n.names().get_root()->create_child("u2_out"));
  EXPECT_EQ(equation_of(out), "u2()");
}

TEST(EqnEntry, RefusesMissingArguments) {
  NETLIST n;
  CDB_ATOM_OTERM* named = n.source("x");
  CDB_EQN_INFO eq;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_EQN_UTIL::fill_in_eqn(nullptr, &eq, ANY_PORT, -1, false)), "oterm != 0 && eq != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_EQN_UTIL::fill_in_eqn(named, nullptr, ANY_PORT, -1, false)), "oterm != 0 && eq != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_write_censored_eqn(nullptr, &eq)), "oterm != 0");
  EXPECT_TRUE(eq.empty());
}

// A term without an instance name (a design file may lack them) gets its equation, as
// a named term of the same atom does.
TEST(EqnEntry, AnUnnamedTermGetsItsEquation) {
  NETLIST n;
  CDB_ATOM_OTERM* unnamed = n.out(n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "dsp"), DB_DATA_OUT);
  CDB_EQN_INFO eq;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_EQN_UTIL::fill_in_eqn(unnamed, &eq, ANY_PORT, -1, false)), "");
  EXPECT_FALSE(eq.empty());
}

TEST(EqnCensored, AConnectedInputWithoutALeafDriverIsAnInternalError) {
  NETLIST n;
  CDB_ATOM_BOUNDARY_PORT* undriven = n.box("box")->create_input_port(DB_DATA_A);
  CDB_ATOM_NODE* gate = n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate");
  n.driven(gate, DB_CLOCK, undriven->get_inside_oterm());
  CDB_ATOM_OTERM* out = n.named_out(gate, DB_DATA_OUT, "gate_out");
  mark_encrypted(out);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(equation_of(out)), "iterm_src != 0");
}

}  // namespace
