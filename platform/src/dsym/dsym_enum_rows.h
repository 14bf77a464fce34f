#pragma once
// Translators of enumerations whose rows share one table: each row names its
// enumeration, and an enumeration's translator takes the rows of its name in table
// order. Made on first use and never destroyed: atoms read their names while the
// process's statics go.
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ktl/ktl_enum_translator.h"

struct DSYM_ENUM_ROW {
  std::string_view enumeration;
  int value;
  char const* debug_name;
  char const* user_name;
};

template <class E>
KTL_ENUM_TRANSLATOR<E> const& dsym_translator_of(std::span<DSYM_ENUM_ROW const> table, std::string_view enumeration) {
  struct HELD {
    explicit HELD(std::vector<typename KTL_ENUM_TRANSLATOR<E>::ROW> found) : rows(std::move(found)), translator(rows) {}
    std::vector<typename KTL_ENUM_TRANSLATOR<E>::ROW> const rows;
    KTL_ENUM_TRANSLATOR<E> const translator;
  };
  static HELD const* const held = [&] {
    std::vector<typename KTL_ENUM_TRANSLATOR<E>::ROW> found;
    for (DSYM_ENUM_ROW const& row : table)
      if (row.enumeration == enumeration) found.push_back({static_cast<E>(row.value), row.debug_name, row.user_name});
    return new HELD(std::move(found));
  }();
  return held->translator;
}
