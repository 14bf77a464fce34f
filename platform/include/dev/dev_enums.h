#pragma once
#include <cstdint>

// Numbers of the device catalogue: families, devices (dies), parts, packages, their
// traits, device elements, I/O standards, terminations, drive strengths and voltages. The enumerators come from the catalogue tables in platform/data.

// Device family. INVALID and GENERIC bracket the real families, MAX ends the range.
enum DEV_FAMILY_ENUM : int {
  DEV_FAMILY_INVALID = 0,
#define DEV_FAMILY(number, ENUM, name, user_name, base) DEV_FAMILY_##ENUM = number,
#include "dev_families.def"
  DEV_FAMILY_GENERIC = 250,
  DEV_FAMILY_MAX = 251
};

// Device (die) that parts are made of.
enum DEV_DEVICE_ENUM : int {
  DEV_DEVICE_INVALID = 0,
#define DEV_DEVICE_ROW(number, ENUM, name, family, base_device) DEV_DEVICE_##ENUM = number,
#include "dev_devices.def"
  DEV_DEVICE_MAX = 1345
};

// Orderable part: a device in a package at a speed and temperature grade.
// Real parts lie strictly between INVALID and GENERIC.
enum DEV_PART_ENUM : int {
  DEV_PART_INVALID = 0,
#define DEV_PART(number, ENUM, name, device, package, speed, temperature, installed, timing_status, \
                 device_status, power_status)                                                   \
  DEV_PART_##ENUM = number,
#include "dev_parts.def"
  DEV_PART_GENERIC = 100000,
  DEV_PART_MAX = 100001
};

enum DEV_PACKAGE_ENUM : int {
  DEV_PACKAGE_INVALID = 0,
#define DEV_PACKAGE(number, ENUM, name, pins) DEV_PACKAGE_##ENUM = number,
#include "dev_packages.def"
};

enum DEV_TEMPERATURE_ENUM : int {
  DEV_TEMPERATURE_INVALID = 0,
  DEV_TEMPERATURE_COMMERCIAL = 1,
  DEV_TEMPERATURE_INDUSTRIAL = 2,
  DEV_TEMPERATURE_EXTENDED = 3,
  DEV_TEMPERATURE_EXTENDED_INDUSTRIAL = 4,
  DEV_TEMPERATURE_MILITARY = 5
};

// Speed grades, by their numbers (a part's speed grade is one of them).
enum DEV_SPEED_ENUM : int {
  DEV_SPEED_INVALID = 0,
#define DEV_SPEED(number, user_text) DEV_SPEED_##number = number,
#include "dev_speed_grades.def"
};

// Traits are plain numbers; the named ones have constants.
using DEV_FAMILY_TRAIT_ENUM = int;
using DEV_DEVICE_TRAIT_ENUM = int;
using DEV_PART_TRAIT_ENUM = int;

#define DEV_FAMILY_TRAIT(number, NAME) \
  inline constexpr DEV_FAMILY_TRAIT_ENUM DEV_FAMILY_TRAIT_##NAME = number;
#include "dev_family_trait_names.def"

#define DEV_DEVICE_TRAIT(number, NAME) \
  inline constexpr DEV_DEVICE_TRAIT_ENUM DEV_DEVICE_TRAIT_##NAME = number;
#include "dev_device_trait_names.def"

#define DEV_PART_TRAIT(number, NAME) \
  inline constexpr DEV_PART_TRAIT_ENUM DEV_PART_TRAIT_##NAME = number;
#include "dev_part_trait_names.def"

// Device element (resource kind). GENERIC, the largest, names no resource.
enum DEV_ELEMENT_ENUM : std::uint16_t {
  DEV_ELEMENT_INVALID = 0,
#define DEV_ELEMENT(number, ENUM, description, marketing_name) DEV_ELEMENT_##ENUM = number,
#include "dev_elements.def"
};

// How final a part's power model is; INVALID for a part without a status.
enum DEV_POWER_MODEL_STATUS_ENUM : int {
#define DEV_POWER_MODEL_STATUS(number, NAME, user_text) DEV_POWER_MODEL_STATUS_##NAME = number,
#include "dev_power_model_statuses.def"
};

enum DEV_IO_STANDARD_ENUM : int {
  DEV_IO_STANDARD_INVALID = 0,
#define DEV_IO_STANDARD(number, ENUM, user_name, kind, vccio, vref) DEV_IO_STANDARD_##ENUM = number,
#include "dev_io_standards.def"
  DEV_IO_STANDARD_GENERIC = 171,
  DEV_IO_STANDARD_MAX = 172
};

enum DEV_OCT_IMPEDANCE_MATCHING_ENUM : int {
#define DEV_OCT(number, NAME, user_name) DEV_OCT_IMPEDANCE_MATCHING_##NAME = number,
#include "dev_oct_impedance.def"
  DEV_OCT_IMPEDANCE_MATCHING_MAX = 56
};

enum DEV_PHYS_IMPL_ENUM : int {
#define DEV_PHYS_IMPL(number, NAME) DEV_PHYS_IMPL_##NAME = number,
#include "dev_phys_impl.def"
};

enum DEV_CURRENT_STRENGTH_ENUM : int {
#define DEV_CURRENT_STRENGTH(number, NAME, user_name) DEV_CURRENT_STRENGTH_##NAME = number,
#include "dev_current_strength.def"
  DEV_CURRENT_STRENGTH_MAX
};

enum DEV_VOLTAGE_ENUM : int {
  DEV_VOLTAGE_INVALID = 0,
#define DEV_VOLTAGE(number, NAME, user_name, millivolts) DEV_VOLTAGE_##NAME = number,
#include "dev_voltages.def"
  DEV_VOLTAGE_GENERIC = 156,
  DEV_VOLTAGE_MAX = 157
};

// Duty-cycle settings of an output; the values are the device database's. DEFAULT is
// what an output without a setting of its own has.
enum DEV_OUTPUT_DUTY_CYCLE_ENUM : int { DEV_OUTPUT_DUTY_CYCLE_DEFAULT = 1 };

// Power supplies (rails) of a device, also what package pins carry (a pin's
// DEV_PIN_INT_POWER_TYPE). Every value in [BEGIN, END) is a supply.
enum DEV_POWER_SUPPLY_ENUM : int {
#define DEV_POWER_SUPPLY_RANGE(begin, end) DEV_POWER_SUPPLY_BEGIN = begin, DEV_POWER_SUPPLY_END = end,
#define DEV_POWER_SUPPLY(number, NAME, user_text) DEV_POWER_SUPPLY_##NAME = number,
#include "dev_power_supplies.def"
};

// Separately powered parts of a supply. Every value in [BEGIN, END) is a region.
enum DEV_POWER_REGION_ENUM : int {
#define DEV_POWER_REGION_RANGE(begin, end) DEV_POWER_REGION_BEGIN = begin, DEV_POWER_REGION_END = end,
#define DEV_POWER_REGION(number, NAME) DEV_POWER_REGION_##NAME = number,
#include "dev_power_regions.def"
};

// Kinds of voltage option, and their values.
enum DEV_VOLTAGE_OPTION_TYPE_ENUM : int {
#define DEV_VOLTAGE_OPTION_TYPE_RANGE(begin, end) \
  DEV_VOLTAGE_OPTION_TYPE_BEGIN = begin, DEV_VOLTAGE_OPTION_TYPE_END = end,
#define DEV_VOLTAGE_OPTION_TYPE(number, NAME, user_text) DEV_VOLTAGE_OPTION_TYPE_##NAME = number,
#include "dev_voltage_option_types.def"
};
enum DEV_VOLTAGE_OPTION_ENUM : int {
#define DEV_VOLTAGE_OPTION_RANGE(begin, end) DEV_VOLTAGE_OPTION_BEGIN = begin, DEV_VOLTAGE_OPTION_END = end,
#define DEV_VOLTAGE_OPTION(number, NAME, user_text) DEV_VOLTAGE_OPTION_##NAME = number,
#include "dev_voltage_options.def"
};

// User-facing names of power rails. Every value in [BEGIN, END) is a rail name.
enum DEV_POWER_TYPE_NAME_ENUM : int {
#define DEV_POWER_TYPE_NAME_RANGE(begin, end) DEV_POWER_TYPE_NAME_BEGIN = begin, DEV_POWER_TYPE_NAME_END = end,
#define DEV_POWER_TYPE_NAME(number, NAME, user_text) DEV_POWER_TYPE_NAME_##NAME = number,
#include "dev_power_type_names.def"
};

// Configuration schemes of a device.
enum CDB_MGR_PROGRAMMING_MODE_ENUM : int {
  CDB_MGR_PROGRAMMING_MODE_INVALID = 0,
#define DEV_PROGRAMMING_MODE(number, NAME, acf_value) CDB_MGR_PROGRAMMING_MODE_##NAME = number,
#include "dev_programming_modes.def"
};

// The all-ones ids: no place block, no package pin.
inline constexpr unsigned DEV_ILLEGAL_GLOBAL_ID = ~0u;
inline constexpr unsigned DEV_ILLEGAL_PIN_ID = ~0u;

#define DEV_DATA_ITEM(OWNER, KIND, number, NAME) inline constexpr int DEV_##OWNER##_##KIND##_##NAME = number;
#include "dev_data_items.def"
