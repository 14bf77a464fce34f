#pragma once
// How each value type of the parameter store is written in a design file, private to
// khd. The writer and the reader walk the store's one list of value kinds
// (CGA_VALUE_KINDS): per kind the writer asks is_empty (an empty value is not written)
// and write, the reader decodes the same shape (DESIGN_READER::decode).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "cdb/cdb_ram_slice_info.h"
#include "cga/cga_interface.h"
#include "khd_json_text.h"

namespace khd_value_json {

using khd_format::JSON_TEXT;

inline constexpr char HEX_DIGITS[] = "0123456789abcdef";

inline bool is_empty(bool v) { return !v; }
inline bool is_empty(int v) { return v == 0; }
inline bool is_empty(unsigned v) { return v == 0; }
inline bool is_empty(std::uint64_t v) { return v == 0; }
inline bool is_empty(CDB_LUTMASK const& v) { return v.get_num_inputs() == 0 && v.get_value() == 0; }
inline bool is_empty(CGA_TIME_VALUE const& v) { return std::bit_cast<std::uint64_t>(v.amount) == 0 && v.unit == 0; }
template <class T>
bool is_empty(T const& v) {
  return v.empty();
}

inline void write(JSON_TEXT& json, bool v) { json.boolean(v); }
inline void write(JSON_TEXT& json, int v) { json.integer(v); }
inline void write(JSON_TEXT& json, unsigned v) { json.integer(v); }
inline void write(JSON_TEXT& json, std::uint64_t v) { json.integer(v); }
inline void write(JSON_TEXT& json, std::string const& v) { json.string(v); }

// [inputs, "0x<hex>"], with exactly the digits the inputs need.
inline void write(JSON_TEXT& json, CDB_LUTMASK const& v) {
  unsigned const inputs = v.get_num_inputs();
  unsigned const digits = inputs <= 2 ? 1 : (1u << inputs) / 4;
  std::string text = "0x";
  for (unsigned d = digits; d-- > 0;) text.push_back(HEX_DIGITS[(v.get_value() >> (d * 4)) & 15]);
  json.begin_array();
  json.integer(inputs);
  json.string(text);
  json.end_array();
}

// [amount, unit]
inline void write(JSON_TEXT& json, CGA_TIME_VALUE const& v) {
  json.begin_array();
  json.real(v.amount);
  json.integer(v.unit);
  json.end_array();
}

// Bits as "<width>'h<hex digits, most significant first>".
inline void write(JSON_TEXT& json, KTL_BOOL_VECTOR const& bits) {
  unsigned const width = bits.size();
  std::string text = std::to_string(width) + "'h";
  unsigned const digits = (width + 3) / 4;
  text.reserve(text.size() + digits);
  for (unsigned d = digits; d-- > 0;) {
    unsigned nibble = 0;
    for (unsigned b = 0; b < 4; ++b) {
      unsigned const bit = d * 4 + b;
      if (bit < width && bits.get(bit)) nibble |= 1u << b;
    }
    text.push_back(HEX_DIGITS[nibble]);
  }
  json.string(text);
}

// [rows, columns, [values row by row]]; rows of unequal lengths or of no cells as
// [rows, [length of each row], [values row by row]].
inline void write(JSON_TEXT& json, CGA_INT_ROWS const& rows) {
  bool const even = rows.empty() || (!rows[0].empty() && std::all_of(rows.begin(), rows.end(), [&](auto const& row) {
                      return row.size() == rows[0].size();
                    }));
  json.begin_array();
  json.integer(static_cast<std::int64_t>(rows.size()));
  if (even) {
    json.integer(rows.empty() ? 0 : static_cast<std::int64_t>(rows[0].size()));
  } else {
    json.begin_array();
    for (auto const& row : rows) json.integer(static_cast<std::int64_t>(row.size()));
    json.end_array();
  }
  json.begin_array();
  for (auto const& row : rows)
    for (int x : row) json.integer(x);
  json.end_array();
  json.end_array();
}

// [logical name or null, bit, first address, last address]
inline void write(JSON_TEXT& json, CDB_RAM_SLICE_INFO const& slice) {
  json.begin_array();
  if (HDB_INSTANCE_NAME const* logical = slice.get_logical_name())
    json.string(logical->get_hierarchy_path());
  else
    json.null();
  json.integer(slice.get_bit_number());
  json.integer(slice.get_first_address());
  json.integer(slice.get_last_address());
  json.end_array();
}

template <class T>
void write(JSON_TEXT& json, std::vector<T> const& values) {
  json.begin_array();
  for (T const& v : values) write(json, v);
  json.end_array();
}

}  // namespace khd_value_json
