// The family-52 basic DSP utility: its second pipeline stage, multiplier elements, usage
// estimates, clear bits and clear type.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util.h"
#include "counting_param_writer.h"
#include "internal_error_catcher.h"

namespace {

class CutMacWyBasicUtil : public testing::Test {
 protected:
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  std::shared_ptr<COUNTING_WRITER> writer = std::make_shared<COUNTING_WRITER>();
  CUT_MAC_WY_BASIC_UTIL util{writer, false};
};

TEST_F(CutMacWyBasicUtil, EveryInputHasASecondPipelineStage) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    CGA_ENUM_DATA_ENUM stage1, stage2;
    WYS_PARAM_TYPE wys_stage2;
  } const cases[] = {
      {DB_IPORT_AX, CGA_ENUM_INPUT_PIPELINE_CLOCK, CGA_ENUM_SECOND_PIPELINE_CLOCK, WYS_PARAM_SECOND_PIPELINE_CLOCK},
      {DB_IPORT_NEGATE, CGA_ENUM_INPUT_PIPELINE_CLOCK, CGA_ENUM_SECOND_PIPELINE_CLOCK, WYS_PARAM_SECOND_PIPELINE_CLOCK},
      {DB_IPORT_ACCUMULATE, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK,
       WYS_PARAM_ACCUM_2ND_PIPELINE_CLOCK},
      {DB_IPORT_LOADCONST, CGA_ENUM_LOAD_CONST_PIPELINE_CLOCK, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLOCK,
       WYS_PARAM_LOAD_CONST_2ND_PIPELINE_CLOCK},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port);
    EXPECT_EQ(util.get_enum_data_for_port_clock(c.port, 1), c.stage1);
    EXPECT_EQ(util.get_enum_data_for_port_clock(c.port, 2), c.stage2);
    EXPECT_EQ(util.get_clock_wys_param_type_for_port(c.port, 2), c.wys_stage2);
  }
  EXPECT_EQ(util.get_iport_to_clk_param_tbl().size(), 13u);
  EXPECT_EQ(util.get_oport_to_wdith_param_tbl().size(), 5u);
}

TEST_F(CutMacWyBasicUtil, UsageIgnoresTheModeSubLocation) {
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_PLUS36));
  ASSERT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_MODE_SUB_LOCATION, 2));
  EXPECT_EQ(util.get_mode_sub_location(atom, nullptr), 2u);
  EXPECT_EQ(util.get_usage_estimation(atom, nullptr), 1.0);
  EXPECT_EQ(util.get_num_of_mult_elements(atom, nullptr), 2u);
  gate->set_param_int(WYS_PARAM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL);
  EXPECT_EQ(util.get_usage_estimation(nullptr, gate), 0.5) << "a gate without BX and BY terms";
  EXPECT_EQ(util.get_num_of_mult_elements(nullptr, gate), 1u);
}

TEST_F(CutMacWyBasicUtil, ClearBitOneServesBothPipelineStagesAndTheSystolicRegister) {
  for (CGA_ENUM_DATA_ENUM clock : {CGA_ENUM_INPUT_SYSTOLIC_CLOCK, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLOCK}) {
    CDB_ATOM_NODE* dsp = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
    ASSERT_TRUE(cut_get_cga()->set_enum_data(dsp, clock, CDB_MAC_CLK_2));
    EXPECT_FALSE(util.is_clear_bit_used(dsp, 0)) << clock;
    EXPECT_TRUE(util.is_clear_bit_used(dsp, 1)) << clock;
  }
  EXPECT_EQ(CUT_MAC_WY_BASIC_UTIL::s_clear_to_clk_groupings[0], CUT_MAC_DU_BASIC_UTIL::s_clear_to_clk_groupings[0]);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_clear_bit_used(atom, 2)), "clear_bit_index < s_clear_to_clk_groupings.size()");
}

TEST_F(CutMacWyBasicUtil, ClearTypeOfAtomsAndGates) {
  EXPECT_EQ(util.get_clear_type(atom, nullptr), CDB_MAC_CLEAR_TYPE_NONE);
  util.set_clear_type(atom, nullptr, CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(writer->writes, 1) << "atoms through the writer";
  EXPECT_EQ(util.get_clear_type(atom, nullptr), CDB_MAC_CLEAR_TYPE_SCLR);

  EXPECT_EQ(util.get_clear_type(nullptr, gate), CDB_MAC_CLEAR_TYPE_NONE);
  util.set_clear_type(nullptr, gate, CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(gate->get_param_int(WYS_PARAM_CLEAR_TYPE), CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(util.get_clear_type(nullptr, gate), CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(writer->writes, 1);

  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_clear_type(atom, gate)), "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_clear_type(nullptr, nullptr, CDB_MAC_CLEAR_TYPE_SCLR)),
            "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
}

}  // namespace
