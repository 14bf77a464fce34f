#include "cut_rpt_entity_utilization_tables.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cut_rpt_entity_utilization_collectors.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "cut_rpt_utility_sys.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The column headings that are report-database strings. The column table is constant
// data, so it is in place before any initialiser runs.
int fill_report_database_headings() {
#define CUT_RESOURCE_TYPE_RDB_ROW(value, NAME, string) CUT_RESOURCE_USAGE::m_usage_and_names_array[value].name = string;
#include "cut_rpt_resource_types.def"
  return 0;
}
int const l_headings_filled = fill_report_database_headings();

using INAMES = std::vector<HDB_INSTANCE_NAME const*>;

// The instances a wildcard name stands for: the names below its parent that match it
// and are no wildcards themselves. The search matches paths below the parent, so the
// pattern is the wildcard's path below it.
void append_wildcard_matches(HDB_INSTANCE_NAME const* wildcard, INAMES& expanded) {
  HDB_INSTANCE_NAME const* parent = wildcard->get_parent(false);
  if (!parent) KINTERNAL_ERROR("parent");
  std::string const path = wildcard->get_short_hpath(HDB_HPATH_FORMAT_FULL);
  std::string_view pattern = path;
  std::string const prefix = parent->get_short_hpath(HDB_HPATH_FORMAT_FULL);
  if (pattern.starts_with(prefix) && pattern.size() > prefix.size()) pattern.remove_prefix(prefix.size() + 1);
  std::vector<HDB_INSTANCE_NAME*> found;
  parent->find_descendants_matching_wildcard(pattern, found);
  for (HDB_INSTANCE_NAME const* match : found)
    if (!match->is_wildcard()) expanded.push_back(match);
}

// Each name, a wildcard's matches in its place, and the bits of a bus after it.
INAMES expand_wildcards_and_buses_from_hdb_instance_names(INAMES const& names) {
  INAMES expanded;
  for (HDB_INSTANCE_NAME const* name : names) {
    if (name->is_wildcard()) {
      append_wildcard_matches(name, expanded);
      continue;
    }
    expanded.push_back(name);
    std::vector<HDB_INSTANCE_NAME*> members;
    name->get_members(members);
    expanded.insert(expanded.end(), members.begin(), members.end());
  }
  return expanded;
}

bool has_ancestor_in(HDB_INSTANCE_NAME const* name, std::unordered_set<HDB_INSTANCE_NAME const*> const& names) {
  for (HDB_INSTANCE_NAME const* up = name->get_parent(true); up; up = up->get_parent(true))
    if (names.count(up)) return true;
  return false;
}

// The names without an ancestor among them, once each, ordered by id so that the
// regions' columns come out the same in every run.
INAMES remove_descendants_of_existing_instance_names(INAMES& names) {
  std::unordered_set<HDB_INSTANCE_NAME const*> const listed(names.begin(), names.end());
  INAMES kept;
  for (HDB_INSTANCE_NAME const* name : listed)
    if (!has_ancestor_in(name, listed)) kept.push_back(name);
  std::sort(kept.begin(), kept.end(),
            [](HDB_INSTANCE_NAME const* a, HDB_INSTANCE_NAME const* b) { return a->get_id() < b->get_id(); });
  return kept;
}
}  // namespace

CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS::REGION_UTILIZATION_ARGS(REGION_UTILIZATION_ARGS const& other) = default;

CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS::~REGION_UTILIZATION_ARGS() = default;

void CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS::populate_from_hdb_instance_names(INAMES const& names) {
  INAMES expanded = expand_wildcards_and_buses_from_hdb_instance_names(names);
  for (HDB_INSTANCE_NAME const* root : remove_descendants_of_existing_instance_names(expanded)) {
    m_root_instances.push_back(root);
    m_entity_names.push_back(root->get_short_hpath(HDB_HPATH_FORMAT_FULL));
  }
}

// ---- Charging atoms to entities ----

void CUT_RPT_UTILITY::populate_hierarchy_resource_manager(CUT_HIERARCHY_RESOURCE_MANAGER& mgr, DEV_FAMILY_ENUM,
                                                          bool, CDB_ATOM_NETLIST*) {
  mgr.finalize_counts();
}

void cut_fill_in_the_usage_for_atom(CDB_ATOM_NODE*, CUT_RESOURCE_USAGE* usage, DEV_DEVICE*, DEV_BASIC_INFO*,
                                    CUT_UTIL*, std::vector<unsigned>*, bool, bool, int*) {
  *usage = CUT_RESOURCE_USAGE();
}

void update_lutram_data(CDB_ATOM_NODE*, DYGR_DIE_INFO const*, CUT_MLAB_RESOURCE_MANAGER&) {}

int get_num_of_hles_used(DEV_DEVICE*, CDB_ATOM_NODE*) { return 0; }

int cut_count_merrow_fcell_reserved(int) { return 0; }

void cut_prepare_ram_slices_usage(std::list<CDB_ATOM_NODE*> const&, CUT_RAM_SLICE_CHARGES&, DEV_FAMILY_ENUM) {}

void CUT_RPT_UTILITY::enable_entity_cells_for_family(DEV_FAMILY_ENUM, bool, bool, bool, bool) {}

// ---- The entity utilisation table ----

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(CDB_ATOM_NETLIST* netlist,
                                                                              HDB_NAMESPACE* ns,
                                                                              DEV_FAMILY_ENUM family, bool placed,
                                                                              CUT_RPT_REPORT_MODE mode) {
  if (!netlist) return nullptr;
  if (!ns) KINTERNAL_ERROR("cap != nullptr");
  CUT_HIERARCHY_RESOURCE_MANAGER mgr(false);
  mgr.initialize(*ns);
  populate_hierarchy_resource_manager(mgr, family, placed, netlist);
  return print_entity_utilization_to_table(netlist, ns, &mgr, mode);
}

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::print_entity_utilization_to_table(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns,
                                                                     CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                                     CUT_RPT_REPORT_MODE mode) {
  if (!netlist) KINTERNAL_ERROR("atom_netlist");
  if (!ns) KINTERNAL_ERROR("cap");
  RDB_TABLE_OBJECT* table = rdb_create_table(RDB_ENTITY_RESOURCE_UTILIZATION);
  bool two_number_cells = false;
  collect_table_rows(ns, two_number_cells, true, mgr, mgr->get_root_iname(), table, mode);
  return table;
}

void CUT_RPT_UTILITY::collect_table_rows(HDB_NAMESPACE*, bool&, bool, CUT_HIERARCHY_RESOURCE_MANAGER*,
                                         HDB_INSTANCE_NAME const*, RDB_TABLE_OBJECT*, CUT_RPT_REPORT_MODE) {}

void cut_fill_row_with_node_data(std::vector<std::string>&, CUT_RESOURCE_USAGE const&, CUT_RESOURCE_USAGE const&,
                                 bool&, bool, bool, CUT_RPT_REPORT_MODE) {}

std::string cut_create_indented_name(std::string const& name) { return name; }

std::string create_usage_text(int used, int available) {
  return std::to_string(used) + " / " + std::to_string(available);
}

std::string create_usage_text_with_one_decimal_place(float used, int available) {
  return std::to_string(used) + " / " + std::to_string(available);
}

void add_table_row(RDB_TABLE_OBJECT* table, std::vector<std::string>& cells) { table->add_row(rdb_create_row(cells)); }

void add_table_rows(RDB_TABLE_OBJECT* table, std::vector<std::vector<RDB_TABLE_ELEMENT*>*> rows) {
  for (RDB_TABLE_ROW* row : rows) table->add_row(row);
}
