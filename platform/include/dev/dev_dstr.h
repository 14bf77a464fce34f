#pragma once
// Text conversions of the device enumerations: names (matched ignoring case),
// user names and debug names (the enumerator's own name).
#include <string_view>

#include "dev/dev_enums.h"

bool dstr_exists_dev_family_enum_by_string(std::string_view name);
// DEV_FAMILY_INVALID for a name that is no family's name or user name.
DEV_FAMILY_ENUM dstr_get_dev_family_enum_by_string(std::string_view name);
bool dstr_exists_dev_part_enum_by_string(std::string_view name);
// DEV_PART_INVALID for a name that is no part's.
DEV_PART_ENUM dstr_get_dev_part_enum_by_string(std::string_view name);

// "" for a value not in the catalogue.
char const* dstr_get_user_string(DEV_FAMILY_ENUM family);
char const* dstr_get_user_string(DEV_PART_ENUM part);
char const* dstr_get_user_string(DEV_DEVICE_ENUM device);
// "DEV_FAMILY_WYVREL" style; "" for a value not in the catalogue.
char const* dstr_get_debug_string(DEV_FAMILY_ENUM family);
char const* dstr_get_debug_string(DEV_PART_ENUM part);
char const* dstr_get_debug_string(DEV_DEVICE_ENUM device);

// Device elements. The element of a name (ignoring case); the generic element for a
// name that names none. The debug string is the element's name ("MEDIUM_EAB"); an
// element not in the catalogue or not below the generic one is an internal error.
DEV_ELEMENT_ENUM dstr_get_dev_element_enum_by_string(char const* name);
DEV_ELEMENT_ENUM dsym_get_generic_dev_element_enum();
// The largest element number, the generic element's: a table by element has this many
// columns and one more.
DEV_ELEMENT_ENUM dsym_get_max_dev_element_enum();
char const* dstr_get_debug_string(DEV_ELEMENT_ENUM element);
// The marketing name and the description; "" for an element not in the catalogue.
char const* dstr_get_user_string(DEV_ELEMENT_ENUM element);
char const* dstr_get_element_description(DEV_ELEMENT_ENUM element);

// I/O standards, terminations, drive strengths and voltages: debug strings are the
// enumerators' names without their prefix ("LVCMOS18", "SERIES_50_OHMS_WITH_CALIBRATION",
// "8MA", "1_8V"); names convert back ignoring case, by debug or user string.
// Values not in the catalogue give "" and fail the validity tests.
bool dstr_is_valid_dev_io_standard_enum(int value);
bool dstr_exists_dev_io_standard_enum_by_string(char const* name);
DEV_IO_STANDARD_ENUM dstr_get_dev_io_standard_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_IO_STANDARD_ENUM standard);
char const* dstr_get_user_string(DEV_IO_STANDARD_ENUM standard);

bool dstr_is_valid_dev_oct_impedance_matching_enum(int value);
bool dstr_exists_dev_oct_impedance_matching_enum_by_string(char const* name);
DEV_OCT_IMPEDANCE_MATCHING_ENUM dstr_get_dev_oct_impedance_matching_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting);
char const* dstr_get_user_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting);

// The debug name ("LAB_FF"); "" for a value without a row.
char const* dstr_get_debug_string(DEV_PHYS_IMPL_ENUM implementation);

bool dstr_is_valid_dev_current_strength_enum(int value);
bool dstr_exists_dev_current_strength_enum_by_string(char const* name);
DEV_CURRENT_STRENGTH_ENUM dstr_get_dev_current_strength_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_CURRENT_STRENGTH_ENUM strength);
char const* dstr_get_user_string(DEV_CURRENT_STRENGTH_ENUM strength);

bool dstr_is_valid_dev_voltage_enum(int value);
bool dstr_exists_dev_voltage_enum_by_string(char const* name);
DEV_VOLTAGE_ENUM dstr_get_dev_voltage_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_VOLTAGE_ENUM voltage);
char const* dstr_get_user_string(DEV_VOLTAGE_ENUM voltage);
// Millivolts; 0 for none, several or a value not in the catalogue.
int dstr_get_voltage_millivolts(DEV_VOLTAGE_ENUM voltage);

// Power supplies, regions, voltage options and rail names: every value of the
// enumeration's range is valid; the named ones convert to and from their debug string
// (the enumerator's name without its prefix, "VCCET") and user text, ignoring case.
// Unnamed values give "". A name that names none gives the range's END.
bool dstr_is_valid_dev_power_supply_enum(int value);
bool dstr_exists_dev_power_supply_enum_by_string(char const* name);
DEV_POWER_SUPPLY_ENUM dstr_get_dev_power_supply_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_POWER_SUPPLY_ENUM supply);
char const* dstr_get_user_string(DEV_POWER_SUPPLY_ENUM supply);

bool dstr_is_valid_dev_power_region_enum(int value);
bool dstr_exists_dev_power_region_enum_by_string(char const* name);
DEV_POWER_REGION_ENUM dstr_get_dev_power_region_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_POWER_REGION_ENUM region);

bool dstr_is_valid_dev_voltage_option_type_enum(int value);
bool dstr_exists_dev_voltage_option_type_enum_by_string(char const* name);
DEV_VOLTAGE_OPTION_TYPE_ENUM dstr_get_dev_voltage_option_type_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_VOLTAGE_OPTION_TYPE_ENUM type);
char const* dstr_get_user_string(DEV_VOLTAGE_OPTION_TYPE_ENUM type);

bool dstr_is_valid_dev_voltage_option_enum(int value);
bool dstr_exists_dev_voltage_option_enum_by_string(char const* name);
DEV_VOLTAGE_OPTION_ENUM dstr_get_dev_voltage_option_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_VOLTAGE_OPTION_ENUM option);
char const* dstr_get_user_string(DEV_VOLTAGE_OPTION_ENUM option);

bool dstr_is_valid_dev_power_type_name_enum(int value);
bool dstr_exists_dev_power_type_name_enum_by_string(char const* name);
DEV_POWER_TYPE_NAME_ENUM dstr_get_dev_power_type_name_enum_by_string(char const* name);
char const* dstr_get_debug_string(DEV_POWER_TYPE_NAME_ENUM name);
char const* dstr_get_user_string(DEV_POWER_TYPE_NAME_ENUM name);

// "Final", "Preliminary" ...; "" for INVALID or a value without a row.
char const* dstr_get_user_string(DEV_POWER_MODEL_STATUS_ENUM status);

// Speed grades: "" for a grade not in the catalogue.
char const* dstr_get_user_string(DEV_SPEED_ENUM speed);
