#pragma once
// The device database's PLL interface: the current device's PLL settings and the
// frequency limits of its PLLs.
#include "dev/dev_enums.h"

// The device a PLL question is about, and the kind of PLL it asks for.
struct PLL_VELTRONAV_DEVICE_SETTINGS {
  static constexpr int KIND_GENERAL = 0;
  static constexpr int KIND_IO_PLL = 6;
  DEV_PART_ENUM part = DEV_PART_INVALID;
  DEV_DEVICE_ENUM device = DEV_DEVICE_INVALID;
  DEV_FAMILY_ENUM family = DEV_FAMILY_INVALID;
  int speed_grade = 0;
  int pll_kind = KIND_GENERAL;
};

// Frequency limits in MHz. The fractional-mode PFD pair is handed on by the PLL
// computation, which does not use it.
struct PLL_VELTRONAV_DEVICE_LIMITS {
  int min_integer_fpfd_mhz = 0, max_integer_fpfd_mhz = 0;
  int min_fractional_fpfd_mhz = 0, max_fractional_fpfd_mhz = 0;
  int min_fvco_mhz = 0, max_fvco_mhz = 0;
};

class RBC_DEVICE_UTILITY {
 public:
  // The settings of the current device's part with the general PLL kind; false, and
  // the settings left alone, without a current device.
  static bool get_device_settings(PLL_VELTRONAV_DEVICE_SETTINGS* settings);
};

// Fills the limits of the settings' family and PLL kind (pll_device_limits.def);
// 0, and the limits left alone, for a family or kind without a row.
int pll_get_device_limits(PLL_VELTRONAV_DEVICE_SETTINGS const* settings, PLL_VELTRONAV_DEVICE_LIMITS* limits);

// Test hook: while set, pll_get_device_limits answers 0.
void pll_set_device_limits_failing_for_test(bool failing);
