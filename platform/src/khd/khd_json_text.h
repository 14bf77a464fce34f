#pragma once
// A small writer of one-line JSON text in the design file's layout: members as
// "name": value, separated by ", "; strings escaped; doubles in their shortest form
// that reads back to the same value. The calls a line makes by the dozen are inline.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "msg/msg_internal_error.h"

namespace khd_format {

class JSON_TEXT {
 public:
  explicit JSON_TEXT(std::string& out) : m_out(out) {}

  void begin_object() { open('{', false); }
  void end_object() { close('}'); }
  void begin_array() { open('[', true); }
  void end_array() { close(']'); }
  // A member name inside an object, escaped as a string is; its value follows.
  void key(std::string_view name) {
    before_key();
    append_quoted(name);
    append(": ");
  }
  // A member name already quoted and escaped (as string() writes it).
  void quoted_key(std::string_view quoted) {
    before_key();
    m_out.append(quoted);
    append(": ");
  }

  void string(std::string_view text) {
    before_value();
    append_quoted(text);
  }
  void boolean(bool value) { raw(value ? std::string_view("true") : std::string_view("false")); }
  void null() { raw("null"); }
  template <class INT>
  void integer(INT value) {
    before_value();
    char buffer[24];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
  }
  void real(double value);
  // A text written as is, e.g. a literal.
  void raw(std::string_view text) {
    before_value();
    m_out.append(text);
  }

  // Whether a string that is not valid UTF-8 was written (JSON cannot hold it).
  bool bad_text() const { return m_bad_text; }
  int depth() const { return m_depth; }

 private:
  struct SCOPE {
    bool array;
    bool first;
  };
  static constexpr int MAX_DEPTH = 32;

  void open(char c, bool array) {
    before_value();
    KASSERT(m_depth < MAX_DEPTH);
    m_out.push_back(c);
    m_scopes[m_depth++] = SCOPE{array, true};
  }
  void close(char c) {
    KASSERT(m_depth > 0);
    --m_depth;
    m_out.push_back(c);
  }
  // In an array, the separator before each value but the first; in an object the
  // member name wrote it.
  void before_value() {
    if (m_depth == 0) return;
    SCOPE& scope = m_scopes[m_depth - 1];
    if (scope.array) separate(scope);
  }
  void before_key() {
    KASSERT(m_depth > 0);
    separate(m_scopes[m_depth - 1]);
  }
  void separate(SCOPE& scope) {
    if (!scope.first) append(", ");
    scope.first = false;
  }
  // Two characters, without a call.
  void append(char const (&two)[3]) {
    m_out.push_back(two[0]);
    m_out.push_back(two[1]);
  }
  // The text in quotes, escaped as JSON needs: plain ASCII is copied whole.
  void append_quoted(std::string_view text) {
    std::size_t const plain = plain_prefix(text);
    m_out.push_back('"');
    m_out.append(text.data(), plain);
    if (plain != text.size()) append_escaped(text, plain);
    m_out.push_back('"');
  }
  // The length of the text's start that is ASCII and needs no escape, found eight
  // bytes at a time.
  static std::size_t plain_prefix(std::string_view text);
  void append_escaped(std::string_view text, std::size_t from);

  std::string& m_out;
  SCOPE m_scopes[MAX_DEPTH] = {};
  int m_depth = 0;
  bool m_bad_text = false;
};

inline std::size_t JSON_TEXT::plain_prefix(std::string_view text) {
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  constexpr std::uint64_t HIGH = 0x8080808080808080u;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    // A byte's high bit marks it: below 0x20, a quote, a backslash or not ASCII. The
    // lowest mark is exact (a borrow only marks bytes above a marked one).
    std::uint64_t const quote = word ^ (ONES * '"');
    std::uint64_t const backslash = word ^ (ONES * '\\');
    std::uint64_t const control = (word - ONES * 0x20) & ~word;
    std::uint64_t const marks = (control | ((quote - ONES) & ~quote) | ((backslash - ONES) & ~backslash) | word) & HIGH;
    if (marks != 0) return at + static_cast<std::size_t>(__builtin_ctzll(marks)) / 8;
  }
  for (; at < text.size(); ++at) {
    auto const c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
  }
  return at;
}

}  // namespace khd_format
