// Names of the device enumerations that are not families, devices or parts: one
// table per enumeration, by value, with a case-blind name index.
#include <string>

#include "dev/dev_dstr.h"
#include "ktl/ktl_table_index.h"
#include "msg/msg_internal_error.h"

namespace {

// One row layout serves all the enumerations. Kinds without a description store an empty string,
// and number is 0 except for voltages, where it holds the millivolts.
struct NAME_ROW {
  int value;
  char const* debug_name;
  char const* user_name;
  char const* description;
  int number;
};

// Wraps the index over one row array and turns its null results into -1, a caller's invalid value
// or an empty string, so most functions below need no check of their own.
class NAME_TABLE {
 public:
  // N is deduced from the array, so a row added to a .def file needs no count kept in step.
  template <std::size_t N>
  explicit NAME_TABLE(NAME_ROW const (&rows)[N])
      : m_index(rows, [](NAME_ROW const& row) { return row.value; }, [](NAME_ROW const& row) { return row.debug_name; },
                [](NAME_ROW const& row) { return row.user_name; }) {}
  // Null when no row has the value; callers that read a row's other fields must check for it.
  NAME_ROW const* row(int value) const { return m_index.row(value); }
  // -1 for no such name.
  int find(char const* name) const {
    // A null name is answered here as not found and never reaches the index.
    NAME_ROW const* row = name ? m_index.find(name) : nullptr;
    return row ? row->value : -1;
  }
  // The value of a name as its enumeration, or invalid for no such name.
  template <class ENUM>
  ENUM find_enum(char const* name, ENUM invalid) const {
    // Any negative value reads as no such name, so a row with a negative number could not be found
    // this way.
    int const value = find(name);
    return value < 0 ? invalid : ENUM(value);
  }
  // The result is never null for a missing row, so callers can test the first character, as the
  // voltage code does when it falls back to a number.
  char const* debug_name(int value) const { return row(value) ? row(value)->debug_name : ""; }
  char const* user_name(int value) const { return row(value) ? row(value)->user_name : ""; }

 private:
  KTL_TABLE_INDEX_IGNORING_CASE<NAME_ROW> m_index;
};

// The macro gives the description before the marketing name, while the row wants the user name
// first, so the two are swapped here.
constexpr NAME_ROW l_elements[] = {
#define DEV_ELEMENT(number, ENUM, description, marketing_name) {number, #ENUM, marketing_name, description, 0},
#include "dev_elements.def"
};
// The kind and the two voltages of a standard are accepted by the macro but not stored, since this
// table serves names only.
constexpr NAME_ROW l_io_standards[] = {
#define DEV_IO_STANDARD(number, ENUM, user_name, kind, vccio, vref) {number, #ENUM, user_name, "", 0},
#include "dev_io_standards.def"
};
constexpr NAME_ROW l_octs[] = {
#define DEV_OCT(number, NAME, user_name) {number, #NAME, user_name, "", 0},
#include "dev_oct_impedance.def"
};
constexpr NAME_ROW l_strengths[] = {
#define DEV_CURRENT_STRENGTH(number, NAME, user_name) {number, #NAME, user_name, "", 0},
#include "dev_current_strength.def"
};
// These rows have no separate user text, so the enumerator name stands in both columns.
constexpr NAME_ROW l_phys_impls[] = {
#define DEV_PHYS_IMPL(number, NAME) {number, #NAME, #NAME, "", 0},
#include "dev_phys_impl.def"
};
// The only table that fills the last column; dstr_get_voltage_millivolts reads it.
constexpr NAME_ROW l_voltages[] = {
#define DEV_VOLTAGE(number, NAME, user_name, millivolts) {number, #NAME, user_name, "", millivolts},
#include "dev_voltages.def"
};

constexpr NAME_ROW l_supplies[] = {
#define DEV_POWER_SUPPLY(number, NAME, user_text) {number, #NAME, user_text, "", 0},
#include "dev_power_supplies.def"
};
constexpr NAME_ROW l_regions[] = {
#define DEV_POWER_REGION(number, NAME) {number, #NAME, #NAME, "", 0},
#include "dev_power_regions.def"
};
constexpr NAME_ROW l_option_types[] = {
#define DEV_VOLTAGE_OPTION_TYPE(number, NAME, user_text) {number, #NAME, user_text, "", 0},
#include "dev_voltage_option_types.def"
};
constexpr NAME_ROW l_options[] = {
#define DEV_VOLTAGE_OPTION(number, NAME, user_text) {number, #NAME, user_text, "", 0},
#include "dev_voltage_options.def"
};
constexpr NAME_ROW l_rail_names[] = {
#define DEV_POWER_TYPE_NAME(number, NAME, user_text) {number, #NAME, user_text, "", 0},
#include "dev_power_type_names.def"
};
constexpr NAME_ROW l_power_model_statuses[] = {
#define DEV_POWER_MODEL_STATUS(number, NAME, user_text) {number, #NAME, user_text, "", 0},
#include "dev_power_model_statuses.def"
};
// The name is built by joining literals: speed number 6 gets the debug name SPEED_6, whatever its
// user text says.
constexpr NAME_ROW l_speeds[] = {
#define DEV_SPEED(number, user_text) {number, "SPEED_" #number, user_text, "", 0},
#include "dev_speed_grades.def"
};

// A named table over a whole range of values, of which only some have names.
template <class ENUM, ENUM BEGIN, ENUM END>
struct RANGE_TABLE {
  // A reference to a table with static storage, so the small wrapper can be returned by value and
  // thrown away after each call.
  NAME_TABLE const& names;
  // BEGIN is inside the range and END is outside. A value in the range is valid even if it has no
  // row, in which case its names come back empty.
  bool is_valid(int value) const { return value >= BEGIN && value < END; }
  // END doubles as the not-found result, and is_valid rejects it.
  ENUM find(char const* name) const { return names.find_enum(name, END); }
  bool exists(char const* name) const { return names.find(name) >= 0; }
};

// One table per row array, made on first use.
template <auto const& ROWS>
NAME_TABLE const& table_of() {
  // The array is a template argument, so each array gets a table of its own. Being a local static,
  // it is built once, even if several threads make the first call together.
  static NAME_TABLE const table(ROWS);
  return table;
}

// This and the next four functions pair a table with the bounds of its enumeration. The bounds
// must belong to the same enumeration as the rows, because the compiler does not check that link.
RANGE_TABLE<DEV_POWER_SUPPLY_ENUM, DEV_POWER_SUPPLY_BEGIN, DEV_POWER_SUPPLY_END> supplies() {
  return {table_of<l_supplies>()};
}
RANGE_TABLE<DEV_POWER_REGION_ENUM, DEV_POWER_REGION_BEGIN, DEV_POWER_REGION_END> regions() {
  return {table_of<l_regions>()};
}
RANGE_TABLE<DEV_VOLTAGE_OPTION_TYPE_ENUM, DEV_VOLTAGE_OPTION_TYPE_BEGIN, DEV_VOLTAGE_OPTION_TYPE_END> option_types() {
  return {table_of<l_option_types>()};
}
RANGE_TABLE<DEV_VOLTAGE_OPTION_ENUM, DEV_VOLTAGE_OPTION_BEGIN, DEV_VOLTAGE_OPTION_END> options() {
  return {table_of<l_options>()};
}
RANGE_TABLE<DEV_POWER_TYPE_NAME_ENUM, DEV_POWER_TYPE_NAME_BEGIN, DEV_POWER_TYPE_NAME_END> rail_names() {
  return {table_of<l_rail_names>()};
}

// From here on the tables are used without a range, so a value is valid only when it has a row.
// Building them on first use also keeps them independent of the order in which static objects are
// set up.
NAME_TABLE const& elements() {
  static NAME_TABLE const table(l_elements);
  return table;
}
NAME_TABLE const& io_standards() {
  static NAME_TABLE const table(l_io_standards);
  return table;
}
NAME_TABLE const& octs() {
  static NAME_TABLE const table(l_octs);
  return table;
}
NAME_TABLE const& strengths() {
  static NAME_TABLE const table(l_strengths);
  return table;
}
NAME_TABLE const& phys_impls() {
  static NAME_TABLE const table(l_phys_impls);
  return table;
}
NAME_TABLE const& voltages() {
  static NAME_TABLE const table(l_voltages);
  return table;
}

}  // namespace

// The generic element is both the answer to a failed name lookup and the upper limit for the debug
// names below.
DEV_ELEMENT_ENUM dsym_get_generic_dev_element_enum() { return DEV_ELEMENT_GENERIC; }
DEV_ELEMENT_ENUM dsym_get_max_dev_element_enum() { return DEV_ELEMENT_GENERIC; }

char const* dstr_get_user_string(DEV_POWER_MODEL_STATUS_ENUM status) {
  return table_of<l_power_model_statuses>().user_name(status);
}

DEV_ELEMENT_ENUM dstr_get_dev_element_enum_by_string(char const* name) {
  int const element = elements().find(name);
  // Both -1 for an unknown or null name and a row numbered 0 end up as the generic element, so the
  // caller gets no separate sign of failure.
  return element > 0 ? DEV_ELEMENT_ENUM(element) : dsym_get_generic_dev_element_enum();
}

char const* dstr_get_debug_string(DEV_ELEMENT_ENUM element) {
  // The generic element is reported too, since the limit is exclusive. A caller passing on the
  // result of a name lookup should therefore rule it out first.
  if (element == DEV_ELEMENT_INVALID || element >= dsym_get_generic_dev_element_enum() ||
      !elements().row(element))
    KINTERNAL_ERROR(("Invalid element " + std::to_string(element)).c_str());
  return elements().debug_name(element);
}

// Unlike the debug name, an element without a row is not reported here and gives an empty string.
char const* dstr_get_user_string(DEV_ELEMENT_ENUM element) { return elements().user_name(element); }

char const* dstr_get_element_description(DEV_ELEMENT_ENUM element) {
  // The table has no accessor for descriptions, so the missing row is handled here in the same way
  // as for the names.
  NAME_ROW const* row = elements().row(element);
  return row ? row->description : "";
}

// Takes a plain int, so a number from outside can be tested before it is cast to the enumeration.
bool dstr_is_valid_dev_io_standard_enum(int value) { return io_standards().row(value) != nullptr; }
// Separates an unknown name from one whose row really stands for the invalid value, which the
// lookup below cannot do.
bool dstr_exists_dev_io_standard_enum_by_string(char const* name) { return io_standards().find(name) >= 0; }
DEV_IO_STANDARD_ENUM dstr_get_dev_io_standard_enum_by_string(char const* name) {
  return io_standards().find_enum(name, DEV_IO_STANDARD_INVALID);
}
char const* dstr_get_debug_string(DEV_IO_STANDARD_ENUM standard) { return io_standards().debug_name(standard); }
char const* dstr_get_user_string(DEV_IO_STANDARD_ENUM standard) { return io_standards().user_name(standard); }

bool dstr_is_valid_dev_oct_impedance_matching_enum(int value) { return octs().row(value) != nullptr; }
bool dstr_exists_dev_oct_impedance_matching_enum_by_string(char const* name) { return octs().find(name) >= 0; }
DEV_OCT_IMPEDANCE_MATCHING_ENUM dstr_get_dev_oct_impedance_matching_enum_by_string(char const* name) {
  // Unknown and null names both give the invalid value.
  return octs().find_enum(name, DEV_OCT_IMPEDANCE_MATCHING_INVALID);
}
char const* dstr_get_debug_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting) { return octs().debug_name(setting); }
char const* dstr_get_user_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting) { return octs().user_name(setting); }

char const* dstr_get_debug_string(DEV_PHYS_IMPL_ENUM implementation) { return phys_impls().debug_name(implementation); }

bool dstr_is_valid_dev_current_strength_enum(int value) { return strengths().row(value) != nullptr; }
bool dstr_exists_dev_current_strength_enum_by_string(char const* name) { return strengths().find(name) >= 0; }
DEV_CURRENT_STRENGTH_ENUM dstr_get_dev_current_strength_enum_by_string(char const* name) {
  return strengths().find_enum(name, DEV_CURRENT_STRENGTH_INVALID);
}
char const* dstr_get_debug_string(DEV_CURRENT_STRENGTH_ENUM strength) { return strengths().debug_name(strength); }
char const* dstr_get_user_string(DEV_CURRENT_STRENGTH_ENUM strength) { return strengths().user_name(strength); }

bool dstr_is_valid_dev_voltage_enum(int value) { return voltages().row(value) != nullptr; }
bool dstr_exists_dev_voltage_enum_by_string(char const* name) { return voltages().find(name) >= 0; }
DEV_VOLTAGE_ENUM dstr_get_dev_voltage_enum_by_string(char const* name) {
  return voltages().find_enum(name, DEV_VOLTAGE_INVALID);
}
char const* dstr_get_debug_string(DEV_VOLTAGE_ENUM voltage) { return voltages().debug_name(voltage); }
char const* dstr_get_user_string(DEV_VOLTAGE_ENUM voltage) { return voltages().user_name(voltage); }
// 0 means that the value has no row, so a search by millivolts has to exclude 0 first.
int dstr_get_voltage_millivolts(DEV_VOLTAGE_ENUM voltage) {
  NAME_ROW const* row = voltages().row(voltage);
  return row ? row->number : 0;
}

// Valid here means within the enumeration's bounds, not having a name, which differs from the I/O
// standard and voltage checks above.
bool dstr_is_valid_dev_power_supply_enum(int value) { return supplies().is_valid(value); }
bool dstr_exists_dev_power_supply_enum_by_string(char const* name) { return supplies().exists(name); }
// A failed lookup gives the END value of the enumeration, not an invalid value as for voltages.
DEV_POWER_SUPPLY_ENUM dstr_get_dev_power_supply_enum_by_string(char const* name) { return supplies().find(name); }
char const* dstr_get_debug_string(DEV_POWER_SUPPLY_ENUM supply) { return supplies().names.debug_name(supply); }
char const* dstr_get_user_string(DEV_POWER_SUPPLY_ENUM supply) { return supplies().names.user_name(supply); }

bool dstr_is_valid_dev_power_region_enum(int value) { return regions().is_valid(value); }
bool dstr_exists_dev_power_region_enum_by_string(char const* name) { return regions().exists(name); }
DEV_POWER_REGION_ENUM dstr_get_dev_power_region_enum_by_string(char const* name) { return regions().find(name); }
// Regions have no user string function, since their rows repeat the enumerator name as user text.
char const* dstr_get_debug_string(DEV_POWER_REGION_ENUM region) { return regions().names.debug_name(region); }

bool dstr_is_valid_dev_voltage_option_type_enum(int value) { return option_types().is_valid(value); }
bool dstr_exists_dev_voltage_option_type_enum_by_string(char const* name) { return option_types().exists(name); }
DEV_VOLTAGE_OPTION_TYPE_ENUM dstr_get_dev_voltage_option_type_enum_by_string(char const* name) {
  return option_types().find(name);
}
char const* dstr_get_debug_string(DEV_VOLTAGE_OPTION_TYPE_ENUM type) { return option_types().names.debug_name(type); }
char const* dstr_get_user_string(DEV_VOLTAGE_OPTION_TYPE_ENUM type) { return option_types().names.user_name(type); }

bool dstr_is_valid_dev_voltage_option_enum(int value) { return options().is_valid(value); }
bool dstr_exists_dev_voltage_option_enum_by_string(char const* name) { return options().exists(name); }
// Compare the result with DEV_VOLTAGE_OPTION_END, or call the exists function first, to notice an
// unknown name.
DEV_VOLTAGE_OPTION_ENUM dstr_get_dev_voltage_option_enum_by_string(char const* name) { return options().find(name); }
char const* dstr_get_debug_string(DEV_VOLTAGE_OPTION_ENUM option) { return options().names.debug_name(option); }
char const* dstr_get_user_string(DEV_VOLTAGE_OPTION_ENUM option) { return options().names.user_name(option); }

bool dstr_is_valid_dev_power_type_name_enum(int value) { return rail_names().is_valid(value); }
bool dstr_exists_dev_power_type_name_enum_by_string(char const* name) { return rail_names().exists(name); }
DEV_POWER_TYPE_NAME_ENUM dstr_get_dev_power_type_name_enum_by_string(char const* name) {
  // An unknown rail name comes back as DEV_POWER_TYPE_NAME_END.
  return rail_names().find(name);
}
char const* dstr_get_debug_string(DEV_POWER_TYPE_NAME_ENUM name) { return rail_names().names.debug_name(name); }
char const* dstr_get_user_string(DEV_POWER_TYPE_NAME_ENUM name) { return rail_names().names.user_name(name); }

// Speeds are looked up from value to text only; a speed without a row gives an empty string.
char const* dstr_get_user_string(DEV_SPEED_ENUM speed) { return table_of<l_speeds>().user_name(speed); }
