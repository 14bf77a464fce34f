#include "dev/vlrg_util.h"

#include <mutex>

#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_die_info.h"

namespace VLRG {

namespace {
constexpr unsigned KINDS_OF_ROWS = 4;
}  // namespace

bool UTIL::is_lab_vlrg(unsigned location_index, DYGR_PLACE_INFO const* place) {
  return place && place->get_gid_of_site(DEV_ELEMENT_LAB, location_index) != DEV_ILLEGAL_GLOBAL_ID;
}

bool UTIL::is_lab_vlrg(DEV_ELEMENT_ENUM element, unsigned location_index, DYGR_DIE_INFO const* die) {
  return die && die->get_lab_gid_of_site(element, location_index) != DEV_ILLEGAL_GLOBAL_ID;
}

std::shared_ptr<UTIL> UTIL::obtain(DEV_DEVICE const* device) {
  if (!device) return nullptr;
  static std::mutex lock;
  static std::weak_ptr<UTIL> last;
  std::lock_guard const hold(lock);
  std::shared_ptr<UTIL> util = last.lock();
  if (!util || util->m_device != device) {
    util = std::make_shared<UTIL>(device);
    last = util;
  }
  return util;
}

bool is_core_vlrg_support_family(int family) {
  return DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_ENUM(family), DEV_FAMILY_TRAIT_SUPPORTS_CORE_VLRG);
}

bool is_core_or_periphery_vlrg_support_family(int family) { return is_core_vlrg_support_family(family); }

int UTIL::get_lab_vlrg_type(unsigned location_index) const {
  return get_lab_vlrg_type(DEV_ELEMENT_LAB, location_index);
}

int UTIL::get_lab_vlrg_type(DEV_ELEMENT_ENUM element, unsigned location_index) const {
  if (auto const set = m_types_set.find(location_index); set != m_types_set.end()) return set->second;
  DYGR_DIE_INFO const* die = m_device->get_die_info();
  return die ? lab_type(die->get_lab_gid_of_site(element, location_index)) : LAB_VLRG_TYPE_NONE;
}

int UTIL::lab_type(unsigned lab_gid) const {
  DYGR_PLACE_BLOCK_PDB const* lab = m_device->get_die_info()->get_place_info()->get_block(lab_gid);
  if (!lab) return LAB_VLRG_TYPE_NONE;
  return static_cast<int>(lab->get_location()[DEV_LOCATION_Y] % KINDS_OF_ROWS);
}

}  // namespace VLRG
