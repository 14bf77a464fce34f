/*
 * Checks CUT_WY_HSSI_PMA_UTIL: the silicon revision of a device, the debug lines of its lifetime,
 * and the supply voltages it offers for a transceiver atom. For the voltages, an atom's power
 * mode, from its parameter or from an assignment, sets a lowest level, and the device's allowed
 * voltages from that level up are appended to the caller's list. The fixture sets those allowed
 * voltages and ties a transmit buffer to its pad through a cluster; chosen() makes the call and
 * returns the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_wy_hssi_pma_util_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "pma_fixture.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using pma_fixture::CHANNELS;
using VOLTAGES = std::vector<DEV_VOLTAGE_ENUM>;

TEST(CutWyHssiPma, SiliconRevisionsOfTheFamilysDevices) {
  EXPECT_EQ(CUT_WY_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_WYV_M845), CDB_SILICON_REV_WY_REV_B);  // base 844
  EXPECT_EQ(CUT_WY_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_WYV_M793), CDB_SILICON_REV_WY_REV_A);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_WY_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_DUS_M941)),
            "it != cut_wy_device_to_silicon_rev.end()");
  EXPECT_TRUE(CUT_WY_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_WY_REV_A, DEV_DEVICE_WYV_M793));
  EXPECT_FALSE(CUT_WY_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_WY_REV_B, DEV_DEVICE_WYV_M793));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_WY_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_ENUM(24),
                                                                                 DEV_DEVICE_WYV_M793)),
            "Legality Check: Not support this silicon revision=24 !");
  // get_silicon_rev has an answer for this device, but the match query refuses it, so a known
  // revision doesn't mean the device can be matched.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                CUT_WY_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_WY_REV_B, DEV_DEVICE_WYV_M845)),
            "Legality Check: Not support this device=WYV-M845 !");
}

TEST(CutWyHssiPma, ConstructionAndDestructionAreDebugLines) {
  // Has to outlive the utility, whose last line comes from its destructor; the lambda puts both
  // lines inside the capture.
  CUT_DEBUG_OUTPUT const lines;
  std::string const out = stdout_of([] { CUT_WY_HSSI_PMA_UTIL const util(nullptr); });
  EXPECT_NE(out.find("Debug (CUT): CUT_WY_HSSI_PMA_UTIL successfully CREATED\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Debug (CUT): CUT_WY_HSSI_UTIL successfully DESTROYED\n"), std::string::npos) << out;
}

// A Wyvrel transmit channel with its pad; VCCET allows 900, 950 and 1100 mV.
class CutWyHssiPmaVoltages : public testing::Test {
 protected:
  CutWyHssiPmaVoltages() {
    // The list is out of order, yet the results below are ascending: callers get the lowest
    // voltage first whatever the device lists first.
    set_valid_voltages(DEV_POWER_SUPPLY_VCCET, {1100, 900, 950});
    // No net joins tx to the pad's buffer. The cluster is what lets the utility go from the atom
    // to the assignments on tx_pad.
    net.clusters.cluster(HINF_CLUSTER_TYPE_TX_CHANNEL, {tx, pin.buffer});
  }

  static void set_valid_voltages(DEV_POWER_SUPPLY_ENUM supply, std::vector<int> const& millivolts) {
    // This changes the current device's own description, so the device must exist already, and a
    // later call replaces the list.
    DMGR_UTILITY::get_current_device()->get_power_supply_info()->get_power_supply_desc(supply)->set_vec_int_data(
        DEV_POWER_SUPPLY_DESC_VEC_INT_VALID_VOLTAGES, millivolts);
  }
  static void set_enum(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
    ASSERT_TRUE(cga_current_interface()->set_enum_data(atom, id, value));
  }

  // The voltages appended to `voltages`; `result` takes the answer.
  VOLTAGES chosen(CDB_ATOM_NODE* atom, bool& result, VOLTAGES voltages = {},
                  DEV_POWER_SUPPLY_ENUM supply = DEV_POWER_SUPPLY_VCCET) {
    BIG_TIME rate;
    stdout_of([&] { result = util.get_power_supply_voltage_for_hssi_atom(atom, supply, voltages, rate, &rejected); });
    return voltages;
  }

  // Member order matters: the device is made before the atoms, and util, which was given a pointer
  // to net.clusters, is destroyed before net.
  CURRENT_DEVICE const device{"WYV-A5-F484-C6"};
  CHANNELS net;
  CHANNELS::PIN pin = net.output("tx_pad");
  CDB_ATOM_NODE* tx = net.atom(CDB_ATOM_WYVREL_HSSI_PX_PMA_TX_BUF_ENUM, "tx");
  CUT_WY_HSSI_PMA_UTIL util{&net.clusters};
  DEV_VOLTAGE_ENUM rejected = DEV_VOLTAGE_INVALID;
};

TEST_F(CutWyHssiPmaVoltages, FromThePowerModeUpOrAsThePinAssigns) {
  bool result = false;
  EXPECT_EQ(chosen(tx, result), (VOLTAGES{DEV_VOLTAGE_0_9V, DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}));
  EXPECT_TRUE(result);
  // Set on the pad, not on tx: HIGH_PERF raises the lowest level to 1.1 V, so 0.9 and 0.95 drop
  // out.
  net.assign(ACF_VARIABLE_HSSI_PARAMETER, "pma_tx_buf_pm_px_tx_path_power_mode = HIGH_PERF", "tx_pad");
  EXPECT_EQ(chosen(tx, result), (VOLTAGES{DEV_VOLTAGE_1_1V}));
  // What the list already held stays in front, even a voltage below the level.
  EXPECT_EQ(chosen(tx, result, {DEV_VOLTAGE_0_9V}), (VOLTAGES{DEV_VOLTAGE_0_9V, DEV_VOLTAGE_1_1V}));
  set_enum(tx, CGA_ENUM_PX_ENABLE_IDLE_TX_CHANNEL_SUPPORT, 1);  // an idle-capable buffer ignores its pin
  EXPECT_EQ(chosen(tx, result), (VOLTAGES{DEV_VOLTAGE_0_9V, DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}));
}

TEST_F(CutWyHssiPmaVoltages, LevelsByKind) {
  // The number of a level differs between kinds: 0.95 V is 2 for the receive path but 1 for the
  // CDR PLL. An empty expected list goes with a false result.
  struct CASE {
    CDB_ATOM_TYPE type;
    CGA_ENUM_DATA_ENUM param;
    int value;
    VOLTAGES expected;
  } const cases[] = {
      {CDB_ATOM_WYVREL_HSSI_PX2_PMA_RX_BUF_ENUM, CGA_ENUM_PM_PX2_RX_PATH_POWER_MODE, 2,
       {DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}},
      {CDB_ATOM_WYVREL_HSSI_PX2_PMA_LC_PLL_ENUM, CGA_ENUM_PX2_LC_PLL_POWER_MODE, 3, {DEV_VOLTAGE_1_1V}},
      {CDB_ATOM_WYVREL_HSSI_PX2_CMU_FPLL_ENUM, CGA_ENUM_PX2_CMU_FPLL_POWER_MODE, 0, {}},  // level -1
      {CDB_ATOM_WYVREL_HSSI_PMA_CDR_PLL_ENUM, CGA_ENUM_PM_CDR_PLL_POWER_MODE, 1, {DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.type);
    CDB_ATOM_NODE* atom = net.atom(c.type, numbered("atom", c.type));
    set_enum(atom, c.param, c.value);
    bool result = false;
    EXPECT_EQ(chosen(atom, result), c.expected);
    EXPECT_EQ(result, !c.expected.empty());
  }
  // A PLL's own assignment sets its level.
  CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_WYVREL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
  // The target is the PLL's own name, since no cluster ties it to a pad.
  net.assign(ACF_VARIABLE_HSSI_PARAMETER, "cdr_pll_power_mode=mid_power", "cdr");
  bool result = false;
  EXPECT_EQ(chosen(cdr, result), (VOLTAGES{DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}));
}

TEST_F(CutWyHssiPmaVoltages, NoAllowedVoltageNamesTheLevels) {
  set_valid_voltages(DEV_POWER_SUPPLY_VCCET, {900});
  // Mode 1 needs at least 0.95 V and the device now allows 0.9 V alone, so nothing is appended and
  // the lowest level wanted is reported in rejected.
  set_enum(tx, CGA_ENUM_PM_PX_TX_PATH_POWER_MODE, 1);
  bool result = true;
  EXPECT_EQ(chosen(tx, result), VOLTAGES{});
  EXPECT_FALSE(result);
  EXPECT_EQ(rejected, DEV_VOLTAGE_0_95V);

  // Another supply, or a kind without a power mode: true, nothing changed.
  EXPECT_EQ(chosen(tx, result, {}, DEV_POWER_SUPPLY_VCCEHT), VOLTAGES{});
  EXPECT_TRUE(result);
  CDB_ATOM_NODE* odi = net.atom(CDB_ATOM_WYVREL_HSSI_PMA_RX_ODI_ENUM, "odi");
  EXPECT_EQ(chosen(odi, result), VOLTAGES{});
  EXPECT_TRUE(result);
  // 900 alone raised no error above, so it's the 1000 that does: an allowed voltage the utility
  // doesn't handle isn't skipped.
  set_valid_voltages(DEV_POWER_SUPPLY_VCCET, {900, 1000});
  VOLTAGES voltages;
  BIG_TIME rate;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_power_supply_voltage_for_hssi_atom(tx, DEV_POWER_SUPPLY_VCCET, voltages, rate,
                                                                            &rejected)),
            "vol_enum == DEV_VOLTAGE_INVALID");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_power_supply_voltage_for_hssi_atom(nullptr, DEV_POWER_SUPPLY_VCCET, voltages,
                                                                            rate, &rejected)),
            "hssi_atom != NULL");
}

}  // namespace
