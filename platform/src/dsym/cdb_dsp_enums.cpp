#include "dsym/cdb_dsp_enums.h"

namespace {

constexpr KTL_ANY_ENUM_ROW ALL_ROWS[] = {
#define CDB_MAC_MODE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_MAC_MODE_ENUM, __VA_ARGS__)
#define CDB_MAC_OP_SRC_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_MAC_OP_SRC_ENUM, __VA_ARGS__)
#define CDB_MAC_CLK_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_MAC_CLK_ENUM, __VA_ARGS__)
#define CDB_MAC_CLKEN_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_MAC_CLKEN_ENUM, __VA_ARGS__)
#define CDB_MAC_CLEAR_TYPE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_MAC_CLEAR_TYPE_ENUM, __VA_ARGS__)
#define CDB_MAC_FP_MODE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_MAC_FP_MODE_ENUM, __VA_ARGS__)
#define CDB_DSP_PRIME_DSP_MODE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_DSP_PRIME_DSP_MODE_ENUM, __VA_ARGS__)
#define CDB_RK_DSP_PRIME_DSP_MODE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_RK_DSP_PRIME_DSP_MODE_ENUM, __VA_ARGS__)
#include "cdb_dsp_enum_values.def"
};

}  // namespace

#define CDB_DSP_DEFINE_TRANSLATOR(E) \
  template <>                        \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>() { return ktl_translator_from_table<E>(ALL_ROWS, #E); }
CDB_DSP_ENUMS(CDB_DSP_DEFINE_TRANSLATOR)
#undef CDB_DSP_DEFINE_TRANSLATOR
