#pragma once
// CUT_LOGIC_MODULE_UTIL: the static utility over logic modules, the logic atoms of
// families that build logic from them: their LUT inputs, their part in a carry chain,
// and the settings that the propagate chain linking neighbouring modules needs.
#include <vector>

#include "cut_export_sys.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_LOGIC_MODULE_UTIL {
 public:
  CUT_LOGIC_MODULE_UTIL() = delete;

  // The connected LUT inputs of a logic module (0 for any other atom).
  static unsigned get_num_lut_inputs(CDB_ATOM_NODE const* atom);
  // A logic module whose carry input is connected or whose carry output drives something.
  static bool is_atom_part_of_chain(CDB_ATOM_NODE const* atom);
  // Every module legally connected, and each module that uses the propagate chain with
  // the tie-off and invert its position asks for; each violation is posted.
  static bool arithmetic_legal_carry_chain(std::vector<CDB_ATOM_NODE*> const& chain);
};
