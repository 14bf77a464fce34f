// The family-52 DSP rule book: clean blocks of every mode pass the whole facade check,
// each violated rule posts its own message in rule order, warnings leave the verdict,
// skip keys drop only their rule, and the unkeyed checks have no key.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_common_util.h"
#include "cut_mac_unified_util_sys.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

constexpr auto SUMOF2 = CDB_MAC_MODE_M18X18_SUMOF2;
constexpr auto FULL = CDB_MAC_MODE_M18X18_FULL;
constexpr auto SYSTOLIC = CDB_MAC_MODE_M18X18_SYSTOLIC;
constexpr auto M27X27 = CDB_MAC_MODE_M27X27;
using basic_mac_fixture::BASIC_MAC_NETLIST;
using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

// Clean family-52 blocks "top|<name>": every operand from the inputs, unsigned, every
// data port as wide as its width parameter and driven by one logic cell.
class WY_BLOCKS {
 public:
  // With scan_in, AY takes its operand from SCANIN and stays unconnected.
  CDB_ATOM_NODE* clean(std::string const& name, CDB_MAC_MODE_ENUM mode, bool scan_in = false) {
    // The block is built so that no rule posts even a warning; a test then makes one change, and
    // whatever is posted comes from it.
    CDB_ATOM_NODE* atom = net.block(name, mode);
    // All four sources are written because an unset one reads as a coefficient.
    for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MAY,
                                      CGA_ENUM_OPERAND_SOURCE_MBX, CGA_ENUM_OPERAND_SOURCE_MBY})
      BASIC_MAC_NETLIST::set(atom, source, CDB_MAC_OP_SRC_INPUT);
    unsigned const top = mode == M27X27 ? 27 : 18;
    data(atom, DB_IPORT_AX, CGA_UINT_AX_WIDTH, top);
    BASIC_MAC_NETLIST::set(atom, CGA_BOOL_AY_USE_SCAN_IN, scan_in);
    // The width is written even when AY comes from the scan chain; only the connections to AY are
    // left out.
    BASIC_MAC_NETLIST::set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, top);
    if (!scan_in) drive(atom, DB_IPORT_AY, top);
    // In m27x27 the bottom widths must be 0, and in m18x18_full this block uses the top multiplier
    // alone, so BX and BY stay open and their widths unwritten.
    if (mode != M27X27 && mode != FULL) {
      data(atom, DB_IPORT_BX, CGA_UINT_BX_WIDTH, 18);
      data(atom, DB_IPORT_BY, CGA_UINT_BY_WIDTH, 18);
    }
    // Systolic mode is refused without an input systolic clock and an output clock, so a clean
    // block needs both.
    if (mode == SYSTOLIC) {
      BASIC_MAC_NETLIST::set(atom, CGA_ENUM_INPUT_SYSTOLIC_CLOCK, 1);
      BASIC_MAC_NETLIST::set(atom, CGA_ENUM_OUTPUT_CLOCK, 1);
      // The clock, enable and output clear of the registers in use.
      drive(atom, DB_CLOCK);
      NETLIST_BUILDER::in(atom, DB_IPORT_8, 0)->set_vcc();
      NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1)->set_gnd();
    }
    return atom;
  }
  // Both multipliers take their x operand from the coefficients, selected by one bit.
  CDB_ATOM_NODE* coefficients(std::string const& name, CDB_MAC_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = net.block(name, mode);
    for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAY, CGA_ENUM_OPERAND_SOURCE_MBY})
      BASIC_MAC_NETLIST::set(atom, source, CDB_MAC_OP_SRC_INPUT);
    BASIC_MAC_NETLIST::set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_COEF);
    bool const m27 = mode == M27X27;
    // In m27x27 only the x operand of the top multiplier is a coefficient; the bottom source stays
    // an input and the bottom ports stay open.
    BASIC_MAC_NETLIST::set(atom, CGA_ENUM_OPERAND_SOURCE_MBX, m27 ? CDB_MAC_OP_SRC_INPUT : CDB_MAC_OP_SRC_COEF);
    data(atom, DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH, m27 ? 27 : 18);
    drive(atom, DB_IPORT_COEFSELA, 1);
    if (!m27) {
      drive(atom, DB_IPORT_COEFSELB, 1);
      data(atom, DB_IPORT_BY, CGA_UINT_BY_WIDTH, 18);
    }
    return atom;
  }
  // Keeps the width parameter and the number of driven bits equal. If they differ the book posts a
  // message, such as 20552 when bx_width is 17 and BX has 18 bits.
  void data(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CGA_UINT_DATA_ENUM width, unsigned bits) {
    BASIC_MAC_NETLIST::set(atom, width, bits);
    drive(atom, port, bits);
  }
  // Bits 0 to bits - 1 of the port driven by the fixture's logic cell.
  void drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned bits = 1) {
    // The fixture connects bit 0, and the loop extends its source to the rest. With the default of
    // 1 the loop does nothing.
    net.drive(atom, port);
    for (unsigned short bit = 1; bit < bits; ++bit) drive_bit(atom, port, bit);
  }
  // One more bit of the port driven by what drives its bit 0.
  static void drive_bit(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned short bit) {
    // Bit 0 must be driven already, because its source is read here.
    NETLIST_BUILDER::connect(NETLIST_BUILDER::in(atom, port, 0)->get_source(), NETLIST_BUILDER::in(atom, port, bit));
  }
  static void set_int(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM param, int value) {
    EXPECT_TRUE(cut_get_cga()->set_int_data(atom, param, value));
  }
  // Bits 0 to bits - 1 of the source's output feed the same bits of the sink's input.
  static void link(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE in,
                   unsigned bits) {
    // The bit positions are equal at both ends: 64 bits connect 0 to 0 up to 63 to 63.
    for (unsigned short bit = 0; bit < bits; ++bit)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, out, bit), NETLIST_BUILDER::in(sink, in, bit));
  }

  BASIC_MAC_NETLIST net{CDB_ATOM_WYVREL_MAC_ENUM};
};

class CutMacWyCommonUtil : public testing::Test {
 protected:
  // The ids the rule book posts for the atom, after checking its verdict.
  IDS book_ids(bool expected, CDB_ATOM_NODE* atom, std::string* output = nullptr) {
    std::string const text = stdout_of([&] { EXPECT_EQ(book->is_legal(atom, nullptr), expected); });
    // Replaces the earlier text, so a test can reuse one string for several checks.
    if (output) *output = text;
    return message_ids(text);
  }

  // Declared first, so the device is in place before the blocks and the rule book are built and is
  // released after them.
  CURRENT_DEVICE device{"WYV-B7-F1152-I6"};
  WY_BLOCKS blocks;
  std::unique_ptr<CUT_MAC_COMMON_UTIL> book{
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_common_util_obj()};
};

TEST_F(CutMacWyCommonUtil, CleanBlockOfEveryModePassesTheFacadeSilently) {
  CUT_MAC_UNIFIED_UTIL facade(DEV_FAMILY_WYVREL);
  for (CDB_MAC_MODE_ENUM mode : {FULL, CDB_MAC_MODE_M18X18_PLUS36, SYSTOLIC, SUMOF2, M27X27}) {
    CDB_ATOM_NODE* atom = blocks.clean(numbered("m", mode), mode);
    // Comparing the whole text with an empty string also rules out warnings, which the verdict
    // alone would not reveal.
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(facade.is_legal(atom)) << mode; }), "") << mode;
  }
}

TEST_F(CutMacWyCommonUtil, M27x27WithBottomWidthsAndItsSkipKey) {
  CDB_ATOM_NODE* atom = blocks.clean("m", M27X27);
  // One nonzero bottom width is enough, and the single message names all three width parameters.
  BASIC_MAC_NETLIST::set(atom, CGA_UINT_BY_WIDTH, 5u);
  std::string output;
  EXPECT_EQ(book_ids(false, atom, &output), IDS{17865});
  EXPECT_EQ(occurrences(output, "Parameter(s) bx_width, by_width and bz_width for DSP block WYSIWYG primitive "
                                "\"top|m\" must be set to 0 when parameter operation_mode is set to \"m27x27\"."),
            1)
      << output;
  {
    // Only this rule is dropped; the verdict turns legal because the block has no other fault. The
    // key ends with the scope, so the check below depends on the master switch alone.
    CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_wy_41", "on");
    EXPECT_EQ(book_ids(true, atom), IDS{});
  }
  CFG_TEST_VALUE const off("cut_perform_mac_legality_check", "off");
  EXPECT_EQ(book_ids(true, atom), IDS{}) << "the master switch";
}

TEST_F(CutMacWyCommonUtil, BottomCoefficientsAreComparedUnsigned) {
  CDB_ATOM_NODE* atom = blocks.coefficients("m", SUMOF2);
  // NEGATE has to be driven for the coefficient limits to matter; the m27x27 test below shows them
  // ignored while it is unused.
  blocks.drive(atom, DB_IPORT_NEGATE);
  EXPECT_EQ(book_ids(true, atom), IDS{});
  struct CASE {
    int value;
    bool legal;
  };
  // The limit is 2 to the power 17: 131071 passes and 131072 does not. Compared as unsigned, -1
  // becomes a very large number and fails as well.
  for (CASE const c : {CASE{131072, false}, CASE{131071, true}, CASE{-1, false}}) {
    WY_BLOCKS::set_int(atom, CGA_INT_COEF_B_2, c.value);
    std::string output;
    EXPECT_EQ(book_ids(c.legal, atom, &output), c.legal ? IDS{} : IDS{17865}) << c.value;
    EXPECT_EQ(occurrences(output, "Parameter(s) coef_b_2 for DSP block"), c.legal ? 0 : 1) << output;
  }
}

TEST_F(CutMacWyCommonUtil, TopCoefficientsReportEachInOrder) {
  CDB_ATOM_NODE* atom = blocks.coefficients("m", M27X27);
  // 67108864 is 2 to the power 26, one past the largest accepted value. The -1 below fails through
  // the unsigned comparison.
  WY_BLOCKS::set_int(atom, CGA_INT_COEF_A_3, 67108864);
  WY_BLOCKS::set_int(atom, CGA_INT_COEF_A_5, -1);
  EXPECT_EQ(book_ids(true, atom), IDS{}) << "NEGATE unused";
  blocks.drive(atom, DB_IPORT_NEGATE);
  std::string output;
  // The same id comes twice, once for each coefficient, so the order has to be checked on the
  // parameter names in the text.
  EXPECT_EQ(book_ids(false, atom, &output), (IDS{17865, 17865}));
  EXPECT_LT(output.find("coef_a_3"), output.find("coef_a_5")) << output;
}

TEST_F(CutMacWyCommonUtil, ChainOutFeedingTwoPortsAndTwoRulesInOrder) {
  CDB_ATOM_NODE* source = blocks.clean("m", SUMOF2);
  for (char const* sink : {"x", "y"})
    WY_BLOCKS::link(source, DB_OPORT_CHAINOUT, blocks.clean(sink, SUMOF2), DB_IPORT_CHAININ, 64);
  std::string output;
  EXPECT_EQ(book_ids(false, source, &output), IDS{17896});
  EXPECT_EQ(occurrences(output, "Port CHAINOUT for DSP block WYSIWYG primitive \"top|m\" must only drive one port. \n"),
            1)
      << output;

  CDB_ATOM_NODE* full = blocks.clean("full", FULL);
  // AX stays driven while its operand now comes from the coefficients, which posts 17857. The
  // select bit is driven next, so that a missing COEFSELA adds no further message.
  BASIC_MAC_NETLIST::set(full, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_COEF);
  blocks.drive(full, DB_IPORT_COEFSELA);
  // A load constant clock is refused in m18x18_full, and its rule comes after the port rule.
  BASIC_MAC_NETLIST::set(full, CGA_ENUM_LOAD_CONST_CLOCK, 1);
  EXPECT_EQ(book_ids(false, full, &output), (IDS{17857, 17865}));
  EXPECT_LT(output.find("Port(s) AX "), output.find("Parameter(s) load_const_clock ")) << output;
}

TEST_F(CutMacWyCommonUtil, ConstantAccumulateWithItsClockOnlyWarns) {
  CDB_ATOM_NODE* atom = blocks.clean("m", SUMOF2);
  BASIC_MAC_NETLIST::set(atom, CGA_ENUM_ACCUMULATE_CLOCK, 1);
  // The accumulate input is a constant 0 but still has a register clock, which draws a warning and
  // leaves the block legal.
  BASIC_MAC_NETLIST::tie(atom, DB_IPORT_ACCUMULATE, true);
  EXPECT_EQ(book_ids(true, atom), IDS{18668});
  // Suppresses error messages only; the warning must come out unchanged.
  book->get_basic_util()->set_dont_post_error_messages(true);
  EXPECT_EQ(book_ids(true, atom), IDS{18668}) << "warnings are posted in every mode";
}

TEST_F(CutMacWyCommonUtil, ChainedBlocksHaveNonZeroIdentifiers) {
  // Rules 75_a and 91_a report an atom whose identifier is 0; the atom store numbers
  // atoms from 1, so a block on a scan and an adder chain passes them.
  CDB_ATOM_NODE* first = blocks.clean("first", SUMOF2);
  CDB_ATOM_NODE* middle = blocks.clean("middle", SUMOF2, true);
  CDB_ATOM_NODE* last = blocks.clean("last", SUMOF2, true);
  // The first block gets no chain adder, since nothing feeds its CHAININ.
  for (CDB_ATOM_NODE* atom : {middle, last}) BASIC_MAC_NETLIST::set(atom, CGA_BOOL_USE_CHAINADDER, true);
  WY_BLOCKS::link(first, DB_OPORT_CHAINOUT, middle, DB_IPORT_CHAININ, 64);
  WY_BLOCKS::link(middle, DB_OPORT_CHAINOUT, last, DB_IPORT_CHAININ, 64);
  WY_BLOCKS::link(first, DB_OPORT_SCANOUT, middle, DB_IPORT_SCANIN, 18);
  WY_BLOCKS::link(middle, DB_OPORT_SCANOUT, last, DB_IPORT_SCANIN, 18);
  // The width equals the 18 SCANOUT bits linked above. The last block drives no scan chain, so its
  // width stays unwritten.
  for (CDB_ATOM_NODE* atom : {first, middle})
    BASIC_MAC_NETLIST::set(atom, CGA_UINT_SCAN_OUT_WIDTH, 18u);
  // The middle block's result needs a sink, here one AZ bit of a further block, next to a result
  // width of 64.
  WY_BLOCKS::link(middle, DB_OPORT_RESULTA, blocks.clean("sink", SUMOF2), DB_IPORT_AZ, 1);
  BASIC_MAC_NETLIST::set(middle, CGA_UINT_RESULT_A_WIDTH, 64u);
  EXPECT_NE(middle->get_id(), 0u);
  EXPECT_EQ(book_ids(true, middle), IDS{});
}

TEST_F(CutMacWyCommonUtil, ScanAndAdderChainsMustComeFromOneBlock) {
  CDB_ATOM_NODE* scan_source = blocks.clean("scan", SUMOF2);
  CDB_ATOM_NODE* chain_source = blocks.clean("chain", SUMOF2);
  // Rule 83 would report the m18x18_full block for its own reason; with it skipped, that round
  // shows only whether the one-source rule applies.
  CFG_TEST_VALUE const full_mode_rule("cut_skip_legality_dsp_leg_wy_83", "on");
  for (CDB_MAC_MODE_ENUM mode : {SUMOF2, FULL}) {
    CDB_ATOM_NODE* atom = blocks.clean(numbered("m", mode), mode, true);
    BASIC_MAC_NETLIST::set(atom, CGA_BOOL_USE_CHAINADDER, true);
    WY_BLOCKS::link(scan_source, DB_OPORT_SCANOUT, atom, DB_IPORT_SCANIN, 18);
    WY_BLOCKS::link(chain_source, DB_OPORT_CHAINOUT, atom, DB_IPORT_CHAININ, 64);
    // Scan and adder chain come from two different blocks in both rounds. This is refused with
    // 17891 in m18x18_sumof2 and accepted in m18x18_full.
    EXPECT_EQ(book_ids(mode == FULL, atom), mode == FULL ? IDS{} : IDS{17891}) << mode;
  }
}

// One change to a clean block of the mode, and what the book then answers and posts.
struct RULE_CASE {
  char const* what;
  CDB_MAC_MODE_ENUM mode;
  // Receives the whole block set as well as the atom, because some changes need a second block as
  // a source or sink.
  std::function<void(WY_BLOCKS&, CDB_ATOM_NODE*)> change;
  // Kept apart from the ids because a row may post only a warning: bx_width 17 posts 20552 and
  // stays legal.
  bool legal;
  IDS ids;
};

using B = WY_BLOCKS&;
using A = CDB_ATOM_NODE*;

// Three overloads, chosen by the enum type of the parameter, keep the table rows short.
void set(A atom, CGA_UINT_DATA_ENUM param, unsigned value) { BASIC_MAC_NETLIST::set(atom, param, value); }
void set(A atom, CGA_ENUM_DATA_ENUM param, int value) { BASIC_MAC_NETLIST::set(atom, param, value); }
void set(A atom, CGA_BOOL_DATA_ENUM param, bool value) { BASIC_MAC_NETLIST::set(atom, param, value); }

// The numbers in parentheses are the rules a row aims at, and unkeyed marks a check without a skip
// key. The ids must be listed in the order the book posts them, repeats included.
std::vector<RULE_CASE> const l_rule_cases = {
    {"AZ without the pre-adder (5)", SUMOF2,
     [](B b, A a) {
       set(a, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_COEF);
       b.drive(a, DB_IPORT_AZ);
     },
     false, {17857}},
    {"ax_width 19 (23)", SUMOF2,
     [](B, A a) {
       set(a, CGA_UINT_AX_WIDTH, 19u);
       // Drives bit 18 too, so AX has 19 connected bits to match the width. What remains is the
       // width itself, which is above the 18 allowed in this mode.
       WY_BLOCKS::drive_bit(a, DB_IPORT_AX, 18);
     },
     false, {17865}},
    {"bx_width apart from BX only warns (19)", SUMOF2, [](B, A a) { set(a, CGA_UINT_BX_WIDTH, 17u); }, true, {20552}},
    {"result_b_width outside m18x18_full (47)", SUMOF2, [](B, A a) { set(a, CGA_UINT_RESULT_B_WIDTH, 5u); }, false,
     {17865}},
    {"result_b_width in m18x18_full", FULL, [](B, A a) { set(a, CGA_UINT_RESULT_B_WIDTH, 5u); }, true, {}},
    {"unsigned pre-adder subtraction reported once (unkeyed, 55, 56)", SUMOF2,
     [](B, A a) {
       set(a, CGA_BOOL_PREADDER_SUBTRACT_A, true);
       set(a, CGA_BOOL_PREADDER_SUBTRACT_B, true);
     },
     false, {12401, 17871, 17871}},
    {"load_const_value 63", SUMOF2, [](B, A a) { set(a, CGA_UINT_LOAD_CONST_VALUE, 63u); }, true, {}},
    {"load_const_value 64 (98)", FULL, [](B, A a) { set(a, CGA_UINT_LOAD_CONST_VALUE, 64u); }, false, {17865}},
    {"CLR[0] driven without input registers (104a)", SUMOF2,
     [](B b, A a) {
       set(a, CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR);
       b.drive(a, DB_IPORT_CLEAR);
     },
     false, {18531}},
    {"CLR[0] driven with an input register", SUMOF2,
     [](B b, A a) {
       set(a, CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR);
       set(a, CGA_ENUM_AX_CLOCK, 1);
       // The same driven clear as in the row before, but the AX register now gives CLR[0]
       // something to clear.
       b.drive(a, DB_IPORT_CLEAR);
     },
     true, {}},
    {"a clear type without a clear only warns (102)", SUMOF2,
     [](B, A a) { set(a, CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR); }, true, {19190}},
    {"load constant and accumulator on two clocks (111a)", SUMOF2,
     [](B, A a) {
       set(a, CGA_ENUM_LOAD_CONST_CLOCK, 1);
       set(a, CGA_ENUM_ACCUMULATE_CLOCK, 2);
     },
     false, {17904}},
    {"control clocks in m18x18_full (129, 130)", FULL,
     [](B, A a) {
       set(a, CGA_ENUM_LOAD_CONST_CLOCK, 1);
       set(a, CGA_ENUM_ACCUMULATE_CLOCK, 2);
     },
     false, {17865, 17865}},
    {"coef_sel_b_clock in m27x27", M27X27, [](B, A a) { set(a, CGA_ENUM_COEF_SEL_B_CLOCK, 1); }, true,
     {}},
    {"systolic without clocks, accumulating (124, 125, 126)", SYSTOLIC,
     [](B b, A a) {
       set(a, CGA_ENUM_INPUT_SYSTOLIC_CLOCK, 0);
       set(a, CGA_ENUM_OUTPUT_CLOCK, 0);
       // With the output clock written as 0, the driven accumulator adds 16600 after the two
       // messages for the missing clocks.
       b.drive(a, DB_IPORT_ACCUMULATE);
     },
     false, {17865, 17865, 16600}},
    {"SCANOUT feeding its own SCANIN (66, 74, 75, 79)", SUMOF2,
     [](B, A a) { WY_BLOCKS::link(a, DB_OPORT_SCANOUT, a, DB_IPORT_SCANIN, 1); }, false,
     {17873, 17861, 17893, 17857}},
    {"delayed scan-out without SCANOUT or clock (82, 82b)", SUMOF2,
     [](B, A a) { set(a, CGA_BOOL_DELAY_SCAN_OUT_BY, true); }, false, {17865, 17871}},
    {"COEFSELB in m27x27 without coefficients (11a)", M27X27,
     [](B b, A a) { b.drive(a, DB_IPORT_COEFSELB); }, false, {17857}},
    {"unsigned 18-bit BX with NEGATE grounded", SYSTOLIC,
     [](B, A a) { BASIC_MAC_NETLIST::tie(a, DB_IPORT_NEGATE, true); }, true, {}},
    {"unsigned 18-bit BX with NEGATE driven (unkeyed)", SYSTOLIC, [](B b, A a) { b.drive(a, DB_IPORT_NEGATE); },
     false, {17865}},
    {"a clear type with CLR[0] grounded", SUMOF2,
     [](B, A a) {
       set(a, CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR);
       // A grounded clear still counts as connected, so warning 19190 from the earlier row without
       // a clear does not appear.
       BASIC_MAC_NETLIST::tie(a, DB_IPORT_CLEAR, true);
     },
     true, {}},
    {"the bottom multiplier with AY on the scan chain (2a, 2c, 13, 68, 69, 70)", FULL,
     [](B b, A a) {
       set(a, CGA_BOOL_AY_USE_SCAN_IN, true);
       WY_BLOCKS::link(a, DB_OPORT_RESULTB, b.clean("sink", SUMOF2), DB_IPORT_AZ, 1);
     },
     false, {18311, 18312, 17857, 17883, 17861, 17883}},
    {"the chain adder without CHAININ (85, 86, 87)", SUMOF2, [](B, A a) { set(a, CGA_BOOL_USE_CHAINADDER, true); },
     false, {17900, 17860, 17900}},
    {"the systolic chain adder without CHAININ (85, 86a, 87)", SYSTOLIC,
     [](B, A a) { set(a, CGA_BOOL_USE_CHAINADDER, true); }, false, {17900, 18313, 17900}},
    {"a 64-bit chain into a systolic adder (86a, not 86)", SYSTOLIC,
     [](B b, A a) {
       set(a, CGA_BOOL_USE_CHAINADDER, true);
       // The chain is complete and legal for rule 86, so 17860 is absent; rule 86a refuses it for
       // systolic mode with 18313.
       WY_BLOCKS::link(b.clean("source", SYSTOLIC), DB_OPORT_CHAINOUT, a, DB_IPORT_CHAININ, 64);
     },
     false, {18313}},
};

// Takes only the parameter interface because the fixture already derives from testing::Test, and a
// second copy of that base would make its members ambiguous.
class CutMacWyRules : public CutMacWyCommonUtil, public testing::WithParamInterface<RULE_CASE> {};

TEST_P(CutMacWyRules, OneChangeToACleanBlock) {
  CDB_ATOM_NODE* atom = blocks.clean("m", GetParam().mode);
  // The change is applied to a finished block, so it can overwrite what clean set, as the row that
  // resets the systolic clocks does.
  GetParam().change(blocks, atom);
  std::string output;
  EXPECT_EQ(book_ids(GetParam().legal, atom, &output), GetParam().ids) << output;
}

// The case's text, letters and digits only.
std::string case_name(testing::TestParamInfo<RULE_CASE> const& info) {
  std::string name;
  // GoogleTest accepts no spaces or punctuation in test names, and names must be unique within the
  // suite. For example "ax_width 19 (23)" becomes "axwidth1923", so two texts that differ only in
  // punctuation would collide.
  for (char const* c = info.param.what; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CutMacWyRules, testing::ValuesIn(l_rule_cases), case_name);

}  // namespace
