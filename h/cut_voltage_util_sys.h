#pragma once
// The supply voltages of the current device: conversions between the device's voltage
// enumeration, volts and millivolts; which supplies and regions elements use and which
// voltages a supply allows; and the user's voltage of each rail, read from the settings,
// checked against the device and the core voltage, and the effective voltage of a rail.
#include <string>
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "hdb/acf_variable_type.h"
#include "ktl_hash_sys.h"

class CMP_FACADE;
class DEV_DEVICE;

class CUT_EXPORT CUT_VOLTAGE_UTIL {
 public:
  // What is_acf_voltage_value_valid answers.
  enum VALIDATION_STATUS : int {
    VOLTAGE_INVALID = 1,  // the message has been posted
    VOLTAGE_VALID = 2     // or nothing to check
  };

  // A voltage from DEV_VOLTAGE_NONE to the fake voltages (which give 0 V); false when the
  // voltage's text does not begin with its volts.
  static bool get_real_voltage_from_dev_enum(DEV_VOLTAGE_ENUM voltage_enum, double* voltage_ptr);
  static double get_real_voltage_from_int(int voltage_mv);
  // The volts of the voltage in millivolts, rounded half to even; not written on false.
  static bool get_int_voltage_from_dev_enum(DEV_VOLTAGE_ENUM voltage_enum, int* voltage_ptr);
  static DEV_VOLTAGE_ENUM get_voltage_enum(int voltage_mv);

  // A migration part's data, from the catalogue.
  static int get_voltage_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply,
                                              DEV_POWER_REGION_ENUM region, unsigned int index);
  static bool power_supply_is_valid_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply);

  // Queries of the current device's power data.
  static std::vector<DEV_POWER_REGION_ENUM> get_power_regions_of_power_supply(DEV_POWER_SUPPLY_ENUM supply);
  static std::vector<DEV_POWER_SUPPLY_ENUM> get_power_supplies_of_element(DEV_ELEMENT_ENUM element);
  // By element id (a block's GID); empty for an id of no element.
  static std::vector<DEV_POWER_SUPPLY_ENUM> get_power_supplies_of_element(unsigned int element_id);
  static DEV_POWER_REGION_ENUM get_power_region_of_element(DEV_ELEMENT_ENUM element, DEV_POWER_SUPPLY_ENUM supply);
  // The element's own region of the supply (its die table), else its kind's.
  static DEV_POWER_REGION_ENUM get_power_region_of_element(unsigned int element_id, DEV_POWER_SUPPLY_ENUM supply);
  static std::string get_power_supply_user_string(DEV_POWER_SUPPLY_ENUM supply);
  static bool power_region_is_valid(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region);
  static bool power_supply_is_valid(DEV_POWER_SUPPLY_ENUM supply);
  static std::vector<int> get_valid_voltages_of_power_supply(DEV_POWER_SUPPLY_ENUM supply);

  // The setting of a supply's assignment list ("NAME", "NAME:REGION", "FIRST|SECOND"
  // entries separated by commas) that holds the region's voltage; ACF_VARIABLE_NONE for none.
  static ACF_VARIABLE_TYPE_ENUM parse_acf_variables(std::string acf_list, DEV_POWER_REGION_ENUM region,
                                                    bool use_second_name);
  // Reads the user's voltage of the rail into `voltage_mv` (-1 when there is none) and
  // checks it against the supply's allowed voltages, posting CUT_INVALID_SUPPLY_VOLTAGE_VALUE
  // when it is not one of them.
  static int is_acf_voltage_value_valid(CMP_FACADE* facade, DEV_DEVICE* device, DEV_POWER_SUPPLY_ENUM supply,
                                        DEV_POWER_REGION_ENUM region, int& voltage_mv);
  // Checks every rail of the device, and each rail's voltage (the user's, else the
  // default) against the core voltage; every bad rail posts its message.
  static bool verify_acf_voltage_values_valid_for_supported_power_supplies(CMP_FACADE* facade, int core_voltage_mv);
  // Whether the facade's part allows the core voltage; posts which one is used unless quiet.
  static bool verify_core_supply_voltage_operating_condition(CMP_FACADE* facade, DEV_VOLTAGE_ENUM voltage, bool quiet);
  // The rail's voltage: the compiled chip's, else the user's valid one, else the device default.
  static int get_voltage(CMP_FACADE* facade, DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                         unsigned int index);

  // The user's choices as tables; entries are set, never removed. The three table
  // operations answer false, the table untouched, for a device without its table (the
  // package's, else the basic information's).
  // The supply's option: the user's when its option setting names one the supply allows,
  // else the supply's default; -1 for a supply without options.
  static int get_voltage_option(DEV_POWER_SUPPLY_ENUM supply);
  // Every option kind of the device, with the user's option or the default.
  static bool read_voltage_options_from_acf(CMP_FACADE* facade,
                                            KTL_HASH<DEV_VOLTAGE_OPTION_TYPE_ENUM, DEV_VOLTAGE_OPTION_ENUM>* options);
  // The supply of each user-facing rail name.
  static bool get_user_to_debug_voltage_rail_mapping(KTL_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_POWER_SUPPLY_ENUM>* mapping);
  // Every rail's voltage: the user's when it names a voltage, else the default. The core
  // rail's is the core supply voltage setting.
  static bool read_voltages_from_acf(CMP_FACADE* facade, KTL_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_VOLTAGE_ENUM>* voltages);
};
