#include <gtest/gtest.h>

#include <string>

#include "khd_json_text.h"

namespace {

using khd_format::JSON_TEXT;

std::string quoted(std::string const& text) {
  JSON_TEXT json;
  json.string(text);
  return std::string(json.view());
}

// Each character that stops the plain copy, at every place in texts longer and shorter
// than the eight bytes looked at at once, is escaped where it stands.
TEST(JsonText, AnyCharacterNeedingCareIsFoundWhereverItStands) {
  struct CASE {
    std::string character;
    std::string escaped;
  };
  CASE const cases[] = {{"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"},        {"\x01", "\\u0001"},
                        {"\x1f", "\\u001f"}, {"\xc3\xa9", "\xc3\xa9"}, {" ", " "}, {"\x7f", "\x7f"}};
  for (CASE const& c : cases)
    for (std::size_t before = 0; before < 19; ++before) {
      SCOPED_TRACE(c.escaped + " after " + std::to_string(before));
      std::string const head(before, 'a');
      EXPECT_EQ(quoted(head + c.character + "bcdefghij"), "\"" + head + c.escaped + "bcdefghij\"");
    }
}

TEST(JsonText, TextThatIsNotUtf8IsMarkedAndClearingForgetsIt) {
  JSON_TEXT json;
  json.string("plain text of some length");
  EXPECT_FALSE(json.bad_text());
  json.string("caf\xe9 and more");
  EXPECT_TRUE(json.bad_text());
  json.clear();
  EXPECT_EQ(json.view(), "");
  EXPECT_FALSE(json.bad_text());
}

TEST(JsonText, MembersAndValuesAreSeparatedAndLinesEnded) {
  JSON_TEXT json;
  json.begin_object();
  json.key("a\"b");
  json.integer(-12);
  json.quoted_key("\"list\"");
  json.begin_array();
  json.real(1.0);
  json.boolean(true);
  json.null();
  json.raw("\"as is\"");
  json.begin_object();
  json.end_object();
  json.end_array();
  json.end_object();
  json.end_line();
  EXPECT_EQ(json.view(), "{\"a\\\"b\": -12, \"list\": [1.0, true, null, \"as is\", {}]}\n");
}

// A text far longer than the first room made, and escapes that grow it, stay whole.
TEST(JsonText, ALongTextGrowsItsRoomAndKeepsEveryByte) {
  JSON_TEXT json;
  std::string expected;
  json.begin_array();
  expected += "[";
  for (int i = 0; i < 3000; ++i) {
    bool const quotes = i % 3 == 0;
    std::size_t const length = static_cast<std::size_t>(i % 50);
    json.string(std::string(length, quotes ? '"' : 'x'));
    expected += i ? ", \"" : "\"";
    for (std::size_t c = 0; c < length; ++c) expected += quotes ? "\\\"" : "x";
    expected += "\"";
  }
  json.end_array();
  expected += "]";
  EXPECT_TRUE(json.view() == expected);
}

}  // namespace
