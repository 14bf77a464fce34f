// The basic DSP utility of families 28, 29, 42, 44 and 67: clock-enable registers, the
// six-multiplier port tables, the 9-bit and complex modes, clear bits, the clear type
// and its legality check.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "basic_mac_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "counting_param_writer.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

using basic_mac_fixture::message_ids;

// A family-29 block and gate, and the family's basic utility from the factory.
class CutMacKeBasicUtil : public testing::Test {
 protected:
  // The type of the id selects between the two overloads. Both write through the CGA directly and
  // so do not go through the counting writer.
  void set(CGA_ENUM_DATA_ENUM id, int value) { ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, id, value)); }
  void set(CGA_UINT_DATA_ENUM id, unsigned value) { ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, id, value)); }

  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_KESTRAMO_MAC_ENUM);
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_KESTRAMO_MAC_ENUM);
  // Handed to the utility below, the writer counts the changes made through the utility's own
  // setters. It is declared first because the utility's initialiser uses it.
  std::shared_ptr<COUNTING_WRITER> writer = std::make_shared<COUNTING_WRITER>();
  std::unique_ptr<CUT_MAC_BASIC_UTIL> util{
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_KESTRAMO, false, writer).get_basic_util_obj()};
};

TEST_F(CutMacKeBasicUtil, MultiplierElementsAndUsageByMode) {
  // An ASSERT is used because everything after it dereferences the pointer.
  ASSERT_NE(dynamic_cast<CUT_MAC_KE_BASIC_UTIL*>(util.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CUT_MAC_WY_BASIC_UTIL*>(util.get()), nullptr) << "a family class of its own";
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    unsigned result_b_width;
    unsigned elements;
    double usage;
  } const cases[] = {
      {CDB_MAC_MODE_M9X9_SUMOF4, 0, 4, 1.0},    {CDB_MAC_MODE_M9X9_SUMOF6, 0, 6, 1.0},
      {CDB_MAC_MODE_COMPLEX_MULT, 0, 4, 1.0},   {CDB_MAC_MODE_M18X18_FULL, 0, 1, 0.5},
      {CDB_MAC_MODE_M18X18_FULL, 37, 2, 0.5},   {CDB_MAC_MODE_M18X18_PLUS36, 0, 2, 1.0},
      {CDB_MAC_MODE_M18X18_SYSTOLIC, 0, 2, 1.0}, {CDB_MAC_MODE_M18X18_SUMOF2, 0, 2, 1.0},
      {CDB_MAC_MODE_M27X27, 0, 1, 1.0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", RESULTB width " << c.result_b_width);
    set(CGA_ENUM_OPERATION_MODE, c.mode);
    set(CGA_UINT_RESULT_B_WIDTH, c.result_b_width);
    // The element count and the usage are separate answers: in m18x18_full a RESULTB width of 37
    // raises the count from 1 to 2 while the usage stays at 0.5.
    EXPECT_EQ(util->get_num_of_mult_elements(atom, nullptr), c.elements);
    EXPECT_EQ(util->get_usage_estimation(atom, nullptr), c.usage);
  }
  set(CGA_UINT_BX_WIDTH, 18u);
  EXPECT_EQ(util->get_usage_estimation(atom, nullptr), 1.0) << "m18x18_full with a BX";
  EXPECT_EQ(util->get_mode_size(atom, nullptr), 1u);
  EXPECT_TRUE(util->is_feature_available());

  set(CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_MODE_1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->get_num_of_mult_elements(atom, nullptr)), "Unknown DSP basic mode!");
  double usage = 0.0;  // a mode the estimate does not know: wholly used, and said
  EXPECT_EQ(message_ids(stdout_of([&] { usage = util->get_usage_estimation(atom, nullptr); })), std::vector<int>{25138});
  EXPECT_EQ(usage, 1.0);
  // A gate carries its mode as a parameter of its own, so the count of 6 is read from there and
  // not from the atom, which is still in mode 1.
  gate->set_param_int(WYS_PARAM_OPERATION_MODE, CDB_MAC_MODE_M9X9_SUMOF6);
  EXPECT_EQ(util->get_num_of_mult_elements(nullptr, gate), 6u);
}

TEST_F(CutMacKeBasicUtil, PortWidths) {
  EXPECT_EQ(util->get_input_port_width(atom, nullptr, DB_CLOCK), 1u);
  EXPECT_EQ(util->get_input_port_width(atom, nullptr, DB_IPORT_DISABLE_SCANIN), 1u);
  // The chain width is a parameter in these families. It reads 0 until set, and once set to 44 it
  // serves both CHAINOUT and CHAININ.
  EXPECT_EQ(util->get_output_port_width(atom, nullptr, DB_OPORT_CHAINOUT), 0u) << "chain_inout_width not set";
  set(CGA_UINT_CHAIN_INOUT_WIDTH, 44u);
  EXPECT_EQ(util->get_output_port_width(atom, nullptr, DB_OPORT_CHAINOUT), 44u);
  EXPECT_EQ(util->get_input_port_width(atom, nullptr, DB_IPORT_CHAININ), 44u);
  set(CGA_UINT_FY_WIDTH, 9u);
  EXPECT_EQ(util->get_input_port_width(atom, nullptr, DB_IPORT_FY), 9u);
  // The 44 written to the atom has no bearing on the gate, which answers 64.
  EXPECT_EQ(util->get_output_port_width(nullptr, gate, DB_OPORT_CHAINOUT), 64u) << "a gate's fixed width";
  // Ports without a table entry raise an internal error instead of returning 0, so a missing entry
  // cannot pass for an unused port.
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_3207, DB_CARRY_IN})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util->get_input_port_width(atom, nullptr, port)), "Unhandled ports") << port;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->get_output_port_width(atom, nullptr, DB_CARRY_OUT)), "Unhandled ports");
  EXPECT_EQ(util->get_iport_to_clk_param_tbl().size(), 21u);
  EXPECT_EQ(util->get_iport_to_wdith_param_tbl().size(), 27u);
  EXPECT_EQ(util->get_oport_to_wdith_param_tbl().size(), 4u);
}

TEST_F(CutMacKeBasicUtil, RegistersAreChosenByClockEnables) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    // The three entries are the input register, the first pipeline register and the second. FY,
    // SCANIN and SUB share the general pipeline enables, while ACCUMULATE and LOADCONST have their
    // own at every stage.
    CGA_ENUM_DATA_ENUM stage[3];
    WYS_PARAM_TYPE wys_stage0;
  } const cases[] = {
      {DB_IPORT_FY, {CGA_ENUM_FY_CLKEN, CGA_ENUM_INPUT_PIPELINE_CLKEN, CGA_ENUM_SECOND_PIPELINE_CLKEN},
       WYS_PARAM_FY_CLKEN},
      {DB_IPORT_SCANIN, {CGA_ENUM_AY_SCAN_IN_CLKEN, CGA_ENUM_INPUT_PIPELINE_CLKEN, CGA_ENUM_SECOND_PIPELINE_CLKEN},
       WYS_PARAM_AY_SCAN_IN_CLKEN},
      {DB_IPORT_SUB, {CGA_ENUM_SUB_CLKEN, CGA_ENUM_INPUT_PIPELINE_CLKEN, CGA_ENUM_SECOND_PIPELINE_CLKEN},
       WYS_PARAM_SUB_CLKEN},
      {DB_IPORT_ACCUMULATE,
       {CGA_ENUM_ACCUMULATE_CLKEN, CGA_ENUM_ACCUM_PIPELINE_CLKEN, CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN},
       WYS_PARAM_ACCUMULATE_CLKEN},
      {DB_IPORT_LOADCONST,
       {CGA_ENUM_LOAD_CONST_CLKEN, CGA_ENUM_LOAD_CONST_PIPELINE_CLKEN, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLKEN},
       WYS_PARAM_LOAD_CONST_CLKEN},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port);
    // Every stage goes from unregistered to registered and back to NO_REG. The reset is needed
    // because several rows share the pipeline enables: left on after FY, the input pipeline enable
    // would make SCANIN's stage 1 look registered before the test sets it.
    for (short stage = 0; stage < 3; ++stage) {
      EXPECT_EQ(util->get_enum_data_for_port_clock(c.port, stage), c.stage[stage]);
      EXPECT_FALSE(util->is_input_port_registered(atom, nullptr, c.port, stage));
      set(c.stage[stage], CDB_MAC_CLKEN_1);
      EXPECT_EQ(util->get_input_port_clock_enable(atom, nullptr, c.port, stage), CDB_MAC_CLKEN_1);
      EXPECT_TRUE(util->is_input_port_registered(atom, nullptr, c.port, stage));
      set(c.stage[stage], CDB_MAC_CLKEN_NO_REG);
    }
    EXPECT_EQ(util->get_clock_wys_param_type_for_port(c.port, 0), c.wys_stage0);
  }
  gate->set_param_int(WYS_PARAM_FY_CLKEN, CDB_MAC_CLKEN_2);
  EXPECT_EQ(util->get_input_port_clock_enable(nullptr, gate, DB_IPORT_FY, 0), CDB_MAC_CLKEN_2);
  set(CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_0);
  // CHAINOUT is registered through the common output enable, whereas SCANOUT follows the enable of
  // AY's input register.
  EXPECT_TRUE(util->is_output_port_registered(atom, nullptr, DB_OPORT_CHAINOUT));
  EXPECT_EQ(util->get_enum_data_for_port_clock(DB_OPORT_SCANOUT), CGA_ENUM_AY_SCAN_IN_CLKEN);
  // Registers are described by clock enables here, so the getter and the setter that deal in
  // clocks both end in an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->get_input_port_clock(atom, nullptr, DB_IPORT_AX)),
            "m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLOCK");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->set_input_port_clock(atom, nullptr, DB_IPORT_AX, CDB_MAC_CLK_0)),
            "Only the CLKENA port can be set in this device family");
  // The count is taken just before the call, so the test measures this one setter whatever was
  // written earlier.
  int const writes = writer->writes;
  util->set_input_port_clock_enable(atom, DB_IPORT_CX, CDB_MAC_CLKEN_2, 0);
  EXPECT_EQ(writer->writes, writes + 1);
  EXPECT_EQ(util->get_input_port_clock_enable(atom, nullptr, DB_IPORT_CX, 0), CDB_MAC_CLKEN_2);
}

TEST_F(CutMacKeBasicUtil, ClearBitsServeClockEnables) {
  struct CASE {
    CGA_ENUM_DATA_ENUM clken;
    unsigned short clear_bit;
  } const cases[] = {
      {CGA_ENUM_FY_CLKEN, 0},          {CGA_ENUM_COEF_SEL_B_CLKEN, 0},     {CGA_ENUM_LOAD_CONST_CLKEN, 0},
      {CGA_ENUM_OUTPUT_CLKEN, 1},      {CGA_ENUM_INPUT_SYSTOLIC_CLKEN, 1}, {CGA_ENUM_SECOND_PIPELINE_CLKEN, 1},
      {CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLKEN, 1},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "clock enable " << c.clken);
    EXPECT_FALSE(util->is_clear_bit_used(atom, c.clear_bit));
    set(c.clken, CDB_MAC_CLKEN_0);
    EXPECT_TRUE(util->is_clear_bit_used(atom, c.clear_bit));
    // With two clear bits, 1 minus the index is the other one. Checking it shows that an enable
    // belongs to one group and does not mark both.
    EXPECT_FALSE(util->is_clear_bit_used(atom, 1 - c.clear_bit));
    set(c.clken, CDB_MAC_CLKEN_NO_REG);
  }
  // The valid indices are 0 and 1; 2 equals the number of groups and fails the bound.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_clear_bit_used(atom, 2)),
            "clear_bit_index < s_clear_to_clk_groupings.size()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_clear_bit_used(nullptr, 0)), "atom_mac && atom_mac->is_mac()");
}

TEST_F(CutMacKeBasicUtil, ClearTypeOfAtomsAndGates) {
  EXPECT_EQ(util->get_clear_type(atom, nullptr), CDB_MAC_CLEAR_TYPE_NONE);
  util->set_clear_type(atom, nullptr, CDB_MAC_CLEAR_TYPE_SCLR);
  // Nothing has gone through the writer before this, so the total itself must be exactly 1.
  EXPECT_EQ(writer->writes, 1);
  EXPECT_EQ(util->get_clear_type(atom, nullptr), CDB_MAC_CLEAR_TYPE_SCLR);
  // For a gate the setter stores the value as a parameter on the gate, which is read back both
  // directly and through the getter.
  util->set_clear_type(nullptr, gate, CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(gate->get_param_int(WYS_PARAM_CLEAR_TYPE), CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(util->get_clear_type(nullptr, gate), CDB_MAC_CLEAR_TYPE_SCLR);
  // The exclusive or requires exactly one of the two to be null, so passing both an atom and a
  // gate is refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->get_clear_type(atom, gate)), "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
}

// Family rules such as the Wyvrel unsupported mode and test ports are not this check's.
TEST_F(CutMacKeBasicUtil, LegalityIsTheBaseCheckAlone) {
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_KESTRAMO_MAC_ENUM};
  CDB_ATOM_NODE* dsp = net.block("m", CDB_MAC_MODE_MODE_0);
  net.drive(dsp, DB_IPORT_DFXMISRENA);
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_TRUE(util->is_legal(dsp, nullptr)); })), std::vector<int>{})
      << "mode 0, a test port in use";
  net.set(dsp, CGA_UINT_DX_WIDTH, 1u);
  // Bits tied to VCC count as connected, so DX is two bits wide against a declared width of 1, and
  // the width rule fires in a block that was legal before.
  for (unsigned short bit : {0, 1}) NETLIST_BUILDER::in(dsp, DB_IPORT_DX, bit)->set_vcc();
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_FALSE(util->is_legal(dsp, nullptr)); })), std::vector<int>{15649})
      << "DX wider than dx_width";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_legal(nullptr, gate)), "Unhandled");
}

}  // namespace
