#include "cdb/cdb_constraints_mgr.h"

#include <iterator>

#include "cdb/cdb_atom_netlist.h"

KSYM cdb_get_constraint_type(CDB_CONSTRAINT_TYPE_ENUM type) {
  static char const* const texts[] = {
#define CDB_CONSTRAINT_TYPE_ROW(NAME, text) text,
#include "cdb_constraint_types.def"
  };
  if (type < 0 || type >= static_cast<int>(std::size(texts))) KINTERNAL_ERROR("Unknown constraint type " + std::to_string(type));
  return KSYM::use(ksym_namespace(CDB_CONSTRAINT_TYPE_NAMESPACE), texts[type]);
}

CDB_NETLIST_CONSTRAINTS const& CDB_CONSTRAINTS_MGR::get(CDB_ATOM_NETLIST const* netlist) {
  static CDB_NETLIST_CONSTRAINTS const none;
  return netlist->m_constraints ? *netlist->m_constraints : none;
}

CDB_NETLIST_CONSTRAINTS& CDB_CONSTRAINTS_MGR::edit(CDB_ATOM_NETLIST* netlist) {
  if (!netlist->m_constraints) netlist->m_constraints = std::make_unique<CDB_NETLIST_CONSTRAINTS>();
  return *netlist->m_constraints;
}

CDB_NETLIST_CONSTRAINTS* CDB_CONSTRAINTS_MGR::find(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_NETLIST const* netlist = atom->get_parent_netlist();
  return netlist ? netlist->m_constraints.get() : nullptr;
}

void CDB_CONSTRAINTS_MGR::forget(CDB_ATOM_NODE const* atom) {
  CDB_NETLIST_CONSTRAINTS* set = find(atom);
  if (!set) return;
  set->remove_target(atom);
  for (unsigned s = 0; s < atom->get_num_iterm_slots(); ++s)
    if (CDB_ATOM_ITERM const* term = atom->get_iterm_slot(s)) set->remove_target(term);
  for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
    if (CDB_ATOM_OTERM const* term = atom->get_oterm_slot(s)) set->remove_target(term);
}

void CDB_CONSTRAINTS_MGR::forget(CDB_ATOM_ITERM const* term) {
  if (CDB_NETLIST_CONSTRAINTS* set = find(term->get_atom())) set->remove_target(term);
}

void CDB_CONSTRAINTS_MGR::forget(CDB_ATOM_OTERM const* term) {
  if (CDB_NETLIST_CONSTRAINTS* set = find(term->get_atom())) set->remove_target(term);
}
