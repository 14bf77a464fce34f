// What the pre-adder utilities of families 54 and 52 share: the signedness of each data
// port and its setter, the coefficient modes, and the clock, subtraction and plus-36
// checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "internal_error_catcher.h"
#include "preadder_fixture.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using basic_mac_fixture::message_ids;
using preadder_fixture::PREADDER_BLOCKS;
using IDS = std::vector<int>;

// Exercises the pre-adder utility on blocks the fixture builds, once per family through the test
// parameter. A test writes parameters with blocks.net.set, calls util, and compares the answer,
// the posted messages, the debug log or the number of writes the utility made. The writer's
// counter leaves out the settings a test makes itself, so a pure query must leave it at 0. The log
// behind debug_text keeps growing during a test, so checks search it or compare just its end.
// Broken preconditions are caught as internal error texts.
class CutMacAbPreadderUtil : public testing::TestWithParam<preadder_fixture::FAMILY> {
 protected:
  // Must stay the first member: util refers into it and atom is created through it, and members
  // are initialized in declaration order.
  PREADDER_BLOCKS blocks{GetParam(), true};
  CUT_MAC_AB_PREADDER_UTIL& util = *blocks.util;
  // Carries the fixture's default name, which messages show as "top|m"; this mode has two
  // multipliers, a and b.
  CDB_ATOM_NODE* atom = blocks.block(CDB_MAC_MODE_M18X18_SUMOF2);
};

// A port counts as signed when its operand really comes from that port and the operand's flag is
// on. AZ, for instance, answers true with y from the pre-adder and false with y straight from the
// input, with the same flags both times.
TEST_P(CutMacAbPreadderUtil, SignednessOfEachPort) {
  struct CASE {
    char const* what;
    DB_INPUT_PORT_TYPE port;
    CDB_MAC_OP_SRC_ENUM x, y;  // multiplier a's sources
    bool ay_use_scan_in, by_use_scan_in;
    bool expected;
  } const cases[] = {
      {"AX from the input", DB_IPORT_AX, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, true},
      {"AX, x from the coefficients", DB_IPORT_AX, CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_INPUT, false, false, false},
      {"AY", DB_IPORT_AY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, true},
      {"AY replaced by the scan chain", DB_IPORT_AY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, true, false, false},
      {"SCANIN in use", DB_IPORT_SCANIN, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, true, false, true},
      {"SCANIN unused", DB_IPORT_SCANIN, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, false},
      {"AZ into the pre-adder", DB_IPORT_AZ, CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_PREADDER, false, false, true},
      {"AZ without the pre-adder", DB_IPORT_AZ, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, false},
      {"BY", DB_IPORT_BY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, true},
      {"BY fed by the scan chain", DB_IPORT_BY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, true, false},
  };
  // With these flags on for the whole table, a false answer can come just from the operand's
  // routing. signed_mbx stays off, which the log text below shows as signed_mbx-> 0.
  for (CGA_BOOL_DATA_ENUM flag : {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBY})
    blocks.net.set(atom, flag, true);
  // The rows share one atom, so each row must write all four settings again or it would inherit
  // those of the row before.
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, c.x);
    blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, c.y);
    blocks.net.set(atom, CGA_BOOL_AY_USE_SCAN_IN, c.ay_use_scan_in);
    blocks.net.set(atom, CGA_BOOL_BY_USE_SCAN_IN, c.by_use_scan_in);
    EXPECT_EQ(util.is_signed_input_port(atom, nullptr, c.port), c.expected);
  }
  // Asking about signedness must not change the netlist.
  EXPECT_EQ(blocks.writer->writes, 0);
  std::string const text = blocks.debug_text();
  EXPECT_NE(text.find("\n\n--- is_signed_input_port() ---\nATOM: "), std::string::npos) << text;
  // This text comes from the last row, the one row with by_use_scan_in on. Multiplier b is element
  // 1, and its sources are not touched by the table, hence the simple mode.
  EXPECT_NE(text.find("\nay_use_scan_in-> 0| by_use_scan_in-> 1 \nMult element-> 1| signed_mby-> 1| signed_mbx-> 0 "
                      "\nPre-adder simple mode\nPort DB_IPORT_BY is signed -> 0"),
            std::string::npos)
      << text;
  // x from the coefficients together with y from the pre-adder is what the utility logs as
  // coefficient mode; the AZ row answering true is the source of this text.
  EXPECT_NE(text.find("\nPre-adder coefficient mode\nPort DB_IPORT_AZ is signed -> 1"), std::string::npos) << text;
}

// A 27x27 block has multiplier a alone. The query answers false for a port of multiplier b, while
// the setter treats the same port as an internal error.
TEST_P(CutMacAbPreadderUtil, MultiplierBOfAOneMultiplierBlockIsNeverSigned) {
  CDB_ATOM_NODE* single = blocks.block(CDB_MAC_MODE_M27X27, "single");
  // The flag is on, so the false below is due to the absent multiplier and not to an unset
  // parameter.
  blocks.net.set(single, CGA_BOOL_SIGNED_MBY, true);
  EXPECT_FALSE(util.is_signed_input_port(single, nullptr, DB_IPORT_BY));
  EXPECT_NE(blocks.debug_text().find("\nQuery for invalid mult elements. Always return false"), std::string::npos);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_signed_input_port(single, nullptr, DB_IPORT_BY, true)),
            "mul_elem < m_basic_util->get_num_of_mult_elements(atom_mac, 0)")
      << "the setter goes on to the sources, which refuse the multiplier";
  // The setter fails before it has written anything.
  EXPECT_EQ(blocks.writer->writes, 0);
}

// The setter writes the flag of each operand the port feeds, and nothing if the port feeds none.
// With by_use_scan_in on, multiplier b's y operand follows the chain, so setting AY or an active
// SCANIN turns on both signed_may and signed_mby, while setting BY itself writes nothing.
TEST_P(CutMacAbPreadderUtil, SignednessIsWrittenWhereThePortsOperandIsGoverned) {
  struct CASE {
    char const* what;
    DB_INPUT_PORT_TYPE port;
    CDB_MAC_OP_SRC_ENUM x, y;  // both multipliers' sources
    bool ay_use_scan_in, by_use_scan_in;
    // Exactly the flags the call must write; an empty list means the call leaves the block alone
    // and logs that.
    std::vector<CGA_BOOL_DATA_ENUM> written;
  } const cases[] = {
      {"SCANIN, both scan-ins on", DB_IPORT_SCANIN, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, true, true,
       {CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBY}},
      {"BY, both scan-ins on", DB_IPORT_BY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, true, true, {}},
      {"SCANIN, no scan-in", DB_IPORT_SCANIN, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, {}},
      {"AY while BY uses the scan chain", DB_IPORT_AY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, true,
       {CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBY}},
      {"AY replaced by the scan chain", DB_IPORT_AY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, true, false, {}},
      {"BY", DB_IPORT_BY, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, {CGA_BOOL_SIGNED_MBY}},
      {"BX from the input", DB_IPORT_BX, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false,
       {CGA_BOOL_SIGNED_MBX}},
      {"AX from the coefficients", DB_IPORT_AX, CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_INPUT, false, false, {}},
      {"BZ into the pre-adder", DB_IPORT_BZ, CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_PREADDER, false, false,
       {CGA_BOOL_SIGNED_MBY}},
      {"AZ without the pre-adder", DB_IPORT_AZ, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, false, false, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // A new block per row starts with its flags off, so a flag set by an earlier row cannot make a
    // later one pass. The row's index in the table makes the name unique.
    CDB_ATOM_NODE* block = blocks.block(CDB_MAC_MODE_M18X18_SUMOF2, numbered("m", &c - cases));
    // Both multipliers get the same pair of sources, so a row can name a port of either one
    // without extra columns.
    for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MBX})
      blocks.net.set(block, source, c.x);
    for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAY, CGA_ENUM_OPERAND_SOURCE_MBY})
      blocks.net.set(block, source, c.y);
    blocks.net.set(block, CGA_BOOL_AY_USE_SCAN_IN, c.ay_use_scan_in);
    blocks.net.set(block, CGA_BOOL_BY_USE_SCAN_IN, c.by_use_scan_in);
    // Reset just before the call, since the counter would otherwise add up over the rows.
    blocks.writer->writes = 0;
    util.set_signed_input_port(block, nullptr, c.port, true);
    // The count and the flags work together: two writes with both listed flags on leave no room
    // for a write to some other parameter.
    EXPECT_EQ(blocks.writer->writes, static_cast<int>(c.written.size()));
    for (CGA_BOOL_DATA_ENUM flag : c.written) EXPECT_TRUE(PREADDER_BLOCKS::flag(block, flag)) << flag;
    std::string const text = blocks.debug_text();
    std::string const unwritten = "No parameter is set";
    // Earlier rows' text is still in the log, so a search would find their phrase; only the end of
    // the log belongs to this row.
    EXPECT_EQ(text.compare(text.size() - unwritten.size(), unwritten.size(), unwritten) == 0, c.written.empty());
  }
  std::string const text = blocks.debug_text();
  // Taken from the first row, where both scan-ins are on. The log shows element 0 before and after
  // the write, signed_may going from 0 to 1 and signed_max staying 0.
  EXPECT_NE(text.find("\nSet via port DB_IPORT_SCANIN with 1\nay_use_scan_in-> 1| by_use_scan_in-> 1 \nBefore set:\n "
                      "Mult element-> 0| signed_may-> 0| signed_max-> 0 \nPre-adder simple mode\nAfter set:\n Mult "
                      "element-> 0| signed_may-> 1| signed_max-> 0 "),
            std::string::npos)
      << text;
}

// Wrong calls must stop with an internal error instead of giving an answer, and the failing
// setters must not write.
TEST_P(CutMacAbPreadderUtil, ContractViolations) {
  // y from the coefficients forms a pair of sources that neither the query nor the setter accepts.
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_COEF);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_signed_input_port(atom, nullptr, DB_IPORT_AY)), "Undocumented pre-adder mode");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_signed_input_port(atom, nullptr, DB_IPORT_AY, true)),
            "Undocumented pre-adder mode");
  // The atom still holds the unsupported pair here, yet the complaint is about the port: a
  // coefficient select has no signedness to ask for.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_signed_input_port(atom, nullptr, DB_IPORT_COEFSELA)),
            "Port which is not valid for the signed query");
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_signed_input_port(nullptr, gate, DB_IPORT_AY)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_signed_input_port(nullptr, gate, DB_IPORT_AY, true)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_natural_width(nullptr, gate, DB_IPORT_AY)), "Unhandled");
  // Passing a gate is refused even when a valid atom comes with it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_legal(atom, gate)), "Unhandled");
  // The condition asks for exactly one of atom and gate; passing neither breaks it, which is a
  // different failure from passing a gate alone.
  std::string const exactly_one = "(atom_mac == 0 && sgate_mac != 0) || (atom_mac != 0 && sgate_mac == 0)";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_signed_input_port(nullptr, nullptr, DB_IPORT_AY)), exactly_one);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_signed_input_port(nullptr, nullptr, DB_IPORT_AY, true)), exactly_one);
  EXPECT_EQ(blocks.writer->writes, 0);
}

TEST_P(CutMacAbPreadderUtil, CoefficientModes) {
  // The answer follows the operation mode, so one atom is switched through the modes instead of
  // building a block for each.
  for (CDB_MAC_MODE_ENUM mode : {CDB_MAC_MODE_M18X18_FULL, CDB_MAC_MODE_M18X18_SYSTOLIC, CDB_MAC_MODE_M18X18_SUMOF2,
                                 CDB_MAC_MODE_M27X27}) {
    blocks.net.set(atom, CGA_ENUM_OPERATION_MODE, mode);
    EXPECT_TRUE(util.can_have_preadder_coefficient(atom, nullptr)) << mode;
  }
  blocks.net.set(atom, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_PLUS36);
  EXPECT_FALSE(util.can_have_preadder_coefficient(atom, nullptr));
  EXPECT_TRUE(util.is_feature_available());
}

TEST_P(CutMacAbPreadderUtil, ACoefficientSelectAndItsDataPortAreNotBothRegistered) {
  // The select is registered but AX is not, which is allowed; the conflict needs both.
  blocks.net.set(atom, CGA_ENUM_COEF_SEL_A_CLOCK, CDB_MAC_CLK_0);
  std::string output;
  bool legal = false;
  output = stdout_of([&] { legal = util.is_legal(atom, nullptr); });
  EXPECT_TRUE(legal) << output;
  EXPECT_EQ(message_ids(output), IDS{}) << "AX unregistered";
  // A different clock from the select's on purpose: the pair is refused for both being registered,
  // whichever clocks they use.
  blocks.net.set(atom, CGA_ENUM_AX_CLOCK, CDB_MAC_CLK_1);
  // Together with the plus-36 mode set next, this breaks a second rule that would post 12821.
  // Seeing 21184 alone proves that is_legal stops at the first failing check.
  blocks.net.set(atom, CGA_BOOL_SIGNED_MBY, true);
  blocks.net.set(atom, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_PLUS36);
  output = stdout_of([&] { legal = util.is_legal(atom, nullptr); });
  EXPECT_FALSE(legal);
  EXPECT_EQ(message_ids(output), IDS{21184}) << "the later checks do not run";
  EXPECT_EQ(occurrences(output, "DSP block WYSIWYG primitive \"top|m\" clock \"coef_sel_a_clock\" and clock "
                                "\"ax_clock\" should not be used simultaneously"),
            1)
      << output;
  // AX is still registered from above, so the legal answer rests on COEFSELB having no clock.
  output = stdout_of([&] { legal = util.check_simultaneous_clk_used(atom, DB_IPORT_COEFSELB, DB_IPORT_AX); });
  EXPECT_TRUE(legal);
  EXPECT_EQ(occurrences(output, "clock \"coef_sel_b_clock\" and clock \"ax_clock\""), 0) << "COEFSELB unregistered";
  EXPECT_EQ(message_ids(output), IDS{});
}

// In plus-36 mode signed_mby must be off. The same flag on a sum-of-two block passes, so the check
// looks at the mode before the flag.
TEST_P(CutMacAbPreadderUtil, PlusThirtySixNeedsAnUnsignedBY) {
  CDB_ATOM_NODE* plus36 = blocks.block(CDB_MAC_MODE_M18X18_PLUS36, "plus36");
  EXPECT_TRUE(util.check_plus36_by_signedness(plus36));
  blocks.net.set(plus36, CGA_BOOL_SIGNED_MBY, true);
  std::string const output = stdout_of([&] { EXPECT_FALSE(util.check_plus36_by_signedness(plus36)); });
  EXPECT_EQ(message_ids(output), IDS{12821});
  EXPECT_EQ(occurrences(output, "Mac Block \"top|plus36\" is improperly configured."), 1) << output;
  blocks.net.set(atom, CGA_BOOL_SIGNED_MBY, true);
  EXPECT_TRUE(util.check_plus36_by_signedness(atom)) << "mode m18x18_sumof2";
}

TEST_P(CutMacAbPreadderUtil, SubtractionNeedsSignedData) {
  // Multiplier b takes y from the pre-adder, which subtracts, while signed_mby is still off: the
  // combination that must fail.
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MBY, CDB_MAC_OP_SRC_PREADDER);
  blocks.net.set(atom, CGA_BOOL_PREADDER_SUBTRACT_B, true);
  std::string output = stdout_of([&] { EXPECT_FALSE(util.is_legal(atom, nullptr)); });
  EXPECT_EQ(message_ids(output), IDS{12401});
  std::string const family = GetParam().family == DEV_FAMILY_WYVREL ? "Wyvrel" : "Duskavel";
  EXPECT_EQ(occurrences(output, "The specified \"top|m\" DSP block WYSIWYG primitive does not support preadder "
                                "subtraction with unsigned datain in " +
                                    family + " device family."),
            1)
      << output;
  // The one change between the failing and the passing call, so the flag alone decides the result.
  blocks.net.set(atom, CGA_BOOL_SIGNED_MBY, true);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(util.is_legal(atom, nullptr)); })), IDS{});
}

// Multiplier b never counts as signed in a one-multiplier block, so turning on subtraction for b
// fails whatever the flags say.
TEST_P(CutMacAbPreadderUtil, ASubtractingPreadderBOfAOneMultiplierBlockFails) {
  CDB_ATOM_NODE* single = blocks.block(CDB_MAC_MODE_M27X27, "single");
  blocks.net.set(single, CGA_BOOL_PREADDER_SUBTRACT_B, true);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_FALSE(util.is_legal(single, nullptr)); })), IDS{12401});
  // With this switch on, the subtraction check is left out and the same block passes.
  CFG_TEST_VALUE const skip("cut_skip_is_preaader_sub_legal_check", "on");
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(util.is_legal(single, nullptr)); })), IDS{});
}

// A multiplier whose y operand comes from the coefficients has no signed pre-adder
// operand: subtracting fails with the subtraction error, and without subtraction the
// block passes, the signedness query unasked either way.
TEST_P(CutMacAbPreadderUtil, AnUnsupportedOperandPairIsNoSignedPreadderOperand) {
  blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_COEF);
  // The flag is on, so the failure below cannot be put down to unsigned data. Asking
  // is_signed_input_port about AY with these sources would end in an internal error, and is_legal
  // must not run into that.
  blocks.net.set(atom, CGA_BOOL_SIGNED_MAY, true);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(util.is_legal(atom, nullptr)); })), IDS{});
  blocks.net.set(atom, CGA_BOOL_PREADDER_SUBTRACT_A, true);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_FALSE(util.is_legal(atom, nullptr)); })), IDS{12401});
}

// Each value runs the whole suite; a family added here needs its own branch in the name function.
INSTANTIATE_TEST_SUITE_P(Families, CutMacAbPreadderUtil,
                         testing::Values(preadder_fixture::DUSKAVEL, preadder_fixture::WYVREL),
                         [](testing::TestParamInfo<preadder_fixture::FAMILY> const& info) {
                           // The suffix must be unique within the suite, and any family other than
                           // Wyvrel gets "Duskavel", so a third value would repeat a name.
                           return info.param.family == DEV_FAMILY_WYVREL ? std::string("Wyvrel")
                                                                         : std::string("Duskavel");
                         });

}  // namespace
