#pragma once
// Symbols bound to one of the suite's symbol namespaces.
#include <string>

#include "ksym/ksym.h"
#include "msg/msg_internal_error.h"

template <KSYM_NAMESPACE_ENUM NS>
class KSYM_SCOPED_SYMBOL {
 public:
  KSYM_SCOPED_SYMBOL() = default;
  // Interns the name in the namespace.
  explicit KSYM_SCOPED_SYMBOL(char const* name) : m_symbol(KSYM::use(namespace_symbol(), name)) {}
  // Wraps a symbol of the namespace; the null symbol is accepted as it is.
  explicit KSYM_SCOPED_SYMBOL(KSYM const& symbol) : m_symbol(symbol) {
    if (symbol.is_null()) return;
    KSYM const expected = namespace_symbol();
    if (symbol.get_namespace() != expected) {
      KINTERNAL_ERROR("Symbol " + symbol.get_full_name() + " does not belong to namespace " + expected.cname());
    }
  }

  // The namespace's own symbol, looked up once per process.
  static KSYM namespace_symbol() {
    static KSYM const name_space = KSYM::use_namespace(ksym_get_debug_string(NS));
    return name_space;
  }

  KSYM get_symbol() const { return m_symbol; }
  operator KSYM() const { return m_symbol; }  // NOLINT: a scoped symbol is a symbol
  char const* cname() const { return m_symbol.cname(); }
  bool is_null() const { return m_symbol.is_null(); }
  friend bool operator==(KSYM_SCOPED_SYMBOL a, KSYM_SCOPED_SYMBOL b) { return a.m_symbol == b.m_symbol; }

 private:
  KSYM m_symbol;
};

// The namespace of atom parameter names as a type: CGA_PARAM_NAMESPACE::symbol(). The
// enumerator of the same name keeps its meaning everywhere else
// (KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>).
struct CGA_PARAM_NAMESPACE {
  static KSYM symbol() { return KSYM::use_namespace(ksym_get_debug_string(::CGA_PARAM_NAMESPACE)); }
};
