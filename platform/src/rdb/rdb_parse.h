/*
 * Strict parsers for integer and decimal cell texts: the whole text must be used up, and the
 * result tells whether it was.
 */
#pragma once
// Number texts of typed report cells.
#include <charconv>
#include <string>

// For a text such as 12x the value is already set to 12 when false comes back, so test the result
// first.
inline bool rdb_parse_int(std::string const& text, long long& value) {
  char const* end = text.data() + text.size();
  auto const [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// A decimal: an optional minus, digits, optionally a point and at most 17 digits.
inline bool rdb_parse_decimal(std::string const& text, double& value, int& decimals) {
  std::size_t const first = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t const point = text.find('.');
  std::size_t const whole_end = point == std::string::npos ? text.size() : point;
  if (whole_end <= first) return false;
  // Rejects what from_chars alone would accept, such as 1e5 or inf, and also a second point.
  for (std::size_t i = first; i < text.size(); ++i)
    if (i != point && (text[i] < '0' || text[i] > '9')) return false;
  decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  char const* end = text.data() + text.size();
  auto const [ptr, ec] = std::from_chars(text.data(), end, value);
  return decimals <= 17 && ec == std::errc() && ptr == end;
}
