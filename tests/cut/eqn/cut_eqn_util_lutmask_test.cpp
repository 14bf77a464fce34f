/*
 * Checks how LUT masks and product-term literals become equation text. A mask is expanded by
 * picking a pivot input, splitting the mask into the halves where that input is 0 and 1, and
 * writing each half in turn; the score, AND and XOR tests cover the choices behind that, and the
 * expansion tests cover the resulting text. LutDomain supplies the cells and marks for masks,
 * while EqnLiterals supplies netlist terms for literals. Expected strings are exact, down to the
 * redundant parentheses, so a change in pivot choice or nesting shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_eqn_info.h"
#include "cfg_test_value.h"
#include "cut_eqn_util_misc.h"
#include "eqn_fixture.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;
using eqn_fixture::sub_of;

// Text cells named after the mask inputs, by default a, b and c, without marks.
class LutDomain {
 public:
  // The cells are created only here, so the pointers that write takes into m_cells stay valid.
  explicit LutDomain(std::vector<std::string> const& names = {"a", "b", "c"}) {
    for (std::string const& name : names) m_cells.emplace_back(name);
  }
  // The equation of a mask over as many cells as it has inputs.
  std::string equation(CDB_LUTMASK const& mask) {
    CDB_EQN_INFO eq;
    write(mask, &eq);
    return joined(eq);
  }
  void write(CDB_LUTMASK const& mask, CDB_EQN_INFO* eq) {
    unsigned const inputs = mask.get_num_inputs();
    std::vector<CDB_EQN_CELL*> domain;
    for (unsigned i = 0; i < inputs; ++i) domain.push_back(&m_cells.at(i));
    // The writer demands as many marks as cells, so the six stored marks are cut to the mask's
    // inputs. A mask with more inputs than names has already thrown at m_cells.at.
    std::vector<bool> inverted(m_inverted.begin(), m_inverted.begin() + inputs);
    std::vector<bool> global(m_global.begin(), m_global.begin() + inputs);
    cut_create_lut_eqn_helper(mask, domain, inverted, global, eq);
  }
  void mark(unsigned input, bool inverted, bool global) {
    m_inverted.at(input) = inverted;
    m_global.at(input) = global;
  }

 private:
  std::vector<CDB_EQN_CELL> m_cells;
  std::vector<bool> m_inverted = std::vector<bool>(6, false);
  std::vector<bool> m_global = std::vector<bool>(6, false);
};

// Masks over a (input 0), b and c.
TEST(EqnLutMask, WritesTheShortestExpansion) {
  struct CASE {
    char const* function;
    // Bit n holds the function's value when input i equals bit i of n. So a & b, true only at n =
    // 3, is 0x8, and a ? b : c, true at 3, 4, 6 and 7, is 0xD8.
    CDB_LUTMASK mask;
    char const* expected;
  } const cases[] = {
      {"a", CDB_LUTMASK(1, 0x2), "a"},
      {"!a", CDB_LUTMASK(1, 0x1), "!a"},
      {"a & b", CDB_LUTMASK(2, 0x8), "(a & b)"},
      {"a & b & c", CDB_LUTMASK(3, 0x80), "(a & (b & c))"},
      {"a | b", CDB_LUTMASK(2, 0xE), "(a) # (b)"},
      {"a ^ b", CDB_LUTMASK(2, 0x6), "a $ (b)"},
      {"a ^ b ^ c", CDB_LUTMASK(3, 0x96), "a $ (b $ (c))"},
      {"(a & b) | c, on c first", CDB_LUTMASK(3, 0xF8), "(c) # ((a & b))"},
      {"a ? b : c", CDB_LUTMASK(3, 0xD8), "(a & (b)) # (!a & ((c)))"},
      {"b alone, the pivot a ignored", CDB_LUTMASK(2, 0xC), "(b)"},
      {"!a & b: the low half only", CDB_LUTMASK(2, 0x4), "(!a & b)"},
      {"a | !b: the high half VCC", CDB_LUTMASK(2, 0xB), "(a) # (!b)"},
      {"a ^ (b & c): an XOR of a compound", CDB_LUTMASK(3, 0x6A), "a $ (((b & c)))"},
  };
  // How the halves choose the form: 0xB on pivot a has a VCC half, so a stands alone beside #
  // (!b). 0x6 has complementary halves and becomes a $ with the half for a = 0, which is b. 0xC
  // has two equal halves, so a drops out and only the parentheses around b remain.
  for (CASE const& c : cases) EXPECT_EQ(LutDomain().equation(c.mask), c.expected) << c.function;
}

// An inverted mark flips the literal, not the mask: 0x1 is !a, and with a marked inverted it reads
// "a".
TEST(EqnLutMask, LiteralsCarryTheInputsMarks) {
  LutDomain inverted_a;
  inverted_a.mark(0, true, false);
  EXPECT_EQ(inverted_a.equation(CDB_LUTMASK(1, 0x1)), "a");
  EXPECT_EQ(inverted_a.equation(CDB_LUTMASK(1, 0x2)), "!a");
  EXPECT_EQ(inverted_a.equation(CDB_LUTMASK(2, 0x4)), "(a & b)");  // !a & b, a read inverted

  LutDomain global_b;
  global_b.mark(1, false, true);
  CDB_EQN_INFO eq;
  global_b.write(CDB_LUTMASK(2, 0x8), &eq);
  ASSERT_EQ(joined(eq), "(a & b)");
  // The text doesn't show the global mark, so the cells are asked directly. Parentheses and the
  // operator must stay unmarked too.
  for (CDB_EQN_CELL const& cell : eq) EXPECT_EQ(cell.is_global(), cell.get_string() == "b") << cell.get_string();
}

// An input whose cell reads VCC is true; the complement of a constant cell is the other.
TEST(EqnLutMask, ConstantInputCells) {
  // A true input drops out of an AND, but an OR keeps it as "(VCC)", and a multiplexer keeps the
  // half that can't be chosen as "(GND)". For VCC ^ b ^ c the half with the input true is !(b ^
  // c), written on pivot b as b $ (!c).
  struct CASE {
    char const* function;
    CDB_LUTMASK mask;
    char const* expected;
  } const cases[] = {
      {"!VCC", CDB_LUTMASK(1, 0x1), "GND"},
      {"VCC & b", CDB_LUTMASK(2, 0x8), "(b)"},
      {"VCC | b", CDB_LUTMASK(2, 0xE), "(VCC) # (b)"},
      {"VCC ? b : c", CDB_LUTMASK(3, 0xD8), "((b)) # (GND)"},
      // The XOR selects the high cofactor, the function with the input true.
      {"VCC ^ b", CDB_LUTMASK(2, 0x6), "(!b)"},
      {"VCC ^ b ^ c", CDB_LUTMASK(3, 0x96), "(b $ (!c))"},
  };
  for (CASE const& c : cases) EXPECT_EQ(LutDomain({"VCC", "b", "c"}).equation(c.mask), c.expected) << c.function;
  EXPECT_EQ(LutDomain({"GND"}).equation(CDB_LUTMASK(1, 0x1)), "VCC");
  EXPECT_EQ(LutDomain({"GND", "b"}).equation(CDB_LUTMASK(2, 0x4)), "(b)");  // !GND & b
}

// Lower is better. Splitting 0xF8 on c gives the halves 0x8 (a & b) and 0xF (VCC) and scores 3
// against 4 for a or b, which is why the expansion test sees c written first. Ties go to the
// lowest input, and a constant mask scores 0.
TEST(EqnLutMask, Scores) {
  CDB_LUTMASK const and_or(3, 0xF8);  // (a & b) | c
  EXPECT_EQ(cut_find_overall_lit(and_or, 0), 4u);
  EXPECT_EQ(cut_find_overall_lit(and_or, 1), 4u);
  EXPECT_EQ(cut_find_overall_lit(and_or, 2), 3u);
  EXPECT_EQ(cut_calculate_best_pivot(and_or), 2u);
  struct CASE {
    CDB_LUTMASK mask;
    CDB_LUTMASK::INPUT_ID pivot;
  } const cases[] = {
      {CDB_LUTMASK(2, 0x8), 0},        // equal scores: the lowest input
      {CDB_LUTMASK(3, 0xF0), 0},       // c alone scores 1 everywhere
      {CDB_LUTMASK(1, 0x2), 0},        // one input
      {CDB_LUTMASK(3, 0xFF), 0},       // VCC: every score 0
  };
  for (CASE const& c : cases) EXPECT_EQ(cut_calculate_best_pivot(c.mask), c.pivot) << c.mask.to_string();
  EXPECT_EQ(cut_find_overall_lit(CDB_LUTMASK(1, 0x1), 0), 1u);
  EXPECT_EQ(cut_find_overall_lit(CDB_LUTMASK(1, 0x3), 0), 0u);
}

// The expected flags follow from the two halves. An AND needs one half to be GND: 0x4 on a is zero
// wherever a is 1, and 0x0 qualifies as well. An XOR needs complementary halves: 0x6 on input 1
// splits into 0x2 and 0x1. 0xC on a has equal halves and is neither.
TEST(EqnLutMask, AndAndXorTests) {
  struct CASE {
    CDB_LUTMASK mask;
    unsigned input;
    bool only_and;
    bool is_xor;
  } const cases[] = {
      {CDB_LUTMASK(2, 0x8), 0, true, false},   {CDB_LUTMASK(2, 0x4), 0, true, false},
      {CDB_LUTMASK(2, 0xE), 0, false, false},  {CDB_LUTMASK(2, 0x6), 1, false, true},
      {CDB_LUTMASK(3, 0x96), 2, false, true},  {CDB_LUTMASK(2, 0xC), 0, false, false},
      {CDB_LUTMASK(2, 0x0), 0, true, false},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(cut_is_lut_mask_only_and(c.mask, c.input), c.only_and) << c.mask.to_string() << " " << c.input;
    EXPECT_EQ(cut_is_xor(c.mask, c.input), c.is_xor) << c.mask.to_string() << " " << c.input;
  }
}

TEST(EqnLutMask, ReducesToTheInputsItDependsOn) {
  CDB_LUTMASK mask(4, 0xF0F0);  // c alone
  // Preset to the opposite of the expected result, because the call must overwrite the flags and
  // not merge with them. The second call likewise starts from the first one's leftovers.
  bool kept[4] = {true, true, false, true};
  reduce_lutmask_to_dependents(mask, kept);
  EXPECT_EQ(mask, CDB_LUTMASK::imask(1, 0));
  EXPECT_FALSE(kept[0]);
  EXPECT_FALSE(kept[1]);
  EXPECT_TRUE(kept[2]);
  EXPECT_FALSE(kept[3]);
  CDB_LUTMASK and_of_a_and_d(4, 0xAA00);
  reduce_lutmask_to_dependents(and_of_a_and_d, kept);
  // The inputs kept close ranks in order: a stays input 0 and d moves from 3 to 1, so a & d
  // becomes the two-input mask 0x8.
  EXPECT_EQ(and_of_a_and_d, CDB_LUTMASK(2, 0x8));
  EXPECT_TRUE(kept[0] && !kept[1] && !kept[2] && kept[3]);
  // A default mask has no inputs and is refused.
  CDB_LUTMASK none;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(reduce_lutmask_to_dependents(none, kept)), "num_inputs>=1");
}

TEST(EqnLutMask, RefusesBadArguments) {
  CDB_EQN_INFO eq;
  CDB_EQN_CELL a("a");
  CDB_EQN_CELL fin;
  using CELLS = std::vector<CDB_EQN_CELL*>;
  using MARKS = std::vector<bool>;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_lut_eqn_helper(CDB_LUTMASK(1, 0x2), CELLS{}, MARKS{}, MARKS{}, &eq)),
            "domain.size()>0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_lut_eqn_helper(CDB_LUTMASK(1, 0x2), CELLS{nullptr}, MARKS{false},
                                                          MARKS{false}, &eq)),
            "in_cell != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                cut_create_lut_eqn_helper(CDB_LUTMASK(1, 0x2), CELLS{&fin}, MARKS{false}, MARKS{false}, &eq)),
            "cell_mode != CDB_EQN_CELL::FIN");
  // A mask that is constant as a whole is refused at the entry, though a half of an accepted mask
  // may well be constant, as in a | !b.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                cut_create_lut_eqn_helper(CDB_LUTMASK(1, 0x3), CELLS{&a}, MARKS{false}, MARKS{false}, &eq)),
            "!lut_mask.is_vcc()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                cut_create_lut_eqn_helper(CDB_LUTMASK(1, 0x0), CELLS{&a}, MARKS{false}, MARKS{false}, &eq)),
            "!lut_mask.is_gnd()");
  // The position is bounded by the mask's inputs, not by the domain: two cells are passed here,
  // and position 1 is still out of range for a one-input mask.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_lut_eqn_recurse(CDB_LUTMASK(1, 0x2), 1, CELLS{&a, &a},
                                                           MARKS{false, false}, MARKS{false, false}, &eq)),
            "(pos < size) && (pos >= 0)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                cut_create_lut_eqn_recurse(CDB_LUTMASK(1, 0x2), 1, CELLS{&a}, MARKS{false}, MARKS{false}, &eq)),
            "(pos < size) && (pos >= 0)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_lut_eqn_helper(CDB_LUTMASK(1, 0x2), CELLS{&a}, MARKS{}, MARKS{false}, &eq)),
            "inverted.size() == domain.size() && global.size() == domain.size()");
}

// In regression runs with the remap test on, six-input masks expand on the cell named F.
TEST(EqnLutMask, RemapTestStartsOnTheCellNamedF) {
  std::vector<CDB_EQN_CELL> cells;
  for (char const* name : {"A", "B", "C", "D", "E", "F"}) cells.emplace_back(nullptr, name);
  std::vector<CDB_EQN_CELL*> domain;
  // Pointers are taken only once the vector is full, since growth could move the cells.
  for (CDB_EQN_CELL& cell : cells) domain.push_back(&cell);
  std::vector<bool> const marks(6, false);
  // A & F is symmetric, so both scores are equal and the ordinary choice is input 0, A. A leading
  // F can therefore only come from the remap.
  CDB_LUTMASK const a_and_f = CDB_LUTMASK::imask(6, 0) & CDB_LUTMASK::imask(6, 5);
  // The first literal written, after the opening parenthesis.
  auto first_literal = [&](std::vector<CDB_EQN_CELL*> const& cells_of) {
    CDB_EQN_INFO eq;
    cut_create_lut_eqn_helper(a_and_f, cells_of, marks, marks, &eq);
    return eq.size() > 1 ? eq.cells()[1].get_collapsed_name() : std::string();
  };
  EXPECT_EQ(first_literal(domain), "A");
  // Regression mode alone changes nothing; the remap needs the second setting as well. Both
  // objects live to the end of the test, so the checks below run with the remap on.
  CFG_TEST_VALUE const regtest("tst_regtest_mode", "on");
  EXPECT_EQ(first_literal(domain), "A");
  CFG_TEST_VALUE const remap("fbel_do_lutmask_remap_test", "on");
  EXPECT_EQ(first_literal(domain), "F");
  CDB_EQN_CELL g(nullptr, "G");
  std::vector<CDB_EQN_CELL*> without_f = domain;
  // With no cell named F among the six, the search for a start position fails and is reported,
  // with no fallback to the best pivot.
  without_f[5] = &g;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(first_literal(without_f)), "new_pos<6");
  CDB_EQN_INFO eq;
  cut_create_lut_eqn_helper(CDB_LUTMASK(2, 0x8), {domain[0], domain[1]}, {false, false}, {false, false}, &eq);
  EXPECT_EQ(joined(eq), "(A & B)");  // fewer than six cells: the best pivot
}

// Members are initialised in declaration order: the netlist first, then the gate made in it, then
// the gate's terms. m_open is left without a source on purpose, for the refusal of an undriven
// literal.
class EqnLiterals : public testing::Test {
 protected:
  NETLIST m_n;
  CDB_ATOM_NODE* m_gate = m_n.atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, "gate");
  CDB_ATOM_ITERM* m_x = m_n.driven(m_gate, DB_DATA_A, m_n.source("x"));
  CDB_ATOM_ITERM* m_y = m_n.driven(m_gate, DB_DATA_B, m_n.source("y"));
  CDB_ATOM_ITERM* m_open = m_n.in(m_gate, DB_DATA_C);
};

// The flag in a literal means inverted. Literals are written in the order given, with no
// simplification: x and !x may stand in one product. A null term with the flag set becomes GND,
// not !VCC.
TEST_F(EqnLiterals, ProductOfLiterals) {
  struct CASE {
    std::vector<CDB_PTERM_LITERAL_USAGE> literals;
    char const* expected;
  };
  std::vector<CASE> cases = {
      {{{m_x, false}, {m_y, true}}, "x & !y"},
      {{{m_x, true}, {m_y, false}, {m_x, false}}, "!x & y & x"},
      // A literal without term is the constant it stands for.
      {{{m_x, false}, {nullptr, false}}, "x & VCC"},
      {{{nullptr, true}, {m_y, false}}, "GND & y"},
  };
  for (CASE& c : cases) {
    CDB_EQN_INFO eq;
    cut_create_product_eqn(c.literals, &eq);
    EXPECT_EQ(joined(eq), c.expected);
  }
  CDB_EQN_INFO eq;
  std::vector<CDB_PTERM_LITERAL_USAGE> one = {{m_x, false}};
  // A product needs two literals or more; cut_push_back_literal_set takes the shorter sets.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_product_eqn(one, &eq)), "size >= 2");
  std::vector<CDB_PTERM_LITERAL_USAGE> undriven = {{m_x, false}, {m_open, false}};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_product_eqn(undriven, &eq)), "lit_src != 0");
}

// The form depends on the set's size. An empty set writes nothing, even when inverted. For one
// literal the two inversions cancel, so !x inverted is x, but an inverted null term reads "!VCC",
// since only the literal's own flag turns it into GND. From two literals on, the given name p0 is
// written.
TEST_F(EqnLiterals, LiteralSets) {
  struct CASE {
    std::vector<CDB_PTERM_LITERAL_USAGE> literals;
    bool invert;
    char const* expected;
  };
  std::vector<CASE> cases = {
      {{}, true, ""},
      {{{m_x, false}}, false, "x"},
      {{{m_x, false}}, true, "!x"},
      {{{m_x, true}}, true, "x"},
      {{{nullptr, true}}, false, "GND"},
      {{{nullptr, false}}, false, "VCC"},
      {{{nullptr, false}}, true, "!VCC"},
      {{{m_x, false}, {m_y, true}}, false, "p0"},
      {{{m_x, false}, {m_y, true}}, true, "!p0"},
  };
  for (CASE& c : cases) {
    CDB_EQN_INFO eq;
    cut_push_back_literal_set(c.literals, &eq, c.invert, "p0");
    EXPECT_EQ(joined(eq), c.expected);
    if (c.literals.size() < 2) continue;
    CDB_EQN_INFO const* product = sub_of(eq.cells().back());
    ASSERT_NE(product, nullptr);
    // The inversion lands on the name p0 alone; the product beneath it reads the same for both
    // cases.
    EXPECT_EQ(joined(*product), "x & !y");
  }
}

}  // namespace
