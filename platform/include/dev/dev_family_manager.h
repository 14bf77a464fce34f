#pragma once
// Device families of the catalogue: names, base families and traits.
// Every member is static, so the manager can be used with or without an object.
#include <string_view>
#include <vector>

#include "dev/dev_enums.h"

class DEV_FAMILY_MANAGER {
 public:
  static bool is_valid_family(DEV_FAMILY_ENUM family);
  // The family whose name or user name is the text, ignoring case; DEV_FAMILY_INVALID for none.
  static DEV_FAMILY_ENUM get_family_enum_by_string(std::string_view name);
  // DEV_FAMILY_INVALID for a family not in the catalogue.
  static DEV_FAMILY_ENUM get_base_family_enum(DEV_FAMILY_ENUM family);
  // Names; "" for a family not in the catalogue.
  static char const* get_name(DEV_FAMILY_ENUM family);
  static char const* get_user_string_name(DEV_FAMILY_ENUM family);
  static bool test_trait_of(DEV_FAMILY_ENUM family, DEV_FAMILY_TRAIT_ENUM trait);
  // Whether the newer device-database reports describe the (base) family's devices.
  static bool has_new_ddb_support(DEV_FAMILY_ENUM family);
  // The catalogue's families in ascending order.
  static std::vector<DEV_FAMILY_ENUM> const& get_all_families();
  // Parts of the family in catalogue order; empty for an unknown family.
  static std::vector<DEV_PART_ENUM> const& get_parts_of(DEV_FAMILY_ENUM family);
  // The family's typical part: its first installed part; DEV_PART_INVALID when none.
  static DEV_PART_ENUM get_typical_part(DEV_FAMILY_ENUM family);
};
