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

  // The duty-cycle correction of a RAM on the block type, on devices that correct RAMs:
  // on for medium blocks; on large blocks off, unless the user's option for the atom (or
  // for its first data output) asks for it.
  static void resolve_dcd_settings(CDB_ATOM_NODE* atom, CDB_RAM_BLOCK_TYPE_ENUM block_type);

  // The port of a data output term.
  static CDB_RAM_PORT_ENUM get_port_from_oterm(CDB_ATOM_OTERM const* oterm);
  // 2 for a RAM, 1 for another atom with a single logical depth.
  static unsigned get_num_ram_ports(CDB_ATOM_NODE const* atom);
};
