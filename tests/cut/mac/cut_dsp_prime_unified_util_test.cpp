// The tensor DSP facade: the family utility of the current device, its internal errors,
// and the mode readers that answer without a utility.
#include <gtest/gtest.h>

#include <string>

#include "current_device.h"
#include "cut_dsp_prime_unified_util_sys.h"
#include "dsp_prime_fixture.h"
#include "internal_error_catcher.h"

namespace {

using dsp_prime_fixture::DSP_PRIME_NETLIST;

enum class UTIL { KE, WY, NONE };

// Which rule book the facade runs, told by the clock message each posts for a block
// without ports; a facade without a utility raises an internal error instead.
UTIL util_of(CUT_DSP_PRIME_UNIFIED_UTIL const& facade) {
  DSP_PRIME_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.block(CDB_ATOM_WYVREL_DSP_PRIME_ENUM, "bare", CGA_ENUM_DSP_MODE_2, 0);
  bool legal = true;
  std::string error;
  std::string const output = stdout_of([&] { error = INTERNAL_ERROR_TEXT(legal = facade.is_legal(atom)); });
  if (error == "m_util != nullptr") return UTIL::NONE;
  EXPECT_FALSE(legal);
  if (output.find("Port CLK for DSP block WYSIWYG primitive \"top|bare\" should be connected when parameter "
                  "dsp_mode is set to \"TENSOR_FP, TENSOR_FXP, TENSOR_FP_ACC\"") != std::string::npos)
    return UTIL::KE;
  EXPECT_NE(output.find("dsp_mode is set to \"TENSOR_FP,VECTOR_FP,SCALAR_8X8,"), std::string::npos) << output;
  return UTIL::WY;
}

TEST(CutDspPrimeUnifiedUtil, TheCurrentDeviceChoosesTheUtility) {
  struct CASE {
    char const* part;
    DEV_FAMILY_ENUM family;
    UTIL util;
  } const cases[] = {
      {"KTX-T4-F1152-C5", DEV_FAMILY_KESTRAMO_TX, UTIL::KE},
      {"FRE-F1-U484-C7", DEV_FAMILY_FREYAMO, UTIL::KE},
      {"FRE-F1-U484-C7", DEV_FAMILY_OMBRISK10GX, UTIL::KE},
      {"WYV-B7-F1152-I6", DEV_FAMILY_WYVREL, UTIL::WY},
      {"WYV-B7-F1152-I6", DEV_FAMILY_INVALID, UTIL::WY},
      {"WYV-A5-F484-C6", DEV_FAMILY_WYVREL, UTIL::NONE},
  };
  for (CASE const& c : cases) {
    CURRENT_DEVICE const device(c.part);
    CUT_DSP_PRIME_UNIFIED_UTIL const facade(false, c.family);
    EXPECT_EQ(util_of(facade), c.util) << c.part << " " << c.family;
  }
}

TEST(CutDspPrimeUnifiedUtil, WithoutAUtilityTheModesAreReadAndTheCheckIsAnInternalError) {
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  CUT_DSP_PRIME_UNIFIED_UTIL const facade(false, DEV_FAMILY_WYVREL);
  DSP_PRIME_NETLIST netlist;
  CDB_ATOM_NODE* wy = netlist.wy_block("wy", CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_BF24);
  CDB_ATOM_NODE* ke = netlist.ke_block("ke", CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP_ACC);
  DSP_PRIME_NETLIST::terms(wy, DB_DATA_IN, 72);
  EXPECT_EQ(facade.get_dsp_prime_mode(wy), CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_BF24);
  EXPECT_EQ(facade.get_rk_dsp_prime_mode(ke), CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP_ACC);
  EXPECT_EQ(facade.get_dsp_prime_mode(ke), CDB_DSP_PRIME_DSP_MODE_TENSOR_FP) << "a refused read gives 0";
  EXPECT_EQ(facade.get_port_width(wy, DB_DATA_IN), 72u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.is_legal(wy)), "m_util != nullptr");
}

TEST(CutDspPrimeUnifiedUtil, IsLegalRunsTheFamilyRuleBook) {
  CURRENT_DEVICE const device("WYV-B7-F1152-I6");
  CUT_DSP_PRIME_UNIFIED_UTIL const facade(true, DEV_FAMILY_WYVREL);
  DSP_PRIME_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.wy_block("t", CDB_DSP_PRIME_DSP_MODE_SCALAR_FP32);
  DSP_PRIME_NETLIST::terms(atom, DB_DATA_IN, 64);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(facade.is_legal(atom)); }), "");
  DSP_PRIME_NETLIST::disconnect(atom, DB_IPORT_3059);
  EXPECT_EQ(dsp_prime_fixture::error_ids(stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); })),
            std::vector{17858})
      << "posted whatever the don't-post flag says";
}

TEST(CutDspPrimeUnifiedUtil, DevicesWithoutATensorBlockAreInternalErrors) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DSP_PRIME_UNIFIED_UTIL(false, DEV_FAMILY_WYVREL)), "dev_device != nullptr");
  CURRENT_DEVICE const device("DUS-D4-F484-C6");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DSP_PRIME_UNIFIED_UTIL(false, DEV_FAMILY_WYVREL)),
            "Unsupported device family requested for CUT_DSP_PRIME_UNIFIED_UTIL");
}

}  // namespace
