#pragma once
// Typed access to the parameters of RAM atoms. A RAM atom of device element 25 keeps
// its widths per port (the port-B id is the port-A id plus 11); every other RAM atom
// keeps one value for both ports. A width the parameter store refuses is an internal
// error.
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

// A RAM port: 0 port A, 1 port B (2, both ports, to the mode flags); every value
// but 0 chooses port B's parameter.
enum CDB_RAM_PORT_ENUM : int { CDB_RAM_PORT_A = 0, CDB_RAM_PORT_B = 1, CDB_RAM_PORT_BOTH = 2 };

class CUT_EXPORT CUT_RAM_UTIL {
 public:
  static unsigned get_address_width(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port);
  // Per port for every RAM atom.
  static unsigned get_address2_width(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port);
};
