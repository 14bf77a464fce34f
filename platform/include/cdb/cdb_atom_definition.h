#pragma once
// The definition of a dynamic atom (CDB_ATOM_DYNAMIC::get_definition): the parameters it
// is read and written by through its named getters and setters, each a name symbol with
// the kind code of its value.
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cga/cga_kind.h"
#include "ksym/ksym.h"

enum CDB_ATOM_DEFINITION_KIND : int {
#define CDB_ATOM_DEFINITION_KIND_ROW(code, kind) CDB_ATOM_DEFINITION_KIND_##kind = code,
#include "cdb_atom_definition_kind.def"
};

// The kind code of a parameter-store kind; none for a kind without definitions.
std::optional<CDB_ATOM_DEFINITION_KIND> cdb_atom_definition_kind_of(CGA_KIND kind);

class CDB_ATOM_DEFINITION_PARAM {
 public:
  CDB_ATOM_DEFINITION_PARAM(KSYM symbol, CDB_ATOM_DEFINITION_KIND kind) : m_symbol(symbol), m_kind(kind) {}
  char const* get_name() const { return m_symbol.cname(); }
  // The name's symbol, of the parameter-name namespace (CGA_PARAM_NAMESPACE).
  KSYM get_symbol() const { return m_symbol; }
  CDB_ATOM_DEFINITION_KIND get_kind() const { return m_kind; }

 private:
  KSYM m_symbol;
  CDB_ATOM_DEFINITION_KIND m_kind;
};

class CDB_ATOM_DEFINITION {
 public:
  explicit CDB_ATOM_DEFINITION(std::vector<CDB_ATOM_DEFINITION_PARAM> params) : m_params(std::move(params)) {}
  // The atom type's parameters in its list's order, then, for a pure dynamic atom, the
  // enumerated parameters it holds by name in the order first set. A definition made for
  // the call hands its list over, so that a loop over get_definition().get_param_definitions()
  // holds it.
  std::span<CDB_ATOM_DEFINITION_PARAM const> get_param_definitions() const& { return m_params; }
  std::vector<CDB_ATOM_DEFINITION_PARAM> get_param_definitions() && { return std::move(m_params); }

 private:
  std::vector<CDB_ATOM_DEFINITION_PARAM> m_params;
};
