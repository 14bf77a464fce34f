#pragma once
// A small writer of one-line JSON text in the design file's layout: members as
// "name": value, separated by ", "; strings escaped; doubles in their shortest form
// that reads back to the same value. The text is held in a buffer of the writer's own
// that each call makes room in once, and the calls a line makes by the dozen are inline.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "msg/msg_internal_error.h"

namespace khd_format {

class JSON_TEXT {
 public:
  JSON_TEXT() = default;

  std::string_view view() const { return {m_storage.get(), size()}; }
  std::size_t size() const { return static_cast<std::size_t>(m_at - m_storage.get()); }
  // Forgets the text and whether it held bad text, keeping the room.
  void clear() {
    KASSERT(m_depth == 0);
    m_at = m_storage.get();
    m_bad_text = false;
  }
  // Ends a line of values.
  void end_line() {
    KASSERT(m_depth == 0);
    room(1);
    *m_at++ = '\n';
  }

  void begin_object() { open('{', false); }
  void end_object() { close('}'); }
  void begin_array() { open('[', true); }
  void end_array() { close(']'); }
  // A member name inside an object, escaped as a string is; its value follows.
  void key(std::string_view name) {
    begin_member(name.size() + 2);
    quote(name);
    put(": ");
  }
  // A member name already quoted and escaped (as string() writes it).
  void quoted_key(std::string_view quoted) {
    begin_member(quoted.size());
    put(quoted);
    put(": ");
  }

  void string(std::string_view text) {
    room(text.size() + 4);
    before_value();
    quote(text);
  }
  void boolean(bool value) { raw(value ? std::string_view("true") : std::string_view("false")); }
  void null() { raw("null"); }
  template <class INT>
  void integer(INT value) {
    room(2 + 24);
    before_value();
    m_at = std::to_chars(m_at, m_end, value).ptr;
  }
  void real(double value);
  // A text written as is, e.g. a literal.
  void raw(std::string_view text) {
    room(text.size() + 2);
    before_value();
    put(text);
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

  // Makes room for `bytes` more; what each call writes is within the room it made.
  void room(std::size_t bytes) {
    if (static_cast<std::size_t>(m_end - m_at) < bytes) grow(bytes);
  }
  void grow(std::size_t bytes);
  void put(std::string_view text) {
    std::memcpy(m_at, text.data(), text.size());
    m_at += text.size();
  }
  void open(char c, bool array) {
    KASSERT(m_depth < MAX_DEPTH);
    room(3);
    before_value();
    *m_at++ = c;
    m_scopes[m_depth++] = SCOPE{array, true};
  }
  void close(char c) {
    KASSERT(m_depth > 0);
    --m_depth;
    room(1);
    *m_at++ = c;
  }
  // In an array, the separator before each value but the first; in an object the
  // member name wrote it.
  void before_value() {
    if (m_depth == 0) return;
    SCOPE& scope = m_scopes[m_depth - 1];
    if (scope.array) separate(scope);
  }
  // The separator before a member whose name takes `bytes`, and room for the name.
  void begin_member(std::size_t bytes) {
    KASSERT(m_depth > 0);
    room(bytes + 4);
    separate(m_scopes[m_depth - 1]);
  }
  void separate(SCOPE& scope) {
    if (!scope.first) put(", ");
    scope.first = false;
  }
  // The text in quotes, escaped as JSON needs, within room for the text and two quotes:
  // plain ASCII is copied whole.
  void quote(std::string_view text) {
    std::size_t const plain = plain_prefix(text);
    *m_at++ = '"';
    put(text.substr(0, plain));
    if (plain != text.size()) append_escaped(text, plain);
    *m_at++ = '"';
  }
  // The length of the text's start that is ASCII and needs no escape, found eight
  // bytes at a time.
  static std::size_t plain_prefix(std::string_view text);
  // The rest of a quoted text from `from`, before its closing quote.
  void append_escaped(std::string_view text, std::size_t from);

  std::unique_ptr<char[]> m_storage;
  char* m_at = nullptr;
  char* m_end = nullptr;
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
