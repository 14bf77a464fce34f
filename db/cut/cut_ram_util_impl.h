#pragma once
// The internal operations behind CUT_RAM_UTIL.
#include "cut_ram_util_sys.h"

class CDB_ATOM_OTERM;

class CUT_INTERNAL_API CUT_RAM_UTIL_IMPL {
 public:
  CUT_RAM_UTIL_IMPL() = delete;

  // Fills the set with the port's flags, from the per-port set or else the shared one;
  // an atom with neither is an internal error.
  static void get_ram_mode_by_value(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE* flags);

  // The port of a data output term.
  static CDB_RAM_PORT_ENUM get_port_from_oterm(CDB_ATOM_OTERM const* oterm);
  // 2 for a RAM, 1 for another atom with a single logical depth.
  static unsigned get_num_ram_ports(CDB_ATOM_NODE const* atom);
};
