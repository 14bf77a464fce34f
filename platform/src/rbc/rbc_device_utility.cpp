/*
 * Reads the current device's identity into a settings struct and looks up PLL frequency limits by
 * family and PLL kind in a table expanded from pll_device_limits.def. The lookup answers 1 or 0,
 * and a process-wide flag can force it to 0.
 */
#include "rbc/rbc_device_utility.h"

#include <atomic>

#include "dmgr/dmgr_utility.h"

namespace {
std::atomic<bool> g_limits_failing{false};

struct LIMITS_ROW {
  int family;
  int kind;
  PLL_VELTRONAV_DEVICE_LIMITS limits;
};

constexpr LIMITS_ROW LIMITS_ROWS[] = {
#define PLL_DEVICE_LIMITS_ROW(family, kind, min_integer_fpfd, max_integer_fpfd, min_fractional_fpfd, \
                              max_fractional_fpfd, min_fvco, max_fvco)                              \
  {family, kind, {min_integer_fpfd, max_integer_fpfd, min_fractional_fpfd, max_fractional_fpfd, min_fvco, max_fvco}},
#include "pll_device_limits.def"
};
}  // namespace

bool RBC_DEVICE_UTILITY::get_device_settings(PLL_VELTRONAV_DEVICE_SETTINGS* settings) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (device == nullptr || settings == nullptr) return false;
  DEV_BASIC_INFO const* info = device->get_basic_info();
  *settings = PLL_VELTRONAV_DEVICE_SETTINGS{};
  // The settings were just reset and pll_kind is not filled in here, so a caller has to set it
  // before asking pll_get_device_limits.
  settings->part = info->get_part_enum();
  settings->device = info->get_device_enum();
  settings->family = info->get_family_enum();
  settings->speed_grade = info->get_speed_grade();
  return true;
}

int pll_get_device_limits(PLL_VELTRONAV_DEVICE_SETTINGS const* settings, PLL_VELTRONAV_DEVICE_LIMITS* limits) {
  if (settings == nullptr || limits == nullptr || g_limits_failing.load()) return 0;
  for (LIMITS_ROW const& row : LIMITS_ROWS) {
    // Both keys must match, and the first such row wins. When none does, limits is left untouched.
    if (row.family != settings->family || row.kind != settings->pll_kind) continue;
    *limits = row.limits;
    return 1;
  }
  return 0;
}

void pll_set_device_limits_failing_for_test(bool failing) { g_limits_failing = failing; }
