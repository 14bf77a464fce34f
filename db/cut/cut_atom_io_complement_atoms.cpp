// The device generation that chooses how pseudo-differential buffers are linked.
#include "cut_atom_io_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "msg/msg_internal_error.h"

// Devices of the later generation (those with a micro-NoC) link their buffers.
bool CUT_ATOM_IO::is_device_ke_phase2() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  KASSERT(device != NULL);
  DEV_DEVICE_ENUM const own = device->get_basic_info()->get_device_enum();
  DEV_DEVICE_ENUM const base = DEV_PART_MANAGER::get_base_device_of(own);
  return DEV_PART_MANAGER::test_device_trait_of(base != 0 ? base : own, DEV_DEVICE_TRAIT_HAS_UNOC);
}
