/*
 * Answers which core voltages and junction of temperature limits a part allows, and converts both
 * to and from text or numbers. The questions about a part go through two helpers, which check the
 * part and then ask the power tables by family, and for temperatures by grade as well. An invalid
 * part yields empty lists there, so the tests on it come out false without checks of their own.
 * Nothing is cached: each call fetches its lists again.
 */
#include "dev/dev_operating_conditions.h"

#include <algorithm>
#include <charconv>

#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_voltage_info.h"
#include "dev_power_tables.h"

namespace {

// The order of the table is kept on purpose, unlike that of the temperatures: get_default_voltage
// takes the first entry as the default.
std::vector<DEV_VOLTAGE_ENUM> core_voltages(DEV_PART_ENUM part) {
  if (!DEV_PART_MANAGER::is_valid_part(part)) return {};
  return dev_core_voltages(DEV_PART_MANAGER::get_family_of(part));
}

DEV_OC_TEMPERATURES temperatures(DEV_PART_ENUM part) {
  if (!DEV_PART_MANAGER::is_valid_part(part)) return {};
  DEV_OC_TEMPERATURES t =
      dev_temperatures(DEV_PART_MANAGER::get_family_of(part), DEV_PART_MANAGER::get_temperature_grade_of(part));
  // Sorting affects just the lists that callers receive; the defaults are separate fields and do
  // not depend on the order.
  std::sort(t.min.begin(), t.min.end());
  std::sort(t.max.begin(), t.max.end());
  return t;
}

bool holds(std::vector<int> const& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

bool DEV_OPERATING_CONDITIONS::has_selectable_core_voltage(DEV_PART_ENUM part) { return core_voltages(part).size() > 1; }

// One limit with a choice is enough: a single minimum with two maximums counts as selectable.
bool DEV_OPERATING_CONDITIONS::has_selectable_temperature_range(DEV_PART_ENUM part) {
  DEV_OC_TEMPERATURES const t = temperatures(part);
  return t.min.size() > 1 || t.max.size() > 1;
}

DEV_VOLTAGE_ENUM DEV_OPERATING_CONDITIONS::get_default_voltage(DEV_PART_ENUM part) {
  std::vector<DEV_VOLTAGE_ENUM> const voltages = core_voltages(part);
  return voltages.empty() ? DEV_VOLTAGE_INVALID : voltages.front();
}

int DEV_OPERATING_CONDITIONS::get_default_min_temp(DEV_PART_ENUM part) { return temperatures(part).default_min; }

int DEV_OPERATING_CONDITIONS::get_default_max_temp(DEV_PART_ENUM part) { return temperatures(part).default_max; }

bool DEV_OPERATING_CONDITIONS::test_voltage_of(DEV_PART_ENUM part, DEV_VOLTAGE_ENUM voltage) {
  std::vector<DEV_VOLTAGE_ENUM> const voltages = core_voltages(part);
  return std::find(voltages.begin(), voltages.end(), voltage) != voltages.end();
}

bool DEV_OPERATING_CONDITIONS::test_min_temp_of(DEV_PART_ENUM part, int celsius) {
  return holds(temperatures(part).min, celsius);
}

bool DEV_OPERATING_CONDITIONS::test_max_temp_of(DEV_PART_ENUM part, int celsius) {
  return holds(temperatures(part).max, celsius);
}

// Both ends must be listed values, not merely lie within the limits. With minimums -40 and 0 and
// maximums 85 and 100, the range 0 to 100 passes and 0 to 90 does not.
bool DEV_OPERATING_CONDITIONS::test_temp_range_of(DEV_PART_ENUM part, int min_celsius, int max_celsius) {
  DEV_OC_TEMPERATURES const t = temperatures(part);
  return min_celsius <= max_celsius && holds(t.min, min_celsius) && holds(t.max, max_celsius);
}

std::vector<int> DEV_OPERATING_CONDITIONS::get_min_temp_list(DEV_PART_ENUM part) { return temperatures(part).min; }

std::vector<int> DEV_OPERATING_CONDITIONS::get_max_temp_list(DEV_PART_ENUM part) { return temperatures(part).max; }

// Accepts a whole number with blanks around it, so " +85 " gives 85. Anything else gives
// BAD_TEMPERATURE.
int DEV_OPERATING_CONDITIONS::temperature_str_to_int(std::string_view text) {
  auto const blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus sign, so the plus has to go first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must use up the whole text, which turns down "85C"; a number too large for int is
  // reported through the error code.
  return text.empty() || error != std::errc() || end != text.data() + text.size() ? BAD_TEMPERATURE : value;
}

std::string DEV_OPERATING_CONDITIONS::temperature_int_to_str(int celsius) { return std::to_string(celsius); }

int DEV_OPERATING_CONDITIONS::voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage) {
  return dstr_get_voltage_millivolts(voltage);
}

DEV_VOLTAGE_ENUM DEV_OPERATING_CONDITIONS::voltage_mv_to_enum(int millivolts) {
  return DEV_VOLTAGE_INFO::voltage_mv_to_enum(millivolts);
}
