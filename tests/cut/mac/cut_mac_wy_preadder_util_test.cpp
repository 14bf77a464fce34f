// The family-52 pre-adder utility: natural widths decided by multiplier a's sources, and
// its legality sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal_error_catcher.h"
#include "preadder_fixture.h"
#include "stdout_capture.h"

namespace {

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

// GoogleTest builds a new fixture object per test, so an atom or parameter set in one test does
// not carry over to the next.
class CutMacWyPreadderUtil : public testing::Test {
 protected:
  // The fixture holds the utility as the wider CUT_MAC_AB_PREADDER_UTIL. The cast is to a
  // reference, so a factory result of another class throws std::bad_cast here.
  CUT_MAC_WY_PREADDER_UTIL& util() { return dynamic_cast<CUT_MAC_WY_PREADDER_UTIL&>(*blocks.util); }

  preadder_fixture::PREADDER_BLOCKS blocks{preadder_fixture::WYVREL};
};

TEST_F(CutMacWyPreadderUtil, NaturalWidths) {
  constexpr auto C = CDB_MAC_OP_SRC_COEF, I = CDB_MAC_OP_SRC_INPUT, P = CDB_MAC_OP_SRC_PREADDER;
  // Columns are mode, the ax, ay, bx and by sources, the ay and by scan-in flags, the port, and
  // the expected width. An ay source of P narrows multiplier a: SCANIN in M27X27 is 26, where AX
  // and AY without it are 27. P on by alone does not: the first two rows give BZ 0 and BY the full
  // 19. Turning on ay's scan-in moves the width from AY, now 0, to SCANIN, 19.
  blocks.expect_natural_widths({
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, P, false, false, DB_IPORT_BZ, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, P, false, false, DB_IPORT_BY, 19},
      {CDB_MAC_MODE_M18X18_FULL, I, P, I, I, false, false, DB_IPORT_BZ, 18},
      {CDB_MAC_MODE_M18X18_FULL, I, P, I, I, false, false, DB_IPORT_BY, 18},
      {CDB_MAC_MODE_M18X18_FULL, C, P, I, I, false, false, DB_IPORT_BX, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, true, false, DB_IPORT_AY, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, true, false, DB_IPORT_SCANIN, 19},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, false, true, DB_IPORT_BY, 0},
      {CDB_MAC_MODE_M27X27, I, I, I, I, false, false, DB_IPORT_AX, 27},
      {CDB_MAC_MODE_M27X27, I, I, I, I, false, false, DB_IPORT_AY, 27},
      {CDB_MAC_MODE_M27X27, I, P, I, I, true, false, DB_IPORT_SCANIN, 26},
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_AZ, 26},
      {CDB_MAC_MODE_M27X27, I, I, I, I, false, false, DB_IPORT_BX, 0},
      {CDB_MAC_MODE_M27X27, I, I, I, I, false, false, DB_IPORT_BY, 0},
      {CDB_MAC_MODE_M27X27, I, P, I, P, false, false, DB_IPORT_BZ, 0},
      {CDB_MAC_MODE_M18X18_PLUS36, I, I, I, I, false, false, DB_IPORT_AY, 19},
      {CDB_MAC_MODE_M18X18_PLUS36, I, I, I, I, false, false, DB_IPORT_BY, 18},
      {CDB_MAC_MODE_M18X18_PLUS36, I, P, I, I, false, false, DB_IPORT_AZ, 0},
  });
}

TEST_F(CutMacWyPreadderUtil, NaturalWidthContract) {
  // The mode matters for the first call, whose atom is valid: the error text is the failed
  // condition about the mode's pre-adder support. The second call fails earlier, on the null atom.
  CDB_ATOM_NODE* atom = blocks.block(CDB_MAC_MODE_MODE_1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util().get_input_port_natural_width(atom, nullptr, DB_IPORT_AX)),
            "can_have_preadder_coefficient(atom_mac,NULL)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util().get_input_port_natural_width(nullptr, nullptr, DB_IPORT_AX)),
            "MAC atom cannot be NULL");
}

TEST_F(CutMacWyPreadderUtil, PlusThirtySixSignednessIsLeftToTheRuleBook) {
  CDB_ATOM_NODE* atom = blocks.block(CDB_MAC_MODE_M18X18_PLUS36);
  blocks.net.set(atom, CGA_BOOL_SIGNED_MBY, true);
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_COEF);
  // The inner expectation checks the verdict and the outer one the ids in the captured output, so
  // a message posted alongside a true result would also fail.
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(util().is_legal(atom, nullptr)); })), IDS{})
      << "two multipliers: no plus-36 check, and no coefficient rule in this family";
}

TEST_F(CutMacWyPreadderUtil, ARedundantClockFailsTheCheck) {
  CDB_ATOM_NODE* atom = blocks.block(CDB_MAC_MODE_M27X27);
  // The atom is first shown to be legal with this setting, so the later failure comes from the two
  // clock parameters alone.
  blocks.net.set(atom, CGA_BOOL_SIGNED_MBY, true);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(util().is_legal(atom, nullptr)); })), IDS{})
      << "one multiplier: the plus-36 check runs, and passes outside m18x18_plus36";
  blocks.net.set(atom, CGA_ENUM_COEF_SEL_B_CLOCK, CDB_MAC_CLK_0);
  blocks.net.set(atom, CGA_ENUM_BX_CLOCK, CDB_MAC_CLK_2);
  // Two parameters changed, yet exactly one message is expected.
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_FALSE(util().is_legal(atom, nullptr)); })), IDS{21184});
}

}  // namespace
