/*
 * Keeps the links of a graph of clusters, each with parent clusters, child clusters and atoms of
 * its own, and searches it upwards by cluster type and downwards by device element. Parent and
 * child links are separate lists: the add and remove methods change one side only, so a caller
 * linking two clusters has to update both, while adopt maintains both sides itself. The upward
 * searches raise an internal error on a parent cycle instead of running forever. The netlist
 * utility objects are made and destroyed through one registered factory, which must be set before
 * either call.
 */
#include "cut_hssi_netlist_util_sys.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "cdb/cdb_atom_node.h"
#include "msg/msg_internal_error.h"

CUT_HSSI_NETLIST_UTIL_FACTORY* CUT_HSSI_NETLIST_UTIL::m_factory_instance = nullptr;

namespace {

char const* const PARENT_CYCLE = "CUT_HSSI_CLUSTER parents form a cycle";

template <class T>
void append_unless_listed(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Depth first along parent links; `path` holds the clusters from the start to here,
// so meeting one of them again is a cycle.
CUT_HSSI_CLUSTER const* find_ancestor_on(CUT_HSSI_CLUSTER const* cluster, HINF_CLUSTER_TYPE_ENUM type,
                                         std::vector<CUT_HSSI_CLUSTER const*>& path) {
  // The type is tested before the cycle check, so the starting cluster can be its own answer, and
  // a cycle is reported only if the search meets it before a match.
  if (cluster->get_type() == type) return cluster;
  if (std::find(path.begin(), path.end(), cluster) != path.end()) KINTERNAL_ERROR(PARENT_CYCLE);
  path.push_back(cluster);
  for (CUT_HSSI_CLUSTER const* parent : cluster->get_parents())
    if (CUT_HSSI_CLUSTER const* found = find_ancestor_on(parent, type, path)) return found;
  // Leaving the path on the way back keeps shared ancestors legal: if A has parents B and C and
  // both have parent D, D is visited twice without being taken for a cycle.
  path.pop_back();
  return nullptr;
}

}  // namespace

CUT_HSSI_NETLIST_UTIL* CUT_HSSI_NETLIST_UTIL::create(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family_a,
                                                     DEV_FAMILY_ENUM family_b) {
  if (!(m_factory_instance != NULL)) KINTERNAL_ERROR("m_factory_instance != NULL");
  return m_factory_instance->create(netlist, family_a, family_b);
}

// The factory registered at this moment does the destroying, so it must not be cleared while
// utility objects are still alive.
void CUT_HSSI_NETLIST_UTIL::destroy(CUT_HSSI_NETLIST_UTIL* util) {
  if (!(m_factory_instance != NULL)) KINTERNAL_ERROR("m_factory_instance != NULL");
  m_factory_instance->destroy(util);
}

void CUT_HSSI_NETLIST_UTIL::set_factory(CUT_HSSI_NETLIST_UTIL_FACTORY* instance) {
  // One factory cannot directly replace another: it has to be cleared with null first. Setting the
  // same one again is allowed.
  if (!(instance == NULL || m_factory_instance == NULL || instance == m_factory_instance))
    KINTERNAL_ERROR("instance == NULL || m_factory_instance == NULL || instance == m_factory_instance");
  m_factory_instance = instance;
}

CUT_HSSI_CLUSTER const* CUT_HSSI_CLUSTER::find_ancestor(HINF_CLUSTER_TYPE_ENUM type) const {
  std::vector<CUT_HSSI_CLUSTER const*> path;
  return find_ancestor_on(this, type, path);
}

CUT_HSSI_CLUSTER* CUT_HSSI_CLUSTER::find_ancestor(HINF_CLUSTER_TYPE_ENUM type) {
  // as_const selects the const overload; without it this method would call itself.
  return const_cast<CUT_HSSI_CLUSTER*>(std::as_const(*this).find_ancestor(type));
}

CUT_HSSI_CLUSTER const* CUT_HSSI_CLUSTER::find_top() const {
  // Two walkers, one twice as fast: on a cycle the fast one catches up with the slow one.
  CUT_HSSI_CLUSTER const* slow = this;
  // Only the first parent of each cluster is followed. For a chain A, B, C the fast walker goes to
  // B and then C, the slow one to B, and C is returned. If A and B are each other's parent, the
  // second round brings both walkers to A and raises the error.
  CUT_HSSI_CLUSTER const* fast = this;
  while (!fast->m_parents.empty()) {
    fast = fast->m_parents.front();
    if (fast->m_parents.empty()) break;
    fast = fast->m_parents.front();
    slow = slow->m_parents.front();
    if (fast == slow) KINTERNAL_ERROR(PARENT_CYCLE);
  }
  return fast;
}

CUT_HSSI_CLUSTER* CUT_HSSI_CLUSTER::find_top() { return const_cast<CUT_HSSI_CLUSTER*>(std::as_const(*this).find_top()); }

// Looks through the cluster's own atoms before descending into the children, depth first, and
// compares element numbers as 16-bit values. Child links must be free of cycles, since visited
// clusters are not recorded.
CDB_ATOM_NODE* CUT_HSSI_CLUSTER::find_atom(DEV_ELEMENT_ENUM element) const {
  auto const wanted = static_cast<std::uint16_t>(element);
  for (CDB_ATOM_NODE* atom : m_atoms)
    if (static_cast<std::uint16_t>(atom->get_device_element().number) == wanted) return atom;
  for (CUT_HSSI_CLUSTER const* child : m_children)
    if (CDB_ATOM_NODE* found = child->find_atom(element)) return found;
  return nullptr;
}

void CUT_HSSI_CLUSTER::add_child(CUT_HSSI_CLUSTER* cluster) { append_unless_listed(m_children, cluster); }

void CUT_HSSI_CLUSTER::add_child(CDB_ATOM_NODE* atom) { append_unless_listed(m_atoms, atom); }

void CUT_HSSI_CLUSTER::remove_child(CUT_HSSI_CLUSTER* cluster) {
  auto found = std::find(m_children.begin(), m_children.end(), cluster);
  if (found != m_children.end()) m_children.erase(found);
}

void CUT_HSSI_CLUSTER::add_parent(CUT_HSSI_CLUSTER* cluster) { append_unless_listed(m_parents, cluster); }

// The new parent takes the old one's position, which matters because find_top follows the first
// parent.
void CUT_HSSI_CLUSTER::replace_parent(CUT_HSSI_CLUSTER* old_parent, CUT_HSSI_CLUSTER* new_parent) {
  std::replace(m_parents.begin(), m_parents.end(), old_parent, new_parent);
}

void CUT_HSSI_CLUSTER::adopt(CUT_HSSI_CLUSTER* other) {
  // Adopting itself would end by clearing the cluster's own children, atoms and parents.
  if (other == this) return;
  for (CUT_HSSI_CLUSTER* child : other->m_children) {
    child->replace_parent(other, this);
    add_child(child);
  }
  other->m_children.clear();
  m_atoms.insert(m_atoms.end(), other->m_atoms.begin(), other->m_atoms.end());
  other->m_atoms.clear();
  // The children have been handed over by now, so the emptied cluster can be cut out of its
  // parents' lists. It is not deleted here, and this cluster does not take over its parents.
  for (CUT_HSSI_CLUSTER* parent : other->m_parents) parent->remove_child(other);
  other->m_parents.clear();
}
