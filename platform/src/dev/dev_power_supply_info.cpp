/*
 * Keeps the power supplies of one part in a map keyed by supply, filled at construction from the
 * catalogue tables, which call back into add_power_supply, and read afterwards by lookup.
 */
#include "dev/dev_power_supply_info.h"

#include "dev/dev_part_manager.h"
#include "dev_power_tables.h"

// An invalid part leaves the map empty, yet the object still counts as initialized.
DEV_POWER_SUPPLY_INFO::DEV_POWER_SUPPLY_INFO(DEV_PART_ENUM part) : m_part(part), m_initialized(true) {
  if (DEV_PART_MANAGER::is_valid_part(part))
    dev_fill_power_supplies(*this, DEV_PART_MANAGER::get_family_of(part), DEV_PART_MANAGER::get_device_of(part));
}

DEV_POWER_SUPPLY_DESC const* DEV_POWER_SUPPLY_INFO::get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) const {
  auto const it = m_descs.find(supply);
  return it == m_descs.end() ? nullptr : &it->second;
}

DEV_POWER_SUPPLY_DESC* DEV_POWER_SUPPLY_INFO::get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) {
  auto const it = m_descs.find(supply);
  return it == m_descs.end() ? nullptr : &it->second;
}

std::vector<DEV_POWER_SUPPLY_ENUM> DEV_POWER_SUPPLY_INFO::get_power_supplies() const {
  std::vector<DEV_POWER_SUPPLY_ENUM> supplies;
  supplies.reserve(m_descs.size());
  for (auto const& entry : m_descs) supplies.push_back(entry.first);
  return supplies;
}

// A supply already present keeps its descriptor and contents; either way the caller gets a
// reference into the map to fill in.
DEV_POWER_SUPPLY_DESC& DEV_POWER_SUPPLY_INFO::add_power_supply(DEV_POWER_SUPPLY_ENUM supply) {
  m_initialized = true;
  return m_descs.try_emplace(supply, supply).first->second;
}
