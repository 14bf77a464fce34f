/*
 * Checks the equation text of Duskavel logic cells, from plain LUT functions through sums of
 * products to the sum, carry and share outputs. A test drives or ties the cell's inputs, sets its
 * six-input mask and asks for the equation of one output through CUT_EQN_UTIL_IMPL; the output's
 * port type selects the form that is written. The mask is handled as four 16-bit quarters, picked
 * by datae and dataf, and the adder and share forms read particular quarters. Those two forms put
 * their function in a sub-equation, so their tests look at the cells as well as the joined text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "cdb/cdb_eqn_info.h"
#include "cut_eqn_util_impl.h"
#include "dsym/dsym.h"
#include "eqn_fixture.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"
#include "lutmask/cdb_lutmask.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;
using eqn_fixture::sub_of;

// 4-LUTs over dataa to datad.
constexpr std::uint64_t LUT_A = 0xAAAA, LUT_B = 0xCCCC, LUT_C = 0xF0F0, LUT_D = 0xFF00, LUT_AND_AB = 0x8888,
                        LUT_VCC = 0xFFFF, LUT_GND = 0;

// The six-input mask of the 4-LUTs at (datae, dataf) = (0, 0), (1, 0), (0, 1), (1, 1).
constexpr std::uint64_t luts(std::uint64_t l00, std::uint64_t l10, std::uint64_t l01, std::uint64_t l11) {
  // datae adds 16 to the bit position and dataf adds 32, so luts(LUT_A, LUT_B, LUT_C, LUT_D) gives
  // 0xFF00F0F0CCCCAAAA. An argument wider than 16 bits would spill into the next quarter.
  return l00 | l10 << 16 | l01 << 32 | l11 << 48;
}

constexpr int DRIVEN = -1;

// A Duskavel logic cell whose inputs are driven by sources named after them.
class EqnPellorCell : public testing::Test {
 protected:
  // A new cell in a new netlist.
  void renew() {
    // Destroys the old netlist, so m_cell has to be replaced right after it. Inputs, mode bits and
    // mask are gone too and must be set again before an equation is asked for.
    m_n = std::make_unique<NETLIST>();
    m_cell = m_n->atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
  }
  void drive(std::initializer_list<DB_INPUT_PORT_TYPE> ports) {
    for (DB_INPUT_PORT_TYPE port : ports) m_n->driven(m_cell, port, m_n->source(source_name(port)));
  }
  // Driven, or tied to VCC (1) or ground (0).
  void set_input(DB_INPUT_PORT_TYPE port, int state) {
    if (state == DRIVEN)
      drive({port});
    else
      m_n->tied(m_cell, port, state == 1);
  }
  void drive_data() { drive({DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F}); }
  // A failed ASSERT_TRUE leaves just this helper; comb() would still go on and ask for an
  // equation.
  void set_mask(std::uint64_t mask) { ASSERT_TRUE(m_cell->set_lutmask(CDB_LUTMASK(6, mask), false)); }
  // The equation of the cell's output at `port`, named after the port, through the visitor.
  std::string equation(DB_OUTPUT_PORT_TYPE port, CDB_EQN_INFO* eq = nullptr) {
    CDB_EQN_INFO own;
    // Callers pass their own equation to look into its cells or to give it a resolver first.
    if (!eq) eq = &own;
    CUT_EQN_UTIL_IMPL visitor(output(port), eq, dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), -1);
    visitor.visit_atom_pellor_pgx_lcell_comb_common(m_cell);
    return joined(*eq);
  }
  std::string comb(std::uint64_t mask) {
    set_mask(mask);
    return equation(DB_COMB_OUT);
  }
  CDB_ATOM_OTERM* output(DB_OUTPUT_PORT_TYPE port) {
    char const* name = port == DB_SUM_OUT ? "sum" : port == DB_CARRY_OUT ? "carry" : port == DB_SHARE_OUT ? "share" : "comb";
    return m_n->named_out(m_cell, port, name);
  }
  static std::string source_name(DB_INPUT_PORT_TYPE port) {
    switch (port) {
      case DB_CARRY_IN:
        return "ci";
      case DB_SHARE_IN:
        return "si";
      default:
        // Depends on the data port enumerators being consecutive: DB_DATA_E lies four after
        // DB_DATA_A, which gives "e".
        return std::string(1, static_cast<char>('a' + (port - DB_DATA_A)));
    }
  }

  // Declared ahead of m_cell, whose initializer uses it; members are initialized in the order of
  // declaration.
  std::unique_ptr<NETLIST> m_n = std::make_unique<NETLIST>();
  CDB_ATOM_NODE* m_cell = m_n->atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
};

TEST_F(EqnPellorCell, ConstantsAndPlainFourLuts) {
  drive_data();
  EXPECT_EQ(comb(~std::uint64_t{0}), "VCC");
  EXPECT_EQ(comb(0), "GND");
  // With the four quarters equal, datae and dataf have no influence and no select products are
  // written. 0x8888 has bits 3, 7, 11 and 15 set, the rows where dataa and datab are both 1.
  EXPECT_EQ(comb(luts(LUT_AND_AB, LUT_AND_AB, LUT_AND_AB, LUT_AND_AB)), "(a & b)");
  renew();
  drive({DB_DATA_A});
  m_n->driven(m_cell, DB_DATA_B, m_n->source("nb"))->set_invert(true);
  EXPECT_EQ(comb(luts(LUT_AND_AB, LUT_AND_AB, LUT_AND_AB, LUT_AND_AB)), "(a & !nb)");
  m_cell->set_lcell_wrapper(true);
  EXPECT_EQ(comb(~std::uint64_t{0}), "LCELL(VCC)");
  EXPECT_EQ(comb(0), "LCELL(GND)");
  EXPECT_EQ(comb(luts(LUT_A, LUT_A, LUT_A, LUT_A)), "LCELL(a)");
}

// datab has no term and datac has one without a source; both are written as UNCONNECTED texts. The
// second mask reads datac alone, so the driven dataa does not appear.
TEST_F(EqnPellorCell, UnconnectedInputsTheMaskReads) {
  drive({DB_DATA_A});
  m_n->in(m_cell, DB_DATA_C);  // a term that is not connected
  EXPECT_EQ(comb(luts(LUT_AND_AB, LUT_AND_AB, LUT_AND_AB, LUT_AND_AB)), "(a & UNCONNECTED_DATAB)");
  EXPECT_EQ(comb(luts(LUT_C, LUT_C, LUT_C, LUT_C)), "UNCONNECTED_DATAC");
}

// A tied input's cell reads its level and carries no inversion of its own.
TEST_F(EqnPellorCell, TiedInputsReadTheirLevel) {
  std::uint64_t const a_and_b = luts(LUT_AND_AB, LUT_AND_AB, LUT_AND_AB, LUT_AND_AB);
  // The constant is not folded into the function: a & GND stays as it is and does not become GND.
  for (auto [vcc, expected] : {std::pair{true, "(a & VCC)"}, std::pair{false, "(a & GND)"}}) {
    renew();
    drive({DB_DATA_A});
    set_input(DB_DATA_B, vcc ? 1 : 0);
    EXPECT_EQ(comb(a_and_b), expected);
  }
}

TEST_F(EqnPellorCell, InputsGoThroughTheEquationsResolver) {
  drive({DB_DATA_A, DB_DATA_B});
  CDB_ATOM_OTERM* resolved = m_n->source("r");
  set_mask(luts(LUT_AND_AB, LUT_AND_AB, LUT_AND_AB, LUT_AND_AB));
  CDB_EQN_INFO eq;
  // The resolver's answer takes the place of the connected source, so a and b both come out as r.
  eq.set_source_resolver([resolved](CDB_ATOM_ITERM const*) { return resolved; });
  EXPECT_EQ(equation(DB_COMB_OUT, &eq), "(r & r)");
}

TEST_F(EqnPellorCell, SumOfProductsOverDataeAndDataf) {
  // A select tied high drops its factor and the products it rules out; datae tied low keeps a !GND
  // factor. With datae tied high, the quarters of datae = 0 (LUT_A and LUT_C) vanish, leaving
  // LUT_B under !f and LUT_D under f. A GND quarter adds no product, and a VCC quarter leaves the
  // selects by themselves.
  struct CASE {
    char const* what;
    int datae;  // -1 driven, else tied to the constant
    int dataf;
    std::uint64_t mask;
    char const* expected;
  } const cases[] = {
      {"neither tied", -1, -1, luts(LUT_A, LUT_B, LUT_C, LUT_D),
       "( !e & ( !f & ( a ) ) ) # ( e & ( !f & ( b ) ) ) # ( !e & ( f & ( c ) ) ) # ( e & ( f & ( d ) ) )"},
      {"datae tied high", 1, -1, luts(LUT_A, LUT_B, LUT_C, LUT_D), "( !f & ( b ) ) # ( f & ( d ) )"},
      {"datae tied low", 0, -1, luts(LUT_A, LUT_B, LUT_C, LUT_D),
       "( !GND & ( !f & ( a ) ) ) # ( !GND & ( f & ( c ) ) )"},
      {"dataf tied high", -1, 1, luts(LUT_A, LUT_B, LUT_C, LUT_D), "( !e & ( c ) ) # ( e & ( d ) )"},
      {"a VCC 4-LUT", -1, -1, luts(LUT_GND, LUT_VCC, LUT_GND, LUT_GND), "( e & ( !f ) )"},
      {"GND 4-LUTs left out", -1, -1, luts(LUT_A, LUT_GND, LUT_GND, LUT_D),
       "( !e & ( !f & ( a ) ) ) # ( e & ( f & ( d ) ) )"},
      {"mask independent of dataf", -1, -1, luts(LUT_A, LUT_B, LUT_A, LUT_B), "( !e & ( a ) ) # ( e & ( b ) )"},
      // The ties leave one 4-LUT, whose constant is the cell's function.
      {"both tied high, GND left", 1, 1, luts(LUT_A, LUT_B, LUT_C, LUT_GND), "GND"},
      {"both tied high, VCC left", 1, 1, luts(LUT_A, LUT_B, LUT_C, LUT_VCC), "VCC"},
      {"both tied high, d left", 1, 1, luts(LUT_A, LUT_B, LUT_C, LUT_D), "( d )"},
  };
  for (CASE const& c : cases) {
    renew();
    drive({DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D});
    set_input(DB_DATA_E, c.datae);
    set_input(DB_DATA_F, c.dataf);
    EXPECT_EQ(comb(c.mask), c.expected) << c.what;
  }
}

// A select that nothing drives (a design file may hold one) is written under its
// unconnected text, as the other inputs are.
TEST_F(EqnPellorCell, UnconnectedSelectsAreWrittenUnderTheirUnconnectedTexts) {
  std::string text;
  drive({DB_DATA_A, DB_DATA_B, DB_DATA_E});
  // Quarters 0 and 2 agree, but 1 and 3 do not (LUT_B against GND), so dataf matters. The GND
  // quarter yields no product, which leaves three.
  set_mask(luts(LUT_A, LUT_B, LUT_A, LUT_GND));  // reads dataf
  EXPECT_EQ(INTERNAL_ERROR_TEXT(text = equation(DB_COMB_OUT)), "");
  EXPECT_EQ(text,
            "( !e & ( !UNCONNECTED_DATAF & ( a ) ) ) # ( e & ( !UNCONNECTED_DATAF & ( b ) ) ) # "
            "( !e & ( UNCONNECTED_DATAF & ( a ) ) )");
  renew();
  drive({DB_DATA_A, DB_DATA_B, DB_DATA_F});
  set_mask(luts(LUT_A, LUT_B, LUT_A, LUT_B));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(text = equation(DB_COMB_OUT)), "");
  EXPECT_EQ(text, "( !UNCONNECTED_DATAE & ( a ) ) # ( UNCONNECTED_DATAE & ( b ) )");
}

// Extended mode: datae chooses between the half with datag in place of datac and the other.
TEST_F(EqnPellorCell, ExtendedMode) {
  // datac in the half of datae = 0 stands as datag in the other.
  std::uint64_t const c_high_a_low = luts(LUT_A, LUT_C, LUT_A, LUT_C);
  struct CASE {
    char const* what;
    int datae;
    std::uint64_t mask;
    char const* expected;
  } const cases[] = {
      {"independent of datae and datac", DRIVEN, luts(LUT_A, LUT_A, LUT_A, LUT_A), "(a)"},
      {"both halves", DRIVEN, c_high_a_low, "( e & ( (((g))) ) ) # ( !e & ( (a) ) )"},
      {"a VCC half", DRIVEN, luts(LUT_A, LUT_VCC, LUT_A, LUT_VCC), "( e & ( VCC ) ) # ( !e & ( (a) ) )"},
      {"datae tied high", 1, c_high_a_low, "(((g)))"},
      {"datae tied low", 0, c_high_a_low, "(a)"},
  };
  for (CASE const& c : cases) {
    renew();
    drive({DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_F, DB_DATA_G});
    set_input(DB_DATA_E, c.datae);
    m_cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
    EXPECT_EQ(comb(c.mask), c.expected) << c.what;
  }
  renew();
  m_cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);  // nothing driven: datae unconnected
  std::string text;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(text = comb(c_high_a_low)), "");
  EXPECT_EQ(text, "( UNCONNECTED_DATAE & ( (((UNCONNECTED_DATAG))) ) ) # ( !UNCONNECTED_DATAE & ( (UNCONNECTED_DATAA) ) )");
}

TEST_F(EqnPellorCell, AdderAtTheSumAndCarryOutputs) {
  drive({DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_F});
  // The adder's first 4-LUT is the main mask's first quarter, its second the third quarter.
  set_mask(luts(LUT_AND_AB, 0, LUT_C, 0));
  CDB_EQN_INFO sum_eq;
  EXPECT_EQ(equation(DB_SUM_OUT, &sum_eq), "SUM(sum_adder_eqn)");
  CDB_EQN_INFO carry_eq;
  EXPECT_EQ(equation(DB_CARRY_OUT, &carry_eq), "CARRY(carry_adder_eqn)");
  ASSERT_EQ(sum_eq.size(), 3u);
  ASSERT_EQ(carry_eq.size(), 3u);
  ASSERT_NE(sub_of(sum_eq.cells()[1]), nullptr);
  ASSERT_NE(sub_of(carry_eq.cells()[1]), nullptr);
  EXPECT_EQ(joined(*sub_of(sum_eq.cells()[1])), "( (a & b) ) + ( !c )");
  EXPECT_EQ(joined(*sub_of(carry_eq.cells()[1])), "( (a & b) ) + ( !c )");
}

TEST_F(EqnPellorCell, AdderOperands) {
  struct CASE {
    char const* what;
    std::uint64_t first, second;
    bool shared, cin;
    char const* expected;
  } const cases[] = {
      {"second over datac and dataf", LUT_A, 0x0F00, false, false, "( a ) + ( (c) # (!f) )"},
      {"second 4-LUT VCC", LUT_A, LUT_VCC, false, false, "( a ) + ( GND )"},
      {"second 4-LUT GND", LUT_A, LUT_GND, false, false, "( a ) + ( VCC )"},
      {"first 4-LUT VCC", LUT_VCC, LUT_C, false, false, "( VCC ) + ( !c )"},
      {"first 4-LUT GND", LUT_GND, LUT_C, false, false, "( GND ) + ( !c )"},
      {"shared arithmetic", LUT_A, LUT_VCC, true, false, "( a ) + ( si )"},
      {"carry in", LUT_A, LUT_C, false, true, "( a ) + ( !c ) + ( ci )"},
      {"both", LUT_A, LUT_C, true, true, "( a ) + ( si ) + ( ci )"},
  };
  for (CASE const& c : cases) {
    renew();
    // The share input is driven in each case, yet si is expected just where the shared arithmetic
    // bit is set. There it replaces the second operand whatever the third quarter holds.
    drive({DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_F, DB_SHARE_IN});
    // A carry-in term without a source adds no third operand to the sum.
    if (c.cin)
      drive({DB_CARRY_IN});
    else
      m_n->in(m_cell, DB_CARRY_IN);
    if (c.shared) m_cell->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
    set_mask(luts(c.first, 0, c.second, 0));
    CDB_EQN_INFO eq;
    equation(DB_SUM_OUT, &eq);
    ASSERT_EQ(eq.size(), 3u) << c.what;
    EXPECT_EQ(eq.cells()[1].get_collapsed_name(), "sum_adder_eqn");
    ASSERT_NE(sub_of(eq.cells()[1]), nullptr);
    EXPECT_EQ(joined(*sub_of(eq.cells()[1])), c.expected) << c.what;
  }
}

TEST_F(EqnPellorCell, ShareOutput) {
  drive({DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D});
  struct CASE {
    std::uint64_t share;
    char const* expected;
  } const cases[] = {{LUT_AND_AB, "(a & b)"}, {LUT_VCC, "VCC"}, {LUT_GND, "GND"}, {LUT_D, "d"}};
  for (CASE const& c : cases) {
    // The first quarter holds another function, so reading it by mistake would give a. Unlike the
    // adder's second operand, the share function is written without inversion: VCC stays VCC.
    set_mask(luts(LUT_A, LUT_B, c.share, LUT_D));  // the share function is the third quarter
    CDB_EQN_INFO eq;
    EXPECT_EQ(equation(DB_SHARE_OUT, &eq), "SHARE(share_share_eqn)");
    ASSERT_EQ(eq.size(), 3u);
    ASSERT_NE(sub_of(eq.cells()[1]), nullptr);
    EXPECT_EQ(joined(*sub_of(eq.cells()[1])), c.expected);
  }
}

// An output of another primitive's port (a design file may give one) is written as not
// supported, with a warning naming the atom and the port.
TEST_F(EqnPellorCell, WritesOtherOutputsAsNotSupportedAndRefusesMissingParts) {
  drive_data();
  CDB_ATOM_OTERM* odd = output(DB_COMB_OUT);
  // The term is created as a combinational output and then relabelled, which gives the cell an
  // output port type that the visitor does not handle for it.
  odd->set_usage_as(DB_DATA_OUT);
  CDB_EQN_INFO eq;
  CUT_EQN_UTIL_IMPL visitor(odd, &eq, dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), -1);
  std::string error;
  // The warning goes to standard output, hence the capture around the call; the error text is
  // taken inside it to show that the visit raises no internal error.
  std::string const posted =
      stdout_of([&] { error = INTERNAL_ERROR_TEXT(visitor.visit_atom_pellor_pgx_lcell_comb_common(m_cell)); });
  EXPECT_EQ(error, "");
  ASSERT_EQ(eq.size(), 1u);
  EXPECT_EQ(eq.cells()[0].get_string(), "EQUATION NOT SUPPORTED");
  EXPECT_NE(posted.find("has an output of port type DB_DATA_OUT, which its primitive does not have"), std::string::npos)
      << posted;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(visitor.visit_atom_pellor_pgx_lcell_comb_common(nullptr)),
            "m_eq!=0 && atom!=0 && m_oterm!=0");
  // Building a visitor without an equation is accepted; the check comes with the visit.
  CUT_EQN_UTIL_IMPL without_eq(odd, nullptr, dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(without_eq.visit_atom_pellor_pgx_lcell_comb_common(m_cell)),
            "m_eq!=0 && atom!=0 && m_oterm!=0");
}

}  // namespace
