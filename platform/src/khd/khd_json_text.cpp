#include "khd_json_text.h"

#include <cmath>

#include <simdjson.h>

namespace khd_format {

namespace {

constexpr char HEX[] = "0123456789abcdef";

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

}  // namespace

// The rest of a quoted text from `from`, where the plain start ended.
void JSON_TEXT::append_escaped(std::string_view text, std::size_t from) {
  bool ascii = true;
  std::size_t run = from;  // start of the bytes not yet copied
  for (std::size_t i = from; i < text.size(); ++i) {
    auto const c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) ascii = false;
    if (!needs_escape(c)) continue;
    m_out.append(text.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"': m_out.append("\\\""); break;
      case '\\': m_out.append("\\\\"); break;
      case '\n': m_out.append("\\n"); break;
      case '\t': m_out.append("\\t"); break;
      case '\r': m_out.append("\\r"); break;
      default:
        m_out.append("\\u00");
        m_out.push_back(HEX[c >> 4]);
        m_out.push_back(HEX[c & 15]);
    }
  }
  m_out.append(text.substr(run));
  if (!ascii && !simdjson::validate_utf8(text.data(), text.size())) m_bad_text = true;
}

void JSON_TEXT::real(double value) {
  if (std::isnan(value)) return string("nan");
  if (std::isinf(value)) return string(value > 0 ? "inf" : "-inf");
  before_value();
  char buffer[32];
  auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  m_out.append(text);
  // Keep it a real to a reader: "1" would read back as a whole number.
  if (text.find_first_of(".eE") == std::string_view::npos) m_out.append(".0");
}

}  // namespace khd_format
