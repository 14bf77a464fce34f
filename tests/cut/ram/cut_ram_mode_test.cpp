/*
 * Writes a port's flag set through CUT_RAM_UTIL and checks the result from two sides: the
 * utility's own readers, and the fixture's stored_flags, which shows which record on the atom
 * really changed. Setting adds flags to a set, clearing removes them, and copying replaces the
 * whole set. The table tests then reduce a set to a single operation or write mode flag. Failures
 * are checked by the text of the internal error, so rewording an assertion in the utility breaks
 * these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cut_ram_util_sys.h"
#include "internal_error_catcher.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// Kestramo RAMs keep a set per port; Duskavel RAMs one set for both.
struct CutRamModeTest : RamTest {
  // gtest builds a new fixture object for every test, so these initialisers run again each time
  // and flags set in one test do not carry over through these members.
  CDB_ATOM_NODE* per_port = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  CDB_ATOM_NODE* shared = atom(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  // An atom type without a RAM flag set, used to reach the failure paths.
  CDB_ATOM_NODE* no_flags = atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
};

TEST_F(CutRamModeTest, BothPortsMeansPortAThenPortB) {
  CUT_RAM_UTIL::set_ram_mode(per_port, CDB_RAM_PORT_BOTH, CDB_RAM_SAME_PORT_OLD_DATA);
  EXPECT_EQ(stored_flags(per_port, CGA_FLAG_PORT_A_RAM_FLAGS), CUT_RAM_MODE({CDB_RAM_SAME_PORT_OLD_DATA}));
  EXPECT_EQ(stored_flags(per_port, CGA_FLAG_PORT_B_RAM_FLAGS), CUT_RAM_MODE({CDB_RAM_SAME_PORT_OLD_DATA}));
  // The shared record stays empty: an atom with per-port sets gets two writes and no third copy,
  // so readers cannot find a stale duplicate there.
  EXPECT_EQ(stored_flags(per_port, CGA_FLAG_RAM_FLAGS), CUT_RAM_MODE());

  CUT_RAM_UTIL::clear_ram_mode(per_port, CDB_RAM_PORT_BOTH, CUT_RAM_MODE{CDB_RAM_SAME_PORT_OLD_DATA});
  EXPECT_FALSE(CUT_RAM_UTIL::ram_mode_is(per_port, CDB_RAM_PORT_A, CDB_RAM_SAME_PORT_OLD_DATA));
  EXPECT_FALSE(CUT_RAM_UTIL::ram_mode_is(per_port, CDB_RAM_PORT_B, CDB_RAM_SAME_PORT_OLD_DATA));
}

TEST_F(CutRamModeTest, AnAtomWithOneSetSharesItBetweenThePorts) {
  CUT_RAM_UTIL::set_ram_mode(shared, CDB_RAM_PORT_BOTH, CDB_RAM_SAME_PORT_OLD_DATA);
  EXPECT_EQ(stored_flags(shared, CGA_FLAG_RAM_FLAGS), CUT_RAM_MODE({CDB_RAM_SAME_PORT_OLD_DATA}));
  EXPECT_TRUE(CUT_RAM_UTIL::ram_mode_is(shared, CDB_RAM_PORT_A, CDB_RAM_SAME_PORT_OLD_DATA));
  EXPECT_TRUE(CUT_RAM_UTIL::ram_mode_is(shared, CDB_RAM_PORT_B, CDB_RAM_SAME_PORT_OLD_DATA));

  // Naming port B still writes the common set, and setting adds to it. The old-data flag from the
  // first call therefore survives, and reading through port A returns both flags.
  CUT_RAM_UTIL::set_ram_mode(shared, CDB_RAM_PORT_B, CUT_RAM_MODE{CDB_RAM_DUAL_PORT});
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(shared, CDB_RAM_PORT_A),
            CUT_RAM_MODE({CDB_RAM_SAME_PORT_OLD_DATA, CDB_RAM_DUAL_PORT}));
}

TEST_F(CutRamModeTest, CopyReplacesOnePortsSet) {
  // Both ports start with the same flag, so a copy that merged instead of replacing would show on
  // port A, and one that spilled over would show on port B.
  CUT_RAM_UTIL::set_ram_mode(per_port, CDB_RAM_PORT_BOTH, CDB_RAM_REG_ADDRESS);
  CUT_RAM_MODE const replacement{CDB_RAM_DUAL_PORT, CDB_RAM_USE_ECC};
  CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_A, replacement);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_A), replacement);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_B), CUT_RAM_MODE({CDB_RAM_REG_ADDRESS}));

  // Both ports is port B alone here.
  CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_BOTH, CUT_RAM_MODE());
  // Port A keeps its replacement, so replacing the sets of both ports takes one copy call per
  // port; CDB_RAM_PORT_BOTH does not do for a copy what it does for set and clear.
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_A), replacement);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_B), CUT_RAM_MODE());

  CUT_RAM_UTIL::copy_ram_mode(shared, CDB_RAM_PORT_A, replacement);
  EXPECT_EQ(stored_flags(shared, CGA_FLAG_RAM_FLAGS), replacement);
}

TEST_F(CutRamModeTest, ClearingFlagsLeavesTheOthers) {
  CUT_RAM_MODE const flags{CDB_RAM_DUAL_PORT, CDB_RAM_REG_ADDRESS, CDB_RAM_WRITE_MODE_3};
  CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_A, flags);
  // CDB_RAM_ROM is not in the stored set, and clearing an absent flag changes nothing: three flags
  // less CDB_RAM_DUAL_PORT leaves two.
  CUT_RAM_UTIL::clear_ram_mode(per_port, CDB_RAM_PORT_A, CUT_RAM_MODE{CDB_RAM_DUAL_PORT, CDB_RAM_ROM});
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_A),
            CUT_RAM_MODE({CDB_RAM_REG_ADDRESS, CDB_RAM_WRITE_MODE_3}));
  CUT_RAM_UTIL::clear_ram_mode(per_port, CDB_RAM_PORT_A, CDB_RAM_WRITE_MODE_3);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_A), CUT_RAM_MODE({CDB_RAM_REG_ADDRESS}));
}

// Asking with a set tests for overlap, not containment. The stored {INPUT_CE1, FLAG_92} matches
// {ROM, FLAG_92} through FLAG_92 alone, although ROM is missing.
TEST_F(CutRamModeTest, AnyFlagOfASet) {
  CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_B, CUT_RAM_MODE{CDB_RAM_INPUT_CE1, CDB_RAM_FLAG_92});
  EXPECT_TRUE(CUT_RAM_UTIL::ram_mode_is(per_port, CDB_RAM_PORT_B, CUT_RAM_MODE{CDB_RAM_ROM, CDB_RAM_FLAG_92}));
  EXPECT_FALSE(CUT_RAM_UTIL::ram_mode_is(per_port, CDB_RAM_PORT_B, CUT_RAM_MODE{CDB_RAM_ROM}));
  // An empty question overlaps with nothing, so it answers false even on a port that has flags.
  EXPECT_FALSE(CUT_RAM_UTIL::ram_mode_is(per_port, CDB_RAM_PORT_B, CUT_RAM_MODE()));
  EXPECT_FALSE(CUT_RAM_UTIL::ram_mode_is(per_port, CDB_RAM_PORT_A, CUT_RAM_MODE{CDB_RAM_INPUT_CE1}));
}

// A stored set of another size (here one never written, so of no bits) reads as 93
// flags: missing flags are clear.
TEST_F(CutRamModeTest, StoredSetsOfOtherSizesReadAsTheNinetyThreeFlags) {
  // A flag's enum value is its bit position: bit 3 of this four-bit set reads back as
  // CDB_RAM_DUAL_PORT, and the positions from 4 up read as clear.
  KTL_BOOL_VECTOR short_set(4);
  short_set.set(3);
  store().set_flag_data(per_port, CGA_FLAG_PORT_A_RAM_FLAGS, short_set);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_A), CUT_RAM_MODE({CDB_RAM_DUAL_PORT}));
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port, CDB_RAM_PORT_B), CUT_RAM_MODE());
  // Writing also repairs the size: the four-bit record is stored again with 93 bits, so the short
  // form does not survive the first update.
  CUT_RAM_UTIL::set_ram_mode(per_port, CDB_RAM_PORT_A, CUT_RAM_MODE{CDB_RAM_FLAG_92});
  EXPECT_EQ(stored_flags(per_port, CGA_FLAG_PORT_A_RAM_FLAGS).size(), 93u);
}

TEST_F(CutRamModeTest, AGivenSetOfAnotherSizeIsAnInternalError) {
  CUT_RAM_MODE odd;
  // The resize is reached through the base class, giving a mode of 5 bits. Stored sets are adapted
  // to the full size when read, but a set passed as an argument must already have it.
  static_cast<KTL_BOOL_VECTOR&>(odd).resize(5);
  std::string const text = "size() == rhs.size()";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::ram_mode_is(per_port, CDB_RAM_PORT_A, odd)), text);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_ram_mode(per_port, CDB_RAM_PORT_A, odd)), text);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::clear_ram_mode(per_port, CDB_RAM_PORT_A, odd)), text);
}

// Reads and writes fail at different checks: a read finds no flag set for the atom and reports the
// family, while a write reports that storing did not succeed.
TEST_F(CutRamModeTest, AnAtomWithoutFlagsFailsEveryReadAndWrite) {
  std::string const unsupported = "CUT_RAM_UTIL does not support the target device family";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_ram_mode(no_flags, CDB_RAM_PORT_A)), unsupported);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::ram_mode_is(no_flags, CDB_RAM_PORT_B, CDB_RAM_ROM)), unsupported);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_ram_mode(no_flags)), unsupported);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_ram_mode(no_flags, CDB_RAM_PORT_A, CDB_RAM_ROM)), "ok == true");
  // An empty set does not turn the write into a no-op; the atom's lack of flags is still reported.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::clear_ram_mode(no_flags, CDB_RAM_PORT_B, CUT_RAM_MODE())),
            "ok == true");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::copy_ram_mode(no_flags, CDB_RAM_PORT_A, CUT_RAM_MODE())),
            "ok == true");
  // A null atom is caught by a check of its own, with a text that differs from the unsupported
  // family's.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_ram_mode(nullptr)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_write_mode(nullptr, CDB_RAM_PORT_A)), "atom != 0");
}

// One table row: the flags put on a port and the single flag the query should pick from them.
struct MODE_CASE {
  std::vector<CDB_RAM_FLAG_ENUM> flags;
  CDB_RAM_FLAG_ENUM expected;
};

// Table rows hold vectors, so the mode is built flag by flag. An empty vector gives an empty mode,
// and the order of the flags has no effect on the result.
CUT_RAM_MODE mode_of(std::vector<CDB_RAM_FLAG_ENUM> const& flags) {
  CUT_RAM_MODE mode;
  for (CDB_RAM_FLAG_ENUM flag : flags) mode.set(flag);
  return mode;
}

// Without a port argument, get_ram_mode returns one flag rather than a set. Where two mode flags
// are present a fixed precedence decides: SINGLE_PORT before QUAD_PORT, DUAL_PORT before
// BIDIR_DUAL_PORT, and ROM before DUAL_PORT.
TEST_F(CutRamModeTest, OperationModeIsPortAsFirstModeFlag) {
  std::vector<MODE_CASE> const cases = {
      {{CDB_RAM_SINGLE_PORT, CDB_RAM_QUAD_PORT}, CDB_RAM_SINGLE_PORT},
      {{CDB_RAM_DUAL_PORT, CDB_RAM_BIDIR_DUAL_PORT}, CDB_RAM_DUAL_PORT},
      {{CDB_RAM_ROM, CDB_RAM_DUAL_PORT}, CDB_RAM_ROM},
      {{CDB_RAM_QUAD_PORT}, CDB_RAM_QUAD_PORT},
      {{CDB_RAM_REG_ADDRESS}, CDB_RAM_FLAG_UNKNOWN},
  };
  for (MODE_CASE const& c : cases) {
    CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_A, mode_of(c.flags));
    // Port B is given a mode of its own in each round. If the query looked there too, the last row
    // would answer CDB_RAM_ROM instead of unknown.
    CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_B, CUT_RAM_MODE{CDB_RAM_ROM});
    EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(per_port), c.expected) << c.expected;
  }
}

TEST_F(CutRamModeTest, WriteModeIsThePortsFirstWriteModeFlag) {
  std::vector<MODE_CASE> const cases = {
      {{CDB_RAM_WRITE_MODE_3}, CDB_RAM_WRITE_MODE_3},
      {{CDB_RAM_WRITE_MODE_1, CDB_RAM_WRITE_MODE_3}, CDB_RAM_WRITE_MODE_1},
      {{CDB_RAM_WRITE_MODE_2, CDB_RAM_WRITE_MODE_3}, CDB_RAM_WRITE_MODE_2},
      {{CDB_RAM_USE_ECC}, CDB_RAM_FLAG_UNKNOWN},
  };
  for (MODE_CASE const& c : cases) {
    // Copying drops the previous row's flags. With set_ram_mode, WRITE_MODE_1 from the second row
    // would still be there for the CDB_RAM_USE_ECC row, which expects unknown.
    CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_B, mode_of(c.flags));
    EXPECT_EQ(CUT_RAM_UTIL::get_write_mode(per_port, CDB_RAM_PORT_B), c.expected) << c.expected;
    EXPECT_EQ(CUT_RAM_UTIL::get_write_mode(per_port, CDB_RAM_PORT_A), CDB_RAM_FLAG_UNKNOWN);
  }
}

// Either new-data flag means flow-through, and a port with none of the three flags answers false,
// the same as old data.
TEST_F(CutRamModeTest, SamePortFlowThroughExcludesOldData) {
  struct CASE {
    std::vector<CDB_RAM_FLAG_ENUM> flags;
    bool flow_thru;
  };
  for (CASE const& c : {CASE{{CDB_RAM_SAME_PORT_OLD_DATA}, false}, CASE{{CDB_RAM_SAME_PORT_NEW_DATA}, true},
                        CASE{{CDB_RAM_SAME_PORT_NEW_DATA_2}, true}, CASE{{}, false}}) {
    CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_A, mode_of(c.flags));
    EXPECT_EQ(CUT_RAM_UTIL::get_same_port_flow_thru(per_port, CDB_RAM_PORT_A), c.flow_thru);
  }
  // Old data and new data contradict each other, so the query stops with an internal error instead
  // of letting one of them win.
  CUT_RAM_UTIL::copy_ram_mode(per_port, CDB_RAM_PORT_A,
                              CUT_RAM_MODE{CDB_RAM_SAME_PORT_OLD_DATA, CDB_RAM_SAME_PORT_NEW_DATA});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_same_port_flow_thru(per_port, CDB_RAM_PORT_A)), "old_data == false");
}

}  // namespace
