#include "json/json_reader.h"

#include <charconv>
#include <locale>
#include <sstream>
#include <string_view>
#include <system_error>

namespace json {
namespace {

using Location = Reader::Location;
using Traits = std::char_traits<char>;

enum class TokenType {
  kObjectBegin,
  kObjectEnd,
  kArrayBegin,
  kArrayEnd,
  kNextElement,
  kMemberAssign,
  kString,
  kNumber,
  kBoolean,
  kNull,
};

struct Token {
  TokenType type = TokenType::kNull;
  std::string value;  // the text of a symbol, number or literal; a string's decoded content
  Location begin;
  Location end;
};

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A number token runs over these characters (the NUL byte included).
bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+' ||
         c == '\0';
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& text, char32_t code) {
  auto const byte = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// Reads characters straight from the stream buffer and keeps the document position.
// A stream that is failed but not at its end never ends and answers the byte 0xFF,
// as its peek() would.
class InputCursor {
 public:
  explicit InputCursor(std::istream& stream)
      : m_stream(stream),
        m_buffer(stream.rdbuf()),
        m_failed(!stream.good() && !stream.eof()),
        m_ended(stream.eof()) {}

  bool AtEnd() {
    if (m_failed || m_ended) return m_ended;
    if (m_buffer->sgetc() == Traits::eof()) {
      m_ended = true;
      m_stream.setstate(std::ios_base::eofbit);
    }
    return m_ended;
  }

  // Peek and Get require !AtEnd().
  char Peek() { return m_failed ? '\xFF' : Traits::to_char_type(m_buffer->sgetc()); }

  char Get() {
    char const c = m_failed ? '\xFF' : Traits::to_char_type(m_buffer->sbumpc());
    ++m_location.m_nDocOffset;
    if (c == '\n') {
      ++m_location.m_nLine;
      m_location.m_nLineOffset = 0;
    } else {
      ++m_location.m_nLineOffset;
    }
    return c;
  }

  Location const& Where() const { return m_location; }

 private:
  std::istream& m_stream;
  std::streambuf* m_buffer;
  bool const m_failed;
  bool m_ended;
  Location m_location;
};

// Splits the input into tokens, one at a time.
class Scanner {
 public:
  explicit Scanner(std::istream& stream) : m_input(stream) {}

  // Scans the next token; false at the end of the input.
  bool Next(Token& token) {
    while (!m_input.AtEnd() && IsWhiteSpace(m_input.Peek())) m_input.Get();
    if (m_input.AtEnd()) return false;
    token.begin = m_input.Where();
    token.value.clear();
    char const c = m_input.Peek();
    switch (c) {
      case '{': MatchSymbol(token, TokenType::kObjectBegin, "{"); break;
      case '}': MatchSymbol(token, TokenType::kObjectEnd, "}"); break;
      case '[': MatchSymbol(token, TokenType::kArrayBegin, "["); break;
      case ']': MatchSymbol(token, TokenType::kArrayEnd, "]"); break;
      case ',': MatchSymbol(token, TokenType::kNextElement, ","); break;
      case ':': MatchSymbol(token, TokenType::kMemberAssign, ":"); break;
      case 't': MatchSymbol(token, TokenType::kBoolean, "true"); break;
      case 'f': MatchSymbol(token, TokenType::kBoolean, "false"); break;
      case 'n': MatchSymbol(token, TokenType::kNull, "null"); break;
      case '"':
        token.type = TokenType::kString;
        MatchString(token.value);
        break;
      case '-': case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        token.type = TokenType::kNumber;
        MatchNumber(token.value);
        break;
      default: Fail(std::string("Unexpected character in stream: ") + c);
    }
    token.end = m_input.Where();
    return true;
  }

 private:
  [[noreturn]] void Fail(std::string const& message) const {
    throw Reader::ScanException(message, m_input.Where());
  }

  void MatchExpected(std::string_view expected) {
    for (char const c : expected) {
      if (m_input.AtEnd() || m_input.Get() != c) {
        Fail("Expected string: " + std::string(expected));
      }
    }
  }

  void MatchSymbol(Token& token, TokenType type, std::string_view text) {
    MatchExpected(text);
    token.type = type;
    token.value = std::string(text);
  }

  void MatchNumber(std::string& text) {
    while (!m_input.AtEnd() && IsNumberCharacter(m_input.Peek())) text.push_back(m_input.Get());
  }

  void MatchString(std::string& text) {
    MatchExpected("\"");
    while (!m_input.AtEnd() && m_input.Peek() != '"') {
      char const c = m_input.Get();
      if (c == '\\' && !m_input.AtEnd()) {
        MatchEscape(text);
      } else {
        text.push_back(c);
      }
    }
    MatchExpected("\"");
  }

  void MatchEscape(std::string& text) {
    char const c = m_input.Get();
    switch (c) {
      case '/': text.push_back('/'); break;
      case '"': text.push_back('"'); break;
      case '\\': text.push_back('\\'); break;
      case 'b': text.push_back('\b'); break;
      case 'f': text.push_back('\f'); break;
      case 'n': text.push_back('\n'); break;
      case 'r': text.push_back('\r'); break;
      case 't': text.push_back('\t'); break;
      case 'u': MatchUnicodeEscape(text); break;
      default: Fail(std::string("Unrecognized escape sequence found in string: \\") + c);
    }
  }

  // After "\u": four hex digits, or a surrogate pair as two escapes; appended as UTF-8.
  void MatchUnicodeEscape(std::string& text) {
    char32_t code = MatchHexQuad();
    if (code >= 0xDC00 && code <= 0xDFFF) FailUnicode();
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (m_input.AtEnd() || m_input.Get() != '\\' || m_input.AtEnd() || m_input.Get() != 'u') {
        FailUnicode();
      }
      char32_t const low = MatchHexQuad();
      if (low < 0xDC00 || low > 0xDFFF) FailUnicode();
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(text, code);
  }

  char32_t MatchHexQuad() {
    char32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      int const digit = m_input.AtEnd() ? -1 : HexDigitValue(m_input.Peek());
      if (digit < 0) FailUnicode();
      m_input.Get();
      code = (code << 4) | static_cast<char32_t>(digit);
    }
    return code;
  }

  [[noreturn]] void FailUnicode() const {
    Fail("Invalid unicode escape sequence found in string");
  }

  InputCursor m_input;
};

// Builds elements from the tokens with one token of look-ahead.
class Parser {
 public:
  explicit Parser(std::istream& stream) : m_scanner(stream) {}

  template <typename ElementT>
  void ReadDocument(ElementT& element) {
    Parse(element);
    if (!AtEnd()) {
      Token const& extra = Take();
      Fail(extra, "Expected End of token stream; found " + extra.value);
    }
  }

 private:
  class NestingGuard {
   public:
    NestingGuard(Parser& parser, Token const& opening) : m_parser(parser) {
      if (++m_parser.m_depth > Reader::kMaxNestingDepth) {
        m_parser.Fail(opening, "Maximum nesting depth exceeded");
      }
    }
    ~NestingGuard() { --m_parser.m_depth; }
    NestingGuard(NestingGuard const&) = delete;
    NestingGuard& operator=(NestingGuard const&) = delete;

   private:
    Parser& m_parser;
  };

  bool AtEnd() {
    if (!m_hasNext && !m_exhausted) {
      m_hasNext = m_scanner.Next(m_next);
      m_exhausted = !m_hasNext;
      if (m_hasNext) {
        m_lastBegin = m_next.begin;
        m_lastEnd = m_next.end;
      }
    }
    return !m_hasNext;
  }

  // At the end the whole input has been scanned, so this error needs no deferral.
  Token const& Peek() {
    if (AtEnd()) {
      throw Reader::ParseException("Unexpected end of token stream", m_lastBegin, m_lastEnd);
    }
    return m_next;
  }

  Token& Take() {
    Peek();
    std::swap(m_current, m_next);
    m_hasNext = false;
    return m_current;
  }

  Token& Expect(TokenType type) {
    Token& token = Take();
    if (token.type != type) Fail(token, "Unexpected token: " + token.value);
    return token;
  }

  // A structural error stands only if the rest of the input scans cleanly; otherwise
  // the first scan error there is what the reader reports.
  [[noreturn]] void Fail(Location const& begin, Location const& end, std::string const& message) {
    Reader::ParseException error(message, begin, end);
    Token rest;
    while (!m_exhausted && m_scanner.Next(rest)) {
    }
    m_exhausted = true;
    throw error;
  }

  [[noreturn]] void Fail(Token const& token, std::string const& message) {
    Fail(token.begin, token.end, message);
  }

  void Parse(UnknownElement& element) {
    Token const& token = Peek();
    switch (token.type) {
      case TokenType::kObjectBegin: Parse(static_cast<Object&>(element)); break;
      case TokenType::kArrayBegin: Parse(static_cast<Array&>(element)); break;
      case TokenType::kString: Parse(static_cast<String&>(element)); break;
      case TokenType::kNumber: Parse(static_cast<Number&>(element)); break;
      case TokenType::kBoolean: Parse(static_cast<Boolean&>(element)); break;
      case TokenType::kNull: Parse(static_cast<Null&>(element)); break;
      default: Fail(token, "Unexpected token: " + token.value);
    }
  }

  void Parse(Object& object) {
    NestingGuard nesting(*this, Expect(TokenType::kObjectBegin));
    bool more = !AtEnd() && Peek().type != TokenType::kObjectEnd;
    while (more) {
      Token& name = Expect(TokenType::kString);
      Location const nameBegin = name.begin;
      Location const nameEnd = name.end;
      std::string memberName = std::move(name.value);
      Expect(TokenType::kMemberAssign);
      UnknownElement value;
      Parse(value);
      if (object.Find(memberName) != object.End()) {
        Fail(nameBegin, nameEnd, "Duplicate object member token: " + memberName);
      }
      object.Insert(Object::Member(std::move(memberName), std::move(value)));
      more = !AtEnd() && Peek().type == TokenType::kNextElement;
      if (more) Expect(TokenType::kNextElement);
    }
    Expect(TokenType::kObjectEnd);
  }

  void Parse(Array& array) {
    NestingGuard nesting(*this, Expect(TokenType::kArrayBegin));
    bool more = !AtEnd() && Peek().type != TokenType::kArrayEnd;
    while (more) {
      Parse(*array.Insert(UnknownElement()));
      more = !AtEnd() && Peek().type == TokenType::kNextElement;
      if (more) Expect(TokenType::kNextElement);
    }
    Expect(TokenType::kArrayEnd);
  }

  void Parse(String& string) { string.Value() = std::move(Expect(TokenType::kString).value); }

  void Parse(Number& number) { number.Value() = ToDouble(Expect(TokenType::kNumber)); }

  void Parse(Boolean& boolean) { boolean.Value() = Expect(TokenType::kBoolean).value == "true"; }

  void Parse(Null&) { Expect(TokenType::kNull); }

  // Plain decimal forms take the fast path. Any other token reads as a stream extraction
  // reads it, and stands when the extraction used the whole token, whatever value it left.
  double ToDouble(Token const& token) {
    char const* const first = token.value.data();
    char const* const last = first + token.value.size();
    double value = 0;
    auto const [stop, error] = std::from_chars(first, last, value);
    if (error == std::errc() && stop == last) return value;
    std::istringstream stream(token.value);
    stream.imbue(std::locale::classic());
    stream >> value;
    if (!stream.eof()) {
      char const next = Traits::to_char_type(stream.peek());
      Fail(token, std::string("Unexpected character in NUMBER token: ") + next);
    }
    return value;
  }

  Scanner m_scanner;
  Token m_current;
  Token m_next;
  bool m_hasNext = false;
  bool m_exhausted = false;
  Location m_lastBegin;
  Location m_lastEnd;
  unsigned int m_depth = 0;
};

template <typename ElementT>
void ReadDocument(ElementT& element, std::istream& stream) {
  Parser parser(stream);
  parser.ReadDocument(element);
}

}  // namespace

void Reader::Read(Object& object, std::istream& istr) { ReadDocument(object, istr); }
void Reader::Read(Array& array, std::istream& istr) { ReadDocument(array, istr); }
void Reader::Read(String& string, std::istream& istr) { ReadDocument(string, istr); }
void Reader::Read(Number& number, std::istream& istr) { ReadDocument(number, istr); }
void Reader::Read(Boolean& boolean, std::istream& istr) { ReadDocument(boolean, istr); }
void Reader::Read(Null& null, std::istream& istr) { ReadDocument(null, istr); }
void Reader::Read(UnknownElement& elementRoot, std::istream& istr) {
  ReadDocument(elementRoot, istr);
}

std::istream& operator>>(std::istream& istr, UnknownElement& elementRoot) {
  Reader::Read(elementRoot, istr);
  return istr;
}

}  // namespace json
