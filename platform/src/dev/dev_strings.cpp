// Names of the device enumerations that are not families, devices or parts: one
// table per enumeration, by value, with a case-blind name index.
#include <string>

#include "dev/dev_dstr.h"
#include "ktl/ktl_table_index.h"
#include "msg/msg_internal_error.h"

namespace {

struct NAME_ROW {
  int value;
  char const* debug_name;
  char const* user_name;
  char const* description;
  int number;
};

class NAME_TABLE {
 public:
  template <std::size_t N>
  explicit NAME_TABLE(NAME_ROW const (&rows)[N])
      : m_index(rows, [](NAME_ROW const& row) { return row.value; }, [](NAME_ROW const& row) { return row.debug_name; },
                [](NAME_ROW const& row) { return row.user_name; }) {}
  NAME_ROW const* row(int value) const { return m_index.row(value); }
  // -1 for no such name.
  int find(char const* name) const {
    NAME_ROW const* row = name ? m_index.find(name) : nullptr;
    return row ? row->value : -1;
  }
  // The value of a name as its enumeration, or invalid for no such name.
  template <class ENUM>
  ENUM find_enum(char const* name, ENUM invalid) const {
    int const value = find(name);
    return value < 0 ? invalid : ENUM(value);
  }
  char const* debug_name(int value) const { return row(value) ? row(value)->debug_name : ""; }
  char const* user_name(int value) const { return row(value) ? row(value)->user_name : ""; }

 private:
  KTL_TABLE_INDEX_IGNORING_CASE<NAME_ROW> m_index;
};

constexpr NAME_ROW l_elements[] = {
#define DEV_ELEMENT(number, ENUM, description, marketing_name) {number, #ENUM, marketing_name, description, 0},
#include "dev_elements.def"
#undef DEV_ELEMENT
};
constexpr NAME_ROW l_io_standards[] = {
#define DEV_IO_STANDARD(number, ENUM, user_name, kind, vccio, vref) {number, #ENUM, user_name, "", 0},
#include "dev_io_standards.def"
#undef DEV_IO_STANDARD
};
constexpr NAME_ROW l_octs[] = {
#define DEV_OCT(number, NAME, user_name) {number, #NAME, user_name, "", 0},
#include "dev_oct_impedance.def"
#undef DEV_OCT
};
constexpr NAME_ROW l_strengths[] = {
#define DEV_CURRENT_STRENGTH(number, NAME, user_name) {number, #NAME, user_name, "", 0},
#include "dev_current_strength.def"
#undef DEV_CURRENT_STRENGTH
};
constexpr NAME_ROW l_voltages[] = {
#define DEV_VOLTAGE(number, NAME, user_name, millivolts) {number, #NAME, user_name, "", millivolts},
#include "dev_voltages.def"
#undef DEV_VOLTAGE
};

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
NAME_TABLE const& voltages() {
  static NAME_TABLE const table(l_voltages);
  return table;
}

}  // namespace

DEV_ELEMENT_ENUM dsym_get_generic_dev_element_enum() { return DEV_ELEMENT_GENERIC; }

DEV_ELEMENT_ENUM dstr_get_dev_element_enum_by_string(char const* name) {
  int const element = elements().find(name);
  return element > 0 ? DEV_ELEMENT_ENUM(element) : dsym_get_generic_dev_element_enum();
}

char const* dstr_get_debug_string(DEV_ELEMENT_ENUM element) {
  if (element == DEV_ELEMENT_INVALID || element >= dsym_get_generic_dev_element_enum() ||
      !elements().row(element))
    KINTERNAL_ERROR(("Invalid element " + std::to_string(element)).c_str());
  return elements().debug_name(element);
}

char const* dstr_get_user_string(DEV_ELEMENT_ENUM element) { return elements().user_name(element); }

char const* dstr_get_element_description(DEV_ELEMENT_ENUM element) {
  NAME_ROW const* row = elements().row(element);
  return row ? row->description : "";
}

bool dstr_is_valid_dev_io_standard_enum(int value) { return io_standards().row(value) != nullptr; }
bool dstr_exists_dev_io_standard_enum_by_string(char const* name) { return io_standards().find(name) >= 0; }
DEV_IO_STANDARD_ENUM dstr_get_dev_io_standard_enum_by_string(char const* name) {
  return io_standards().find_enum(name, DEV_IO_STANDARD_INVALID);
}
char const* dstr_get_debug_string(DEV_IO_STANDARD_ENUM standard) { return io_standards().debug_name(standard); }
char const* dstr_get_user_string(DEV_IO_STANDARD_ENUM standard) { return io_standards().user_name(standard); }

bool dstr_is_valid_dev_oct_impedance_matching_enum(int value) { return octs().row(value) != nullptr; }
bool dstr_exists_dev_oct_impedance_matching_enum_by_string(char const* name) { return octs().find(name) >= 0; }
DEV_OCT_IMPEDANCE_MATCHING_ENUM dstr_get_dev_oct_impedance_matching_enum_by_string(char const* name) {
  return octs().find_enum(name, DEV_OCT_IMPEDANCE_MATCHING_INVALID);
}
char const* dstr_get_debug_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting) { return octs().debug_name(setting); }
char const* dstr_get_user_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting) { return octs().user_name(setting); }

bool dstr_is_valid_dev_current_strength_enum(int value) { return strengths().row(value) != nullptr; }
bool dstr_exists_dev_current_strength_enum_by_string(char const* name) { return strengths().find(name) >= 0; }
DEV_CURRENT_STRENGTH_ENUM dstr_get_dev_current_strength_enum_by_string(char const* name) {
  return strengths().find_enum(name, DEV_CURRENT_STRENGTH_INVALID);
}
char const* dstr_get_debug_string(DEV_CURRENT_STRENGTH_ENUM strength) { return strengths().debug_name(strength); }
char const* dstr_get_user_string(DEV_CURRENT_STRENGTH_ENUM strength) { return strengths().user_name(strength); }

bool dstr_is_valid_dev_voltage_enum(int value) { return voltages().row(value) != nullptr; }
char const* dstr_get_debug_string(DEV_VOLTAGE_ENUM voltage) { return voltages().debug_name(voltage); }
char const* dstr_get_user_string(DEV_VOLTAGE_ENUM voltage) { return voltages().user_name(voltage); }
int dstr_get_voltage_millivolts(DEV_VOLTAGE_ENUM voltage) {
  NAME_ROW const* row = voltages().row(voltage);
  return row ? row->number : 0;
}
