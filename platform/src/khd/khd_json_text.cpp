#include "khd_json_text.h"

#include <cmath>

#include <simdjson.h>

#include "msg/msg_internal_error.h"

namespace khd_format {

namespace {

constexpr char HEX[] = "0123456789abcdef";

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

}  // namespace

void JSON_TEXT::open(char c, bool array) {
  before_value();
  KASSERT(m_depth < 32);
  m_out.push_back(c);
  m_scopes[m_depth++] = SCOPE{array, true};
}

void JSON_TEXT::close(char c) {
  KASSERT(m_depth > 0);
  --m_depth;
  m_out.push_back(c);
}

void JSON_TEXT::before_value() {
  if (m_depth == 0) return;
  SCOPE& scope = m_scopes[m_depth - 1];
  if (!scope.array) return;  // the member name wrote the separator
  if (!scope.first) m_out.append(", ");
  scope.first = false;
}

void JSON_TEXT::key(std::string_view name) {
  SCOPE& scope = m_scopes[m_depth - 1];
  if (!scope.first) m_out.append(", ");
  scope.first = false;
  append_quoted(name);
  m_out.append(": ");
}

void JSON_TEXT::string(std::string_view text) {
  before_value();
  append_quoted(text);
}

void JSON_TEXT::append_quoted(std::string_view text) {
  m_out.push_back('"');
  bool ascii = true;
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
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
  m_out.push_back('"');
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
