#pragma once
// Family rules tying a supply's voltage to the core voltage. Voltages are in millivolts.
#include <string>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CUT_EXPORT CUT_EXTRA_VOLTAGE_VALIDATION_RULES {
 public:
  // The rules of the Duskavel families, whatever the device: region 0 of VCCL carries
  // the core voltage; region 0 of VCCA_PLL carries 950 with a 950 core and 900 otherwise.
  // Every other rail is valid.
  static bool is_duskavel_voltage_valid_wrt_core_voltage(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                                         int voltage_mv, int core_voltage_mv);
  // The same rules for a current device of a Duskavel family (any rail of another family
  // is valid); an invalid rail posts CUT_INVALID_SUPPLY_VOLTAGE_VALUE_WRT_CORE_VOLTAGE
  // naming the rail by `supply_name`.
  static bool is_voltage_valid_wrt_core_voltage(DEV_POWER_SUPPLY_ENUM supply, std::string const& supply_name,
                                                DEV_POWER_REGION_ENUM region, int voltage_mv, int core_voltage_mv);
};
