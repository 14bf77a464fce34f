// The end of the Kestramo DSP rule book: pipeline, systolic and timing-level rules, the
// DFX and DISABLE_CHAINOUT checks, and the rk rules of families 44 and 67 with the few
// that hold on every family.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basic_mac_fixture.h"
#include "cfg_test_value.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "ke_rule_book_fixture.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

using basic_mac_fixture::BASIC_MAC_NETLIST;
using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;
using namespace ke_rule_book_fixture;

// Each port stands beside its own width parameter; AY's is the one shared with the scan input.
// Tests that need only multipliers a to d filter with port < DB_IPORT_EX, which relies on the port
// enumeration placing those eight operands before EX.
constexpr std::pair<DB_INPUT_PORT_TYPE, CGA_UINT_DATA_ENUM> sumof6_operands[] = {
    {DB_IPORT_AX, CGA_UINT_AX_WIDTH}, {DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH}, {DB_IPORT_BX, CGA_UINT_BX_WIDTH},
    {DB_IPORT_BY, CGA_UINT_BY_WIDTH}, {DB_IPORT_CX, CGA_UINT_CX_WIDTH},         {DB_IPORT_CY, CGA_UINT_CY_WIDTH},
    {DB_IPORT_DX, CGA_UINT_DX_WIDTH}, {DB_IPORT_DY, CGA_UINT_DY_WIDTH},         {DB_IPORT_EX, CGA_UINT_EX_WIDTH},
    {DB_IPORT_EY, CGA_UINT_EY_WIDTH}, {DB_IPORT_FX, CGA_UINT_FX_WIDTH},         {DB_IPORT_FY, CGA_UINT_FY_WIDTH}};
// The sum of six needs all twelve true: clearing a single one is enough to make rk_70 post.
constexpr CGA_BOOL_DATA_ENUM signs[] = {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBX,
                                        CGA_BOOL_SIGNED_MBY, CGA_BOOL_SIGNED_MCX, CGA_BOOL_SIGNED_MCY,
                                        CGA_BOOL_SIGNED_MDX, CGA_BOOL_SIGNED_MDY, CGA_BOOL_SIGNED_MEX,
                                        CGA_BOOL_SIGNED_MEY, CGA_BOOL_SIGNED_MFX, CGA_BOOL_SIGNED_MFY};
// Includes the SUB and output registers besides those of the operands and pipelines. Turning off
// the output register alone makes rk_53 post.
constexpr CGA_ENUM_DATA_ENUM complex_registers[] = {
    CGA_ENUM_AY_SCAN_IN_CLKEN,     CGA_ENUM_AX_CLKEN,      CGA_ENUM_BY_CLKEN,        CGA_ENUM_BX_CLKEN,
    CGA_ENUM_INPUT_PIPELINE_CLKEN, CGA_ENUM_SECOND_PIPELINE_CLKEN, CGA_ENUM_SUB_CLKEN, CGA_ENUM_OUTPUT_CLKEN};

// A block on a device of family 67 unless a test moves it, checked by the book or by a
// facade for the device's family.
class CutMacKeRuleBookEnd : public KE_RULE_BOOK_TEST {
 protected:
  // Tests for another family call on() first, which moves the device. Several of them keep the
  // same atom across the move to show that a rule depends on the family.
  CutMacKeRuleBookEnd() : KE_RULE_BOOK_TEST(KTX_67) {}

  // True ties the port to GND and false to VCC. Many rules treat the two differently, so the
  // argument matters.
  void tie(DB_INPUT_PORT_TYPE port, bool gnd) { BASIC_MAC_NETLIST::tie(atom, port, gnd); }
  // Also puts the sources of a and b back on the inputs, so a test that wants another source has
  // to set it after this call.
  void mode(CDB_MAC_MODE_ENUM mode) {
    set(CGA_ENUM_OPERATION_MODE, mode);
    for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MAY,
                                      CGA_ENUM_OPERAND_SOURCE_MBX, CGA_ENUM_OPERAND_SOURCE_MBY})
      set(source, CDB_MAC_OP_SRC_INPUT);
  }

  // Both multipliers of an 18x18 mode, unsigned, 18 bits from their inputs.
  void eighteen(CDB_MAC_MODE_ENUM m) {
    mode(m);
    // Only the first element names std::pair: the list's element type is deduced from it, and the
    // remaining braces convert to that type.
    for (auto [port, width] : {std::pair{DB_IPORT_AX, CGA_UINT_AX_WIDTH}, {DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH},
                               {DB_IPORT_BX, CGA_UINT_BX_WIDTH}, {DB_IPORT_BY, CGA_UINT_BY_WIDTH}})
      operand(port, width, 18);
    // Systolic mode gets its input systolic and output registers as part of a legal base. Without
    // the first, ke_209 posts on family 29, and without the second, ke_210 posts on family 28, so
    // tests of those rules take them away again.
    if (m != CDB_MAC_MODE_M18X18_SYSTOLIC) return;
    set(CGA_ENUM_INPUT_SYSTOLIC_CLKEN, CDB_MAC_CLKEN_0);
    set(CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_0);
  }
  void m27() {
    mode(CDB_MAC_MODE_M27X27);
    operand(DB_IPORT_AX, CGA_UINT_AX_WIDTH, 27);
    operand(DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH, 27);
  }
  // Twelve signed 9-bit operands, the first one ax_width bits wide.
  void sumof6(unsigned ax_width = 9) {
    mode(CDB_MAC_MODE_M9X9_SUMOF6);
    // Only AX takes the given width; the other eleven operands stay at 9 bits, so a width message
    // can only come from ax_width.
    for (auto [port, width] : sumof6_operands) operand(port, width, port == DB_IPORT_AX ? ax_width : 9);
    for (CGA_BOOL_DATA_ENUM sign : signs) set(sign, true);
  }
  // Four signed 16-bit operands, every register it needs, SUB connected, 33-bit results.
  void complex_mult() {
    // The result is 33 bits because two products of signed 16-bit operands reach 2^30 each. Their
    // sum of 2^31 needs 33 signed bits, and a width of 34 is refused by rk_65.
    mode(CDB_MAC_MODE_COMPLEX_MULT);
    for (auto [port, width] : {std::pair{DB_IPORT_AX, CGA_UINT_AX_WIDTH}, {DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH},
                               {DB_IPORT_BX, CGA_UINT_BX_WIDTH}, {DB_IPORT_BY, CGA_UINT_BY_WIDTH}})
      operand(port, width, 16);
    for (CGA_BOOL_DATA_ENUM sign : {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBX, CGA_BOOL_SIGNED_MBY})
      set(sign, true);
    for (CGA_ENUM_DATA_ENUM reg : complex_registers) set(reg, CDB_MAC_CLKEN_0);
    // SUB has to be connected in this mode, and its register is already on through
    // complex_registers.
    drive(DB_IPORT_SUB);
    set(CGA_UINT_RESULT_A_WIDTH, 33u);
    set(CGA_UINT_RESULT_B_WIDTH, 33u);
  }
  // Bits 0 to width - 1 of the port fed from the output of another block.
  void fed_from_block(DB_INPUT_PORT_TYPE port, DB_OUTPUT_PORT_TYPE output, unsigned width) {
    // Each call adds another source block to the netlist. The matching width parameter of the atom
    // is not set here and remains the caller's job.
    CDB_ATOM_NODE* const previous = builder.top()->create_node(CDB_ATOM_KESTRAMO_MAC_ENUM);
    for (unsigned short bit = 0; bit < width; ++bit)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(previous, output, bit), NETLIST_BUILDER::in(atom, port, bit));
  }
  // A second block whose CHAININ the one-bit CHAINOUT of this one feeds.
  void chain_to_next() {
    // Only one CHAINOUT bit is connected, so the atom's chain width is set to 1 to agree with it.
    CDB_ATOM_NODE* next = builder.at_path(builder.top()->create_node(CDB_ATOM_KESTRAMO_MAC_ENUM), "top|next");
    BASIC_MAC_NETLIST::chain(atom, DB_OPORT_CHAINOUT, next, DB_IPORT_CHAININ);
    set(CGA_UINT_CHAIN_INOUT_WIDTH, 1u);
  }
};

TEST_F(CutMacKeRuleBookEnd, CleanSumOfSixPassesTheFacadeAndMismatchedSignsAddTwoErrorsInOrder) {
  sumof6();
  CUT_MAC_UNIFIED_UTIL facade(DEV_FAMILY_KESTRAMO_TX);
  // The lambda checks the answer while its output is captured, so a legal block must both return
  // true and print nothing.
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(facade.is_legal(atom)); }), "");
  set(CGA_BOOL_SIGNED_MBX, false);
  // One cleared flag breaks two rules: signed_mbx now differs from signed_max (17873), and it is
  // not true as the mode demands (17865).
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), (IDS{17873, 17865})) << "rk_29, then rk_70";
  std::size_t const rk_70 = output.find("must be true when parameter operation_mode is set to 9x9_sumof6.");
  ASSERT_NE(rk_70, std::string::npos) << output;
  // This also fails if the first message is missing, because npos is larger than the position
  // found for the second.
  EXPECT_LT(output.find("Parameter signed_mbx for DSP block WYSIWYG primitive \"top|m\" should have the same value "
                        "as parameter signed_max when operation_mode is set to \"m9x9_sumof6\"."),
            rk_70)
      << output;
}

TEST_F(CutMacKeRuleBookEnd, DisableChainoutIsAnErrorOnEveryFamilyUnlessItsSwitchIsOn) {
  for (char const* part : {KLX_28, KES_29, KGX_42, FRE_44, KTX_67}) {
    SCOPED_TRACE(part);
    // Moves the device, then starts a new block named after the part, so no setting carries over
    // from the family before.
    on(part);
    new_atom(part);
    eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
    drive(DB_IPORT_DISABLE_CHAINOUT);
    // The argument is the answer expected from the legality check. Comparing the whole output
    // shows that no other rule posts for this block.
    EXPECT_EQ(output_of(false),
              "Error (25007): The dynamic chainout feature for fixed-point DSP is an advanced feature not supported "
              "in the current release. Disconnect the disable_chainout port and contact Brevant for details.\n");
    // Lives until the end of the loop body, so the next family begins with the switch off again.
    CFG_TEST_VALUE const skip("cut_skip_legality_dsp_disable_chainout", "on");
    EXPECT_EQ(output_of(true), "");
  }
}

TEST_F(CutMacKeRuleBookEnd, DisableChainoutInFullModeReportsTwiceAndItsVccWarnsWhenChained) {
  // Two separate checks object to the port in this mode. The switch in the inner scope silences
  // 25007 only, and 17857 from ke_215 remains, so the block is still illegal.
  eighteen(CDB_MAC_MODE_M18X18_FULL);
  drive(DB_IPORT_DISABLE_CHAINOUT);
  EXPECT_EQ(ids_of(false), (IDS{17857, 25007})) << "ke_215, then the check";
  {
    CFG_TEST_VALUE const skip("cut_skip_legality_dsp_disable_chainout", "on");
    EXPECT_EQ(ids_of(false), IDS{17857});
  }
  new_atom("vcc");
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  // A constant VCC counts as use of the dynamic feature, just like a driven signal.
  tie(DB_IPORT_DISABLE_CHAINOUT, false);
  EXPECT_EQ(ids_of(false), IDS{25007}) << "CHAINOUT unconnected: no warning";
  // With CHAINOUT now feeding another block, the warning 20086 is added in front of the error,
  // which stays as it was.
  chain_to_next();
  std::string const output = output_of(false);
  EXPECT_EQ(message_ids(output), (IDS{20086, 25007})) << output;
  EXPECT_NE(output.find("The port DISABLE_CHAINOUT for DSP block WYSIWYG primitive \"top|vcc\" is currently connected "
                        "to VCC."),
            std::string::npos)
      << output;
}

// Connecting one of the two ports is enough, although the message names both.
TEST_F(CutMacKeRuleBookEnd, DfxPortsAreInternalUnlessTheirSwitchIsOnAtTheTimeOfTheCheck) {
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  drive(DB_IPORT_DFXMISRENA);
  std::string const output = output_of(false);
  EXPECT_EQ(output,
            "Error (18710): DSP block WYSIWYG primitive \"top|m\" has internal use-only port DFXLFSRENA or DFXMISRENA "
            "connected. Please disconnect this port.\n");
  {
    // Set after the utility has already run once and dropped before the third check. The output
    // must vanish and then return unchanged, so the value of the switch may not be kept between
    // checks.
    CFG_TEST_VALUE const enable("cut_enable_mac_dfx_ports", "on");
    EXPECT_EQ(output_of(true), "");
  }
  EXPECT_EQ(output_of(false), output) << "the switch is read again by the same utility";
}

TEST_F(CutMacKeRuleBookEnd, ExOperandRegistersHoldOnEveryFamilyAndSyncClearsNotInComplexMultiply) {
  on(KLX_28);
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  set(CGA_ENUM_EX_CLKEN, CDB_MAC_CLKEN_0);
  // EX is not an operand of this two-multiplier mode, so its register may not be on. Family 28
  // stands in here for the families outside 44 and 67.
  EXPECT_EQ(output_of(false),
            "Error (17865): Parameter(s) ex_clken for DSP block WYSIWYG primitive \"top|m\" must be no_reg when EX is "
            "not connected.\n");

  on(KTX_67);
  // A new block is needed, since the old one still has ex_clken on.
  new_atom("complex");
  complex_mult();
  // Makes sure that the base is legal first, so the failure that follows is due to clear_type
  // alone.
  ASSERT_EQ(output_of(true), "");
  set(CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR);
  std::string const output = output_of(false);
  // Looks for the one message instead of comparing the whole output, so other messages may stand
  // beside it.
  EXPECT_NE(output.find("Error (17865): Parameter(s) clear_type for DSP block WYSIWYG primitive \"top|complex\" must "
                        "be \"aclr\" or \"none\" when parameter operation_mode is set to complex_mult."),
            std::string::npos)
      << output;
}

TEST_F(CutMacKeRuleBookEnd, SystolicChainInIs64BitsOnFamily67Only) {
  eighteen(CDB_MAC_MODE_M18X18_SYSTOLIC);
  set(CGA_BOOL_USE_CHAINADDER, true);
  set(CGA_UINT_CHAIN_INOUT_WIDTH, 44u);
  // The 44 connected bits agree with the chain width of 44, so the two are consistent and the only
  // objection is that family 67 wants 64.
  fed_from_block(DB_IPORT_CHAININ, DB_OPORT_CHAINOUT, 44);
  std::string const output = output_of(false);
  EXPECT_EQ(output,
            "Error (18313): The width of port CHAININ for DSP block WYSIWYG primitive \"top|m\" should be 64 bits when "
            "the operation mode  is set to \"m18x18_systolic\". A DSP in systolic mode can only connect to/from "
            "another DSP in systolic mode.\n");
  // The same block with the same connections becomes legal by changing nothing but the device.
  on(FRE_44);
  EXPECT_EQ(output_of(true), "");
}

TEST_F(CutMacKeRuleBookEnd, TheAnswerIsTheAndOfEveryRuleAndWarningsLeaveItAlone) {
  on(KLX_28);
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  // ACCUMULATE is connected but constant, so its second pipeline register serves no changing
  // signal. That earns the warning 20085 and leaves the answer true.
  tie(DB_IPORT_ACCUMULATE, true);
  set(CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
  set(CGA_ENUM_SECOND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
  set(CGA_ENUM_AX_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_EQ(ids_of(true), IDS{20085}) << "ke_205 only warns";
  // The same atom is changed in place to m18x18_full with SUB driven and registered. ke_205 no
  // longer applies there, and ke_231 turns the answer false.
  drive(DB_IPORT_SUB);
  set(CGA_ENUM_SUB_CLKEN, CDB_MAC_CLKEN_0);
  set(CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL);
  EXPECT_EQ(ids_of(false), IDS{17865}) << "ke_231; ke_205 does not apply in m18x18_full";
  // The key switches off this one rule by name. As nothing else objected, the answer goes back to
  // true with no message left.
  CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_ke_231", "on");
  EXPECT_EQ(ids_of(true), IDS{});
}

// A case of the table tests: the device, the atom's configuration, the ids posted in
// order and a text of the first message.
struct CASE {
  char const* what;
  char const* part;
  // Called after the device is chosen and the new block exists, so it configures the atom of its
  // own case.
  std::function<void()> build;
  IDS ids;
  // A text starting with "Warning" also tells check() to expect a legal block. Cases without
  // messages use an empty text, which is found in any output.
  char const* names;
};

class CutMacKeRuleBookCases : public CutMacKeRuleBookEnd {
 protected:
  void check(std::vector<CASE> const& cases) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(c.what);
      on(c.part);
      // The block is named after the row's index, and several expected texts contain that name,
      // such as "top|c2" for the third row. Inserting, removing or moving a row means renumbering
      // the texts of the rows after it.
      new_atom("c" + std::to_string(&c - cases.data()));
      c.build();
      // The expected answer is derived and not stated in the row. The ids 20079 and 20085 with a
      // text that does not start with "Warning" mean illegal; 20086 with "Warning (20086)" means
      // legal; an empty id list means legal too.
      bool const has_error = std::string(c.names).rfind("Warning", 0) != 0 && !c.ids.empty();
      std::string const output = output_of(!has_error);
      EXPECT_EQ(message_ids(output), c.ids) << output;
      EXPECT_NE(output.find(c.names), std::string::npos) << output;
    }
  }
};

TEST_F(CutMacKeRuleBookCases, PipelineSystolicAndTimingLevelRules) {
  using M = CDB_MAC_MODE_ENUM;
  // Wraps a change to a legal base block. The change runs after the base is built, so it can
  // override what the base set, for example turn the systolic input register off again.
  auto const with = [&](M m, std::function<void()> change) {
    // m and change are captured by value, because the returned function runs inside check(), long
    // after the parameters of this lambda are gone.
    return [this, m, change] {
      m == CDB_MAC_MODE_M27X27 ? m27() : eighteen(m);
      change();
    };
  };
  check({
      {"ke_191: m9x9_sumof4 on family 29 pairs bx_clken with ax_clken", KES_29,
       [&] {
         mode(CDB_MAC_MODE_M9X9_SUMOF4);
         // Keeps the eight operands of multipliers a to d. With bx_clken on clock enable 0 and
         // ax_clken on 1, the pair differs and ke_191 posts.
         for (auto [port, width] : sumof6_operands)
           if (port < DB_IPORT_EX) operand(port, width, 8);
         set(CGA_ENUM_BX_CLKEN, CDB_MAC_CLKEN_0);
         set(CGA_ENUM_AX_CLKEN, CDB_MAC_CLKEN_1);
       },
       IDS{17873}, "Parameter bx_clken for DSP block WYSIWYG primitive \"top|c0\" should have the same value as "
                   "parameter ax_clken when operation mode is set to \"m9x9_sumof4\"."},
      {"ke_195 and the warning ke_197; ke_225 ignores a constant ACCUMULATE", KLX_28,
       with(CDB_MAC_MODE_M18X18_SUMOF2,
            [&] {
              set(CGA_ENUM_ACCUM_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
              // At GND the port still counts as connected, so ke_200, which the next case triggers
              // by leaving it out, stays silent. The error 20079 and the warning 20085 come from
              // the constant value.
              tie(DB_IPORT_ACCUMULATE, true);
            }),
       (IDS{20079, 20085}), "dynamic control input \"accumulate_pipeline_clken\""},
      {"ke_200 still holds in m18x18_full", KLX_28,
       with(CDB_MAC_MODE_M18X18_FULL, [&] { set(CGA_ENUM_ACCUM_PIPELINE_CLKEN, CDB_MAC_CLKEN_0); }), IDS{17865},
       "Parameter(s) accum_pipeline_clken for DSP block WYSIWYG primitive \"top|c2\" must be no_reg when "
       "ACCUMULATE is not connected."},
      {"ke_209 on family 29 without the systolic input register", KES_29,
       with(CDB_MAC_MODE_M18X18_SYSTOLIC, [&] { set(CGA_ENUM_INPUT_SYSTOLIC_CLKEN, CDB_MAC_CLKEN_NO_REG); }),
       IDS{17865}, "Parameter(s) input_systolic_clken or/and sub_systolic_reg or/and negate_systolic_reg "},
      {"not on family 42", KGX_42,
       with(CDB_MAC_MODE_M18X18_SYSTOLIC, [&] { set(CGA_ENUM_INPUT_SYSTOLIC_CLKEN, CDB_MAC_CLKEN_NO_REG); }), IDS{},
       ""},
      {"ke_209 on family 67 for SUB's register, then rk_73", KTX_67,
       with(CDB_MAC_MODE_M18X18_SYSTOLIC, [&] { drive(DB_IPORT_SUB); }), (IDS{17865, 17865}),
       "must be share the same clock source of \"0\" or \"1\" or \"2\""},
      {"ke_208 outside systolic mode on family 67", KTX_67,
       with(CDB_MAC_MODE_M18X18_SUMOF2,
            [&] {
              // NEGATE is connected so that the systolic register is refused for the mode and not
              // for a missing port.
              drive(DB_IPORT_NEGATE);
              set(CGA_BOOL_SIGNED_MBX, true);
              set(CGA_ENUM_NEGATE_SYSTOLIC_REG, CDB_MAC_CLKEN_1);
            }),
       IDS{17865}, "must be \"no_reg\" when parameter operation_mode is not set to \"m18x18_systolic\"."},
      {"ke_210 and ke_211 without the output register", KLX_28,
       with(CDB_MAC_MODE_M18X18_SYSTOLIC,
            [&] {
              set(CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_NO_REG);
              // The missing output register brings 17865 by itself; a driven ACCUMULATE adds 16600
              // after it.
              drive(DB_IPORT_ACCUMULATE);
            }),
       (IDS{17865, 16600}), "Parameter(s) output_clken "},
      {"ke_213 allows DISABLE_SCANIN at GND", KES_29, with(CDB_MAC_MODE_M27X27, [&] { tie(DB_IPORT_DISABLE_SCANIN, true); }),
       IDS{}, ""},
      {"ke_213 and rk_48 at VCC", KES_29, with(CDB_MAC_MODE_M27X27, [&] { tie(DB_IPORT_DISABLE_SCANIN, false); }),
       (IDS{17857, 17857}),
       "Port(s) DISABLE_SCANIN for DSP block WYSIWYG primitive \"top|c9\" should not be connected when parameter "
       "operation_mode is set to \"m18x18_plus36\" or \"m9x9_sumof4\" or \"m27x27\"."},
      {"ke_224a: an input pipeline register without an input register", KLX_28,
       with(CDB_MAC_MODE_M18X18_SUMOF2, [&] { set(CGA_ENUM_INPUT_PIPELINE_CLKEN, CDB_MAC_CLKEN_0); }), IDS{20082},
       "Input pipeline register for DSP block WYSIWYG primitive \"top|c10\" can only be enabled"},
      {"with the second pipeline register ke_227a instead", KLX_28,
       with(CDB_MAC_MODE_M18X18_SUMOF2,
            [&] {
              set(CGA_ENUM_INPUT_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
              set(CGA_ENUM_SECOND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
            }),
       IDS{20083}, "Second pipeline registers for DSP block WYSIWYG primitive \"top|c11\""},
      {"ke_227a silent with an input register and no output register", KLX_28,
       with(CDB_MAC_MODE_M18X18_SUMOF2,
            [&] {
              set(CGA_ENUM_SECOND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
              set(CGA_ENUM_AX_CLKEN, CDB_MAC_CLKEN_0);
            }),
       IDS{}, ""},
      {"ke_228: a driven ACCUMULATE without its second pipeline register", KLX_28,
       with(CDB_MAC_MODE_M18X18_SUMOF2,
            [&] {
              set(CGA_ENUM_SECOND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
              set(CGA_ENUM_AX_CLKEN, CDB_MAC_CLKEN_0);
              set(CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_0);
              set(CGA_ENUM_INPUT_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
              set(CGA_ENUM_ACCUM_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
              // Every register set above satisfies the other pipeline rules, which leaves
              // accum_2nd_pipeline_clken as the one still missing for a driven ACCUMULATE.
              drive(DB_IPORT_ACCUMULATE);
            }),
       IDS{20089}, "accum_2nd_pipeline_clken for the DSP block WYSIWYG primitive \"top|c13\""},
      {"ke_214 warns of DISABLE_SCANIN at VCC on AY's scan chain", KLX_28,
       [&] {
         // eighteen() does not fit here, as it would connect AY, which has to come from the scan
         // chain in this case.
         mode(CDB_MAC_MODE_M18X18_SUMOF2);
         for (auto [port, width] : {std::pair{DB_IPORT_AX, CGA_UINT_AX_WIDTH}, {DB_IPORT_BX, CGA_UINT_BX_WIDTH},
                                    {DB_IPORT_BY, CGA_UINT_BY_WIDTH}})
           operand(port, width, 18);
         set(CGA_BOOL_AY_USE_SCAN_IN, true);
         set(CGA_UINT_AY_SCAN_IN_WIDTH, 18u);
         // Feeds as many SCANIN bits as ay_scan_in_width declares, 18, so that the warning about
         // DISABLE_SCANIN is the only message.
         fed_from_block(DB_IPORT_SCANIN, DB_OPORT_SCANOUT, 18);
         tie(DB_IPORT_DISABLE_SCANIN, false);
       },
       IDS{20086}, "Warning (20086): The port DISABLE_SCANIN for DSP block WYSIWYG primitive \"top|c14\""},
  });
}

TEST_F(CutMacKeRuleBookCases, RkRulesByFamilyAndMode) {
  check({
      {"rk_2 and rk_27 on family 44", FRE_44,
       [&] {
         eighteen(CDB_MAC_MODE_M18X18_FULL);
         // CX belongs to the third multiplier, which this mode does not have. Connecting it gives
         // 17857, and its nonzero width gives 17865.
         drive(DB_IPORT_CX);
         set(CGA_UINT_CX_WIDTH, 3u);
       },
       (IDS{17857, 17865}), "Port(s) CX, CY, DX,DY, EX, EY, FX and FY "},
      {"rk_46, rk_1 and rk_51: EX and FX registers apart, FX unconnected", KTX_67,
       [&] {
         mode(CDB_MAC_MODE_M9X9_SUMOF6);
         // sumof6() would connect FX too, so the operands are set up by hand. FX keeps a width of
         // 9 and a register without being connected, and its clock enable 1 differs from the 0 of
         // EX, hence three messages.
         for (auto [port, width] : sumof6_operands)
           if (port != DB_IPORT_FX) operand(port, width, 9);
         set(CGA_UINT_FX_WIDTH, 9u);
         for (CGA_BOOL_DATA_ENUM sign : signs) set(sign, true);
         set(CGA_ENUM_EX_CLKEN, CDB_MAC_CLKEN_0);
         set(CGA_ENUM_FX_CLKEN, CDB_MAC_CLKEN_1);
       },
       (IDS{17856, 17873, 17865}), "AX, AY, BX, BY, CX, CY, DX, DY, EX, EY, FX and FY data ports"},
      {"rk_50 on family 42", KGX_42,
       [&] {
         // EY is not connected in this mode, so any clock enable on its register is refused, here
         // number 2.
         eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
         set(CGA_ENUM_EY_CLKEN, CDB_MAC_CLKEN_2);
       },
       IDS{17865}, "Parameter(s) ey_clken "},
      {"rk_48 on family 42 in m27x27", KGX_42,
       [&] {
         m27();
         drive(DB_IPORT_DISABLE_SCANIN);
       },
       IDS{17857},
       "Port(s) DISABLE_SCANIN for DSP block WYSIWYG primitive \"top|c3\" should not be connected when parameter "
       "operation_mode is set to \"\"m18x18_plus36\" or \"m9x9_sumof6\" or \"complex_mult\" or \"m27x27\"\"."},
      {"but not in m9x9_sumof6 there", KGX_42,
       [&] {
         // Same family and same driven port as in the case before; only the mode differs, and
         // nothing is posted.
         sumof6();
         drive(DB_IPORT_DISABLE_SCANIN);
       },
       IDS{}, ""},
      {"rk_67 on family 44, after rk_2 and rk_27 for the third and fourth multipliers", FRE_44,
       [&] {
         // The use of c and d is refused first by the port and width rules, and then the mode
         // itself is reported as impossible on this device.
         mode(CDB_MAC_MODE_M9X9_SUMOF4);
         for (auto [port, width] : sumof6_operands)
           if (port < DB_IPORT_EX) operand(port, width, 8);
       },
       (IDS{17857, 17865, 11944}), "operation_mode of atom \"top|c5\" is invalid."},
      {"complex_mult without its output register: rk_53", KTX_67,
       [&] {
         complex_mult();
         set(CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_NO_REG);
       },
       IDS{22987}, "When \"operation mode is set to \"complex_mult\"\" for DSP block WYSIWYG primitive \"top|c6\""},
      {"complex_mult with a 34-bit result: rk_65", KTX_67,
       [&] {
         // One bit more than the 33 of the legal base, so the limit is tested right at its edge.
         complex_mult();
         set(CGA_UINT_RESULT_A_WIDTH, 34u);
       },
       IDS{17865}, "Parameter(s) result_a_width "},
      {"complex_mult with sclr on family 28: of the rk rules rk_71 alone, after ke_1xx's warning", KLX_28,
       [&] {
         complex_mult();
         set(CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR);
       },
       (IDS{19190, 17865}), "Parameter(s) clear_type "},
      {"complex_mult's unconnected operands and SUB, unsigned, on family 44, after ke_36", FRE_44,
       [&] {
         // Only the mode and the result widths are set. Operands, signs, registers and SUB are all
         // left out, so each of the checks on them has something to report.
         mode(CDB_MAC_MODE_COMPLEX_MULT);
         set(CGA_UINT_RESULT_A_WIDTH, 1u);
         set(CGA_UINT_RESULT_B_WIDTH, 1u);
       },
       (IDS{17865, 22987, 17856, 17865, 17858}), "Port sub "},
      {"complex_mult with the preadder: rk_35 after ke_9 and ke_41", FRE_44,
       [&] {
         // Starts from the complete block, so the three messages follow from the changed source of
         // y alone.
         complex_mult();
         set(CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_PREADDER);
       },
       (IDS{17858, 17865, 17869}), "The preadder feature for DSP block WYSIWYG primitive \"top|c10\" is not supported"},
      {"rk_40: NEGATE at VCC in m18x18_full", KTX_67,
       [&] {
         eighteen(CDB_MAC_MODE_M18X18_FULL);
         // A constant VCC counts as a connection for this rule, while GND in the next case counts
         // as leaving the port unused.
         tie(DB_IPORT_NEGATE, false);
       },
       IDS{17857}, "Port(s) NEGATE "},
      {"at GND it is unused", KTX_67,
       [&] {
         eighteen(CDB_MAC_MODE_M18X18_FULL);
         tie(DB_IPORT_NEGATE, true);
       },
       IDS{}, ""},
      {"rk_39 in m27x27, where SCANOUT may be used", FRE_44,
       [&] {
         // The AY register is on as well, so the objection concerns the scan-out delay and not a
         // register missing for it.
         m27();
         set(CGA_BOOL_DELAY_SCAN_OUT_AY, true);
         set(CGA_ENUM_AY_SCAN_IN_CLKEN, CDB_MAC_CLKEN_0);
       },
       IDS{17865}, "Parameter(s) delay_scan_out_ay and delay_scan_out_by "},
  });
}

TEST_F(CutMacKeRuleBookEnd, SignedOperandWidthsOfSumOfSixRunFrom2To9) {
  // Tests both edges of the range: 1 and 10 are refused, 2 and 9 pass. The ids also give the
  // expected answer, since an empty list means legal.
  for (auto [width, ids] : {std::pair{1u, IDS{17865}}, {2u, IDS{}}, {9u, IDS{}}, {10u, IDS{17865}}}) {
    SCOPED_TRACE(width);
    new_atom("w" + std::to_string(width));
    sumof6(width);
    std::string const output = output_of(ids.empty());
    EXPECT_EQ(message_ids(output), ids) << output;
    if (!ids.empty()) {
      EXPECT_NE(output.find("Parameter(s) ax_width for DSP block WYSIWYG primitive \"top|w" + std::to_string(width) +
                            "\" must be between 2 and 9 when parameter operation_mode is set to \"m9x9_sumof6\" and "
                            "signed_max is set to \"true\"."),
                std::string::npos)
          << output;
    }
  }
  set(CGA_BOOL_SIGNED_MAX, false);
  set(CGA_BOOL_SIGNED_MBX, false);
  // The block is still the last one of the loop, with ax_width at 10. Clearing both flags keeps
  // signed_mbx equal to signed_max, so rk_29 stays silent, and the single 17865 left is rk_70's.
  EXPECT_EQ(ids_of(false), IDS{17865}) << "an unsigned operand has no width rule; rk_70 remains";
}

TEST_F(CutMacKeRuleBookEnd, Family29CannotImplementSumOfSixWhateverTheKeys) {
  on(KES_29);
  sumof6();
  // The switches have to stay alive until the check has run, so they are collected here instead of
  // ending with each turn of the loop.
  std::vector<std::unique_ptr<CFG_TEST_VALUE>> skips;
  for (int rule = 1; rule <= 73; ++rule)
    skips.push_back(std::make_unique<CFG_TEST_VALUE>("cut_skip_legality_dsp_leg_rk_" + std::to_string(rule), "on"));
  std::string const output = output_of(false);
  // Turning off rk_1 to rk_73 does not remove 11944, so that error is not tied to a key of an rk
  // rule. The three ids before it come from ke rules, which these keys do not touch.
  EXPECT_EQ(message_ids(output), (IDS{17857, 17865, 17865, 11944})) << "after ke_23, ke_67 and ke_70" << output;
  EXPECT_NE(output.find("Error (11944): operation_mode of atom \"top|m\" is invalid. Can't implement the selected "
                        "mode with selected device.\n"),
            std::string::npos)
      << output;
}

}  // namespace
