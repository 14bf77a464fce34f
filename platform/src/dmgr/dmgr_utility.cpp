#include "dmgr/dmgr_utility.h"

#include <atomic>
#include <memory>

#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"

namespace {

// Owned here; readers see it through an atomic pointer.
std::atomic<DEV_DEVICE*> l_current_device{nullptr};

struct CURRENT_DEVICE_RELEASE {
  ~CURRENT_DEVICE_RELEASE() { delete l_current_device.exchange(nullptr); }
} l_release_at_exit;

void replace_current(DEV_DEVICE* device) {
  std::unique_ptr<DEV_DEVICE> previous(l_current_device.exchange(device));
}

}  // namespace

DEV_DEVICE* DMGR_UTILITY::get_current_device() { return l_current_device.load(); }

bool DMGR_UTILITY::create_device(DEV_PART_ENUM part) {
  if (!DEV_PART_MANAGER::is_installed(part)) return false;
  replace_current(new DEV_DEVICE(part));
  return true;
}

bool DMGR_UTILITY::create_typical_device(DEV_FAMILY_ENUM family) {
  DEV_PART_ENUM const part = DEV_FAMILY_MANAGER::get_typical_part(family);
  return part != DEV_PART_INVALID && create_device(part);
}

DTM_NODE const* DMGR_UTILITY::retrieve_dtm_root_node(bool) {
  DEV_DEVICE const* device = get_current_device();
  return device ? device->get_timing_model() : nullptr;
}

void DMGR_UTILITY::destroy_device() { replace_current(nullptr); }
