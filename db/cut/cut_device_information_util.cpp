// Queries of the current device for the legality checks.
#include "cut_device_information_util_sys.h"

#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"

DYGR_DIE_INFO* CUT_DEVICE_INFORMATION_UTIL::get_valid_device_dygr_die_info() {
  DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
  return device ? device->get_die_info() : nullptr;
}
