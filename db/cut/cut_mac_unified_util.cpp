#include "cut_mac_unified_util_sys.h"

#include "cmp/cmp_facade.h"
#include "cut_mac_basic_util.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "kcu/kcu_chip_entry.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

DEV_FAMILY_ENUM current_device_family() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device ? device->get_basic_info()->get_family_enum() : DEV_FAMILY_INVALID;
}
}  // namespace

CUT_MAC_UNIFIED_UTIL::CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_ENUM family) { init(family, nullptr); }

CUT_MAC_UNIFIED_UTIL::CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod) {
  init(current_device_family(), std::move(param_mod));
}

CUT_MAC_UNIFIED_UTIL::~CUT_MAC_UNIFIED_UTIL() { delete m_basic_util; }

void CUT_MAC_UNIFIED_UTIL::init(DEV_FAMILY_ENUM family,
                                std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod) {
  CUT_MAC_UTIL_CLASS_GEN const factory(get_effective_family(family, DEV_DEVICE_INVALID), false,
                                       std::move(param_mod));
  m_basic_util = factory.get_basic_util_obj();
}

DEV_FAMILY_ENUM CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device) {
  if (device == DEV_DEVICE_INVALID) {
    CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
    if (!facade) return family;
    DEV_PART_ENUM const part = facade->get_part();
    if (part == DEV_PART_INVALID || part == DEV_PART_GENERIC) return family;
    device = DEV_PART_MANAGER::get_device_of(part);
    if (device == DEV_DEVICE_INVALID) return family;
  }
  return DEV_PART_MANAGER::test_device_trait_of(device, DEV_DEVICE_TRAIT_USES_DSP_FROM_PREVIOUS_FAMILY)
             ? DEV_FAMILY_WYVREL
             : family;
}

CDB_MAC_CLEAR_TYPE_ENUM CUT_MAC_UNIFIED_UTIL::get_clear_type(CDB_ATOM_NODE const* atom) const {
  if (!m_basic_util) KINTERNAL_ERROR("The DSP on this family do not support this function");
  return m_basic_util->get_clear_type(atom, nullptr);
}
