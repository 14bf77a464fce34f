// The Kestramo DSP rule book, its first rules: data ports, width parameters, operand
// widths, the bottom result, signedness, pre-adder and coefficient use, gated by the
// current device's family and the operation mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cfg_test_value.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_msg_util.h"
#include "ke_rule_book_fixture.h"
#include "netlist_builder.h"

namespace {

using basic_mac_fixture::BASIC_MAC_NETLIST;
using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;
using namespace ke_rule_book_fixture;

// The text with NAME replaced by the instance path.
std::string named(std::string text, std::string const& name) {
  // Only the first NAME is replaced, and a text without one comes back unchanged, so the message
  // fragments in the case tables may name the atom or not. The 4 is the length of "NAME".
  if (std::size_t const at = text.find("NAME"); at != std::string::npos) text.replace(at, 4, name);
  return text;
}

// One DSP block of the Kestramo families, "top|m", checked by a book the factory made
// for family 29 whatever the current device is.
class CutMacKeRuleBook : public KE_RULE_BOOK_TEST {
 protected:
  CutMacKeRuleBook() : KE_RULE_BOOK_TEST(KES_29) {}

  // Gives RESULTB a reader, which is what makes the output, and with it the bottom multiplier,
  // count as used. It acts on the current atom, so it has to follow new_atom.
  void feed_resultb() {
    CDB_ATOM_NODE* load = builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "load");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_RESULTB), NETLIST_BUILDER::in(load, DB_DATA_A));
  }
  // The order is X then Y of the top multiplier, then X then Y of the bottom one. The four
  // parameters share one type, so a swapped pair would still compile.
  void sources(CDB_MAC_OP_SRC_ENUM max, CDB_MAC_OP_SRC_ENUM may, CDB_MAC_OP_SRC_ENUM mbx, CDB_MAC_OP_SRC_ENUM mby) {
    set(CGA_ENUM_OPERAND_SOURCE_MAX, max);
    set(CGA_ENUM_OPERAND_SOURCE_MAY, may);
    set(CGA_ENUM_OPERAND_SOURCE_MBX, mbx);
    set(CGA_ENUM_OPERAND_SOURCE_MBY, mby);
  }

  // The mode, with the systolic and output registers that "m18x18_systolic" needs.
  void set_mode(CDB_MAC_MODE_ENUM mode) {
    set(CGA_ENUM_OPERATION_MODE, mode);
    // The other modes leave both enables as they are. Changing an atom from "m18x18_systolic" to
    // another mode through here would therefore keep its registers on.
    if (mode != CDB_MAC_MODE_M18X18_SYSTOLIC) return;
    set(CGA_ENUM_INPUT_SYSTOLIC_CLKEN, CDB_MAC_CLKEN_0);
    set(CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_0);
  }

  // An atom that breaks none of these rules in the mode: every operand from its input,
  // unsigned, with the ports the mode uses connected at their parameter widths.
  void clean(CDB_MAC_MODE_ENUM mode) {
    // This only sets and connects, and undoes nothing that an earlier call put on the atom. That
    // is why the loops below call new_atom before it.
    set_mode(mode);
    sources(CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT);
    switch (mode) {
      // This mode and "m27x27" use the top multiplier alone, so the bottom ports stay unconnected
      // here.
      case CDB_MAC_MODE_M18X18_FULL:
        top(18);
        break;
      // BX is connected without BY: the mode takes an 18-bit BX beside the top product, not a
      // second pair of operands.
      case CDB_MAC_MODE_M18X18_PLUS36:
        top(18);
        operand(DB_IPORT_BX, CGA_UINT_BX_WIDTH, 18);
        break;
      case CDB_MAC_MODE_M27X27:
        top(27);
        break;
      // Eight bits rather than nine, because the operands are unsigned here: on family 29 an
      // unsigned cx_width of 9 is reported as 17865, while a signed one passes.
      case CDB_MAC_MODE_M9X9_SUMOF4:
        top(8);
        bottom(8);
        // Pairs each port with its own width parameter, so that the connected bits and the
        // declared width agree. A mismatch would be reported as 17861.
        for (auto [port, width] : {std::pair{DB_IPORT_CX, CGA_UINT_CX_WIDTH}, {DB_IPORT_CY, CGA_UINT_CY_WIDTH},
                                   {DB_IPORT_DX, CGA_UINT_DX_WIDTH}, {DB_IPORT_DY, CGA_UINT_DY_WIDTH}})
          operand(port, width, 8);
        break;
      // Covers "m18x18_sumof2" and "m18x18_systolic", and also the modes that the tests use on
      // family 28, with both multipliers at 18 bits.
      default:
        top(18);
        bottom(18);
    }
  }
  // Both multipliers on their coefficients, the Y operands from the inputs.
  void coefficients(CDB_MAC_MODE_ENUM mode) {
    // AX and BX stay unconnected on purpose. Connecting BX while its operand comes from the
    // coefficients is a violation, which the rule order test uses.
    set_mode(mode);
    sources(CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_INPUT);
    operand(DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH, 18);
    operand(DB_IPORT_BY, CGA_UINT_BY_WIDTH, 18);
    // The select ports pick the coefficient, so a multiplier that runs on coefficients needs its
    // own one connected.
    drive(DB_IPORT_COEFSELA);
    drive(DB_IPORT_COEFSELB);
  }
  // The width of AY is declared by ay_scan_in_width, the same parameter that describes the operand
  // when it comes from the scan chain.
  void top(unsigned width) {
    operand(DB_IPORT_AX, CGA_UINT_AX_WIDTH, width);
    operand(DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH, width);
  }
  void bottom(unsigned width) {
    operand(DB_IPORT_BX, CGA_UINT_BX_WIDTH, width);
    operand(DB_IPORT_BY, CGA_UINT_BY_WIDTH, width);
  }

  // Read at the moment of the check, since new_atom changes the current atom and its path from
  // case to case.
  std::string atom_path() const { return cut_mac_atom_name(atom); }
};

// The baseline for the other tests: they start from clean and change one thing, so an expected
// message can be put down to that change only while this test passes.
TEST_F(CutMacKeRuleBook, CleanAtomsOfEveryModePassSilently) {
  for (CDB_MAC_MODE_ENUM mode : {CDB_MAC_MODE_M18X18_FULL, CDB_MAC_MODE_M18X18_PLUS36, CDB_MAC_MODE_M18X18_SYSTOLIC,
                                 CDB_MAC_MODE_M18X18_SUMOF2, CDB_MAC_MODE_M27X27, CDB_MAC_MODE_M9X9_SUMOF4}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    // A fresh atom for each mode, because ports connected for one mode may be forbidden in the
    // next. The mode's number keeps the names distinct.
    new_atom("m" + std::to_string(mode));
    clean(mode);
    // The argument is the expected verdict, true for a legal atom. A legal atom can still give
    // warnings, so the empty text is checked as well.
    EXPECT_EQ(output_of(true), "");
  }
}

TEST_F(CutMacKeRuleBook, FourMultiplierPortsFollowTheCurrentDevicesFamily) {
  clean(CDB_MAC_MODE_M18X18_SUMOF2);
  // One of the four ports is enough to break the rule, and the message still names CX, CY, DX and
  // DY together.
  drive(DB_IPORT_CX);
  std::string const output = output_of(false);
  EXPECT_EQ(message_ids(output), IDS{17857});
  EXPECT_NE(output.find("Port(s) CX, CY, DX and DY for DSP block WYSIWYG primitive \"top|m\" should not be connected "
                        "when parameter operation_mode is set to \"m18x18_full\" or \"m18x18_sumof2\" or \"m27x27\" or "
                        "\"m18x18_systolic\" or \"m18x18_plus36\"."),
            std::string::npos)
      << output;
  // The atom and the book stay the same and only the current device changes, so the silence shows
  // that the rule asks for the device's family when it runs, not when the book is made.
  for (char const* part : {KLX_28, KGX_42}) {
    SCOPED_TRACE(part);
    on(part);
    EXPECT_EQ(output_of(true), "") << "the rule is family 29's; the book was made for family 29";
  }
}

TEST_F(CutMacKeRuleBook, ViolationsOfDifferentGroupsReportInRuleOrder) {
  coefficients(CDB_MAC_MODE_M18X18_SUMOF2);
  ASSERT_EQ(output_of(true), "") << "both multipliers on coefficients";
  // Two independent violations: BX is connected although its operand comes from the coefficients,
  // and result_b_width is 3 although RESULTB is unconnected.
  drive(DB_IPORT_BX);
  set(CGA_UINT_RESULT_B_WIDTH, 3u);
  std::string const output = output_of(false);
  EXPECT_EQ(message_ids(output), (IDS{17857, 17865}));
  // Compares positions in the output, so it pins the order of the texts as well as that of the
  // identifiers above.
  EXPECT_LT(output.find("Port(s) BX "), output.find("Parameter(s) result_b_width ")) << output;
}

TEST_F(CutMacKeRuleBook, CoefficientsInPlus36AreFamily29sAndTheirKeySilencesOnlyThatRule) {
  set(CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_PLUS36);
  // Only the top X operand comes from a coefficient. AX is left unconnected, which gives the 17856
  // that stays in every result below.
  sources(CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT);
  operand(DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH, 18);
  operand(DB_IPORT_BX, CGA_UINT_BX_WIDTH, 18);
  drive(DB_IPORT_COEFSELA);
  std::string const all = output_of(false);
  EXPECT_EQ(message_ids(all), (IDS{17856, 17869})) << "ke_2 wants AX whatever the source";
  EXPECT_NE(all.find("The coefficient feature for DSP block WYSIWYG primitive \"top|m\" is not supported when "
                     "parameter operation_mode is set to m18x18_plus36\" or \"m9x9_sumof4."),
            std::string::npos)
      << all;
  {
    // The key is on for this inner block only, so the check on family 42 further down runs without
    // it.
    CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_ke_83", "on");
    std::string const skipped = output_of(false);
    EXPECT_EQ(message_ids(skipped), IDS{17856});
    // 17856 comes first in the full output, so with 17869 silenced the remaining text must be an
    // exact prefix of it.
    EXPECT_EQ(skipped, all.substr(0, skipped.size())) << "the other message is unchanged";
  }
  // The key is no longer on, so here it is the family that removes 17869.
  on(KGX_42);
  EXPECT_EQ(ids_of(false), IDS{17856});
}

TEST_F(CutMacKeRuleBook, IdleBottomCoefficientOnlyWarnsInEitherPostingMode) {
  // This mode leaves the bottom multiplier idle, so a coefficient source for BX has no effect on a
  // product and earns a warning, not an error.
  clean(CDB_MAC_MODE_M18X18_FULL);
  set(CGA_ENUM_OPERAND_SOURCE_MBX, CDB_MAC_OP_SRC_COEF);
  // The verdict is still legal although a message is posted: 20651 does not make the atom illegal.
  std::string const output = output_of(true);
  EXPECT_EQ(message_ids(output), IDS{20651});
  EXPECT_NE(output.find("Parameter(s) operand_source_mbx for DSP block WYSIWYG primitive \"top|m\" must be set to "
                        "\"input\" when the bottom multiplier is not used."),
            std::string::npos)
      << output;
  // This mode holds back errors but not warnings, so the same 20651 is expected again.
  util->get_basic_util()->set_dont_post_error_messages(true);
  EXPECT_EQ(ids_of(true), IDS{20651});
  // A used RESULTB makes the bottom multiplier count as used, and the coefficient source becomes
  // an error. The verdict turns false while the posted list is empty, so a caller in this mode has
  // to look at the verdict.
  feed_resultb();
  EXPECT_EQ(ids_of(false), IDS{}) << "with RESULTB used the errors go to the debug log only";
}

TEST_F(CutMacKeRuleBook, GatesOfModeFamilyAndIdleMultipliers) {
  // The change runs on an atom that clean has prepared for the mode. MODE_0 marks a case that
  // skips clean and builds its atom itself.
  struct CASE {
    char const* what;
    CDB_MAC_MODE_ENUM mode;
    std::function<void()> change;
    IDS ids;
    char const* names;  // what the first message names
  } const cases[] = {
      {"m27x27 forbids COEFSELB by ke_18, not ke_5", CDB_MAC_MODE_M27X27, [&] { drive(DB_IPORT_COEFSELB); },
       IDS{17857}, "Port(s) COEFSELB "},
      {"complex_mult may use RESULTB", CDB_MAC_MODE_COMPLEX_MULT,
       [&] {
         // The change switches the device too. The loop sets family 29 again before the next case,
         // so this does not leak.
         on(KLX_28);
         feed_resultb();
         set(CGA_UINT_RESULT_B_WIDTH, 36u);
       },
       IDS{}, ""},
      {"m9x9_sumof6 may not", CDB_MAC_MODE_M9X9_SUMOF6,
       [&] {
         // The same device, connection and width as in the case above, so the two messages come
         // from the mode alone: one for the port and one for its width parameter.
         on(KLX_28);
         feed_resultb();
         set(CGA_UINT_RESULT_B_WIDTH, 36u);
       },
       (IDS{17857, 17865}), "Port(s) RESULTB "},
      {"family 29: an unsigned 9-bit operand of m9x9_sumof4", CDB_MAC_MODE_M9X9_SUMOF4,
       [&] { set(CGA_UINT_CX_WIDTH, 9u); }, IDS{17865}, "Parameter(s) cx_width "},
      {"a signed one may be 9 bits", CDB_MAC_MODE_M9X9_SUMOF4,
       [&] {
         set(CGA_UINT_CX_WIDTH, 9u);
         set(CGA_BOOL_SIGNED_MCX, true);
         set(CGA_BOOL_SIGNED_MDX, true);
       },
       IDS{}, ""},
      {"family 29: the third multiplier's width outside m9x9_sumof4", CDB_MAC_MODE_M18X18_FULL,
       [&] { set(CGA_UINT_DY_WIDTH, 1u); }, IDS{17865}, "Parameter(s) cx_width, cy_width, dx_width and dy_width "},
      {"family 28 has no m9x9_sumof4 width rules", CDB_MAC_MODE_M9X9_SUMOF4,
       [&] {
         // clean connected 8 bits of AX, so a declared width of 20 disagrees with the port and
         // gives 17861. The missing 17865 is the point of the case: family 28 does not limit the
         // parameter itself in this mode.
         on(KLX_28);
         set(CGA_UINT_AX_WIDTH, 20u);
       },
       IDS{17861}, "The width of port AX "},
      {"only the bottom multiplier of m18x18_full", CDB_MAC_MODE_MODE_0,
       [&] {
         set(CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL);
         // Starts from a bare atom because clean would connect AX and AY, and the case needs a
         // used bottom multiplier beside an idle top one.
         bottom(18);
         feed_resultb();
       },
       (IDS{18311, 17856, 17865}), "The bottom multiplier cannot be used"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come first in each round, since some changes move to family 28.
    on(KES_29);
    // The distance from the start of the table is the case's index, giving the names c0, c1 and so
    // on.
    new_atom("c" + std::to_string(&c - cases));
    if (c.mode != CDB_MAC_MODE_MODE_0) clean(c.mode);
    // Repeats what clean did, and supplies the operand sources for the case that skipped clean.
    sources(CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT);
    c.change();
    // No case in this table expects a mere warning, so an empty list of identifiers also means a
    // legal atom.
    std::string const output = output_of(c.ids.empty());
    EXPECT_EQ(message_ids(output), c.ids) << output;
    if (!c.ids.empty()) {
      EXPECT_NE(output.find(c.names), std::string::npos) << output;
    }
  }
}

TEST_F(CutMacKeRuleBook, PreadderSubtractionOfUnsignedDataIsPostedOnceAndOnlyTheBottomOneHasAKey) {
  // These three keys stay on for the whole test, so a 12401 seen below is one that they do not
  // silence.
  CFG_TEST_VALUE const ke_79("cut_skip_legality_dsp_leg_ke_79", "on");
  CFG_TEST_VALUE const ke_81("cut_skip_legality_dsp_leg_ke_81", "on");
  CFG_TEST_VALUE const ke_82("cut_skip_legality_dsp_leg_ke_82", "on");
  clean(CDB_MAC_MODE_M18X18_SUMOF2);
  set(CGA_BOOL_PREADDER_SUBTRACT_B, true);
  EXPECT_EQ(ids_of(false), IDS{12401}) << "ke_80";
  {
    // With the ke_80 key on, the bottom subtraction alone passes. Turning on the top one as well
    // brings 12401 back, which shows that this key does not reach the top pre-adder.
    CFG_TEST_VALUE const ke_80("cut_skip_legality_dsp_leg_ke_80", "on");
    EXPECT_EQ(ids_of(true), IDS{});
    set(CGA_BOOL_PREADDER_SUBTRACT_A, true);
    std::string const output = output_of(false);
    EXPECT_EQ(message_ids(output), IDS{12401}) << "the top one has no key";
    EXPECT_NE(output.find("does not support preadder subtraction with unsigned datain in Veltrona 20 device family."),
              std::string::npos)
        << output;
  }
  // The ke_80 key is off again and both pre-adders subtract unsigned data, yet one message is
  // expected instead of two.
  EXPECT_EQ(ids_of(false), IDS{12401}) << "and ke_80 stays silent after it";
}

TEST_F(CutMacKeRuleBook, BottomCoefficientsOfUnsignedNegatedProductsHave17Bits) {
  // Builds a new atom with one negative coefficient and one at the limit: 0x1FFFF is 131071, the
  // largest value of 17 bits. NEGATE stays unconnected, so the caller chooses its state. A failed
  // ASSERT inside leaves only the lambda, not the test.
  auto const block = [&](char const* name) {
    new_atom(name);
    coefficients(CDB_MAC_MODE_M18X18_SYSTOLIC);
    ASSERT_TRUE(cut_get_cga()->set_int_data(atom, CGA_INT_COEF_B_0, -1));
    ASSERT_TRUE(cut_get_cga()->set_int_data(atom, CGA_INT_COEF_B_1, 0x1FFFF));
  };
  block("unused");
  EXPECT_EQ(ids_of(true), IDS{}) << "NEGATE not connected";
  block("gnd");
  // The last argument selects the constant, true for GND and false for VCC. A grounded NEGATE
  // cannot negate, so it counts as not used.
  BASIC_MAC_NETLIST::tie(atom, DB_IPORT_NEGATE, true);
  EXPECT_EQ(ids_of(true), IDS{}) << "NEGATE tied to GND";
  block("used");
  drive(DB_IPORT_NEGATE);
  std::string const output = output_of(false);
  // Only coef_b_0, set to -1, is reported. coef_b_1 is exactly at the limit and passes.
  EXPECT_EQ(message_ids(output), IDS{17865}) << "a negative coefficient counts as a large one";
  EXPECT_NE(output.find("Parameter(s) coef_b_0 "), std::string::npos) << output;
  // 0x20000 is 131072, one above the limit, so 18 bits are needed. coef_b_0 is still -1, hence one
  // message for each of the two coefficients.
  ASSERT_TRUE(cut_get_cga()->set_int_data(atom, CGA_INT_COEF_B_1, 0x20000));
  EXPECT_EQ(ids_of(false), (IDS{17865, 17865}));
}

TEST_F(CutMacKeRuleBook, CoefficientsOfAnOperandFromItsPortMustBeZero) {
  clean(CDB_MAC_MODE_M18X18_FULL);
  // The top X operand comes from AX here, so a coefficient value would have no effect and any
  // value other than zero is reported.
  ASSERT_TRUE(cut_get_cga()->set_int_data(atom, CGA_INT_COEF_A_4, 3));
  std::string const output = output_of(false);
  EXPECT_EQ(message_ids(output), IDS{17865});
  EXPECT_NE(output.find("Parameter(s) coef_a_4 for DSP block WYSIWYG primitive \"top|m\" must be operand_source_max "
                        "when input."),
            std::string::npos)
      << output;
  // Back to zero, so that the next check sees just the two coefficients set below.
  ASSERT_TRUE(cut_get_cga()->set_int_data(atom, CGA_INT_COEF_A_4, 0));
  ASSERT_TRUE(cut_get_cga()->set_int_data(atom, CGA_INT_COEF_A_2, 5));
  // A negative value breaks the rule like a positive one, since the test is against zero and not
  // against a range.
  ASSERT_TRUE(cut_get_cga()->set_int_data(atom, CGA_INT_COEF_B_7, -3));
  std::string const two = output_of(false);
  EXPECT_EQ(message_ids(two), (IDS{17865, 17865}));
  // Coefficients of the top multiplier are reported before those of the bottom one, whatever their
  // index.
  EXPECT_LT(two.find("coef_a_2 "), two.find("coef_b_7 ")) << two;
  EXPECT_NE(two.find("coef_b_7 for DSP block WYSIWYG primitive \"top|m\" must be operand_source_mbx when input."),
            std::string::npos)
      << two;
  {
    // One of the two messages goes and the other stays, so silencing a coefficient does not hide
    // its neighbours.
    CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_ke_118", "on");
    EXPECT_EQ(ids_of(false), IDS{17865}) << "each coefficient has its own key";
  }
  // The counterpart on a new atom: with both X operands taken from the coefficients, values other
  // than zero are what the block needs. The first and last coefficient of both multipliers are
  // tried.
  new_atom("coef");
  coefficients(CDB_MAC_MODE_M18X18_SUMOF2);
  for (CGA_INT_DATA_ENUM coefficient : {CGA_INT_COEF_A_0, CGA_INT_COEF_A_7, CGA_INT_COEF_B_0, CGA_INT_COEF_B_7})
    ASSERT_TRUE(cut_get_cga()->set_int_data(atom, coefficient, 7));
  EXPECT_EQ(ids_of(true), IDS{}) << "operands from the coefficients";
}

TEST_F(CutMacKeRuleBook, CoefficientRangesOfUnsignedNegatedProducts) {
  struct CASE {
    char const* what;
    CDB_MAC_MODE_ENUM mode;
    CGA_INT_DATA_ENUM coefficient;
    // The values sit on both sides of each limit: 0x1FFFF is the largest of 17 bits and 0x20000
    // the next value, while 0x3FFFFFF is the largest of 26 bits and 0x4000000, two to the power
    // 26, the next value.
    int value;
    // False means that NEGATE is driven by logic, so the product may be negated and the range
    // applies. True ties it to GND, and then even -5 passes.
    bool negate_gnd;
    char const* names;  // the message's start, or null for none
  } const cases[] = {
      {"a negative bottom coefficient", CDB_MAC_MODE_M18X18_SYSTOLIC, CGA_INT_COEF_B_5, -5, false,
       "Parameter(s) coef_b_5 for DSP block WYSIWYG primitive \"NAME\" must be unsigned and at most 17 bits wide "
       "when signed_mbx is set to \"false\" and port negate is used."},
      {"NEGATE tied to GND", CDB_MAC_MODE_M18X18_SYSTOLIC, CGA_INT_COEF_B_5, -5, true, nullptr},
      {"17 bits", CDB_MAC_MODE_M18X18_SUMOF2, CGA_INT_COEF_B_4, 0x1FFFF, false, nullptr},
      {"18 bits", CDB_MAC_MODE_M18X18_SUMOF2, CGA_INT_COEF_B_4, 0x20000, false, "Parameter(s) coef_b_4 "},
      {"27 bits of the top coefficient in m27x27", CDB_MAC_MODE_M27X27, CGA_INT_COEF_A_0, 0x4000000, false,
       "Parameter(s) coef_a_0 for DSP block WYSIWYG primitive \"NAME\" must be unsigned and at most 26 bits wide "
       "when operation_mode is set to \"m27x27\", signed_max is set to \"false\" and port negate is used."},
      {"26 bits", CDB_MAC_MODE_M27X27, CGA_INT_COEF_A_7, 0x3FFFFFF, false, nullptr},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    new_atom("c" + std::to_string(&c - cases));
    if (c.mode == CDB_MAC_MODE_M27X27) {
      set(CGA_ENUM_OPERATION_MODE, c.mode);
      // Set up by hand because coefficients() would connect COEFSELB, which this mode forbids, and
      // give AY 18 bits instead of 27. The extra messages would hide the range check.
      sources(CDB_MAC_OP_SRC_COEF, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT);
      operand(DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH, 27);
      drive(DB_IPORT_COEFSELA);
    } else {
      coefficients(c.mode);
    }
    c.negate_gnd ? BASIC_MAC_NETLIST::tie(atom, DB_IPORT_NEGATE, true) : drive(DB_IPORT_NEGATE);
    ASSERT_TRUE(cut_get_cga()->set_int_data(atom, c.coefficient, c.value));
    // A null text means that no message is expected, so it also gives the verdict.
    std::string const output = output_of(!c.names);
    EXPECT_EQ(message_ids(output), c.names ? IDS{17865} : IDS{}) << output;
    if (c.names) {
      EXPECT_NE(output.find(named(c.names, atom_path())), std::string::npos) << output;
    }
  }
}

// The control ports, the clear port and the register enables, on a clean "m18x18_sumof2"
// block (or the case's mode) of the case's device.
TEST_F(CutMacKeRuleBook, ControlClearAndRegisterEnableRules) {
  // Connects one chosen bit of a port, which the CLR cases need because CLR[0] and CLR[1] have
  // rules of their own. One logic cell is made on first use and then shared. The lambdas read the
  // current atom when called, so they work on the atom that the loop has just made.
  auto const bit = [&](DB_INPUT_PORT_TYPE port, unsigned short index) {
    if (!logic) logic = builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "logic");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(logic, DB_DATA_OUT), NETLIST_BUILDER::in(atom, port, index));
  };
  auto const tie = [&](DB_INPUT_PORT_TYPE port, bool gnd) { BASIC_MAC_NETLIST::tie(atom, port, gnd); };
  // Sets the clear type without connecting CLR. That alone earns the warning 19190, so most cases
  // go on to connect or tie a bit.
  auto const sclr = [&] { set(CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR); };
  // Drives the four dynamic control ports so that their input registers may be enabled: a register
  // enable on an unconnected SUB, for example, would add a 17865 to the expected list.
  auto const control_ports = [&] {
    for (DB_INPUT_PORT_TYPE port : {DB_IPORT_SUB, DB_IPORT_NEGATE, DB_IPORT_ACCUMULATE, DB_IPORT_LOADCONST})
      drive(port);
    set(CGA_BOOL_SIGNED_MBX, true);  // a negated unsigned BX is 17 bits at most
    set(CGA_ENUM_OUTPUT_CLKEN, 1);  // a driven ACCUMULATE needs the output register
  };
  struct CASE {
    char const* what;
    char const* part;
    CDB_MAC_MODE_ENUM mode;
    std::function<void()> change;
    IDS ids;
    // Kept apart from the identifiers, since several cases here post a warning on an atom that is
    // still legal.
    bool legal;
    // An empty text is found in any output, so such a case checks the identifiers and the verdict
    // alone.
    char const* names;  // in the output
  } const cases[] = {
      {"m18x18_full, ACCUMULATE tied to GND", KES_29, CDB_MAC_MODE_M18X18_FULL,
       [&] { tie(DB_IPORT_ACCUMULATE, true); }, IDS{}, true, ""},
      {"m18x18_full, ACCUMULATE driven", KES_29, CDB_MAC_MODE_M18X18_FULL, [&] { drive(DB_IPORT_ACCUMULATE); },
       IDS{17857}, false, "Port(s) ACCUMULATE "},
      {"double accumulation without ACCUMULATE", KES_29, CDB_MAC_MODE_M27X27,
       [&] { set(CGA_BOOL_ENABLE_DOUBLE_ACCUM, true); }, IDS{17865}, false,
       "enable_double_accum for DSP block WYSIWYG primitive \"NAME\" must be false when port ACCUMULATE is "
       "unconnected or is ground."},
      {"load_const_value 63", KES_29, CDB_MAC_MODE_M18X18_SUMOF2, [&] { set(CGA_UINT_LOAD_CONST_VALUE, 63u); }, IDS{},
       true, ""},
      {"load_const_value 64", KES_29, CDB_MAC_MODE_M18X18_SUMOF2, [&] { set(CGA_UINT_LOAD_CONST_VALUE, 64u); },
       IDS{17865}, false, "must be between 0 and 63 when using the load constant feature."},
      {"family 29, m9x9_sumof4, NEGATE driven", KES_29, CDB_MAC_MODE_M9X9_SUMOF4, [&] { drive(DB_IPORT_NEGATE); },
       IDS{17857}, false, "operation_mode is set to \"m18x18_full\" or \"m9x9_sumof4\"."},
      {"family 42 may negate there", KGX_42, CDB_MAC_MODE_M9X9_SUMOF4, [&] { drive(DB_IPORT_NEGATE); }, IDS{}, true,
       ""},
      {"CLR driven, clear_type none", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         // The enabled AX register rules out a complaint about CLR[0] without input registers, so
         // clear_type is the one thing left to report.
         drive(DB_IPORT_CLEAR);
         set(CGA_ENUM_AX_CLKEN, 1);
       },
       IDS{17865}, false, "Parameter(s) clear_type "},
      {"sclr with CLR unconnected warns only", KES_29, CDB_MAC_MODE_M18X18_SUMOF2, sclr, IDS{19190}, true,
       "DSP block WYSIWYG primitive \"NAME\" has clear type not set as none but the clear port is either "
       "disconnected or connected to ground."},
      {"sclr with CLR[1] tied to GND and CLR[0] unconnected", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         sclr();
         // Grounding one bit is enough: 19190 is expected with both bits unconnected, as in the
         // case above, but not here.
         NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1)->set_gnd();
       },
       IDS{}, true, ""},
      {"CLR tied to VCC warns, whatever its registers", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         sclr();
         // The false means VCC. The result is a warning, so the verdict stays legal.
         tie(DB_IPORT_CLEAR, false);
         set(CGA_ENUM_AX_CLKEN, 1);
       },
       IDS{17903}, true, "Port CLR for DSP block WYSIWYG primitive \"NAME\" is connected to VCC"},
      {"family 29, CLR[0] driven, only ex_clken set (and rk_49 for the unconnected EX)", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         sclr();
         // On family 29 the EX register does not count as an input register, so CLR[0] has nothing
         // to clear and gives 18531. The 17865 is for enabling a register on the unconnected EX.
         bit(DB_IPORT_CLEAR, 0);
         set(CGA_ENUM_EX_CLKEN, 1);
       },
       (IDS{18531, 17865}), false,
       "The CLR[0] port for DSP block WYSIWYG primitive \"NAME\" should be GND when none of the input registers "
       "are enabled."},
      {"family 44 registers EX at the input: only rk_49 for the unconnected EX", FRE_44, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         sclr();
         // The same settings as for family 29 above. 18531 disappears because EX counts as an
         // input register here.
         bit(DB_IPORT_CLEAR, 0);
         set(CGA_ENUM_EX_CLKEN, 1);
       },
       IDS{17865}, false, "Parameter(s) ex_clken "},
      {"family 29, CLR[1] driven, a systolic register only", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         sclr();
         // CLR[1] needs a register other than a systolic one on family 29, so this enable does not
         // satisfy it.
         bit(DB_IPORT_CLEAR, 1);
         set(CGA_ENUM_NEGATE_SYSTOLIC_REG, 1);
       },
       IDS{18531}, false, "The CLR[1] port "},
      {"family 67 counts the systolic registers", KTX_67, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         sclr();
         bit(DB_IPORT_CLEAR, 1);
         set(CGA_ENUM_NEGATE_SYSTOLIC_REG, 1);
       },
       IDS{}, true, ""},
      {"family 44 has no CLR[1] rule", FRE_44, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         sclr();
         // No register is enabled at all, which family 29 would report, so the silence shows that
         // the rule is absent.
         bit(DB_IPORT_CLEAR, 1);
       },
       IDS{}, true, ""},
      {"load_const_clken and accumulate_clken differ", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         control_ports();
         set(CGA_ENUM_LOAD_CONST_CLKEN, 1);
         set(CGA_ENUM_ACCUMULATE_CLKEN, 2);
       },
       IDS{17904}, false, "The dynamic control signals input register clocks"},
      {"negate_clken and sub_clken differ", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         control_ports();
         set(CGA_ENUM_NEGATE_CLKEN, 1);
         set(CGA_ENUM_SUB_CLKEN, 2);
       },
       IDS{17904}, false, ""},
      {"and accumulate_clken equals negate_clken", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         // The case above with accumulate_clken added, which brings a second 17904.
         control_ports();
         set(CGA_ENUM_NEGATE_CLKEN, 1);
         set(CGA_ENUM_SUB_CLKEN, 2);
         set(CGA_ENUM_ACCUMULATE_CLKEN, 1);
       },
       (IDS{17904, 17904}), false, ""},
      {"m9x9_sumof4 lets negate_clken and sub_clken differ", KGX_42, CDB_MAC_MODE_M9X9_SUMOF4,
       [&] {
         // Uses family 42 because family 29 forbids a driven NEGATE in this mode, and its 17857
         // would get in the way.
         control_ports();
         set(CGA_ENUM_NEGATE_CLKEN, 1);
         set(CGA_ENUM_SUB_CLKEN, 2);
       },
       IDS{}, true, ""},
      {"SUB tied to VCC and registered", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         // A constant SUB needs no register, but it is connected, so this is a warning. The next
         // case leaves SUB unconnected and the same enable becomes an error.
         tie(DB_IPORT_SUB, false);
         set(CGA_ENUM_SUB_CLKEN, 1);
       },
       IDS{20085}, true,
       "The parameter \"sub_clken\" of DSP block WYSIWYG primitive \"NAME\" should be set to \"no_reg\" when port "
       "SUB is a constant value or disconnected."},
      {"SUB unconnected and registered", KES_29, CDB_MAC_MODE_M18X18_SUMOF2, [&] { set(CGA_ENUM_SUB_CLKEN, 1); },
       IDS{17865}, false, "Parameter(s) sub_clken for DSP block WYSIWYG primitive \"NAME\" must be no_reg when SUB "
                          "is not connected."},
      {"m27x27 may register COEFSELB", KES_29, CDB_MAC_MODE_M27X27,
       [&] {
         // The port itself is forbidden in this mode, but its register enable adds no message of
         // its own.
         drive(DB_IPORT_COEFSELB);
         set(CGA_ENUM_COEF_SEL_B_CLKEN, 1);
       },
       IDS{17857}, false, "Port(s) COEFSELB "},
      {"bx_clken with BX unconnected", KES_29, CDB_MAC_MODE_M18X18_FULL, [&] { set(CGA_ENUM_BX_CLKEN, 1); },
       IDS{17865}, false, "must be no_reg when BX is not connected."},
      {"family 67 does not check BX's enable", KTX_67, CDB_MAC_MODE_M18X18_FULL, [&] { set(CGA_ENUM_BX_CLKEN, 1); },
       IDS{}, true, ""},
      {"by_clken with BY from the scan chain", KES_29, CDB_MAC_MODE_M18X18_FULL,
       [&] {
         set(CGA_BOOL_BY_USE_SCAN_IN, true);
         set(CGA_ENUM_BY_CLKEN, 1);
       },
       IDS{}, true, ""},
      {"ay_scan_in_clken with AY from the scan chain", KES_29, CDB_MAC_MODE_M18X18_FULL,
       [&] {
         // The operand now comes from SCANIN, so the 18 bits of AY that clean connected are taken
         // off first.
         for (unsigned short b = 0; b < 18; ++b) NETLIST_BUILDER::in(atom, DB_IPORT_AY, b)->disconnect_from_source();
         set(CGA_BOOL_AY_USE_SCAN_IN, true);
         set(CGA_UINT_AY_SCAN_IN_WIDTH, 1u);
         set(CGA_ENUM_AY_SCAN_IN_CLKEN, 1);
         // SCANIN is driven by a logic cell instead of another block's SCANOUT, hence 17883. The
         // enable of AY gives no message although AY is unconnected, which is what the case is
         // about.
         drive(DB_IPORT_SCANIN);
       },
       IDS{17883}, false, "port SCANIN "},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    on(c.part);
    new_atom("c" + std::to_string(&c - cases));
    // The change has to come after clean, which would otherwise overwrite the mode and operand
    // sources or reconnect ports that the change took off.
    clean(c.mode);
    c.change();
    std::string const output = output_of(c.legal);
    EXPECT_EQ(message_ids(output), c.ids) << output;
    EXPECT_NE(output.find(named(c.names, atom_path())), std::string::npos) << output;
  }
}

TEST_F(CutMacKeRuleBook, AnEnableOfAnUnconnectedOperandHasItsOwnKey) {
  // Leaves AX unconnected with its operand on a coefficient, so a single ax_clken breaks two rules
  // at once.
  coefficients(CDB_MAC_MODE_M18X18_SYSTOLIC);
  set(CGA_ENUM_AX_CLKEN, 1);
  std::string const output = output_of(false);
  EXPECT_EQ(message_ids(output), (IDS{17865, 21184})) << "ke_173, and ke_189 for a coefficient operand";
  EXPECT_NE(output.find("Parameter(s) ax_clken for DSP block WYSIWYG primitive \"top|m\" must be no_reg when AX is "
                        "not connected."),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("clock \"ax_clken\" and clock \"coef_sel_a_clken\" should not be used simultaneously"),
            std::string::npos)
      << output;
  // Stays on to the end of the test, so ke_173 is also silent in the last check.
  CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_ke_173", "on");
  EXPECT_EQ(ids_of(false), IDS{21184});
  set(CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
  IDS const input = ids_of(false);
  // AX is now the source but still unconnected, so other messages may appear. The test therefore
  // counts 21184 instead of comparing the whole list.
  EXPECT_EQ(std::count(input.begin(), input.end(), 21184), 0) << "no ke_189 with AX from its port";
}

TEST_F(CutMacKeRuleBook, ScanChainSwitchesOutsideAChain) {
  // Compares identifiers and verdict only. The switches are set on a single block with no
  // neighbours, so a rule that asks for the chain's other end finds nothing.
  struct CASE {
    char const* what;
    char const* part;
    CDB_MAC_MODE_ENUM mode;
    std::function<void()> change;
    IDS ids;
  } const cases[] = {
      {"family 29 has no bottom scan-in in m9x9_sumof4", KES_29, CDB_MAC_MODE_M9X9_SUMOF4,
       [&] { set(CGA_BOOL_BY_USE_SCAN_IN, true); }, (IDS{17857, 17869})},
      {"family 42 has", KGX_42, CDB_MAC_MODE_M9X9_SUMOF4, [&] { set(CGA_BOOL_BY_USE_SCAN_IN, true); }, IDS{17857}},
      {"m18x18_full, top scan-in with SCANIN unconnected", KES_29, CDB_MAC_MODE_M18X18_FULL,
       [&] { set(CGA_BOOL_AY_USE_SCAN_IN, true); }, (IDS{17883, 17861, 17883})},
      {"m18x18_plus36 has no scan chain", KES_29, CDB_MAC_MODE_M18X18_PLUS36,
       [&] { set(CGA_BOOL_AY_USE_SCAN_IN, true); }, IDS{17869}},
      {"CHAININ tied to GND without the chain adder", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         // A grounded CHAININ adds nothing and passes as not used. Tied to VCC, as in the next
         // case, it counts as used and is forbidden without the chain adder.
         BASIC_MAC_NETLIST::tie(atom, DB_IPORT_CHAININ, true);
         set(CGA_UINT_CHAIN_INOUT_WIDTH, 1u);
       },
       IDS{}},
      {"tied to VCC", KES_29, CDB_MAC_MODE_M18X18_SUMOF2,
       [&] {
         BASIC_MAC_NETLIST::tie(atom, DB_IPORT_CHAININ, false);
         set(CGA_UINT_CHAIN_INOUT_WIDTH, 1u);
       },
       IDS{17857}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    on(c.part);
    new_atom("c" + std::to_string(&c - cases));
    clean(c.mode);
    c.change();
    EXPECT_EQ(ids_of(c.ids.empty()), c.ids);
  }
}

// A block in the middle of a scan chain and a chain adder, "prev" -> atom -> "next", its
// chain links the given width wide.
class CutMacKeChainRules : public CutMacKeRuleBook {
 protected:
  // The default of 64 is the width that family 29 wants in "m18x18_sumof2". The one argument sets
  // both the parameter and the number of linked bits, so a case with 44 meets the width rule and
  // not a mismatch between the two.
  void chain(std::string const& name, unsigned chain_width = 64) {
    new_atom(name);
    clean(CDB_MAC_MODE_M18X18_SUMOF2);
    set(CGA_BOOL_AY_USE_SCAN_IN, true);
    set(CGA_BOOL_USE_CHAINADDER, true);
    set(CGA_UINT_SCAN_OUT_WIDTH, 18u);
    set(CGA_UINT_CHAIN_INOUT_WIDTH, chain_width);
    // The neighbours have no mode or operands set. They serve as the far ends of the links.
    prev = block(name + "_prev");
    next = block(name + "_next");
    // Both chains arrive from the same block and leave to the same block. The rules compare the
    // two sources, so taking SCANIN from elsewhere is reported as 17891.
    link(prev, DB_OPORT_SCANOUT, atom, DB_IPORT_SCANIN, 18);
    link(atom, DB_OPORT_SCANOUT, next, DB_IPORT_SCANIN, 18);
    link(prev, DB_OPORT_CHAINOUT, atom, DB_IPORT_CHAININ, chain_width);
    link(atom, DB_OPORT_CHAINOUT, next, DB_IPORT_CHAININ, chain_width);
    CDB_ATOM_NODE* load = builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name + "_result");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_RESULTA), NETLIST_BUILDER::in(load, DB_DATA_A));
  }
  // Makes a DSP atom beside the current one without replacing it, unlike new_atom.
  CDB_ATOM_NODE* block(std::string const& name) {
    return builder.at_path(builder.top()->create_node(CDB_ATOM_KESTRAMO_MAC_ENUM), "top|" + name);
  }
  static void link(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE in,
                   unsigned width) {
    // Joins bit n of the output to bit n of the input, for n from 0 to width - 1.
    for (unsigned short bit = 0; bit < width; ++bit)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, out, bit), NETLIST_BUILDER::in(sink, in, bit));
  }
  // Both neighbours belong to the latest call of chain() and are replaced by the next one.
  CDB_ATOM_NODE* prev = nullptr;
  CDB_ATOM_NODE* next = nullptr;
};

TEST_F(CutMacKeChainRules, AMiddleBlockOfBothChainsPasses) {
  chain("m");
  // Guards the check below: an identifier of 0 would set off the two rules it names.
  ASSERT_NE(atom->get_id(), 0u) << "the store numbers atoms from 1";
  EXPECT_EQ(output_of(true), "") << "ke_132_a and ke_151_a fire only for an identifier 0";
}

TEST_F(CutMacKeChainRules, ChainFaults) {
  struct CASE {
    char const* what;
    unsigned chain_width;
    std::function<void()> change;
    IDS ids;
    char const* names;  // in the first message
  } const cases[] = {
      {"SCANIN from a logic cell: not a SCANOUT, and not CHAININ's block", 64,
       [&] {
         for (unsigned short bit = 0; bit < 18; ++bit)
           NETLIST_BUILDER::in(atom, DB_IPORT_SCANIN, bit)->disconnect_from_source();
         // All 18 bits move to logic while CHAININ still comes from prev. That breaks two rules:
         // the source is not a SCANOUT, and the two chains no longer share a block.
         drive(DB_IPORT_SCANIN, 18);
       },
       (IDS{17883, 17891}), "port SCANIN for DSP block"},
      {"SCANOUT also feeding another block's AX", 64,
       [&] {
         // SCANOUT still feeds next. The added reader on an ordinary data port is what the rule
         // objects to.
         NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_SCANOUT), NETLIST_BUILDER::in(prev, DB_IPORT_AX));
       },
       IDS{17896}, "Port SCANOUT "},
      {"use_chainadder off with CHAININ driven", 64, [&] { set(CGA_BOOL_USE_CHAINADDER, false); }, IDS{17857},
       "Port(s) CHAININ "},
      {"family 29 wants a 64-bit CHAININ and CHAINOUT in m18x18_sumof2", 44, [] {}, (IDS{17860, 17902}),
       "The width of port CHAININ for DSP block WYSIWYG primitive \"NAME\" should be 64 bits when parameter "
       "use_chainadder is set to \"true\"."},
      {"family 28 does not", 44, [&] { on(KLX_28); }, IDS{}, ""},
      {"44 bits are m18x18_systolic's", 64, [&] { set_mode(CDB_MAC_MODE_M18X18_SYSTOLIC); },
       (IDS{18313, 18313}), "The width of port CHAININ "},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    on(KES_29);
    // The links are built before the change, so a change that alters only the mode leaves them 64
    // bits wide.
    chain("c" + std::to_string(&c - cases), c.chain_width);
    c.change();
    std::string const output = output_of(c.ids.empty());
    EXPECT_EQ(message_ids(output), c.ids) << output;
    EXPECT_NE(output.find(named(c.names, atom_path())), std::string::npos) << output;
  }
}

TEST_F(CutMacKeChainRules, ChainWidthAgainstAConnectedChainoutHasNoKey) {
  // The links are 64 bits wide and the parameter is then lowered to 44, so 17861 reports the
  // difference.
  chain("m");
  set(CGA_UINT_CHAIN_INOUT_WIDTH, 44u);
  CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_ke_148", "on");
  std::string const output = output_of(false);
  EXPECT_EQ(message_ids(output), IDS{17861});
  EXPECT_NE(output.find("The width of port CHAININ and CHAINOUT "), std::string::npos) << output;
  // Clears every linked bit of CHAINOUT and leaves CHAININ connected at 64 bits against the 44
  // declared. The mismatch remains, but at that end the ke_148 key applies.
  for (unsigned short bit = 0; bit < 64; ++bit)
    NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, bit)->disconnect_all_fanouts();
  EXPECT_EQ(output_of(true), "") << "at the CHAININ end alone the key silences it";
}

}  // namespace
