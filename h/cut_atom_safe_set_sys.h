#pragma once
// Writes of int and enum parameters that leave alone atoms the netlist does not allow
// to be modified, optionally with a warning. A refused read or write answers false;
// only a null atom is an internal error.
#include "cga/cga_kind.h"
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_ATOM_SAFE_SET {
 public:
  // True when the atom may not be written. With warn, and unless the INI switch
  // "atom_safe_set_always_print_warning" (default on, read at every call) is off, a
  // non-modifiable atom also posts the outdated-setting warning.
  static bool cannot_set(CDB_ATOM_NODE* node, bool warn);
  // False when the current value cannot be read, or the write is refused. True when
  // the atom already holds the value or may not be written (nothing is written then);
  // otherwise the value is written.
  static bool safe_set_int_data(CDB_ATOM_NODE* node, CGA_INT_DATA_ENUM id, int value, bool warn);
  static bool safe_set_enum_data(CDB_ATOM_NODE* node, CGA_ENUM_DATA_ENUM id, int value, bool warn);
};
