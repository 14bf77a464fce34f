/*
 * Reaches the constraint set that a netlist owns and drops atoms and terms from it on request.
 * Reading never creates a set; editing makes one on demand. Forgetting climbs from the atom's own
 * netlist through the owning boxes to the top and strips the target from each set on the way.
 */
#include "cdb/cdb_constraints_mgr.h"

#include <iterator>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"

KSYM cdb_get_constraint_type(CDB_CONSTRAINT_TYPE_ENUM type) {
  static char const* const texts[] = {
#define CDB_CONSTRAINT_TYPE_ROW(NAME, text) text,
#include "cdb_constraint_types.def"
  };
  // The value indexes texts directly, so the rows of the .def must run in enum order from 0; a
  // negative value or one past the last row is reported before it can index the table.
  if (type < 0 || type >= static_cast<int>(std::size(texts))) KINTERNAL_ERROR("Unknown constraint type " + std::to_string(type));
  return KSYM::use(ksym_namespace(CDB_CONSTRAINT_TYPE_NAMESPACE), texts[type]);
}

CDB_NETLIST_CONSTRAINTS const& CDB_CONSTRAINTS_MGR::get(CDB_ATOM_NETLIST const* netlist) {
  // One shared empty set answers for every netlist without constraints, so a read allocates
  // nothing.
  static CDB_NETLIST_CONSTRAINTS const none;
  return netlist->m_constraints ? *netlist->m_constraints : none;
}

CDB_NETLIST_CONSTRAINTS& CDB_CONSTRAINTS_MGR::edit(CDB_ATOM_NETLIST* netlist) {
  if (!netlist->m_constraints) netlist->m_constraints = std::make_unique<CDB_NETLIST_CONSTRAINTS>();
  return *netlist->m_constraints;
}

// Null both for an atom outside any netlist and for a netlist that has no set yet.
CDB_NETLIST_CONSTRAINTS* CDB_CONSTRAINTS_MGR::find(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_NETLIST const* netlist = atom->get_parent_netlist();
  return netlist ? netlist->m_constraints.get() : nullptr;
}

namespace {

// The netlist holding the box that owns this one; null for a top netlist.
CDB_ATOM_NETLIST const* netlist_above(CDB_ATOM_NETLIST const* netlist) {
  CDB_ATOM_BLACKBOX const* owner = netlist->get_owner();
  return owner ? owner->get_parent_netlist() : nullptr;
}

// The atom with its terms, and a black box with every atom it holds.
void forget_deep(CDB_NETLIST_CONSTRAINTS& set, CDB_ATOM_NODE const* atom) {
  set.remove_target(atom);
  for (unsigned s = 0; s < atom->get_num_iterm_slots(); ++s)
    if (CDB_ATOM_ITERM const* term = atom->get_iterm_slot(s)) set.remove_target(term);
  for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
    if (CDB_ATOM_OTERM const* term = atom->get_oterm_slot(s)) set.remove_target(term);
  if (!atom->is_blackbox()) return;
  if (CDB_ATOM_NETLIST const* child = atom->as_blackbox()->get_child_netlist())
    for (CDB_ATOM_NODE const* inner = child->get_first_atom(); inner; inner = inner->get_next_in_netlist())
      forget_deep(set, inner);
}

}  // namespace

// A netlist's constraints may name atoms inside its boxes: every set from the atom's
// netlist up forgets it.
void CDB_CONSTRAINTS_MGR::forget(CDB_ATOM_NODE const* atom) {
  // The climb starts at the atom's parent netlist, so call this while the atom is still in it;
  // with no parent the loop ends at once and no set changes.
  for (CDB_ATOM_NETLIST const* netlist = atom->get_parent_netlist(); netlist; netlist = netlist_above(netlist))
    if (CDB_NETLIST_CONSTRAINTS* set = netlist->m_constraints.get()) forget_deep(*set, atom);
}

void CDB_CONSTRAINTS_MGR::forget(CDB_ATOM_ITERM const* term) {
  for (CDB_ATOM_NETLIST const* netlist = term->get_atom()->get_parent_netlist(); netlist; netlist = netlist_above(netlist))
    if (CDB_NETLIST_CONSTRAINTS* set = netlist->m_constraints.get()) set->remove_target(term);
}

void CDB_CONSTRAINTS_MGR::forget(CDB_ATOM_OTERM const* term) {
  for (CDB_ATOM_NETLIST const* netlist = term->get_atom()->get_parent_netlist(); netlist; netlist = netlist_above(netlist))
    if (CDB_NETLIST_CONSTRAINTS* set = netlist->m_constraints.get()) set->remove_target(term);
}
