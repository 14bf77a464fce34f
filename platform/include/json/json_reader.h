#pragma once
// Reads one JSON document from a stream, with the CAJUN JSON reader's behaviour:
// - the whole input is scanned before it is parsed, so a scan error (ScanException)
//   anywhere in the input wins over a structural error (ParseException);
// - text after the document is an error ("Expected End of token stream; found ...");
// - a repeated member name is an error ("Duplicate object member token: ...");
// - a stream that is already failed reads as the character 0xFF.
// Reading into a non-empty Object or Array adds to what it holds; after an exception
// the target holds what was read so far.
#include <istream>
#include <string>

#include "json/json_elements.h"

namespace json {

class Reader {
 public:
  // A place in the document; all counts are zero-based.
  struct Location {
    Location() = default;
    bool operator==(Location const&) const = default;

    unsigned int m_nLine = 0;        // line
    unsigned int m_nLineOffset = 0;  // character offset from the beginning of the line
    unsigned int m_nDocOffset = 0;   // character offset from the beginning of the document
  };

  // A character or character sequence that no token starts or continues with.
  class ScanException : public Exception {
   public:
    ScanException(std::string const& message, Location const& locError)
        : Exception(message), m_locError(locError) {}
    Location m_locError;
  };

  // Well-formed tokens in a wrong order, a missing token, or a token whose value is bad.
  class ParseException : public Exception {
   public:
    ParseException(std::string const& message, Location const& locTokenBegin,
                   Location const& locTokenEnd)
        : Exception(message), m_locTokenBegin(locTokenBegin), m_locTokenEnd(locTokenEnd) {}
    Location m_locTokenBegin;
    Location m_locTokenEnd;
  };

  // Containers may nest this deep; deeper input is a ParseException.
  static constexpr unsigned int kMaxNestingDepth = 512;

  static void Read(Object& object, std::istream& istr);
  static void Read(Array& array, std::istream& istr);
  static void Read(String& string, std::istream& istr);
  static void Read(Number& number, std::istream& istr);
  static void Read(Boolean& boolean, std::istream& istr);
  static void Read(Null& null, std::istream& istr);
  static void Read(UnknownElement& elementRoot, std::istream& istr);
};

std::istream& operator>>(std::istream& istr, UnknownElement& elementRoot);

}  // namespace json
