#pragma once
// How the transceiver atoms of a netlist are grouped: the transceiver netlist utility,
// which an outside tool implements and makes through the factory it registers, and the
// cluster graph such a utility builds (types, parents, children, member atoms).
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "hinf/hinf_device_data.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_HSSI_CLUSTER;
class CUT_HSSI_NETLIST_UTIL;

// Implemented by the tool that owns the transceiver netlist utility.
class CUT_EXPORT CUT_HSSI_NETLIST_UTIL_FACTORY {
 public:
  virtual ~CUT_HSSI_NETLIST_UTIL_FACTORY() = default;
  virtual CUT_HSSI_NETLIST_UTIL* create(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family_a,
                                        DEV_FAMILY_ENUM family_b) = 0;
  virtual void destroy(CUT_HSSI_NETLIST_UTIL* util) = 0;
};

class CUT_EXPORT CUT_HSSI_NETLIST_UTIL {
 public:
  virtual ~CUT_HSSI_NETLIST_UTIL() = default;
  // Groups the netlist's transceiver atoms into clusters.
  virtual void build_clusters() = 0;
  // The cluster of the type that holds the atom, or null.
  virtual CUT_HSSI_CLUSTER* find_cluster(HINF_CLUSTER_TYPE_ENUM type, CDB_ATOM_NODE const* atom) const = 0;
  // The clusters without parents, in the order built.
  virtual std::vector<CUT_HSSI_CLUSTER*> const& get_top_clusters() const = 0;

  // Made and destroyed by the registered factory; either without one is an internal error.
  static CUT_HSSI_NETLIST_UTIL* create(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family_a, DEV_FAMILY_ENUM family_b);
  static void destroy(CUT_HSSI_NETLIST_UTIL* util);
  // Registers the factory (not owned), or with null clears the registration; another
  // factory while one is registered is an internal error.
  static void set_factory(CUT_HSSI_NETLIST_UTIL_FACTORY* instance);

 private:
  static CUT_HSSI_NETLIST_UTIL_FACTORY* m_factory_instance;
};

// One node of the cluster graph. Pointers are not owned; the builder links both
// directions (adding a child sets no parent). The adding operations skip a pointer
// already listed.
class CUT_EXPORT CUT_HSSI_CLUSTER {
 public:
  explicit CUT_HSSI_CLUSTER(HINF_CLUSTER_TYPE_ENUM type) : m_type(type) {}

  HINF_CLUSTER_TYPE_ENUM get_type() const { return m_type; }
  std::vector<CUT_HSSI_CLUSTER*> const& get_parents() const { return m_parents; }
  std::vector<CUT_HSSI_CLUSTER*> const& get_children() const { return m_children; }
  std::vector<CDB_ATOM_NODE*> const& get_atoms() const { return m_atoms; }

  // This cluster when of the type, else the first found depth first along parent
  // links, first parents first; null when none. A cycle of parents is an internal error.
  CUT_HSSI_CLUSTER* find_ancestor(HINF_CLUSTER_TYPE_ENUM type);
  CUT_HSSI_CLUSTER const* find_ancestor(HINF_CLUSTER_TYPE_ENUM type) const;
  // The cluster reached by following first parents to one without parents; a cycle is
  // an internal error.
  CUT_HSSI_CLUSTER* find_top();
  CUT_HSSI_CLUSTER const* find_top() const;
  // The first own atom of the element kind, else the first in the children's subtrees
  // in order; null when none.
  CDB_ATOM_NODE* find_atom(DEV_ELEMENT_ENUM element) const;

  void add_child(CUT_HSSI_CLUSTER* cluster);
  void add_child(CDB_ATOM_NODE* atom);
  // Removes the first occurrence only.
  void remove_child(CUT_HSSI_CLUSTER* cluster);
  void add_parent(CUT_HSSI_CLUSTER* cluster);
  // Every occurrence of `old_parent` becomes `new_parent`.
  void replace_parent(CUT_HSSI_CLUSTER* old_parent, CUT_HSSI_CLUSTER* new_parent);
  // Takes over the other cluster's children (their parent link moved here) and atoms
  // (appended as they are), and unlinks it from its parents; it is left empty, not
  // destroyed, and its parents do not become this cluster's.
  void adopt(CUT_HSSI_CLUSTER* other);

 private:
  HINF_CLUSTER_TYPE_ENUM m_type;
  std::vector<CUT_HSSI_CLUSTER*> m_parents;
  std::vector<CUT_HSSI_CLUSTER*> m_children;
  std::vector<CDB_ATOM_NODE*> m_atoms;
};
