#pragma once
// The enumerations of the DSP blocks' parameters (cdb_dsp_enum_values.def), each with
// its translator: ktl_get_translator<E>() names a value for debug output and for users
// and turns either name back into the value.
#include "ktl/ktl_enum_translator.h"

#define CDB_DSP_ENUMERATOR(value, enumerator, debug_name, user_name) enumerator = value,

enum CDB_MAC_MODE_ENUM : int {
#define CDB_MAC_MODE_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};
enum CDB_MAC_OP_SRC_ENUM : int {
#define CDB_MAC_OP_SRC_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};
enum CDB_MAC_CLK_ENUM : int {
#define CDB_MAC_CLK_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};
enum CDB_MAC_CLKEN_ENUM : int {
#define CDB_MAC_CLKEN_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};
// The clear type of a DSP block's registers.
enum CDB_MAC_CLEAR_TYPE_ENUM : int {
#define CDB_MAC_CLEAR_TYPE_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};
enum CDB_MAC_FP_MODE_ENUM : int {
#define CDB_MAC_FP_MODE_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};
enum CDB_DSP_PRIME_DSP_MODE_ENUM : int {
#define CDB_DSP_PRIME_DSP_MODE_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};
enum CDB_RK_DSP_PRIME_DSP_MODE_ENUM : int {
#define CDB_RK_DSP_PRIME_DSP_MODE_ROW CDB_DSP_ENUMERATOR
#include "cdb_dsp_enum_values.def"
};

#undef CDB_DSP_ENUMERATOR

// Every enumeration of the DSP blocks' parameters: X(enumeration).
#define CDB_DSP_ENUMS(X)                                                                     \
  X(CDB_MAC_MODE_ENUM) X(CDB_MAC_OP_SRC_ENUM) X(CDB_MAC_CLK_ENUM) X(CDB_MAC_CLKEN_ENUM) \
  X(CDB_MAC_CLEAR_TYPE_ENUM) X(CDB_MAC_FP_MODE_ENUM) X(CDB_DSP_PRIME_DSP_MODE_ENUM) X(CDB_RK_DSP_PRIME_DSP_MODE_ENUM)

#define CDB_DSP_DECLARE_TRANSLATOR(E) \
  template <>                         \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>();
CDB_DSP_ENUMS(CDB_DSP_DECLARE_TRANSLATOR)
#undef CDB_DSP_DECLARE_TRANSLATOR
