#pragma once
// Interned symbols: a 32-bit handle for a text interned in a namespace.
//
// A namespace is itself a symbol (of the namespace of namespaces, whose handle is the
// null symbol). The same text in two namespaces gives two symbols. Symbols are never
// freed; their texts keep their addresses for the life of the process. Interning may
// run on several threads at once, and reading a symbol's text takes no lock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The suite's symbol namespaces by number (see ksym_namespace.def).
enum KSYM_NAMESPACE_ENUM : int {
#define KSYM_NAMESPACE_ROW(number, name) name = number,
#include "ksym_namespace.def"
};

class KSYM {
 public:
  static constexpr std::uint32_t NULL_VALUE = 0;

  constexpr KSYM() = default;
  constexpr explicit KSYM(std::uint32_t value) : m_value(value) {}

  // The namespace of that name, made on first use.
  static KSYM use_namespace(std::string_view name);
  // The symbol of the text in the namespace, made on first use. A finalized
  // namespace takes no new symbols (internal error).
  static KSYM use(KSYM name_space, std::string_view text);
  // The symbol of the text in the namespace if it was interned; else the null symbol.
  static KSYM get(KSYM name_space, std::string_view text);
  static KSYM get_namespace_symbol(std::string_view name);

  // After this, the namespace refuses new symbols.
  static void finalize_namespace(KSYM name_space);
  static bool namespace_is_finalized(KSYM name_space);

  std::uint32_t get_value() const { return m_value; }
  bool is_null() const { return m_value == NULL_VALUE; }
  explicit operator bool() const { return !is_null(); }

  // The text; "" for the null symbol.
  char const* cname() const;
  std::string_view view() const;
  // The namespace the symbol belongs to (the null symbol for a namespace itself).
  KSYM get_namespace() const;
  // "namespace::text", or the text alone for a namespace.
  std::string get_full_name() const;

  friend bool operator==(KSYM a, KSYM b) { return a.m_value == b.m_value; }
  friend bool operator!=(KSYM a, KSYM b) { return a.m_value != b.m_value; }
  friend bool operator<(KSYM a, KSYM b) { return a.m_value < b.m_value; }

 private:
  std::uint32_t m_value = NULL_VALUE;
};

template <>
struct std::hash<KSYM> {
  std::size_t operator()(KSYM s) const noexcept { return std::hash<std::uint32_t>{}(s.get_value()); }
};

// The name of a namespace of the suite's enumeration; an unknown number is an internal error.
char const* ksym_get_debug_string(KSYM_NAMESPACE_ENUM name_space);
// The namespace symbol of the suite's namespace.
KSYM ksym_namespace(KSYM_NAMESPACE_ENUM name_space);
