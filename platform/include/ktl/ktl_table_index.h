#pragma once
// The lookup every catalogue singleton builds once over the rows of its .def table:
// a row by its number, and by each of its names. Rows and names are the table's own
// static data; the first row added under a number or a name keeps it.
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "ktl/ktl_ascii.h"

template <class ROW, class NAME_HASH = std::hash<std::string_view>, class NAME_EQUAL = std::equal_to<>>
class KTL_TABLE_INDEX {
 public:
  KTL_TABLE_INDEX() = default;
  // An index of the rows, each under the number and the names the functions give.
  template <class ROWS, class NUMBER_OF, class... NAMES_OF>
  KTL_TABLE_INDEX(ROWS const& rows, NUMBER_OF number_of, NAMES_OF... names_of) {
    for (ROW const& row : rows) add(row, static_cast<int>(number_of(row)), {names_of(row)...});
  }

  void add(ROW const& row, int number, std::initializer_list<std::string_view> names) {
    m_by_number.emplace(number, &row);
    for (std::string_view const name : names) m_by_name.emplace(name, &row);
  }
  // Null when no row has the number or the name.
  ROW const* row(int number) const {
    auto const it = m_by_number.find(number);
    return it == m_by_number.end() ? nullptr : it->second;
  }
  ROW const* find(std::string_view name) const {
    auto const it = m_by_name.find(name);
    return it == m_by_name.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<int, ROW const*> m_by_number;
  std::unordered_map<std::string_view, ROW const*, NAME_HASH, NAME_EQUAL> m_by_name;
};

// Rows whose names match ignoring case.
template <class ROW>
using KTL_TABLE_INDEX_IGNORING_CASE = KTL_TABLE_INDEX<ROW, KTL_ASCII_HASH_IGNORING_CASE, KTL_ASCII_EQUAL_IGNORING_CASE>;
