/*
 * Pins down the exact text json::Writer produces, from single values to deeply nested containers.
 * Elements are built in memory, written to a string stream and compared with literal text, so any
 * change of spacing, escaping or number format fails here. The expected layout puts each entry on
 * its own line, indented by one tab a level, with no newline after the last bracket.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "json/cajun_json.h"

namespace {

// Typed values such as json::Number convert to UnknownElement at the call, so one helper serves
// every type.
std::string Written(json::UnknownElement const& element) {
  std::ostringstream out;
  json::Writer::Write(element, out);
  return out.str();
}

// Makes an object with a single member, for cases that need one inside an expression.
json::Object Member(std::string const& name, json::UnknownElement const& value) {
  json::Object object;
  object[name] = value;
  return object;
}

struct WriteCase {
  char const* what;
  json::UnknownElement element;
  std::string expected;
};

// Numbers are written with up to 20 significant digits. 1e19 has exactly 20 digits and is written
// in full, 1e20 has 21 and switches to an exponent, and 0.1 shows the digits of its nearest
// double. In strings only the quote, the backslash and the five controls with a short escape are
// escaped; other bytes, zero included, pass through unchanged, and member names follow the same
// rules.
TEST(JsonWriter, WritesEachValueKindInItsTextForm) {
  WriteCase const cases[] = {
      {"integer", json::Number(1), "1"},
      {"fraction", json::Number(0.5), "0.5"},
      {"negative", json::Number(-3), "-3"},
      {"large integer", json::Number(123456789012.0), "123456789012"},
      {"twenty digits", json::Number(1e19), "10000000000000000000"},
      {"beyond twenty digits", json::Number(1e20), "1e+20"},
      {"inexact fraction", json::Number(0.1), "0.10000000000000000555"},
      {"true", json::Boolean(true), "true"},
      {"false", json::Boolean(false), "false"},
      {"null", json::Null(), "null"},
      {"empty string", json::String(""), "\"\""},
      {"quote and backslash", json::String("a\"b\\c"), "\"a\\\"b\\\\c\""},
      {"escaped controls", json::String("\b\f\n\r\t"), "\"\\b\\f\\n\\r\\t\""},
      {"other controls raw", json::String(std::string("\x01\x1f\x7f\0z", 5)),
       std::string("\"\x01\x1f\x7f\0z\"", 7)},
      {"slash raw", json::String("a/b"), "\"a/b\""},
      {"non-ASCII raw", json::String("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
       "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"empty object", json::Object(), "{}"},
      {"empty array", json::Array(), "[]"},
      {"escaped member name", Member("a\"b\n", json::Number(1)), "{\n\t\"a\\\"b\\n\" : 1\n}"},
  };
  for (WriteCase const& c : cases) EXPECT_EQ(Written(c.element), c.expected) << c.what;
}

// Empty containers stay on one line as [] or {} at any depth, and a comma follows every entry but
// the last of its container. Members appear in the order in which they were added, not sorted.
TEST(JsonWriter, LaysOutNestedContainersOneEntryPerLineIndentedByTabs) {
  json::Object first;
  first["id"] = json::Number(2);
  first["data"] = json::String("LCELL");
  json::Object second;
  second["id"] = json::Number(5);
  second["data"] = json::String("FF");
  json::Array nodes;
  nodes.Insert(first);
  nodes.Insert(second);
  json::Array list;
  list.Insert(json::Number(1));
  list.Insert(json::Array());
  list.Insert(Member("a", json::Null()));

  json::Object root;
  root["node-info"] = nodes;
  root["edge-info"] = json::Array();
  root["origin"] = json::String("x");
  root["empty"] = json::Object();
  root["nested"] = Member("list", list);

  std::ostringstream out;
  json::Writer::Write(root, out);
  EXPECT_EQ(out.str(),
            "{\n"
            "\t\"node-info\" : [\n"
            "\t\t{\n"
            "\t\t\t\"id\" : 2,\n"
            "\t\t\t\"data\" : \"LCELL\"\n"
            "\t\t},\n"
            "\t\t{\n"
            "\t\t\t\"id\" : 5,\n"
            "\t\t\t\"data\" : \"FF\"\n"
            "\t\t}\n"
            "\t],\n"
            "\t\"edge-info\" : [],\n"
            "\t\"origin\" : \"x\",\n"
            "\t\"empty\" : {},\n"
            "\t\"nested\" : {\n"
            "\t\t\"list\" : [\n"
            "\t\t\t1,\n"
            "\t\t\t[],\n"
            "\t\t\t{\n"
            "\t\t\t\t\"a\" : null\n"
            "\t\t\t}\n"
            "\t\t]\n"
            "\t}\n"
            "}");
}

TEST(JsonWriter, IndentsEveryLevelOfADeepDocument) {
  int const depth = 40;
  // Built from the inside out: each round puts the element so far into a new array, which then
  // takes its place, so 7 ends up inside 40 arrays.
  json::UnknownElement element = json::Number(7);
  for (int level = 0; level < depth; ++level) {
    json::Array wrapper;
    wrapper.Insert(element);
    element = wrapper;
  }
  std::string expected;
  for (int level = 0; level < depth; ++level) expected += std::string(level, '\t') + "[\n";
  expected += std::string(depth, '\t') + "7\n";
  // Closing brackets come in reverse order of the opening ones. The one at level 0 ends the text
  // and so has no newline.
  for (int level = depth - 1; level >= 0; --level) {
    expected += std::string(level, '\t') + "]" + (level > 0 ? "\n" : "");
  }
  EXPECT_EQ(Written(element), expected);
}

// Writing a typed object, and streaming the same object as an UnknownElement, must not differ, so
// callers can use either form.
TEST(JsonWriter, TypedAndStreamFormsWriteTheSameText) {
  json::Object object = Member("k", json::String("v"));
  std::ostringstream typed;
  json::Writer::Write(object, typed);
  std::ostringstream streamed;
  streamed << json::UnknownElement(object);
  EXPECT_EQ(typed.str(), "{\n\t\"k\" : \"v\"\n}");
  EXPECT_EQ(streamed.str(), typed.str());

  std::ostringstream number;
  json::Writer::Write(json::Number(2.25), number);
  EXPECT_EQ(number.str(), "2.25");
}

}  // namespace
