#pragma once
// The power supplies (rails) of a device: which it has, and for each a description
// holding its regions with their default voltages, the voltages it allows, the
// settings that hold its user voltage and its voltage options.
#include <map>
#include <vector>

#include "dev/dev_data.h"
#include "dev/dev_enums.h"

// One supply of the device: DEV_POWER_SUPPLY_DESC_* items (assignment list, option
// setting, valid voltages in mV, regions with their default mV, voltage options).
class DEV_POWER_SUPPLY_DESC : public DEV_DATA {
 public:
  explicit DEV_POWER_SUPPLY_DESC(DEV_POWER_SUPPLY_ENUM supply) : m_supply(supply) {}
  DEV_POWER_SUPPLY_ENUM get_power_supply_enum() const { return m_supply; }

 private:
  DEV_POWER_SUPPLY_ENUM m_supply;
};

class DEV_POWER_SUPPLY_INFO {
 public:
  DEV_POWER_SUPPLY_INFO() = default;
  // The power data of the part's device from the catalogue; an unknown part gives an
  // initialised information without supplies.
  explicit DEV_POWER_SUPPLY_INFO(DEV_PART_ENUM part);

  bool is_initialized() const { return m_initialized; }
  // The part of the device; DEV_PART_INVALID for an information made empty.
  DEV_PART_ENUM get_part() const { return m_part; }
  // Whether the device has the supply.
  bool is_valid_power_supply_enum(DEV_POWER_SUPPLY_ENUM supply) const { return get_power_supply_desc(supply); }
  // Null for a supply the device does not have.
  DEV_POWER_SUPPLY_DESC const* get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply) const;
  DEV_POWER_SUPPLY_DESC* get_power_supply_desc(DEV_POWER_SUPPLY_ENUM supply);
  // The device's supplies, ascending.
  std::vector<DEV_POWER_SUPPLY_ENUM> get_power_supplies() const;
  // The supply's description, added empty when missing; the information counts as
  // initialised from then on.
  DEV_POWER_SUPPLY_DESC& add_power_supply(DEV_POWER_SUPPLY_ENUM supply);
  // Test hook: drops the supplies and leaves the information uninitialised, as a
  // device whose power data were never read has it (the part stays).
  void set_uninitialized_for_test() { m_descs.clear(), m_initialized = false; }

 private:
  std::map<DEV_POWER_SUPPLY_ENUM, DEV_POWER_SUPPLY_DESC> m_descs;
  DEV_PART_ENUM m_part = DEV_PART_INVALID;
  bool m_initialized = false;
};
