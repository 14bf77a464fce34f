#pragma once
// The exact count of a parsed list's items. The parser counts at most 2^24 - 1 of them
// (a longer list says that many), so a list at that count is counted by walking it.
#include <cstddef>

#include <simdjson.h>

namespace khd_format {

inline std::size_t list_size(simdjson::dom::array list) {
  std::size_t const counted = list.size();
  if (counted < simdjson::internal::JSON_COUNT_MASK) return counted;
  std::size_t walked = 0;
  for ([[maybe_unused]] simdjson::dom::element item : list) ++walked;
  return walked;
}

}  // namespace khd_format
