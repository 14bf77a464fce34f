// Definitions of dynamic atoms: their parameters as name symbols with kind codes, and
// the registry of the definitions by atom type.
#include "cdb/cdb_atom_definition.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "cdb/cdb_atom_node.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_catalogue.h"

std::optional<CDB_ATOM_DEFINITION_KIND> cdb_atom_definition_kind_of(CGA_KIND kind) {
  switch (kind) {
#define CDB_ATOM_DEFINITION_KIND_ROW(code, store_kind) \
  case CGA_KIND_##store_kind:                    \
    return CDB_ATOM_DEFINITION_KIND_##store_kind;
#include "cdb_atom_definition_kind.def"
    default:
      return std::nullopt;
  }
}

namespace {

std::vector<CDB_ATOM_DEFINITION_PARAM> type_params(WYS_ATOM_TYPE_INFO const& info) {
  KSYM const names = ksym_namespace(CGA_PARAM_NAMESPACE);
  std::vector<CDB_ATOM_DEFINITION_PARAM> params;
  for (CGA_PARAM_DEF const& def : info.params)
    if (std::optional<CDB_ATOM_DEFINITION_KIND> const kind = cdb_atom_definition_kind_of(def.kind))
      params.emplace_back(KSYM::use(names, def.name), *kind);
  return params;
}

bool is_defined(std::span<CDB_ATOM_DEFINITION_PARAM const> params, KSYM symbol) {
  return std::any_of(params.begin(), params.end(),
                     [symbol](CDB_ATOM_DEFINITION_PARAM const& param) { return param.get_symbol() == symbol; });
}

}  // namespace

// A named enumerated parameter that has the name of a type parameter reads as it (a
// pure dynamic atom reads its enumerated parameters by name alone), so it is left out;
// named parameters are distinct by name. The type's part is the registry's, made once.
CDB_ATOM_DEFINITION CDB_ATOM_DYNAMIC::get_definition() const {
  CDB_ATOM_DEFINITION const* const type_definition =
      CDB_ATOM_DEFINITIONS::get_instance()->get_definition(get_atom_type());
  if (!type_definition) KINTERNAL_ERROR("a dynamic atom's type has a definition");
  std::span<CDB_ATOM_DEFINITION_PARAM const> const type_params = type_definition->get_param_definitions();
  std::vector<CDB_ATOM_DEFINITION_PARAM> params(type_params.begin(), type_params.end());
  if (is_pure_dynamic())
    for (CDB_NAMED_ENUM_PARAMETER const& named : get_named_enum_parameters())
      if (!is_defined(type_params, named.name)) params.emplace_back(named.name, CDB_ATOM_DEFINITION_KIND_ENUM);
  return CDB_ATOM_DEFINITION(std::move(params), type_definition->get_dev_element());
}

struct CDB_ATOM_DEFINITIONS::REGISTERED {
  mutable std::shared_mutex lock;
  std::map<int, CDB_ATOM_DEFINITION> definitions;  // nodes stay put, so pointers to them hold
};

CDB_ATOM_DEFINITIONS::CDB_ATOM_DEFINITIONS() : m_registered(new REGISTERED) {
  std::span<CDB_ATOM_TYPE const> const types = wys_catalogued_atom_types();
  m_catalogued.resize(types.empty() ? 0 : static_cast<std::size_t>(types.back()) + 1);
  for (CDB_ATOM_TYPE const type : types) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    if (info.kind == CDB_ATOM_KIND_DYNAMIC) m_catalogued[type].emplace(type_params(info), info.element);
  }
}

// Never destroyed: atoms may ask for definitions at any point of the process's exit.
CDB_ATOM_DEFINITIONS* CDB_ATOM_DEFINITIONS::get_instance() {
  static CDB_ATOM_DEFINITIONS* const instance = new CDB_ATOM_DEFINITIONS;
  return instance;
}

bool CDB_ATOM_DEFINITIONS::is_pure_dynamic(CDB_ATOM_TYPE type) const {
  if (type >= 0 && static_cast<std::size_t>(type) < m_catalogued.size() && m_catalogued[type])
    return wys_atom_type_info(type).predicates.test(CDB_PRED_is_pure_dynamic);
  std::shared_lock const hold(m_registered->lock);
  return m_registered->definitions.count(type) != 0;
}

CDB_ATOM_DEFINITION const* CDB_ATOM_DEFINITIONS::get_definition(CDB_ATOM_TYPE type) const {
  if (type >= 0 && static_cast<std::size_t>(type) < m_catalogued.size() && m_catalogued[type])
    return &*m_catalogued[type];
  std::shared_lock const hold(m_registered->lock);
  auto const found = m_registered->definitions.find(type);
  return found == m_registered->definitions.end() ? nullptr : &found->second;
}

void CDB_ATOM_DEFINITIONS::register_pure_dynamic_type_for_test(CDB_ATOM_TYPE type, std::string dev_element) {
  auto const catalogued = wys_catalogued_atom_types();
  if (std::binary_search(catalogued.begin(), catalogued.end(), type))
    KINTERNAL_ERROR("a registered atom type has no catalogue row");
  std::unique_lock const hold(m_registered->lock);
  m_registered->definitions.insert_or_assign(type, CDB_ATOM_DEFINITION({}, std::move(dev_element)));
}
