#pragma once
// Texts for messages and debug lines: the names of enumerated values of parameters and
// of object members, and the names of the flags of flag parameters. Each answers false,
// leaving the text alone, when there is no text.
#include <string>
#include <string_view>

#include "cga/cga_kind.h"
#include "cga/cga_object_members.h"
#include "dsym/dsym_enums.h"

// A parameter's value by cga_enum_value_to_string (user) and cga_enum_value_to_symbol
// (debug).
bool astr_get_enum_data_debug_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text);
bool astr_get_enum_data_user_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text);
// The value a text of the parameter names, as cga_string_to_enum_value reads it (either
// name of a value, or a shared text); -1 for a text that names none.
int astr_get_enum_data_by_string(CGA_ENUM_DATA_ENUM id, std::string_view text);
// The integer setting of an enumerated value on an atom type: the value itself, which
// every setting of the catalogue is.
int astr_get_param_setting_int_value_from_cga_enum(CDB_ATOM_TYPE type, CGA_ENUM_DATA_ENUM id, int value);
// An object member's value: the shared texts of enumerated values, for both.
bool astr_get_enum_data_debug_string(CGA_OBJECT_ENUM_DATA_ENUM id, int value, std::string* text);
bool astr_get_enum_data_user_string(CGA_OBJECT_ENUM_DATA_ENUM id, int value, std::string* text);
// An element of an enumeration-vector parameter: the shared texts, for both.
bool astr_get_enum_data_debug_string(CGA_ENUM_VEC_DATA_ENUM id, int value, std::string* text);
bool astr_get_enum_data_user_string(CGA_ENUM_VEC_DATA_ENUM id, int value, std::string* text);

// Flag `index` of a flag parameter: for the RAM flag sets (ids 0 to 2) the names of the
// RAM flag enumeration; other flag parameters have no flag names.
bool astr_get_enum_index_debug_string(CGA_FLAG_DATA_ENUM id, int index, std::string* text);
bool astr_get_enum_index_user_string(CGA_FLAG_DATA_ENUM id, int index, std::string* text);
