#pragma once
// Queries of the current device for the legality checks.
#include "cut_export_sys.h"

class DYGR_DIE_INFO;

class CUT_EXPORT CUT_DEVICE_INFORMATION_UTIL {
 public:
  // The current device's die information; null without a current device or when the
  // device has none.
  static DYGR_DIE_INFO* get_valid_device_dygr_die_info();
};
