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

// Partition statistics and the partial-reconfiguration utilisation table.
#include <array>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cmp/cmp_facade.h"
#include "cut_rpt_entity_utilization_tables_pr.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"

namespace {
using REGION = CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS;

// The counters of a partition netlist, in the order a counter set lists them.
enum PARTITION_COUNTER : int { BP, IPORT, OPORT, CORE, M20K, DSP, LUTRAM, LCELL_COMB, FF, PARTITION_COUNTER_COUNT };
constexpr char const* l_counter_names[PARTITION_COUNTER_COUNT] = {
    "bp_count", "iport_count", "oport_count", "core_atoms", "m20k_atoms", "dsp_atoms", "lutram_atoms",
    "lcell_comb_atoms", "ff_atoms"};

// The core-logic kind of an atom, first match; the count of counters when it is none.
// LUT-RAMs are RAMs too, so they are told apart before the RAM blocks.
PARTITION_COUNTER core_kind_of(CDB_ATOM_NODE const* atom) {
  if (atom->is_ff()) return FF;
  if (atom->is_lcell_comb()) return LCELL_COMB;
  if (atom->is_lutram()) return LUTRAM;
  if (atom->is_ram()) return M20K;
  if (atom->is_mac() || atom->is_fp_mac() || atom->is_dsp_prime()) return DSP;
  return PARTITION_COUNTER_COUNT;
}

using COUNTS = std::array<int, PARTITION_COUNTER_COUNT>;

void count_atom(CDB_ATOM_NODE const* atom, COUNTS& counts) {
  if (atom->is_port()) {
    ++counts[BP];
    counts[IPORT] += atom->is_input();
    counts[OPORT] += atom->is_output();
    return;
  }
  PARTITION_COUNTER const kind = core_kind_of(atom);
  if (kind == PARTITION_COUNTER_COUNT) return;
  ++counts[kind];
  ++counts[CORE];
}

// Appends the box's child netlist to the list unless it is there already.
void note_sub_block(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NETLIST*>& sub_blocks,
                    std::unordered_set<CDB_ATOM_NETLIST*>& listed) {
  CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist();
  if (child && listed.insert(child).second) sub_blocks.push_back(child);
}

// The counters of one partition netlist, its new sub-blocks appended to its list. A
// black box is no core logic, nor a port.
CUT_PARTITION_COUNTER_SET count_partition(CDB_ATOM_NETLIST* netlist, std::vector<CDB_ATOM_NETLIST*>& sub_blocks) {
  COUNTS counts{};
  std::unordered_set<CDB_ATOM_NETLIST*> listed(sub_blocks.begin(), sub_blocks.end());
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::LOCAL)) {
    if (atom->is_blackbox() && !atom->is_port())
      note_sub_block(atom, sub_blocks, listed);
    else
      count_atom(atom, counts);
  }
  CUT_PARTITION_COUNTER_SET set;
  for (int c = 0; c < PARTITION_COUNTER_COUNT; ++c) set.emplace(l_counter_names[c], counts[c]);
  return set;
}

// One kind's counts: the partition's own and its sub-blocks', each in all and preserved.
struct KIND_COUNTS {
  int own = 0;
  int own_preserved = 0;
  int sub_blocks = 0;
  int sub_blocks_preserved = 0;
};

bool is_preserved(CDB_ATOM_NETLIST const* netlist) { return netlist && !netlist->is_modifiable(); }

int count_of(CUT_PARTITION_COUNTERS const& counters, CDB_ATOM_NETLIST* netlist, std::string const& name) {
  auto const set = counters.find(netlist);
  if (set == counters.end()) return 0;
  auto const count = set->second.find(name);
  return count == set->second.end() ? 0 : count->second;
}

std::vector<CDB_ATOM_NETLIST*> const& sub_blocks_of(CUT_PARTITION_SUB_BLOCKS const& sub_blocks,
                                                     CDB_ATOM_NETLIST* netlist) {
  static std::vector<CDB_ATOM_NETLIST*> const none;
  auto const found = sub_blocks.find(netlist);
  return found == sub_blocks.end() ? none : found->second;
}

KIND_COUNTS kind_counts(CDB_ATOM_NETLIST* netlist, std::string const& kind, CUT_PARTITION_SUB_BLOCKS const& sub_blocks,
                        CUT_PARTITION_COUNTERS const& counters) {
  KIND_COUNTS counts;
  counts.own = count_of(counters, netlist, kind);
  if (is_preserved(netlist)) counts.own_preserved = counts.own;
  for (CDB_ATOM_NETLIST* sub_block : sub_blocks_of(sub_blocks, netlist)) {
    int const count = count_of(counters, sub_block, kind);
    counts.sub_blocks += count;
    if (is_preserved(sub_block)) counts.sub_blocks_preserved += count;
  }
  return counts;
}

// "-" for no atoms, else the preserved share, its quotient printed in single precision.
std::string preserved_percentage(int preserved, int all) {
  if (all == 0) return "-";
  float const share = static_cast<float>(100.0 * preserved / all);
  return BREVANT::fmt_sprintf("%.2f%%", share);
}

// The kinds of core logic with the rows that show their preserved shares.
struct PRESERVED_KIND {
  char const* counter;
  char const* include_row;
  char const* exclude_row;
};
constexpr PRESERVED_KIND l_preserved_kinds[] = {
    {"core_atoms", "preserv_all_include_row", "preserv_all_exclude_row"},
    {"ff_atoms", "preserv_ff_include_row", "preserv_ff_exclude_row"},
    {"lcell_comb_atoms", "preserv_comb_include_row", "preserv_comb_exclude_row"},
    {"m20k_atoms", "preserv_m20k_include_row", "preserv_m20k_exclude_row"},
    {"lutram_atoms", "preserv_lutram_include_row", "preserv_lutram_exclude_row"},
    {"dsp_atoms", "preserv_dsp_include_row", "preserv_dsp_exclude_row"},
};
}  // namespace

void generate_partition_statistics(std::vector<CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS> const& regions,
                                   CUT_PARTITION_SUB_BLOCKS& sub_blocks, CUT_PARTITION_COUNTERS& counters) {
  for (REGION const& region : regions) {
    // A region without a netlist stands for an empty partition: nothing is stored.
    if (!region.m_netlist) continue;
    counters[region.m_netlist] = count_partition(region.m_netlist, sub_blocks[region.m_netlist]);
  }
}

void collect_partition_statistics(std::vector<CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS> const& regions,
                                  CUT_PARTITION_SUB_BLOCKS const& sub_blocks, CUT_PARTITION_COUNTERS const& counters,
                                  CUT_PARTITION_ROWS& rows) {
  for (REGION const& region : regions) {
    CDB_ATOM_NETLIST* const netlist = region.m_netlist;
    rows["bp_row"].push_back(std::to_string(count_of(counters, netlist, "bp_count")));
    rows["iport_row"].push_back(std::to_string(count_of(counters, netlist, "iport_count")));
    rows["oport_row"].push_back(std::to_string(count_of(counters, netlist, "oport_count")));
    for (PRESERVED_KIND const& kind : l_preserved_kinds) {
      KIND_COUNTS const counts = kind_counts(netlist, kind.counter, sub_blocks, counters);
      rows[kind.include_row].push_back(
          preserved_percentage(counts.own_preserved + counts.sub_blocks_preserved, counts.own + counts.sub_blocks));
      rows[kind.exclude_row].push_back(preserved_percentage(counts.own_preserved, counts.own));
    }
  }
}

namespace {
constexpr int l_resource_type_count = CUT_RESOURCE_USAGE::CUT_MAX_RESOURCE_TYPES_ENUM;
using TOTALS = std::array<float, l_resource_type_count>;
using STRING_GRID = KTL_2D_ARRAY<std::string>;

// The column types the table shows, in type order.
std::vector<int> shown_types() {
  std::vector<int> types;
  for (int type = 0; type < l_resource_type_count; ++type)
    if (CUT_RESOURCE_USAGE::m_usage_and_names_array[type].used) types.push_back(type);
  return types;
}

CUT_RESOURCE_USAGE const& cumulative_usage_of(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr,
                                              HDB_INSTANCE_NAME const* root) {
  CUT_HIERARCHY_RESOURCE_MANAGER::NODE const* curr_node = mgr->locate_node(root);
  if (!(curr_node != nullptr)) KINTERNAL_ERROR("curr_node != nullptr");
  return curr_node->m_cumulative_usage;
}

// The region's root instances with their descendants: counts add up, the depth is the
// deepest.
TOTALS region_totals(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, REGION const& region) {
  TOTALS totals{};
  for (HDB_INSTANCE_NAME const* root : region.m_root_instances) {
    CUT_RESOURCE_USAGE const& usage = cumulative_usage_of(mgr, root);
    for (int type = 0; type < CUT_RESOURCE_USAGE::CUT_MAX_DEPTH; ++type) totals[type] += usage[type];
    totals[CUT_RESOURCE_USAGE::CUT_MAX_DEPTH] =
        std::max(totals[CUT_RESOURCE_USAGE::CUT_MAX_DEPTH], usage[CUT_RESOURCE_USAGE::CUT_MAX_DEPTH]);
  }
  return totals;
}

// Takes a sub-block's counts off, none below 0.
void subtract_sub_block(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, REGION const& sub_block, TOTALS& totals) {
  for (HDB_INSTANCE_NAME const* root : sub_block.m_root_instances) {
    CUT_RESOURCE_USAGE const& usage = cumulative_usage_of(mgr, root);
    for (int type = 0; type < l_resource_type_count; ++type) totals[type] = std::max(totals[type] - usage[type], 0.0f);
  }
}

// What a region offers: LABs, RAM blocks and DSP blocks; ALMs and registers follow
// from the LABs.
struct BLOCKS {
  int labs = 0;
  int memory_blocks = 0;
  int dsp_blocks = 0;
};

struct AVAILABLE {
  int alms = 0;
  int registers = 0;
  int memory_blocks = 0;
  int dsp_blocks = 0;
};

int basic_item(int item) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device ? device->get_basic_info()->get_int_data(item) : 0;
}

AVAILABLE available_of(BLOCKS const& blocks) {
  int const alms_per_lab = basic_item(DEV_BASIC_INT_ALMS_PER_LAB);
  AVAILABLE available;
  available.alms = blocks.labs * alms_per_lab;
  available.registers = blocks.labs * alms_per_lab * basic_item(DEV_BASIC_INT_REGISTERS_PER_ALM);
  available.memory_blocks = blocks.memory_blocks;
  available.dsp_blocks = blocks.dsp_blocks;
  return available;
}

// The blocks inside the region's rectangles, or the whole device's without any; of the
// whole device the larger DSP kind bounds the DSP rows.
BLOCKS region_blocks(REGION const& region, int const* available) {
  BLOCKS blocks;
  if (region.m_rectangles.empty()) {
    blocks.labs = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB);
    blocks.memory_blocks = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_MEDIUM_EAB);
    blocks.dsp_blocks = std::max(CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_MAC_B),
                                 CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_MAC));
  } else {
    blocks.labs = available[DEV_ELEMENT_LAB];
    blocks.memory_blocks = available[DEV_ELEMENT_MEDIUM_EAB];
    blocks.dsp_blocks = available[DEV_ELEMENT_MAC_B] + available[DEV_ELEMENT_MAC];
  }
  return blocks;
}

int whole(float count) { return static_cast<int>(count); }

std::string alm_text(float used, AVAILABLE const& available) {
  return create_usage_text_with_one_decimal_place(used, available.alms);
}

std::string memory_block_text(TOTALS const& t, int type, AVAILABLE const& available) {
  return create_usage_text(whole(t[type]) - whole(t[CUT_RESOURCE_USAGE::CUT_PACKED_M4KS]) / 2,
                           available.memory_blocks);
}

// The cell of one column type.
std::string cell_text(int type, TOTALS const& t, AVAILABLE const& available, CUT_RPT_REPORT_MODE mode) {
  bool const alms_used = mode == CUT_RPT_REPORT_MODE_ALMS_USED;
  switch (type) {
    case CUT_RESOURCE_USAGE::CUT_ALUTS:
    case CUT_RESOURCE_USAGE::CUT_COMB_ALUTS:
      return std::to_string(whole(t[CUT_RESOURCE_USAGE::CUT_CLASSIC_COMB_ALUTS]));
    case CUT_RESOURCE_USAGE::CUT_ALMS_NEEDED:
      return alm_text(t[alms_used ? CUT_RESOURCE_USAGE::CUT_ALMS_FINAL : CUT_RESOURCE_USAGE::CUT_ALMS_NEEDED], available);
    case CUT_RESOURCE_USAGE::CUT_ALMS_FINAL:
      return alm_text(t[type], available);
    case CUT_RESOURCE_USAGE::CUT_ALMS_RECOVERABLE:
    case CUT_RESOURCE_USAGE::CUT_ALMS_UNAVAILABLE:
      return alms_used ? std::string(RDB_NOT_APPLICABLE) : alm_text(t[type], available);
    case CUT_RESOURCE_USAGE::CUT_ALMS_FOR_MEMORY:
      return BREVANT::fmt_sprintf("%.1f", t[type]);
    case CUT_RESOURCE_USAGE::CUT_LUT_REGS:
      return std::to_string(whole(t[type]) + whole(t[CUT_RESOURCE_USAGE::CUT_UNAVAILABLE_LUT_REG_ALUTS]));
    case CUT_RESOURCE_USAGE::CUT_DEDICATED_LOGIC_REGS:
    case CUT_RESOURCE_USAGE::CUT_CLASSIC_DEDICATED_LOGIC_REGS:
    case CUT_RESOURCE_USAGE::CUT_REG_ONLY_LCS:
      return create_usage_text(whole(t[type]), available.registers);
    case CUT_RESOURCE_USAGE::CUT_M4KS:
    case CUT_RESOURCE_USAGE::CUT_M9KS:
    case CUT_RESOURCE_USAGE::CUT_M10KS:
    case CUT_RESOURCE_USAGE::CUT_M20KS:
      return memory_block_text(t, type, available);
    case CUT_RESOURCE_USAGE::CUT_DSP_BLOCKS:
    case CUT_RESOURCE_USAGE::CUT_DSP_BLOCKS_FINAL:
    case CUT_RESOURCE_USAGE::CUT_DSP_36X36:
      return create_usage_text(whole(t[type]), available.dsp_blocks);
    case CUT_RESOURCE_USAGE::CUT_DSP_BLOCKS_NEEDED:
      return create_usage_text(whole(t[CUT_RESOURCE_USAGE::CUT_DSP_BLOCKS_FINAL]) -
                                   whole(t[CUT_RESOURCE_USAGE::CUT_DSP_BLOCKS_RECOVERABLE]) / 2,
                               available.dsp_blocks);
    case CUT_RESOURCE_USAGE::CUT_DSP_BLOCKS_RECOVERABLE:
      return create_usage_text(whole(t[type]) / 2, available.dsp_blocks);
    default:
      return std::to_string(whole(t[type]));
  }
}

void fill_column(STRING_GRID& grid, int column, TOTALS const& totals, AVAILABLE const& available,
                 CUT_RPT_REPORT_MODE mode) {
  int row = 0;
  for (int type : shown_types()) grid(row++, column) = cell_text(type, totals, available, mode);
}

// The positions of the regions whose netlists are among the sub-blocks, once each.
std::vector<int> sub_block_positions(std::vector<REGION> const& regions, std::vector<CDB_ATOM_NETLIST*> const& netlists) {
  std::unordered_set<CDB_ATOM_NETLIST const*> const wanted(netlists.begin(), netlists.end());
  std::vector<int> positions;
  for (int p = 0; p < static_cast<int>(regions.size()); ++p)
    if (regions[p].m_netlist && wanted.count(regions[p].m_netlist)) positions.push_back(p);
  return positions;
}

// The region's own blocks less those of the regions at the positions.
BLOCKS blocks_without(REGION const& region, KTL_2D_ARRAY<int> const& available, int column,
                      std::vector<int> const& positions) {
  BLOCKS blocks = region_blocks(region, available.begin_row(column));
  for (int p : positions) {
    blocks.labs -= available(p, DEV_ELEMENT_LAB);
    blocks.memory_blocks -= available(p, DEV_ELEMENT_MEDIUM_EAB);
    blocks.dsp_blocks -= available(p, DEV_ELEMENT_MAC) + available(p, DEV_ELEMENT_MAC_B);
  }
  return blocks;
}

// Rows of the table's statistics section, by key, with their labels.
constexpr std::pair<char const*, char const*> l_statistics_rows[] = {
    {"bp_row", "Boundary Ports"},
    {"iport_row", "    Input Ports"},
    {"oport_row", "    Output Ports"},
    {"preserv_all_include_row", "Total Preserved Core Logic"},
    {"preserv_ff_include_row", "    Preserved Dedicated Logic Registers"},
    {"preserv_comb_include_row", "    Preserved Combinational ALUTs"},
    {"preserv_m20k_include_row", "    Preserved M20Ks"},
    {"preserv_lutram_include_row", "    Preserved ALMs used for memory"},
    {"preserv_dsp_include_row", "    Preserved DSP Blocks"},
    {"preserv_all_exclude_row", "    Total Preserved Core Logic"},
    {"preserv_ff_exclude_row", "    Preserved Dedicated Logic Registers"},
    {"preserv_comb_exclude_row", "    Preserved Combinational ALUTs"},
    {"preserv_m20k_exclude_row", "    Preserved M20Ks"},
    {"preserv_lutram_exclude_row", "    Preserved ALMs used for memory"},
    {"preserv_dsp_exclude_row", "    Preserved DSP Blocks"},
};

CUT_PARTITION_ROWS make_statistics_rows() {
  CUT_PARTITION_ROWS rows;
  for (auto const& [key, label] : l_statistics_rows) rows[key] = {label};
  return rows;
}

// The regions with only the root instances the manager knows.
std::vector<REGION> known_roots_only(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, std::vector<REGION> const& regions) {
  std::vector<REGION> copy;
  copy.reserve(regions.size());
  for (REGION const& region : regions) {
    REGION& kept = copy.emplace_back(region);
    kept.m_root_instances.clear();
    for (HDB_INSTANCE_NAME const* root : region.m_root_instances)
      if (mgr->locate_node(root)) kept.m_root_instances.push_back(root);
  }
  return copy;
}

void add_blank_row(RDB_TABLE_OBJECT* table) { table->add_row(new RDB_TABLE_ROW()); }

void add_heading_rows(RDB_TABLE_OBJECT* table, std::vector<REGION> const& regions) {
  std::vector<std::string> names{"Statistic"};
  std::vector<std::string> paths{"Hierarchical Path"};
  for (REGION const& region : regions) {
    names.push_back(region.m_region_name);
    for (std::string const& entity : region.m_entity_names) paths.push_back(entity.empty() ? "|" : entity);
  }
  add_table_row(table, names);
  add_table_row(table, paths);
  add_blank_row(table);
}

void add_rows_of(RDB_TABLE_OBJECT* table, CUT_PARTITION_ROWS& rows, std::initializer_list<char const*> keys) {
  for (char const* key : keys) add_table_row(table, rows.at(key));
}

void add_section_heading(RDB_TABLE_OBJECT* table, char const* heading, std::size_t regions) {
  std::vector<std::string> cells(regions + 1);
  cells.front() = heading;
  add_table_row(table, cells);
}

// The label of a column type's row; in mode 1 the ALM estimates carry the note why
// they are not shown.
std::string resource_label(int type, CUT_RPT_REPORT_MODE mode, char const* note) {
  std::string label;
  char const* name = CUT_RESOURCE_USAGE::m_usage_and_names_array[type].name;
  if (name[0] == '[') label = "    ";
  label.append(name);
  bool const estimate =
      type == CUT_RESOURCE_USAGE::CUT_ALMS_RECOVERABLE || type == CUT_RESOURCE_USAGE::CUT_ALMS_UNAVAILABLE;
  if (mode == CUT_RPT_REPORT_MODE_ALMS_USED && estimate) label.append("\n").append(note);
  return label;
}

// A row per shown column type: its label, then the grid's cells of that row.
void add_resource_rows(RDB_TABLE_OBJECT* table, STRING_GRID const& grid, CUT_RPT_REPORT_MODE mode, char const* note) {
  std::vector<RDB_TABLE_ROW*> rows;
  int row = 0;
  for (int type : shown_types()) {
    RDB_TABLE_ROW* cells = rdb_create_row(std::vector<std::string>{resource_label(type, mode, note)});
    for (int column = 0; column < grid.num_cols(); ++column)
      cells->push_back(new RDB_TABLE_STRING_ELEMENT(grid(row, column)));
    rows.push_back(cells);
    ++row;
  }
  add_table_rows(table, rows);
}
}  // namespace

std::unordered_set<DEV_ELEMENT_ENUM> utilization_element_filter() {
  return {DEV_ELEMENT_LAB, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_MAC, DEV_ELEMENT_MAC_B};
}

void generate_resource_usage(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, REGION const& region, STRING_GRID& grid,
                             int column, CUT_RPT_REPORT_MODE mode, int const* available) {
  fill_column(grid, column, region_totals(mgr, region), available_of(region_blocks(region, available)), mode);
}

void generate_resource_usage_exclude_PR_sub_block(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr,
                                                  std::vector<REGION> const& regions, REGION const& region,
                                                  CUT_PARTITION_SUB_BLOCKS const& sub_blocks, STRING_GRID& grid,
                                                  int column, CUT_RPT_REPORT_MODE mode,
                                                  KTL_2D_ARRAY<int> const& available) {
  TOTALS totals = region_totals(mgr, region);
  std::vector<int> positions;
  if (region.m_netlist) positions = sub_block_positions(regions, sub_blocks_of(sub_blocks, region.m_netlist));
  for (int p : positions) subtract_sub_block(mgr, regions[p], totals);
  fill_column(grid, column, totals, available_of(blocks_without(region, available, column, positions)), mode);
}

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_partial_reconfiguration_utilization_table_fractional(
    std::string const& table_name, std::vector<REGION_UTILIZATION_ARGS> const& regions, bool placed,
    bool atoms_are_nodes, CUT_RPT_REPORT_MODE mode) {
  if (!m_atom_netlist) return nullptr;
  if (!(m_cap != nullptr)) KINTERNAL_ERROR("m_cap != nullptr");
  CUT_HIERARCHY_RESOURCE_MANAGER manager(atoms_are_nodes);
  manager.initialize(*m_cap);
  populate_hierarchy_resource_manager(manager, m_facade->get_device_family(), placed, m_atom_netlist);
  return print_partial_reconfiguration_utilization_to_table(&manager, table_name, regions, mode);
}

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::print_partial_reconfiguration_utilization_to_table(
    CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, std::string const& table_name,
    std::vector<REGION_UTILIZATION_ARGS> const& input_regions, CUT_RPT_REPORT_MODE mode) {
  RDB_TABLE_OBJECT* table = rdb_create_table(table_name);
  if (!table) return nullptr;
  table->set_uneven_rows(true);
  std::vector<REGION> const regions = known_roots_only(mgr, input_regions);
  add_heading_rows(table, input_regions);

  CUT_PARTITION_SUB_BLOCKS sub_blocks;
  CUT_PARTITION_COUNTERS counters;
  CUT_PARTITION_ROWS rows = make_statistics_rows();
  generate_partition_statistics(regions, sub_blocks, counters);
  collect_partition_statistics(regions, sub_blocks, counters, rows);
  add_rows_of(table, rows, {"bp_row", "iport_row", "oport_row"});
  add_blank_row(table);

  int const columns = static_cast<int>(regions.size());
  int const shown = static_cast<int>(shown_types().size());
  KTL_2D_ARRAY<int> const available = get_dev_elements_available_for_regions(regions, utilization_element_filter());
  add_section_heading(table, "Include Partial Reconfigurable Sub-blocks", regions.size());
  STRING_GRID include(shown, columns, "");
  for (int c = 0; c < columns; ++c) generate_resource_usage(mgr, regions[c], include, c, mode, available.begin_row(c));
  add_resource_rows(table, include, mode, RDB_BBIC_REPORT_SECTION_NOT_SHOWN);
  add_rows_of(table, rows,
              {"preserv_all_include_row", "preserv_ff_include_row", "preserv_comb_include_row",
               "preserv_m20k_include_row", "preserv_lutram_include_row", "preserv_dsp_include_row"});
  add_blank_row(table);

  add_section_heading(table, "Exclude Partial Reconfigurable Sub-blocks", regions.size());
  STRING_GRID exclude(shown, columns, "");
  for (int c = 0; c < columns; ++c)
    generate_resource_usage_exclude_PR_sub_block(mgr, regions, regions[c], sub_blocks, exclude, c, mode, available);
  add_resource_rows(table, exclude, mode, "--Resource count not available due to fast preservation");
  add_rows_of(table, rows,
              {"preserv_all_exclude_row", "preserv_ff_exclude_row", "preserv_comb_exclude_row",
               "preserv_m20k_exclude_row", "preserv_lutram_exclude_row", "preserv_dsp_exclude_row"});
  return table;
}
