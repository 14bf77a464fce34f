/*
 * Turns the power and operating-condition catalogue into constant arrays and answers queries by
 * scanning them. Family 0 and device 0 mark the general rows. Supplies are resolved one by one
 * from device to base device to family, and the rows chosen are written into the
 * DEV_POWER_SUPPLY_INFO that the caller passes. Rails and option defaults add the general rows to
 * the family's own, whereas core voltages and temperatures use the general rows only when the
 * family has none of its own.
 */
#include "dev_power_tables.h"

#include <algorithm>
#include <span>

#include "dev/dev_part_manager.h"
#include "dev/dev_power_supply_info.h"

namespace {

// The key is family, device and supply together; device 0 marks a row that holds for the whole
// family.
struct SUPPLY_ROW {
  int family, device, supply;
  char const* assignment_list;
  char const* option_setting;
};
// A value of a supply: a valid voltage, a region with its default, an option.
struct SUPPLY_VALUE_ROW {
  int family, device, supply, first, second;
};
// Shared by several row kinds, so the meaning of the three values depends on the array, and kinds
// with fewer values pad with 0.
struct FAMILY_ROW3 {
  int family, first, second, third;
};

// The same .def file is included once for each array, with that array's macro defined just before,
// so that each array takes one kind of row.
constexpr SUPPLY_ROW l_supplies[] = {
#define DEV_POWER_SUPPLY_DATA(family, device, supply, list, setting) {family, device, supply, list, setting},
#include "dev_power_data.def"
};
constexpr SUPPLY_VALUE_ROW l_valid[] = {
#define DEV_POWER_VALID_MV(family, device, supply, mv) {family, device, supply, mv, 0},
#include "dev_power_data.def"
};
constexpr SUPPLY_VALUE_ROW l_regions[] = {
#define DEV_POWER_REGION_DATA(family, device, supply, region, mv) {family, device, supply, region, mv},
#include "dev_power_data.def"
};
constexpr SUPPLY_VALUE_ROW l_options[] = {
#define DEV_POWER_SUPPLY_OPTION(family, device, supply, option) {family, device, supply, option, 0},
#include "dev_power_data.def"
};
constexpr FAMILY_ROW3 l_element_power[] = {
#define DEV_ELEMENT_POWER(family, element, supply, region) {family, element, supply, region},
#include "dev_power_data.def"
};
constexpr FAMILY_ROW3 l_rails[] = {
#define DEV_POWER_RAIL(family, supply, name, voltage) {family, supply, name, voltage},
#include "dev_power_data.def"
};
constexpr FAMILY_ROW3 l_option_defaults[] = {
#define DEV_VOLTAGE_OPTION_DEFAULT(family, type, option) {family, type, option, 0},
#include "dev_power_data.def"
};
constexpr FAMILY_ROW3 l_core_rails[] = {
#define DEV_CORE_RAIL(family, supply) {family, supply, 0, 0},
#include "dev_power_data.def"
};

enum BOUND { MIN, MAX };
struct CORE_VOLTAGE_ROW {
  int family, voltage, is_default;
};
struct TEMPERATURE_ROW {
  int family, grade;
  BOUND bound;
  int celsius, is_default;
};
constexpr CORE_VOLTAGE_ROW l_core_voltages[] = {
#define DEV_OC_CORE_VOLTAGE(family, voltage, is_default) {family, voltage, is_default},
#include "dev_operating_conditions.def"
};
constexpr TEMPERATURE_ROW l_temperatures[] = {
#define DEV_OC_TEMPERATURE(family, grade, bound, celsius, is_default) {family, grade, bound, celsius, is_default},
#include "dev_operating_conditions.def"
};

// The device number whose rows give the supply: the device's, else its base device's,
// else 0 (the family's).
int owner_of_supply(int family, int device, int base, int supply) {
  // With device 12, base 10 and rows for the supply under 10 and 0, the result is 10. A device or
  // base of 0 is skipped here because 0 is already the fallback.
  for (int const owner : {device, base})
    if (owner != 0 && std::any_of(std::begin(l_supplies), std::end(l_supplies), [&](SUPPLY_ROW const& r) {
          return r.family == family && r.device == owner && r.supply == supply;
        }))
      return owner;
  return 0;
}

std::vector<int> values_of(std::span<SUPPLY_VALUE_ROW const> rows, int family, int owner, int supply) {
  std::vector<int> values;
  for (SUPPLY_VALUE_ROW const& r : rows)
    if (r.family == family && r.device == owner && r.supply == supply) values.push_back(r.first);
  return values;
}

// The values are looked up under the row's own device number, not the device asked for, so a
// supply inherited from a base device or family brings that owner's voltages, regions and options
// with it.
void fill_desc(DEV_POWER_SUPPLY_DESC& desc, SUPPLY_ROW const& row) {
  int const supply = row.supply;
  desc.set_string_data(DEV_POWER_SUPPLY_DESC_STRING_ASSIGNMENT_LIST, row.assignment_list);
  desc.set_string_data(DEV_POWER_SUPPLY_DESC_STRING_OPTION_SETTING, row.option_setting);
  desc.set_vec_int_data(DEV_POWER_SUPPLY_DESC_VEC_INT_VALID_VOLTAGES, values_of(l_valid, row.family, row.device, supply));
  DEV_2D_INT regions;
  for (SUPPLY_VALUE_ROW const& r : l_regions)
    if (r.family == row.family && r.device == row.device && r.supply == supply) regions.push_back({r.first, r.second});
  desc.set_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_REGION_VOLTAGES, std::move(regions));
  // The options form a single row of the 2D value. Without options the value is not set at all,
  // unlike the voltages and regions, which are set even when empty.
  if (std::vector<int> options = values_of(l_options, row.family, row.device, supply); !options.empty())
    desc.set_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_VOLTAGE_OPTIONS, {std::move(options)});
}

DEV_2D_INT family_rows(std::span<FAMILY_ROW3 const> rows, DEV_FAMILY_ENUM family, bool with_every_family) {
  DEV_2D_INT out;
  for (int const wanted : {0, int(family)}) {
    if (wanted == 0 && !with_every_family) continue;
    for (FAMILY_ROW3 const& r : rows)
      if (r.family == wanted) out.push_back({r.first, r.second, r.third});
  }
  return out;
}

}  // namespace

void dev_fill_power_supplies(DEV_POWER_SUPPLY_INFO& info, DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device) {
  int const base = DEV_PART_MANAGER::get_base_device_of(device);
  for (SUPPLY_ROW const& row : l_supplies) {
    // The owner is worked out for each supply, so a device can replace one supply with its own row
    // and still inherit the others.
    if (row.family != family || row.device != owner_of_supply(family, device, base, row.supply)) continue;
    fill_desc(info.add_power_supply(DEV_POWER_SUPPLY_ENUM(row.supply)), row);
  }
}

DEV_2D_INT dev_element_power_supplies(DEV_FAMILY_ENUM family, DEV_ELEMENT_ENUM element) {
  DEV_2D_INT rows;
  for (FAMILY_ROW3 const& r : l_element_power)
    if (r.family == family && r.first == element) rows.push_back({r.second, r.third});
  return rows;
}

DEV_2D_INT dev_power_rails(DEV_FAMILY_ENUM family) { return family_rows(l_rails, family, true); }

DEV_2D_INT dev_voltage_option_defaults(DEV_FAMILY_ENUM family) {
  DEV_2D_INT rows = family_rows(l_option_defaults, family, true);
  // Drops the padding 0 of the shared row type: {2, 7, 0} becomes {2, 7}.
  for (std::vector<int>& row : rows) row.pop_back();
  return rows;
}

int dev_core_rail_supply(DEV_FAMILY_ENUM family) {
  for (FAMILY_ROW3 const& r : l_core_rails)
    if (r.family == family) return r.first;
  return -1;
}

std::vector<DEV_VOLTAGE_ENUM> dev_core_voltages(DEV_FAMILY_ENUM family) {
  // One row of its own is enough to shut out the general rows; the two sets are never mixed.
  bool const own = std::any_of(std::begin(l_core_voltages), std::end(l_core_voltages),
                               [&](CORE_VOLTAGE_ROW const& r) { return r.family == family; });
  std::vector<DEV_VOLTAGE_ENUM> voltages;
  // Default rows go in at the front and others at the end, so 3, 5 (default), 7 comes out as 5, 3,
  // 7. These are enum values, not millivolts.
  for (CORE_VOLTAGE_ROW const& r : l_core_voltages)
    if (r.family == (own ? int(family) : 0))
      voltages.insert(r.is_default ? voltages.begin() : voltages.end(), DEV_VOLTAGE_ENUM(r.voltage));
  return voltages;
}

DEV_OC_TEMPERATURES dev_temperatures(DEV_FAMILY_ENUM family, DEV_TEMPERATURE_ENUM grade) {
  // The test covers family and grade together, so a family with rows for one grade still gets the
  // general rows for another.
  bool const own = std::any_of(std::begin(l_temperatures), std::end(l_temperatures),
                               [&](TEMPERATURE_ROW const& r) { return r.family == family && r.grade == grade; });
  DEV_OC_TEMPERATURES temperatures;
  for (TEMPERATURE_ROW const& r : l_temperatures) {
    if (r.family != (own ? int(family) : 0) || r.grade != grade) continue;
    (r.bound == MIN ? temperatures.min : temperatures.max).push_back(r.celsius);
    // If several rows of one bound are flagged, the last one decides; if none is, the default
    // stays 0.
    if (r.is_default) (r.bound == MIN ? temperatures.default_min : temperatures.default_max) = r.celsius;
  }
  return temperatures;
}
