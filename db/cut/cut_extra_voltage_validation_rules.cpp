/*
 * Checks a supply voltage against the core voltage for the two device families that have such
 * rules, and posts an error when they disagree. The public entry finds the family of the current
 * device, lets every other family pass, and hands the decision to a check that works on its
 * arguments alone. Voltages are whole millivolts compared exactly, and are turned into volts just
 * for the message.
 */
#include <string>

#include "brevant_fmt_sys.h"
#include "cut_extra_voltage_validation_rules_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the initialization while the program's static objects are set up; the
// stored 0 has no meaning. It stands after the memory initializer because objects in one source
// file are initialized in order of declaration.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

int const k_high_core_voltage_mv = 950;
int const k_low_pll_voltage_mv = 900;

bool has_duskavel_rules(DEV_FAMILY_ENUM family) {
  return family == DEV_FAMILY_OMBRISK10GX || family == DEV_FAMILY_DUSKAVEL;
}

// "0.90V" for 900.
std::string volts_text(int millivolts) { return BREVANT::fmt_sprintf("%.2fV", millivolts / 1000.0); }
}  // namespace

bool CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_duskavel_voltage_valid_wrt_core_voltage(DEV_POWER_SUPPLY_ENUM supply,
                                                                                    DEV_POWER_REGION_ENUM region,
                                                                                    int voltage_mv,
                                                                                    int core_voltage_mv) {
  // The rules bind the main region alone; a supply in any other region passes at any voltage.
  if (region != DEV_POWER_REGION_MAIN) return true;
  switch (supply) {
    case DEV_POWER_SUPPLY_VCCL:
      return voltage_mv == core_voltage_mv;
    case DEV_POWER_SUPPLY_VCCA_PLL:
      // The PLL supply follows the core only at 950 mV. With the core at 850 mV it must be 900 mV,
      // not 850.
      return voltage_mv == (core_voltage_mv == k_high_core_voltage_mv ? k_high_core_voltage_mv : k_low_pll_voltage_mv);
    default:
      return true;
  }
}

bool CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_voltage_valid_wrt_core_voltage(DEV_POWER_SUPPLY_ENUM supply,
                                                                           std::string const& supply_name,
                                                                           DEV_POWER_REGION_ENUM region, int voltage_mv,
                                                                           int core_voltage_mv) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  // A current device with a valid family must exist before this is called.
  KASSERT(device);
  DEV_FAMILY_ENUM const family = device->get_basic_info()->get_family_enum();
  KASSERT(family != DEV_FAMILY_INVALID);
  if (!has_duskavel_rules(family)) return true;
  if (is_duskavel_voltage_valid_wrt_core_voltage(supply, region, voltage_mv, core_voltage_mv)) return true;
  msg_post(MSG_CUT::E::CUT_INVALID_SUPPLY_VOLTAGE_VALUE_WRT_CORE_VOLTAGE(volts_text(voltage_mv), supply_name,
                                                                         volts_text(core_voltage_mv)),
           nullptr);
  return false;
}
