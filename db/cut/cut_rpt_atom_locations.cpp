#include "cut_rpt_atom_locations_sys.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_util_sys.h"
#include "cut_rpt_atom_locations_test_entry.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_site_locator.h"
#include "dmgr/dmgr_utility.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The clustering store and its flags.
CUT_RPT_ATOM_LOCATIONS atom_locations_from_vpr(nullptr);
bool atom_locations_from_vpr_inited = false;
bool atom_locations_from_prechecker = false;
bool atom_locations_from_vpr_missing_hidden_netlist_elements = false;
bool atom_locations_from_vpr_placed = false;
// The overuse-adjusted copy of a placed netlist's locations.
CUT_RPT_ATOM_LOCATIONS atom_locations_with_virtual_fixup(nullptr);
bool atom_locations_with_virtual_fixup_inited = false;
int atom_locations_with_virtual_fixup_max_id = -1;

constexpr std::uint32_t k_unplaced_location = 0xFFFFFFFFu;
// The huge page of the large-table allocator, in records.
constexpr std::size_t k_records_per_huge_page = MEM_HUGE_PAGE_BYTES / sizeof(CUT_RPT_ATOM_LOCATION);
// Records made invalid at once ahead of the atom ids a walk meets.
constexpr std::size_t k_records_grown_at_once = 4096;
constexpr int k_default_fragments_per_ale = 4;
constexpr int k_default_fragments_per_lab = 32;
// The register kinds of a LAB's logic-cell register and of a LUT register.
constexpr int k_lab_register = CDB_REGISTER_KIND_LOGIC_CELL;
constexpr int k_lut_register = CDB_REGISTER_KIND_LUT;
// A register's synchronous-data input.
constexpr DB_INPUT_PORT_TYPE k_sdata_port = DB_IPORT_32;

int atom_id_of(CDB_ATOM_NODE const* atom) { return static_cast<int>(atom->get_id()); }

template <class VISIT>
void for_each_atom(CDB_ATOM_NETLIST const* netlist, VISIT visit) {
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) visit(atom);
}

bool is_lab_register(CDB_ATOM_NODE const* atom) { return atom->is_ff() && atom->get_register_kind() == k_lab_register; }

// Register marks are kept for registers only: other atoms need not be looked up.
bool is_vlrg_register(CDB_ATOM_NODE const* atom) { return atom->is_ff() && CUT_ATOM_UTIL::is_vlrg_marked_reg(atom); }

bool is_wire_lut(CDB_ATOM_NODE const* atom, bool invertors_are_routing_wires) {
  return atom->is_lcell_comb() && CUT_RPT_UTILITY::atom_is_a_wire_lut(atom, invertors_are_routing_wires);
}

int data_inputs_of(CDB_ATOM_NODE const* atom) {
  return CUT_RPT_UTILITY::count_num_data_inputs(const_cast<CDB_ATOM_NODE*>(atom));
}

bool fake_packing_debug() {
  static CFG_READ_ONCE_SWITCH const debug("cut_rpt_fake_packing_debug", false);
  return debug.is_on();
}

CUT_RPT_ATOM_LOCATION valid_location(unsigned long long cluster_id, int sub_location) {
  return {cluster_id, sub_location, true};
}

// Fragments per ALE of the current device: 4 without a device or without the item.
int fragments_per_ale_or_default() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return k_default_fragments_per_ale;
  DEV_BASIC_INFO const* dev_basic_info = device->get_basic_info();
  KASSERT(dev_basic_info != NULL);
  return dev_basic_info->is_valid_int_enum(DEV_BASIC_INT_FRAGMENTS_PER_ALM)
             ? dev_basic_info->get_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM)
             : k_default_fragments_per_ale;
}

// Fragments per ALE of the current device, which must exist; 0 without the item.
int required_fragments_per_ale() {
  DEV_DEVICE const* dev_device = DMGR_UTILITY::get_current_device();
  KASSERT(dev_device != 0);
  DEV_BASIC_INFO const* basic_info = dev_device->get_basic_info();
  KASSERT(basic_info != 0);
  return basic_info->is_valid_int_enum(DEV_BASIC_INT_FRAGMENTS_PER_ALM)
             ? basic_info->get_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM)
             : 0;
}

// The cluster id of a place block: y in the upper 32 bits, x in the lower.
unsigned long long cluster_of_place_block(DYGR_PLACE_BLOCK_UDM const& block) {
  return static_cast<unsigned long long>(static_cast<std::uint32_t>(block.get_y())) << 32 |
         static_cast<std::uint32_t>(block.get_x());
}
}  // namespace

// ---------------------------------------------------------------- records and lookups

CUT_RPT_ATOM_LOCATIONS::CUT_RPT_ATOM_LOCATIONS(CDB_ATOM_NETLIST const* netlist)
    : m_netlist(netlist),
      m_max_atom_id(-1),
      m_atom_locations_have_not_been_set(true),
      m_placement_based_on_real_locations(false),
      m_placement_faked(false) {
}

// The records are made on first use: the load from the placed netlist finds the largest
// atom id in its own walk.
void CUT_RPT_ATOM_LOCATIONS::make_invalid_records_if_unmade() {
  if (!m_netlist || m_max_atom_id >= 0) return;
  int largest = 0;
  for_each_atom(m_netlist, [&](CDB_ATOM_NODE const* atom) {
    int const atom_id = atom_id_of(atom);
    KASSERT(atom_id >= 0);
    largest = std::max(largest, atom_id);
  });
  allocate_invalid_records(largest + 1);
}

CUT_RPT_ATOM_LOCATIONS::~CUT_RPT_ATOM_LOCATIONS() = default;

// The room is at least a huge page: a table just under one would be touched one small
// page at a time.
void CUT_RPT_ATOM_LOCATIONS::allocate_invalid_records(int count) {
  m_atom_locations.clear();
  m_atom_locations.reserve(std::max(static_cast<std::size_t>(count), k_records_per_huge_page));
  m_atom_locations.assign(static_cast<std::size_t>(count), CUT_RPT_ATOM_LOCATION{});
  m_max_atom_id = count;
}

CUT_RPT_ATOM_LOCATION const* CUT_RPT_ATOM_LOCATIONS::found_record(CDB_ATOM_NODE const* atom) const {
  int const atom_id = atom_id_of(atom);
  if (atom_id < 0 || atom_id >= m_max_atom_id || !m_atom_locations[atom_id].valid) return nullptr;
  return &m_atom_locations[atom_id];
}

CUT_RPT_ATOM_LOCATION& CUT_RPT_ATOM_LOCATIONS::record_of(CDB_ATOM_NODE const* atom) {
  int const atom_id = atom_id_of(atom);
  KASSERT(atom_id >=0 && atom_id < m_max_atom_id);
  return m_atom_locations[atom_id];
}

bool CUT_RPT_ATOM_LOCATIONS::get_location_of_atom_for_reporting(CDB_ATOM_NODE const* atom,
                                                                unsigned long long& cluster_id,
                                                                int& sub_location) const {
  KASSERT(!m_atom_locations_have_not_been_set);
  int const atom_id = atom_id_of(atom);
  KASSERT(atom_id >=0);
  CUT_RPT_ATOM_LOCATION const* record = found_record(atom);
  if (!record) return false;
  cluster_id = record->cluster_id;
  sub_location = record->sub_location;
  return true;
}

bool CUT_RPT_ATOM_LOCATIONS::does_location_of_atom_exist(CDB_ATOM_NODE const* atom) const {
  KASSERT(!m_atom_locations_have_not_been_set);
  int const atom_id = atom_id_of(atom);
  KASSERT(atom_id >=0 && atom_id < m_max_atom_id);
  return m_atom_locations[atom_id].valid;
}

// ---------------------------------------------------------------- the clustering store

void CUT_RPT_ATOM_LOCATIONS::store_locations_from_vpr(int count, CUT_RPT_BLOCK_LOCATION_FROM_VPR const* blocks) {
  KASSERT(count == 0 || blocks != nullptr);
  int max_id = 0;
  for (int i = 0; i < count; ++i) max_id = std::max(max_id, blocks[i].atom_id);
  allocate_invalid_records(max_id + 1);
  max_id = m_max_atom_id;
  for (int i = 0; i < count; ++i) {
    int const atom_id = blocks[i].atom_id;
    if (atom_id == -1) continue;
    KASSERT(atom_id >= 0);
    KASSERT(atom_id < max_id);
    auto const widened = static_cast<unsigned long long>(static_cast<long long>(blocks[i].cluster_id));
    m_atom_locations[atom_id] = valid_location(widened, blocks[i].sub_location);
  }
  m_atom_locations_have_not_been_set = false;
}

void CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(int count, CUT_RPT_BLOCK_LOCATION_FROM_VPR const* blocks,
                                                             bool from_prechecker,
                                                             bool missing_hidden_netlist_elements) {
  atom_locations_from_vpr.store_locations_from_vpr(count, blocks);
  atom_locations_from_prechecker = from_prechecker;
  atom_locations_from_vpr_missing_hidden_netlist_elements = missing_hidden_netlist_elements;
  atom_locations_from_vpr_inited = true;
}

bool CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations() { return atom_locations_from_vpr_inited; }

bool CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_of_all_elements() {
  return !atom_locations_from_vpr_missing_hidden_netlist_elements;
}

bool CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_come_from_pre_checker() {
  return atom_locations_from_vpr_inited && atom_locations_from_prechecker;
}

void CUT_RPT_ATOM_LOCATIONS::set_placer_stored_block_locations() { atom_locations_from_vpr_placed = true; }
void CUT_RPT_ATOM_LOCATIONS::unset_placer_stored_block_locations() { atom_locations_from_vpr_placed = false; }
bool CUT_RPT_ATOM_LOCATIONS::did_placer_store_block_locations() { return atom_locations_from_vpr_placed; }

void CUT_RPT_ATOM_LOCATIONS::get_locations_from_clustered_netlist() {
  KASSERT(did_clustering_store_block_locations());
  KASSERT(m_netlist != NULL);
  make_invalid_records_if_unmade();
  bool const kinds_follow_fragments = do_register_kinds_follow_clustered_fragments();
  for_each_atom(m_netlist, [&](CDB_ATOM_NODE const* atom) {
    if (CUT_RPT_ATOM_LOCATION const* stored = clustered_record_of(atom, kinds_follow_fragments))
      record_of(atom) = *stored;
  });
  m_atom_locations_have_not_been_set = false;
}

// ---------------------------------------------------------------- the placed netlist

void CUT_RPT_ATOM_LOCATIONS::get_locations_from_placed_netlist() {
  KASSERT(m_netlist != NULL);
  m_atom_locations_have_not_been_set = false;
  m_placement_based_on_real_locations = true;
  if (atom_locations_with_virtual_fixup_inited) make_invalid_records_if_unmade();
  if (atom_locations_with_virtual_fixup_inited && m_max_atom_id <= atom_locations_with_virtual_fixup_max_id) {
    for_each_atom(m_netlist, [&](CDB_ATOM_NODE const* atom) {
      CUT_RPT_ATOM_LOCATION const* adjusted = atom_locations_with_virtual_fixup.found_record(atom);
      record_of(atom) = adjusted ? *adjusted : CUT_RPT_ATOM_LOCATION{};
    });
    msg_vdebug_impl(2, "Logic Reporting: Used fix up virtual locations for this report panel!");
    return;
  }
  DEV_DEVICE const* dev_device = DMGR_UTILITY::get_current_device();
  KASSERT(dev_device != 0);
  DYGR_DIE_INFO const* dev_die_info = dev_device->get_die_info();
  KASSERT(dev_die_info != 0);
  DYGR_SITE_LOCATOR sites(*dev_die_info);
  auto const placed_location = [&sites](CDB_ATOM_NODE const* atom) { return placed_location_of_atom(sites, atom); };
  if (m_max_atom_id < 0) {
    make_records_in_one_walk(placed_location);
  } else {
    for_each_atom(m_netlist, [&](CDB_ATOM_NODE const* atom) {
      CUT_RPT_ATOM_LOCATION const at = placed_location(atom);
      if (at.valid) record_of(atom) = at;
    });
  }
}

// Makes the records of a store without any, each atom's from `location_of(atom)` (the
// others invalid), in one walk that also finds the largest atom id. Every atom's id lies
// below the process's next id, so room for that many records is taken first (untouched
// until written) and the records never move. The room is at least a huge page: a table
// just under one would be touched one small page at a time, which took longer than the
// walk.
template <class LOCATION_OF>
void CUT_RPT_ATOM_LOCATIONS::make_records_in_one_walk(LOCATION_OF location_of) {
  m_atom_locations.clear();
  std::size_t const ids = CDB_ATOM_NODE::s_next_id.load(std::memory_order_relaxed);
  m_atom_locations.reserve(std::max(ids, k_records_per_huge_page));
  int largest = 0;
  for_each_atom(m_netlist, [&](CDB_ATOM_NODE const* atom) {
    int const atom_id = atom_id_of(atom);
    KASSERT(atom_id >= 0);
    largest = std::max(largest, atom_id);
    auto const index = static_cast<std::size_t>(atom_id);
    KASSERT(index < m_atom_locations.capacity());
    if (index >= m_atom_locations.size())
      m_atom_locations.resize(std::min(index + k_records_grown_at_once, m_atom_locations.capacity()));
    m_atom_locations[index] = location_of(atom);
  });
  m_atom_locations.resize(static_cast<std::size_t>(largest) + 1);
  m_max_atom_id = largest + 1;
}

// ---------------------------------------------------------------- the overuse adjustment

void CUT_RPT_ATOM_LOCATIONS::adjust_placement_to_reduce_overuse(CDB_ATOM_NETLIST const* netlist, int max_moves) const {
  if (required_fragments_per_ale() <= 3) return;
  // Making the records leaves the store as it was to its readers.
  const_cast<CUT_RPT_ATOM_LOCATIONS*>(this)->make_invalid_records_if_unmade();
  atom_locations_with_virtual_fixup_inited = true;
  atom_locations_with_virtual_fixup_max_id = m_max_atom_id;
  // The copy only reads this store's records.
  atom_locations_with_virtual_fixup.store_locations_from_adjust_placement_to_reduce_overuse(
      netlist, max_moves, const_cast<CUT_RPT_ATOM_LOCATION*>(m_atom_locations.data()), m_max_atom_id);
}

namespace {
// A slot of a cluster: (cluster id, fragment), ordered by cluster and then fragment.
using SLOT = std::pair<unsigned long long, int>;

// Where registers and LUTs of one ALM layout sit, and which are alone in their half.
class LONELY_PACKER {
 public:
  LONELY_PACKER(int fragments_per_ale, bool invertors_are_routing_wires)
      : m_fragments(fragments_per_ale), m_half(fragments_per_ale / 2), m_invertors(invertors_are_routing_wires) {}

  // Every atom with a location occupies a slot of its half ALM; a LUT of five or more
  // inputs also one of the other half.
  void occupy(CDB_ATOM_NODE const* atom, CUT_RPT_ATOM_LOCATION const& at) {
    if (is_wire_lut(atom, m_invertors)) return;
    int const base = at.sub_location / m_half * m_half;
    occupy_half(at.cluster_id, base);
    if (atom->is_lcell_comb() && data_inputs_of(atom) >= 5)
      occupy_half(at.cluster_id, base % m_fragments == 0 ? base + m_half : base - m_half);
  }
  // A LUT or a LAB register (not made by the router) whose half has no second occupant.
  void note_if_lonely(CDB_ATOM_NODE const* atom, CUT_RPT_ATOM_LOCATION const& at) {
    SLOT const second(at.cluster_id, at.sub_location - at.sub_location % m_half + 1);
    if (m_occupied.count(second)) return;
    if (atom->is_lcell_comb() && !is_wire_lut(atom, m_invertors))
      m_lonely_luts.emplace(at.cluster_id, at.sub_location);
    else if (is_lab_register(atom) && !atom->test_bit(CDB_ATOM_BITS_ROUTER_CREATED))
      m_lonely_ffs.emplace(at.cluster_id, at.sub_location);
  }
  std::set<SLOT>& lonely_luts() { return m_lonely_luts; }
  std::set<SLOT>& lonely_ffs() { return m_lonely_ffs; }
  int half() const { return m_half; }
  int fragments() const { return m_fragments; }

 private:
  void occupy_half(unsigned long long cluster, int base) {
    if (!m_occupied.emplace(cluster, base).second) m_occupied.emplace(cluster, base + 1);
  }

  int m_fragments;
  int m_half;
  bool m_invertors;
  std::set<SLOT> m_occupied;
  std::set<SLOT> m_lonely_luts;
  std::set<SLOT> m_lonely_ffs;
};

SLOT take_smallest(std::set<SLOT>& slots) {
  SLOT const first = *slots.begin();
  slots.erase(slots.begin());
  return first;
}
}  // namespace

void CUT_RPT_ATOM_LOCATIONS::store_locations_from_adjust_placement_to_reduce_overuse(CDB_ATOM_NETLIST const* netlist,
                                                                                     int max_moves,
                                                                                     CUT_RPT_ATOM_LOCATION* source,
                                                                                     int source_count) {
  int const fragments_per_ale = required_fragments_per_ale();
  KASSERT(fragments_per_ale >= 2);
  KASSERT(netlist != NULL);
  KASSERT(source_count >= 0 && (source_count == 0 || source != NULL));
  allocate_invalid_records(source_count);
  std::copy_n(source, source_count, m_atom_locations.data());
  m_atom_locations_have_not_been_set = false;
  m_placement_based_on_real_locations = true;

  int const orig_max_id = source_count;
  auto const located = [&](CDB_ATOM_NODE const* atom) -> CUT_RPT_ATOM_LOCATION* {
    int const atom_id = atom_id_of(atom);
    KASSERT(atom_id < orig_max_id);
    return m_atom_locations[atom_id].valid ? &m_atom_locations[atom_id] : nullptr;
  };
  LONELY_PACKER packer(fragments_per_ale, cfg_is_on("cut_invertors_are_routing_wires", false));
  for_each_atom(netlist, [&](CDB_ATOM_NODE const* atom) {
    if (CUT_RPT_ATOM_LOCATION const* at = located(atom)) packer.occupy(atom, *at);
  });
  for_each_atom(netlist, [&](CDB_ATOM_NODE const* atom) {
    if (CUT_RPT_ATOM_LOCATION const* at = located(atom)) packer.note_if_lonely(atom, *at);
  });
  std::set<SLOT>& lonely_luts = packer.lonely_luts();
  std::set<SLOT>& lonely_ffs = packer.lonely_ffs();
  if (fake_packing_debug())
    msg_vdebug_impl(2, "Logic Reporting: I found %zu lonely LUTs and %zu lonely FFs", lonely_luts.size(),
                    lonely_ffs.size());

  int beside_luts = 0, beside_ffs = 0;
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (beside_luts + beside_ffs > max_moves) {
      msg_vdebug_impl(2, "Logic Reporting: I packed lonely FFs %d and %d", beside_luts, beside_ffs);
      return;
    }
    CUT_RPT_ATOM_LOCATION* at = located(atom);
    if (!at || !lonely_ffs.erase(SLOT(at->cluster_id, at->sub_location))) continue;
    if (!lonely_luts.empty()) {
      auto const [cluster, fragment] = take_smallest(lonely_luts);
      *at = valid_location(cluster, fragment + 1);
      ++beside_luts;
    } else if (fragments_per_ale > 5 && !lonely_ffs.empty()) {
      // Into the free register slot beside the other lonely register of a six-fragment ALM.
      auto const [cluster, fragment] = take_smallest(lonely_ffs);
      *at = valid_location(cluster, (fragment - 1) % packer.half() == 0 ? fragment + 1 : fragment - 1);
      ++beside_ffs;
    }
  }
  msg_vdebug_impl(2, "Logic Reporting: I packed lonely FFs %d and %d (out of %d)", beside_luts, beside_ffs,
                  max_moves);
}

// ---------------------------------------------------------------- the estimate

namespace {
// The device figures of the estimate: fragments per ALE and per LAB.
struct FAKE_LAYOUT {
  int fragments_per_ale;
  int fragments_per_lab;
};

FAKE_LAYOUT fake_layout() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return {k_default_fragments_per_ale, k_default_fragments_per_lab};
  DEV_BASIC_INFO const* dev_basic_info = device->get_basic_info();
  KASSERT(dev_basic_info != NULL);
  int const fragments_per_ale = dev_basic_info->get_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM);
  KASSERT(fragments_per_ale == 2 || fragments_per_ale == 4 || fragments_per_ale == 6);
  return {fragments_per_ale, fragments_per_ale * dev_basic_info->get_int_data(DEV_BASIC_INT_ALMS_PER_LAB)};
}

// What the estimate's phases need of an atom, read once in flattening order into a
// table by atom id: the phases then walk the atom ids in that order, not the netlist.
enum FAKE_ROLE : std::uint8_t {
  FAKE_NOT_WALKED,  // an id the walk did not meet
  FAKE_LONE_REGISTER,  // a register of another kind than a LAB register: a cluster of its own
  FAKE_LUTRAM,
  FAKE_IN_ALM,  // every other atom: a fragment of the running ALM
};

enum FAKE_FACT : std::uint8_t {
  FAKE_REGISTER = 1,
  FAKE_LUT = 2,
  FAKE_LOGIC_MODULE = 4,
  FAKE_PAIRS = 8,  // a LAB register without the VLRG mark
  FAKE_HAS_SDATA = 16,
  FAKE_NIMBLE = 32,
};

struct FAKE_FACTS {
  std::uint8_t role;
  std::uint8_t facts;
  std::int8_t lut_inputs;  // a LUT's data inputs
};

// The walk's answers: the atom ids in flattening order, each id's facts, and the output
// term driving each pairing register's data input (null for none), in the same order.
struct FAKE_ATOMS {
  std::vector<std::int32_t, MEM_LARGE_ALLOCATOR<std::int32_t>> ids;
  std::vector<FAKE_FACTS, MEM_LARGE_ALLOCATOR<FAKE_FACTS>> facts;
  std::vector<CDB_ATOM_OTERM const*, MEM_LARGE_ALLOCATOR<CDB_ATOM_OTERM const*>> drivers;
};

FAKE_FACTS fake_facts_of(CDB_ATOM_NODE const* atom) {
  FAKE_FACTS fake{FAKE_IN_ALM, 0, 0};
  if (atom->is_ff()) {
    fake.facts |= FAKE_REGISTER;
    if (atom->get_register_kind() != k_lab_register) {
      fake.role = FAKE_LONE_REGISTER;
    } else if (!CUT_ATOM_UTIL::is_vlrg_marked_reg(atom)) {
      fake.facts |= FAKE_PAIRS;
      if (atom->get_input_term_by_type(k_sdata_port, 0)) fake.facts |= FAKE_HAS_SDATA;
    }
  } else if (atom->is_lutram()) {
    fake.role = FAKE_LUTRAM;
  }
  if (atom->is_lcell_comb()) fake.facts |= FAKE_LUT, fake.lut_inputs = static_cast<std::int8_t>(data_inputs_of(atom));
  if (atom->is_logic_module()) fake.facts |= FAKE_LOGIC_MODULE;
  return fake;
}

// Reads every atom of the netlist into `atoms` in flattening order, a batch at a time:
// the data-input terms of a batch's pairing registers, then their sources, are asked of
// memory before any is read, so that following many connections does not wait on memory
// once a step of a connection. A register's driving term is kept; phase 1 reads its
// atom's id from it. Every id lies below the process's next id, so
// room for that many is taken first (untouched until written). Returns the largest
// atom id (0 for none).
int read_fake_atoms(CDB_ATOM_NETLIST const* netlist, FAKE_ATOMS& atoms) {
  std::size_t const ids = CDB_ATOM_NODE::s_next_id.load(std::memory_order_relaxed);
  atoms.ids.reserve(ids);
  atoms.drivers.reserve(ids);
  atoms.facts.reserve(std::max(ids, MEM_HUGE_PAGE_BYTES / sizeof(FAKE_FACTS)));
  constexpr std::size_t k_batch = 128;
  CDB_ATOM_NODE const* registers[k_batch];
  CDB_ATOM_ITERM const* inputs[k_batch];
  CDB_ATOM_OTERM const* sources[k_batch];
  std::size_t count = 0;  // the batch's pairing registers
  auto const follow_batch = [&] {
    for (std::size_t i = 0; i < count; ++i)
      if ((inputs[i] = registers[i]->get_input_term_by_type(DB_DATA_IN, 0))) __builtin_prefetch(inputs[i]);
    for (std::size_t i = 0; i < count; ++i)
      if ((sources[i] = inputs[i] ? inputs[i]->get_source() : nullptr)) __builtin_prefetch(sources[i]);
    for (std::size_t i = 0; i < count; ++i)
      atoms.drivers.push_back(sources[i]);
    count = 0;
  };
  int largest = 0;
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    int const atom_id = atom_id_of(atom);
    KASSERT(atom_id >= 0);
    largest = std::max(largest, atom_id);
    auto const index = static_cast<std::size_t>(atom_id);
    KASSERT(index < atoms.facts.capacity());
    if (index >= atoms.facts.size())
      atoms.facts.resize(std::min(index + k_records_grown_at_once, atoms.facts.capacity()));
    FAKE_FACTS const fake = fake_facts_of(atom);
    atoms.facts[index] = fake;
    atoms.ids.push_back(atom_id);
    if (fake.facts & FAKE_PAIRS) registers[count++] = atom;
    if (count == k_batch) follow_batch();
  }
  follow_batch();
  return largest;
}

// Phase 1: which LUT each LAB register is packed with and which LUTs are logic modules,
// by atom id.
struct FAKE_PAIRING {
  explicit FAKE_PAIRING(int max_atom_id) : logic_module_lut(max_atom_id) {
    atom_is_fake_packed_with.reserve(
        std::max(static_cast<std::size_t>(max_atom_id), MEM_HUGE_PAGE_BYTES / sizeof(int)));
    atom_is_fake_packed_with.assign(static_cast<std::size_t>(max_atom_id), -1);
  }
  // Read at the driving LUTs' ids, anywhere in the table: on huge pages.
  // Phase 2 marks an atom placed with its partner -2.
  std::vector<int, MEM_LARGE_ALLOCATOR<int>> atom_is_fake_packed_with;
  std::vector<bool> logic_module_lut;
  int nimble_ffs = 0;
};

constexpr int k_placed_with_partner = -2;

// The facts of the atom driving a data input: its own when the walk met it, else read
// from the atom (a hidden one, or one of another netlist).
std::uint8_t driver_facts(FAKE_ATOMS const& atoms, CDB_ATOM_OTERM const* source, int driver_id) {
  FAKE_FACTS const& known = atoms.facts[driver_id];
  if (known.role != FAKE_NOT_WALKED) return known.facts;
  CDB_ATOM_NODE const* driver = source->get_atom();
  return (driver->is_lcell_comb() ? FAKE_LUT : 0) | (driver->is_logic_module() ? FAKE_LOGIC_MODULE : 0);
}

// A LAB register pairs with the still unpaired LUT driving its data input; one left
// unpaired without a synchronous-data input is nimble.
void pair_registers(FAKE_ATOMS& atoms, FAKE_PAIRING& pairing) {
  auto& packed_with = pairing.atom_is_fake_packed_with;
  int const max_atom_id = static_cast<int>(packed_with.size());
  auto const& drivers = atoms.drivers;
  // The driving terms are asked of memory some registers ahead.
  constexpr std::size_t k_ahead = 16;
  std::size_t next = 0;
  for (std::int32_t const atom_id : atoms.ids) {
    FAKE_FACTS& atom = atoms.facts[atom_id];
    if (!(atom.facts & FAKE_PAIRS)) continue;
    if (next + k_ahead < drivers.size() && drivers[next + k_ahead]) __builtin_prefetch(drivers[next + k_ahead]);
    CDB_ATOM_OTERM const* source = drivers[next++];
    int const lut_id = source ? static_cast<int>(source->get_atom_id()) : -1;
    std::uint8_t const lut = lut_id >= 0 && lut_id < max_atom_id ? driver_facts(atoms, source, lut_id) : 0;
    if ((lut & FAKE_LUT) && packed_with[lut_id] == -1) {
      KASSERT(packed_with[ atom_id ] == -1);
      packed_with[atom_id] = lut_id;
      packed_with[lut_id] = atom_id;
      if (lut & FAKE_LOGIC_MODULE) pairing.logic_module_lut[lut_id] = true;
    }
    if (!(atom.facts & FAKE_HAS_SDATA) && packed_with[atom_id] == -1) {
      atom.facts |= FAKE_NIMBLE;
      ++pairing.nimble_ffs;
    }
  }
}

// Phase 2: the running position of the synthetic packing.
class FAKE_PLACER {
 public:
  FAKE_PLACER(FAKE_LAYOUT layout, int max_atom_id)
      : m_layout(layout), m_next_register_cluster(max_atom_id), m_next_lutram_cluster(2ull * max_atom_id) {}

  CUT_RPT_ATOM_LOCATION next_lone_register() { return valid_location(m_next_register_cluster++, 1); }
  CUT_RPT_ATOM_LOCATION next_lutram() {
    CUT_RPT_ATOM_LOCATION const at = valid_location(m_next_lutram_cluster, m_lutram_slot);
    m_lutram_slot += 2;
    if (m_lutram_slot >= m_layout.fragments_per_lab) ++m_next_lutram_cluster, m_lutram_slot = 0;
    return at;
  }
  // A big atom of a six-fragment layout takes a whole ALM: it starts the next one when
  // the current one is half used.
  void make_room(bool big) {
    if (big && m_layout.fragments_per_ale == 6 && m_offset == 3) m_offset = 0, advance_ale(6);
  }
  CUT_RPT_ATOM_LOCATION at(int fragment) const { return valid_location(m_lab, m_ale_base + m_offset + fragment); }
  void advance(bool big) {
    switch (m_layout.fragments_per_ale) {
      case 2:
        advance_ale(2);
        return;
      case 4:
        advance_offset(2, 4);
        return;
      default:
        KASSERT(m_layout.fragments_per_ale == 6);
        advance_offset(big ? 6 : 3, 6);
    }
  }
  // LABs used; fragments of the last, unfinished one.
  int lab_count() const { return m_ale_base || m_offset ? m_lab + 1 : m_lab; }
  int ale_base() const { return m_ale_base; }
  int offset() const { return m_offset; }

 private:
  void advance_offset(int by, int ale) {
    m_offset += by;
    if (m_offset >= ale) m_offset = 0, advance_ale(ale);
  }
  void advance_ale(int by) {
    m_ale_base += by;
    if (m_ale_base >= m_layout.fragments_per_lab) ++m_lab, m_ale_base = 0;
  }

  FAKE_LAYOUT m_layout;
  int m_lab = 0;
  int m_ale_base = 0;
  int m_offset = 0;
  unsigned long long m_next_register_cluster;
  unsigned long long m_next_lutram_cluster;
  int m_lutram_slot = 0;
};

// Phase 3's counts over the netlist.
struct NIMBLE_COUNTS {
  int six_input_luts = 0;
  int nimble_luts = 0;
  int nimble_atoms = 0;
};
}  // namespace

void CUT_RPT_ATOM_LOCATIONS::generate_fake_locations_for_estimation(bool register_whitespace) {
  KASSERT(m_netlist != NULL);
  FAKE_ATOMS atoms;
  int const largest = read_fake_atoms(m_netlist, atoms);
  if (m_max_atom_id < 0) {
    allocate_invalid_records(largest + 1);
  } else {
    for (std::int32_t const atom_id : atoms.ids) KASSERT(atom_id >=0 && atom_id < m_max_atom_id);
  }
  FAKE_LAYOUT const layout = fake_layout();
  int const max_atom_id = m_max_atom_id;
  atoms.facts.resize(static_cast<std::size_t>(max_atom_id));

  FAKE_PAIRING pairing(max_atom_id);
  pair_registers(atoms, pairing);
  auto& packed_with = pairing.atom_is_fake_packed_with;

  // Phase 2: LUTs with their registers in half ALMs, LAB by LAB.
  FAKE_PLACER placer(layout, max_atom_id);
  auto const place = [&](int atom_id, FAKE_FACTS const& atom) {
    if (atom.role == FAKE_LONE_REGISTER) {
      m_atom_locations[atom_id] = placer.next_lone_register();
      return;
    }
    if (atom.role == FAKE_LUTRAM) {
      m_atom_locations[atom_id] = placer.next_lutram();
      return;
    }
    int const f = atom.facts & FAKE_REGISTER ? 1 : 0;
    int const partner_id = packed_with[atom_id];
    if (partner_id == k_placed_with_partner) return;
    bool const big = (atom.facts & FAKE_LOGIC_MODULE) ||
                     (partner_id >= 0 && partner_id < max_atom_id && pairing.logic_module_lut[partner_id]);
    placer.make_room(big);
    m_atom_locations[atom_id] = placer.at(f);
    if (partner_id != -1) {
      KASSERT(partner_id >=0 && partner_id < m_max_atom_id);
      KASSERT(packed_with[ partner_id ] == atom_id);
      m_atom_locations[partner_id] = placer.at(1 - f);
      packed_with[partner_id] = k_placed_with_partner;
    }
    placer.advance(big);
  };
  // Phase 3, in the same walk: whitespace of wide LUTs and what denser register packing
  // could recover. An atom's own pairing entry is as phase 1 left it, or marked placed
  // with its partner, which it was paired with.
  NIMBLE_COUNTS counts;
  auto const count_nimble = [&](int atom_id, FAKE_FACTS& atom) {
    if (atom.facts & FAKE_LUT) {
      counts.six_input_luts += atom.lut_inputs == 6;
      if (atom.lut_inputs <= 4 && packed_with[atom_id] == -1) atom.facts |= FAKE_NIMBLE, ++counts.nimble_luts;
    }
    counts.nimble_atoms += (atom.facts & FAKE_NIMBLE) != 0;
  };
  for (std::int32_t const atom_id : atoms.ids) {
    FAKE_FACTS& atom = atoms.facts[atom_id];
    place(atom_id, atom);
    count_nimble(atom_id, atom);
  }
  m_atom_locations_have_not_been_set = false;
  m_placement_faked = true;

  msg_vdebug_impl(2, "cut_rpt_atom_locations - fake_placement Nimble FFs %d Nimble LUTs %d Nimble atoms %d 6 LUTs %d",
                  pairing.nimble_ffs, counts.nimble_luts, counts.nimble_atoms, counts.six_input_luts);
  int const paired = std::min(counts.six_input_luts, 2 * pairing.nimble_ffs / 3);
  int const left = pairing.nimble_ffs - paired;
  msg_vdebug_impl(2, "cut_rpt_atom_locations - Paired %d nimble DFFs with 6 LUTs. %d nimble DFFs left\n", paired, left);
  float const share6 =
      counts.six_input_luts ? static_cast<float>(counts.six_input_luts - paired) / counts.six_input_luts : 0.0f;
  msg_vdebug_impl(2, "cut_rpt_atom_locations - Distributed %g heuristic whitespace to all 6 LUTs\n", share6);
  int const recoverable = 2 * std::min(left, counts.nimble_luts) / 3;
  msg_vdebug_impl(2, "cut_rpt_atom_locations - %d LUT-FF pairs are deemed recoverable with aggressive register packing",
                  recoverable);
  float const per_nimble = counts.nimble_atoms ? static_cast<float>(recoverable) / counts.nimble_atoms : 0.0f;
  msg_vdebug_impl(2, "cut_rpt_atom_locations - Distributing %g recoverable per nimble atom\n", per_nimble);

  // Phase 4: the post-greedy figures, and the accounts for the tracker when asked.
  int const lab_count = placer.lab_count();
  cut_rpt_greedy_stats.set_post_greedy_ale_stats(
      lab_count, layout.fragments_per_lab * lab_count / 2 + placer.offset() / 2 + placer.ale_base() / 2);
  if (!register_whitespace) return;
  std::vector<S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM> whitespace(static_cast<std::size_t>(max_atom_id));
  for (int i = 0; i < max_atom_id; ++i) {
    S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM& account = whitespace[i];
    FAKE_FACTS const& atom = atoms.facts[i];
    int const lut_inputs = atom.facts & FAKE_LUT ? atom.lut_inputs : -1;
    account.atom_id = i;
    account.clustering_difficulty = 3;
    if (lut_inputs == 8) account.eight_lut_whitespace = 1.0f;
    if (lut_inputs == 7) account.seven_lut_whitespace = 1.0f;
    if (lut_inputs == 6) account.six_lut_whitespace = share6;
    if (atom.facts & FAKE_NIMBLE) account.regpack_recoverable += per_nimble;
  }

  cut_rpt_whitespace_tracker.register_whitespace_for_atoms(max_atom_id, whitespace.data(), 0, nullptr,
                                                           CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE);
}

// ---------------------------------------------------------------- one atom at a time

bool CUT_RPT_ATOM_LOCATIONS::is_placement_adjusted_to_reduce_overuse() {
  return atom_locations_with_virtual_fixup_inited;
}

CUT_RPT_ATOM_LOCATION CUT_RPT_ATOM_LOCATIONS::placed_location_of_atom(DYGR_SITE_LOCATOR& sites,
                                                                      CDB_ATOM_NODE const* atom) {
  if (static_cast<std::uint32_t>(atom->get_location_index()) == k_unplaced_location || is_vlrg_register(atom))
    return {};
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_location_element());
  DEV_LOCATION const site = sites.get_site_location(element, static_cast<unsigned>(atom->get_location_index()));
  if (!site.is_valid()) return {};  // a location the die does not have
  DYGR_PLACE_BLOCK_PDB const place_block(site, DEV_ILLEGAL_GLOBAL_ID);
  DYGR_PLACE_BLOCK_UDM const block(place_block);
  return valid_location(cluster_of_place_block(block), block.get_z());
}

bool CUT_RPT_ATOM_LOCATIONS::do_register_kinds_follow_clustered_fragments() {
  return fragments_per_ale_or_default() == 4;
}

CUT_RPT_ATOM_LOCATION CUT_RPT_ATOM_LOCATIONS::take_clustered_location_of_atom(CDB_ATOM_NODE const* atom,
                                                                              bool kinds_follow_fragments) {
  CUT_RPT_ATOM_LOCATION const* stored = clustered_record_of(atom, kinds_follow_fragments);
  return stored ? *stored : CUT_RPT_ATOM_LOCATION{};
}

CUT_RPT_ATOM_LOCATION const* CUT_RPT_ATOM_LOCATIONS::clustered_record_of(CDB_ATOM_NODE const* atom,
                                                                         bool kinds_follow_fragments) {
  if (is_vlrg_register(atom)) return nullptr;
  CUT_RPT_ATOM_LOCATION const* stored = atom_locations_from_vpr.found_record(atom);
  if (!stored || !kinds_follow_fragments || !atom->is_ff()) return stored;
  int const kind = atom->get_register_kind();
  // A LUT register sits at fragment 2 of its ALM's four, a LAB register elsewhere.
  int const wanted = stored->sub_location % 4 == 2 ? k_lut_register : k_lab_register;
  if ((kind == k_lab_register || kind == k_lut_register) && kind != wanted)
    const_cast<CDB_ATOM_NODE*>(atom)->set_register_kind(wanted);
  return stored;
}

void CUT_RPT_ATOM_LOCATIONS_TEST_ENTRY::forget_process_locations() {
  atom_locations_from_vpr.store_locations_from_vpr(0, nullptr);
  atom_locations_from_vpr_inited = false;
  atom_locations_from_prechecker = false;
  atom_locations_from_vpr_missing_hidden_netlist_elements = false;
  atom_locations_from_vpr_placed = false;
  atom_locations_with_virtual_fixup.store_locations_from_vpr(0, nullptr);
  atom_locations_with_virtual_fixup_inited = false;
  atom_locations_with_virtual_fixup_max_id = -1;
}
