// Definitions of dynamic atoms: their parameters as name symbols with kind codes.
#include "cdb/cdb_atom_definition.h"

#include <algorithm>

#include "cdb/cdb_atom_node.h"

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

bool is_defined(std::vector<CDB_ATOM_DEFINITION_PARAM> const& params, KSYM symbol) {
  return std::any_of(params.begin(), params.end(),
                     [symbol](CDB_ATOM_DEFINITION_PARAM const& param) { return param.get_symbol() == symbol; });
}

}  // namespace

// A named enumerated parameter that has the name of a type parameter reads as it (a
// pure dynamic atom reads its enumerated parameters by name alone), so it is left out.
CDB_ATOM_DEFINITION CDB_ATOM_DYNAMIC::get_definition() const {
  KSYM const names = ksym_namespace(CGA_PARAM_NAMESPACE);
  std::vector<CDB_ATOM_DEFINITION_PARAM> params;
  for (CGA_PARAM_DEF const& def : get_type_info().params)
    if (std::optional<CDB_ATOM_DEFINITION_KIND> const kind = cdb_atom_definition_kind_of(def.kind))
      params.emplace_back(KSYM::use(names, def.name), *kind);
  if (is_pure_dynamic())
    for (CDB_NAMED_ENUM_PARAMETER const& named : get_named_enum_parameters())
      if (!is_defined(params, named.name)) params.emplace_back(named.name, CDB_ATOM_DEFINITION_KIND_ENUM);
  return CDB_ATOM_DEFINITION(std::move(params));
}
