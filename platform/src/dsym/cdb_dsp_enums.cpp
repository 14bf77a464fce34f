#include "dsym/cdb_dsp_enums.h"

#include "dsym_enum_rows.h"

namespace {

constexpr DSYM_ENUM_ROW ALL_ROWS[] = {
#define CDB_MAC_MODE_ROW(value, enumerator, debug_name, user_name) {"CDB_MAC_MODE_ENUM", value, debug_name, user_name},
#define CDB_MAC_OP_SRC_ROW(value, enumerator, debug_name, user_name) {"CDB_MAC_OP_SRC_ENUM", value, debug_name, user_name},
#define CDB_MAC_CLK_ROW(value, enumerator, debug_name, user_name) {"CDB_MAC_CLK_ENUM", value, debug_name, user_name},
#define CDB_MAC_CLKEN_ROW(value, enumerator, debug_name, user_name) {"CDB_MAC_CLKEN_ENUM", value, debug_name, user_name},
#define CDB_MAC_CLEAR_TYPE_ROW(value, enumerator, debug_name, user_name) \
  {"CDB_MAC_CLEAR_TYPE_ENUM", value, debug_name, user_name},
#define CDB_MAC_FP_MODE_ROW(value, enumerator, debug_name, user_name) {"CDB_MAC_FP_MODE_ENUM", value, debug_name, user_name},
#define CDB_DSP_PRIME_DSP_MODE_ROW(value, enumerator, debug_name, user_name) \
  {"CDB_DSP_PRIME_DSP_MODE_ENUM", value, debug_name, user_name},
#define CDB_RK_DSP_PRIME_DSP_MODE_ROW(value, enumerator, debug_name, user_name) \
  {"CDB_RK_DSP_PRIME_DSP_MODE_ENUM", value, debug_name, user_name},
#include "cdb_dsp_enum_values.def"
};

}  // namespace

#define CDB_DSP_DEFINE_TRANSLATOR(E) \
  template <>                        \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>() { return dsym_translator_of<E>(ALL_ROWS, #E); }
CDB_DSP_ENUMS(CDB_DSP_DEFINE_TRANSLATOR)
#undef CDB_DSP_DEFINE_TRANSLATOR
