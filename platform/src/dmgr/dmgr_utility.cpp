#include "dmgr/dmgr_utility.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"

namespace {

// Owned here; readers see it through an atomic pointer. A device made current is built
// on first use, as a run that loads a design often never reads its device: until then
// only its part is kept.
std::atomic<DEV_DEVICE*> l_current_device{nullptr};
std::atomic<DEV_PART_ENUM> l_pending_part{DEV_PART_INVALID};
std::mutex l_making;

struct CURRENT_DEVICE_RELEASE {
  ~CURRENT_DEVICE_RELEASE() { delete l_current_device.exchange(nullptr); }
} l_release_at_exit;

// Under l_making.
void replace_current(DEV_DEVICE* device, DEV_PART_ENUM pending) {
  std::unique_ptr<DEV_DEVICE> previous(l_current_device.exchange(device));
  l_pending_part.store(pending);
}

}  // namespace

DEV_DEVICE* DMGR_UTILITY::get_current_device() {
  if (DEV_DEVICE* device = l_current_device.load(std::memory_order_acquire)) return device;
  if (l_pending_part.load(std::memory_order_acquire) == DEV_PART_INVALID) return nullptr;
  std::lock_guard lock(l_making);
  DEV_PART_ENUM const part = l_pending_part.load();
  if (part != DEV_PART_INVALID) replace_current(new DEV_DEVICE(part), DEV_PART_INVALID);
  return l_current_device.load();
}

bool DMGR_UTILITY::create_device(DEV_PART_ENUM part) {
  if (!DEV_PART_MANAGER::is_installed(part)) return false;
  std::lock_guard lock(l_making);
  replace_current(nullptr, part);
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

void DMGR_UTILITY::destroy_device() {
  std::lock_guard lock(l_making);
  replace_current(nullptr, DEV_PART_INVALID);
}
