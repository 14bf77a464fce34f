/*
 * Answers questions about supplies, regions and voltages from the descriptors of a device, without
 * keeping state of its own. Small helpers first turn a missing info object or descriptor into an
 * empty row list, so the public functions reduce to a scan of rows. The migration variants build a
 * temporary supply info for another part and then ask the same questions of it.
 */
#include "dev/dev_voltage_info.h"

#include <algorithm>

#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_power_supply_info.h"

namespace {

// Takes a null info as having no supplies, and the functions below rely on that.
DEV_POWER_SUPPLY_DESC const* desc_of(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply) {
  return info ? info->get_power_supply_desc(supply) : nullptr;
}

DEV_2D_INT const& region_rows(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply) {
  // A reference is returned, so the empty list must outlive the call; a local one would dangle.
  static DEV_2D_INT const none;
  DEV_POWER_SUPPLY_DESC const* desc = desc_of(info, supply);
  return desc ? desc->get_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_REGION_VOLTAGES) : none;
}

DEV_2D_INT const& element_rows(DEV_BASIC_INFO const* info, DEV_ELEMENT_ENUM element) {
  static DEV_2D_INT const none;
  DEV_ELEMENT_DESC const* desc = info ? info->get_element_by_enum(element) : nullptr;
  return desc ? desc->get_2d_int_data(DEV_ELEMENT_2D_INT_POWER_SUPPLIES) : none;
}

// (region, default mV) rows and (supply, region) rows both lead with their key.
std::vector<int> const* row_of(DEV_2D_INT const& rows, int key) {
  // Only rows of at least two values match, which is what lets callers read element 1 unchecked.
  // With rows {1, 900} and {2, 1800}, key 2 gives the second. The pointer refers into the caller's
  // rows, and the first match wins.
  for (std::vector<int> const& row : rows)
    if (row.size() >= 2 && row[0] == key) return &row;
  return nullptr;
}

}  // namespace

bool DEV_VOLTAGE_INFO::power_supply_is_valid(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply) {
  return desc_of(info, supply) != nullptr;
}

// A region is valid only in connection with a supply: an unknown supply has no rows and so no
// valid region.
bool DEV_VOLTAGE_INFO::power_region_is_valid(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply,
                                             DEV_POWER_REGION_ENUM region) {
  return row_of(region_rows(info, supply), region) != nullptr;
}

std::vector<DEV_POWER_REGION_ENUM> DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(
    DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply) {
  std::vector<DEV_POWER_REGION_ENUM> regions;
  for (std::vector<int> const& row : region_rows(info, supply))
    if (!row.empty()) regions.push_back(DEV_POWER_REGION_ENUM(row[0]));
  return regions;
}

std::vector<int> DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(DEV_POWER_SUPPLY_INFO const* info,
                                                                      DEV_POWER_SUPPLY_ENUM supply) {
  DEV_POWER_SUPPLY_DESC const* desc = desc_of(info, supply);
  // Returns a copy, so the list stays usable after the info object is gone.
  return desc ? desc->get_vec_int_data(DEV_POWER_SUPPLY_DESC_VEC_INT_VALID_VOLTAGES) : std::vector<int>{};
}

int DEV_VOLTAGE_INFO::get_voltage(DEV_POWER_SUPPLY_INFO const* info, DEV_POWER_SUPPLY_ENUM supply,
                                  DEV_POWER_REGION_ENUM region) {
  std::vector<int> const* row = row_of(region_rows(info, supply), region);
  // The region's default in millivolts, or -1 when the supply or the region is unknown.
  return row ? (*row)[1] : -1;
}

std::string DEV_VOLTAGE_INFO::get_power_supply_user_string(DEV_POWER_SUPPLY_INFO const*,
                                                           DEV_POWER_SUPPLY_ENUM supply) {
  char const* text = dstr_get_user_string(supply);
  // A supply without user text is shown as its number, so supply 12 becomes "12" rather than an
  // empty string.
  return *text ? text : std::to_string(supply);
}

std::vector<DEV_POWER_SUPPLY_ENUM> DEV_VOLTAGE_INFO::get_power_supplies_of_element(DEV_BASIC_INFO const* info,
                                                                                   DEV_ELEMENT_ENUM element) {
  std::vector<DEV_POWER_SUPPLY_ENUM> supplies;
  for (std::vector<int> const& row : element_rows(info, element))
    if (!row.empty()) supplies.push_back(DEV_POWER_SUPPLY_ENUM(row[0]));
  return supplies;
}

DEV_POWER_REGION_ENUM DEV_VOLTAGE_INFO::get_power_region_of_element(DEV_BASIC_INFO const* info,
                                                                    DEV_ELEMENT_ENUM element,
                                                                    DEV_POWER_SUPPLY_ENUM supply) {
  std::vector<int> const* row = row_of(element_rows(info, element), supply);
  // Without a matching row the answer is the first region, which is also an ordinary region value,
  // so the caller cannot tell the fallback from a real match.
  return row ? DEV_POWER_REGION_ENUM((*row)[1]) : DEV_POWER_REGION_BEGIN;
}

int DEV_VOLTAGE_INFO::get_voltage_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply,
                                                       DEV_POWER_REGION_ENUM region, unsigned) {
  // The info lives only for this call, which is enough because a plain number is returned and no
  // pointer into it escapes.
  DEV_POWER_SUPPLY_INFO const info(part);
  return get_voltage(&info, supply, region);
}

bool DEV_VOLTAGE_INFO::power_supply_is_valid_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply) {
  DEV_POWER_SUPPLY_INFO const info(part);
  return power_supply_is_valid(&info, supply);
}

bool DEV_VOLTAGE_INFO::voltage_mv_has_enum(int millivolts) { return voltage_mv_to_enum(millivolts) != DEV_VOLTAGE_INVALID; }

DEV_VOLTAGE_ENUM DEV_VOLTAGE_INFO::voltage_mv_to_enum(int millivolts) {
  // Values without a row report 0 millivolts, so without this check a request for 0 could match
  // one of them.
  if (millivolts <= 0) return DEV_VOLTAGE_INVALID;
  // Runs upward through the enumeration, so if two values share the same millivolts the lower one
  // is returned. Both end values are left out.
  for (int v = DEV_VOLTAGE_INVALID + 1; v < DEV_VOLTAGE_MAX; ++v)
    if (dstr_get_voltage_millivolts(DEV_VOLTAGE_ENUM(v)) == millivolts) return DEV_VOLTAGE_ENUM(v);
  return DEV_VOLTAGE_INVALID;
}
