#include "dbcm/dbcm_bundle.h"

#include <atomic>
#include <mutex>

#include <fmt/format.h>

#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"

namespace {
// RAM blocks share micro-NoC channels in groups of this many rows.
constexpr unsigned UNOC_CHANNELS = 8;
std::atomic<bool> l_port_map_db_withheld{false};
}  // namespace

std::uint64_t DBCM_TREE::coordinate_key(unsigned x, unsigned y, unsigned z) {
  return std::uint64_t(x & 0xffff) | std::uint64_t(y & 0xffff) << 16 | std::uint64_t(z & 0xffff) << 32 |
         std::uint64_t(0xffff) << 48;
}

DBCM_DEVICE::DBCM_DEVICE(DEV_DEVICE const& device) {
  add_ram_instances(device);
  std::size_t const labs = device.get_die_info()->get_place_info()->get_gids_of(DEV_ELEMENT_LAB).size();
  m_entries.reserve(labs);
  for (std::size_t k = 1; k <= labs; ++k) m_entries.emplace_back(k % MLAB_EVERY == 0 ? MLAB_ENTRY : LAB_ENTRY);
}

void DBCM_DEVICE::add_ram_instances(DEV_DEVICE const& device) {
  bool const unoc = DEV_PART_MANAGER::test_device_trait_of(device.get_basic_info()->get_device_enum(),
                                                           DEV_DEVICE_TRAIT_HAS_UNOC);
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  for (unsigned gid : place.get_gids_of(DEV_ELEMENT_MEDIUM_EAB)) {
    DEV_LOCATION const& at = place.get_block(gid)->get_location();
    unsigned const x = at[DEV_LOCATION_X], y = at[DEV_LOCATION_Y], z = at[DEV_LOCATION_Z];
    m_instances.push_back({DBCM_TREE::coordinate_key(x, y, z),
                           DBCM_INTENT_INSTANCE(fmt::format("RAM_X{}_Y{}_N{}", x, y, z)),
                           UDM_UNFOLDED_INSTANCE_ATTRIBUTES(unoc ? static_cast<int>(y % UNOC_CHANNELS) : -1)});
  }
}

unsigned DBCM_DEVICE::find_tree_instance(std::uint64_t key) const {
  for (unsigned id = 0; id < m_instances.size(); ++id)
    if (m_instances[id].key == key) return id;
  return DBCM_TREE::INVALID;
}

DBCM_INTENT_INSTANCE const* DBCM_DEVICE::get_intent_instance(unsigned id) const {
  return id < m_instances.size() ? &m_instances[id].intent : nullptr;
}

UDM_UNFOLDED_INSTANCE_ATTRIBUTES const* DBCM_DEVICE::get_unfolded_instance_attributes(unsigned id) const {
  return id < m_instances.size() ? &m_instances[id].attributes : nullptr;
}

DBCM_BUNDLE const* DBCM_BUNDLE_SINGLETON::get_bundle() {
  static std::mutex lock;
  static std::unique_ptr<DBCM_BUNDLE> bundle;
  static DEV_DEVICE const* made_for = nullptr;
  static DEV_PART_ENUM made_for_part = DEV_PART_INVALID;
  std::lock_guard<std::mutex> const guard(lock);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return nullptr;
  DEV_PART_ENUM const part = device->get_basic_info()->get_part_enum();
  if (device != made_for || part != made_for_part) {
    bundle = std::make_unique<DBCM_BUNDLE>(*device);
    made_for = device;
    made_for_part = part;
  }
  return bundle.get();
}

DBCM_PORT_MAP_DB const* DBCM_BUNDLE::get_port_map_db() const {
  return l_port_map_db_withheld.load(std::memory_order_relaxed) ? nullptr : &m_port_map_db;
}

void DBCM_BUNDLE_SINGLETON::set_port_map_db_withheld(bool withheld) {
  l_port_map_db_withheld.store(withheld, std::memory_order_relaxed);
}

void DBCM_CONFIG_INSTANCE::set_setting(std::string_view setting, std::string value) {
  m_settings.insert_or_assign(std::string(setting), std::move(value));
}

std::string const& DBCM_CONFIG_INSTANCE::get_setting(std::string_view setting) const {
  static std::string const none;
  auto const it = m_settings.find(setting);
  return it == m_settings.end() ? none : it->second;
}

DBCM_CONFIG_INSTANCE* DBCM_CHIP::add_instance(std::string element) {
  return m_instances.emplace_back(std::make_unique<DBCM_CONFIG_INSTANCE>(std::move(element))).get();
}

int DBCM_CHIP::count_instances(std::string_view element, std::string_view setting, std::string_view value) const {
  int count = 0;
  for (auto const& instance : m_instances)
    if (instance->get_element_name() == element && instance->get_setting(setting) == value) ++count;
  return count;
}

namespace {
std::unique_ptr<DBCM_DB_MANAGER> l_db_manager;
}  // namespace

DBCM_DB_MANAGER* DBCM_DB_MANAGER::get_instance() { return l_db_manager.get(); }

DBCM_DB_MANAGER* DBCM_DB_MANAGER::create_instance(int chip_count) {
  l_db_manager = std::make_unique<DBCM_DB_MANAGER>();
  for (int k = 0; k < chip_count; ++k) l_db_manager->m_chips.push_back(std::make_unique<DBCM_CHIP>());
  return l_db_manager.get();
}

void DBCM_DB_MANAGER::destroy_instance() { l_db_manager.reset(); }

DBCM_CHIP* DBCM_DB_MANAGER::get_chip(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_chips.size()) return nullptr;
  return m_chips[static_cast<std::size_t>(index)].get();
}
