#pragma once
// The definition of a dynamic atom (CDB_ATOM_DYNAMIC::get_definition): the parameters it
// is read and written by through its named getters and setters, each a name symbol with
// the kind code of its value, and the name of the device element its atoms occupy.
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cga/cga_kind.h"
#include "dsym/dsym_enums.h"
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
  explicit CDB_ATOM_DEFINITION(std::vector<CDB_ATOM_DEFINITION_PARAM> params, std::string dev_element = {})
      : m_params(std::move(params)), m_dev_element(std::move(dev_element)) {}
  // The atom type's parameters in its list's order, then, for a pure dynamic atom, the
  // enumerated parameters it holds by name in the order first set. A definition made for
  // the call hands its list over, so that a loop over get_definition().get_param_definitions()
  // holds it.
  std::span<CDB_ATOM_DEFINITION_PARAM const> get_param_definitions() const& { return m_params; }
  std::vector<CDB_ATOM_DEFINITION_PARAM> get_param_definitions() && { return std::move(m_params); }
  // The element name as the device database spells it ("DUSKAVEL_IO_PAD"); "" for none.
  std::string const& get_dev_element() const { return m_dev_element; }

 private:
  std::vector<CDB_ATOM_DEFINITION_PARAM> m_params;
  std::string m_dev_element;
};

// The definitions of atom types by type: one for every catalogued dynamic atom type (its
// parameters and its element), and one for each pure dynamic type registered at run time
// beyond the catalogue. Readers may ask from any number of threads; the catalogue's part
// is made on first use and never changes.
class CDB_ATOM_DEFINITIONS {
 public:
  static CDB_ATOM_DEFINITIONS* get_instance();

  // Whether atoms of the type keep their parameters by name alone: the type predicate
  // is_pure_dynamic for a catalogued type, true for a registered type, else false.
  bool is_pure_dynamic(CDB_ATOM_TYPE type) const;
  // The type's definition, or null for a type without one. It lives as long as the process.
  CDB_ATOM_DEFINITION const* get_definition(CDB_ATOM_TYPE type) const;

  // Test hook: registers a pure dynamic type that has no catalogue row, with its element
  // name and no parameters; registering it again replaces its element name. A type with a
  // catalogue row is an internal error.
  void register_pure_dynamic_type_for_test(CDB_ATOM_TYPE type, std::string dev_element);

 private:
  CDB_ATOM_DEFINITIONS();
  struct REGISTERED;

  std::vector<std::optional<CDB_ATOM_DEFINITION>> m_catalogued;  // by type
  REGISTERED* m_registered;
};
