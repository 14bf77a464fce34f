#pragma once
// The counts of the utilisation tables by entity: the 68-column usage record with the
// process-wide column table of headings and shown flags, and the hierarchy resource
// manager, which keeps one counter node per entity, takes the charges of the atoms and
// derives the computed ALM columns and the counts of each node with its descendants.
// One thread builds and reads a manager; the column table is unlocked process state.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cut_export_sys.h"
#include "ktl_hash_lite_sys.h"

class HDB_INSTANCE_NAME;
class HDB_NAMESPACE;

class CUT_EXPORT CUT_RESOURCE_USAGE {
 public:
  enum RESOURCE_TYPES : int {
#define CUT_RESOURCE_TYPE_ROW(value, NAME, heading) NAME = value,
#define CUT_RESOURCE_TYPE_RDB_ROW(value, NAME, string) NAME = value,
#include "cut_rpt_resource_types.def"
    CUT_MAX_RESOURCE_TYPES_ENUM
  };

  // A column's heading and whether the current report shows it.
  struct USAGE_AND_NAME {
    bool used;
    char const* name;
  };
  // The used flags stay from one table to the next: each table's rules set them.
  static USAGE_AND_NAME m_usage_and_names_array[CUT_MAX_RESOURCE_TYPES_ENUM];

  // Row i's used flag; an index outside the columns is an internal error.
  static bool get_is_used(int i);

  float& operator[](int type) { return m_counts[type]; }
  float operator[](int type) const { return m_counts[type]; }

 private:
  float m_counts[CUT_MAX_RESOURCE_TYPES_ENUM] = {};
};
static_assert(CUT_RESOURCE_USAGE::CUT_MAX_RESOURCE_TYPES_ENUM == 68);

class CUT_EXPORT CUT_HIERARCHY_RESOURCE_MANAGER {
 public:
  using RESOURCE_TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;

  // Orders names by the bytes of their unit names (unsigned, a prefix first); two
  // names of the same unit-name text are one child.
  struct CUT_EXPORT HDB_INSTANCE_NAME_COMPARE {
    bool operator()(HDB_INSTANCE_NAME const* a, HDB_INSTANCE_NAME const* b) const;
  };

  struct HIERARCHY_RESOURCE_COUNTER_NODE {
    std::string m_name;  // the root's hierarchy path; "||" and the path for the others
    CUT_RESOURCE_USAGE m_usage;             // charged to the node itself
    CUT_RESOURCE_USAGE m_cumulative_usage;  // the node with its descendants, once finalised
    std::set<HDB_INSTANCE_NAME const*, HDB_INSTANCE_NAME_COMPARE> m_children;
  };
  using NODE = HIERARCHY_RESOURCE_COUNTER_NODE;

  // With atoms_are_nodes every charged name gets a node of its own; without, a name is
  // charged to the node of its parent entity.
  explicit CUT_HIERARCHY_RESOURCE_MANAGER(bool atoms_are_nodes);
  ~CUT_HIERARCHY_RESOURCE_MANAGER();
  CUT_HIERARCHY_RESOURCE_MANAGER(CUT_HIERARCHY_RESOURCE_MANAGER const&) = delete;
  CUT_HIERARCHY_RESOURCE_MANAGER& operator=(CUT_HIERARCHY_RESOURCE_MANAGER const&) = delete;

  // Enters the node of the namespace's root.
  void initialize(HDB_NAMESPACE& ns);
  HDB_INSTANCE_NAME const* get_root_iname() const { return m_root_iname; }

  // The node of the name's lower-equivalent name, or null; never creates one.
  NODE* locate_node(HDB_INSTANCE_NAME const* name) const;
  // The name whose node a charge of the name goes to: the name itself or its parent.
  HDB_INSTANCE_NAME const* get_charged_name(HDB_INSTANCE_NAME const* name) const;
  // The node a charge of the name goes to, made with its missing ancestors.
  NODE* locate_or_create_node(HDB_INSTANCE_NAME const* name);
  // The same for a name `get_charged_name` gave.
  NODE* locate_or_create_node_of_charged_name(HDB_INSTANCE_NAME const* charged);

  // The node is made even for a count of 0.
  void update_hierarchy_node_with_a_specific_count(HDB_INSTANCE_NAME const* name, RESOURCE_TYPES const& type,
                                                   float const& count);
  // Adds every column; the max depth takes the larger value.
  void update_hierarchy_resource_with_global_counts(HDB_INSTANCE_NAME const* name, CUT_RESOURCE_USAGE const& usage);
  void update_hierarchy_resource_with_specific_counts(HDB_INSTANCE_NAME const* name,
                                                      std::vector<std::pair<RESOURCE_TYPES, float>> const& counts);

  // The computed columns and the cumulative records, once, after all charges.
  void finalize_counts();
  CUT_RESOURCE_USAGE* collect_cumulative_counts(HDB_INSTANCE_NAME const* name);
  void compute_lutram_counts(HDB_INSTANCE_NAME const* name);
  void compute_unavailable_counts(HDB_INSTANCE_NAME const* name);
  void compute_recoverable_counts(HDB_INSTANCE_NAME const* name);
  void compute_alms_needed(HDB_INSTANCE_NAME const* name);

  void delete_descendants();

 private:
  KTL_HASH_LITE<HDB_INSTANCE_NAME const*, NODE*> m_nodes;
  HDB_INSTANCE_NAME const* m_root_iname = nullptr;
  bool m_atoms_are_nodes;

  NODE* create_node(HDB_INSTANCE_NAME const* key, HDB_INSTANCE_NAME const* path_name);
  NODE* node_of(HDB_INSTANCE_NAME const* key) const;
  template <class PASS>
  void for_each_in_subtree(HDB_INSTANCE_NAME const* key, PASS const& pass);
};
