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
