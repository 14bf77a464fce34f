#pragma once
// The catalogue's power data and operating conditions (dev_power_data.def,
// dev_operating_conditions.def), as the device and its queries read them.
#include <vector>

#include "dev/dev_data.h"
#include "dev/dev_enums.h"

class DEV_POWER_SUPPLY_INFO;

// Fills the supplies of the device from its rows, else its base device's, else its family's.
void dev_fill_power_supplies(DEV_POWER_SUPPLY_INFO& info, DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device);
// The element kind's (supply, region) rows; empty for none.
DEV_2D_INT dev_element_power_supplies(DEV_FAMILY_ENUM family, DEV_ELEMENT_ENUM element);
// The package's power-rail rows (supply, rail name, default voltage) and voltage-option
// rows (option kind, default option): every family's, then the family's own.
DEV_2D_INT dev_power_rails(DEV_FAMILY_ENUM family);
DEV_2D_INT dev_voltage_option_defaults(DEV_FAMILY_ENUM family);
// The supply of the family's core rail; -1 for none.
int dev_core_rail_supply(DEV_FAMILY_ENUM family);

struct DEV_OC_TEMPERATURES {
  std::vector<int> min;
  std::vector<int> max;
  int default_min = 0;
  int default_max = 0;
};
// The core voltages of the family's parts, the default first.
std::vector<DEV_VOLTAGE_ENUM> dev_core_voltages(DEV_FAMILY_ENUM family);
// The junction temperatures of the family's parts of the grade; empty lists for a grade
// without rows.
DEV_OC_TEMPERATURES dev_temperatures(DEV_FAMILY_ENUM family, DEV_TEMPERATURE_ENUM grade);
