#pragma once
// The settings-variable catalogue (acf_variables.def): each variable's number,
// name and value type, the families it exists for, the values of enumeration
// settings and the value lists of the settings that take only some.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hdb/acf_variable_type.h"
#include "dev/dev_enums.h"

enum ACF_VALUE_TYPE_ENUM : int {
  ACF_VALUE_NONE = 0,
  ACF_VALUE_BOOL = 1,
  ACF_VALUE_STRING = 2,
  ACF_VALUE_INT = 4,
  ACF_VALUE_DOUBLE = 5,
  ACF_VALUE_ENUM = 6,
  ACF_VALUE_TIME = 7,
  ACF_VALUE_FREQUENCY = 8
};

// A value of an enumeration setting (acf_enum_values.def): ACF_ENUM_VALUE_<NAME>;
// 0 is no known value.
enum ACF_ENUM_VALUE_ENUM : std::uint16_t {
  ACF_ENUM_VALUE_INVALID = 0,
#define ACF_ENUM_VALUE(number, NAME, user_string) ACF_ENUM_VALUE_##NAME = number,
#include "acf_enum_values.def"
};

// ACF_VARIABLE_FAMILY, ACF_VARIABLE_DEVICE ...: the catalogue's variables by name.
#define ACF_VARIABLE(number, NAME, type) \
  inline constexpr ACF_VARIABLE_TYPE_ENUM ACF_VARIABLE_##NAME = ACF_VARIABLE_TYPE_ENUM(number);
#include "acf_variables.def"

// Qualifiers an assignment may carry beside its value: ACF_ARGUMENT_<NAME>.
enum ACF_ARGUMENT_ENUM : int {
  ACF_ARGUMENT_NONE = 0,
#define ACF_ARGUMENT(number, NAME) ACF_ARGUMENT_##NAME = number,
#include "acf_arguments.def"
};

bool acf_is_valid_variable(ACF_VARIABLE_TYPE_ENUM variable);
// ACF_VALUE_NONE for a variable not in the catalogue.
ACF_VALUE_TYPE_ENUM acf_get_value_type(ACF_VARIABLE_TYPE_ENUM variable);
// The variable's name, as settings files write it; "" for one not in the catalogue.
char const* acf_variable_type_to_string(ACF_VARIABLE_TYPE_ENUM variable);
// The variable of a name, ignoring case; ACF_VARIABLE_NONE for an unknown name.
ACF_VARIABLE_TYPE_ENUM acf_string_to_variable_type_enum(std::string_view name);
// Whether the variable exists for the family: variables listed in
// acf_variable_families.def exist for their listed families only, others for all.
bool acf_variable_includes_family(ACF_VARIABLE_TYPE_ENUM variable, DEV_FAMILY_ENUM family);

// Enumeration values by text (ignoring case) and back; ACF_ENUM_VALUE_INVALID and "" for none.
ACF_ENUM_VALUE_ENUM acf_string_to_enum_type_enum(std::string_view text);
char const* acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM value);
// The same by user string ("As input tri-stated"): a user string or a settings
// text (ignoring case) gives its value; a value gives its user string.
ACF_ENUM_VALUE_ENUM acf_user_string_to_enum_type(std::string_view text);
char const* acf_enum_type_to_user_string(ACF_ENUM_VALUE_ENUM value);

// Checks a value text against a value type, as settings files give values:
// booleans are ON or OFF (any case), integers are decimal 32-bit numbers, reals
// are decimal numbers, enumerations (a settings text or a user string), times and
// frequencies are non-empty, texts
// are anything. On success fills `number` (booleans 1 or 0, integers, enumeration
// values) and `real` (reals) when given; on failure writes the reason to `error` when given.
bool acf_parse_value(ACF_VALUE_TYPE_ENUM type, std::string_view text, std::int64_t* number,
                     double* real, std::string* error = nullptr);
// The same for a value of the variable, by its value type; an enumeration setting with
// a value list (acf_variable_values.def) takes only the values listed.
bool acf_parse_variable_value(ACF_VARIABLE_TYPE_ENUM variable, std::string_view text, std::int64_t* number,
                              double* real, std::string* error = nullptr);

// The values an enumeration setting takes; empty when it takes every value.
std::span<ACF_ENUM_VALUE_ENUM const> acf_get_variable_values(ACF_VARIABLE_TYPE_ENUM variable);
// Whether the variable takes the value: true for a variable without a value list.
bool acf_variable_takes_value(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value);
// Test hook: gives the variable another value list (empty: every value) and answers
// the one it had. Not to be called while other threads read the catalogue.
std::vector<ACF_ENUM_VALUE_ENUM> acf_set_variable_values_for_test(ACF_VARIABLE_TYPE_ENUM variable,
                                                                  std::vector<ACF_ENUM_VALUE_ENUM> values);
