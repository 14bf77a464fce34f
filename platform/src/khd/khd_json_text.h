#pragma once
// A small writer of one-line JSON text in the design file's layout: members as
// "name": value, separated by ", "; strings escaped; doubles in their shortest form
// that reads back to the same value.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace khd_format {

class JSON_TEXT {
 public:
  explicit JSON_TEXT(std::string& out) : m_out(out) {}

  void begin_object() { open('{', false); }
  void end_object() { close('}'); }
  void begin_array() { open('[', true); }
  void end_array() { close(']'); }
  // A member name inside an object, escaped as a string is; its value follows.
  void key(std::string_view name);

  void string(std::string_view text);
  void boolean(bool value) { raw(value ? "true" : "false"); }
  void null() { raw("null"); }
  template <class INT>
  void integer(INT value) {
    before_value();
    char buffer[24];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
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
  void open(char c, bool array);
  void close(char c);
  void before_value();
  // The text in quotes, escaped as JSON needs.
  void append_quoted(std::string_view text);

  std::string& m_out;
  SCOPE m_scopes[32] = {};
  int m_depth = 0;
  bool m_bad_text = false;
};

}  // namespace khd_format
