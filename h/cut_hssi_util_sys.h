#pragma once
// Transceiver atoms of the current device.
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_HSSI_UTIL {
 public:
  // Whether the atom's element kind is one of the current device's transceiver
  // element kinds; false for a null atom and on a device without transceiver data.
  static bool is_hssi_atom(CDB_ATOM_NODE const* atom);
};
