#include "cut_rpt_entity_utilization_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include <boost/iterator/filter_iterator.hpp>
#include <tbb/blocked_range.h>
#include <tbb/concurrent_queue.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_message_name.h"
#include "cut_atom_util_sys.h"
#include "cut_da_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "cut_msgs.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_entity_utilization_collectors.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "cut_rpt_entity_utilization_tables_pr.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "cut_util_sys.h"
#include "cut_vlrg_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_site_locator.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dtrait/dtrait_table.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_design_unit.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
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

namespace {
using USAGE = CUT_RESOURCE_USAGE;
constexpr unsigned k_unplaced_location = 0xFFFFFFFFu;
constexpr DEV_FAMILY_ENUM k_family_without_basic_info = static_cast<DEV_FAMILY_ENUM>(78);
constexpr DEV_FAMILY_TRAIT_ENUM k_trait_has_virtual_pins = static_cast<DEV_FAMILY_TRAIT_ENUM>(52);
constexpr int k_reserved_pin_kinds[] = {2, 4, 3, 6};
constexpr int k_cell_record_types_taking_blocks[] = {5, 9, 8};

// The current device, or a typical one of the family made for the holder's life.
class DEVICE_FOR_CALL {
 public:
  explicit DEVICE_FOR_CALL(DEV_FAMILY_ENUM family) : m_device(DMGR_UTILITY::get_current_device()) {
    if (m_device || !DMGR_UTILITY::create_typical_device(family)) return;
    m_created = true;
    m_device = DMGR_UTILITY::get_current_device();
  }
  ~DEVICE_FOR_CALL() {
    if (m_created) DMGR_UTILITY::destroy_device();
  }
  DEVICE_FOR_CALL(DEVICE_FOR_CALL const&) = delete;
  DEVICE_FOR_CALL& operator=(DEVICE_FOR_CALL const&) = delete;
  DEV_DEVICE* get() const { return m_device; }

 private:
  DEV_DEVICE* m_device;
  bool m_created = false;
};

// The collectors of one charge: F for the final placement's ALMs, G for the
// post-greedy clustering's, and the MLABs.
struct ALM_COLLECTORS {
  CUT_ALM_RESOURCE_MANAGER final_alms;
  CUT_ALM_RESOURCE_MANAGER post_greedy_alms;
  CUT_MLAB_RESOURCE_MANAGER mlabs;
  CUT_RPT_ALE_UTIL ale_util{true};
};

// The placed (final) and clustered (post-greedy) location of each atom the charge
// reads. Where both come from the clustering store and the atoms' places (no
// overuse-adjusted copy), each atom's are read as the walk comes to it, as the two
// stores would record them; otherwise the two stores are filled before the walk.
// Nothing is written once the walk starts but the registers' kinds, each by the reading
// of its own atom, so that the atoms are read on several threads.
class CHARGE_LOCATIONS {
 public:
  CHARGE_LOCATIONS(CDB_ATOM_NETLIST* netlist, DYGR_DIE_INFO const* die, bool placed)
      : m_source(source_for(die, placed)), m_die(die) {
    if (m_source != SOURCE::STORES) {
      m_kinds_follow_fragments = CUT_RPT_ATOM_LOCATIONS::do_register_kinds_follow_clustered_fragments();
      if (!placed) cut_rpt_whitespace_tracker.make_sure_all_data_is_live();
      return;
    }
    m_placed_store.emplace(netlist);
    m_clustered_store.emplace(netlist);
    fill_stores(placed);
  }

  // Reading a register's location in the clustering store brings its kind in line with
  // its fragment, as the store's load does for every register. That is done for all the
  // atoms before they are read, each register by one thread, so that no reading of one
  // atom meets a kind another thread is writing (a pad's register count reads its
  // registers' kinds; a kind moves only between the LAB and the LUT kinds, which no
  // other atom's reading tells apart).
  void align_register_kinds(std::vector<CDB_ATOM_NODE*> const& atoms) const {
    if (m_source == SOURCE::STORES) return;
    using RANGE = tbb::blocked_range<std::size_t>;
    tbb::parallel_for(RANGE(0, atoms.size()), [&](RANGE const& range) {
      for (std::size_t i = range.begin(); i != range.end(); ++i)
        if (atoms[i] && atoms[i]->is_ff()) take_clustered(atoms[i]);
    });
  }

  // One thread's reading of the locations, atom after atom in walk order. A register's
  // clustered location is read as it is visited; other atoms' are read when asked.
  class READER {
   public:
    explicit READER(CHARGE_LOCATIONS const& locations) : m_locations(locations) {
      if (locations.m_source == SOURCE::CLUSTERING_AND_PLACES) m_sites.emplace(*locations.m_die);
    }
    void visit(CDB_ATOM_NODE const* atom) {
      m_clustered_read = m_locations.m_source != SOURCE::STORES && atom->is_ff();
      if (m_clustered_read) m_clustered = m_locations.take_clustered(atom);
    }
    // The locations of the atom visited last.
    CUT_RPT_ATOM_LOCATION placed(CDB_ATOM_NODE const* atom) {
      if (m_locations.m_source == SOURCE::CLUSTERING_AND_PLACES)
        return CUT_RPT_ATOM_LOCATIONS::placed_location_of_atom(*m_sites, atom);
      if (m_locations.m_source == SOURCE::CLUSTERING) return clustered(atom);
      return stored(*m_locations.m_placed_store, atom);
    }
    CUT_RPT_ATOM_LOCATION clustered(CDB_ATOM_NODE const* atom) const {
      if (m_locations.m_source == SOURCE::STORES) return stored(*m_locations.m_clustered_store, atom);
      if (m_clustered_read) return m_clustered;
      return m_locations.take_clustered(atom);
    }

   private:
    CHARGE_LOCATIONS const& m_locations;
    // CLUSTERING_AND_PLACES: the die's sites, kept at hand as the thread locates atoms.
    std::optional<DYGR_SITE_LOCATOR> m_sites;
    bool m_clustered_read = false;
    CUT_RPT_ATOM_LOCATION m_clustered{};
  };

 private:
  // CLUSTERING: both locations are the clustering store's.
  enum class SOURCE { STORES, CLUSTERING_AND_PLACES, CLUSTERING };

  static bool clustering_stored_all_locations() {
    return CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations() &&
           CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_of_all_elements();
  }
  // The placed store needs the die (its load fails without one) and reads the
  // overuse-adjusted copy where one is made.
  static SOURCE source_for(DYGR_DIE_INFO const* die, bool placed) {
    if (!clustering_stored_all_locations()) return SOURCE::STORES;
    if (!placed) return SOURCE::CLUSTERING;
    if (!die || CUT_RPT_ATOM_LOCATIONS::is_placement_adjusted_to_reduce_overuse()) return SOURCE::STORES;
    return SOURCE::CLUSTERING_AND_PLACES;
  }
  static CUT_RPT_ATOM_LOCATION stored(CUT_RPT_ATOM_LOCATIONS const& store, CDB_ATOM_NODE const* atom) {
    CUT_RPT_ATOM_LOCATION at{0, 0, true};
    at.valid = store.get_location_of_atom_for_reporting(atom, at.cluster_id, at.sub_location);
    return at;
  }
  CUT_RPT_ATOM_LOCATION take_clustered(CDB_ATOM_NODE const* atom) const {
    return CUT_RPT_ATOM_LOCATIONS::take_clustered_location_of_atom(atom, m_kinds_follow_fragments);
  }
  void fill_stores(bool placed) {
    CUT_RPT_ATOM_LOCATIONS& clustered = *m_clustered_store;
    CUT_RPT_ATOM_LOCATIONS& placement = *m_placed_store;
    bool const from_clustering = clustering_stored_all_locations();
    if (placed) {
      if (from_clustering)
        clustered.get_locations_from_clustered_netlist();
      else
        clustered.generate_fake_locations_for_estimation(false);
      placement.get_locations_from_placed_netlist();
    } else if (from_clustering) {
      placement.get_locations_from_clustered_netlist();
      clustered.get_locations_from_clustered_netlist();
      cut_rpt_whitespace_tracker.make_sure_all_data_is_live();
    } else {
      placement.generate_fake_locations_for_estimation(false);
      clustered.generate_fake_locations_for_estimation(false);
    }
  }

  SOURCE m_source;
  DYGR_DIE_INFO const* m_die;
  bool m_kinds_follow_fragments = false;
  std::optional<CUT_RPT_ATOM_LOCATIONS> m_placed_store;
  std::optional<CUT_RPT_ATOM_LOCATIONS> m_clustered_store;
};

// One ALM fragment a counted atom takes in a clustering.
struct ALM_FRAGMENT {
  long long alm_id = 0;
  ENUM_ALM_FRAGMENT_TYPES type = ALM_FRAGMENT_A_LUT;
  bool taken = false;
};

// A counted atom's fragments in both clusterings (the post-greedy one only with the
// final one), its LUT type and, where it has a whitespace account, the whitespace the
// account charges to its entity.
struct ATOM_FRAGMENTS {
  ALM_FRAGMENT final_fragment;
  ALM_FRAGMENT post_greedy_fragment;
  ENUM_LUT_TYPES lut = LUT_TYPE_NOT_A_LUT;
  bool has_account = false;
  float recoverable = 0.0f;
  float unavailable = 0.0f;
};

// The ALM and sub-location of a location, if it is in an ALM.
ALM_FRAGMENT alm_of(CUT_RPT_ALE_UTIL const& ale_util, CUT_RPT_ATOM_LOCATION const& location, int& sub_location) {
  ALM_FRAGMENT fragment;
  fragment.taken = ale_util.get_alm_id_and_alm_sublocation_from_location(location, fragment.alm_id, sub_location);
  return fragment;
}

// A counted atom is never a routing wire: the utilisation test leaves wire LUTs out
// unless the user made them, with inverters taken as wires or not. A VLRG-marked
// register takes no fragment.
ATOM_FRAGMENTS read_alm_fragments(CUT_RPT_ALE_UTIL const& ale_util, CHARGE_LOCATIONS::READER& locations,
                                  CUT_LCELL_READING const& cell) {
  CDB_ATOM_NODE const* atom = cell.get_atom();
  ATOM_FRAGMENTS read;
  int sub_location = 0;
  read.final_fragment = alm_of(ale_util, locations.placed(atom), sub_location);
  if (!read.final_fragment.taken || CUT_ATOM_UTIL::is_vlrg_marked_reg(atom)) return {};
  ale_util.prepare_inputs_for_alm_fragment_counting(cell, sub_location, false, read.final_fragment.type, read.lut);
  read.post_greedy_fragment = alm_of(ale_util, locations.clustered(atom), sub_location);
  if (read.post_greedy_fragment.taken)
    read.post_greedy_fragment.type = ale_util.get_frag_type_from_location(sub_location);
  S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM* account = nullptr;
  if (cut_rpt_whitespace_tracker.get_whitespace_account_for_atom(atom, account) && account) {
    read.has_account = true;
    read.recoverable = 0.5f * account->regpack_recoverable;
    read.unavailable = 0.5f * (account->other_whitespace_4 + account->other_whitespace_3 + account->other_whitespace_6);
  }
  return read;
}

// As the manager adds a count to a node: a zero is not added.
void add_nonzero(CUT_RESOURCE_USAGE& usage, USAGE::RESOURCE_TYPES column, float count) {
  if (count != 0.0f) usage[column] += count;
}

// The counted atom's ALM fragments in both clusterings.
void take_alm_fragments(ALM_COLLECTORS& c, ATOM_FRAGMENTS const& read, HDB_INSTANCE_NAME const* owner) {
  if (!read.final_fragment.taken) return;
  c.final_alms.insert_alm_fragment(read.final_fragment.alm_id, read.final_fragment.type, owner, read.lut);
  if (read.post_greedy_fragment.taken)
    c.post_greedy_alms.insert_alm_fragment(read.post_greedy_fragment.alm_id, read.post_greedy_fragment.type, owner,
                                           read.lut);
}

// The whitespace of the counted atom's fragments, added to `entity` (the counts of the
// atom's entity).
void charge_whitespace(ATOM_FRAGMENTS const& read, CUT_RESOURCE_USAGE& entity) {
  if (!read.final_fragment.taken || !read.has_account) return;
  add_nonzero(entity, USAGE::CUT_ALMS_RECOVERABLE, read.recoverable);
  add_nonzero(entity, USAGE::CUT_ALMS_UNAVAILABLE, read.unavailable);
}

// The max-LUT-depth trait, its default read at most once for a walk. A walk only takes
// values off its atoms, so when no atom has one at its start every atom reads the default.
class MAX_DEPTH_TRAIT {
 public:
  // The atom's deepest LUT chain, taken off the atom: a later charge reads the default.
  float take(CDB_ATOM_NODE const* atom) const {
    if (!m_any_value) return default_depth();
    boost::optional<DTRAIT::VALUE> const value = m_traits.get_value(definition(), atom);
    if (!value) return default_depth();
    m_traits.remove_value(definition(), atom);
    return std::get<float>(*value);
  }

 private:
  static DTRAIT::DETAIL::DEFINITION definition() {
    static DTRAIT::DETAIL::DEFINITION const depth = CUT_DA_UTIL::get_max_lut_depth_trait_def();
    return depth;
  }
  float default_depth() const {
    if (!m_default) {
      boost::optional<DTRAIT::VALUE> const fallback = m_traits.get_default_value(definition());
      m_default = fallback ? std::get<float>(*fallback) : 0.0f;
    }
    return *m_default;
  }
  DTRAIT::TRAIT_TABLE& m_traits = DTRAIT::GLOBAL_TRAIT_TABLE_ACCESSOR::get();
  bool const m_any_value = m_traits.has_values(definition());
  mutable std::optional<float> m_default;
};

// What the record of an atom reads of the device, the family and the utilities, read
// once for a walk over many atoms.
class ATOM_RECORD_CONTEXT {
 public:
  ATOM_RECORD_CONTEXT(DEV_DEVICE* device, DEV_BASIC_INFO* basic_info, CUT_UTIL* util,
                      std::vector<unsigned>* ram_locations, bool skip_m_blocks, bool ports_are_pins)
      : m_device(device),
        m_cell_records(device ? device->get_fk_info() : nullptr),
        m_util(util),
        m_io(util ? util->get_cut_io() : nullptr),
        m_counts_ram_blocks(CUT_RAM_UTIL::family_uses_cut_ram_util(
            basic_info ? basic_info->get_base_family_enum() : k_family_without_basic_info)),
        m_ram_locations(ram_locations),
        m_skip_m_blocks(skip_m_blocks),
        m_ports_are_pins(ports_are_pins) {}

  // The atom's structured-ASIC building blocks; a device without cell records has none.
  int building_blocks_of(CDB_ATOM_NODE* atom) const {
    return m_cell_records ? get_num_of_hles_used(m_device, atom) : 0;
  }
  // The record's checks, in their order.
  void check_device_and_util() const {
    if (!(m_device != NULL)) KINTERNAL_ERROR("device != NULL");
    if (!(m_util != 0)) KINTERNAL_ERROR("cut_util != 0");
  }
  DEV_DEVICE const* device() const { return m_device; }
  CUT_ATOM_IO const* io() const { return m_io; }
  bool counts_ram_blocks() const { return m_counts_ram_blocks; }
  std::vector<unsigned>& ram_locations() const { return *m_ram_locations; }
  bool skip_m_blocks() const { return m_skip_m_blocks; }
  bool ports_are_pins() const { return m_ports_are_pins; }
  float take_max_depth(CDB_ATOM_NODE const* atom) const { return m_max_depth.take(atom); }
  // The DSP facade, made at the first block that asks.
  CUT_MAC_UNIFIED_UTIL const& dsp_facade() const {
    if (!m_dsp_facade) m_dsp_facade.emplace(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{});
    return *m_dsp_facade;
  }

 private:
  DEV_DEVICE* m_device;
  DEV_FK_INFO const* m_cell_records;
  CUT_UTIL* m_util;
  CUT_ATOM_IO const* m_io;
  bool m_counts_ram_blocks;
  std::vector<unsigned>* m_ram_locations;
  bool m_skip_m_blocks;
  bool m_ports_are_pins;
  MAX_DEPTH_TRAIT m_max_depth;
  mutable std::optional<CUT_MAC_UNIFIED_UTIL> m_dsp_facade;
};

// Some term is used as a carry input or output; the terms are read off the slot run.
bool is_carry_chain_lc(CDB_ATOM_NODE const* atom) {
  bool carry = false;
  atom->for_each_iterm_slot([&carry](unsigned, CDB_ATOM_ITERM const* iterm) {
    DB_INPUT_PORT_TYPE const use = iterm->get_any_usage_as();
    carry = carry || use == DB_CARRY_IN || use == DB_IPORT_107 || use == DB_IPORT_108;
  });
  if (carry) return true;
  atom->for_each_oterm_slot([&carry](unsigned, CDB_ATOM_OTERM const* oterm) {
    DB_OUTPUT_PORT_TYPE const use = oterm->get_any_usage_as();
    carry = carry || use == DB_CARRY_OUT || use == DB_OPORT_44 || use == DB_OPORT_45;
  });
  return carry;
}

bool is_reserved_pin(CUT_ATOM_IO const& io, CDB_ATOM_NODE const* atom) {
  for (int const kind : k_reserved_pin_kinds)
    if (io.is_reserved_as(atom, kind)) return true;
  return false;
}

// A pin counts one unless it is reserved; without the I/O utility none is taken as reserved.
float pin_count(CDB_ATOM_NODE const* atom, CUT_ATOM_IO const* io, bool reserved) {
  if (!io)
    msg_vdebug_impl(2, "No I/O utility: the reserved-pin check of %s is skipped",
                    atom->get_instance_name()->get_hierarchy_path().c_str());
  return reserved ? 0.0f : 1.0f;
}

// The block a RAM atom sits in; all ones for none.
unsigned ram_block_location(DEV_DEVICE const* device, CDB_ATOM_NODE const* atom) {
  int const element = atom->get_location_element();
  if (element == DEV_ELEMENT_PER_PORT_EAB) return CUT_RAM_UTIL::get_ram_uid_location(device, atom);
  if (element == DEV_ELEMENT_INVALID) return k_unplaced_location;
  return static_cast<unsigned>(atom->get_location_index());
}

// Whether the block is counted now: placed and not met before. The list is kept sorted.
bool is_new_ram_block(unsigned location, std::vector<unsigned>& ram_locations) {
  if (location == k_unplaced_location) return false;
  auto const at = std::lower_bound(ram_locations.begin(), ram_locations.end(), location);
  if (at != ram_locations.end() && *at == location) return false;
  ram_locations.insert(at, location);
  return true;
}

void count_ram_block(CDB_ATOM_NODE const* atom, ATOM_RECORD_CONTEXT const& context, CUT_RESOURCE_USAGE& usage) {
  std::vector<unsigned>& ram_locations = context.ram_locations();
  switch (CUT_RAM_UTIL::get_target_block_type(atom)) {
    case CDB_RAM_BLOCK_TYPE_SMALL:
      usage[USAGE::CUT_M512S] += 1.0f;
      break;
    case CDB_RAM_BLOCK_TYPE_MEDIUM:
      if (context.skip_m_blocks() || !is_new_ram_block(ram_block_location(context.device(), atom), ram_locations))
        break;
      for (int const column : {USAGE::CUT_M4KS, USAGE::CUT_M9KS, USAGE::CUT_M10KS, USAGE::CUT_M20KS})
        usage[column] += 1.0f;
      break;
    case CDB_RAM_BLOCK_TYPE_LARGE:
      if (!is_new_ram_block(ram_block_location(context.device(), atom), ram_locations)) break;
      usage[USAGE::CUT_MRAMS] += 1.0f;
      usage[USAGE::CUT_M144KS] += 1.0f;
      break;
    default:
      break;
  }
}

void count_dsp_block(CDB_ATOM_NODE const* atom, ATOM_RECORD_CONTEXT const& context, CUT_RESOURCE_USAGE& usage) {
  usage[USAGE::CUT_DSP_BLOCKS] += 1.0f;
  usage[USAGE::CUT_DSP_BLOCKS_FINAL] += 1.0f;
  if (!atom->is_mac()) return;
  if (context.dsp_facade().get_usage_estimation(atom) < 1.0) usage[USAGE::CUT_DSP_BLOCKS_RECOVERABLE] += 1.0f;
}

// A LUT-RAM of fewer than six address bits takes half an ALM, a wider one a whole.
bool is_narrow_lutram(CDB_ATOM_NODE const* atom) {
  CGA_INTERFACE const* iface = cga_current_interface();
  if (!(iface != NULL)) KINTERNAL_ERROR("iface != NULL");
  unsigned width = 0;
  iface->get_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, &width);
  return width < 6;
}

void count_lutram(CDB_ATOM_NODE const* atom, CUT_RESOURCE_USAGE& usage) {
  bool const narrow = is_narrow_lutram(atom);
  usage[USAGE::CUT_MEMORY_ALUTS] += narrow ? 1.0f : 2.0f;
  usage[USAGE::CUT_ALMS_FOR_MEMORY] += narrow ? 0.5f : 1.0f;
}

void count_logic(bool comb_counted, bool reg, CUT_RESOURCE_USAGE& usage) {
  if (comb_counted) {
    usage[USAGE::CUT_CLASSIC_COMB_ALUTS] += 1.0f;
    usage[USAGE::CUT_COMB_MACROS] += 1.0f;
  }
  if (!reg) return;
  usage[USAGE::CUT_CLASSIC_DEDICATED_LOGIC_REGS] += 1.0f;
  usage[USAGE::CUT_DEDICATED_LOGIC_REGS] += 1.0f;
  usage[USAGE::CUT_REG_MACROS] += 1.0f;
}

// The bypass setting, a parameter lookup, is read last.
bool is_counted_register(CDB_ATOM_NODE const* atom) {
  return atom->is_ff() && (CUT_RPT_UTILITY::atom_is_lab_ff(atom) || CUT_ATOM_UTIL::is_vlrg_marked_reg(atom)) &&
         !CUT_VLRG_UTIL::is_ff_bypassed(atom);
}

// Whether a LUT counts in the combinational columns: not a wire, unless the user made it.
bool counts_as_comb(CUT_LCELL_READING& cell) {
  CDB_ATOM_NODE const* atom = cell.get_atom();
  return cell.is_lcell_comb() &&
         (!CUT_RPT_UTILITY::atom_is_a_wire_lut(cell, false) || atom->is_user_lcell() || atom->is_user_inserted());
}

bool counts_as_comb(CDB_ATOM_NODE const* atom) {
  if (!atom->is_lcell_comb()) return false;
  CUT_LCELL_READING cell(atom);
  return counts_as_comb(cell);
}

// What the record of an atom reads of its parameters, terms and neighbours, apart from
// the charge's writes, so that it may be read on any thread.
struct ATOM_USAGE_READING {
  int building_blocks = 0;
  unsigned io_registers = 0;  // of a pin that is no virtual pin
  bool virtual_pin = false;
  bool counted_register = false;
  bool carry_chain = false;
  bool pin = false;
  bool reserved_pin = false;
  bool boundary_port = false;
  bool ram = false;
  bool dsp_block = false;
  bool lutram = false;
  bool lut_register = false;
  bool iopll = false;
  bool logic_module = false;
};

ATOM_USAGE_READING read_usage_of_atom(CDB_ATOM_NODE* atom, ATOM_RECORD_CONTEXT const& context) {
  ATOM_USAGE_READING read;
  read.building_blocks = context.building_blocks_of(atom);
  read.virtual_pin = atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  read.counted_register = is_counted_register(atom);
  read.carry_chain = atom->is_lcell_comb() && is_carry_chain_lc(atom);
  read.pin = atom->is_pin();
  if (read.pin) {
    read.reserved_pin = context.io() && is_reserved_pin(*context.io(), atom);
    if (!read.virtual_pin) read.io_registers = CUT_ATOM_IO::get_number_of_io_registers(atom);
  }
  read.boundary_port = atom->is_boundary_port();
  read.ram = atom->is_ram();
  read.dsp_block = atom->is_mac() || atom->is_fp_mac() || atom->is_dsp_prime();
  read.lutram = atom->is_lutram();
  read.lut_register = atom->is_ff() && CUT_RPT_UTILITY::atom_is_lut_ff(atom);
  read.iopll = atom->is_iopll() && CUT_RPT_UTILITY::atom_is_iopll(atom);
  read.logic_module = atom->is_logic_module();
  return read;
}

// Adds what the atom uses to every column of usage but the max depth, each column once
// (the pins as one sum), so that adding to a zeroed record and adding to an entity's
// counts give the same sums. comb_counted is the atom's `counts_as_comb`, `read` its
// reading; the atom itself is read only for the blocks it is placed in.
void add_usage_of_atom(CDB_ATOM_NODE* atom, ATOM_USAGE_READING const& read, ATOM_RECORD_CONTEXT const& context,
                       bool comb_counted, CUT_RESOURCE_USAGE& u) {
  context.check_device_and_util();
  if (read.building_blocks > 0) u[USAGE::CUT_FCELLS] += static_cast<float>(read.building_blocks);
  if (read.virtual_pin)
    u[USAGE::CUT_VIRTUAL_PINS] += 1.0f;
  else
    count_logic(comb_counted, read.counted_register, u);
  if (read.carry_chain) u[USAGE::CUT_CARRY_CHAIN_LCS] += 1.0f;
  float pins = read.pin ? pin_count(atom, context.io(), read.reserved_pin) : 0.0f;
  if (read.boundary_port) {
    if (context.ports_are_pins())
      pins += 1.0f;
    else
      u[USAGE::CUT_BOUNDARY_PORTS] += 1.0f;
  }
  if (pins != 0.0f) u[USAGE::CUT_PINS] += pins;
  if (read.ram && context.counts_ram_blocks()) count_ram_block(atom, context, u);
  if (read.dsp_block) count_dsp_block(atom, context, u);
  if (read.lutram) count_lutram(atom, u);
  if (read.lut_register) u[USAGE::CUT_LUT_REGS] += 1.0f;
  if (read.pin && !read.virtual_pin) u[USAGE::CUT_IO_REGS] += static_cast<float>(read.io_registers);
  if (read.iopll) u[USAGE::CUT_IOPLLS] += 1.0f;
  if (read.logic_module) {
    USAGE::m_usage_and_names_array[USAGE::CUT_LOGIC_MODULES].used = true;
    u[USAGE::CUT_LOGIC_MODULES] += 1.0f;
  }
}
}  // namespace

void cut_fill_in_the_usage_for_atom(CDB_ATOM_NODE* atom, CUT_RESOURCE_USAGE* usage, DEV_DEVICE* device,
                                    DEV_BASIC_INFO* basic_info, CUT_UTIL* util, std::vector<unsigned>* ram_locations,
                                    bool skip_m_blocks, bool ports_are_pins, int*) {
  CUT_RESOURCE_USAGE& u = *usage;
  u = CUT_RESOURCE_USAGE();
  ATOM_RECORD_CONTEXT const context(device, basic_info, util, ram_locations, skip_m_blocks, ports_are_pins);
  add_usage_of_atom(atom, read_usage_of_atom(atom, context), context, counts_as_comb(atom), u);
  u[USAGE::CUT_MAX_DEPTH] = context.take_max_depth(atom);
}

void update_lutram_data(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME const* name, DYGR_DIE_INFO const* die,
                        CUT_MLAB_RESOURCE_MANAGER& mlabs) {
  HDB_INSTANCE_NAME const* owner = hdb_get_lower_equivalent_name(name);
  if (owner == nullptr) KINTERNAL_ERROR("node_iname != nullptr");
  float const count = is_narrow_lutram(atom) ? 0.5f : 1.0f;
  if (static_cast<unsigned>(atom->get_location_index()) == k_unplaced_location) return;
  if (!die) KINTERNAL_ERROR("dev_die_info");
  DEV_LOCATION const site = die->get_site_location(static_cast<DEV_ELEMENT_ENUM>(atom->get_location_element()),
                                                   static_cast<unsigned>(atom->get_location_index()));
  unsigned long long const mlab_id = CUT_RPT_UTILITY::cut_create_key_int_from_location(
      site[DEV_LOCATION_X], static_cast<int>(site[DEV_LOCATION_Y]), 0);
  mlabs.insert_lutram(mlab_id, owner, count);
}

int get_num_of_hles_used(DEV_DEVICE* device, CDB_ATOM_NODE* atom) {
  if (!(device != NULL)) KINTERNAL_ERROR("device != NULL");
  if (!(atom != NULL)) KINTERNAL_ERROR("node != NULL");
  CGA_INTERFACE const* iface = cga_current_interface();
  if (!(iface != NULL)) KINTERNAL_ERROR("iface != NULL");
  // A device without structured-ASIC cell records has no building blocks to take.
  DEV_FK_INFO const* cells = device->get_fk_info();
  if (!cells) return 0;
  int index = -1;
  if (!iface->get_int_data(atom, CGA_INT_FK_ID, &index) || index < 0) return 0;
  int const type = cells->get_cell_record_type(index);
  bool const takes_blocks = std::find(std::begin(k_cell_record_types_taking_blocks),
                                      std::end(k_cell_record_types_taking_blocks),
                                      type) != std::end(k_cell_record_types_taking_blocks) ||
                            atom->is_lcell_comb() || CUT_RPT_UTILITY::atom_is_lab_ff(atom) || atom->is_lutram();
  return takes_blocks ? cells->get_building_block_count(index) : 0;
}

int cut_count_merrow_fcell_reserved(int used) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  if (!(basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
  if (!basic_info->is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_CONSTANT_FOR_REPORTING))
    KINTERNAL_ERROR("basic_info->is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_CONSTANT_FOR_REPORTING)");
  if (!basic_info->is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_MULTIPLIER_FOR_REPORTING))
    KINTERNAL_ERROR("basic_info->is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_MULTIPLIER_FOR_REPORTING)");
  int const constant = basic_info->get_int_data(DEV_BASIC_INFO_INT_HLE_USAGE_CONSTANT_FOR_REPORTING);
  int const multiplier = basic_info->get_int_data(DEV_BASIC_INFO_INT_HLE_USAGE_MULTIPLIER_FOR_REPORTING);
  int const reserved = constant + multiplier * used / 100;
  int const available = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_FCELL);
  if (used > available || used + reserved <= available) return reserved;
  return available - used;
}

namespace {
void post_atom_without_instance_name(CDB_ATOM_NODE const* atom) {
  std::unique_ptr<MSG_POST> const warning(MSG_CUT::W::CUT_ATOM_WITHOUT_INSTANCE_NAME(cut_atom_message_name(atom)));
  warning->post();
}

// Visits the data outputs of the port the first of them names, from that one on, in slot
// order, connected or not: a RAM's bits do not depend on its loads.
template <class VISIT>
void for_each_data_output_of_one_port(CDB_ATOM_NODE const* atom, VISIT const& visit) {
  bool any = false;
  DB_OUTPUT_PORT_TYPE port = DB_OUTPUT_PORT_TYPE(-1);
  atom->for_each_oterm_slot([&](unsigned, CDB_ATOM_OTERM const* oterm) {
    DB_OUTPUT_PORT_TYPE const use = oterm->get_any_usage_as();
    bool const data_out = use == DB_PORT_A_DATA_OUT || use == DB_PORT_B_DATA_OUT;
    if (!any && data_out) port = use;
    if (use != port) return;
    any = true;
    visit(oterm);
  });
}

// The output's slice information; a LUT-RAM keeps its slices apart from the block RAMs'
// port vectors (an absent one reads as a slice without a logical name).
bool find_slice_of(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm, CDB_RAM_SLICE_INFO* slice) {
  if (!atom->is_lutram()) return CUT_RAM_UTIL::find_slice_info(atom, oterm, slice);
  *slice = CUT_LUTRAM_UTIL::get_slice_info(*atom, *oterm);
  return true;
}

// Whether the entity name is the instance name or one of its ancestors.
bool holds(HDB_INSTANCE_NAME const* entity, HDB_INSTANCE_NAME const* iname) {
  HDB_INSTANCE_NAME const* wanted = hdb_get_lower_equivalent_name(entity);
  for (HDB_INSTANCE_NAME const* up = iname; up != nullptr; up = up->get_parent(true))
    if (hdb_get_lower_equivalent_name(up) == wanted) return true;
  return false;
}

// The name the bits of a RAM's output are charged to: the RAM's own, or with slices the
// slice's logical RAM; a RAM without slice information (or its logical name) is charged
// itself. Null for a RAM without a name of its own either.
HDB_INSTANCE_NAME const* ram_bits_owner(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm, bool slices,
                                        bool* sliced) {
  if (!slices) return atom->get_instance_name();
  CDB_RAM_SLICE_INFO slice;
  HDB_INSTANCE_NAME const* logical = find_slice_of(atom, oterm, &slice) ? slice.get_logical_name() : nullptr;
  if (!logical) {
    *sliced = false;
    return atom->get_instance_name();
  }
  // A logical RAM named by an entity that holds the atom: the bits stay where the atom is.
  return holds(logical, atom->get_instance_name()) ? atom->get_instance_name() : logical;
}

// The bits of each slice of a RAM atom with the name they are charged to; `unsliced` is
// the output to warn of when the RAM lacks slice information, posted where the charge
// takes the bits in walk order (the reading runs on several threads).
struct SLICE_BITS {
  HDB_INSTANCE_NAME const* owner;
  float bits;
  CDB_ATOM_OTERM const* unsliced = nullptr;
};

template <class VISIT>
void for_each_slice_bits_of_ram(CDB_ATOM_NODE const* atom, bool slices, VISIT const& visit) {
  for_each_data_output_of_one_port(atom, [&](CDB_ATOM_OTERM const* oterm) {
    bool sliced = true;
    float const bits = static_cast<float>(cut_rpt_ram_bits_of_output(atom, oterm, &sliced));
    HDB_INSTANCE_NAME const* owner = ram_bits_owner(atom, oterm, slices, &sliced);
    visit(SLICE_BITS{owner, bits, sliced ? nullptr : oterm});
  });
}

void post_unsliced(SLICE_BITS const& slice) {
  if (slice.unsliced) cut_rpt_post_ram_without_slice_information(slice.unsliced->get_atom(), slice.unsliced);
}
}  // namespace

void cut_prepare_ram_slices_usage(std::list<CDB_ATOM_NODE*> const& rams, CUT_RAM_SLICE_CHARGES& out,
                                  DEV_FAMILY_ENUM family) {
  bool const slices = CUT_RAM_UTIL::family_uses_cut_ram_util(family);
  for (CDB_ATOM_NODE const* atom : rams) {
    if (!(atom != NULL)) KINTERNAL_ERROR("node != NULL");
    for_each_slice_bits_of_ram(atom, slices, [&](SLICE_BITS const& slice) {
      post_unsliced(slice);
      out.emplace(slice.owner, std::vector<std::pair<USAGE::RESOURCE_TYPES, float>>{
                                   {USAGE::CUT_MEMORY_BITS, slice.bits}, {USAGE::CUT_BLOCK_MEMORY_BITS, slice.bits}});
    });
  }
}

namespace {
// The manager's nodes of the entities charged lately, in a small table by the id of
// the entity's name: the atoms of an entity come in runs or among those of a few others.
class ENTITY_NODES {
 public:
  explicit ENTITY_NODES(CUT_HIERARCHY_RESOURCE_MANAGER& mgr) : m_mgr(mgr) {}
  CUT_RESOURCE_USAGE& usage_of(HDB_INSTANCE_NAME const* name) { return usage_of_charged(m_mgr.get_charged_name(name)); }
  // The same of the name the atom is charged to.
  CUT_RESOURCE_USAGE& usage_of_charged(HDB_INSTANCE_NAME const* entity) {
    SLOT& slot = m_slots[slot_of(entity)];
    if (slot.entity != entity) slot = {entity, m_mgr.locate_or_create_node_of_charged_name(entity)};
    return slot.node->m_usage;
  }

 private:
  static constexpr std::size_t k_slots = 256;
  // By the name's id in its table: the entities made one after another (the modules of a
  // level) take slots one after another. Their addresses lie a stride apart that
  // left most slots unused.
  static std::size_t slot_of(HDB_INSTANCE_NAME const* entity) { return entity->get_id() % k_slots; }
  struct SLOT {
    HDB_INSTANCE_NAME const* entity = nullptr;
    CUT_HIERARCHY_RESOURCE_MANAGER::NODE* node = nullptr;
  };
  CUT_HIERARCHY_RESOURCE_MANAGER& m_mgr;
  std::array<SLOT, k_slots> m_slots{};
};

// The slices' bits, given in atom order, in the order of `cut_prepare_ram_slices_usage`'s
// charges (by name in pointer order, each name's in atom order), so that every sum is the
// same.
// A RAM without a name goes to the root, as its other counts do.
void charge_ram_slices(ENTITY_NODES& nodes, std::vector<SLICE_BITS>& charges, HDB_INSTANCE_NAME const* root) {
  std::stable_sort(charges.begin(), charges.end(), [](SLICE_BITS const& a, SLICE_BITS const& b) {
    return std::less<HDB_INSTANCE_NAME const*>()(a.owner, b.owner);
  });
  for (SLICE_BITS const& charge : charges) {
    CUT_RESOURCE_USAGE& usage = nodes.usage_of(charge.owner ? charge.owner : root);
    usage[USAGE::CUT_MEMORY_BITS] += charge.bits;
    usage[USAGE::CUT_BLOCK_MEMORY_BITS] += charge.bits;
  }
}

// What the charge reads of one atom: its own terms, parameters, marks and locations and
// the registers of its pads, none of which the charge writes.
struct ATOM_READING {
  HDB_INSTANCE_NAME const* iname = nullptr;  // the root's for an atom without a name
  bool unnamed = false;
  HDB_INSTANCE_NAME const* entity = nullptr;  // the name the atom is charged to
  ATOM_FRAGMENTS fragments;
  ATOM_USAGE_READING usage;
  bool counted = false;
  bool comb = false;  // counted in the combinational columns
};

// What every reading of a charge reads besides the atom.
struct CHARGE_READING_SETTINGS {
  CUT_HIERARCHY_RESOURCE_MANAGER const& mgr;
  CHARGE_LOCATIONS const& locations;
  CUT_RPT_ALE_UTIL const& ale_util;
  ATOM_RECORD_CONTEXT const& context;
  bool invertors_are_wires;
  bool ram_slices;  // the family charges a RAM's bits to its slices' logical RAMs
};

// The reads in the order a charge atom by atom makes them, the clustered location first.
ATOM_READING read_atom(CDB_ATOM_NODE* atom, CHARGE_READING_SETTINGS const& settings,
                       CHARGE_LOCATIONS::READER& locations) {
  ATOM_READING read;
  if (!atom) return read;  // reported as the charge comes to it
  locations.visit(atom);
  // An atom without a name (a design file may lack it) is charged to the root.
  read.iname = atom->get_instance_name();
  read.unnamed = !read.iname;
  if (read.unnamed) read.iname = settings.mgr.get_root_iname();
  if (read.iname) read.entity = settings.mgr.get_charged_name(read.iname);
  bool const invertors = settings.invertors_are_wires;
  // One reading of a LUT's cell for its utilisation test and its fragments' LUT type.
  CUT_LCELL_READING cell(atom);
  read.counted = !atom->is_lutram() && CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(cell, invertors);
  if (read.counted) read.fragments = read_alm_fragments(settings.ale_util, locations, cell);
  // With inverters not taken for wires, a LUT's utilisation test is its combinational
  // columns' test: the wire test runs once.
  read.comb = invertors ? counts_as_comb(cell) : atom->is_lcell_comb() && read.counted;
  read.usage = read_usage_of_atom(atom, settings.context);
  return read;
}

// A run of the walk's atoms with their readings and the slices' bits of its RAMs, which
// its reading thread writes.
struct CHARGE_BLOCK {
  std::size_t first = 0;  // of the walk's atoms
  std::size_t size = 0;
  std::vector<ATOM_READING> readings;
  std::vector<SLICE_BITS> ram_slices;  // of the block's RAMs, in atom order
};
// Atoms a block holds, and blocks in flight for each thread: small enough that the
// readings in flight stay in cache between their reading and their charge.
constexpr std::size_t k_block_atoms = 512;
constexpr std::size_t k_live_blocks_per_thread = 2;

void read_block(CHARGE_BLOCK& block, CDB_ATOM_NODE* const* atoms, CHARGE_READING_SETTINGS const& settings) {
  CHARGE_LOCATIONS::READER locations(settings.locations);
  block.readings.clear();
  block.ram_slices.clear();
  for (std::size_t i = 0; i != block.size; ++i) {
    CDB_ATOM_NODE* atom = atoms[block.first + i];
    if (i + 1 < block.size && atoms[block.first + i + 1]) atoms[block.first + i + 1]->prefetch_slots();
    block.readings.push_back(read_atom(atom, settings, locations));
    if (atom && atom->is_ram())
      for_each_slice_bits_of_ram(atom, settings.ram_slices,
                                 [&](SLICE_BITS const& slice) { block.ram_slices.push_back(slice); });
  }
}

// The atoms of the walk, in blocks read on several threads; then
// every atom given to `take_fragments` and after that to `charge`, each in walk order,
// one at a time (the two working on different blocks at once).
template <class TAKE_FRAGMENTS, class CHARGE>
void read_and_charge_in_walk_order(std::vector<CDB_ATOM_NODE*> const& atoms, CHARGE_READING_SETTINGS const& settings,
                                   TAKE_FRAGMENTS const& take_fragments, CHARGE const& charge,
                                   std::vector<SLICE_BITS>& ram_slices) {
  std::size_t next = 0;
  std::vector<std::unique_ptr<CHARGE_BLOCK>> blocks;
  tbb::concurrent_queue<CHARGE_BLOCK*> idle;  // blocks charged, to be filled again
  auto const cut = [&](tbb::flow_control& control) -> CHARGE_BLOCK* {
    if (next == atoms.size()) return control.stop(), nullptr;
    CHARGE_BLOCK* block = nullptr;
    if (!idle.try_pop(block)) block = blocks.emplace_back(std::make_unique<CHARGE_BLOCK>()).get();
    block->first = next;
    block->size = std::min(k_block_atoms, atoms.size() - next);
    next += block->size;
    return block;
  };
  auto const read = [&](CHARGE_BLOCK* block) {
    read_block(*block, atoms.data(), settings);
    return block;
  };
  auto const fragments = [&](CHARGE_BLOCK* block) {
    for (std::size_t i = 0; i != block->size; ++i) take_fragments(atoms[block->first + i], block->readings[i]);
    return block;
  };
  auto const charge_block = [&](CHARGE_BLOCK* block) {
    for (std::size_t i = 0; i != block->size; ++i) charge(atoms[block->first + i], block->readings[i]);
    for (SLICE_BITS const& slice : block->ram_slices) post_unsliced(slice);
    ram_slices.insert(ram_slices.end(), block->ram_slices.begin(), block->ram_slices.end());
    idle.push(block);
  };
  using tbb::filter_mode;
  tbb::parallel_pipeline(k_live_blocks_per_thread * static_cast<std::size_t>(tbb::this_task_arena::max_concurrency()),
                         tbb::make_filter<void, CHARGE_BLOCK*>(filter_mode::serial_in_order, cut) &
                             tbb::make_filter<CHARGE_BLOCK*, CHARGE_BLOCK*>(filter_mode::parallel, read) &
                             tbb::make_filter<CHARGE_BLOCK*, CHARGE_BLOCK*>(filter_mode::serial_in_order, fragments) &
                             tbb::make_filter<CHARGE_BLOCK*, void>(filter_mode::serial_in_order, charge_block));
}
}  // namespace

void CUT_RPT_UTILITY::populate_hierarchy_resource_manager(CUT_HIERARCHY_RESOURCE_MANAGER& mgr, DEV_FAMILY_ENUM family,
                                                          bool placed, CDB_ATOM_NETLIST* netlist) {
  DEV_FAMILY_ENUM const base = DEV_FAMILY_MANAGER::get_base_family_enum(family);
  DEVICE_FOR_CALL const device(family);
  DEV_BASIC_INFO* basic_info = nullptr;
  DYGR_DIE_INFO const* die = nullptr;
  if (device.get()) {
    basic_info = device.get()->get_basic_info();
    if (!(basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
    die = device.get()->get_die_info();
  }
  enable_entity_cells_for_family(base, placed, true, true, false);

  ALM_COLLECTORS collectors;
  CHARGE_LOCATIONS const locations(netlist, die, placed);
  bool const invertors = cfg_is_on("cut_invertors_are_routing_wires", false);
  CUT_UTIL util(base, nullptr);

  std::vector<unsigned> ram_locations;
  ATOM_RECORD_CONTEXT const context(device.get(), basic_info, &util, &ram_locations, false, true);
  ENTITY_NODES nodes(mgr);
  bool const ram_slices = CUT_RAM_UTIL::family_uses_cut_ram_util(family);
  std::vector<SLICE_BITS> ram_slice_bits;
  CHARGE_READING_SETTINGS const settings{mgr, locations, collectors.ale_util, context, invertors, ram_slices};
  // A null atom or name is reported by the charge; the fragments before it are no answer.
  auto const take_fragments = [&](CDB_ATOM_NODE const*, ATOM_READING const& read) {
    if (read.counted) take_alm_fragments(collectors, read.fragments, hdb_get_lower_equivalent_name(read.iname));
  };
  auto const charge = [&](CDB_ATOM_NODE* atom, ATOM_READING const& read) {
    if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
    if (!(read.iname != NULL)) KINTERNAL_ERROR("atom->get_instance_name() != NULL");
    if (read.unnamed) post_atom_without_instance_name(atom);
    CUT_RESOURCE_USAGE& own = nodes.usage_of_charged(read.entity);
    if (read.counted) charge_whitespace(read.fragments, own);
    if (read.usage.lutram) update_lutram_data(atom, read.iname, die, collectors.mlabs);
    // The record added to the entity's counts as it is made.
    add_usage_of_atom(atom, read.usage, context, read.comb, own);
    own[USAGE::CUT_MAX_DEPTH] = std::max(own[USAGE::CUT_MAX_DEPTH], context.take_max_depth(atom));
  };
  std::vector<CDB_ATOM_NODE*> atoms;
  atoms.reserve(netlist->size());
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
  locations.align_register_kinds(atoms);
  read_and_charge_in_walk_order(atoms, settings, take_fragments, charge, ram_slice_bits);

  collectors.final_alms.update_hierarchy_resource_manager_with_resource_counts(&mgr, USAGE::CUT_ALMS_FINAL);
  collectors.post_greedy_alms.update_hierarchy_resource_manager_with_resource_counts(&mgr,
                                                                                     USAGE::CUT_ALMS_POST_GREEDY);
  collectors.mlabs.update_hierarchy_resource_manager_with_resource_counts(&mgr, USAGE::CUT_ALMS_MEM_SMEARED);
  charge_ram_slices(nodes, ram_slice_bits, mgr.get_root_iname());
  mgr.finalize_counts();
}

namespace {
void show(USAGE::RESOURCE_TYPES column, bool on) { USAGE::m_usage_and_names_array[column].used = on; }

void show_all(std::initializer_list<USAGE::RESOURCE_TYPES> columns, bool on) {
  for (USAGE::RESOURCE_TYPES const column : columns) show(column, on);
}

// The device-element rows of the column rules, in their order.
void apply_device_element_rules(DEV_DEVICE const& device, bool placed, bool fractional, bool classic) {
  DEV_BASIC_INFO const& info = *device.get_basic_info();
  auto const has = [&](std::initializer_list<DEV_ELEMENT_ENUM> elements) {
    for (DEV_ELEMENT_ENUM const element : elements)
      if (info.get_element_by_enum(element)) return true;
    return false;
  };
  bool const die = device.get_die_info() != nullptr;
  if (has({DEV_ELEMENT_LE_COMB}))
    show_all({USAGE::CUT_LCELLS, USAGE::CUT_LC_REGS, USAGE::CUT_LUT_ONLY_LCS, USAGE::CUT_REG_ONLY_LCS,
              USAGE::CUT_LUT_REG_LCS, USAGE::CUT_CARRY_CHAIN_LCS},
             true);
  if (has({DEV_ELEMENT_SMALL_EAB, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_LARGE_EAB})) {
    show(USAGE::CUT_BLOCK_MEMORY_BITS, true);
    show(USAGE::CUT_MEMORY_BITS, false);
  }
  if (has({DEV_ELEMENT_SMALL_EAB}) && die && placed) show(USAGE::CUT_M512S, true);
  if (has({DEV_ELEMENT_MEDIUM_EAB}) && die) show(USAGE::CUT_M20KS, true);
  if (has({DEV_ELEMENT_LARGE_EAB}) && die && placed) show(USAGE::CUT_MRAMS, true);
  if (has({DEV_ELEMENT_MAC, DEV_ELEMENT_FP_MAC, DEV_ELEMENT_DSP_PRIME})) {
    if (placed)
      show_all({USAGE::CUT_DSP_BLOCKS_NEEDED, USAGE::CUT_DSP_BLOCKS_FINAL, USAGE::CUT_DSP_BLOCKS_RECOVERABLE}, true);
    else
      show(USAGE::CUT_DSP_BLOCKS, true);
  }
  if (has({DEV_ELEMENT_MACROCELL})) show(USAGE::CUT_MACROCELLS, true);
  if (has({DEV_ELEMENT_FCELL})) {
    show(USAGE::CUT_FCELLS, true);
    if (die) show(USAGE::CUT_FCELLS_RESERVED, true);
  }
  if (has({DEV_ELEMENT_ALM})) show(USAGE::CUT_CLASSIC_COMB_ALUTS, die ? classic : true);
  if (has({DEV_ELEMENT_IO_DDIO_IN_FF, DEV_ELEMENT_LOGIC_REGISTER})) {
    show(USAGE::CUT_CLASSIC_DEDICATED_LOGIC_REGS, die ? classic : true);
    show_all({USAGE::CUT_DEDICATED_LOGIC_REGS, USAGE::CUT_IO_REGS}, die && !classic);
  }
  if (has({DEV_ELEMENT_UFM})) show(USAGE::CUT_UFM_BLOCKS, true);
  std::pair<DEV_ELEMENT_ENUM, USAGE::RESOURCE_TYPES> const one_each[] = {
      {DEV_ELEMENT_ADC, USAGE::CUT_ADCS},           {DEV_ELEMENT_IOPLL, USAGE::CUT_IOPLLS},
      {DEV_ELEMENT_CMU_FPLL, USAGE::CUT_FPLLS},     {DEV_ELEMENT_GXB_RX_PCS, USAGE::CUT_HSSI_RX_PCS},
      {DEV_ELEMENT_GXB_RX_PMA, USAGE::CUT_HSSI_RX_PMA}, {DEV_ELEMENT_GXB_TX_PCS, USAGE::CUT_HSSI_TX_PCS},
      {DEV_ELEMENT_GXB_TX_PMA, USAGE::CUT_HSSI_TX_PMA}};
  for (auto const& [element, column] : one_each)
    if (has({element})) show(column, true);
  if (die && fractional) {
    show(USAGE::CUT_ALMS, false);
    show_all({USAGE::CUT_ALMS_FINAL, USAGE::CUT_ALMS_NEEDED, USAGE::CUT_ALMS_FOR_MEMORY, USAGE::CUT_ALMS_RECOVERABLE,
              USAGE::CUT_ALMS_UNAVAILABLE, USAGE::CUT_COMB_ALUTS},
             true);
  } else if (die) {
    show(USAGE::CUT_ALMS, true);
    show(USAGE::CUT_ALUTS, classic);
    show(USAGE::CUT_COMB_ALUTS, !classic);
  }
}
}  // namespace

void CUT_RPT_UTILITY::enable_entity_cells_for_family(DEV_FAMILY_ENUM family, bool placed, bool fractional,
                                                     bool show_pins, bool allow_max_depth) {
  show(USAGE::CUT_PINS, show_pins);
  show(USAGE::CUT_BOUNDARY_PORTS, !show_pins);
  if (allow_max_depth && cfg_is_on("cut_dump_max_lut_depth_per_entity", true)) show(USAGE::CUT_MAX_DEPTH, true);
  DEV_FAMILY_ENUM const base = DEV_FAMILY_MANAGER::get_base_family_enum(family);
  show_all({USAGE::CUT_PACKED_LCS, USAGE::CUT_6_INPUTS, USAGE::CUT_7_INPUTS, USAGE::CUT_UNAVAILABLE_LUT_REG_ALUTS,
            USAGE::CUT_PACKED_M4KS},
           false);
  if (DEV_FAMILY_MANAGER::has_new_ddb_support(base)) {
    bool const classic = cfg_is_on("cut_show_classic_ale_rpt", false);
    DEVICE_FOR_CALL const device(family);
    if (device.get() && device.get()->get_basic_info())
      apply_device_element_rules(*device.get(), placed, fractional, classic);
  }
  show(USAGE::CUT_VIRTUAL_PINS, DEV_FAMILY_MANAGER::test_trait_of(base, k_trait_has_virtual_pins));
}

// ---- The entity utilisation table ----

namespace {
char const* const k_two_number_footer =
    "Note: For table entries with two numbers listed, the numbers in parentheses indicate the number of resources "
    "of the given type used by the specific entity alone. The numbers listed outside of parentheses indicate the "
    "total resources of the given type used by the specific entity and all of its sub-entities in the hierarchy.";

std::vector<std::string> header_texts(CUT_RPT_REPORT_MODE mode) {
  std::vector<std::string> texts{RDB_COMPILATION_HIERARCHY_NODE};
  for (int column = 0; column < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++column) {
    if (!USAGE::get_is_used(column)) continue;
    std::string heading = USAGE::m_usage_and_names_array[column].name;
    if (mode == CUT_RPT_REPORT_MODE_ALMS_USED &&
        (column == USAGE::CUT_ALMS_RECOVERABLE || column == USAGE::CUT_ALMS_UNAVAILABLE))
      heading.append("\n").append(RDB_BBIC_REPORT_SECTION_NOT_SHOWN);
    texts.push_back(std::move(heading));
  }
  for (char const* text : {RDB_FULL_HIERARCHY_NAME, RDB_ENTITY_NAME, RDB_LIBRARY_NAME}) texts.emplace_back(text);
  return texts;
}

// False when some RAM atom has no placement.
bool are_rams_placed(CDB_ATOM_NETLIST* netlist) {
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->is_ram() && (atom->get_location_element() == DEV_ELEMENT_INVALID ||
                           static_cast<unsigned>(atom->get_location_index()) == k_unplaced_location))
      return false;
  return true;
}
}  // namespace

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(CDB_ATOM_NETLIST* netlist,
                                                                              HDB_NAMESPACE* ns,
                                                                              DEV_FAMILY_ENUM family, bool placed,
                                                                              CUT_RPT_REPORT_MODE mode) {
  if (!netlist) return nullptr;
  if (ns == nullptr) KINTERNAL_ERROR("cap != nullptr");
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
  table->add_row(rdb_create_row(header_texts(mode)));
  bool const rams_placed = are_rams_placed(netlist);
  bool two_number_cells = false;
  collect_table_rows(ns, two_number_cells, rams_placed, mgr, mgr->get_root_iname(), table, mode);
  if (two_number_cells) table->set_footer(k_two_number_footer);
  return table;
}

namespace {
RDB_TABLE_ELEMENT* iname_element(HDB_INSTANCE_NAME const* iname, std::string const& text) {
  RDB_TABLE_ELEMENT* element = rdb_create_table_element_from_iname(iname);
  if (!element) KINTERNAL_ERROR("iname_element");
  element->set_string(text);
  return element;
}

// Among units of one name in no library: the one whose file names the instance's unit.
HDB_DESIGN_UNIT const* unit_named_by_file(std::vector<HDB_DESIGN_UNIT const*> const& candidates,
                                          std::string const& unit_name, HDB_DESIGN_UNIT const* found) {
  if (candidates.size() == 1) return candidates.front();
  if (unit_name.empty()) return candidates.empty() ? found : candidates.front();
  for (HDB_DESIGN_UNIT const* unit : candidates)
    if (unit->get_file() && unit->get_file()->get_unmodified_filename().find(unit_name) != std::string::npos)
      return unit;
  return found;
}

HDB_DESIGN_UNIT const* design_unit_of(HDB_NAMESPACE const& ns, HDB_INSTANCE_NAME const* iname,
                                      std::string const& entity_name, std::string const& library) {
  if (!library.empty()) return ns.find_entity(entity_name, false, library.c_str(), nullptr);
  std::vector<HDB_DESIGN_UNIT const*> candidates;
  HDB_DESIGN_UNIT const* found = ns.find_entity(entity_name, false, nullptr, &candidates);
  return unit_named_by_file(candidates, iname->get_unit_name_str(), found);
}

RDB_TABLE_ELEMENT* entity_element(HDB_NAMESPACE const& ns, HDB_INSTANCE_NAME const* iname,
                                  std::string const& library) {
  HDB_SOURCE_COMPONENT const* component = iname ? iname->get_source_component() : nullptr;
  if (!component) return new RDB_TABLE_STRING_ELEMENT(RDB_NOT_APPLICABLE);
  std::string const& entity_name = component->get_name();
  HDB_DESIGN_UNIT const* unit = design_unit_of(ns, iname, entity_name, library);
  std::optional<MSG_TEXT_LOCATION_SCHEMA> location = unit ? unit->get_location() : std::nullopt;
  if (location) return new RDB_TABLE_LOCATION_SCHEMA_ELEMENT(entity_name, std::move(*location));
  return new RDB_TABLE_STRING_ELEMENT(entity_name);
}
}  // namespace

void CUT_RPT_UTILITY::collect_table_rows(HDB_NAMESPACE* ns, bool& two_number_cells, bool rams_placed,
                                         CUT_HIERARCHY_RESOURCE_MANAGER* mgr, HDB_INSTANCE_NAME const* key,
                                         RDB_TABLE_OBJECT* table, CUT_RPT_REPORT_MODE mode) {
  CUT_HIERARCHY_RESOURCE_MANAGER::NODE const* node = mgr->locate_node(key);
  if (node == nullptr) KINTERNAL_ERROR("curr_counter != nullptr");
  std::string const& name = node->m_name;
  HDB_INSTANCE_NAME const* iname = key == mgr->get_root_iname() ? key : ns->get_instance_name(name);

  RDB_TABLE_ROW* row = new RDB_TABLE_ROW;
  row->push_back(iname_element(iname, cut_create_indented_name(name + "|")));
  std::vector<std::string> cells;
  cut_fill_row_with_node_data(cells, node->m_usage, node->m_cumulative_usage, two_number_cells, rams_placed, false,
                              mode);
  for (std::string const& cell : cells) row->push_back(new RDB_TABLE_STRING_ELEMENT(cell));
  row->push_back(iname_element(iname, name.starts_with("||") ? name.substr(2) : name));
  std::string const library = HDB_NAME_MGR::get_iname_library(iname);
  row->push_back(entity_element(*ns, iname, library));
  row->push_back(new RDB_TABLE_STRING_ELEMENT(library.empty() ? std::string(RDB_NOT_APPLICABLE) : library));
  table->add_row(row);

  for (HDB_INSTANCE_NAME const* child : node->m_children)
    collect_table_rows(ns, two_number_cells, rams_placed, mgr, child, table, mode);
}

namespace {
std::string formatted(char const* format, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

int whole(float count) { return static_cast<int>(count); }

// "total (own)" of whole numbers or of one decimal.
std::string pair_text(float total, float own) { return formatted("%d (%d)", whole(total), whole(own)); }
std::string decimal_pair_text(float total, float own) {
  return formatted("%.1f (%.1f)", static_cast<double>(total), static_cast<double>(own));
}

bool is_pair_column(int column) {
  switch (column) {
    case USAGE::CUT_LCELLS:
    case USAGE::CUT_FCELLS:
    case USAGE::CUT_COMB_MACROS:
    case USAGE::CUT_REG_MACROS:
    case USAGE::CUT_MEMORY_ALUTS:
    case USAGE::CUT_DEDICATED_LOGIC_REGS:
    case USAGE::CUT_IO_REGS:
    case USAGE::CUT_CLASSIC_COMB_ALUTS:
    case USAGE::CUT_CLASSIC_DEDICATED_LOGIC_REGS:
    case USAGE::CUT_ALMS:
      return true;
    default:
      return (column >= USAGE::CUT_LUT_ONLY_LCS && column <= USAGE::CUT_COMB_WITH_REG_PAIRS) ||
             (column >= USAGE::CUT_IOPLLS && column <= USAGE::CUT_HSSI_TX_PMA);
  }
}

// The text of a column that shows two numbers; sets two_number_cells.
std::string two_number_text(int column, CUT_RESOURCE_USAGE const& own, CUT_RESOURCE_USAGE const& total,
                            CUT_RPT_REPORT_MODE mode) {
  switch (column) {
    case USAGE::CUT_ALUTS:
    case USAGE::CUT_COMB_ALUTS:
      return pair_text(total[USAGE::CUT_CLASSIC_COMB_ALUTS], own[USAGE::CUT_CLASSIC_COMB_ALUTS]);
    case USAGE::CUT_ALMS_NEEDED: {
      int const shown = mode == CUT_RPT_REPORT_MODE_ALMS_USED ? USAGE::CUT_ALMS_FINAL : USAGE::CUT_ALMS_NEEDED;
      return decimal_pair_text(total[shown], own[shown]);
    }
    case USAGE::CUT_ALMS_FINAL:
    case USAGE::CUT_ALMS_FOR_MEMORY:
      return decimal_pair_text(total[column], own[column]);
    case USAGE::CUT_ALMS_RECOVERABLE:
    case USAGE::CUT_ALMS_UNAVAILABLE:
      return mode == CUT_RPT_REPORT_MODE_ALMS_NEEDED ? decimal_pair_text(total[column], own[column])
                                                     : std::string(RDB_NOT_APPLICABLE);
    case USAGE::CUT_LUT_REGS:
      return formatted("%d (%d)", whole(total[column]) + whole(total[USAGE::CUT_UNAVAILABLE_LUT_REG_ALUTS]),
                       whole(own[column]) + whole(own[USAGE::CUT_UNAVAILABLE_LUT_REG_ALUTS]));
    default:
      return pair_text(total[column], own[column]);
  }
}

bool is_two_number_column(int column) {
  switch (column) {
    case USAGE::CUT_ALUTS:
    case USAGE::CUT_COMB_ALUTS:
    case USAGE::CUT_ALMS_NEEDED:
    case USAGE::CUT_ALMS_FINAL:
    case USAGE::CUT_ALMS_FOR_MEMORY:
    case USAGE::CUT_ALMS_RECOVERABLE:
    case USAGE::CUT_ALMS_UNAVAILABLE:
    case USAGE::CUT_LUT_REGS:
      return true;
    default:
      return is_pair_column(column);
  }
}

// The text of a column that shows the total alone.
std::string one_number_text(int column, CUT_RESOURCE_USAGE const& own, CUT_RESOURCE_USAGE const& total,
                            bool rams_placed, bool with_fcell_reserve) {
  switch (column) {
    case USAGE::CUT_FCELLS_RESERVED:
      return std::to_string(with_fcell_reserve ? cut_count_merrow_fcell_reserved(whole(total[USAGE::CUT_FCELLS])) : 0);
    case USAGE::CUT_M4KS:
    case USAGE::CUT_M9KS:
    case USAGE::CUT_M10KS:
    case USAGE::CUT_M20KS:
      if (!rams_placed) return RDB_NOT_APPLICABLE;
      return std::to_string(whole(total[column]) - whole(total[USAGE::CUT_PACKED_M4KS]) / 2);
    case USAGE::CUT_DSP_BLOCKS_NEEDED:
      return std::to_string(whole(total[USAGE::CUT_DSP_BLOCKS_FINAL]) -
                            whole(total[USAGE::CUT_DSP_BLOCKS_RECOVERABLE]) / 2);
    case USAGE::CUT_DSP_BLOCKS_RECOVERABLE:
      return std::to_string(whole(total[column]) / 2);
    case USAGE::CUT_MAX_DEPTH:
      return decimal_pair_text(total[column], own[column]);
    default:
      return std::to_string(whole(total[column]));
  }
}
}  // namespace

void cut_fill_row_with_node_data(std::vector<std::string>& cells, CUT_RESOURCE_USAGE const& own,
                                 CUT_RESOURCE_USAGE const& total, bool& two_number_cells, bool rams_placed,
                                 bool with_fcell_reserve, CUT_RPT_REPORT_MODE mode) {
  for (int column = 0; column < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++column) {
    if (!USAGE::get_is_used(column)) continue;
    if (is_two_number_column(column)) {
      cells.push_back(two_number_text(column, own, total, mode));
      two_number_cells = true;
    } else {
      cells.push_back(one_number_text(column, own, total, rams_placed, with_fcell_reserve));
    }
  }
}

std::string cut_create_indented_name(std::string const& name) {
  if (name.empty()) return "|";
  auto const bars = static_cast<int>(std::count(name.begin(), name.end(), '|'));
  if (bars < 2) return name;
  std::size_t const last_but_one = name.size() - 2;
  std::size_t const from = name.rfind('|', last_but_one);
  std::string text;
  for (int level = 2; level < bars; ++level) text.append("   ");
  text.append(name, from == std::string::npos ? 0 : from);
  return text.empty() ? "|" : text;
}

// Percentages are taken in 64 bits: the bits of a large device's memory times 100 do
// not fit in 32.
std::string create_usage_text(int used, int available) {
  if (used == 0 && available == 0) return "0 / 0";
  if (available == 0) return std::to_string(used);
  long long const hundredfold = static_cast<long long>(used) * 100;
  if (used != 0 && available > hundredfold) return formatted("%d / %d ( < 1 %% )", used, available);
  return formatted("%d / %d ( %lld %% )", used, available, hundredfold / available);
}

std::string create_usage_text_with_one_decimal_place(float used, int available) {
  double const amount = used;
  if (used == 0.0f && available == 0) return "0.0 / 0";
  if (available == 0) return formatted("%.1f", amount);
  if (used != 0.0f && static_cast<long>(amount * 100.0) < available)
    return formatted("%.1f / %d ( < 1 %% )", amount, available);
  return formatted("%.1f / %d ( %ld %% )", amount, available, static_cast<long>(amount * 100.0 / available));
}

void add_table_row(RDB_TABLE_OBJECT* table, std::vector<std::string>& cells) { table->add_row(rdb_create_row(cells)); }

void add_table_rows(RDB_TABLE_OBJECT* table, std::vector<std::vector<RDB_TABLE_ELEMENT*>*> rows) {
  for (RDB_TABLE_ROW* row : rows) table->add_row(row);
}

// Partition statistics and the partial-reconfiguration utilisation table.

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
    // A boundary port answers from its view, as the region table's port rows ask it.
    CDB_ATOM_BOUNDARY_PORT const* view = atom->as_boundary_port();
    counts[IPORT] += view ? view->is_input() : atom->is_input();
    counts[OPORT] += view ? view->is_output() : atom->is_output();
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
// port counts as a port first; a black box counts nothing and brings its sub-block.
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
  if (curr_node == nullptr) KINTERNAL_ERROR("curr_node != nullptr");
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

// The positions of the regions whose netlists are among the sub-blocks, once each: a
// sub-block's area is taken off once, however many root instances it has.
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

namespace {
// The design's atoms charged to a fresh manager over its namespace, as the region
// tables take them.
std::unique_ptr<CUT_HIERARCHY_RESOURCE_MANAGER> charged_design_manager(HDB_NAMESPACE* cap, CMP_FACADE* facade,
                                                                       CDB_ATOM_NETLIST* netlist, bool placed,
                                                                       bool atoms_are_nodes) {
  if (cap == nullptr) KINTERNAL_ERROR("m_cap != nullptr");
  auto manager = std::make_unique<CUT_HIERARCHY_RESOURCE_MANAGER>(atoms_are_nodes);
  manager->initialize(*cap);
  CUT_RPT_UTILITY::populate_hierarchy_resource_manager(*manager, facade->get_device_family(), placed, netlist);
  return manager;
}
}  // namespace

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_partial_reconfiguration_utilization_table_fractional(
    std::string const& table_name, std::vector<REGION_UTILIZATION_ARGS> const& regions, bool placed,
    bool atoms_are_nodes, CUT_RPT_REPORT_MODE mode) {
  if (!m_atom_netlist) return nullptr;
  auto const manager = charged_design_manager(m_cap, m_facade, m_atom_netlist, placed, atoms_are_nodes);
  return print_partial_reconfiguration_utilization_to_table(manager.get(), table_name, regions, mode);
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

// ---------------------------------------------------------------- the classic table's accounting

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

CUT_RESOURCE_AMOUNTS amounts_of(RESOURCE_TYPES type) { return {{type, 1.0f}}; }

// The pair rules: the rule takes the atom (a null one is an internal error) when it is
// placed and the die is there, and then needs the basic information. The atom's place
// is recorded; the first occupant of a pair charges its whole chain, the second the
// levels the first does not share. False for an atom the rule does not charge.
bool charge_pair_rule(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die, DEV_BASIC_INFO const* basic_info,
                      bool (*takes)(CDB_ATOM_NODE const*), int (*partner_of)(int), RESOURCE_TYPES type,
                      CUT_LOCATION_MAP& location_map, CUT_RESOURCE_USAGE_MAP& usage_map, CLASSIC_PLACE& place) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!takes(atom) || !is_placed(atom) || !die) return false;
  if (!(basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
  std::string full_name;
  if (!classic_full_name(atom, full_name) || !place_of(atom, die, basic_info, place)) return false;
  CUT_RESOURCE_AMOUNTS const amounts = amounts_of(type);
  auto const partner = location_map.find(location_key(place.x, place.y, partner_of(place.sub_location)));
  if (partner == location_map.end()) {
    cut_insert_entity_into_resource_counting_map(full_name, place.key, location_map, usage_map, amounts, true);
    return true;
  }
  location_map.emplace(place.key, entity_path_of(full_name));
  cut_update_resource_counting_map(full_name, partner->second, usage_map, amounts);
  return true;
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
  if (!charge_pair_rule(atom, die, basic_info, takes_alut_or_alm, alut_partner, CUT_RESOURCE_USAGE::CUT_ALUTS,
                        location_map, usage_map, place))
    return;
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
  charge_pair_rule(atom, die, basic_info, takes_logic_cell, lcell_partner, CUT_RESOURCE_USAGE::CUT_LCELLS, location_map,
                   usage_map, place);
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

long whole_seconds_now() { return static_cast<long>(std::time(nullptr)); }

template <class... ARGS>
void classic_debug_line(char const* format, ARGS const&... args) {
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

// What the walk over the atoms reads.
struct CLASSIC_WALK {
  CDB_ATOM_NETLIST* netlist;
  bool preserved;
  bool count_pins;
  DEV_DEVICE* device;
  DEV_BASIC_INFO* basic_info;
  DYGR_DIE_INFO const* die;
  CUT_UTIL& util;
};

// The location rules, the lists, and each atom's own usage to every level of its name.
void charge_classic_atoms(CLASSIC_WALK const& walk, CUT_RESOURCE_USAGE_MAP& usage_map, CUT_LOCATION_MAP& location_map,
                          CLASSIC_ATOM_LISTS& lists, SECONDS_LAP& seconds) {
  bool const timing = msg_vdebug_is_enabled(2);
  WALK_SECONDS spent;
  CUT_RESOURCE_USAGE usage;
  std::vector<unsigned> ram_locations;
  int unread = 0;
  std::string name;
  for (CDB_ATOM_NODE* atom : walk.netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
    timed(timing, spent.alut, [&] {
      cut_fill_in_the_half_alut_usage_for_veltronaii(atom, walk.die, walk.basic_info, location_map, usage_map);
    });
    timed(timing, spent.alm, [&] {
      cut_fill_in_the_alm_usage_for_veltronav(atom, walk.die, walk.basic_info, location_map, usage_map);
    });
    lists.sort_in(atom);
    timed(timing, spent.atom, [&] {
      cut_fill_in_the_usage_for_atom(atom, &usage, walk.device, walk.basic_info, &walk.util, &ram_locations,
                                     walk.preserved, walk.count_pins, &unread);
    });
    timed(timing, spent.parent, [&] {
      if (classic_full_name(atom, name)) charge_atom_usage(name, usage, usage_map);
    });
  }
  classic_debug_line("Spent %ld seconds looping\n\t%ld alut\n\t%ld alm\n\t %ld atom\n\t %ld parent", seconds.lap(),
                     spent.alut, spent.alm, spent.atom, spent.parent);
}

// A RAM without a name goes to the top entity ("||"), as in the fractional table.
void charge_ram_slices_by_name(std::list<CDB_ATOM_NODE*> const& rams, DEV_FAMILY_ENUM family,
                               CUT_RESOURCE_USAGE_MAP& usage_map) {
  CUT_RAM_SLICE_CHARGES slices;
  cut_prepare_ram_slices_usage(rams, slices, family);
  for (auto const& [iname, amounts] : slices)
    cut_update_entity_ram_slices_usage(iname ? iname->get_hierarchy_path() : std::string("||"), usage_map, amounts);
}

void charge_after_the_walk(CLASSIC_WALK const& walk, CLASSIC_ATOM_LISTS const& lists, DEV_FAMILY_ENUM device_family,
                           CUT_RESOURCE_USAGE_MAP& usage_map, CUT_LOCATION_MAP& location_map) {
  charge_ram_slices_by_name(lists.rams, device_family, usage_map);
  cut_fill_in_the_partial_logic_used_for_veltronaii(lists.six_input_lcells, lists.seven_input_lcells, lists.lut_ffs,
                                                    walk.die, walk.basic_info, location_map, usage_map);
  for (RESOURCE_TYPES type : {CUT_RESOURCE_USAGE::CUT_COMB_NO_REG_PAIRS, CUT_RESOURCE_USAGE::CUT_REG_ONLY_PAIRS,
                              CUT_RESOURCE_USAGE::CUT_COMB_WITH_REG_PAIRS})
    cut_fill_in_the_partial_alut_used_for_veltronaii(location_map, usage_map, type, walk.basic_info);
}

bool all_rams_placed(std::list<CDB_ATOM_NODE*> const& rams) {
  return std::all_of(rams.begin(), rams.end(), [](CDB_ATOM_NODE const* ram) {
    return ram->get_location_element() != 0 && ram->get_location_index() != -1;
  });
}

// The path a key shows: without the "||" in front of a longer key, and without its
// closing "|"; "||" shows "|".
std::string path_of_key(std::string_view key) {
  if (key.size() > 2 && key.starts_with("||")) key.remove_prefix(2);
  key.remove_suffix(1);
  return std::string(key);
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
    auto* row = new RDB_TABLE_ROW{iname_element(instance, cut_create_indented_name(key))};
    cells.clear();
    cut_fill_row_with_node_data(cells, usage.m_self_usage, usage.m_total_usage, two_number_cells, rams_placed,
                                first_row, CUT_RPT_REPORT_MODE_ALMS_NEEDED);
    for (std::string const& text : cells) row->push_back(new RDB_TABLE_STRING_ELEMENT(text));
    row->push_back(new RDB_TABLE_STRING_ELEMENT(path));
    std::string const library = HDB_NAME_MGR::get_iname_library(instance);
    row->push_back(entity_element(ns, instance, library));
    row->push_back(new RDB_TABLE_STRING_ELEMENT(library.empty() ? std::string(RDB_NOT_APPLICABLE) : library));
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
  if (m_cap == nullptr) KINTERNAL_ERROR("m_cap != nullptr");
  SECONDS_LAP seconds;
  RDB_TABLE_OBJECT* table = nullptr;
  {
    DEVICE_FOR_CALL const device(m_facade->get_device_family());
    DEV_BASIC_INFO* basic_info = device.get() ? device.get()->get_basic_info() : nullptr;
    if (device.get() && !(basic_info != NULL)) KINTERNAL_ERROR("basic_info != NULL");
    enable_entity_cells_for_family(m_family, m_cap->test_compile_status(4), false, count_pins, true);
    CUT_UTIL util(m_family, nullptr);
    classic_debug_line("Spent %ld seconds seting upl", seconds.lap());

    CLASSIC_WALK const walk{m_atom_netlist, preserved, count_pins, device.get(), basic_info,
                            device.get() ? device.get()->get_die_info() : nullptr, util};
    CUT_RESOURCE_USAGE_MAP usage_map;
    CUT_LOCATION_MAP location_map;
    CLASSIC_ATOM_LISTS lists;
    charge_classic_atoms(walk, usage_map, location_map, lists, seconds);
    charge_after_the_walk(walk, lists, m_facade->get_device_family(), usage_map, location_map);
    classic_debug_line("Spent %ld seconds updating resource count", seconds.lap());

    table = rdb_create_table(RDB_ENTITY_RESOURCE_UTILIZATION);
    table->add_row(rdb_create_row(header_texts(CUT_RPT_REPORT_MODE_ALMS_NEEDED)));
    classic_debug_line("Spent %ld seconds create_table", seconds.lap());
    bool const two_number_cells = add_classic_rows(table, *m_cap, usage_map, all_rams_placed(lists.rams));
    if (!write_to_ascii) table->set_not_ascii_writable(k_classic_not_ascii_note);
    classic_debug_line("Spent %ld seconds filling table", seconds.lap());
    if (two_number_cells) table->set_footer(k_two_number_footer);
  }  // a typical device made for the call goes here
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


// ---------------------------------------------------------------- the region utilisation table

namespace {
// A port's direction from its boundary-port view; a port atom of another kind answers
// from its own direction bits.
template <class PORT>
void count_port_direction(PORT const* port, std::uint64_t& inputs, std::uint64_t& outputs) {
  if (port->is_input())
    ++inputs;
  else if (port->is_output())
    ++outputs;
}

void add_heading_row(RDB_TABLE_OBJECT* table, char const* heading) {
  table->add_row(rdb_create_row(std::vector<std::string>{heading}));
}

// A row of the label and one decimal cell per count.
template <class COUNT>
void add_count_row(RDB_TABLE_OBJECT* table, char const* label, std::vector<COUNT> const& counts) {
  RDB_TABLE_ROW* row = rdb_create_row(std::vector<std::string>{label});
  for (COUNT count : counts) row->push_back(new RDB_TABLE_STRING_ELEMENT(std::to_string(count)));
  table->add_row(row);
}

// The region of each region netlist, the later record winning; answers -1 for other
// netlists. Successive atoms mostly share a netlist, so the last answer is kept.
class REGION_OF_NETLIST {
 public:
  explicit REGION_OF_NETLIST(std::vector<REGION> const& regions) {
    for (int r = 0; r < static_cast<int>(regions.size()); ++r) m_regions[regions[r].m_netlist] = r;
  }
  int operator()(CDB_ATOM_NETLIST const* netlist) {
    if (netlist != m_last_netlist) {
      auto const found = m_regions.find(netlist);
      m_last_netlist = netlist;
      m_last_region = found == m_regions.end() ? -1 : found->second;
    }
    return m_last_region;
  }

 private:
  std::unordered_map<CDB_ATOM_NETLIST const*, int> m_regions;
  CDB_ATOM_NETLIST const* m_last_netlist = nullptr;
  int m_last_region = -1;
};

// The connection counters: per region, rows of the kinds below; per pair of regions,
// the connections between them either way.
enum CONNECTION_KIND : int { TOTAL, REGISTERED, INPUT, REGISTERED_INPUT, OUTPUT, REGISTERED_OUTPUT, CONNECTION_KINDS };
struct CONNECTION_COUNTS {
  explicit CONNECTION_COUNTS(std::size_t regions) : between(regions, std::vector<int>(regions, 0)) {
    for (std::vector<int>& row : per_region) row.assign(regions, 0);
  }
  std::array<std::vector<int>, CONNECTION_KINDS> per_region;
  std::vector<std::vector<int>> between;
};

// The sink's output terms with fan-out: whether one is registered, and those that are not.
struct SINK_OUTPUTS {
  void read(CDB_ATOM_NODE const* sink) {
    any_registered = false;
    unregistered.clear();
    for (unsigned slot = 0; slot < sink->get_num_oterm_slots(); ++slot) {
      CDB_ATOM_OTERM const* oterm = sink->get_oterm_slot(slot);
      if (!oterm || !oterm->has_fanout(CDB_TRAVERSE::FLATTEN)) continue;
      if (oterm->is_registered())
        any_registered = true;
      else
        unregistered.push_back(oterm);
    }
  }
  // Registered at the sink: a registered output, and no unregistered one that the
  // input term reaches.
  bool register_input(CDB_ATOM_NODE const* sink, CDB_ATOM_ITERM const* iterm) const {
    if (!any_registered) return false;
    for (CDB_ATOM_OTERM const* oterm : unregistered) {
      if (!oterm) KINTERNAL_ERROR("oterm");
      if (sink->does_oterm_depend_on_iport(oterm, iterm->get_port_type(), iterm->get_port_index(*sink))) return false;
    }
    return true;
  }
  bool any_registered = false;
  std::vector<CDB_ATOM_OTERM const*> unregistered;
};

void count_connection(CONNECTION_COUNTS& c, int source, int sink, bool registered_source, bool registered_sink) {
  c.per_region[TOTAL][source] += 1;
  c.per_region[REGISTERED][source] += registered_source;
  if (source == sink) return;
  c.per_region[INPUT][source] += 1;
  c.per_region[REGISTERED_INPUT][source] += registered_source;
  c.between[sink][source] += 1;
  c.per_region[TOTAL][sink] += 1;
  c.per_region[OUTPUT][sink] += 1;
  c.between[source][sink] += 1;
  c.per_region[REGISTERED][sink] += registered_sink;
  c.per_region[REGISTERED_OUTPUT][sink] += registered_sink;
}

// What the first walk learns of each output term, by the term's id, so that a
// connection needs no visit to its source atom: the atom's region and whether the term
// is registered.
class SOURCE_FACTS {
 public:
  void note(CDB_ATOM_NODE const* atom, int region) {
    for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot) {
      CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(slot);
      if (!oterm) continue;
      std::uint32_t const id = oterm->get_id();
      if (id >= m_codes.size()) m_codes.resize(std::max<std::size_t>(id + 1, 2 * m_codes.size()), UNKNOWN);
      m_codes[id] = static_cast<std::uint32_t>(region + 2) << 1 | oterm->is_registered();
    }
  }
  // The source's region (-1 for none) and whether it is registered.
  std::pair<int, bool> source_of(CDB_ATOM_OTERM const* source, REGION_OF_NETLIST& region_of) const {
    std::uint32_t const id = source->get_id();
    std::uint32_t const code = id < m_codes.size() ? m_codes[id] : UNKNOWN;
    if (code != UNKNOWN) return {static_cast<int>(code >> 1) - 2, (code & 1u) != 0};
    CDB_ATOM_NODE const* src_atom = source->get_atom();
    if (!src_atom) KINTERNAL_ERROR("src_atom");
    return {region_of(src_atom->get_parent_netlist()), source->is_registered()};
  }

 private:
  static constexpr std::uint32_t UNKNOWN = 0;
  std::vector<std::uint32_t> m_codes;
};

void count_sink_connections(CDB_ATOM_NODE const* sink, int sink_region, SOURCE_FACTS const& facts,
                            REGION_OF_NETLIST& region_of, SINK_OUTPUTS& outputs, CONNECTION_COUNTS& counts) {
  bool outputs_read = false;
  for (unsigned slot = 0; slot < sink->get_num_iterm_slots(); ++slot) {
    CDB_ATOM_ITERM const* iterm = sink->get_iterm_slot(slot);
    if (!iterm) continue;
    CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
    if (!source) continue;
    auto [source_region, registered_source] = facts.source_of(source, region_of);
    if (source_region < 0) source_region = sink_region;
    bool registered_sink = false;
    if (source_region != sink_region) {
      if (!outputs_read) outputs.read(sink);
      outputs_read = true;
      registered_sink = outputs.register_input(sink, iterm);
    }
    count_connection(counts, source_region, sink_region, registered_source, registered_sink);
  }
}

// Two walks: the first notes the facts of every output term, the second counts the
// input terms of the atoms inside the regions.
CONNECTION_COUNTS count_connections(CDB_ATOM_NETLIST* netlist, std::vector<REGION> const& regions) {
  CONNECTION_COUNTS counts(regions.size());
  REGION_OF_NETLIST region_of(regions);
  SOURCE_FACTS facts;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) facts.note(atom, region_of(atom->get_parent_netlist()));
  SINK_OUTPUTS outputs;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    int const sink_region = region_of(atom->get_parent_netlist());
    if (sink_region >= 0) count_sink_connections(atom, sink_region, facts, region_of, outputs, counts);
  }
  return counts;
}

void add_external_rows(RDB_TABLE_OBJECT* table, std::vector<REGION> const& regions,
                       std::vector<std::vector<int>> const& between) {
  for (std::size_t a = 0; a < regions.size(); ++a) {
    RDB_TABLE_ELEMENT* iname_element = rdb_create_table_element_from_iname_vector(regions[a].m_root_instances, "");
    if (!iname_element) KINTERNAL_ERROR("iname_element");
    std::string label(RDB_TAB);
    label.append("-- ").append(regions[a].m_region_name);
    iname_element->set_string(label);
    RDB_TABLE_ROW* row = new RDB_TABLE_ROW();
    row->push_back(iname_element);
    for (int count : between[a]) row->push_back(new RDB_TABLE_STRING_ELEMENT(std::to_string(count)));
    table->add_row(row);
  }
}
}  // namespace

void generate_ports_rows(RDB_TABLE_OBJECT& table, std::vector<REGION> const& regions) {
  auto const count_ports = [](CDB_ATOM_NETLIST const& netlist) {
    using ATOMS = CDB_ATOM_ITERATOR<true>;
    auto const holds_atom = [](CDB_ATOM_NODE const* atom) { return atom != nullptr; };
    auto const is_port = [](CDB_ATOM_NODE const* atom) { return atom->is_port(); };
    using PRESENT = boost::filter_iterator<decltype(holds_atom), ATOMS>;
    using PORTS = boost::filter_iterator<decltype(is_port), PRESENT>;
    ATOMS const first(&netlist, CDB_TRAVERSE::LOCAL);
    ATOMS const last = ATOMS::end_of(&netlist);
    PORTS port(is_port, PRESENT(holds_atom, first, last), PRESENT(holds_atom, last, last));
    PORTS const end(is_port, PRESENT(holds_atom, last, last), PRESENT(holds_atom, last, last));
    std::pair<std::uint64_t, std::uint64_t> counts{0, 0};
    for (; port != end; ++port) {
      if (CDB_ATOM_BOUNDARY_PORT const* view = (*port)->as_boundary_port())
        count_port_direction(view, counts.first, counts.second);
      else
        count_port_direction(*port, counts.first, counts.second);
    }
    return counts;
  };
  std::vector<std::uint64_t> inputs, outputs;
  for (REGION const& region : regions) {
    auto const [in, out] = count_ports(*region.m_netlist);
    inputs.push_back(in);
    outputs.push_back(out);
  }
  add_blank_row(&table);
  add_heading_row(&table, "Partition Ports");
  add_count_row(&table, "    -- Input Ports", inputs);
  add_count_row(&table, "    -- Output Ports", outputs);
}

void generate_connections_rows(RDB_TABLE_OBJECT* table, CDB_ATOM_NETLIST* netlist, std::vector<REGION> const& regions) {
  CONNECTION_COUNTS const counts = count_connections(netlist, regions);
  add_blank_row(table);
  add_heading_row(table, "Connections");
  add_count_row(table, "    -- Input Connections", counts.per_region[INPUT]);
  add_count_row(table, "    -- Registered Input Connections", counts.per_region[REGISTERED_INPUT]);
  add_count_row(table, "    -- Output Connections", counts.per_region[OUTPUT]);
  add_count_row(table, "    -- Registered Output Connections", counts.per_region[REGISTERED_OUTPUT]);
  add_blank_row(table);
  add_heading_row(table, "Internal Connections");
  add_count_row(table, "    -- Total Connections", counts.per_region[TOTAL]);
  add_count_row(table, "    -- Registered Connections", counts.per_region[REGISTERED]);
  add_blank_row(table);
  add_heading_row(table, "External Connections");
  add_external_rows(table, regions, counts.between);
}

namespace {
bool is_alm_estimate(int type) {
  return type == CUT_RESOURCE_USAGE::CUT_ALMS_RECOVERABLE || type == CUT_RESOURCE_USAGE::CUT_ALMS_UNAVAILABLE;
}

// A row per shown column type, its heading as the label, and in mode 1 the note row
// after each ALM estimate; label_rows gets the positions of the label rows.
std::vector<RDB_TABLE_ROW*> region_label_rows(CUT_RPT_REPORT_MODE mode, std::vector<RDB_TABLE_ROW*>& label_rows) {
  std::vector<RDB_TABLE_ROW*> rows;
  for (int type : shown_types()) {
    char const* name = CUT_RESOURCE_USAGE::m_usage_and_names_array[type].name;
    std::string label = name[0] == '[' ? std::string(RDB_TAB) : std::string();
    label.append(name);
    label_rows.push_back(rows.emplace_back(rdb_create_row(std::vector<std::string>{label})));
    if (mode != CUT_RPT_REPORT_MODE_ALMS_USED || !is_alm_estimate(type)) continue;
    std::string note(RDB_TAB);
    note.append(RDB_TAB).append(RDB_BBIC_REPORT_SECTION_NOT_SHOWN);
    rows.push_back(rdb_create_row(std::vector<std::string>{note, " ", " "}));
  }
  return rows;
}

// The preserved ALMs of the regions in final placement against the root region's.
struct PRESERVED_ALMS {
  void add(REGION const& region, TOTALS const& totals) {
    float const alms = totals[CUT_RESOURCE_USAGE::CUT_ALMS_FINAL];
    if (region.m_count_as_preserved) preserved += alms;
    if (region.m_discount_from_preserved) preserved -= alms;
    if (region.m_region_name == "|") root = static_cast<int>(alms);
  }
  std::string text() const {
    if (preserved == 0 && root == 0) return "0.0 / 0.0";
    if (root == 0) return BREVANT::fmt_sprintf("%.1f", preserved);
    return BREVANT::fmt_sprintf("%.1f / %.1f ( %d %% )", preserved, static_cast<float>(root),
                                static_cast<int>(preserved * 100 / root));
  }
  float preserved = 0;
  int root = 0;
};
}  // namespace

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::collect_region_utilization_table_fractional(
    std::string const& table_name, std::vector<REGION_UTILIZATION_ARGS> const& regions, bool placed,
    bool atoms_are_nodes, CUT_RPT_REPORT_MODE mode) {
  if (!m_atom_netlist) return nullptr;
  auto const manager = charged_design_manager(m_cap, m_facade, m_atom_netlist, placed, atoms_are_nodes);
  return print_region_utilization_to_table(manager.get(), table_name, regions, m_atom_netlist, mode);
}

RDB_TABLE_OBJECT* CUT_RPT_UTILITY::print_region_utilization_to_table(
    CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, std::string const& table_name,
    std::vector<REGION_UTILIZATION_ARGS> const& input_regions, CDB_ATOM_NETLIST* netlist, CUT_RPT_REPORT_MODE mode) {
  RDB_TABLE_OBJECT* table = rdb_create_table(table_name);
  if (!table) return nullptr;
  table->set_uneven_rows(true);
  std::vector<RDB_TABLE_ROW*> label_rows;
  std::vector<RDB_TABLE_ROW*> const rows = region_label_rows(mode, label_rows);
  std::vector<REGION> const regions = known_roots_only(mgr, input_regions);
  std::vector<std::string> header{"Statistic"};
  for (REGION const& region : regions) header.push_back(region.m_region_name);
  add_table_row(table, header);

  int const columns = static_cast<int>(regions.size());
  KTL_2D_ARRAY<int> const available = get_dev_elements_available_for_regions(regions, utilization_element_filter());
  STRING_GRID cells(static_cast<int>(label_rows.size()), columns, "");
  PRESERVED_ALMS preserved;
  for (int c = 0; c < columns; ++c) {
    preserved.add(regions[c], region_totals(mgr, regions[c]));
    generate_resource_usage(mgr, regions[c], cells, c, mode, available.begin_row(c));
  }
  if (table_name == "Fitter Partition Statistics")
    classic_debug_line("total ALM preserved percentage is %s", preserved.text());
  for (int r = 0; r < static_cast<int>(label_rows.size()); ++r)
    for (int c = 0; c < columns; ++c) label_rows[r]->push_back(new RDB_TABLE_STRING_ELEMENT(cells(r, c)));
  add_table_rows(table, rows);

  generate_region_placement_rows(table, regions);
  bool const all_have_netlists = std::all_of(input_regions.begin(), input_regions.end(),
                                             [](REGION const& region) { return region.m_netlist != nullptr; });
  if (all_have_netlists) {
    generate_ports_rows(*table, input_regions);
    generate_connections_rows(table, netlist, input_regions);
  }
  return table;
}

void CUT_RPT_UTILITY::generate_region_placement_rows(RDB_TABLE_OBJECT* table,
                                                     std::vector<REGION_UTILIZATION_ARGS> const& regions) {
  add_blank_row(table);
  std::vector<std::string> cells{"Region Placement"};
  for (REGION const& region : regions) {
    std::string const& description = cells.emplace_back(generate_region_description(region));
    classic_debug_line("Adding Zonemark placement region '%s' to partition '%s'.", description, region.m_region_name);
  }
  add_table_row(table, cells);
}

std::string CUT_RPT_UTILITY::generate_region_description(REGION_UTILIZATION_ARGS const& region) {
  if (region.m_rectangles.empty()) return "-";
  std::string description;
  for (KTL::BBOX<2, int> const& box : region.m_rectangles) {
    if (!description.empty()) description.append("; ");
    description.append(BREVANT::fmt_sprintf("(%d, %d) to (%d, %d)", box.x0, box.y0, box.x1, box.y1));
  }
  return description;
}
