#include "json/json_writer.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <string_view>

namespace json {
namespace {

// The escape for a byte of a string, or empty when it is written as it is.
std::string_view EscapeOf(char c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return {};
  }
}

class DocumentWriter final : public ConstVisitor {
 public:
  explicit DocumentWriter(std::ostream& out) : m_out(out) {}

  void Visit(Array const& array) override {
    if (array.Empty()) {
      m_out << "[]";
      return;
    }
    OpenBlock('[');
    for (auto it = array.Begin(); it != array.End();) {
      Indent();
      it->Accept(*this);
      EndLine(++it != array.End());
    }
    CloseBlock(']');
  }

  void Visit(Object const& object) override {
    if (object.Empty()) {
      m_out << "{}";
      return;
    }
    OpenBlock('{');
    for (auto it = object.Begin(); it != object.End();) {
      Indent();
      WriteString(it->name);
      m_out << " : ";
      it->element.Accept(*this);
      EndLine(++it != object.End());
    }
    CloseBlock('}');
  }

  // JSON has no number that is not finite: such a number is written null, as
  // ECMAScript's JSON.stringify writes it, so that every reader reads the text.
  void Visit(Number const& number) override {
    if (!std::isfinite(number.Value())) {
      m_out << "null";
      return;
    }
    m_out << std::setprecision(20) << number.Value();
  }
  void Visit(String const& string) override { WriteString(string.Value()); }
  void Visit(Boolean const& boolean) override { m_out << (boolean.Value() ? "true" : "false"); }
  void Visit(Null const&) override { m_out << "null"; }

 private:
  void OpenBlock(char bracket) {
    m_out << bracket;
    m_out.put('\n');
    ++m_depth;
  }

  void CloseBlock(char bracket) {
    --m_depth;
    Indent();
    m_out << bracket;
  }

  void EndLine(bool more) {
    if (more) m_out << ',';
    m_out.put('\n');
  }

  void Indent() {
    static constexpr std::string_view kTabs = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    for (std::size_t left = m_depth; left > 0;) {
      std::size_t const chunk = std::min(left, kTabs.size());
      m_out.write(kTabs.data(), static_cast<std::streamsize>(chunk));
      left -= chunk;
    }
  }

  // Writes unescaped runs in one piece.
  void WriteString(std::string const& text) {
    m_out << '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      std::string_view const escape = EscapeOf(text[i]);
      if (escape.empty()) continue;
      m_out.write(text.data() + run, static_cast<std::streamsize>(i - run));
      m_out.write(escape.data(), static_cast<std::streamsize>(escape.size()));
      run = i + 1;
    }
    m_out.write(text.data() + run, static_cast<std::streamsize>(text.size() - run));
    m_out << '"';
  }

  std::ostream& m_out;
  std::size_t m_depth = 0;
};

template <typename ElementT>
void WriteDocument(ElementT const& element, std::ostream& out) {
  DocumentWriter writer(out);
  writer.Visit(element);
  out.flush();
}

}  // namespace

void Writer::Write(UnknownElement const& elementRoot, std::ostream& ostr) {
  DocumentWriter writer(ostr);
  elementRoot.Accept(writer);
  ostr.flush();
}

void Writer::Write(Object const& object, std::ostream& ostr) { WriteDocument(object, ostr); }
void Writer::Write(Array const& array, std::ostream& ostr) { WriteDocument(array, ostr); }
void Writer::Write(Number const& number, std::ostream& ostr) { WriteDocument(number, ostr); }
void Writer::Write(String const& string, std::ostream& ostr) { WriteDocument(string, ostr); }
void Writer::Write(Boolean const& boolean, std::ostream& ostr) { WriteDocument(boolean, ostr); }
void Writer::Write(Null const& null, std::ostream& ostr) { WriteDocument(null, ostr); }

std::ostream& operator<<(std::ostream& ostr, UnknownElement const& elementRoot) {
  Writer::Write(elementRoot, ostr);
  return ostr;
}

}  // namespace json
