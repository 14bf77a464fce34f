/*
 * Checks two truth-table types against hand-computed masks: one whose entries carry a value and a
 * lock, and one that holds plain values and can exceed 64 entries. Bit k of an entry's index is
 * the value of input k, so swapping or inverting inputs moves entries to other indices. The tests
 * apply an operation and read values and locks back as separate words, which shows when the two
 * part. Misuse is checked through the text of the internal error it raises.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "cut_gen_lutmask.h"
#include "internal_error_catcher.h"

namespace {

// A table of the inputs' count whose every entry is locked to the mask's bit.
ASM_LUTMASK locked_table(unsigned num_inputs, std::uint64_t mask) {
  ASM_LUTMASK table(num_inputs);
  // Entry i takes bit i of the mask. The shift is defined below 64, so this works for up to six
  // inputs.
  for (unsigned i = 0; i < table.get_size(); ++i) table.set_and_lock_value(i, (mask >> i) & 1u);
  return table;
}

// Packs the locks the way get_lutmask_value packs the values, entry i in bit i. The widening
// before the shift matters: entries 32 to 63 would not fit a 32-bit int.
std::uint64_t lock_bits(ASM_LUTMASK const& table) {
  std::uint64_t locks = 0;
  for (unsigned i = 0; i < table.get_size(); ++i) locks |= std::uint64_t{table.get_lock_value(i)} << i;
  return locks;
}

TEST(AsmLutmask, FreshTableIsFreeAndFalse) {
  ASM_LUTMASK const table(6);
  EXPECT_EQ(table.get_size(), 64u);
  EXPECT_EQ(table.get_lutmask_value(), 0u);
  EXPECT_EQ(lock_bits(table), 0u);
}

TEST(AsmLutmask, LockingKeepsALockedValue) {
  ASM_LUTMASK table(2);
  table.set_and_lock_value(1, true);
  table.set_and_lock_value(1, true);
  table.lock_index(2);
  // Entry 2 was locked without giving it a value and stays 0, so the values are 0x2 while the
  // locks of entries 1 and 2 give 0x6.
  EXPECT_EQ(table.get_lutmask_value(), 0x2u);
  EXPECT_EQ(lock_bits(table), 0x6u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.set_and_lock_value(1, false)), "m_value[index] == value");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.get_lutmask_setting(4)), "index < m_size");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.get_lock_value(4)), "index < m_size");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.lock_index(4)), "index < m_size");
}

TEST(AsmLutmask, MergeTakesOnlyTheOtherTablesLockedEntries) {
  ASM_LUTMASK table(2);
  table.set_and_lock_value(0, true);
  ASM_LUTMASK other(2);
  other.set_and_lock_value(0, true);
  other.set_and_lock_value(3, true);
  table.merge_lutmasks(other);
  EXPECT_EQ(table.get_lutmask_value(), 0x9u);
  EXPECT_EQ(lock_bits(table), 0x9u);

  ASM_LUTMASK const before = table;
  table.merge_lutmasks(table);
  EXPECT_EQ(table.get_lutmask_value(), before.get_lutmask_value());
  EXPECT_EQ(lock_bits(table), lock_bits(before));
}

TEST(AsmLutmask, MergeMisuseIsAnInternalError) {
  ASM_LUTMASK table = locked_table(2, 0x1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.merge_lutmasks(ASM_LUTMASK(3))),
            "Illegal call to merge two different sized LUTMASKS");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.merge_lutmasks(locked_table(2, 0x0))), "Error in merging. Locked bit differs");
}

TEST(AsmLutmask, ConstantSignalsOnTheLockedEntries) {
  ASM_LUTMASK ones(4);
  for (unsigned i : {0u, 3u, 6u, 9u, 15u}) ones.set_and_lock_value(i, true);
  for (unsigned port = 0; port < 4; ++port) EXPECT_TRUE(ones.check_for_constant_signals(port)) << port;
  EXPECT_TRUE(ASM_LUTMASK(4).check_for_constant_signals(3));

  // a AND b with c free: the output follows a and b, not c.
  ASM_LUTMASK const and_ab = locked_table(3, 0x88);
  // 0x88 sets entries 3 and 7. Flipping a (3 to 2) or b (3 to 1) changes the output, flipping c (3
  // to 7) does not.
  EXPECT_FALSE(and_ab.check_for_constant_signals(0));
  EXPECT_FALSE(and_ab.check_for_constant_signals(1));
  EXPECT_TRUE(and_ab.check_for_constant_signals(2));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(and_ab.check_for_constant_signals(3)), "port < 32 && (1u << port) < m_size");
}

struct PERMUTATION_CASE {
  unsigned num_inputs;
  std::uint64_t mask;
  void (*apply)(ASM_LUTMASK&);
  std::uint64_t expected;
};

TEST(AsmLutmask, PermutationsMoveValuesAndLocks) {
  PERMUTATION_CASE const cases[] = {
      {4, 0x2222, [](ASM_LUTMASK& t) { t.swap_inputs(0, 1); }, 0x4444},  // a AND NOT b -> b AND NOT a
      {6, 0xAAAAAAAAAAAAAAAA, [](ASM_LUTMASK& t) { t.swap_inputs(0, 5); }, 0xFFFFFFFF00000000},
      {3, 0xAA, [](ASM_LUTMASK& t) { t.invert_input(0); }, 0x55},
      {3, 0x80, [](ASM_LUTMASK& t) { t.invert_input(2); }, 0x08},
      {2, 0x1, [](ASM_LUTMASK& t) { t.invert_output(); }, 0xE},
  };
  for (PERMUTATION_CASE const& c : cases) {
    ASM_LUTMASK table = locked_table(c.num_inputs, c.mask);
    c.apply(table);
    EXPECT_EQ(table.get_lutmask_value(), c.expected) << std::hex << c.mask;
    // All locks set, for 4 to 64 entries. Shifting 2 by size - 1 avoids an undefined shift by 64:
    // for 64 entries it wraps to 0 and minus 1 gives all ones; for 4 entries it is 16 - 1 = 0xF.
    EXPECT_EQ(lock_bits(table), (std::uint64_t{2} << (table.get_size() - 1)) - 1) << std::hex << c.mask;
  }
}

TEST(AsmLutmask, PermutationsCarryFreeEntriesAlong) {
  ASM_LUTMASK table(3);
  table.set_and_lock_value(1, true);
  // Entry 1 (001) moves to entry 4 (100) and takes its lock along.
  table.swap_inputs(0, 2);
  EXPECT_EQ(lock_bits(table), 0x10u);
  EXPECT_EQ(table.get_lutmask_value(), 0x10u);
  table.invert_input(0);
  table.invert_input(0);
  EXPECT_EQ(lock_bits(table), 0x10u);
  EXPECT_EQ(table.get_lutmask_value(), 0x10u);
}

TEST(AsmLutmask, SwapNeedsTheLowerInputFirst) {
  ASM_LUTMASK table(3);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.swap_inputs(1, 1)), "Illegal call to swap inputs");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.swap_inputs(2, 1)), "Illegal call to swap inputs");
  EXPECT_FALSE(INTERNAL_ERROR_TEXT(table.swap_inputs(1, 3)).empty());
  EXPECT_FALSE(INTERNAL_ERROR_TEXT(table.invert_input(3)).empty());
}

TEST(AsmLutmask, UnlockingAConstantPortFreesTheOtherHalf) {
  ASM_LUTMASK table = locked_table(3, 0xC3);
  table.unlock_constant_port(2, true);
  // The half with input 2 at 1, entries 4 to 7, stays locked. The freed entries 0 and 1 keep their
  // values, so the mask is still 0xC3.
  EXPECT_EQ(lock_bits(table), 0xF0u);
  EXPECT_EQ(table.get_lutmask_value(), 0xC3u);
}

TEST(CutGenLutmask, SwapExchangesVariables) {
  CUT_GEN_LUTMASK table(9);
  ASSERT_EQ(table.size(), 512u);
  for (unsigned j = 0; j < table.size(); ++j) table.set(j, j & 1u);
  table.swap_inputs(0, 8);
  // Entries equal index bit 0 before the swap and must equal index bit 8 after it, in a table far
  // larger than one 64-bit word.
  for (unsigned j = 0; j < table.size(); ++j) ASSERT_EQ(table.get(j), bool(j & 256u)) << j;
}

TEST(CutGenLutmask, InvertingTwiceRestoresTheTable) {
  CUT_GEN_LUTMASK table(4);
  for (unsigned j : {1u, 2u, 7u, 12u}) table.set(j, true);
  CUT_GEN_LUTMASK const before = table;
  table.invert_input(0);
  EXPECT_TRUE(table.get(0) && table.get(3) && table.get(6) && table.get(13));
  EXPECT_FALSE(table == before);
  table.invert_input(0);
  EXPECT_TRUE(table == before);
}

TEST(CutGenLutmask, VariablesBeyondTheTableAreAnInternalError) {
  CUT_GEN_LUTMASK table(3);
  EXPECT_FALSE(INTERNAL_ERROR_TEXT(table.swap_inputs(0, 3)).empty());
  EXPECT_FALSE(INTERNAL_ERROR_TEXT(table.invert_input(-1)).empty());
}

}  // namespace
