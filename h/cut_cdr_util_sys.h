#pragma once
// Clock-data-recovery helpers of transceiver pins.
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_CDR_UTIL {
 public:
  // Whether the pin's buffer connects straight to a transceiver atom: an input pin's
  // buffer feeds one, an output pin's buffer is fed by one. The flag, which may be
  // null, is left as the caller set it.
  static bool is_hssi_differential_pin(CDB_ATOM_NODE const* atom, bool* flag);
};
