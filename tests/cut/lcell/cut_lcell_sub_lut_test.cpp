/*
 * Checks the sub-LUT solver behind input swaps by taking a cell's mask through four steps: expand
 * it into one truth table per output, permute the table variables, solve for the small LUTs, and
 * pack the result into a 64-bit mask. CELL_TABLES carries the tables, the flags and the two solver
 * arrays from step to step, so the flags must be set before expand and stay the same until pack.
 * Some tests run the whole path and compare masks. Others enter at a later step, with no expansion
 * or with solver arrays filled by hand, to reach results that a normal run would not give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cut_lcell_sub_lut.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"

namespace {

using namespace cut_sub_lut;

// The four tables of a cell, which outputs are used and the modes, with the steps of
// a caller: expand, permute, solve, pack.
struct CELL_TABLES {
  CUT_GEN_LUTMASK comb{NUM_LUT_VARIABLES}, sum{NUM_LUT_VARIABLES}, carry{NUM_LUT_VARIABLES}, share{NUM_LUT_VARIABLES};
  bool use_comb = true, use_sum = false, use_carry = false, use_share = false;
  bool g_mode = false, shared_mode = false;
  // The parentheses matter: braces around NUM_ENTRIES would pick the initializer-list constructor
  // and make a vector of one element, too short for the solver to write into.
  std::vector<unsigned> sol = std::vector<unsigned>(NUM_ENTRIES), n_solns = std::vector<unsigned>(NUM_ENTRIES);

  void expand(CDB_ATOM_NODE* cell) {
    generate_full_lutmasks(cell, comb, sum, carry, share, use_comb, use_sum, use_carry, use_share, g_mode,
                           shared_mode);
  }
  // The same two variables are swapped in each of the four tables, so they keep one common
  // numbering when solve compares them.
  void swap(unsigned a, unsigned b) {
    for (CUT_GEN_LUTMASK* table : {&comb, &sum, &carry, &share}) table->swap_inputs(a, b);
  }
  // Fills sol with a bit set of the candidates that fit each entry (bit k for candidate k) and
  // n_solns with their number. pack reads both, so it needs solve, or values written by hand,
  // before it.
  bool solve() {
    return solve_for_4luts(nullptr, comb, sum, carry, share, use_comb, use_sum, use_carry, use_share, g_mode,
                           shared_mode, sol.data(), n_solns.data());
  }
  std::uint64_t pack() const {
    return map_to_atom_lutmask(nullptr, use_comb, use_sum, use_carry, use_share, g_mode, sol.data(),
                               n_solns.data());
  }
};

// A variable's number is its bit position in a table index: carry-in, number 8, is index bit 256.
constexpr unsigned VAR_A = 0, VAR_B = 1, VAR_C = 2, VAR_G = 6, VAR_SHARE_IN = 7, VAR_CARRY_IN = 8;

struct ROUND_TRIP_CASE {
  std::uint64_t main;
  bool use_sum, use_carry, use_share, g_mode, shared_mode;
};

TEST(SubLut, ExpandSolveAndPackGivesTheMaskBack) {
  ROUND_TRIP_CASE const cases[] = {
      {0x2222222222222222, false, false, false, false, false},
      {0x0123456789ABCDEF, false, false, false, false, false},
      {0x0123456789ABCDEF, false, false, false, true, false},
      {0xFEDCBA9876543210, true, true, false, false, false},
      {0x96696996C33C0FF0, true, true, true, false, true},
      {0x8000000000000001, false, true, true, true, false},
  };
  lcell_fixture::CELLS cells;
  for (ROUND_TRIP_CASE const& c : cases) {
    CELL_TABLES tables;
    tables.use_sum = c.use_sum, tables.use_carry = c.use_carry, tables.use_share = c.use_share;
    tables.g_mode = c.g_mode, tables.shared_mode = c.shared_mode;
    tables.expand(cells.cell(c.main, CDB_DUSKAVEL_LCELL_COMB_ENUM));
    ASSERT_TRUE(tables.solve()) << std::hex << c.main;
    EXPECT_EQ(tables.pack(), c.main) << std::hex << c.main;
    // One candidate per entry means the tables leave no freedom, so getting the mask back is not a
    // lucky choice among several.
    for (unsigned x = 0; x < NUM_ENTRIES; ++x) ASSERT_EQ(tables.n_solns[x], 1u) << x;
  }
}

TEST(SubLut, ExpansionFollowsTheOutputModel) {
  lcell_fixture::CELLS cells;
  CELL_TABLES tables;
  tables.use_sum = tables.use_carry = tables.use_share = true;
  // F0 = a, F2 = b: the adder adds a and NOT b (f = 0); the share output is b.
  tables.expand(cells.cell(0x0000CCCC0000AAAA, CDB_WYVREL_LCELL_COMB_ENUM));
  // Index bits of the variables. The mask's 16-bit quarters from the low end are F0 to F3; e
  // chooses F1 over F0 and f chooses the upper pair, so a|e reads F1, which is zero.
  unsigned const a = 1, b = 2, e = 16, f = 32, cin = 256;
  EXPECT_TRUE(tables.comb.get(a));
  EXPECT_FALSE(tables.comb.get(a | e));
  EXPECT_TRUE(tables.comb.get(b | f));
  EXPECT_TRUE(tables.sum.get(0));  // 0 + NOT 0
  EXPECT_FALSE(tables.sum.get(b));
  // a alone gives 1 + NOT 0 = 2, so a carry. b with carry-in gives 0 + 0 + 1 = 1, so none, and
  // adding a brings it back to 2.
  EXPECT_TRUE(tables.carry.get(a));
  EXPECT_TRUE(tables.carry.get(b | cin | a));
  EXPECT_FALSE(tables.carry.get(b | cin));
  EXPECT_TRUE(tables.share.get(b));
  EXPECT_FALSE(tables.share.get(a));
}

TEST(SubLut, SwappingDataAAndBOfAAndNotB) {
  lcell_fixture::CELLS cells;
  CELL_TABLES tables;
  // 0x2 is 0010, set at index 1 where a = 1 and b = 0. After the swap the set index is 2, which is
  // 0100, or 0x4.
  tables.expand(cells.cell(0x2222222222222222, CDB_DUSKAVEL_LCELL_COMB_ENUM));
  tables.swap(VAR_A, VAR_B);
  ASSERT_TRUE(tables.solve());
  EXPECT_EQ(tables.pack(), 0x4444444444444444u);
}

struct SWAP_CASE {
  std::uint64_t main;
  unsigned a, b;
  bool g_mode;
  bool solvable;
  std::uint64_t packed;
};

TEST(SubLut, SwapsTheModelCanOrCannotFollow) {
  SWAP_CASE const cases[] = {
      // The combinational output ignores share-in and carry-in.
      {0xAAAAAAAAAAAAAAAA, VAR_A, VAR_SHARE_IN, false, false, 0},
      {0xAAAAAAAAAAAAAAAA, VAR_A, VAR_CARRY_IN, false, false, 0},
      // Data g reaches F1 and F3 only in G mode.
      {0x00000000AAAA0000, VAR_A, VAR_G, true, true, 0x00000000F0F00000},
      {0x00000000AAAA0000, VAR_A, VAR_G, false, false, 0},
      {0xF0F0F0F0F0F0F0F0, VAR_C, VAR_G, false, false, 0},
  };
  lcell_fixture::CELLS cells;
  for (SWAP_CASE const& c : cases) {
    CELL_TABLES tables;
    tables.g_mode = c.g_mode;
    tables.expand(cells.cell(c.main, CDB_DUSKAVEL_LCELL_COMB_ENUM));
    tables.swap(c.a, c.b);
    ASSERT_EQ(tables.solve(), c.solvable) << std::hex << c.main << " " << c.a << "," << c.b;
    if (c.solvable) {
      EXPECT_EQ(tables.pack(), c.packed);
    }
  }
}

TEST(SubLut, NoTableRequestedTakesCandidateZero) {
  CELL_TABLES tables;
  tables.use_comb = false;
  ASSERT_TRUE(tables.solve());
  // The value 1 is the bit of candidate 0, which sets no LUT bit. This is why a cell without used
  // outputs packs to a zero mask.
  for (unsigned x = 0; x < NUM_ENTRIES; ++x) ASSERT_EQ(tables.sol[x], 1u) << x;
  EXPECT_EQ(tables.pack(), 0u);
}

TEST(SubLut, ExpansionTakesOnlyLogicCells) {
  lcell_fixture::CELLS cells;
  CDB_ATOM_NODE* const other = cells.netlist().create_node(CDB_VELTRONA_II_LCELL_COMB_ENUM);
  CELL_TABLES tables;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tables.expand(other)), "Unsupported family");
  tables.use_comb = false;
  tables.use_share = true;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tables.expand(other)), "Unsupported family");
  // With neither the combinational nor the share table requested, the cell type no longer matters,
  // and the empty text stands for no error.
  tables.use_share = false;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tables.expand(other)), "");
}

TEST(SubLut, PackingRefusesAnInconsistentSolution) {
  CELL_TABLES tables;
  // Candidate 0 everywhere is a consistent start; each step below then disturbs one entry.
  std::fill(tables.sol.begin(), tables.sol.end(), 1u);
  std::fill(tables.n_solns.begin(), tables.n_solns.end(), 1u);
  tables.n_solns[5] = 2;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tables.pack()), "n_solns[i]==1");
  tables.n_solns[5] = 1;
  // Entries 0 and 16 share F0's bit 0: candidate 1 sets it, candidate 0 clears it.
  tables.sol[0] = 1u << 1;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tables.pack()), "!(mask_val_set & f0_bit) || !(mask_val & f0_bit)");
  tables.sol[0] = 1u;
  // The reverse conflict: entry 0 has already fixed the bit as clear when entry 16 wants it set,
  // so the other assertion fires.
  tables.sol[16] = 1u << 1;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tables.pack()), "!(mask_val_set & f0_bit) || (mask_val & f0_bit)");
}

}  // namespace
