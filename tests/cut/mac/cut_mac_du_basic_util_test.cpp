// The family-15/54 basic DSP utility: its tables, multiplier elements, usage estimates
// and clear bits.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_netlist.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util.h"
#include "internal_error_catcher.h"

namespace {

class CutMacDuBasicUtil : public testing::Test {
 protected:
  void set_mode(CDB_MAC_MODE_ENUM mode) { ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, mode)); }
  void set_uint(CGA_UINT_DATA_ENUM id, unsigned value) { ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, id, value)); }

  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  CUT_MAC_DU_BASIC_UTIL util{nullptr, false};
};

TEST_F(CutMacDuBasicUtil, ControlPortsHaveTheirOwnPipelineClocks) {
  EXPECT_EQ(util.get_iport_to_clk_param_tbl().size(), 13u);
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_IPORT_NEGATE, 1), CGA_ENUM_NEGATE_PIPELINE_CLOCK);
  EXPECT_EQ(util.get_clock_wys_param_type_for_port(DB_IPORT_SUB, 1), WYS_PARAM_SUB_PIPELINE_CLOCK);
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_IPORT_SCANIN, 0), CGA_ENUM_AY_SCAN_IN_CLOCK);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_enum_data_for_port_clock(DB_IPORT_AX, 2)),
            "Stage 2 pipeline register doesn't exist");
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_OPORT_SCANOUT), CGA_ENUM_AY_SCAN_IN_CLOCK);
  EXPECT_EQ(util.get_iport_to_wdith_param_tbl().size(), 19u);
  EXPECT_TRUE(util.is_feature_available());
  EXPECT_EQ(util.get_mode_size(atom, nullptr), 1u);
}

TEST_F(CutMacDuBasicUtil, WidthsComeFromTheTables) {
  set_uint(CGA_UINT_RESULT_B_WIDTH, 18);
  set_uint(CGA_UINT_AY_SCAN_IN_WIDTH, 9);
  EXPECT_EQ(util.get_output_port_width(atom, nullptr, DB_OPORT_RESULTB), 18u);
  EXPECT_EQ(util.get_input_port_width(atom, nullptr, DB_IPORT_SCANIN), 9u) << "SCANIN shares AY's width";
  EXPECT_EQ(util.get_input_port_width(atom, nullptr, DB_IPORT_CHAININ), 64u);
  EXPECT_EQ(util.get_output_port_width(atom, nullptr, DB_CARRY_OUT), 1u);
}

TEST_F(CutMacDuBasicUtil, MultiplierElementsAndUsageByMode) {
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    unsigned result_b_width, bx_width, sub_location;
    unsigned elements;
    double usage;
  } const cases[] = {
      {CDB_MAC_MODE_M18X18_SUMOF2, 0, 0, 0, 2, 1.0},   {CDB_MAC_MODE_M18X18_FULL, 0, 0, 0, 1, 0.5},
      {CDB_MAC_MODE_M18X18_FULL, 18, 18, 0, 2, 1.0},   {CDB_MAC_MODE_M18X18_PLUS36, 0, 0, 0, 2, 1.0},
      {CDB_MAC_MODE_M18X18_SYSTOLIC, 0, 0, 0, 2, 1.0}, {CDB_MAC_MODE_M27X27, 0, 0, 0, 1, 1.0},
      {CDB_MAC_MODE_M27X27, 0, 0, 3, 1, 0.0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " sub-location " << c.sub_location);
    set_mode(c.mode);
    set_uint(CGA_UINT_RESULT_B_WIDTH, c.result_b_width);
    set_uint(CGA_UINT_BX_WIDTH, c.bx_width);
    set_uint(CGA_UINT_MODE_SUB_LOCATION, c.sub_location);
    EXPECT_EQ(util.get_num_of_mult_elements(atom, nullptr), c.elements);
    EXPECT_EQ(util.get_usage_estimation(atom, nullptr), c.usage);
  }
}

TEST_F(CutMacDuBasicUtil, ModeWithoutMultipliersIsAnInternalError) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_num_of_mult_elements(atom, nullptr)), "Unknown DSP basic mode!");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_usage_estimation(atom, nullptr)), "Unsupported basic mode");
  set_uint(CGA_UINT_MODE_SUB_LOCATION, 1);
  EXPECT_EQ(util.get_usage_estimation(atom, nullptr), 0.0) << "a shared block costs nothing, whatever its mode";
}

TEST_F(CutMacDuBasicUtil, ClearBits) {
  EXPECT_FALSE(util.is_clear_bit_used(atom, 0));
  EXPECT_FALSE(util.is_clear_bit_used(atom, 1));
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CDB_MAC_CLK_1));
  EXPECT_FALSE(util.is_clear_bit_used(atom, 0));
  EXPECT_TRUE(util.is_clear_bit_used(atom, 1));
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_LOAD_CONST_CLOCK, CDB_MAC_CLK_NONE));
  EXPECT_FALSE(util.is_clear_bit_used(atom, 0));
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_LOAD_CONST_CLOCK, CDB_MAC_CLK_2));
  EXPECT_TRUE(util.is_clear_bit_used(atom, 0));
  EXPECT_EQ(CUT_MAC_DU_BASIC_UTIL::s_clear_to_clk_groupings[0].size(), 12u) << "SCANIN's clock is AY's";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(atom, 2)), "clear_bit_index < s_clear_to_clk_groupings.size()");
  CDB_ATOM_NODE* other = netlist.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(other, 0)), "atom_mac && atom_mac->is_mac()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(nullptr, 0)), "atom_mac && atom_mac->is_mac()");
}

TEST_F(CutMacDuBasicUtil, NoClearType) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_clear_type(atom, nullptr)),
            "The DSP on this family do not support this function");
}

}  // namespace
