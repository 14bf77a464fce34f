// The family-54 pre-adder utility: natural widths by mode and operand sources, and its
// legality checks (register clocks, input widths, the plus-36 rules).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "internal_error_catcher.h"
#include "preadder_fixture.h"
#include "stdout_capture.h"

namespace {

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

// Each test builds its own set of blocks. It writes parameters straight onto an atom, runs the
// utility on it, and judges the answer together with the message ids read from captured standard
// output.
class CutMacDkPreadderUtil : public testing::Test {
 protected:
  // The cast to a reference throws when the blocks hold a utility of another class, so a wrong
  // utility fails the test instead of being exercised unnoticed.
  CUT_MAC_DK_PREADDER_UTIL& util() { return dynamic_cast<CUT_MAC_DK_PREADDER_UTIL&>(*blocks.util); }
  // The verdict is checked inside the capture, since the capture itself hands back only the text.
  // The ids are parsed from that text, and a caller that also needs the wording passes a string to
  // receive it.
  IDS ids_of(bool expected, CDB_ATOM_NODE* atom, std::string* output = nullptr) {
    std::string const text = stdout_of([&] { EXPECT_EQ(util().is_legal(atom, nullptr), expected); });
    if (output) *output = text;
    return message_ids(text);
  }

  preadder_fixture::PREADDER_BLOCKS blocks{preadder_fixture::DUSKAVEL, true};
};

TEST_F(CutMacDkPreadderUtil, NaturalWidths) {
  // The four source columns are multiplier a's x and y, then multiplier b's x and y. The two flags
  // that follow move the y operands from AY and BY to SCANIN, and the last two columns are the
  // port asked about and its expected width.
  constexpr auto C = CDB_MAC_OP_SRC_COEF, I = CDB_MAC_OP_SRC_INPUT, P = CDB_MAC_OP_SRC_PREADDER;
  // A y operand usually loses one bit when it goes through the pre-adder: AY or SCANIN drops from
  // 19 to 18 in the sum-of-2 mode, and from 27 to 26 in the 27x27 mode. Plus-36 mode is the
  // exception in this table, with AY at 19 even when the source is the pre-adder. A port that
  // carries no operand has width 0.
  blocks.expect_natural_widths({
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_AX, 27},
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_AY, 26},
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_AZ, 26},
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_SCANIN, 0},
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_BX, 0},
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_BY, 0},
      {CDB_MAC_MODE_M27X27, I, P, I, I, false, false, DB_IPORT_BZ, 0},
      {CDB_MAC_MODE_M27X27, C, I, I, I, true, false, DB_IPORT_SCANIN, 27},
      {CDB_MAC_MODE_M27X27, C, I, I, I, true, false, DB_IPORT_AX, 0},
      {CDB_MAC_MODE_M18X18_PLUS36, I, P, I, I, false, false, DB_IPORT_AY, 19},
      {CDB_MAC_MODE_M18X18_PLUS36, I, P, I, I, false, false, DB_IPORT_BX, 18},
      {CDB_MAC_MODE_M18X18_PLUS36, I, P, I, I, false, false, DB_IPORT_AZ, 0},
      {CDB_MAC_MODE_MODE_0, I, I, I, I, false, false, DB_IPORT_AY, 27},
      {CDB_MAC_MODE_MODE_0, I, I, I, I, false, false, DB_IPORT_BX, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, false, false, DB_IPORT_AY, 19},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, false, false, DB_IPORT_AX, 18},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, true, true, DB_IPORT_AY, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, true, true, DB_IPORT_SCANIN, 19},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, P, I, I, true, true, DB_IPORT_SCANIN, 18},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, true, true, DB_IPORT_BY, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, false, false, DB_IPORT_BY, 19},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, C, P, false, false, DB_IPORT_BY, 18},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, C, P, false, false, DB_IPORT_BZ, 18},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, C, P, false, false, DB_IPORT_BX, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, false, false, DB_IPORT_BZ, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, P, I, I, I, false, false, DB_IPORT_AY, 0},  // x from the pre-adder
      {CDB_MAC_MODE_M18X18_FULL, I, I, I, I, false, false, DB_IPORT_BY, 0},    // one multiplier
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, I, I, false, false, DB_IPORT_COEFSELA, 0},
  });
  // The debug text gathers output from the queries above. The searched piece belongs to the first
  // row, the only one that gives AX a width of 27.
  EXPECT_NE(blocks.debug_text().find("\n\n--- get_input_port_natural_width() ---\n Port DB_IPORT_AX has natural width "
                                     "-> 27"),
            std::string::npos)
      << blocks.debug_text();
  // Exactly one of atom and gate must be given. With both null, neither half of the asserted
  // condition holds.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util().get_input_port_natural_width(nullptr, nullptr, DB_IPORT_AY)),
            "(atom_mac == 0 && sgate_mac != 0) || (atom_mac != 0 && sgate_mac == 0)")
      << "no node";
}

// Mode m18x18_full with one multiplier whose y operand comes from the pre-adder.
class CutMacDkPreadderLegality : public CutMacDkPreadderUtil {
 protected:
  // Callers adjust the returned atom with further sets, for example to take y back to the plain
  // input. The sign matters as much as the widths here, because it decides the pre-adder limit: 18
  // bits signed, 17 bits unsigned.
  CDB_ATOM_NODE* full(unsigned ay_width, unsigned az_width, bool signed_may) {
    CDB_ATOM_NODE* atom = blocks.block(CDB_MAC_MODE_M18X18_FULL);
    blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_PREADDER);
    blocks.net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, ay_width);
    blocks.net.set(atom, CGA_UINT_AZ_WIDTH, az_width);
    blocks.net.set(atom, CGA_BOOL_SIGNED_MAY, signed_may);
    return atom;
  }
};

TEST_F(CutMacDkPreadderLegality, PreadderInputsWithinTheLimitOfTheirSign) {
  std::string output;
  // AY sits exactly on the signed limit of 18 and AZ is one bit above it, so AZ alone is reported.
  CDB_ATOM_NODE* atom = full(18, 19, true);
  EXPECT_EQ(ids_of(false, atom, &output), IDS{15649});
  EXPECT_EQ(occurrences(output, "Input port AZ of atom \"top|m\" has illegal width value -- width value cannot "
                                "exceed 18 with atom's current configuration."),
            1)
      << output;

  blocks.net.set(atom, CGA_BOOL_SIGNED_MAY, false);
  // Unsigned data lowers the limit to 17, so AY at 18 and AZ at 19 are now both too wide. Only the
  // subtract message appears, because that check comes first and ends the run.
  blocks.net.set(atom, CGA_BOOL_PREADDER_SUBTRACT_A, true);
  EXPECT_EQ(ids_of(false, atom, &output), IDS{12401}) << "the widths are not checked after it";
  EXPECT_EQ(occurrences(output, "with unsigned datain in Duskavel device family."), 1) << output;

  // With the subtract check switched off, the width check is reached on the same atom. It stops at
  // AY, 18 against 17, and does not go on to report AZ.
  CFG_TEST_VALUE const skip("cut_skip_is_preaader_sub_legal_check", "on");
  EXPECT_EQ(ids_of(false, atom, &output), IDS{15649});
  EXPECT_EQ(occurrences(output, "Input port AY of atom \"top|m\" has illegal width value -- width value cannot "
                                "exceed 17"),
            1)
      << "unsigned data through the pre-adder: 17 bits; " << output;
}

TEST_F(CutMacDkPreadderLegality, InputWidths) {
  struct CASE {
    char const* what;
    CDB_MAC_OP_SRC_ENUM y;  // multiplier a's y source
    bool signed_may;
    unsigned ax_width, ay_width, az_width;
    // An empty list also means that the block is expected to be legal; the loop derives the
    // verdict from it.
    IDS ids;
  } const cases[] = {
      {"signed AY of 19 bits on the input", CDB_MAC_OP_SRC_INPUT, true, 18, 19, 0, {}},
      {"unsigned AY of 19 bits on the input", CDB_MAC_OP_SRC_INPUT, false, 18, 19, 0, {15649}},
      {"AX of 19 bits", CDB_MAC_OP_SRC_INPUT, true, 19, 1, 0, {15649}},
      {"signed AY of 19 bits through the pre-adder", CDB_MAC_OP_SRC_PREADDER, true, 18, 19, 18, {15649}},
      {"unsigned pre-adder inputs of 17 bits", CDB_MAC_OP_SRC_PREADDER, false, 18, 17, 17, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    CDB_ATOM_NODE* atom = full(c.ay_width, c.az_width, c.signed_may);
    // This must follow the call to full(), which sets the pre-adder as source whatever the row
    // asks for. The effect shows in the signed 19-bit AY: legal on the plain input, too wide by
    // one through the pre-adder.
    blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, c.y);
    blocks.net.set(atom, CGA_UINT_AX_WIDTH, c.ax_width);
    EXPECT_EQ(ids_of(c.ids.empty(), atom), c.ids);
  }
  CDB_ATOM_NODE* coefficients = full(18, 0, true);
  blocks.net.set(coefficients, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_COEF);
  // A 27-bit AX is well past the 18 bits allowed above, where 19 already failed. It passes because
  // x now comes from the coefficients, which leaves the AX width unchecked.
  blocks.net.set(coefficients, CGA_UINT_AX_WIDTH, 27u);
  EXPECT_EQ(ids_of(true, coefficients), IDS{}) << "AX carries no operand";
}

TEST_F(CutMacDkPreadderLegality, AConnectedZPortNeedsItsPreadder) {
  // Widths of 30 would break the width limits too, so the single id expected below shows that the
  // connection rule is tested before the widths.
  CDB_ATOM_NODE* atom = full(30, 30, true);
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_INPUT);
  blocks.net.drive(atom, DB_IPORT_AZ);
  std::string output;
  EXPECT_EQ(ids_of(false, atom, &output), IDS{17857}) << "no width message after it";
  EXPECT_EQ(occurrences(output, "Port(s) AZ for DSP block WYSIWYG primitive \"top|m\" should not be connected when "
                                "parameter operand_source_may is set to \"input\"."),
            1)
      << output;
  CDB_ATOM_NODE* plus36 = blocks.block(CDB_MAC_MODE_M18X18_PLUS36, "plus36");
  blocks.net.drive(plus36, DB_IPORT_BZ);
  // Calling the width check directly keeps the other legality rules out of the result. Element 0
  // is passed although BZ is the driven port, and BZ is still reported.
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_FALSE(util().check_input_width(plus36, 0)); })), IDS{17857})
      << "both z ports on every call, in every mode";
}

TEST_F(CutMacDkPreadderLegality, PreadderRegistersShareAClock) {
  CDB_ATOM_NODE* atom = blocks.block(CDB_MAC_MODE_M18X18_SUMOF2);
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_PREADDER);
  blocks.net.set(atom, CGA_ENUM_BY_CLOCK, CDB_MAC_CLK_0);
  blocks.net.set(atom, CGA_ENUM_BZ_CLOCK, CDB_MAC_CLK_0);
  EXPECT_EQ(ids_of(true, atom), IDS{});
  // Only BZ moves to another clock; BY stays on clock 0, which is enough to break the rule.
  blocks.net.set(atom, CGA_ENUM_BZ_CLOCK, CDB_MAC_CLK_1);
  std::string output;
  EXPECT_EQ(ids_of(false, atom, &output), IDS{21185}) << "multiplier a's pre-adder decides for b's registers";
  EXPECT_EQ(occurrences(output, "port \"BY\" and port \"BZ\" register should not be driven by different clock sources"),
            1)
      << output;
  // The clocks still differ here. The block becomes legal just because multiplier a no longer uses
  // its pre-adder, so that source setting switches the rule on and off.
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_INPUT);
  EXPECT_EQ(ids_of(true, atom), IDS{});
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_PREADDER);
  // Elements are numbered 0 and 1. Both checks assert on 2, and the assertion text names 1 as the
  // last value accepted.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util().check_same_clk_for_preadder_register(atom, 2)), "mul_elem == 1");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util().check_input_width(atom, 2)), "mul_elem == 1");
}

TEST_F(CutMacDkPreadderLegality, PlusThirtySixRules) {
  CDB_ATOM_NODE* atom = blocks.block(CDB_MAC_MODE_M18X18_PLUS36);
  EXPECT_EQ(ids_of(true, atom), IDS{});
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_COEF);
  std::string output;
  EXPECT_EQ(ids_of(false, atom, &output), IDS{17869});
  EXPECT_EQ(occurrences(output, "The coefficient feature for DSP block WYSIWYG primitive \"top|m\" is not supported when "
                                "parameter operation_mode is set to m18x18_plus36. Change the specified parameter or "
                                "disable the feature by changing parameter operand_source_max and "
                                "operand_source_mbx to \"input\"."),
            1)
      << output;
  // The coefficient source set earlier is still in place, so its message 17869 would apply as
  // well. Getting 12821 alone fixes the order of the two rules.
  blocks.net.set(atom, CGA_BOOL_SIGNED_MBY, true);
  EXPECT_EQ(ids_of(false, atom), IDS{12821}) << "the coefficient rule runs only when the sign rule passes";
}

}  // namespace
