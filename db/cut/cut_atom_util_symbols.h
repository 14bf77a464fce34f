#pragma once
// The register type and mode symbols that CUT_ATOM_UTIL's register marks compare
// with, interned when the library loads.
#include "ksym/ksym.h"

struct CUT_ATOM_UTIL_SYMBOLS {
  KSYM ff_type;  // "FF" (ATOM_REGISTER_TYPE_NAMESPACE)
  // ATOM_REGISTER_MODE_NAMESPACE
  KSYM lab_mode;
  KSYM mlab_mode;
  KSYM lut_ff_mode;
  KSYM hle_mode;
  KSYM vlrg_mode;
};

CUT_ATOM_UTIL_SYMBOLS const& cut_atom_util_symbols();
