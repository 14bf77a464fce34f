// The floating-point DSP facade: which family utility it creates, its internal errors,
// and that it forwards the queries to the utility.
#include <gtest/gtest.h>

#include <vector>

#include "current_device.h"
#include "cut_fp_mac_du_util_sys.h"
#include "cut_fp_mac_ke_util_sys.h"
#include "cut_fp_mac_unified_util_sys.h"
#include "cut_fp_mac_wy_util_sys.h"
#include "internal_error_catcher.h"
#include "ke_fp_mac_fixture.h"
#include "stdout_capture.h"
#include "test_compilation.h"

namespace {

using ke_fp_mac_fixture::KE_NETLIST;

// Names the utility a facade turned out to hold. The tests build facades from a given family, or
// from the current device and compiler facade when the family is zero, and identify the utility by
// comparing its register parameters with those of directly built ones. Later tests check that the
// facade's queries and its legality check give the family utility's answers.
enum class UTIL { DU, WY, KE, OTHER };

// Asking for all ports needs no block, hence the null atom; the result serves as a fingerprint of
// the utility.
std::vector<CGA_ENUM_DATA_ENUM> all_register_params(CUT_FP_MAC_UTIL const& util) {
  return util.get_register_clock_params(nullptr, DB_IPORT_ALL_PORTS);
}

// Which family utility answers, told by its register parameters and their kind.
UTIL util_of(CUT_FP_MAC_UNIFIED_UTIL const& facade) {
  std::vector<CGA_ENUM_DATA_ENUM> const params = facade.get_all_register_clock_params();
  // The kind of parameter is tested first: a clock-enable facade can only be KE or OTHER, while
  // the two clock-based utilities are told apart by their lists.
  if (facade.get_clk_param_type() == CUT_FP_MAC_UTIL::CLOCK_PARAM_IS_CLKEN)
    return params == all_register_params(CUT_FP_MAC_KE_UTIL(false)) ? UTIL::KE : UTIL::OTHER;
  if (params == all_register_params(CUT_FP_MAC_WY_UTIL(false))) return UTIL::WY;
  return params == all_register_params(CUT_FP_MAC_DU_UTIL(false)) ? UTIL::DU : UTIL::OTHER;
}

// A value outside the supported families, used to reach the facade's unsupported-family error.
constexpr auto NO_FP_MAC_FAMILY = static_cast<DEV_FAMILY_ENUM>(8);

// Guards util_of: if these two lists were equal, it would answer WY for both utilities and the
// tests below could not tell them apart.
TEST(CutFpMacUnifiedUtil, TheFamilyUtilitiesAreTold) {
  EXPECT_NE(all_register_params(CUT_FP_MAC_WY_UTIL(false)), all_register_params(CUT_FP_MAC_DU_UTIL(false)));
}

TEST(CutFpMacUnifiedUtil, AGivenFamilyChoosesTheUtility) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    UTIL util;
  };
  // Device and part stay the same for every row, so only the family argument can change the
  // result. With family zero this same setup gives WY, yet an explicit DEV_FAMILY_KESTRAMO gives
  // KE.
  CURRENT_DEVICE const device("KES-K5-F780-I6");
  TEST_COMPILATION compilation;
  compilation.facade().set_part(DEV_PART_KES_K5_F780_I6);
  // Several families share a utility: FREYAMO and KESTRAMO map to KE, OMBRISK10GX and DUSKAVEL to
  // DU.
  for (CASE const& c : {CASE{DEV_FAMILY_FREYAMO, UTIL::KE}, CASE{DEV_FAMILY_OMBRISK10GX, UTIL::DU},
                        CASE{DEV_FAMILY_DUSKAVEL, UTIL::DU}, CASE{DEV_FAMILY_WYVREL, UTIL::WY},
                        CASE{DEV_FAMILY_KESTRAMO, UTIL::KE}}) {
    EXPECT_EQ(util_of(CUT_FP_MAC_UNIFIED_UTIL(false, c.family)), c.util) << "family " << c.family;
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FP_MAC_UNIFIED_UTIL(false, NO_FP_MAC_FAMILY)),
            "Unsupported device family requested for CUT_FP_MAC_UNIFIED_UTIL");
}

// Each case has its own scope, so its device object is gone before the next one is created.
TEST(CutFpMacUnifiedUtil, FamilyZeroTakesTheCurrentDevice) {
  {
    CURRENT_DEVICE const device("WYV-A5-F484-C6");
    EXPECT_EQ(util_of(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID)), UTIL::WY);
  }
  {
    CURRENT_DEVICE const device("KES-K5-F780-I6");
    EXPECT_EQ(util_of(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID)), UTIL::KE) << "no compiler facade";
    TEST_COMPILATION compilation;
    compilation.facade().set_part(DEV_PART_KES_K5_F780_I6);
    // The device is unchanged from the check above; adding a compiler facade with its part set
    // moves the answer from KE to WY.
    EXPECT_EQ(util_of(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID)), UTIL::WY);
  }
  {
    CURRENT_DEVICE const device("KLX-L1-F256-C8");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID)),
              "Unsupported device family requested for CUT_FP_MAC_UNIFIED_UTIL");
  }
}

TEST(CutFpMacUnifiedUtil, FamilyZeroErrors) {
  // This must run before the device object below exists, because the error depends on there being
  // no current device.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID)), "dev_device != nullptr");
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  TEST_COMPILATION compilation;
  // Device and part deliberately disagree: the part asks for the previous family's DSP, but no
  // previous family is defined with this device.
  compilation.facade().set_part(DEV_PART_KES_K5_F780_I6);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID)),
            "Previous family not defined for USES_DSP_FROM_PREVIOUS_FAMILY device trait");
}

// Answers are compared with fixed values or with a directly built Kestramo utility given the same
// block, so a query forwarded to the wrong method shows up as a difference.
TEST(CutFpMacUnifiedUtil, QueriesReachTheFamilyUtility) {
  CUT_FP_MAC_UNIFIED_UTIL const facade(false, DEV_FAMILY_KESTRAMO);
  CUT_FP_MAC_KE_UTIL const util(false);
  KE_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.clean_multiplier("fp");
  // Only input A and the output get an enable. Input B stays unregistered, so the yes/no queries
  // are seen to give both answers.
  KE_NETLIST::set(atom, CGA_ENUM_FP32_MULT_A_CLKEN, CDB_MAC_CLKEN_0);
  KE_NETLIST::set(atom, CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_1);
  EXPECT_EQ(facade.get_fp_mode(atom), CDB_MAC_MODE_FP32_MULT);
  EXPECT_FALSE(facade.is_chainin_enabled(atom));
  EXPECT_TRUE(facade.is_port_registered(atom, DB_IPORT_FP32_MULT_A, 0));
  EXPECT_FALSE(facade.is_port_registered(atom, DB_IPORT_FP32_MULT_B, 0));
  EXPECT_EQ(facade.is_port_registered(atom, DB_OPORT_FP32_RESULT), util.is_port_registered(atom, DB_OPORT_FP32_RESULT));
  EXPECT_EQ(facade.get_enum_data_for_port_clock(atom, DB_IPORT_FP32_MULT_A, 0), CGA_ENUM_FP32_MULT_A_CLKEN);
  EXPECT_EQ(facade.get_enum_data_for_port_clock(atom, DB_OPORT_FP32_RESULT),
            util.get_enum_data_for_port_clock(atom, DB_OPORT_FP32_RESULT));
  EXPECT_EQ(facade.get_num_register_stages_for_port(atom, DB_IPORT_FP32_MULT_A),
            util.get_num_register_stages_for_port(atom, DB_IPORT_FP32_MULT_A));
  EXPECT_EQ(facade.get_register_clock_params(atom, DB_IPORT_FP32_MULT_B),
            util.get_register_clock_params(atom, DB_IPORT_FP32_MULT_B));
  // The method names differ here: the facade's get_timing_critical_register_clock_params
  // corresponds to the utility's get_timing_critical_clock_params.
  EXPECT_EQ(facade.get_timing_critical_register_clock_params(atom), util.get_timing_critical_clock_params(atom));
  EXPECT_TRUE(facade.is_clock_param_registered(atom, CGA_ENUM_OUTPUT_CLKEN));
  EXPECT_FALSE(facade.is_clock_param_input_constant(atom, CGA_ENUM_FP32_MULT_A_CLKEN));
  // One unregistered input, here B, is enough to make the answer false.
  EXPECT_FALSE(facade.is_fully_registered(atom));
  EXPECT_EQ(facade.get_port_width(atom, DB_IPORT_FP32_MULT_A), 32u);
  EXPECT_EQ(facade.get_port_width(atom, DB_OPORT_FP32_RESULT), 32u);
}

TEST(CutFpMacUnifiedUtil, IsLegalRunsTheFamilyCheck) {
  // The facade is built with true, yet the failing check below still prints its message.
  CUT_FP_MAC_UNIFIED_UTIL const facade(true, DEV_FAMILY_FREYAMO);
  KE_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.clean_multiplier("fp");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(facade.is_legal(atom)); }), "");
  // This single setting turns the passing block into a failing one, and the parameter's name must
  // appear in the message.
  KE_NETLIST::set(atom, CGA_ENUM_ACCUMULATE_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_NE(stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); }).find("\"accumulate_clken\""), std::string::npos);
}

}  // namespace
