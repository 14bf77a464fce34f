#pragma once
// Parts, devices (dies) and packages of the catalogue. Every member is static, so
// the manager can be used with or without an object. Queries of an unknown part
// or device answer the invalid value, 0, false or "".
#include <string>
#include <string_view>
#include <vector>

#include "dev/dev_enums.h"

class DEV_PART_MANAGER {
 public:
  // Parts.
  static bool is_valid_part(DEV_PART_ENUM part);
  // The part whose name is the text, ignoring case; DEV_PART_INVALID for none.
  static DEV_PART_ENUM get_part_enum_by_string(std::string_view name);
  static bool exists_part_name(std::string_view name);
  static char const* get_user_string_name(DEV_PART_ENUM part);
  static DEV_FAMILY_ENUM get_family_of(DEV_PART_ENUM part);
  static DEV_DEVICE_ENUM get_device_of(DEV_PART_ENUM part);
  static DEV_PACKAGE_ENUM get_package_of(DEV_PART_ENUM part);
  static int get_speed_of(DEV_PART_ENUM part);
  // The speed grade as it is sold, which is get_speed_of's; `use_base_speed` is
  // accepted for the callers' sake (no part is sold at another grade than its own).
  static DEV_SPEED_ENUM get_marketing_speed_of(DEV_PART_ENUM part, bool use_base_speed);
  // The transceiver speed grade and the family variant (12 to 16 are GT-capable);
  // 0 for a part without transceiver grades.
  static int get_hssi_speed_grade_of(DEV_PART_ENUM part);
  static int get_family_variant_of(DEV_PART_ENUM part);
  static DEV_TEMPERATURE_ENUM get_temperature_grade_of(DEV_PART_ENUM part);
  static bool test_part_trait_of(DEV_PART_ENUM part, DEV_PART_TRAIT_ENUM trait);
  // How final the part's timing and device models are ("Final", "Preliminary" ...).
  static char const* get_timing_model_status_of(DEV_PART_ENUM part);
  static char const* get_device_model_status_of(DEV_PART_ENUM part);
  // DEV_POWER_MODEL_STATUS_INVALID for a part without a power model status.
  static DEV_POWER_MODEL_STATUS_ENUM get_power_model_status(DEV_PART_ENUM part);
  static bool is_installed(DEV_PART_ENUM part);
  // The part's pexo types ("k2600a"), those of its family; empty for none.
  static std::vector<std::string> const& get_all_pexo_types(DEV_PART_ENUM part);
  // The I/O-bank revision of the part ("io96b_hvio"), naming its I/O tile kinds; ""
  // for none.
  static char const* get_iobank_revision_of(DEV_PART_ENUM part);
  // The name of the package pin ("PIN_A3") bonded to the pad of the part's die;
  // "" when the pad is not bonded in the part's package.
  static std::string get_pad_pin_name(DEV_PART_ENUM part, int pad_id);
  // The pad bonded to the package pin of that name (ignoring case); -1 for a name
  // that is no bonded pin of the part.
  static int get_pad_of_pin_name(DEV_PART_ENUM part, std::string_view pin_name);
  // The element of a pad of the part's die (DEV_ELEMENT_IO_PAD or DEV_ELEMENT_HSSI_PAD)
  // and its index among the die's pads of that element, the site index
  // DYGR_PLACE_INFO::get_gid_of_site takes; false for a pad the die does not have.
  static bool get_pad_site(DEV_PART_ENUM part, int pad_id, DEV_ELEMENT_ENUM* element, unsigned* index);
  // Whether the device's data are installed for the part: the part must be the
  // device's and installed; with DEV_PART_INVALID, any installed part of the
  // device will do. `path` names another installation to look in; only the
  // default one (empty path) is modelled, so any other path answers false.
  static bool device_is_installed(DEV_DEVICE_ENUM device, DEV_PART_ENUM part,
                                  std::string_view path);

  // Devices.
  static bool is_valid_device(DEV_DEVICE_ENUM device);
  static DEV_DEVICE_ENUM get_device_enum_by_string(std::string_view name);
  static char const* get_user_string_name(DEV_DEVICE_ENUM device);
  static DEV_FAMILY_ENUM get_family_of(DEV_DEVICE_ENUM device);
  // The device this one is derived from; DEV_DEVICE_INVALID (0) when none.
  static DEV_DEVICE_ENUM get_base_device_of(DEV_DEVICE_ENUM device);
  static bool test_device_trait_of(DEV_DEVICE_ENUM device, DEV_DEVICE_TRAIT_ENUM trait);
  // Test hook: the device holds the trait, or not, from now on.
  static void set_device_trait_of(DEV_DEVICE_ENUM device, DEV_DEVICE_TRAIT_ENUM trait, bool held);

  // Packages.
  static char const* get_user_string_name(DEV_PACKAGE_ENUM package);
  static int get_pin_count(DEV_PACKAGE_ENUM package);
};
