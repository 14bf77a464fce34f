#pragma once
// KTL_ENUM_TRANSLATOR: the names of an enumeration's values, built once over the rows
// of its table. Each value has a debug name and a user name; the user name is the
// debug name unless the row gives its own. A name turns back into its value by either.
// ktl_get_translator<E>() is the translator of E; the header that declares E declares
// its specialisation, and the enumeration's own source defines it.
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ktl/ktl_table_index.h"

template <class E>
class KTL_ENUM_TRANSLATOR {
  static_assert(std::is_enum_v<E>, "KTL_ENUM_TRANSLATOR names the values of an enumeration");

 public:
  struct ROW {
    E value;
    char const* debug_name;
    char const* user_name;  // null or empty: the debug name
  };

  explicit KTL_ENUM_TRANSLATOR(std::span<ROW const> rows)
      : m_rows(rows),
        m_index(rows, [](ROW const& row) { return row.value; }, [](ROW const& row) { return row.debug_name; },
                [](ROW const& row) { return user_name_of(row); }) {}

  // The rows, in table order.
  std::span<ROW const> rows() const { return m_rows; }
  bool is_valid(E value) const { return m_index.row(static_cast<int>(value)) != nullptr; }
  // Null for a value without a row.
  char const* get_debug_string(E value) const {
    ROW const* row = m_index.row(static_cast<int>(value));
    return row ? row->debug_name : nullptr;
  }
  char const* get_user_string(E value) const {
    ROW const* row = m_index.row(static_cast<int>(value));
    return row ? user_name_of(*row) : nullptr;
  }
  // False, with value untouched, for a name that no row has.
  bool get_value(std::string_view name, E* value) const {
    ROW const* row = m_index.find(name);
    if (!row || !value) return false;
    *value = row->value;
    return true;
  }

 private:
  static char const* user_name_of(ROW const& row) {
    return row.user_name && *row.user_name ? row.user_name : row.debug_name;
  }

  std::span<ROW const> m_rows;
  KTL_TABLE_INDEX<ROW> m_index;
};

template <class E>
KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator();

// A row of a table that holds the values of several enumerations, each row naming its
// enumeration.
struct KTL_ANY_ENUM_ROW {
  std::string_view enumeration;
  int value;
  char const* debug_name;
  char const* user_name;
};

// A table row macro's arguments (value, enumerator, debug name, user name) as the row of
// one enumeration: #define SOME_ROW(...) KTL_ANY_ENUM_ROW_OF(SOME_ENUM, __VA_ARGS__)
#define KTL_ANY_ENUM_ROW_OF(enumeration, value, enumerator, debug_name, user_name) \
  {#enumeration, value, debug_name, user_name},

// The translator of E over the rows of `table` that name `enumeration`, made on first
// use and never destroyed: names are read while the process's statics go.
template <class E>
KTL_ENUM_TRANSLATOR<E> const& ktl_translator_from_table(std::span<KTL_ANY_ENUM_ROW const> table,
                                                      std::string_view enumeration) {
  using ROW = typename KTL_ENUM_TRANSLATOR<E>::ROW;
  struct HELD {
    explicit HELD(std::vector<ROW> found) : rows(std::move(found)), translator(rows) {}
    std::vector<ROW> const rows;
    KTL_ENUM_TRANSLATOR<E> const translator;
  };
  static HELD const* const held = [&] {
    std::vector<ROW> found;
    for (KTL_ANY_ENUM_ROW const& row : table)
      if (row.enumeration == enumeration) found.push_back({static_cast<E>(row.value), row.debug_name, row.user_name});
    return new HELD(std::move(found));
  }();
  return held->translator;
}
