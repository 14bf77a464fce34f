#pragma once
// Location options: the LOCATION assignments that apply to instance names.
#include <span>
#include <string>
#include <vector>

#include "hdb/hdb_derived_option.h"

class HDB_LOCATION_OPTION {
 public:
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_STRING>;

  // The location option of the name (with `inherit`, or of the nearest enclosing
  // name that has one), or null.
  static OPTION* get_option(HDB_INSTANCE_NAME const* name, bool inherit);
  // Appends the location option of each name in order (an atom's own name and
  // its output terms' names), each name once; names without one add nothing.
  static void get_all_location_opt(std::span<HDB_INSTANCE_NAME const* const> names,
                                   std::vector<OPTION*>& options);
  // The assignment text of a location option's value (OPTION::get_value): the value
  // as the settings give it ("PIN_A3"), which a location translator reads.
  static std::string create_asgn_string(std::string const& value) { return value; }
};
