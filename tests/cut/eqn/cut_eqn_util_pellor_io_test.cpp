/*
 * Checks the equation text written for I/O pads and buffers, for port groups, and for control and
 * bus sub-equations. Each test builds a small netlist, lets the code under test fill a
 * CDB_EQN_INFO and compares the string that joined() makes of it. A cell can refer to a
 * sub-equation, so the control and bus tests compare the parent's text first and then follow
 * sub_of() down a level. Terms have to be driven, tied or inverted before the equation is asked
 * for, since the text reflects the netlist at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_eqn_info.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_pellor.h"
#include "dsym/dsym.h"
#include "eqn_fixture.h"
#include "internal_error_catcher.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;
using eqn_fixture::sub_of;

DB_INPUT_PORT_TYPE const ANY_PORT = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();

enum class MEMBER { PAD, IBUF, OBUF };

// The equation of the output term through the visitor's I/O member.
std::string io_equation(MEMBER member, CDB_ATOM_OTERM* oterm) {
  CDB_EQN_INFO eq;
  CUT_EQN_UTIL_IMPL visitor(oterm, &eq, ANY_PORT, -1);
  CDB_ATOM_NODE* atom = oterm->get_atom();
  switch (member) {
    case MEMBER::PAD:
      visitor.visit_atom_io_pad_common(atom);
      break;
    case MEMBER::IBUF:
      visitor.visit_atom_io_ibuf_common(atom);
      break;
    case MEMBER::OBUF:
      visitor.visit_atom_pellor_pgx_io_obuf_common(atom);
      break;
  }
  return joined(eq);
}

// The port groups of the listed ports, the list ended by the enumeration's bound.
std::string port_groups(CDB_ATOM_NODE* atom, std::vector<DB_INPUT_PORT_TYPE> ports) {
  // The list is a by-value copy, so the terminator never reaches the caller's vector; without it
  // the walk over ports.data() would have no end mark.
  ports.push_back(ANY_PORT);
  CDB_EQN_INFO eq;
  cut_eqn_generate_input_port_names(ports.data(), atom, &eq);
  return joined(eq);
}

// Several direction bits may be set at once, and input goes before bidirectional, which goes
// before output: with all three set the text is INPUT(). A pad with none of the bits yields an
// empty equation.
TEST(EqnIoPad, DirectionBits) {
  struct CASE {
    std::vector<CDB_ATOM_BITS_ENUM> bits;
    char const* expected;
  } const cases[] = {
      {{}, ""},
      {{CDB_ATOM_BITS_INPUT, CDB_ATOM_BITS_OUTPUT, CDB_ATOM_BITS_BIDIR}, "INPUT()"},
      {{CDB_ATOM_BITS_BIDIR, CDB_ATOM_BITS_OUTPUT}, "BIDIR()"},
      {{CDB_ATOM_BITS_OUTPUT}, "OUTPUT()"},
  };
  for (CDB_ATOM_TYPE const type : {CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, CDB_ATOM_WYVREL_IO_PAD_ENUM}) {
    for (CASE const& c : cases) {
      NETLIST n;
      CDB_ATOM_NODE* pad = n.atom(type, "pad");
      for (CDB_ATOM_BITS_ENUM bit : c.bits) pad->set_bit(bit);
      EXPECT_EQ(io_equation(MEMBER::PAD, n.named_out(pad, DB_OPORT_PAD_DATAOUT, "pad_out")), c.expected)
          << type << " " << c.expected;
    }
  }
}

TEST(EqnIoBuffer, InputBuffer) {
  // MISSING means that no DB_NDATA term exists, UNCONNECTED that the term exists without a source.
  // Both must give the single-ended text; the presence of the term is not enough to make the
  // buffer differential.
  enum NDATA { MISSING, UNCONNECTED, DRIVEN };
  struct CASE {
    NDATA ndata;
    char const* expected;
  } const cases[] = {
      {MISSING, "INPUT_BUFFER(.i(p))"},
      {UNCONNECTED, "INPUT_BUFFER(.i(p))"},
      {DRIVEN, "LVDS_INPUT_BUFFER(.i(p).ibar(!n))"},
  };
  for (CDB_ATOM_TYPE const type : {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, CDB_ATOM_WYVREL_IO_IBUF_ENUM}) {
    for (CASE const& c : cases) {
      NETLIST n;
      CDB_ATOM_NODE* ibuf = n.atom(type, "ibuf");
      n.driven(ibuf, DB_IPORT_IBUF_DATAIN, n.source("p"));
      if (c.ndata == UNCONNECTED) n.in(ibuf, DB_NDATA);
      if (c.ndata == DRIVEN) n.driven(ibuf, DB_NDATA, n.source("n"))->set_invert(true);
      EXPECT_EQ(io_equation(MEMBER::IBUF, n.named_out(ibuf, DB_OPORT_BUF_DATAOUT, "o")), c.expected)
          << type << " " << c.expected;
    }
  }
}

TEST(EqnIoBuffer, OutputBuffer) {
  for (CDB_ATOM_TYPE const type : {CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, CDB_ATOM_WYVREL_IO_OBUF_ENUM}) {
    NETLIST n;
    CDB_ATOM_NODE* obuf = n.atom(type, "obuf");
    n.driven(obuf, DB_IPORT_OBUF_DATAIN, n.source("src"));
    n.tied(obuf, DB_OUTPUT_ENABLE, true);
    n.in(obuf, DB_DYNAMIC_TERMINATION_CONTROL_IN);  // unconnected: no group
    CDB_ATOM_OTERM* o = n.named_out(obuf, DB_OPORT_BUF_DATAOUT, "o");
    CDB_ATOM_OTERM* obar = n.named_out(obuf, DB_OPORT_BUF_DATAOUT_BAR, "obar");
    EXPECT_EQ(io_equation(MEMBER::OBUF, o), "OUTPUT_BUFFER.o(.i(src).oe(VCC))") << type;
    // The complement output drives a load: a differential buffer.
    n.connect(obar, n.in(n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "load"), DB_DATA_A));
    // The term asked for is the same as before; the load on the other output alone changes its
    // text. The suffix .o or .obar follows the term asked for.
    EXPECT_EQ(io_equation(MEMBER::OBUF, o), "LVDS_OUTPUT_BUFFER.o(.i(src).oe(VCC))") << type;
    EXPECT_EQ(io_equation(MEMBER::OBUF, obar), "LVDS_OUTPUT_BUFFER.obar(.i(src).oe(VCC))") << type;
  }
}

TEST(EqnPortGroups, OneBitAndWidePorts) {
  NETLIST n;
  // A DSP block: its clear is three bits wide, its clock four, its enable four.
  CDB_ATOM_NODE* dsp = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "dsp");
  // Bit 2 is driven below while bit 1 gets no term. The expected .CLR[0](r0).CLR[2](r2) shows that
  // a gap is skipped and does not end the walk over the port's width.
  n.driven(dsp, DB_IPORT_CLEAR, n.source("r0"));  // bit 1 missing
  n.in(dsp, DB_CLOCK, 0);  // unconnected
  n.connect(n.source("c1"), n.in(dsp, DB_CLOCK, 1));
  n.connect(n.source("r2"), n.in(dsp, DB_IPORT_CLEAR, 2));
  n.tied(dsp, DB_IPORT_8, true);
  n.in(dsp, DB_IPORT_8, 1)->set_gnd();
  EXPECT_EQ(port_groups(dsp, {DB_IPORT_CLEAR}), ".CLR[0](r0).CLR[2](r2)");
  // Groups follow the order of the list, then rising bit numbers. The unconnected clock bit 0
  // drops out, whereas bits tied to VCC or ground count as connected.
  EXPECT_EQ(port_groups(dsp, {DB_CLOCK, DB_IPORT_8}), ".CLK[1](c1).ENA[0](VCC).ENA[1](GND)");
  // A port the atom does not implement adds nothing.
  EXPECT_EQ(port_groups(dsp, {DB_IPORT_OBUF_DATAIN, DB_CLOCK}), ".CLK[1](c1)");

  CDB_ATOM_NODE* obuf = n.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  n.in(obuf, DB_IPORT_OBUF_DATAIN);
  EXPECT_EQ(port_groups(obuf, {DB_IPORT_OBUF_DATAIN}), "");
  n.tied(obuf, DB_IPORT_OBUF_DATAIN, false);
  // A port one bit wide is written without an index, .i(GND) and not .i[0](GND).
  EXPECT_EQ(port_groups(obuf, {DB_IPORT_OBUF_DATAIN}), ".i(GND)");
}

TEST(EqnPortGroups, InternalErrors) {
  NETLIST n;
  CDB_ATOM_NODE* obuf = n.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  CDB_EQN_INFO eq;
  // The first entry differs from the terminator, so the list does not end there and the range
  // check has to catch it.
  DB_INPUT_PORT_TYPE past_bound[] = {static_cast<DB_INPUT_PORT_TYPE>(ANY_PORT + 1), ANY_PORT};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_generate_input_port_names(past_bound, obuf, &eq)),
            "port_type < ::dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  DB_INPUT_PORT_TYPE ports[] = {DB_DATA_A, ANY_PORT};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_generate_input_port_names(nullptr, obuf, &eq)), "input_port_types");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_generate_input_port_names(ports, nullptr, &eq)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_generate_input_port_names(ports, obuf, nullptr)), "eq != NULL");
  // A type without a port map has the ports of its terms, none of them with a width.
  CDB_ATOM_NODE* gate = n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate");
  n.driven(gate, DB_DATA_A, n.source("a"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_generate_input_port_names(ports, gate, &eq)), "port_width > 0");
}

// Control sub-equations, on a register's ports: the enable defaults to VCC, the
// asynchronous load to ground.
class EqnControl : public testing::Test {
 protected:
  // The parent's text, and in `sub` the sub-equation the appended cell refers to.
  std::string control(CDB_ATOM_ITERM* term, std::string* sub = nullptr) {
    CDB_EQN_INFO parent;
    // The cell starts with a known text on each call, so a test can tell a cell that was emptied
    // from one left untouched.
    m_cell = CDB_EQN_CELL("ctl");
    cut_eqn_generate_zem_ec_control(term, &parent, &m_cell);
    // `sub` keeps its old value unless the parent holds exactly one cell and that cell has a
    // sub-equation.
    if (sub && parent.size() == 1 && sub_of(parent.cells()[0])) *sub = joined(*sub_of(parent.cells()[0]));
    return joined(parent);
  }

  NETLIST m_n;
  CDB_ATOM_NODE* m_ff = m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
  CDB_EQN_CELL m_cell;
};

// A null terminal and an unconnected one are treated alike: nothing goes to the parent, and the
// VCC default of DB_IPORT_8 is not written either.
TEST_F(EqnControl, NoTerminalEmptiesTheCell) {
  EXPECT_EQ(control(nullptr), "");
  EXPECT_EQ(m_cell.get_mode(), CDB_EQN_CELL::TEXT);
  EXPECT_EQ(m_cell.get_string(), "");
  EXPECT_EQ(control(m_n.in(m_ff, DB_IPORT_8)), "");
  EXPECT_EQ(m_cell.get_string(), "");
}

TEST_F(EqnControl, DrivenTerminal) {
  std::string sub;
  EXPECT_EQ(control(m_n.driven(m_ff, DB_IPORT_8, m_n.source("en")), &sub), "ctl");
  EXPECT_EQ(sub, "en");
  EXPECT_EQ(m_cell.get_collapsed_name(), "ctl");
  // The cell handed in must refer to the sub-equation too, and still do so after control() has
  // destroyed its local parent.
  ASSERT_NE(sub_of(m_cell), nullptr);
  EXPECT_EQ(joined(*sub_of(m_cell)), "en");
  m_n.in(m_ff, DB_IPORT_8)->set_invert(true);
  EXPECT_EQ(control(m_n.in(m_ff, DB_IPORT_8), &sub), "ctl");
  EXPECT_EQ(sub, "!en");
}

// A tied terminal writes the constant it is tied to, whatever its port's default.
TEST_F(EqnControl, TiedTerminalWritesItsOwnConstant) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    bool vcc;
    char const* expected;
  } const cases[] = {
      {DB_IPORT_1, true, "VCC"},   // default ground
      {DB_IPORT_1, false, "GND"},  // default ground
      {DB_IPORT_8, true, "VCC"},   // default VCC
      {DB_IPORT_8, false, "GND"},  // default VCC
  };
  for (CASE const& c : cases) {
    std::string sub;
    EXPECT_EQ(control(m_n.tied(m_ff, c.port, c.vcc), &sub), "ctl");
    EXPECT_EQ(sub, c.expected) << c.port << " tied to " << (c.vcc ? "VCC" : "ground");
  }
}

// Bus sub-equations over a DSP block's 72-bit AX port.
class EqnBus : public testing::Test {
 protected:
  void drive(unsigned short bit, std::string const& source) {
    m_n.connect(m_n.source(source), m_n.in(m_dsp, DB_IPORT_AX, bit));
  }
  // The parent's text; `sub` gets what its one cell refers to.
  std::string bus(int width, bool registered, std::string clk = "", std::string ena = "", std::string clr = "") {
    std::string name = "bus";
    // Replaced on each call and kept as a member, because sub() returns pointers to what it refers
    // to. Such a pointer must not be used after the next bus() call.
    m_parent = CDB_EQN_INFO();
    cut_eqn_generate_zem_ec_input_bus(m_dsp, DB_IPORT_AX, width, &m_parent, name, registered, clk, ena, clr);
    return joined(m_parent);
  }
  CDB_EQN_INFO const* sub(CDB_EQN_INFO const& eq, std::size_t at = 0) const {
    return at < eq.size() ? sub_of(eq.cells()[at]) : nullptr;
  }

  NETLIST m_n;
  CDB_ATOM_NODE* m_dsp = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "dsp");
  CDB_EQN_INFO m_parent;
};

// Bit 0 decides whether there is a bus: with bit 1 driven but bit 0 absent or unconnected, nothing
// is written. Once bit 0 is driven, a width of 0 still gives nothing, and so does -1 with a
// register and a clock requested.
TEST_F(EqnBus, NothingWithoutWidthOrBitZero) {
  drive(1, "b");
  EXPECT_EQ(bus(3, false), "");
  m_n.in(m_dsp, DB_IPORT_AX, 0);  // unconnected
  EXPECT_EQ(bus(3, false), "");
  drive(0, "a");
  EXPECT_EQ(bus(0, false), "");
  EXPECT_EQ(bus(-1, true, "clk"), "");
}

TEST_F(EqnBus, BusTexts) {
  drive(0, "a");
  m_n.in(m_dsp, DB_IPORT_AX, 1);  // unconnected
  drive(2, "c");
  ASSERT_EQ(bus(3, false), "bus");
  ASSERT_NE(sub(m_parent), nullptr);
  // The unconnected middle bit keeps an empty place, so c remains in the position of bit 2.
  EXPECT_EQ(joined(*sub(m_parent)), "BUS(a, , c)");
  ASSERT_EQ(bus(1, false), "bus");
  EXPECT_EQ(joined(*sub(m_parent)), "a");
  m_n.in(m_dsp, DB_IPORT_AX, 1)->set_vcc();
  m_n.in(m_dsp, DB_IPORT_AX, 2)->set_invert(true);
  ASSERT_EQ(bus(4, false), "bus");
  // Bit 3 has no term at all and, like an unconnected one, leaves an empty place; the width of 4
  // sets the number of places.
  EXPECT_EQ(joined(*sub(m_parent)), "BUS(a, VCC, !c, )");
}

TEST_F(EqnBus, RegisteredBus) {
  drive(0, "a");
  drive(1, "b");
  ASSERT_EQ(bus(2, true, "clk", "ena", "clr"), "bus_reg");
  CDB_EQN_INFO const* reg = sub(m_parent);
  ASSERT_NE(reg, nullptr);
  // The fourth place stays empty and ena comes after it. Controls passed as empty strings leave
  // their places empty too, so the positions do not shift.
  EXPECT_EQ(joined(*reg), "DFFE(bus, clk, clr, , ena)");
  // A second level down: the cell at index 2 of the register's equation refers to the bus.
  ASSERT_NE(sub(*reg, 2), nullptr);
  EXPECT_EQ(joined(*sub(*reg, 2)), "BUS(a, b)");
  ASSERT_EQ(bus(2, true, "clk"), "bus_reg");
  EXPECT_EQ(joined(*sub(m_parent)), "DFFE(bus, clk, , , )");
  // Without a clock the parent gets the bus itself.
  ASSERT_EQ(bus(2, true), "bus");
  ASSERT_NE(sub(m_parent), nullptr);
  EXPECT_EQ(joined(*sub(m_parent)), "BUS(a, b)");
}

}  // namespace
