#pragma once
// Queries of a device's power data: the regions, allowed and default voltages and user
// text of a supply, the supplies and regions an element kind needs, the same for a
// migration part, and conversions between millivolts and voltages. Voltages are in
// millivolts; a null information or basic information answers none.
#include <string>
#include <vector>

#include "dev/dev_enums.h"

class DEV_BASIC_INFO;
class DEV_POWER_SUPPLY_INFO;

class DEV_VOLTAGE_INFO {
 public:
  static bool power_supply_is_valid(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply);
  static bool power_region_is_valid(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply,
                                    DEV_POWER_REGION_ENUM region);
  // In the device's order; empty for a supply the device does not have.
  static std::vector<DEV_POWER_REGION_ENUM> get_power_regions_of_power_supply(DEV_POWER_SUPPLY_INFO const* info,
                                                                              DEV_POWER_SUPPLY_ENUM supply);
  static std::vector<int> get_valid_voltages_of_power_supply(DEV_POWER_SUPPLY_INFO const* info,
                                                             DEV_POWER_SUPPLY_ENUM supply);
  // The default voltage of the supply's region; negative for none.
  static int get_voltage(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply,
                         DEV_POWER_REGION_ENUM region);
  // The supply's user text; a supply without one gives its number.
  static std::string get_power_supply_user_string(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply);

  // The supplies an element kind of the device needs, in the device's order.
  static std::vector<DEV_POWER_SUPPLY_ENUM> get_power_supplies_of_element(DEV_BASIC_INFO const* info,
                                                                          DEV_ELEMENT_ENUM element);
  // The region of the supply the element kind uses; region 0 when the kind does not
  // name the supply.
  static DEV_POWER_REGION_ENUM get_power_region_of_element(DEV_BASIC_INFO const* info, DEV_ELEMENT_ENUM element,
                                                           DEV_POWER_SUPPLY_ENUM supply);

  // The same data of another part (a migration target), from the catalogue. Every
  // instance (`index`) of a rail has the rail's default voltage; negative for none.
  static int get_voltage_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply,
                                              DEV_POWER_REGION_ENUM region, unsigned index);
  static bool power_supply_is_valid_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply);

  // Whether a voltage of the catalogue has the millivolts, and which (the lowest
  // numbered); voltages of no value (none, several, the fake ones) are never found, so
  // 0 mV gives DEV_VOLTAGE_INVALID.
  static bool voltage_mv_has_enum(int millivolts);
  static DEV_VOLTAGE_ENUM voltage_mv_to_enum(int millivolts);
};
