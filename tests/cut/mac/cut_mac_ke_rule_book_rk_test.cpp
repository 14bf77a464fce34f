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
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util.h"
#include "cut_mac_common_util.h"
#include "cut_mac_unified_util_sys.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

using basic_mac_fixture::BASIC_MAC_NETLIST;
using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

constexpr char const* KLX_28 = "KLX-L1-F256-C8";
constexpr char const* KES_29 = "KES-K3-F484-C7";
constexpr char const* KGX_42 = "KGX-G2-F780-C6";
constexpr char const* FRE_44 = "FRE-F1-U484-C7";
constexpr char const* KTX_67 = "KTX-T4-F484-C5";

constexpr std::pair<DB_INPUT_PORT_TYPE, CGA_UINT_DATA_ENUM> sumof6_operands[] = {
    {DB_IPORT_AX, CGA_UINT_AX_WIDTH}, {DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH}, {DB_IPORT_BX, CGA_UINT_BX_WIDTH},
    {DB_IPORT_BY, CGA_UINT_BY_WIDTH}, {DB_IPORT_CX, CGA_UINT_CX_WIDTH},         {DB_IPORT_CY, CGA_UINT_CY_WIDTH},
    {DB_IPORT_DX, CGA_UINT_DX_WIDTH}, {DB_IPORT_DY, CGA_UINT_DY_WIDTH},         {DB_IPORT_EX, CGA_UINT_EX_WIDTH},
    {DB_IPORT_EY, CGA_UINT_EY_WIDTH}, {DB_IPORT_FX, CGA_UINT_FX_WIDTH},         {DB_IPORT_FY, CGA_UINT_FY_WIDTH}};
constexpr CGA_BOOL_DATA_ENUM signs[] = {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBX,
                                        CGA_BOOL_SIGNED_MBY, CGA_BOOL_SIGNED_MCX, CGA_BOOL_SIGNED_MCY,
                                        CGA_BOOL_SIGNED_MDX, CGA_BOOL_SIGNED_MDY, CGA_BOOL_SIGNED_MEX,
                                        CGA_BOOL_SIGNED_MEY, CGA_BOOL_SIGNED_MFX, CGA_BOOL_SIGNED_MFY};
constexpr CGA_ENUM_DATA_ENUM complex_registers[] = {
    CGA_ENUM_AY_SCAN_IN_CLKEN,     CGA_ENUM_AX_CLKEN,      CGA_ENUM_BY_CLKEN,        CGA_ENUM_BX_CLKEN,
    CGA_ENUM_INPUT_PIPELINE_CLKEN, CGA_ENUM_SECOND_PIPELINE_CLKEN, CGA_ENUM_SUB_CLKEN, CGA_ENUM_OUTPUT_CLKEN};

// One DSP block "top|<name>" of the Kestramo families on the current device, checked by
// the book, or by a facade for the device's family.
class CutMacKeRuleBookEnd : public testing::Test {
 protected:
  void on(char const* part) {
    device.reset();
    device = std::make_unique<CURRENT_DEVICE>(part);
  }
  CDB_ATOM_NODE* new_atom(std::string const& name) {
    return atom = builder.at_path(builder.top()->create_node(CDB_ATOM_KESTRAMO_MAC_ENUM), "top|" + name);
  }
  // The port's bits 0 to width - 1 driven by a logic cell.
  void drive(DB_INPUT_PORT_TYPE port, unsigned width = 1) {
    if (!logic) logic = builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "logic");
    for (unsigned short bit = 0; bit < width; ++bit)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(logic, DB_DATA_OUT), NETLIST_BUILDER::in(atom, port, bit));
  }
  void operand(DB_INPUT_PORT_TYPE port, CGA_UINT_DATA_ENUM width_param, unsigned width) {
    drive(port, width);
    set(width_param, width);
  }
  void tie(DB_INPUT_PORT_TYPE port, bool gnd) { BASIC_MAC_NETLIST::tie(atom, port, gnd); }
  template <class ID, class VALUE>
  void set(ID id, VALUE value) {
    BASIC_MAC_NETLIST::set(atom, id, value);
  }
  void mode(CDB_MAC_MODE_ENUM mode) {
    set(CGA_ENUM_OPERATION_MODE, mode);
    for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MAY,
                                      CGA_ENUM_OPERAND_SOURCE_MBX, CGA_ENUM_OPERAND_SOURCE_MBY})
      set(source, CDB_MAC_OP_SRC_INPUT);
  }

  // Both multipliers of an 18x18 mode, unsigned, 18 bits from their inputs.
  void eighteen(CDB_MAC_MODE_ENUM m) {
    mode(m);
    for (auto [port, width] : {std::pair{DB_IPORT_AX, CGA_UINT_AX_WIDTH}, {DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH},
                               {DB_IPORT_BX, CGA_UINT_BX_WIDTH}, {DB_IPORT_BY, CGA_UINT_BY_WIDTH}})
      operand(port, width, 18);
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
    for (auto [port, width] : sumof6_operands) operand(port, width, port == DB_IPORT_AX ? ax_width : 9);
    for (CGA_BOOL_DATA_ENUM sign : signs) set(sign, true);
  }
  // Four signed 16-bit operands, every register it needs, SUB connected, 33-bit results.
  void complex_mult() {
    mode(CDB_MAC_MODE_COMPLEX_MULT);
    for (auto [port, width] : {std::pair{DB_IPORT_AX, CGA_UINT_AX_WIDTH}, {DB_IPORT_AY, CGA_UINT_AY_SCAN_IN_WIDTH},
                               {DB_IPORT_BX, CGA_UINT_BX_WIDTH}, {DB_IPORT_BY, CGA_UINT_BY_WIDTH}})
      operand(port, width, 16);
    for (CGA_BOOL_DATA_ENUM sign : {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBX, CGA_BOOL_SIGNED_MBY})
      set(sign, true);
    for (CGA_ENUM_DATA_ENUM reg : complex_registers) set(reg, CDB_MAC_CLKEN_0);
    drive(DB_IPORT_SUB);
    set(CGA_UINT_RESULT_A_WIDTH, 33u);
    set(CGA_UINT_RESULT_B_WIDTH, 33u);
  }
  // A second block whose CHAININ the CHAINOUT of this one feeds.
  void chain_to_next() {
    CDB_ATOM_NODE* next = builder.at_path(builder.top()->create_node(CDB_ATOM_KESTRAMO_MAC_ENUM), "top|next");
    BASIC_MAC_NETLIST::chain(atom, DB_OPORT_CHAINOUT, next, DB_IPORT_CHAININ);
  }

  bool is_legal() { return util->is_legal(atom, nullptr); }
  std::string output_of(bool expected) {
    return stdout_of([&] { EXPECT_EQ(is_legal(), expected); });
  }
  IDS ids_of(bool expected) { return message_ids(output_of(expected)); }

  std::unique_ptr<CURRENT_DEVICE> device = std::make_unique<CURRENT_DEVICE>(KTX_67);
  NETLIST_BUILDER builder;
  CDB_ATOM_NODE* atom = new_atom("m");
  CDB_ATOM_NODE* logic = nullptr;
  std::unique_ptr<CUT_MAC_COMMON_UTIL> util{
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_KESTRAMO_TX, false, nullptr).get_common_util_obj()};
};

TEST_F(CutMacKeRuleBookEnd, CleanSumOfSixPassesTheFacadeAndMismatchedSignsAddTwoErrorsInOrder) {
  sumof6();
  CUT_MAC_UNIFIED_UTIL facade(DEV_FAMILY_KESTRAMO_TX);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(facade.is_legal(atom)); }), "");
  set(CGA_BOOL_SIGNED_MBX, false);
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), (IDS{17873, 17865})) << "rk_29, then rk_70";
  EXPECT_LT(output.find("Parameter signed_mbx for DSP block WYSIWYG primitive \"top|m\" should have the same value "
                        "as parameter signed_max when operation_mode is set to \"m9x9_sumof6\"."),
            output.find("must be true when parameter operation_mode is set to 9x9_sumof6."))
      << output;
}

TEST_F(CutMacKeRuleBookEnd, DisableChainoutIsAnErrorOnEveryFamilyUnlessItsSwitchIsOn) {
  for (char const* part : {KLX_28, KES_29, KGX_42, FRE_44, KTX_67}) {
    SCOPED_TRACE(part);
    on(part);
    new_atom(part);
    eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
    drive(DB_IPORT_DISABLE_CHAINOUT);
    EXPECT_EQ(output_of(false),
              "Error (25007): The dynamic chainout feature for fixed-point DSP is an advanced feature not supported "
              "in the current release. Disconnect the disable_chainout port and contact Brevant for details.\n");
    CFG_TEST_VALUE const skip("cut_skip_legality_dsp_disable_chainout", "on");
    EXPECT_EQ(output_of(true), "");
  }
}

TEST_F(CutMacKeRuleBookEnd, DisableChainoutInFullModeReportsTwiceAndItsVccWarnsWhenChained) {
  eighteen(CDB_MAC_MODE_M18X18_FULL);
  drive(DB_IPORT_DISABLE_CHAINOUT);
  EXPECT_EQ(ids_of(false), (IDS{17857, 25007})) << "ke_215, then the check";
  {
    CFG_TEST_VALUE const skip("cut_skip_legality_dsp_disable_chainout", "on");
    EXPECT_EQ(ids_of(false), IDS{17857});
  }
  new_atom("vcc");
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  tie(DB_IPORT_DISABLE_CHAINOUT, false);
  EXPECT_EQ(ids_of(false), IDS{25007}) << "CHAINOUT unconnected: no warning";
  chain_to_next();
  std::string const output = output_of(false);
  EXPECT_EQ(message_ids(output), (IDS{20086, 25007})) << output;
  EXPECT_NE(output.find("The port DISABLE_CHAINOUT for DSP block WYSIWYG primitive \"top|vcc\" is currently connected "
                        "to VCC."),
            std::string::npos)
      << output;
}

TEST_F(CutMacKeRuleBookEnd, DfxPortsAreInternalUnlessTheirSwitchIsOnAtTheTimeOfTheCheck) {
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  drive(DB_IPORT_DFXMISRENA);
  std::string const output = output_of(false);
  EXPECT_EQ(output,
            "Error (18710): DSP block WYSIWYG primitive \"top|m\" has internal use-only port DFXLFSRENA or DFXMISRENA "
            "connected. Please disconnect this port.\n");
  {
    CFG_TEST_VALUE const enable("cut_enable_mac_dfx_ports", "on");
    EXPECT_EQ(output_of(true), "");
  }
  EXPECT_EQ(output_of(false), output) << "the switch is read again by the same utility";
}

TEST_F(CutMacKeRuleBookEnd, ExOperandRegistersHoldOnEveryFamilyAndSyncClearsNotInComplexMultiply) {
  on(KLX_28);
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  set(CGA_ENUM_EX_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_EQ(output_of(false),
            "Error (17865): Parameter(s) ex_clken for DSP block WYSIWYG primitive \"top|m\" must be no_reg when EX is "
            "not connected.\n");

  on(KTX_67);
  new_atom("complex");
  complex_mult();
  ASSERT_EQ(output_of(true), "");
  set(CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR);
  std::string const output = output_of(false);
  EXPECT_NE(output.find("Error (17865): Parameter(s) clear_type for DSP block WYSIWYG primitive \"top|complex\" must "
                        "be \"aclr\" or \"none\" when parameter operation_mode is set to complex_mult."),
            std::string::npos)
      << output;
}

TEST_F(CutMacKeRuleBookEnd, SystolicChainInIs64BitsOnFamily67Only) {
  eighteen(CDB_MAC_MODE_M18X18_SYSTOLIC);
  set(CGA_BOOL_USE_CHAINADDER, true);
  CDB_ATOM_NODE* const block = atom;
  CDB_ATOM_NODE* const source = new_atom("source");
  for (unsigned short bit = 0; bit < 44; ++bit)
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, DB_OPORT_CHAINOUT, bit),
                             NETLIST_BUILDER::in(block, DB_IPORT_CHAININ, bit));
  atom = block;
  std::string const output = output_of(false);
  EXPECT_EQ(output,
            "Error (18313): The width of port CHAININ for DSP block WYSIWYG primitive \"top|m\" should be 64 bits when "
            "the operation mode  is set to \"m18x18_systolic\". A DSP in systolic mode can only connect to/from "
            "another DSP in systolic mode.\n");
  on(FRE_44);
  EXPECT_EQ(output_of(true), "");
}

TEST_F(CutMacKeRuleBookEnd, TheAnswerIsTheAndOfEveryRuleAndWarningsLeaveItAlone) {
  on(KLX_28);
  eighteen(CDB_MAC_MODE_M18X18_SUMOF2);
  tie(DB_IPORT_ACCUMULATE, true);
  set(CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
  set(CGA_ENUM_SECOND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
  set(CGA_ENUM_AX_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_EQ(ids_of(true), IDS{20085}) << "ke_205 only warns";
  set(CGA_ENUM_SUB_CLKEN, CDB_MAC_CLKEN_0);
  set(CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL);
  EXPECT_EQ(ids_of(false), IDS{17865}) << "ke_231; ke_205 does not apply in m18x18_full";
  CFG_TEST_VALUE const skip("cut_skip_legality_dsp_leg_ke_231", "on");
  EXPECT_EQ(ids_of(true), IDS{});
}

}  // namespace
