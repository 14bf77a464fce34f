#pragma once
// The operating conditions a part allows: its core supply voltages and junction
// temperatures (degrees Celsius) with their defaults, and the texts of both. Every
// member is static; an object may be made for callers that ask one.
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "dev/dev_enums.h"

class DEV_OPERATING_CONDITIONS {
 public:
  // What temperature_str_to_int answers for a text that is no whole number.
  static constexpr int BAD_TEMPERATURE = INT_MIN;

  // Whether the part offers more than one core voltage, or more than one low or high
  // temperature.
  static bool has_selectable_core_voltage(DEV_PART_ENUM part);
  static bool has_selectable_temperature_range(DEV_PART_ENUM part);
  // DEV_VOLTAGE_INVALID and 0 C for an unknown part.
  static DEV_VOLTAGE_ENUM get_default_voltage(DEV_PART_ENUM part);
  static int get_default_min_temp(DEV_PART_ENUM part);
  static int get_default_max_temp(DEV_PART_ENUM part);
  static bool test_voltage_of(DEV_PART_ENUM part, DEV_VOLTAGE_ENUM voltage);
  static bool test_min_temp_of(DEV_PART_ENUM part, int celsius);
  static bool test_max_temp_of(DEV_PART_ENUM part, int celsius);
  // Both allowed, and the low one not above the high one.
  static bool test_temp_range_of(DEV_PART_ENUM part, int min_celsius, int max_celsius);
  // The allowed low and high temperatures, ascending.
  static std::vector<int> get_min_temp_list(DEV_PART_ENUM part);
  static std::vector<int> get_max_temp_list(DEV_PART_ENUM part);

  // "-40" and -40: a whole number in decimal, with an optional sign and blanks around it.
  static int temperature_str_to_int(std::string_view text);
  static std::string temperature_int_to_str(int celsius);
  // The voltage's millivolts (0 for none); the voltage of the millivolts (DEV_VOLTAGE_INVALID for none).
  static int voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage);
  static DEV_VOLTAGE_ENUM voltage_mv_to_enum(int millivolts);
};
