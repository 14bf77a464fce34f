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

int UTIL::get_lab_vlrg_type(unsigned location_index) const {
  if (auto const set = m_types_set.find(location_index); set != m_types_set.end()) return set->second;
  DYGR_DIE_INFO const* die = m_device->get_die_info();
  DYGR_PLACE_INFO const* place = die ? die->get_place_info() : nullptr;
  if (!is_lab_vlrg(location_index, place)) return LAB_VLRG_TYPE_NONE;
  DYGR_PLACE_BLOCK_PDB const* lab = place->get_block(place->get_gid_of_site(DEV_ELEMENT_LAB, location_index));
  return static_cast<int>(lab->get_location()[DEV_LOCATION_Y] % KINDS_OF_ROWS);
}

}  // namespace VLRG
