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

// ---------------------------------------------------------------- the classic table's accounting

#include <ctime>
#include <list>
#include <optional>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "cut_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_namespace.h"
#include "msg_helpers_sys.h"

namespace {

using RESOURCE_TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;

constexpr char k_separator = '|';

// The position of the own level's "|" of a name; npos for a name without levels.
std::size_t own_level_end(std::string_view name) {
  std::size_t const last = name.rfind(k_separator);
  return last == std::string_view::npos || last == 0 ? std::string_view::npos : last;
}

// The levels of a name that another one shares: the "|"s after the first character
// inside the texts' common beginning.
std::size_t shared_levels(std::string_view name, std::string_view other) {
  std::size_t const common =
      static_cast<std::size_t>(std::mismatch(name.begin(), name.begin() + std::min(name.size(), other.size()),
                                             other.begin())
                                   .first -
                               name.begin());
  if (common < 2) return 0;
  return static_cast<std::size_t>(std::count(name.begin() + 1, name.begin() + common, k_separator));
}

// Charges the levels of the name past the first `skipped`.
void charge_levels_after(std::string_view name, std::size_t skipped, CUT_RESOURCE_USAGE_MAP& usage_map,
                         CUT_RESOURCE_AMOUNTS const& amounts) {
  std::size_t const own = own_level_end(name);
  CUT_USAGE_UPDATE_HELPER helper;
  std::size_t level = 0;
  for (std::size_t p = name.find(k_separator, 1); p != std::string_view::npos; p = name.find(k_separator, p + 1))
    if (++level > skipped) helper.update_resource_usage(&usage_map, amounts, name.substr(0, p + 1), p == own);
}

void charge_unshared_levels(std::string const& name, std::initializer_list<std::string const*> others,
                            CUT_RESOURCE_USAGE_MAP& usage_map, CUT_RESOURCE_AMOUNTS const& amounts) {
  std::size_t deepest_shared = 0;
  for (std::string const* other : others) deepest_shared = std::max(deepest_shared, shared_levels(name, *other));
  charge_levels_after(name, deepest_shared, usage_map, amounts);
}

// The name cut after its last "|"; "" for a name without one.
std::string entity_path_of(std::string_view name) {
  std::size_t const last = name.rfind(k_separator);
  return last == std::string_view::npos ? std::string() : std::string(name.substr(0, last + 1));
}

// The atom's full name as the classic table keys it: its hierarchy path, with "||" in
// front when the path does not begin with "|". False for an atom without an instance name.
bool classic_full_name(CDB_ATOM_NODE const* atom, std::string& name) {
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  if (!iname) return false;
  iname->get_short_hpath(&name, HDB_HPATH_FORMAT_FULL);
  if (!name.starts_with(k_separator)) name.insert(0, "||");
  return true;
}

std::string location_key(int x, int y, int sub_location) {
  std::string key;
  CUT_RPT_UTILITY::cut_create_key_string_from_location(x, y, sub_location, key);
  return key;
}

// A placed atom's device place: its X and Y, its sub-location (the coordinate the device
// names) and its fragment field.
struct CLASSIC_PLACE {
  int x;
  int y;
  int sub_location;
  int fragment;
  std::string key;
};

bool place_of(CDB_ATOM_NODE const* atom, DYGR_DIE_INFO const* die, DEV_BASIC_INFO const* basic_info,
              CLASSIC_PLACE& place) {
  if (!basic_info->is_valid_int_enum(DEV_BASIC_INT_SUB_LOCATION_COORDINATE)) return false;
  int const coordinate = basic_info->get_int_data(DEV_BASIC_INT_SUB_LOCATION_COORDINATE);
  if (coordinate < 0 || coordinate >= DEV_LOCATION_MAX) return false;
  DEV_LOCATION const location = die->get_site_location(static_cast<DEV_ELEMENT_ENUM>(atom->get_location_element()),
                                                       static_cast<unsigned>(atom->get_location_index()));
  if (!location.is_valid()) return false;  // a place the die does not have
  place.x = static_cast<int>(location[DEV_LOCATION_X]);
  place.y = static_cast<int>(location[DEV_LOCATION_Y]);
  place.sub_location = static_cast<int>(location[static_cast<DEV_LOCATION_ENUM>(coordinate)]);
  place.fragment = static_cast<int>(location[DEV_LOCATION_FRAGMENT]);
  place.key = location_key(place.x, place.y, place.sub_location);
  return true;
}

bool is_placed(CDB_ATOM_NODE const* atom) { return atom->get_location_index() != -1; }

bool is_virtual_io(CDB_ATOM_NODE const* atom) { return atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO); }

// An LCELL the logic counts take in: no wire, or one the user made or inserted.
bool is_counted_lcell(CDB_ATOM_NODE const* atom) {
  return atom->is_lcell_comb() &&
         (!CUT_RPT_UTILITY::atom_is_a_wire_lut(atom, false) || atom->is_user_lcell() || atom->is_user_inserted());
}

bool takes_alut_or_alm(CDB_ATOM_NODE const* atom) {
  return !is_virtual_io(atom) && (is_counted_lcell(atom) || CUT_RPT_UTILITY::atom_is_lab_ff(atom) ||
                                  atom->is_lutram() || CUT_RPT_UTILITY::atom_is_lut_ff(atom));
}

bool takes_logic_cell(CDB_ATOM_NODE const* atom) {
  return !is_virtual_io(atom) && (is_counted_lcell(atom) || CUT_RPT_UTILITY::atom_is_lab_ff(atom));
}

unsigned address_width_of(CDB_ATOM_NODE const* atom) {
  CGA_INTERFACE const* iface = cga_current_interface();
  if (!(iface != NULL)) KINTERNAL_ERROR("iface != NULL");
  unsigned width = 0;
  iface->get_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, &width);
  return width;
}

// The other place of an ALUT pair by the sub-location's remainder by 4.
constexpr int k_alut_partner_step[] = {+1, -1, +1, -1};

int alut_partner(int sub_location) {
  int const remainder = sub_location % 4;
  return sub_location + (remainder >= 0 ? k_alut_partner_step[remainder] : -1);
}

int lcell_partner(int sub_location) { return sub_location % 2 == 0 ? sub_location + 1 : sub_location - 1; }

// Records the atom's place; the first occupant of the pair charges its whole chain, the
// second the levels the first does not share.
void charge_pair(std::string const& full_name, CLASSIC_PLACE const& place, int partner_sub_location,
                 CUT_LOCATION_MAP& location_map, CUT_RESOURCE_USAGE_MAP& usage_map,
                 CUT_RESOURCE_AMOUNTS const& amounts) {
  auto const partner = location_map.find(location_key(place.x, place.y, partner_sub_location));
  if (partner == location_map.end()) {
    cut_insert_entity_into_resource_counting_map(full_name, place.key, location_map, usage_map, amounts, true);
    return;
  }
  location_map.emplace(place.key, entity_path_of(full_name));
  cut_update_resource_counting_map(full_name, partner->second, usage_map, amounts);
}

CUT_RESOURCE_AMOUNTS amounts_of(RESOURCE_TYPES type) { return {{type, 1.0f}}; }

// The place and full name of an atom a pair rule charges; false for one it skips.
bool pair_rule_applies(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die, DEV_BASIC_INFO const* basic_info,
                       bool (*takes)(CDB_ATOM_NODE const*), CLASSIC_PLACE& place, std::string& full_name) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!takes(atom) || !is_placed(atom) || !die) return false;
  if (!(basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
  return classic_full_name(atom, full_name) && place_of(atom, die, basic_info, place);
}

// The other two places of a four-place group: after a place at a multiple of 4, before
// one at remainder 2; none for the others.
bool other_pair_of(int sub_location, int& first, int& second) {
  if ((sub_location & 3) == 0) {
    first = sub_location + 2;
    second = sub_location + 3;
    return true;
  }
  if (sub_location >= 0 && sub_location % 4 == 2) {
    first = sub_location - 2;
    second = sub_location - 1;
    return true;
  }
  return false;
}

bool is_recorded(CUT_LOCATION_MAP const& location_map, CLASSIC_PLACE const& place, int sub_location) {
  return location_map.count(location_key(place.x, place.y, sub_location)) != 0;
}

// One partial-logic list: each placed atom with an instance name that `charged` accepts
// at its place charges its entity's chain.
template <class CHARGED>
void charge_partial_logic(std::list<CDB_ATOM_NODE*> const& atoms, DYGR_DIE_INFO const* die,
                          DEV_BASIC_INFO const* basic_info, CUT_LOCATION_MAP& location_map,
                          CUT_RESOURCE_USAGE_MAP& usage_map, RESOURCE_TYPES type, CHARGED const& charged) {
  CUT_RESOURCE_AMOUNTS const amounts = amounts_of(type);
  std::string full_name;
  CLASSIC_PLACE place;
  for (CDB_ATOM_NODE* atom : atoms) {
    if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
    if (!is_placed(atom) || !die) continue;
    if (!(basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
    if (!classic_full_name(atom, full_name) || !place_of(atom, die, basic_info, place)) continue;
    if (charged(place))
      cut_insert_entity_into_resource_counting_map(full_name, std::string(), location_map, usage_map, amounts, false);
  }
}

// The types the pairs of a LUT place and its register place make: the LUT place alone,
// the register place alone, both taken.
struct PAIR_TYPES {
  RESOURCE_TYPES lut_alone;
  RESOURCE_TYPES register_alone;
  RESOURCE_TYPES both;
};
constexpr PAIR_TYPES k_veltronaii_pair_types{CUT_RESOURCE_USAGE::CUT_COMB_NO_REG_PAIRS,
                                             CUT_RESOURCE_USAGE::CUT_REG_ONLY_PAIRS,
                                             CUT_RESOURCE_USAGE::CUT_COMB_WITH_REG_PAIRS};
constexpr PAIR_TYPES k_ombriskii_pair_types{CUT_RESOURCE_USAGE::CUT_LUT_ONLY_LCS, CUT_RESOURCE_USAGE::CUT_REG_ONLY_LCS,
                                            CUT_RESOURCE_USAGE::CUT_LUT_REG_LCS};

// Both halves taken charge the entities of either half once: the LUT half its whole
// chain, the register half the levels the LUT half does not share.
void charge_recorded_pairs(CUT_LOCATION_MAP const& location_map, CUT_RESOURCE_USAGE_MAP& usage_map,
                           RESOURCE_TYPES type, DEV_BASIC_INFO const* basic_info, PAIR_TYPES const& types) {
  if (type != types.lut_alone && type != types.register_alone && type != types.both) return;
  if (!location_map.empty() && !(basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
  CUT_RESOURCE_AMOUNTS const amounts = amounts_of(type);
  CUT_LOCATION_MAP unused;
  for (auto const& [key, entity] : location_map) {
    int x = 0, y = 0, sub_location = 0;
    CUT_RPT_UTILITY::cut_get_location_from_key_string(key, x, y, sub_location);
    bool const lut_half = sub_location % 2 == 0;
    auto const partner = location_map.find(location_key(x, y, lut_half ? sub_location + 1 : sub_location - 1));
    bool const paired = partner != location_map.end();
    RESOURCE_TYPES const made = paired ? types.both : lut_half ? types.lut_alone : types.register_alone;
    if (made != type) continue;
    if (paired && !lut_half)
      cut_update_resource_counting_map(entity, partner->second, usage_map, amounts);
    else
      cut_insert_entity_into_resource_counting_map(entity, std::string(), unused, usage_map, amounts, false);
  }
}

}  // namespace

void CUT_USAGE_UPDATE_HELPER::update_resource_usage(CUT_RESOURCE_USAGE_MAP* resource_cntr,
                                                    CUT_RESOURCE_AMOUNTS const& amounts, std::string_view key,
                                                    bool is_own) {
  m_iter = resource_cntr->lower_bound(key);
  m_is_new = m_iter == resource_cntr->end() || m_iter->first != key;
  if (m_is_new) m_iter = resource_cntr->emplace_hint(m_iter, std::string(key), m_initial);
  if (!(m_iter != resource_cntr->end())) KINTERNAL_ERROR("m_iter != resource_cntr->end()");
  m_record = &m_iter->second;
  if (is_own)
    for (auto const& [type, amount] : amounts) m_record->m_self_usage[type] += amount;
  for (auto const& [type, amount] : amounts) m_record->m_total_usage[type] += amount;
}

void cut_insert_entity_into_resource_counting_map(std::string_view name, std::string const& location_key,
                                                  CUT_LOCATION_MAP& location_map, CUT_RESOURCE_USAGE_MAP& usage_map,
                                                  CUT_RESOURCE_AMOUNTS const& amounts, bool record_location) {
  if (record_location) location_map.emplace(location_key, entity_path_of(name));
  charge_levels_after(name, 0, usage_map, amounts);
}

void cut_update_resource_counting_map(std::string const& name, std::string const& other,
                                      CUT_RESOURCE_USAGE_MAP& usage_map, CUT_RESOURCE_AMOUNTS amounts) {
  charge_unshared_levels(name, {&other}, usage_map, amounts);
}

void cut_update_alm_resource_counting_map(std::string const& name, std::string const& other1,
                                          std::string const& other2, std::string const& other3,
                                          CUT_RESOURCE_USAGE_MAP& usage_map, CUT_RESOURCE_AMOUNTS amounts) {
  charge_unshared_levels(name, {&other1, &other2, &other3}, usage_map, amounts);
}

void cut_update_alm_resource_counting_map_vv(std::string const& name, std::string const& other1,
                                             std::string const& other2, std::string const& other3,
                                             std::string const& other4, std::string const& other5,
                                             CUT_RESOURCE_USAGE_MAP& usage_map, CUT_RESOURCE_AMOUNTS amounts) {
  charge_unshared_levels(name, {&other1, &other2, &other3, &other4, &other5}, usage_map, amounts);
}

void cut_update_entity_ram_slices_usage(std::string const& name, CUT_RESOURCE_USAGE_MAP& usage_map,
                                        CUT_RESOURCE_AMOUNTS const& amounts) {
  if (name.starts_with(k_separator)) {
    charge_levels_after(name, 0, usage_map, amounts);
    return;
  }
  std::string prefixed("||");
  prefixed.append(name);
  charge_levels_after(prefixed, 0, usage_map, amounts);
}

CUT_LOCATION_MAP::const_iterator cut_find_location_string(DEV_LOCATION const& location, int sub_location,
                                                         CUT_LOCATION_MAP const& location_map) {
  return location_map.find(location_key(static_cast<int>(location[DEV_LOCATION_X]),
                                        static_cast<int>(location[DEV_LOCATION_Y]), sub_location));
}

void cut_fill_in_the_half_alut_usage_for_veltronaii(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die,
                                                    DEV_BASIC_INFO const* basic_info, CUT_LOCATION_MAP& location_map,
                                                    CUT_RESOURCE_USAGE_MAP& usage_map) {
  CLASSIC_PLACE place;
  std::string full_name;
  if (!pair_rule_applies(atom, die, basic_info, takes_alut_or_alm, place, full_name)) return;
  charge_pair(full_name, place, alut_partner(place.sub_location), location_map, usage_map,
              amounts_of(CUT_RESOURCE_USAGE::CUT_ALUTS));
  // A LUT-RAM of more than 32 addresses takes the pair after its own as well.
  if (place.sub_location % 4 == 0 && atom->is_lutram() && address_width_of(atom) > 5)
    location_map.emplace(location_key(place.x, place.y, place.fragment + 2), std::string());
}

void cut_fill_in_the_alm_usage_for_veltronav(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die,
                                             DEV_BASIC_INFO const* basic_info, CUT_LOCATION_MAP& location_map,
                                             CUT_RESOURCE_USAGE_MAP& usage_map) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!takes_alut_or_alm(atom) || !is_placed(atom) || !die || !basic_info) return;
  CLASSIC_PLACE place;
  std::string full_name;
  if (!classic_full_name(atom, full_name) || !place_of(atom, die, basic_info, place)) return;
  int const remainder = place.sub_location % 6;
  int const slot = remainder >= 0 && remainder <= 4 ? remainder : 5;
  static std::string const empty;
  std::string const* others[5];
  for (int i = 0, n = 0; i < 6; ++i) {
    if (i == slot) continue;
    auto const entry = location_map.find(location_key(place.x, place.y, place.sub_location - slot + i));
    others[n++] = entry == location_map.end() ? &empty : &entry->second;
  }
  cut_update_alm_resource_counting_map_vv(full_name, *others[0], *others[1], *others[2], *others[3], *others[4],
                                          usage_map, amounts_of(CUT_RESOURCE_USAGE::CUT_ALMS));
}

void cut_fill_in_the_lcell_usage_for_ombriskii(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die,
                                               DEV_BASIC_INFO const* basic_info, CUT_LOCATION_MAP& location_map,
                                               CUT_RESOURCE_USAGE_MAP& usage_map) {
  CLASSIC_PLACE place;
  std::string full_name;
  if (!pair_rule_applies(atom, die, basic_info, takes_logic_cell, place, full_name)) return;
  charge_pair(full_name, place, lcell_partner(place.sub_location), location_map, usage_map,
              amounts_of(CUT_RESOURCE_USAGE::CUT_LCELLS));
}

void cut_fill_in_the_partial_logic_used_for_veltronaii(std::list<CDB_ATOM_NODE*> const& six_input_lcells,
                                                       std::list<CDB_ATOM_NODE*> const& seven_input_lcells,
                                                       std::list<CDB_ATOM_NODE*> const& lut_ffs,
                                                       DYGR_DIE_INFO const* die, DEV_BASIC_INFO const* basic_info,
                                                       CUT_LOCATION_MAP& location_map,
                                                       CUT_RESOURCE_USAGE_MAP& usage_map) {
  auto const other_pair_free = [&location_map](CLASSIC_PLACE const& place) {
    int first = 0, second = 0;
    return other_pair_of(place.sub_location, first, second) && !is_recorded(location_map, place, first) &&
           !is_recorded(location_map, place, second);
  };
  auto const lut_place_taken = [&location_map](CLASSIC_PLACE const& place) {
    return place.sub_location >= 0 && place.sub_location % 4 == 2 &&
           is_recorded(location_map, place, place.sub_location - 2);
  };
  charge_partial_logic(six_input_lcells, die, basic_info, location_map, usage_map, CUT_RESOURCE_USAGE::CUT_6_INPUTS,
                       other_pair_free);
  charge_partial_logic(seven_input_lcells, die, basic_info, location_map, usage_map,
                       CUT_RESOURCE_USAGE::CUT_7_INPUTS, other_pair_free);
  charge_partial_logic(lut_ffs, die, basic_info, location_map, usage_map,
                       CUT_RESOURCE_USAGE::CUT_UNAVAILABLE_LUT_REG_ALUTS, lut_place_taken);
}

void cut_fill_in_the_partial_alut_used_for_veltronaii(CUT_LOCATION_MAP const& location_map,
                                                      CUT_RESOURCE_USAGE_MAP& usage_map, RESOURCE_TYPES type,
                                                      DEV_BASIC_INFO const* basic_info) {
  charge_recorded_pairs(location_map, usage_map, type, basic_info, k_veltronaii_pair_types);
}

void cut_fill_in_the_partial_logic_used_for_ombriskii(CUT_LOCATION_MAP const& location_map,
                                                      CUT_RESOURCE_USAGE_MAP& usage_map, RESOURCE_TYPES type,
                                                      DEV_BASIC_INFO const* basic_info) {
  charge_recorded_pairs(location_map, usage_map, type, basic_info, k_ombriskii_pair_types);
}

void cut_fill_in_the_packed_lcell_usage_for_veltrona(CDB_ATOM_NODE* atom, CUT_RESOURCE_USAGE_MAP&) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  static_cast<void>(is_virtual_io(atom));
}

// ---------------------------------------------------------------- the classic table

namespace {

char const k_classic_not_ascii_note[] =
    "This panel is turned off to save disk space, but can still be viewed in GUI. \n"
    "To view it here, please add \"set_global_assignment -name REPORT_ENTITY_UTILIZATION_TO_ASCII_VANTOR ON\" in KSF "
    "and rerun synthesis.";
char const k_classic_footer[] =
    "Note: For table entries with two numbers listed, the numbers in parentheses indicate the number of resources of "
    "the given type used by the specific entity alone. The numbers listed outside of parentheses indicate the total "
    "resources of the given type used by the specific entity and all of its sub-entities in the hierarchy.";

long whole_seconds_now() { return static_cast<long>(std::time(nullptr)); }

template <class... ARGS>
void classic_debug_line(char const* format, ARGS... args) {
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf(format, args...).c_str());
}

// Whole seconds since the last lap.
class SECONDS_LAP {
 public:
  long lap() {
    long const now = whole_seconds_now();
    long const spent = now - m_last;
    m_last = now;
    return spent;
  }

 private:
  long m_last = whole_seconds_now();
};

// The device the table counts on: the current one, else a typical one of the family
// made for the call, destroyed with the object (or before, by destroy).
class CLASSIC_TABLE_DEVICE {
 public:
  explicit CLASSIC_TABLE_DEVICE(DEV_FAMILY_ENUM family) : m_device(DMGR_UTILITY::get_current_device()) {
    if (!m_device && DMGR_UTILITY::create_typical_device(family)) {
      m_device = DMGR_UTILITY::get_current_device();
      m_created = m_device != nullptr;
    }
    if (!m_device) return;
    m_basic_info = m_device->get_basic_info();
    if (!(m_basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
    m_die = m_device->get_die_info();
  }
  ~CLASSIC_TABLE_DEVICE() { destroy(); }
  CLASSIC_TABLE_DEVICE(CLASSIC_TABLE_DEVICE const&) = delete;
  CLASSIC_TABLE_DEVICE& operator=(CLASSIC_TABLE_DEVICE const&) = delete;

  DEV_DEVICE* device() const { return m_device; }
  DEV_BASIC_INFO* basic_info() const { return m_basic_info; }
  DYGR_DIE_INFO const* die() const { return m_die; }
  void destroy() {
    if (m_created) DMGR_UTILITY::destroy_device();
    m_created = false;
  }

 private:
  DEV_DEVICE* m_device;
  DEV_BASIC_INFO* m_basic_info = nullptr;
  DYGR_DIE_INFO const* m_die = nullptr;
  bool m_created = false;
};

// The atoms the charges after the walk take, in netlist order.
struct CLASSIC_ATOM_LISTS {
  std::list<CDB_ATOM_NODE*> six_input_lcells;
  std::list<CDB_ATOM_NODE*> seven_input_lcells;
  std::list<CDB_ATOM_NODE*> lut_ffs;
  std::list<CDB_ATOM_NODE*> rams;

  void sort_in(CDB_ATOM_NODE* atom) {
    if (is_counted_lcell(atom) && !is_virtual_io(atom)) {
      int const inputs = CUT_RPT_UTILITY::count_num_data_inputs(atom);
      if (inputs == 6) six_input_lcells.push_back(atom);
      if (inputs == 7) seven_input_lcells.push_back(atom);
    }
    if (CUT_RPT_UTILITY::atom_is_lut_ff(atom)) lut_ffs.push_back(atom);
    if (atom->is_ram()) rams.push_back(atom);
  }
};

// Adds every column but the maximum depth, which keeps the greater value.
void add_keeping_max_depth(CUT_RESOURCE_USAGE& into, CUT_RESOURCE_USAGE const& usage) {
  for (int type = 0; type < CUT_RESOURCE_USAGE::CUT_MAX_DEPTH; ++type) into[type] += usage[type];
  into[CUT_RESOURCE_USAGE::CUT_MAX_DEPTH] =
      std::max(into[CUT_RESOURCE_USAGE::CUT_MAX_DEPTH], usage[CUT_RESOURCE_USAGE::CUT_MAX_DEPTH]);
}

// The atom's own usage to every level of its full name.
void charge_atom_usage(std::string_view name, CUT_RESOURCE_USAGE const& usage, CUT_RESOURCE_USAGE_MAP& usage_map) {
  std::size_t const own = own_level_end(name);
  for (std::size_t p = name.find(k_separator, 1); p != std::string_view::npos; p = name.find(k_separator, p + 1)) {
    std::string_view const key = name.substr(0, p + 1);
    auto entry = usage_map.lower_bound(key);
    if (entry == usage_map.end() || entry->first != key) {
      usage_map.emplace_hint(entry, std::string(key),
                             CUT_RESOURCE_USAGE_STRUCT{p == own ? usage : CUT_RESOURCE_USAGE(), usage});
      continue;
    }
    add_keeping_max_depth(entry->second.m_total_usage, usage);
    if (p == own) add_keeping_max_depth(entry->second.m_self_usage, usage);
  }
}

// Seconds spent in the timed steps of the walk, summed over the atoms.
struct WALK_SECONDS {
  long alut = 0;
  long alm = 0;
  long atom = 0;
  long parent = 0;
};

// Times the step only when the debug line that reports it is written.
template <class STEP>
void timed(bool timing, long& seconds, STEP const& step) {
  if (!timing) return step();
  long const start = whole_seconds_now();
  step();
  seconds += whole_seconds_now() - start;
}

void charge_rams_slices(std::list<CDB_ATOM_NODE*> const& rams, DEV_FAMILY_ENUM family,
                        CUT_RESOURCE_USAGE_MAP& usage_map) {
  CUT_RAM_SLICE_CHARGES slices;
  cut_prepare_ram_slices_usage(rams, slices, family);
  for (auto const& [iname, amounts] : slices)
    if (iname) cut_update_entity_ram_slices_usage(iname->get_hierarchy_path(), usage_map, amounts);
}

bool all_rams_placed(std::list<CDB_ATOM_NODE*> const& rams) {
  return std::all_of(rams.begin(), rams.end(), [](CDB_ATOM_NODE const* ram) {
    return ram->get_location_element() != 0 && ram->get_location_index() != -1;
  });
}

void add_classic_heading(RDB_TABLE_OBJECT* table) {
  std::vector<std::string> texts{RDB_COMPILATION_HIERARCHY_NODE};
  for (int type = 0; type < CUT_RESOURCE_USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++type)
    if (CUT_RESOURCE_USAGE::get_is_used(type)) texts.emplace_back(CUT_RESOURCE_USAGE::m_usage_and_names_array[type].name);
  texts.insert(texts.end(), {RDB_FULL_HIERARCHY_NAME, RDB_ENTITY_NAME, RDB_LIBRARY_NAME});
  table->add_row(rdb_create_row(texts));
}

// The path a key shows: without the "||" in front of a longer key, and without its
// closing "|"; "||" shows "|".
std::string path_of_key(std::string_view key) {
  if (key.size() > 2 && key.starts_with("||")) key.remove_prefix(2);
  key.remove_suffix(1);
  return std::string(key);
}

// The walk of step 5: the location rules, the lists, and each atom's own usage to every
// level of its name.
struct CLASSIC_WALK {
  CDB_ATOM_NETLIST* netlist;
  bool preserved;
  bool count_pins;
  CLASSIC_TABLE_DEVICE const& device;
  CUT_UTIL& util;
};

void charge_classic_atoms(CLASSIC_WALK const& walk, CUT_RESOURCE_USAGE_MAP& usage_map, CUT_LOCATION_MAP& location_map,
                          CLASSIC_ATOM_LISTS& lists, SECONDS_LAP& seconds) {
  bool const timing = msg_vdebug_is_enabled(2);
  DYGR_DIE_INFO const* die = walk.device.die();
  DEV_BASIC_INFO* basic_info = walk.device.basic_info();
  WALK_SECONDS spent;
  CUT_RESOURCE_USAGE usage;
  std::vector<unsigned> ram_locations;
  int unread = 0;
  std::string name;
  for (CDB_ATOM_NODE* atom : walk.netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
    timed(timing, spent.alut, [&] {
      cut_fill_in_the_half_alut_usage_for_veltronaii(atom, die, basic_info, location_map, usage_map);
    });
    timed(timing, spent.alm,
          [&] { cut_fill_in_the_alm_usage_for_veltronav(atom, die, basic_info, location_map, usage_map); });
    lists.sort_in(atom);
    timed(timing, spent.atom, [&] {
      cut_fill_in_the_usage_for_atom(atom, &usage, walk.device.device(), basic_info, &walk.util, &ram_locations,
                                     walk.preserved, walk.count_pins, &unread);
    });
    timed(timing, spent.parent, [&] {
      if (classic_full_name(atom, name)) charge_atom_usage(name, usage, usage_map);
    });
  }
  classic_debug_line("Spent %ld seconds looping\n\t%ld alut\n\t%ld alm\n\t %ld atom\n\t %ld parent", seconds.lap(),
                     spent.alut, spent.alm, spent.atom, spent.parent);
}

// With several units of the name and no library, the one whose file name holds the
// instance's unit name, else the one the search gives.
HDB_DESIGN_UNIT const* find_classic_unit(HDB_NAMESPACE const& ns, std::string const& entity,
                                         std::string const& unit_name, std::string const& library) {
  if (!library.empty()) return ns.find_entity(entity, false, library.c_str(), nullptr);
  std::vector<HDB_DESIGN_UNIT const*> candidates;
  HDB_DESIGN_UNIT const* found = ns.find_entity(entity, false, nullptr, &candidates);
  if (candidates.size() == 1) return candidates.front();
  for (HDB_DESIGN_UNIT const* candidate : candidates)
    if (candidate->get_file() && candidate->get_file()->get_unmodified_filename().find(unit_name) != std::string::npos)
      return candidate;
  return found;
}

RDB_TABLE_ELEMENT* classic_entity_cell(HDB_NAMESPACE const& ns, HDB_INSTANCE_NAME const* instance,
                                       std::string const& library) {
  HDB_SOURCE_COMPONENT const* component = instance ? instance->get_source_component() : nullptr;
  if (!component) return new RDB_TABLE_STRING_ELEMENT("N/A");
  std::string const& entity = component->get_name();
  HDB_DESIGN_UNIT const* unit = find_classic_unit(ns, entity, instance->get_unit_name_str(), library);
  if (unit)
    if (std::optional<MSG_TEXT_LOCATION_SCHEMA> location = unit->get_location())
      return new RDB_TABLE_LOCATION_SCHEMA_ELEMENT(entity, std::move(*location));
  return new RDB_TABLE_STRING_ELEMENT(entity);
}

// One row per entity in key order, each entity followed by its sub-entities; true when
// a cell showed two numbers.
bool add_classic_rows(RDB_TABLE_OBJECT* table, HDB_NAMESPACE& ns, CUT_RESOURCE_USAGE_MAP const& usage_map,
                      bool rams_placed) {
  bool two_number_cells = false;
  bool first_row = true;
  std::vector<std::string> cells;
  for (auto const& [key, usage] : usage_map) {
    std::string const path = path_of_key(key);
    HDB_INSTANCE_NAME const* instance = ns.get_instance_name(path);
    RDB_TABLE_ELEMENT* node_cell = rdb_create_table_element_from_iname(instance);
    if (!node_cell) KINTERNAL_ERROR("iname_element");
    node_cell->set_string(cut_create_indented_name(key));
    auto* row = new RDB_TABLE_ROW{node_cell};
    cells.clear();
    cut_fill_row_with_node_data(cells, usage.m_self_usage, usage.m_total_usage, two_number_cells, rams_placed,
                                first_row, CUT_RPT_REPORT_MODE_ALMS_NEEDED);
    for (std::string const& text : cells) row->push_back(new RDB_TABLE_STRING_ELEMENT(text));
    row->push_back(new RDB_TABLE_STRING_ELEMENT(path));
    std::string const library = HDB_NAME_MGR::get_iname_library(instance);
    row->push_back(classic_entity_cell(ns, instance, library));
    row->push_back(new RDB_TABLE_STRING_ELEMENT(library.empty() ? "N/A" : library));
    table->add_row(row);
    first_row = false;
  }
  return two_number_cells;
}

// Names the table "<folder> <table>" and files it in the folder.
void file_classic_table(RDB_FOLDER_OBJECT& folder, RDB_TABLE_OBJECT* table) {
  table->set_name(BREVANT::fmt_sprintf("%s %s", folder.get_name(), table->get_name()));
  folder.add_object(table);
  std::string const path = table->get_path(true);
  classic_debug_line("the unique path : %s", path);
}

}  // namespace

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_entity_utilization_table(bool preserved, bool write_to_ascii,
                                                                    bool count_pins) {
  GEN_PROFILE_SCOPE const profile("CUT", "CUT_RPT_UTILITY::collect_entity_utilization_table", 0x7fffffff);
  if (!m_atom_netlist) return nullptr;
  if (!(m_cap != nullptr)) KINTERNAL_ERROR("m_cap != nullptr");
  SECONDS_LAP seconds;
  CLASSIC_TABLE_DEVICE device(m_facade->get_device_family());
  enable_entity_cells_for_family(m_family, m_cap->test_compile_status(4), false, count_pins, true);
  CUT_UTIL util(m_family, nullptr);
  classic_debug_line("Spent %ld seconds seting upl", seconds.lap());

  CUT_RESOURCE_USAGE_MAP usage_map;
  CUT_LOCATION_MAP location_map;
  CLASSIC_ATOM_LISTS lists;
  charge_classic_atoms({m_atom_netlist, preserved, count_pins, device, util}, usage_map, location_map, lists, seconds);
  charge_rams_slices(lists.rams, m_facade->get_device_family(), usage_map);
  cut_fill_in_the_partial_logic_used_for_veltronaii(lists.six_input_lcells, lists.seven_input_lcells, lists.lut_ffs,
                                                    device.die(), device.basic_info(), location_map, usage_map);
  for (RESOURCE_TYPES type : {CUT_RESOURCE_USAGE::CUT_COMB_NO_REG_PAIRS, CUT_RESOURCE_USAGE::CUT_REG_ONLY_PAIRS,
                              CUT_RESOURCE_USAGE::CUT_COMB_WITH_REG_PAIRS})
    cut_fill_in_the_partial_alut_used_for_veltronaii(location_map, usage_map, type, device.basic_info());
  classic_debug_line("Spent %ld seconds updating resource count", seconds.lap());

  RDB_TABLE_OBJECT* table = rdb_create_table(RDB_ENTITY_RESOURCE_UTILIZATION);
  add_classic_heading(table);
  classic_debug_line("Spent %ld seconds create_table", seconds.lap());
  bool const two_number_cells = add_classic_rows(table, *m_cap, usage_map, all_rams_placed(lists.rams));
  if (!write_to_ascii) table->set_not_ascii_writable(k_classic_not_ascii_note);
  classic_debug_line("Spent %ld seconds filling table", seconds.lap());
  if (two_number_cells) table->set_footer(k_classic_footer);
  device.destroy();
  classic_debug_line("Spent %ld seconds destroy device", seconds.lap());
  return table;
}

void CUT_RPT_UTILITY::create_synthesis_entity_utilization_table(RDB_FOLDER_OBJECT& folder, IDU_PARTITION*, bool,
                                                                bool write_to_ascii, bool count_pins) {
  if (RDB_TABLE_OBJECT* table = collect_entity_utilization_table(false, write_to_ascii, count_pins))
    file_classic_table(folder, table);
}

void CUT_RPT_UTILITY::create_preserved_synthesis_entity_utilization_table(RDB_FOLDER_OBJECT& partition_folder,
                                                                          std::string const&, bool write_to_ascii) {
  RDB_TABLE_OBJECT* object = collect_entity_utilization_table(true, write_to_ascii, true);
  if (!object) KINTERNAL_ERROR("object");
  file_classic_table(partition_folder, object);
  if (!rdb_object_exists_in_folder(&partition_folder, object->get_name()))
    KINTERNAL_ERROR("rdb_object_exists_in_folder( &partition_folder, object->get_name())");
}
