#include "kcu/kcu_chip_entry.h"

#include <atomic>

#include "cga/cga_interface.h"
#include "dev/dev_family_manager.h"
#include "khd/khd_root.h"

namespace {

std::atomic<DEV_FAMILY_ENUM> l_cga_family{DEV_FAMILY_INVALID};

}  // namespace

CDB_CHIP_DB_ENTRY* kcu_get_chip_entry(CMP_FACADE const* facade) {
  KHD_ROOT* root = KHD_ROOT::get();
  if (facade == nullptr || root->get_facade() != facade || !root->has_design()) return nullptr;
  KHD_PARTITION_STATE* state = root->get_design()->get_top_partition()->get_current_state();
  return state ? state->get_chip_entry() : nullptr;
}

bool kcu_check_family_support(std::string_view family) {
  DEV_FAMILY_ENUM const found = DEV_FAMILY_MANAGER::get_family_enum_by_string(family);
  return DEV_FAMILY_MANAGER::is_valid_family(found) && DEV_FAMILY_MANAGER::get_typical_part(found) != DEV_PART_INVALID;
}

KCU_FACADE_UTIL* KCU_FACADE_UTIL::get_instance() {
  static KCU_FACADE_UTIL instance;
  return &instance;
}

CMP_FACADE* KCU_FACADE_UTIL::get_facade() const { return KHD_ROOT::get()->get_facade(); }

bool cga_init_for(DEV_FAMILY_ENUM family) {
  if (cga_current_interface() == nullptr) cga_set_current_interface(cga_atom_store());
  l_cga_family.store(family);
  return DEV_FAMILY_MANAGER::is_valid_family(family);
}

DEV_FAMILY_ENUM cga_get_init_family() { return l_cga_family.load(); }
