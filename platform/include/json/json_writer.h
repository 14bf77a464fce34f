#pragma once
// Writes JSON values in the CAJUN JSON writer's layout, byte for byte:
// - a non-empty object or array opens with "{" or "[" and a line end, holds one member
//   or element per line indented by one tab per nesting level, a comma ending every
//   line but the last, and closes on its own line at the enclosing indentation;
// - an empty object or array is "{}" or "[]";
// - a member is its quoted name, " : " and its value;
// - numbers are written by the stream with 20 significant digits (the stream keeps
//   that precision afterwards);
// - a number that is not finite (NaN, an infinity), which JSON cannot hold, is null;
// - strings escape '"', '\\', '\b', '\f', '\n', '\r' and '\t'; all other bytes are
//   written unchanged;
// - nothing follows the last closing brace; the stream is flushed at the end.
#include <ostream>

#include "json/json_elements.h"

namespace json {

class Writer {
 public:
  static void Write(UnknownElement const& elementRoot, std::ostream& ostr);
  static void Write(Object const& object, std::ostream& ostr);
  static void Write(Array const& array, std::ostream& ostr);
  static void Write(Number const& number, std::ostream& ostr);
  static void Write(String const& string, std::ostream& ostr);
  static void Write(Boolean const& boolean, std::ostream& ostr);
  static void Write(Null const& null, std::ostream& ostr);
};

std::ostream& operator<<(std::ostream& ostr, UnknownElement const& elementRoot);

}  // namespace json
