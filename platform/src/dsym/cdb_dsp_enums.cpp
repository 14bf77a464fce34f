#include "dsym/cdb_dsp_enums.h"

#include <string_view>
#include <vector>

namespace {

// Every row of the table, with the name of its enumeration.
struct ANY_ROW {
  std::string_view enumeration;
  int value;
  char const* debug_name;
  char const* user_name;
};

constexpr ANY_ROW ALL_ROWS[] = {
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

// The enumeration's rows and translator, made on first use and never destroyed: atoms
// read their names while the process's statics go.
template <class E>
struct TRANSLATOR_OF {
  explicit TRANSLATOR_OF(std::string_view enumeration) : rows(rows_of(enumeration)), translator(rows) {}
  static std::vector<typename KTL_ENUM_TRANSLATOR<E>::ROW> rows_of(std::string_view enumeration) {
    std::vector<typename KTL_ENUM_TRANSLATOR<E>::ROW> found;
    for (ANY_ROW const& row : ALL_ROWS)
      if (row.enumeration == enumeration) found.push_back({static_cast<E>(row.value), row.debug_name, row.user_name});
    return found;
  }
  std::vector<typename KTL_ENUM_TRANSLATOR<E>::ROW> const rows;
  KTL_ENUM_TRANSLATOR<E> const translator;
};

template <class E>
KTL_ENUM_TRANSLATOR<E> const& translator_of(std::string_view enumeration) {
  static TRANSLATOR_OF<E> const* const held = new TRANSLATOR_OF<E>(enumeration);
  return held->translator;
}

}  // namespace

#define CDB_DSP_DEFINE_TRANSLATOR(E) \
  template <>                        \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>() { return translator_of<E>(#E); }
CDB_DSP_ENUMS(CDB_DSP_DEFINE_TRANSLATOR)
#undef CDB_DSP_DEFINE_TRANSLATOR
