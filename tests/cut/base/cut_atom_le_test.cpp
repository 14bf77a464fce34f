/*
 * Checks how CUT_ATOM_LE combines one or two 64-bit lookup tables into a single mask, using a
 * subclass that returns fixed tables in place of reading them from an atom. Since that subclass
 * ignores the atom, the tests can pass null for it. The last test shows that none of the
 * catalogued families provides such a utility.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cut_atom_le_sys.h"
#include "dev/dev_family_manager.h"
#include "lutmask/cdb_lutmask.h"

namespace {

// An LE whose two functions and merge flag the test chooses.
class FIXED_LE : public CUT_ATOM_LE {
 public:
  FIXED_LE(std::uint64_t first, std::uint64_t second, bool merge)
      : CUT_ATOM_LE(nullptr, DEV_FAMILY_WYVREL), m_first(first), m_second(second), m_merge(merge) {}
  bool is_le_atom(CDB_ATOM_NODE const*) const override { return true; }
  unsigned get_num_lut_inputs(CDB_ATOM_NODE const*) const override { return 6; }
  CDB_ATOM_ITERM* get_lut_input_iterm(CDB_ATOM_NODE const*, unsigned) const override { return nullptr; }
  bool is_arithmetic(CDB_ATOM_NODE const*) const override { return false; }
  bool uses_shared_arithmetic(CDB_ATOM_NODE const*) const override { return false; }
  std::uint64_t get_primary_lutmask_value(CDB_ATOM_NODE*) const override { return m_first; }
  // Raises the flag but never clears it, so the caller has to set it to false beforehand.
  std::uint64_t get_secondary_lutmask_value(CDB_ATOM_NODE*, bool* merge) const override {
    if (m_merge) *merge = true;
    return m_second;
  }

 private:
  std::uint64_t m_first, m_second;
  bool m_merge;
};

// Input 2 of a 6-input table is 1 where bit 2 of the combination is set.
constexpr std::uint64_t INPUT_2 = 0xF0F0F0F0F0F0F0F0ull;
// Input 5, the last of the six, is 1 for combinations 32 to 63, the upper half of the table.
constexpr std::uint64_t LAST_INPUT = 0xFFFFFFFF00000000ull;

struct FLAGS {
  // Same order as the arguments of get_consolidated_lutmask, where the second function's
  // complement comes before the first's.
  bool invert_first, invert_second, complement_second, complement_first;
};

TEST(CutAtomLe, WithoutMergingOnlyTheFirstFunctionAndItsFlagsCount) {
  // The second table is not zero, so it would show in the results if it were mixed in without the
  // merge flag.
  FIXED_LE const le(INPUT_2, 0x123456789ull, false);
  struct CASE {
    FLAGS flags;
    std::uint64_t expected;
  };
  std::vector<CASE> const cases = {
      {{false, false, false, false}, INPUT_2},
      {{true, false, false, false}, ~INPUT_2},   // the function of inverted input 2
      {{false, false, false, true}, ~INPUT_2},   // complemented
      {{true, false, false, true}, INPUT_2},     // both
      {{false, true, true, false}, INPUT_2},     // second function's flags play no part
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(le.get_consolidated_lutmask(nullptr, c.flags.invert_first, c.flags.invert_second,
                                          c.flags.complement_second, c.flags.complement_first),
              c.expected);
  }
  EXPECT_EQ(le.get_positive_logic_lutmask(nullptr), le.get_consolidated_lutmask(nullptr, false, false, false, false));
}

TEST(CutAtomLe, MergedFunctionsAreSplitByTheLastInput) {
  FIXED_LE const le(0x00000000AAAAAAAAull, 0xCCCCCCCC00000000ull, true);
  // The first function fills the upper half and the second the lower. Each table has its bits in
  // the half that is dropped, so the expected mask is 0; swapped halves would give
  // 0xCCCCCCCCAAAAAAAA.
  EXPECT_EQ(le.get_positive_logic_lutmask(nullptr), (0xAAAAAAAAull & LAST_INPUT) | (0xCCCCCCCC00000000ull & ~LAST_INPUT));
  // With the second function complemented, its complement fills the lower half.
  EXPECT_EQ(le.get_consolidated_lutmask(nullptr, false, false, true, false),
            (0xAAAAAAAAull & LAST_INPUT) | (~0xCCCCCCCC00000000ull & ~LAST_INPUT));
}

TEST(CutAtomLe, NoFamilyHasAnLeUtility) {
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families()) {
    EXPECT_FALSE(CUT_ATOM_LE::is_available(family)) << family;
    // Callers must be ready for null here.
    EXPECT_EQ(CUT_ATOM_LE::create_util(nullptr, family), nullptr) << family;
  }
}

}  // namespace
