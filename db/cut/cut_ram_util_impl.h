#pragma once
// The internal operations behind CUT_RAM_UTIL.
#include "cut_ram_util_sys.h"

class CUT_RAM_UTIL_IMPL {
 public:
  CUT_RAM_UTIL_IMPL() = delete;

  // Fills the set with the port's flags, from the per-port set or else the shared one;
  // an atom with neither is an internal error.
  static void get_ram_mode_by_value(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE* flags);
};
