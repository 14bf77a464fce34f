/*
 * Checks the helpers that append operands, constants, sub-equations and whole pin or JTAG operand
 * lists to an equation. A typical test builds a small netlist, calls one helper on a fresh
 * CDB_EQN_INFO and compares the joined cell texts with an expected string. Bad arguments go
 * through INTERNAL_ERROR_TEXT, which gives the text of the failed condition, or an empty text when
 * the call raises no internal error. Warnings are a separate channel: they go to standard output
 * and are read back with stdout_of.
 */
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_eqn_info.h"
#include "cut_eqn_util_misc.h"
#include "dsym/dsym.h"
#include "eqn_fixture.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"
#include "stdout_capture.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;
using eqn_fixture::sub_of;

// The separator does not depend on the operand, so a missing operand still keeps its position.
// DB_DATA_D exists without a connection and DB_DATA_E was not created at all; both read ", " with
// the separator and "" without it.
TEST(EqnInputPort, WritesTheSeparatorAndTheOperand) {
  NETLIST n;
  CDB_ATOM_NODE* gate = n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate");
  n.driven(gate, DB_DATA_A, n.source("x"));
  n.driven(gate, DB_DATA_B, n.source("y"))->set_invert(true);
  n.tied(gate, DB_DATA_C, false);
  n.in(gate, DB_DATA_D);
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    bool separator;
    char const* expected;
  } const cases[] = {
      {DB_DATA_A, false, "x"},  {DB_DATA_A, true, ", x"}, {DB_DATA_B, false, "!y"}, {DB_DATA_C, true, ", GND"},
      {DB_DATA_D, true, ", "},  {DB_DATA_D, false, ""},   {DB_DATA_E, true, ", "},  {DB_DATA_E, false, ""},
  };
  for (CASE const& c : cases) {
    CDB_EQN_INFO eq;
    cut_push_back_input_port(&eq, gate, c.port, c.separator);
    EXPECT_EQ(joined(eq), c.expected) << c.port << " " << c.separator;
  }
  CDB_EQN_INFO eq;
  // DB_DATA_A has no term at index 1, so only the separator is written, although the same port
  // reads "x" when asked for without an index.
  cut_push_back_indexed_input_port(&eq, gate, DB_DATA_A, 1, true);
  EXPECT_EQ(joined(eq), ", ");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_push_back_input_port(&eq, nullptr, DB_DATA_A, false)), "eq != 0 && atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_push_back_input_port(nullptr, gate, DB_DATA_A, false)), "eq != 0 && atom != 0");
}

TEST(EqnConstant, WritesTheConstantOfAConstantTermOnly) {
  NETLIST n;
  CDB_ATOM_NODE* gate = n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate");
  CDB_ATOM_ITERM* vcc = n.tied(gate, DB_DATA_A, true);
  CDB_ATOM_ITERM* gnd = n.tied(gate, DB_DATA_B, false);
  CDB_ATOM_ITERM* driven = n.driven(gate, DB_DATA_C, n.source("x"));
  CDB_EQN_INFO eq;
  cut_push_back_vcc_or_gnd_in_eqn(&eq, vcc, false, true);
  cut_push_back_vcc_or_gnd_in_eqn(&eq, gnd, true, false);
  EXPECT_EQ(joined(eq), "VCCGND");
  // A term with an ordinary driver is refused, not written by name. The null term below reports a
  // condition of its own, so the null check comes before the one that reads the term.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_push_back_vcc_or_gnd_in_eqn(&eq, driven, false, true)),
            "atom_iterm->is_vcc_or_gnd()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_push_back_vcc_or_gnd_in_eqn(&eq, nullptr, false, true)), "atom_iterm != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_push_back_vcc_or_gnd_in_eqn(nullptr, vcc, false, true)), "eqn != NULL");
}

// A register or logic-cell input's cell: a ground-tied input reads as the ground cell.
TEST(EqnPopulateCell, FillsTheCellOfOneInput) {
  NETLIST n;
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
  CDB_ATOM_OTERM* x = n.source("x");
  CDB_ATOM_OTERM* other = n.source("other");
  CDB_ATOM_ITERM* driven = n.driven(ff, DB_DATA_IN, x);
  CDB_ATOM_ITERM* vcc = n.tied(ff, DB_CLOCK, true);
  CDB_ATOM_ITERM* gnd = n.tied(ff, DB_IPORT_CLEAR, false);
  CDB_ATOM_ITERM* open = n.in(ff, DB_IPORT_SCLR);
  CDB_EQN_CELL gnd_cell("GND_CELL");
  CDB_EQN_CELL vcc_cell("VCC_CELL");
  // Ignores the term it is given and answers "other", so the last row shows that the resolver's
  // answer replaces the directly connected source x.
  CDB_EQN_INFO::SOURCE_RESOLVER const to_other = [other](CDB_ATOM_ITERM const*) { return other; };
  struct CASE {
    CDB_ATOM_ITERM* term;
    CDB_EQN_INFO::SOURCE_RESOLVER resolver;
    char const* expected;
    // The output term that the filled cell must lead back to. It is null for missing, open and
    // tied inputs, whose cells hold only a text.
    CDB_ATOM_OTERM const* referred;
  } const cases[] = {
      {nullptr, {}, "open", nullptr}, {open, {}, "open", nullptr},   {vcc, {}, "VCC_CELL", nullptr},
      {gnd, {}, "GND_CELL", nullptr}, {driven, {}, "x", x},          {driven, to_other, "other", other},
  };
  for (CASE const& c : cases) {
    // Both values of port_default must give the same result for each row, and the text "fallback"
    // must not appear in either round.
    for (bool const port_default : {false, true}) {
      CDB_EQN_CELL out;
      populate_cell(c.term, out, gnd_cell, vcc_cell, "open", "fallback", port_default, c.resolver);
      CDB_EQN_INFO eq;
      eq.push_back(out);
      EXPECT_EQ(joined(eq), c.expected) << c.expected;
      // Starts as null, so a cell without a source compares equal to null whether get_ptr writes
      // null or leaves the pointer alone.
      CDB_ATOM_OTERM const* referred = nullptr;
      out.get_ptr(&referred);
      EXPECT_EQ(referred, c.referred) << c.expected;
    }
  }
  CDB_EQN_CELL out;
  // A resolver that finds no driver turns a connected input into an open one: the cell gets the
  // "open" text and a warning is posted.
  CDB_EQN_INFO::SOURCE_RESOLVER const to_none = [](CDB_ATOM_ITERM const*) -> CDB_ATOM_OTERM const* { return nullptr; };
  // The internal error check sits inside the capture, so one call proves both that the warning was
  // printed and that no internal error was raised.
  std::string const posted = stdout_of([&] {
    EXPECT_EQ(INTERNAL_ERROR_TEXT(populate_cell(driven, out, gnd_cell, vcc_cell, "open", "f", false, to_none)), "");
  });
  CDB_EQN_INFO eq;
  eq.push_back(out);
  EXPECT_EQ(joined(eq), "open");
  EXPECT_NE(posted.find("of atom \"ff\" reaches a hierarchy port that nothing drives"), std::string::npos) << posted;
}

TEST(EqnSubEquation, NamesOneSourceAsAnOwnedSubEquation) {
  NETLIST n;
  CDB_ATOM_NODE* gate = n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate");
  CDB_ATOM_OTERM* x = n.source("x");
  CDB_ATOM_ITERM* term = n.driven(gate, DB_DATA_A, x);
  // The inversion is set on the input term and not on the source x, so "!x" shows that the mark is
  // read from the term argument.
  term->set_invert(true);
  std::string name = "named";
  CDB_EQN_INFO eq;
  // The name goes to the outer cell and the operand to the equation below it: collapsed, the cell
  // reads "named"; opened, it reads "!x".
  cut_push_oterm_as_sub_eqn(name, term, x, &eq);
  ASSERT_EQ(eq.size(), 1u);
  EXPECT_EQ(eq.cells()[0].get_collapsed_name(), "named");
  // Has to be an ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(sub_of(eq.cells()[0]), nullptr);
  EXPECT_EQ(joined(*sub_of(eq.cells()[0])), "!x");
}

// The cell's name is the given one with "_ddio" added, so "pin" becomes "pin_ddio". A null term
// leaves its operand empty but keeps the separator, so the other operand stays in place: null and
// lo give "DDIO_OUT(, lo)".
TEST(EqnDdioOutput, WritesBothTermsInANamedSubEquation) {
  NETLIST n;
  CDB_ATOM_OTERM* hi = n.source("hi");
  CDB_ATOM_OTERM* lo = n.source("lo");
  struct CASE {
    CDB_ATOM_OTERM* first;
    CDB_ATOM_OTERM* second;
    char const* expected;
  } const cases[] = {
      {hi, lo, "DDIO_OUT(hi, lo)"},
      {nullptr, lo, "DDIO_OUT(, lo)"},
      {hi, nullptr, "DDIO_OUT(hi, )"},
  };
  for (CASE const& c : cases) {
    CDB_EQN_INFO eq;
    cut_push_back_ddio_output_sub_eqn(&eq, "pin", c.first, c.second);
    ASSERT_EQ(eq.size(), 1u);
    EXPECT_EQ(eq.cells()[0].get_collapsed_name(), "pin_ddio");
    ASSERT_NE(sub_of(eq.cells()[0]), nullptr);
    EXPECT_EQ(joined(*sub_of(eq.cells()[0])), c.expected);
  }
}

// Output and bidirectional pins take over the cells of both sub-equations and free them.
TEST(EqnPinSplice, MovesDataAndEnableIntoThePin) {
  using SPLICE = void (*)(CDB_EQN_INFO*, CDB_EQN_INFO**, CDB_EQN_INFO**);
  // The two helpers share a signature but differ on an empty enable. The output pin drops the TRI
  // and writes "OUTPUT(d)", while the bidirectional pin keeps it with an empty second operand,
  // "BIDIR(TRI(d, ))".
  struct CASE {
    SPLICE splice;
    bool with_enable;
    char const* expected;
  } const cases[] = {
      {cut_splice_in_output_eqn, false, "OUTPUT(d)"},
      {cut_splice_in_output_eqn, true, "OUTPUT(TRI(d, e))"},
      {cut_splice_in_bidir_eqn, true, "BIDIR(TRI(d, e))"},
      {cut_splice_in_bidir_eqn, false, "BIDIR(TRI(d, ))"},
  };
  for (CASE const& c : cases) {
    // Both equations must come from new, because the splice helper frees them. It takes the
    // addresses of the pointers so that it can also set them to null, which is checked after the
    // call.
    auto* data = new CDB_EQN_INFO();
    data->push_back(CDB_EQN_CELL("d"));
    auto* enable = new CDB_EQN_INFO();
    // Without this cell the enable equation is empty but still exists, which is accepted; a null
    // equation pointer is an internal error, as the last check shows for the data.
    if (c.with_enable) enable->push_back(CDB_EQN_CELL("e"));
    CDB_EQN_INFO eq;
    c.splice(&eq, &data, &enable);
    EXPECT_EQ(joined(eq), c.expected);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(enable, nullptr);
  }
  CDB_EQN_INFO eq;
  CDB_EQN_INFO* none = nullptr;
  // Can live on the stack only because the call must stop at the null data pointer, before it
  // frees either equation.
  CDB_EQN_INFO enable;
  CDB_EQN_INFO* enable_ptr = &enable;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_splice_in_output_eqn(&eq, &none, &enable_ptr)),
            "eq, data and enable equations != 0");
}

// The helper writes the operand list and the closing parenthesis, but neither a name nor the
// opening one. Positions are fixed: with TMS, NTRST, TDOUTAP and TDOUSER connected, the second and
// third operands stay empty, as in "tms, , , !rst, tap, VCC)".
TEST(EqnJtag, WritesTheSixOperandsSeparatedAndClosed) {
  NETLIST n;
  CDB_ATOM_NODE* idle = n.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "idle");
  // An input that exists without a connection reads like the five that were not created, so this
  // atom gives nothing but separators and the parenthesis.
  n.in(idle, DB_IPORT_TMS);
  CDB_ATOM_NODE* busy = n.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "busy");
  n.driven(busy, DB_IPORT_TMS, n.source("tms"));
  n.driven(busy, DB_IPORT_NTRST, n.source("rst"))->set_invert(true);
  n.driven(busy, DB_IPORT_TDOUTAP, n.source("tap"));
  n.tied(busy, DB_IPORT_TDOUSER, true);
  struct CASE {
    CDB_ATOM_NODE* atom;
    char const* expected;
  } const cases[] = {{idle, ", , , , , )"}, {busy, "tms, , , !rst, tap, VCC)"}};
  for (CASE const& c : cases) {
    CDB_EQN_INFO eq;
    cut_generate_jtagb_eqn(c.atom, &eq);
    EXPECT_EQ(joined(eq), c.expected);
  }
  CDB_EQN_INFO eq;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_generate_jtagb_eqn(nullptr, &eq)), "eq != 0 && atom != 0");
}

// An input connected to a box port that nothing drives is written as an unconnected one,
// with a warning that names the atom and the input.
TEST(EqnJtag, AConnectedInputWithoutALeafDriverIsWrittenAsUnconnected) {
  NETLIST n;
  CDB_ATOM_BLACKBOX* box = n.box("box");
  DB_INPUT_PORT_TYPE const ports[] = {DB_IPORT_TMS,   DB_IPORT_TCK,     DB_IPORT_TDI,
                                      DB_IPORT_NTRST, DB_IPORT_TDOUTAP, DB_IPORT_TDOUSER};
  // Numbers both the atom's name and the box port. The name reads it first and the
  // create_input_port call raises it, so each round has a new atom and a new port.
  unsigned short index = 0;
  for (DB_INPUT_PORT_TYPE const port : ports) {
    std::string const name = numbered("jtag", index);
    CDB_ATOM_NODE* jtag = n.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, name);
    // The driver is the inner side of a box input whose outer side is left unconnected. The JTAG
    // input is therefore connected, yet following it upwards ends without a leaf driver.
    n.driven(jtag, port, box->create_input_port(DB_DATA_A, index++)->get_inside_oterm());
    CDB_EQN_INFO eq;
    std::string const posted = stdout_of([&] { EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_generate_jtagb_eqn(jtag, &eq)), ""); });
    EXPECT_EQ(joined(eq), ", , , , , )");
    EXPECT_NE(posted.find("Input " + std::string(dsym_enum_to_string(port)) + " of atom \"" + name +
                          "\" reaches a hierarchy port that nothing drives"),
              std::string::npos)
        << posted;
  }
}

TEST(EqnGlobal, OnlyTheGlobalNetworksMarkATermGlobal) {
  NETLIST n;
  CDB_ATOM_ITERM* term = n.in(n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate"), DB_CLOCK);
  for (int type = CDB_ATOM_ITERM_GLOBAL_TYPE_NONE; type < CDB_ATOM_ITERM_GLOBAL_TYPE_END; ++type) {
    term->set_global_type(type);
    // Lists the exceptions and not the global types, so a type added to the enum before the END
    // value is expected to be global until it is named here.
    bool const expected = type != CDB_ATOM_ITERM_GLOBAL_TYPE_NONE && type != CDB_ATOM_ITERM_GLOBAL_TYPE_1 &&
                          type != CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK && type != CDB_ATOM_ITERM_GLOBAL_TYPE_4;
    EXPECT_EQ(cut_iterm_is_global_for_eqn(term), expected) << type;
  }
}

}  // namespace
