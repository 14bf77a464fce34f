#pragma once
// Register predicates of the register-rich (VLRG) core architecture.
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_VLRG_UTIL {
 public:
  // The register's bypass flag (its bool parameter "ff_is_bypassed"); false when its
  // type does not define it. A null atom or one that is no register is an internal error.
  static bool is_ff_bypassed(CDB_ATOM_NODE const* atom);
};
