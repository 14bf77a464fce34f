#include "khd_json_text.h"

#include <algorithm>
#include <cmath>

#include <simdjson.h>

namespace khd_format {

namespace {

constexpr char HEX[] = "0123456789abcdef";

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

}  // namespace

void JSON_TEXT::grow(std::size_t bytes) {
  std::size_t const used = size();
  std::size_t const capacity = std::max({std::size_t{4096}, 2 * static_cast<std::size_t>(m_end - m_storage.get()), used + bytes});
  auto storage = std::make_unique_for_overwrite<char[]>(capacity);
  if (used != 0) std::memcpy(storage.get(), m_storage.get(), used);
  m_storage = std::move(storage);
  m_at = m_storage.get() + used;
  m_end = m_storage.get() + capacity;
}

// Each escape takes at most six bytes; the room made covers what the callers of quote()
// write after the text too (the closing quote and a member name's ": ").
void JSON_TEXT::append_escaped(std::string_view text, std::size_t from) {
  room(6 * (text.size() - from) + 8);
  bool ascii = true;
  std::size_t run = from;  // start of the bytes not yet copied
  for (std::size_t i = from; i < text.size(); ++i) {
    auto const c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) ascii = false;
    if (!needs_escape(c)) continue;
    put(text.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"': put("\\\""); break;
      case '\\': put("\\\\"); break;
      case '\n': put("\\n"); break;
      case '\t': put("\\t"); break;
      case '\r': put("\\r"); break;
      default:
        put("\\u00");
        *m_at++ = HEX[c >> 4];
        *m_at++ = HEX[c & 15];
    }
  }
  put(text.substr(run));
  if (!ascii && !simdjson::validate_utf8(text.data(), text.size())) m_bad_text = true;
}

void JSON_TEXT::real(double value) {
  if (std::isnan(value)) return string("nan");
  if (std::isinf(value)) return string(value > 0 ? "inf" : "-inf");
  char buffer[32];
  auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // Keep it a real to a reader: "1" would read back as a whole number.
  bool const whole = text.find_first_of(".eE") == std::string_view::npos;
  room(text.size() + 4);
  before_value();
  put(text);
  if (whole) put(".0");
}

}  // namespace khd_format
