#pragma once
// Case-blind text: only A to Z and a to z pair up; every other byte, those above
// 127 included, stands for itself. The one comparison every library uses for keys,
// names and options that match ignoring case.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

constexpr char ktl_ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ktl_ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The difference of the first bytes that differ once mapped (unsigned; the end of
// a text counts as byte 0), so below zero, zero or above zero as a sorts before,
// with or after b.
constexpr int ktl_ascii_compare_ignoring_case(std::string_view a, std::string_view b) {
  auto const byte = [](std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<int>(static_cast<unsigned char>(ktl_ascii_lower(text[i]))) : 0;
  };
  std::size_t const longer = a.size() > b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < longer; ++i)
    if (int const diff = byte(a, i) - byte(b, i); diff != 0) return diff;
  return 0;
}
constexpr bool ktl_ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ktl_ascii_compare_ignoring_case(a, b) == 0;
}
// Whether part occurs in text, ignoring case; the empty part occurs in every text.
constexpr bool ktl_ascii_contains_ignoring_case(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (ktl_ascii_equal_ignoring_case(text.substr(at, part.size()), part)) return true;
  return false;
}

// Hash and equality for unordered containers keyed ignoring case; both take any
// text, so a lookup by a view makes no string.
struct KTL_ASCII_HASH_IGNORING_CASE {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a
    for (char const c : text) hash = (hash ^ static_cast<unsigned char>(ktl_ascii_lower(c))) * 1099511628211ull;
    return hash;
  }
};
struct KTL_ASCII_EQUAL_IGNORING_CASE {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return ktl_ascii_equal_ignoring_case(a, b); }
};
// Ordering for sorted containers keyed ignoring case.
struct KTL_ASCII_LESS_IGNORING_CASE {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return ktl_ascii_compare_ignoring_case(a, b) < 0; }
};

// A map from texts matched ignoring case.
template <class VALUE>
using KTL_ASCII_MAP_IGNORING_CASE =
    std::unordered_map<std::string, VALUE, KTL_ASCII_HASH_IGNORING_CASE, KTL_ASCII_EQUAL_IGNORING_CASE>;
