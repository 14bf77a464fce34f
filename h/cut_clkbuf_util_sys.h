#pragma once
// CUT_CLKBUF_UTIL: questions about clock-buffer atoms (is_clkbuf()). Every failure is
// an internal error.
#include "cdb/cdb_pll_enums.h"
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_CLKBUF_UTIL {
 public:
  CUT_CLKBUF_UTIL() = delete;

  // The buffer's "clock_type"; -1 when the store does not hold it.
  static CDB_CLKBUF_CLOCK_TYPE_ENUM get_clock_type(CDB_ATOM_NODE const* clkbuf);
  // Whether the atom is a clock buffer that only passes clock input 0 through: its
  // enable absent, unconnected or tied to VCC (or the enable register always enabled),
  // every clock-select line absent, unconnected or tied to GND, clock input 0 its only
  // used clock input, and its enable register powering up low (or not known).
  static bool is_pure_clkbuf(CDB_ATOM_NODE const* clkbuf);
};
