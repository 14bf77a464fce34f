#pragma once
// Texts for messages and debug lines: the names of enumerated values of parameters and
// of object members, and the names of the flags of flag parameters. Each answers false,
// leaving the text alone, when there is no text.
#include <string>

#include "cga/cga_kind.h"
#include "cga/cga_object_members.h"

// A parameter's value by cga_enum_value_to_string (user) and cga_enum_value_to_symbol
// (debug).
bool astr_get_enum_data_debug_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text);
bool astr_get_enum_data_user_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text);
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
