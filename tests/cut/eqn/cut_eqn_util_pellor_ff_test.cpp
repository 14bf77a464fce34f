/*
 * Checks how a register atom is written as a DFFEAS equation and how the register generator builds
 * DFFE and DFFEA cells. EqnPellorRegister holds a netlist with one register; its tests connect
 * inputs with drive() and read the text from equation(), which runs the equation builder on the
 * register's output. renew() replaces netlist and register together, so terms obtained earlier
 * must not be used after it. EqnRegisterGenerator needs no netlist and passes plain text cells
 * straight to the generator. The last test pins down which cells count as constants, a distinction
 * the generator's results also show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_eqn_info.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_pellor.h"
#include "cut_eqn_util_sys.h"
#include "dsym/dsym.h"
#include "eqn_fixture.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;
using eqn_fixture::sub_of;

DB_INPUT_PORT_TYPE const ANY_PORT = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
// The asynchronous load data, port type 0.
DB_INPUT_PORT_TYPE const ADATA = DB_INPUT_PORT_TYPE{};

// A register whose inputs are driven by sources named after them.
class EqnPellorRegister : public testing::Test {
 protected:
  // Destroys the old netlist, so m_ff has to be replaced in the same step; it would otherwise
  // point to a register of the netlist that is gone.
  void renew(CDB_ATOM_TYPE type = CDB_ATOM_DUSKAVEL_FF_ENUM) {
    m_n = std::make_unique<NETLIST>();
    m_ff = m_n->atom(type, "ff");
  }
  // Returns the input term, so that a test can set its inversion or global type after connecting
  // it.
  CDB_ATOM_ITERM* drive(DB_INPUT_PORT_TYPE port, std::string const& source) {
    return m_n->driven(m_ff, port, m_n->source(source));
  }
  // The equation of the register's output, through the equation builder.
  std::string equation(CDB_EQN_INFO* eq = nullptr) {
    // Serves callers that need the text alone. A test passes its own equation to set a resolver
    // beforehand or to look at single cells afterwards.
    CDB_EQN_INFO own;
    if (!eq) eq = &own;
    CUT_EQN_UTIL::fill_in_eqn(m_n->named_out(m_ff, DB_REG_OUT, "q"), eq, ANY_PORT, -1, false);
    return joined(*eq);
  }

  // Must stay declared before m_ff: members are initialized in declaration order, and the
  // initializer of m_ff uses the netlist.
  std::unique_ptr<NETLIST> m_n = std::make_unique<NETLIST>();
  CDB_ATOM_NODE* m_ff = m_n->atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
};

// Every register type of both families gets its register equation.
TEST_F(EqnPellorRegister, EveryRegisterTypeWritesOnlyDinAndClk) {
  for (CDB_ATOM_TYPE const type :
       {CDB_ATOM_DUSKAVEL_FF_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_IN_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_OUT_ENUM,
        CDB_ATOM_DUSKAVEL_FF_IO_OE_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_OCT_ENUM, CDB_ATOM_WYVREL_FF_ENUM,
        CDB_ATOM_WYVREL_FF_VLRG_ENUM, CDB_ATOM_WYVREL_FF_IO_IN_ENUM, CDB_ATOM_WYVREL_FF_IO_OUT_ENUM,
        CDB_ATOM_WYVREL_FF_IO_OE_ENUM, CDB_ATOM_WYVREL_FF_IO_OCT_ENUM}) {
    renew(type);
    drive(DB_DATA_IN, "d");
    drive(DB_CLOCK, "clk");
    // The equation has nine positions, and an unconnected one is written as a lone space, so seven
    // blanks follow clk.
    EXPECT_EQ(equation(), "DFFEAS(d, clk,  ,  ,  ,  ,  ,  ,  )") << type;
  }
}

TEST_F(EqnPellorRegister, ArgumentPositions) {
  // The sixth position is shared by ADATA and DB_IPORT_32, and ADATA wins: with both connected the
  // text holds "ad" and "sd" disappears. The fourth position stays blank in all rows, and the
  // other inputs keep their places whatever load data there is.
  struct CASE {
    char const* what;
    bool adata, sdata;
    char const* expected;
  } const cases[] = {
      {"neither load data", false, false, "DFFEAS(d, clk, !clr,  , en,  , al, sc, sl)"},
      {"sdata alone in the sixth position", false, true, "DFFEAS(d, clk, !clr,  , en, sd, al, sc, sl)"},
      {"adata before sdata", true, true, "DFFEAS(d, clk, !clr,  , en, ad, al, sc, sl)"},
      {"adata alone", true, false, "DFFEAS(d, clk, !clr,  , en, ad, al, sc, sl)"},
  };
  for (CASE const& c : cases) {
    // Each row needs a new register. Otherwise the "sd" connected in the third row would still be
    // there in the fourth, which is meant to have ADATA alone.
    renew();
    drive(DB_DATA_IN, "d");
    drive(DB_CLOCK, "clk");
    drive(DB_IPORT_CLEAR, "clr")->set_invert(true);  // the clear is active low
    drive(DB_IPORT_8, "en");
    drive(DB_IPORT_1, "al");
    drive(DB_IPORT_SCLR, "sc");
    drive(DB_IPORT_33, "sl");
    if (c.adata) drive(ADATA, "ad");
    if (c.sdata) drive(DB_IPORT_32, "sd");
    EXPECT_EQ(equation(), c.expected) << c.what;
  }
}

// The clear's mark is its own inversion, without the port's active-low polarity, and
// only when it is connected; the other inputs read the port's polarity.
TEST_F(EqnPellorRegister, MarksOfTheClearAndTheOtherInputs) {
  drive(DB_DATA_IN, "d")->set_invert(true);
  drive(DB_CLOCK, "clk");
  drive(DB_IPORT_CLEAR, "clr");
  EXPECT_EQ(equation(), "DFFEAS(!d, clk, clr,  ,  ,  ,  ,  ,  )");
  renew();
  drive(DB_DATA_IN, "d");
  drive(DB_CLOCK, "clk");
  m_n->in(m_ff, DB_IPORT_CLEAR)->set_invert(true);  // unconnected
  EXPECT_EQ(equation(), "DFFEAS(d, clk,  ,  ,  ,  ,  ,  ,  )");
  // An unconnected input other than the clear keeps its term's mark.
  m_n->in(m_ff, DB_IPORT_8)->set_invert(true);
  // The mark in the fifth position comes from DB_IPORT_8. The clear is still inverted and
  // unconnected from the step above, and its third position stays blank.
  EXPECT_EQ(equation(), "DFFEAS(d, clk,  ,  , ! ,  ,  ,  ,  )");
}

TEST_F(EqnPellorRegister, GlobalInputsAreMarked) {
  drive(DB_DATA_IN, "d");
  drive(DB_CLOCK, "clk")->set_global_type(2);
  drive(DB_IPORT_CLEAR, "clr")->set_global_type(2);
  CDB_EQN_INFO eq;
  // An ASSERT, because the cell indexes below hold only for an equation of this shape. The data,
  // clock and clear operands are cells 1, 3 and 5, with other cells between them.
  ASSERT_EQ(equation(&eq), "DFFEAS(d, clk, clr,  ,  ,  ,  ,  ,  )");
  EXPECT_FALSE(eq.cells()[1].is_global());
  EXPECT_TRUE(eq.cells()[3].is_global());
  EXPECT_TRUE(eq.cells()[5].is_global());
}

// A tied input's cell reads its level and is not marked inverted, not even the ground
// tie whose inversion flag is set.
TEST_F(EqnPellorRegister, TiedInputsReadTheirLevel) {
  drive(DB_CLOCK, "clk");
  m_n->tied(m_ff, DB_DATA_IN, false);
  // The clear is the delicate case, since its mark is taken from its own inversion flag: the third
  // position must read "GND" and not "!GND".
  m_n->tied(m_ff, DB_IPORT_CLEAR, false);
  m_n->tied(m_ff, DB_IPORT_8, true);
  m_n->tied(m_ff, DB_IPORT_SCLR, false);
  EXPECT_EQ(equation(), "DFFEAS(GND, clk, GND,  , VCC,  ,  , GND,  )");
}

TEST_F(EqnPellorRegister, InputsGoThroughTheEquationsResolver) {
  drive(DB_DATA_IN, "d");
  drive(DB_CLOCK, "clk");
  CDB_ATOM_OTERM* resolved = m_n->source("r");
  CDB_EQN_INFO eq;
  // Has to be set before equation() runs, as the operands are resolved during that call. It
  // answers r for whatever term it gets, so data and clock both read r, while the unconnected
  // inputs stay blank.
  eq.set_source_resolver([resolved](CDB_ATOM_ITERM const*) { return resolved; });
  EXPECT_EQ(equation(&eq), "DFFEAS(r, r,  ,  ,  ,  ,  ,  ,  )");
}

// An output other than the register's is written as the logic cell writes one.
TEST_F(EqnPellorRegister, WritesOtherOutputsAsNotSupportedAndRefusesMissingParts) {
  // Made as the register's normal output and then given another port type, so that the port type
  // is the only thing that leads to the unsupported text.
  CDB_ATOM_OTERM* odd = m_n->named_out(m_ff, DB_REG_OUT, "q");
  odd->set_usage_as(DB_DATA_OUT);
  CDB_EQN_INFO eq;
  // Built directly and not through fill_in_eqn, so that the atom can be passed apart from the
  // output term and a null one can be tried.
  CUT_EQN_UTIL_IMPL visitor(odd, &eq, ANY_PORT, -1);
  std::string error;
  // An unsupported output is a warning and not an internal error. The error text is kept in an
  // outer variable because the lambda's own result is not available to the test.
  std::string const posted = stdout_of([&] { error = INTERNAL_ERROR_TEXT(visitor.visit_atom_pellor_pgx_ff_common(m_ff)); });
  EXPECT_EQ(error, "");
  ASSERT_EQ(eq.size(), 1u);
  EXPECT_EQ(eq.cells()[0].get_string(), "EQUATION NOT SUPPORTED");
  EXPECT_NE(posted.find("has an output of port type DB_DATA_OUT"), std::string::npos) << posted;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(visitor.visit_atom_pellor_pgx_ff_common(nullptr)),
            "eq!=0 && atom!=0 && m_oterm!=0");
  CUT_EQN_UTIL_IMPL without_eq(odd, nullptr, ANY_PORT, -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(without_eq.visit_atom_pellor_pgx_ff_common(m_ff)),
            "eq!=0 && atom!=0 && m_oterm!=0");
}

// The register generator over cells of plain texts.
class EqnRegisterGenerator : public testing::Test {
 protected:
  // The text of m_out becomes the name of the generated register. m_vcc and m_gnd are taken as
  // constants because of their texts.
  CDB_EQN_CELL m_out{"q"}, m_d{"d"}, m_clk{"clk"}, m_ena{"ena"}, m_clr{"clr"}, m_vcc{"VCC"}, m_gnd{"GND"},
      m_slot{"s"};

  // Tells a registered cell from a copied one. A cell without a sub-equation gives "no register",
  // so a wrong result shows up as a text mismatch and not as a null dereference.
  static std::string register_text(CDB_EQN_CELL const& out) {
    CDB_EQN_INFO* sub = sub_of(out);
    return sub ? joined(*sub) : "no register";
  }
};

TEST_F(EqnRegisterGenerator, RegisterTexts) {
  // Operands run data, clock, clear, slot4, enable; a slot6 or slot7 cell changes DFFE to DFFEA
  // and adds two positions. VCC counts as absent for enable, clear and slot4, but in slot7 it is
  // written and is enough to select DFFEA: "DFFEA(d, clk, , , , , VCC)".
  struct CASE {
    char const* what;
    CDB_EQN_CELL* ena;
    CDB_EQN_CELL* clr;
    CDB_EQN_CELL* slot4;
    CDB_EQN_CELL* slot6;
    CDB_EQN_CELL* slot7;
    char const* expected;
  } const cases[] = {
      {"enable and clear", &m_ena, &m_clr, nullptr, nullptr, nullptr, "DFFE(d, clk, clr, , ena)"},
      {"no clear", &m_ena, nullptr, nullptr, nullptr, nullptr, "DFFE(d, clk, , , ena)"},
      {"VCC enable, clear and slot4 are empty", &m_vcc, &m_vcc, &m_vcc, nullptr, nullptr, "DFFE(d, clk, , , )"},
      {"slot4", nullptr, nullptr, &m_slot, nullptr, nullptr, "DFFE(d, clk, , s, )"},
      {"slot6 makes DFFEA", nullptr, nullptr, nullptr, &m_slot, nullptr, "DFFEA(d, clk, , , , s, )"},
      {"a VCC slot7 is written", nullptr, nullptr, nullptr, nullptr, &m_vcc, "DFFEA(d, clk, , , , , VCC)"},
  };
  for (CASE const& c : cases) {
    // A new cell for each row, since the call turns the plain text "q" into a sub-equation that
    // keeps "q" as its collapsed name.
    CDB_EQN_CELL out("q");
    cut_eqn_gen_reg(&out, &m_d, &m_clk, c.ena, c.clr, c.slot4, c.slot6, c.slot7);
    EXPECT_EQ(out.get_mode(), CDB_EQN_CELL::SUB_EQUATION) << c.what;
    EXPECT_EQ(out.get_collapsed_name(), "q") << c.what;
    EXPECT_EQ(register_text(out), c.expected) << c.what;
  }
}

TEST_F(EqnRegisterGenerator, CopiesTheDataWithoutClockOrWithGroundData) {
  // Without a clock there is no register: the output cell becomes a copy of the data text, and the
  // enable and clear are dropped.
  cut_eqn_gen_reg(&m_out, &m_d, nullptr, &m_ena, &m_clr, nullptr, nullptr, nullptr);
  EXPECT_EQ(m_out.get_mode(), CDB_EQN_CELL::TEXT);
  EXPECT_EQ(m_out.get_string(), "d");
  CDB_EQN_CELL out("q");
  // Ground data with no slot4 cell is copied too, even though a clock and an enable are given.
  cut_eqn_gen_reg(&out, &m_gnd, &m_clk, &m_ena, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(out.get_string(), "GND");
  // With slot4 the ground data is registered.
  CDB_EQN_CELL with_slot4("q");
  cut_eqn_gen_reg(&with_slot4, &m_gnd, &m_clk, nullptr, nullptr, &m_slot, nullptr, nullptr);
  EXPECT_EQ(register_text(with_slot4), "DFFE(GND, clk, , s, )");
}

TEST_F(EqnRegisterGenerator, InternalErrors) {
  CDB_EQN_CELL unnamed("");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_gen_reg(&unnamed, &m_d, &m_clk, nullptr, nullptr, nullptr, nullptr, nullptr)),
            "eqn_name != \"\"");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_gen_reg(nullptr, &m_d, &m_clk, nullptr, nullptr, nullptr, nullptr, nullptr)),
            "eqn_cell != 0");
  // The data cell is required, unlike the clock, enable, clear and slot cells, which may be null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_gen_reg(&m_out, nullptr, &m_clk, nullptr, nullptr, nullptr, nullptr, nullptr)),
            "d_input != 0");
}

TEST(EqnCellConstants, OnlyTextCellsReadAsConstants) {
  NETLIST n;
  // named_vcc refers to an output term that merely happens to be called VCC. Its text equals the
  // constant's, but it is not a text cell and so must not be read as one.
  CDB_EQN_CELL vcc("VCC"), gnd("GND"), other("x"), named_vcc(n.source("VCC"), "VCC");
  EXPECT_TRUE(cut_eqn_cell_is_vcc(&vcc));
  EXPECT_FALSE(cut_eqn_cell_is_vcc(&gnd));
  EXPECT_FALSE(cut_eqn_cell_is_vcc(&named_vcc));
  EXPECT_FALSE(cut_eqn_cell_is_vcc(nullptr));
  EXPECT_TRUE(cut_eqn_cell_is_gnd(&gnd));
  EXPECT_FALSE(cut_eqn_cell_is_gnd(&other));
  // Null is treated differently by the two checks: it counts as ground but not as VCC. Code that
  // passes an optional cell has to allow for that.
  EXPECT_TRUE(cut_eqn_cell_is_gnd(nullptr));
}

}  // namespace
