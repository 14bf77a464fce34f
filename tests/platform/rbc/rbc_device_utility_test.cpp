// The device database's PLL interface: the current device's settings and the limits
// by family and PLL kind.
#include <gtest/gtest.h>

#include "current_device.h"
#include "dmgr/dmgr_utility.h"
#include "rbc/rbc_device_utility.h"

TEST(RbcDeviceUtility, NoSettingsWithoutACurrentDevice) {
  // The current device is shared by the whole process, so one that an earlier test left behind is
  // removed first.
  DMGR_UTILITY::destroy_device();
  PLL_VELTRONAV_DEVICE_SETTINGS settings;
  EXPECT_FALSE(RBC_DEVICE_UTILITY::get_device_settings(&settings));
}

TEST(RbcDeviceUtility, SettingsAndLimitsOfTheCurrentPart) {
  CURRENT_DEVICE device("DUS-D6-F1152-I7");
  PLL_VELTRONAV_DEVICE_SETTINGS settings;
  ASSERT_TRUE(RBC_DEVICE_UTILITY::get_device_settings(&settings));
  EXPECT_EQ(settings.part, DEV_PART_DUS_D6_F1152_I7);
  EXPECT_EQ(settings.family, DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(settings.pll_kind, PLL_VELTRONAV_DEVICE_SETTINGS::KIND_GENERAL);

  PLL_VELTRONAV_DEVICE_LIMITS limits;
  // The function answers an int, with nonzero for success, unlike the bool of get_device_settings.
  ASSERT_NE(pll_get_device_limits(&settings, &limits), 0);
  EXPECT_EQ(limits.min_integer_fpfd_mhz, 5);
  // 325 MHz is a period of 1000000 / 325 = 3077 ps when rounded, the same bound the PLL
  // calculator's tests expect for the PFD.
  EXPECT_EQ(limits.max_integer_fpfd_mhz, 325);
  EXPECT_EQ(limits.min_fractional_fpfd_mhz, 50);
  EXPECT_EQ(limits.max_fractional_fpfd_mhz, 160);
  EXPECT_EQ(limits.min_fvco_mhz, 600);
  EXPECT_EQ(limits.max_fvco_mhz, 1300);

  // Changing the kind alone raises the VCO's upper limit from 1300 to 1600 MHz and leaves the
  // lower one.
  settings.pll_kind = PLL_VELTRONAV_DEVICE_SETTINGS::KIND_IO_PLL;
  ASSERT_NE(pll_get_device_limits(&settings, &limits), 0);
  EXPECT_EQ(limits.min_fvco_mhz, 600);
  EXPECT_EQ(limits.max_fvco_mhz, 1600);
}

TEST(RbcDeviceUtility, LimitsFailForAnUnknownKindAndUnderTheHook) {
  PLL_VELTRONAV_DEVICE_SETTINGS settings;
  // Filled by hand without a part: family and kind are enough to look up limits.
  settings.family = DEV_FAMILY_OMBRISK10GX;
  settings.pll_kind = PLL_VELTRONAV_DEVICE_SETTINGS::KIND_IO_PLL;
  PLL_VELTRONAV_DEVICE_LIMITS limits;
  ASSERT_NE(pll_get_device_limits(&settings, &limits), 0);
  EXPECT_EQ(limits.max_fvco_mhz, 1600);
  pll_set_device_limits_failing_for_test(true);
  EXPECT_EQ(pll_get_device_limits(&settings, &limits), 0);
  // Switched off before the next checks, so that those failures come from the settings and not
  // from the hook.
  pll_set_device_limits_failing_for_test(false);
  settings.pll_kind = 3;
  EXPECT_EQ(pll_get_device_limits(&settings, &limits), 0);
  // KIND_GENERAL has limits for Duskavel, so here it is the family that has none.
  settings.family = DEV_FAMILY_PELLOR;
  settings.pll_kind = PLL_VELTRONAV_DEVICE_SETTINGS::KIND_GENERAL;
  EXPECT_EQ(pll_get_device_limits(&settings, &limits), 0);
}
