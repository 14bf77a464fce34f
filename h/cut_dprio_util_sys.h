#pragma once
// Whether a transceiver input is driven, directly or through a few levels of logic, by
// the dynamic-reconfiguration controller: a registered output of an atom with a
// registered output port that carries the reconfiguration-controller connection
// setting.
#include "cut_export_sys.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;

class CUT_EXPORT CUT_DPRIO_UTIL {
 public:
  // No netlist holds a CMU atom of the generation this asks about: an internal error
  // for every atom.
  [[noreturn]] static bool is_cmu_atom_fed_by_dprio(CDB_ATOM_NODE const* cmu_atom);
  // Searches the term's fan-in depth first, spending one of `depth` levels per atom
  // passed (a router-created wire spends none) and examining each atom once. Every call
  // is a search of its own: reset, kept for callers, changes nothing.
  static bool is_iterm_fed_by_dprio(CDB_ATOM_ITERM const* iterm, int depth, bool reset);
};
