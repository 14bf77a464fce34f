#include "dsym/dsym.h"

#include <charconv>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "msg/msg_internal_error.h"

namespace {

// The bounds are the range markers of the tables.
enum DSYM_BOUND_ID {
#define CDB_ATOM_TYPE_BOUND(bound) BOUND_CDB_ATOM_TYPE = bound,
#include "cdb_atom_type.def"
#define CDB_ATOM_BASIC_TYPE_BOUND(bound) BOUND_CDB_ATOM_BASIC_TYPE = bound,
#include "cdb_atom_basic_type.def"
#define CDB_WYSIWYG_TYPE_BOUND(bound) BOUND_CDB_WYSIWYG_TYPE = bound,
#include "cdb_wysiwyg_type.def"
#define DB_INPUT_PORT_TYPE_BOUND(bound) BOUND_DB_INPUT_PORT_TYPE = bound,
#include "db_input_port_type.def"
#define DB_OUTPUT_PORT_TYPE_BOUND(bound) BOUND_DB_OUTPUT_PORT_TYPE = bound,
#include "db_output_port_type.def"
#define DB_BURIED_PORT_TYPE_BOUND(bound) BOUND_DB_BURIED_PORT_TYPE = bound,
#include "db_buried_port_type.def"
#define CDB_ATOM_BITS_BOUND(bound) BOUND_CDB_ATOM_BITS_ENUM = bound,
#include "cdb_atom_bits.def"
};

// One enumeration's names: rows interned in its namespace, with both directions indexed.
class ENUM_NAMES {
 public:
  // An alias's name reads as its value; a value prints as its row's name.
  ENUM_NAMES(KSYM_NAMESPACE_ENUM name_space, int bound, std::vector<std::pair<int, char const*>> const& rows,
             std::vector<std::pair<int, char const*>> const& aliases = {})
      : m_namespace(ksym_namespace(name_space)), m_bound(bound) {
    for (auto const& [value, name] : rows) {
      KSYM const symbol = KSYM::use(m_namespace, name);
      m_by_value.emplace(value, symbol);
      m_by_symbol.emplace(symbol, value);
    }
    for (auto const& [value, name] : aliases) m_by_symbol.emplace(KSYM::use(m_namespace, name), value);
  }

  int bound() const { return m_bound; }
  KSYM name_space() const { return m_namespace; }

  KSYM to_symbol(int value) const {
    auto found = m_by_value.find(value);
    if (found != m_by_value.end()) return found->second;
    return KSYM::use(m_namespace, std::to_string(value));
  }

  int from_symbol(KSYM symbol) const {
    if (symbol.is_null() || symbol.get_namespace() != m_namespace) return m_bound;
    auto found = m_by_symbol.find(symbol);
    if (found != m_by_symbol.end()) return found->second;
    return from_number(symbol.view());
  }

  int from_text(std::string_view text) const {
    KSYM const symbol = KSYM::get(m_namespace, text);
    return symbol.is_null() ? from_number(text) : from_symbol(symbol);
  }

 private:
  int from_number(std::string_view text) const {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value >= m_bound) return m_bound;
    return value;
  }

  KSYM m_namespace;
  int m_bound;
  std::unordered_map<int, KSYM> m_by_value;
  std::unordered_map<KSYM, int> m_by_symbol;
};

struct ROW {
  int value;
  char const* name;
};

constexpr ROW ATOM_TYPE_ROWS[] = {
#define CDB_ATOM_TYPE_ROW(number, name, ...) {number, #name},
#include "cdb_atom_type.def"
};
constexpr ROW ATOM_TYPE_ALIASES[] = {
#define CDB_ATOM_TYPE_ALIAS(number, name) {number, #name},
#include "cdb_atom_type.def"
};
constexpr ROW BASIC_TYPE_ROWS[] = {
#define CDB_ATOM_BASIC_TYPE_ROW(number, name, ...) {number, #name},
#include "cdb_atom_basic_type.def"
};
constexpr ROW WYSIWYG_TYPE_ROWS[] = {
#define CDB_ATOM_TYPE_ROW(number, name, word, wysiwyg, ...) {wysiwyg, word},
#include "cdb_atom_type.def"
#define CDB_WYSIWYG_TYPE_ROW(number, name, atom_type, word) {number, word},
#include "cdb_wysiwyg_type.def"
};
constexpr ROW INPUT_PORT_ROWS[] = {
#define DB_INPUT_PORT_TYPE_ROW(number, name) {number, #name},
#include "db_input_port_type.def"
};
constexpr ROW INPUT_PORT_ALIASES[] = {
#define DB_INPUT_PORT_TYPE_ALIAS(number, name) {number, #name},
#include "db_input_port_type.def"
};
constexpr ROW OUTPUT_PORT_ROWS[] = {
#define DB_OUTPUT_PORT_TYPE_ROW(number, name) {number, #name},
#include "db_output_port_type.def"
};
constexpr ROW OUTPUT_PORT_ALIASES[] = {
#define DB_OUTPUT_PORT_TYPE_ALIAS(number, name) {number, #name},
#include "db_output_port_type.def"
};
constexpr ROW BURIED_PORT_ROWS[] = {
#define DB_BURIED_PORT_TYPE_ROW(number, name) {number, #name},
#include "db_buried_port_type.def"
};
constexpr ROW ATOM_BITS_ROWS[] = {
#define CDB_ATOM_BITS_ROW(number, name) {number, #name},
#include "cdb_atom_bits.def"
};

template <std::size_t N>
std::vector<std::pair<int, char const*>> rows_of(ROW const (&rows)[N]) {
  std::vector<std::pair<int, char const*>> out;
  out.reserve(N);
  for (ROW const& row : rows) out.emplace_back(row.value, row.name);
  return out;
}

template <class E>
ENUM_NAMES const& names_of();

#define DSYM_NAMES(E, NS, ROWS)                                      \
  template <>                                                        \
  ENUM_NAMES const& names_of<E>() {                                  \
    static ENUM_NAMES const names(NS, BOUND_##E, rows_of(ROWS));     \
    return names;                                                    \
  }

template <>
ENUM_NAMES const& names_of<CDB_ATOM_TYPE>() {
  static ENUM_NAMES const names(CDB_ATOM_TYPE_NAMESPACE, BOUND_CDB_ATOM_TYPE, rows_of(ATOM_TYPE_ROWS),
                                rows_of(ATOM_TYPE_ALIASES));
  return names;
}
DSYM_NAMES(CDB_ATOM_BASIC_TYPE, CDB_ATOM_BASIC_TYPE_NAMESPACE, BASIC_TYPE_ROWS)
DSYM_NAMES(CDB_WYSIWYG_TYPE, CDB_WYSIWYG_TYPE_NAMESPACE, WYSIWYG_TYPE_ROWS)
template <>
ENUM_NAMES const& names_of<DB_INPUT_PORT_TYPE>() {
  static ENUM_NAMES const names(DB_INPUT_PORT_TYPE_NAMESPACE, BOUND_DB_INPUT_PORT_TYPE, rows_of(INPUT_PORT_ROWS),
                                rows_of(INPUT_PORT_ALIASES));
  return names;
}
template <>
ENUM_NAMES const& names_of<DB_OUTPUT_PORT_TYPE>() {
  static ENUM_NAMES const names(DB_OUTPUT_PORT_TYPE_NAMESPACE, BOUND_DB_OUTPUT_PORT_TYPE, rows_of(OUTPUT_PORT_ROWS),
                                rows_of(OUTPUT_PORT_ALIASES));
  return names;
}
DSYM_NAMES(DB_BURIED_PORT_TYPE, DB_BURIED_PORT_TYPE_NAMESPACE, BURIED_PORT_ROWS)
DSYM_NAMES(CDB_ATOM_BITS_ENUM, CDB_ATOM_BITS_NAMESPACE, ATOM_BITS_ROWS)
#undef DSYM_NAMES

}  // namespace

#define DSYM_DEFINE_ENUM(E)                                                                          \
  template <>                                                                                        \
  E dsym_get_max_enum<E>() {                                                                         \
    return static_cast<E>(BOUND_##E);                                                                \
  }                                                                                                  \
  template <>                                                                                        \
  char const* dsym_enum_to_string<E>(E value, int) {                                                 \
    return names_of<E>().to_symbol(static_cast<int>(value)).cname();                                 \
  }                                                                                                  \
  template <>                                                                                        \
  std::optional<E> dsym_string_to_enum<E>(std::string_view text) {                                   \
    int const value = names_of<E>().from_text(text);                                                 \
    if (value == BOUND_##E) return std::nullopt;                                                     \
    return static_cast<E>(value);                                                                    \
  }                                                                                                  \
  template <>                                                                                        \
  KSYM dsym_enum_to_symbol<E>(E value) {                                                             \
    return names_of<E>().to_symbol(static_cast<int>(value));                                         \
  }                                                                                                  \
  template <>                                                                                        \
  E dsym_symbol_to_enum<E>(KSYM symbol) {                                                            \
    return static_cast<E>(names_of<E>().from_symbol(symbol));                                        \
  }                                                                                                  \
  template <>                                                                                        \
  KSYM dsym_get_namespace<E>() {                                                                     \
    return names_of<E>().name_space();                                                               \
  }

DSYM_DEFINE_ENUM(CDB_ATOM_TYPE)
DSYM_DEFINE_ENUM(CDB_ATOM_BASIC_TYPE)
DSYM_DEFINE_ENUM(CDB_WYSIWYG_TYPE)
DSYM_DEFINE_ENUM(DB_INPUT_PORT_TYPE)
DSYM_DEFINE_ENUM(DB_OUTPUT_PORT_TYPE)
DSYM_DEFINE_ENUM(DB_BURIED_PORT_TYPE)
DSYM_DEFINE_ENUM(CDB_ATOM_BITS_ENUM)

template <>
KTL_ENUM_TRANSLATOR<CDB_ATOM_TYPE> const& ktl_get_translator<CDB_ATOM_TYPE>() {
  static KTL_ENUM_TRANSLATOR<CDB_ATOM_TYPE>::ROW const rows[] = {
#define CDB_ATOM_TYPE_ROW(number, name, word, ...) {name, #name, word},
#include "cdb_atom_type.def"
  };
  static KTL_ENUM_TRANSLATOR<CDB_ATOM_TYPE> const translator(rows);
  return translator;
}

template <>
KTL_ENUM_TRANSLATOR<CDB_ATOM_BITS_ENUM> const& ktl_get_translator<CDB_ATOM_BITS_ENUM>() {
  using ROW = KTL_ENUM_TRANSLATOR<CDB_ATOM_BITS_ENUM>::ROW;
  struct HELD {
    std::vector<ROW> rows;
    std::optional<KTL_ENUM_TRANSLATOR<CDB_ATOM_BITS_ENUM>> translator;
  };
  static HELD const* const held = [] {
    auto* made = new HELD;  // never destroyed: names are read while the process's statics go
    for (int bit = 0; bit < BOUND_CDB_ATOM_BITS_ENUM; ++bit) {
      auto const value = static_cast<CDB_ATOM_BITS_ENUM>(bit);
      made->rows.push_back({value, dsym_enum_to_string(value), nullptr});
    }
    made->translator.emplace(made->rows);
    return made;
  }();
  return *held->translator;
}
