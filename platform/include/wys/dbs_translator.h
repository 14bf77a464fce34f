#pragma once
// Names of atom types, basic types and port types, and the conversions between
// WYSIWYG types and atom types. Debug names are single words (the enumerators'
// names); a value without a row prints as its number.
#include <string_view>

#include "dsym/dsym_enums.h"

class DBS_TRANSLATOR {
 public:
  static char const* get_debug_string_name(CDB_ATOM_TYPE type);
  static char const* get_debug_string_name(CDB_ATOM_BASIC_TYPE type);
  static char const* get_debug_string_name(DB_INPUT_PORT_TYPE port);
  static char const* get_debug_string_name(DB_OUTPUT_PORT_TYPE port);
  // The atom type's primitive word ("wyvrel_lcell_comb").
  static char const* get_user_string_name(CDB_ATOM_TYPE type);
  // The basic type of a debug name; the enumeration's bound when none has it.
  static CDB_ATOM_BASIC_TYPE get_atom_basic_type_by_string(std::string_view name);
  // The atom type of a WYSIWYG type; the enumeration's bound when none has it.
  static CDB_ATOM_TYPE get_atom_type_by_wysiwyg_type(CDB_WYSIWYG_TYPE type);
  // Test hook: a WYSIWYG type without a catalogue row translates to the atom type (one
  // registered beyond the catalogue); registering it again replaces the type. A
  // catalogued WYSIWYG type is an internal error.
  static void register_wysiwyg_type_for_test(CDB_WYSIWYG_TYPE wysiwyg, CDB_ATOM_TYPE type);
};
