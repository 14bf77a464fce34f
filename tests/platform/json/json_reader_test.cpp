/*
 * Checks json::Reader against text written by json::Writer, a standard parser and fixed tables of
 * expected values and errors. Most tests put text in a string stream, read it into an element and
 * compare the resulting tree, while the malformed inputs are judged by exception type, message and
 * place. Places are compared as short strings built by the two Location helpers, so that a
 * mismatch shows line and offsets together. No state is shared between tests; each one builds its
 * own streams and elements.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "json/cajun_json.h"

namespace {

using Location = json::Reader::Location;

// Line and both offsets count from zero. For the text {, newline, two spaces, "a" : @ the @ is the
// character at document offset 10; its line starts at offset 2, which gives At(1, 8, 10).
Location At(unsigned line, unsigned lineOffset, unsigned docOffset) {
  Location location;
  location.m_nLine = line;
  location.m_nLineOffset = lineOffset;
  location.m_nDocOffset = docOffset;
  return location;
}

// Joins all three fields into one string, such as 1:8@10, so that a single comparison covers a
// whole place and a failure prints it readably.
std::string Text(Location const& l) {
  return std::to_string(l.m_nLine) + ":" + std::to_string(l.m_nLineOffset) + "@" +
         std::to_string(l.m_nDocOffset);
}

// Reads the text as one complete document of whatever type it holds. Exceptions of the reader pass
// through to the caller, which the nesting test relies on.
json::UnknownElement Parsed(std::string const& text) {
  std::istringstream in(text);
  json::UnknownElement element;
  json::Reader::Read(element, in);
  return element;
}

std::string Written(json::UnknownElement const& element) {
  std::ostringstream out;
  json::Writer::Write(element, out);
  return out.str();
}

// Builds a tree with every value type, writes it, reads it back and writes it again.
TEST(JsonReader, ReadsBackWhatTheWriterWroteByteForByte) {
  json::Object node;
  node["id"] = json::Number(517);
  // The length of 18 is given because the string holds a zero byte, at which a plain C string
  // would end. The space after \xA9 also ends that hex escape; without it the compiler would go on
  // reading hex digits.
  node["data"] = json::String(std::string("q\"\\/\b\f\n\r\t\x01\x7f\xC3\xA9 \0end", 18));
  node["flags"] = json::Object();
  node["flags"]["on"] = json::Boolean(true);
  node["flags"]["off"] = json::Boolean(false);
  node["none"] = json::Null();
  json::Array numbers;
  // Covers a value with no exact binary form (0.1), exponents of both signs and 9007199254740992,
  // which is 2 to the power 53, the end of the range in which a double holds every integer.
  for (double value : {0.0, -3.0, 0.5, 0.1, 1e20, 123456789012.0, 9007199254740992.0, 1e-7}) {
    numbers.Insert(json::Number(value));
  }
  node["numbers"] = numbers;
  node["empty"] = json::Array();
  json::Object root;
  root["node-info"] = json::Array();
  root["node-info"][0] = node;
  root["origin"] = json::String("here");

  std::string const text = Written(root);
  std::istringstream in(text);
  json::Object back;
  json::Reader::Read(back, in);
  EXPECT_TRUE(back == root);
  // Equal trees alone would not prove the title's claim; writing the tree again compares the bytes
  // too, including member order and number format.
  EXPECT_EQ(Written(back), text);
}

// JSON holds no number that is not finite: the writer writes it null, which reads back.
TEST(JsonReader, ReadsANumberThatIsNotFiniteBackAsTheNullTheWriterWroteForIt) {
  // The original array can't serve as the expected value: its first three entries come back with
  // another type, and a NaN doesn't even equal itself. The 1.5 at the end shows that a finite
  // neighbour is left as it is.
  json::Array numbers;
  for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 1.5})
    numbers.Insert(json::Number(value));
  std::string const text = Written(numbers);
  EXPECT_EQ(text, "[\n\tnull,\n\tnull,\n\tnull,\n\t1.5\n]");
  json::Array expected;
  for (int i = 0; i < 3; ++i) expected.Insert(json::Null());
  expected.Insert(json::Number(1.5));
  EXPECT_EQ(Parsed(text), json::UnknownElement(expected));
}

// Outer names come first (b, a, c), then those of the inner object (z, y), which gives baczy.
// Members sorted by name would give abcyz instead.
TEST(JsonReader, KeepsMembersInDocumentOrder) {
  json::Object const object = Parsed("{\"b\": 1, \"a\": {\"z\": 2, \"y\": 3}, \"c\": []}");
  std::string names;
  for (auto const& member : object) names += member.name;
  for (auto const& member : static_cast<json::Object const&>(object["a"])) names += member.name;
  EXPECT_EQ(names, "baczy");
}

// Documents that a standard parser accepts read the same here.
json::UnknownElement FromStandard(nlohmann::ordered_json const& value) {
  // Converts recursively, children before the container that holds them. The ordered variant of
  // the parser keeps members in document order, where the plain one sorts them by name.
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::object: {
      json::Object object;
      for (auto const& [key, item] : value.items()) object[key] = FromStandard(item);
      return object;
    }
    case nlohmann::ordered_json::value_t::array: {
      json::Array array;
      for (auto const& item : value) array.Insert(FromStandard(item));
      return array;
    }
    case nlohmann::ordered_json::value_t::string: return json::String(value.get<std::string>());
    case nlohmann::ordered_json::value_t::boolean: return json::Boolean(value.get<bool>());
    case nlohmann::ordered_json::value_t::null: return json::Null();
    // Takes the signed, unsigned and floating point kinds together, since json::Number is compared
    // as a double. 12345678901234567890 still fits an unsigned 64-bit integer, so the standard
    // parser holds it as one and it is rounded to a double only here.
    default: return json::Number(value.get<double>());
  }
}

TEST(JsonReader, AgreesWithAStandardParserOnValidDocuments) {
  // Between them these cover nested and empty containers, blanks around every token, signed
  // exponents (-0.25E+1 is -2.5), the short escapes, a surrogate pair and a bare value at the top
  // level.
  char const* const documents[] = {
      "{\"b\":[1,2.5,-3e2,true,false,null],\"a\":{\"x\":\"y\\n\\\"z\\\"\"},\"c\":[]}",
      " [ {} , [ ] , \"\\u00e9\\u20ac\\ud83d\\ude00\" , 0 , -0.25E+1 , 1e-3 ] ",
      "\"\\/\\b\\f\\n\\r\\t\\\\\"",
      "12345678901234567890",
      "{\"deep\":[[[[{\"k\":[null]}]]]]}\n",
      "true",
  };
  for (char const* document : documents) {
    EXPECT_TRUE(Parsed(document) == FromStandard(nlohmann::ordered_json::parse(document)))
        << document;
  }
}

// The rules are those of extracting a double from a stream, which are looser than the JSON
// grammar: 01 and 1. are read as 1, text with no complete number such as - or 1e gives 0, and a
// value out of range is clamped to the largest double of its sign. None of these throws.
TEST(JsonReader, ReadsNumbersAsAStreamExtractionDoes) {
  struct Case {
    char const* text;
    double value;
  } const cases[] = {
      {"1", 1},         {"-3", -3},     {"0.5", 0.5}, {"1e20", 1e20},  {"1E+2", 100},
      {"2.5e-3", 2.5e-3}, {"01", 1},    {"1.", 1},    {"-", 0},        {"1e", 0},
      {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
  };
  for (Case const& c : cases) {
    std::istringstream in(c.text);
    json::Number number;
    json::Reader::Read(number, in);
    EXPECT_EQ(number.Value(), c.value) << c.text;
  }
  // Starts at 5 so that a read which left the target alone would be noticed. Since -0 equals 0 in
  // a comparison, the sign has to be checked with signbit.
  json::Number negativeZero(5);
  std::istringstream in("-0");
  json::Reader::Read(negativeZero, in);
  EXPECT_TRUE(negativeZero.Value() == 0 && std::signbit(negativeZero.Value()));
}

TEST(JsonReader, DecodesUnicodeEscapesToUtf8) {
  struct Case {
    char const* text;
    std::string value;
  } const cases[] = {
      {"\"\\u0041\"", "A"},
      {"\"\\u00e9\"", "\xC3\xA9"},
      {"\"\\u20AC\"", "\xE2\x82\xAC"},
      {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
      {"\"x\\u0000y\"", std::string("x\0y", 3)},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(static_cast<json::String const&>(Parsed(c.text)).Value(), c.value) << c.text;
  }
}

// Tells which of the reader's two exception types a case must raise: ScanException for characters
// that form no token, ParseException for tokens in the wrong place.
enum class Kind { kScan, kParse };

// Scan errors have a single place, so their cases leave end at {} and the test doesn't look at it.
struct ErrorCase {
  char const* what;
  std::string text;
  Kind kind;
  std::string message;
  Location begin;  // the scan error's place, or the offending token's span
  Location end;
};

// Token spans are half open: in {"a":1,"a":2} the second name covers offsets 7 to 9 and is
// reported as 7 to 10. When the tokens run out, the span is that of the last token, or all zeros
// if there was none. A stray character is reported at its own offset, but an error inside a string
// or literal just after the last character taken: for "a\qb" the q is at 3 and the place is 4.
// Scan errors win over earlier parse errors, so {"a" 1} @ reports the @ at 8.
TEST(JsonReader, ReportsMalformedInputWithItsMessageAndPlace) {
  ErrorCase const cases[] = {
      {"empty input", "", Kind::kParse, "Unexpected end of token stream", At(0, 0, 0), At(0, 0, 0)},
      {"white space only", " \n\t", Kind::kParse, "Unexpected end of token stream", At(0, 0, 0),
       At(0, 0, 0)},
      {"unclosed object", "{", Kind::kParse, "Unexpected end of token stream", At(0, 0, 0),
       At(0, 1, 1)},
      {"unclosed after member", "{\"a\":1", Kind::kParse, "Unexpected end of token stream",
       At(0, 5, 5), At(0, 6, 6)},
      {"stray character", "{\"a\":1} x", Kind::kScan, "Unexpected character in stream: x",
       At(0, 8, 8), {}},
      {"second document", "{} {}", Kind::kParse, "Expected End of token stream; found {",
       At(0, 3, 3), At(0, 4, 4)},
      {"duplicate member", "{\"a\":1,\"a\":2}", Kind::kParse, "Duplicate object member token: a",
       At(0, 7, 7), At(0, 10, 10)},
      {"missing colon", "{\"a\" 1}", Kind::kParse, "Unexpected token: 1", At(0, 5, 5),
       At(0, 6, 6)},
      {"name not a string", "{1:2}", Kind::kParse, "Unexpected token: 1", At(0, 1, 1),
       At(0, 2, 2)},
      {"trailing comma", "[1,]", Kind::kParse, "Unexpected token: ]", At(0, 3, 3), At(0, 4, 4)},
      {"missing comma", "[1 2]", Kind::kParse, "Unexpected token: 2", At(0, 3, 3), At(0, 4, 4)},
      {"lone colon", ":", Kind::kParse, "Unexpected token: :", At(0, 0, 0), At(0, 1, 1)},
      {"cut literal", "tru", Kind::kScan, "Expected string: true", At(0, 3, 3), {}},
      {"wrong literal", "nul1", Kind::kScan, "Expected string: null", At(0, 4, 4), {}},
      {"unknown escape", "\"a\\qb\"", Kind::kScan,
       "Unrecognized escape sequence found in string: \\q", At(0, 4, 4), {}},
      {"unclosed string", "\"abc", Kind::kScan, "Expected string: \"", At(0, 4, 4), {}},
      {"short unicode escape", "\"\\u12\"", Kind::kScan,
       "Invalid unicode escape sequence found in string", At(0, 5, 5), {}},
      {"lone high surrogate", "\"\\ud800x\"", Kind::kScan,
       "Invalid unicode escape sequence found in string", At(0, 8, 8), {}},
      {"lone low surrogate", "\"\\udc00\"", Kind::kScan,
       "Invalid unicode escape sequence found in string", At(0, 7, 7), {}},
      {"two decimal points", "[1.5.3]", Kind::kParse, "Unexpected character in NUMBER token: .",
       At(0, 1, 1), At(0, 6, 6)},
      {"unreadable number", "[-+5]", Kind::kParse,
       "Unexpected character in NUMBER token: \xFF", At(0, 1, 1), At(0, 4, 4)},
      {"place on a later line", "{\n  \"a\" : @\n}", Kind::kScan,
       "Unexpected character in stream: @", At(1, 8, 10), {}},
      {"scan error after a parse error", "{\"a\" 1} @", Kind::kScan,
       "Unexpected character in stream: @", At(0, 8, 8), {}},
      {"bad escape after a trailing comma", "[1,] \"\\q\"", Kind::kScan,
       "Unrecognized escape sequence found in string: \\q", At(0, 8, 8), {}},
  };
  for (ErrorCase const& c : cases) {
    std::istringstream in(c.text);
    json::UnknownElement element;
    try {
      json::Reader::Read(element, in);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no exception";
    } catch (json::Reader::ScanException const& e) {
      // Each handler checks the kind first, because an input that raises the wrong one of the two
      // types would otherwise be compared only by message and place.
      EXPECT_EQ(c.kind, Kind::kScan) << c.what << ": scan error " << e.what();
      EXPECT_EQ(e.what(), c.message) << c.what;
      EXPECT_EQ(Text(e.m_locError), Text(c.begin)) << c.what;
    } catch (json::Reader::ParseException const& e) {
      EXPECT_EQ(c.kind, Kind::kParse) << c.what << ": parse error " << e.what();
      EXPECT_EQ(e.what(), c.message) << c.what;
      EXPECT_EQ(Text(e.m_locTokenBegin), Text(c.begin)) << c.what;
      EXPECT_EQ(Text(e.m_locTokenEnd), Text(c.end)) << c.what;
    }
  }
}

// An UnknownElement accepts any value, but a typed target rejects a value of another type with a
// parse error. For an object target the offending token is the opening bracket itself, before any
// element is looked at.
TEST(JsonReader, ReadingATypedTargetRequiresThatType) {
  std::istringstream in("[1]");
  json::Object object;
  try {
    json::Reader::Read(object, in);
    ADD_FAILURE() << "no exception";
  } catch (json::Reader::ParseException const& e) {
    EXPECT_STREQ(e.what(), "Unexpected token: [");
  }
  std::istringstream text("\"s\"");
  json::Number number;
  EXPECT_THROW(json::Reader::Read(number, text), json::Reader::ParseException);
}

// A file that could not be opened has its fail bit set but not its end-of-file bit, so the reader
// still asks for a character. It gets the end-of-file value -1, which becomes the byte 0xFF as a
// char and is reported as a stray character at the very start.
TEST(JsonReader, AFailedStreamReadsAsTheByteFF) {
  std::ifstream missing(std::string(KORVANE_TEST_DATA) + "/no/such/file.json");
  json::Object object;
  try {
    json::Reader::Read(object, missing);
    ADD_FAILURE() << "no exception";
  } catch (json::Reader::ScanException const& e) {
    EXPECT_STREQ(e.what(), "Unexpected character in stream: \xFF");
    EXPECT_EQ(Text(e.m_locError), Text(At(0, 0, 0)));
  }

  std::istringstream used("{}");
  // With the end-of-file bit already set the reader takes no characters, although the buffer still
  // holds {}. That leaves no tokens, hence a parse error as for empty input and not a scan error.
  used.setstate(std::ios_base::eofbit);
  EXPECT_THROW(json::Reader::Read(object, used), json::Reader::ParseException);
}

TEST(JsonReader, RefusesNestingBeyondTheLimitWithoutExhaustingTheStack) {
  // A depth of 3 gives [[[]]].
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  unsigned const limit = json::Reader::kMaxNestingDepth;
  EXPECT_NO_THROW(Parsed(nested(limit)));
  // One level too many checks the exact boundary; 200000 levels check that the reader stops at the
  // limit instead of recursing on.
  for (std::size_t depth : {std::size_t{limit + 1}, std::size_t{200000}}) {
    try {
      Parsed(nested(depth));
      ADD_FAILURE() << depth << ": no exception";
    } catch (json::Reader::ParseException const& e) {
      EXPECT_STREQ(e.what(), "Maximum nesting depth exceeded") << depth;
      // Offsets count from zero, so the first bracket beyond the limit is at offset limit. The
      // place is the same for both depths because reading ends there.
      EXPECT_EQ(Text(e.m_locTokenBegin), Text(At(0, limit, limit))) << depth;
    }
  }
}

// Read doesn't clear its target: x stays and stays first, and y is added after it. The duplicate
// check therefore covers members that were there before the read, so a second x throws even though
// it occurs once in the new text.
TEST(JsonReader, ReadingIntoAFilledObjectAddsToIt) {
  json::Object object;
  object["x"] = json::Number(1);
  std::istringstream more("{\"y\": 2}");
  json::Reader::Read(object, more);
  EXPECT_EQ(object.Size(), 2u);
  EXPECT_EQ(object.Begin()->name, "x");

  std::istringstream clash("{\"x\": 3}");
  EXPECT_THROW(json::Reader::Read(object, clash), json::Reader::ParseException);
}

TEST(JsonReader, ReadsFromAStreamOperator) {
  std::istringstream in("{\"k\": [true]}");
  json::UnknownElement element;
  in >> element;
  // Looks the values up through a const reference, so that the checks can't change the element.
  json::UnknownElement const& view = element;
  EXPECT_TRUE(view["k"][0] == json::Boolean(true));
  // Extraction takes the whole stream as one document and doesn't stop after the first value, so
  // several documents can't be read one after another from one stream.
  EXPECT_TRUE(in.eof());
}

}  // namespace
