/*
 * Keeps a die's blocks in one flat list, where a block's gid is its position, and derives the rest
 * from that list: climbs through parents, lookups by location, site numbers and routing wires.
 * Logic sites have no block and are worked out from their LAB and the number of fragments per LAB.
 * Wire ids are dealt out in equal runs per block, so division gives the block and the remainder
 * the wire. Wire kinds, fan-ins and fan-outs are computed on demand, unless an entry in the
 * matching set map takes their place. DEV_ILLEGAL_GLOBAL_ID passes through the lookups as "none",
 * because get_block answers it with null.
 */
#include "dev/dev_die_info.h"

#include <algorithm>

#include <fmt/format.h>

#include "dev/dev_device.h"
#include "msg/msg_internal_error.h"

// Delegating to the default constructor gives the values not passed here, such as the fragment,
// their defaults before these four are stored.
DEV_LOCATION::DEV_LOCATION(DEV_ELEMENT_ENUM element, unsigned x, unsigned y, unsigned z) : DEV_LOCATION() {
  m_values[DEV_LOCATION_ELEMENT] = element;
  m_values[DEV_LOCATION_X] = x;
  m_values[DEV_LOCATION_Y] = y;
  m_values[DEV_LOCATION_Z] = z;
}

std::string DEV_LOCATION::to_string() const {
  if (!is_valid()) return {};
  return fmt::format("X{}_Y{}_N{}", m_values[DEV_LOCATION_X], m_values[DEV_LOCATION_Y], m_values[DEV_LOCATION_Z]);
}

unsigned DYGR_PLACE_BLOCK_HIERARCHY_INFO::get_parent_gid(unsigned gid) const {
  DYGR_PLACE_BLOCK_PDB const* block = m_place.get_block(gid);
  return block ? block->get_parent_gid() : DEV_ILLEGAL_GLOBAL_ID;
}

unsigned DYGR_PLACE_BLOCK_HIERARCHY_INFO::get_top_level_block_gid(unsigned gid) const {
  // get_parent_gid gives the same answer for an unknown gid as for a block without a parent.
  // Without this test an unknown gid would come back as its own top-level block.
  if (!m_place.get_block(gid)) return DEV_ILLEGAL_GLOBAL_ID;
  // The hierarchy is a tree (pad, site, bank, tile), so the climb ends.
  for (unsigned parent = get_parent_gid(gid); parent != DEV_ILLEGAL_GLOBAL_ID; parent = get_parent_gid(gid))
    gid = parent;
  return gid;
}

// The search starts at the block itself, so a block that already has the wanted element returns
// its own gid. It ends with no result once a parent gid has no block.
unsigned DYGR_PLACE_BLOCK_HIERARCHY_INFO::get_block_gid_of_element(unsigned gid, DEV_ELEMENT_ENUM element) const {
  for (DYGR_PLACE_BLOCK_PDB const* block = m_place.get_block(gid); block; block = m_place.get_block(gid)) {
    if (block->get_element_enum() == element) return gid;
    gid = block->get_parent_gid();
  }
  return DEV_ILLEGAL_GLOBAL_ID;
}

DYGR_PLACE_BLOCK_PDB const* DYGR_PLACE_BLOCK_HIERARCHY_INFO::get_parent_block(unsigned gid) const {
  return m_place.get_block(get_parent_gid(gid));
}

// An implementation must be active before a coordinate is read. Both implementations take the
// value from the same block location, so switching between them does not change the result.
int DYGR_PLACE_BLOCK_UDM::coordinate(DEV_LOCATION_ENUM which) const {
  DYGR_PLACE_INFO_SINGLETON_MANAGER const& manager = DYGR_PLACE_INFO_SINGLETON_MANAGER::get();
  if (!manager.has_active_implementation()) KINTERNAL_ERROR("m_active.is_valid()");
  switch (manager.get_active_implementation()) {
    case DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB:
    case DYGR_PLACE_INFO_SINGLETON_MANAGER::UDM:
      return static_cast<int>(m_block.get_location()[which]);
  }
  KINTERNAL_ERROR("Unhandled");
}

DYGR_PLACE_INFO_SINGLETON_MANAGER& DYGR_PLACE_INFO_SINGLETON_MANAGER::get() {
  static DYGR_PLACE_INFO_SINGLETON_MANAGER manager;
  return manager;
}

DYGR_PLACE_BLOCK_PDB const* DYGR_PLACE_INFO::get_block(unsigned gid) const {
  return gid < m_blocks.size() ? &m_blocks[gid] : nullptr;
}

DEV_ELEMENT_ENUM DYGR_PLACE_INFO::get_element_enum(unsigned gid) const {
  DYGR_PLACE_BLOCK_PDB const* block = get_block(gid);
  return block ? block->get_element_enum() : DEV_ELEMENT_INVALID;
}

// Finds the block whose whole location matches. An element without blocks returns before the lock
// and the index are touched. The lock is needed although the method is const, because
// location_index may rebuild the shared index.
unsigned DYGR_PLACE_INFO::find_gid(DEV_LOCATION const& location) const {
  auto const element = DEV_ELEMENT_ENUM(location[DEV_LOCATION_ELEMENT]);
  if (get_gids_of(element).empty()) return DEV_ILLEGAL_GLOBAL_ID;
  std::array<unsigned, 4> const first{location[DEV_LOCATION_X], location[DEV_LOCATION_Y], location[DEV_LOCATION_Z], 0};
  std::lock_guard<std::mutex> guard(m_index_lock);
  std::vector<std::array<unsigned, 4>> const& entries = location_index(element).entries;
  // The trailing 0 in the search key sorts before or level with any gid, so lower_bound lands on
  // the first entry with this x, y and z. The loop then compares full locations, since the key
  // leaves out the other values; among equal locations the lowest gid wins.
  for (auto it = std::lower_bound(entries.begin(), entries.end(), first);
       it != entries.end() && std::equal(first.begin(), first.begin() + 3, it->begin()); ++it)
    if (m_blocks[(*it)[3]].get_location() == location) return (*it)[3];
  return DEV_ILLEGAL_GLOBAL_ID;
}

// The caller must hold m_index_lock, and keep it while it uses the returned entries.
DYGR_PLACE_INFO::LOCATION_INDEX const& DYGR_PLACE_INFO::location_index(DEV_ELEMENT_ENUM element) const {
  std::vector<unsigned> const& gids = get_gids_of(element);
  LOCATION_INDEX& index = m_location_index[element];
  // The number of blocks serves as the index's version: add_block only appends, so a differing
  // count means that blocks came in since the last sort.
  if (index.blocks == gids.size()) return index;
  index.entries.clear();
  index.entries.reserve(gids.size());
  for (unsigned gid : gids) {
    DEV_LOCATION const& at = m_blocks[gid].get_location();
    index.entries.push_back({at[DEV_LOCATION_X], at[DEV_LOCATION_Y], at[DEV_LOCATION_Z], gid});
  }
  std::sort(index.entries.begin(), index.entries.end());
  index.blocks = gids.size();
  return index;
}

unsigned DYGR_DIE_INFO::get_related_location(int index, int selector) const {
  if (selector != DEV_RELATED_LOCATION_RAM_UID || index < 0) return DEV_ILLEGAL_GLOBAL_ID;
  return m_place.get_gid_of_site(DEV_ELEMENT_MEDIUM_EAB, static_cast<unsigned>(index));
}

// Zero means that the count is not known, and callers test for it before they divide. With 10 ALMs
// per LAB and 2 fragments per ALM the result is 20.
unsigned DYGR_DIE_INFO::get_fragments_per_lab() const {
  if (!m_basic_info || !m_basic_info->is_valid_int_enum(DEV_BASIC_INT_ALMS_PER_LAB) ||
      !m_basic_info->is_valid_int_enum(DEV_BASIC_INT_FRAGMENTS_PER_ALM))
    return 0;
  int const alms = m_basic_info->get_int_data(DEV_BASIC_INT_ALMS_PER_LAB);
  int const fragments = m_basic_info->get_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM);
  return alms > 0 && fragments > 0 ? static_cast<unsigned>(alms * fragments) : 0;
}

namespace {
bool is_logic_site(DEV_ELEMENT_ENUM element) { return element == DEV_ELEMENT_LCELL || element == DEV_ELEMENT_FF; }
}  // namespace

// Logic sites are numbered through the LABs in order: with 20 fragments per LAB, site 45 lies in
// LAB 2. An element that is neither a LAB nor a logic site has no LAB here and gives
// DEV_ILLEGAL_GLOBAL_ID.
unsigned DYGR_DIE_INFO::get_lab_gid_of_site(DEV_ELEMENT_ENUM element, unsigned index) const {
  if (element == DEV_ELEMENT_LAB) return m_place.get_gid_of_site(DEV_ELEMENT_LAB, index);
  unsigned const per_lab = is_logic_site(element) ? get_fragments_per_lab() : 0;
  return per_lab ? m_place.get_gid_of_site(DEV_ELEMENT_LAB, index / per_lab) : DEV_ILLEGAL_GLOBAL_ID;
}

DEV_LOCATION DYGR_DIE_INFO::get_site_location(DEV_ELEMENT_ENUM element, unsigned index) const {
  if (!is_logic_site(element)) {
    DYGR_PLACE_BLOCK_PDB const* block = m_place.get_block(m_place.get_gid_of_site(element, index));
    return block ? block->get_location() : DEV_LOCATION();
  }
  DYGR_PLACE_BLOCK_PDB const* lab = m_place.get_block(get_lab_gid_of_site(element, index));
  if (!lab) return {};
  // The remainder picks the fragment within the LAB, so site 45 at 20 per LAB is fragment 5. The
  // divisor cannot be zero here, because a zero count gives no LAB and has already returned.
  unsigned const fragment = index % get_fragments_per_lab();
  DEV_LOCATION location(element, lab->get_location()[DEV_LOCATION_X], lab->get_location()[DEV_LOCATION_Y], fragment);
  location.set(DEV_LOCATION_FRAGMENT, fragment);
  return location;
}

unsigned DYGR_PLACE_INFO::get_gid_of_site(DEV_ELEMENT_ENUM element, unsigned index) const {
  std::vector<unsigned> const& gids = get_gids_of(element);
  return index < gids.size() ? gids[index] : DEV_ILLEGAL_GLOBAL_ID;
}

// The shared empty list lets the method return a reference for an element without blocks too. Each
// list is in ascending gid order, which get_location_index needs for its binary search.
std::vector<unsigned> const& DYGR_PLACE_INFO::get_gids_of(DEV_ELEMENT_ENUM element) const {
  static std::vector<unsigned> const none;
  for (auto const& entry : m_by_element)
    if (entry.first == element) return entry.second;
  return none;
}

// The gid is the list size before the append, so gids run from 0 without gaps. The order of calls
// therefore fixes the gids, the site numbers of each element and the wire ids built on them.
void DYGR_PLACE_INFO::add_block(DEV_LOCATION location, unsigned parent) {
  auto const gid = static_cast<unsigned>(m_blocks.size());
  m_blocks.emplace_back(location, parent);
  auto const element = DEV_ELEMENT_ENUM(location[DEV_LOCATION_ELEMENT]);
  auto it = std::find_if(m_by_element.begin(), m_by_element.end(), [&](auto const& e) { return e.first == element; });
  if (it == m_by_element.end()) it = m_by_element.insert(m_by_element.end(), {element, {}});
  it->second.push_back(gid);
}

unsigned DYGR_ROUTE_INFO::get_blc_place_block_gid(unsigned id) const {
  return is_valid_element(id) ? id / WIRES_PER_BLOCK : DEV_ILLEGAL_GLOBAL_ID;
}

std::string DYGR_ROUTE_INFO::get_element_name(unsigned id) const {
  DYGR_PLACE_BLOCK_PDB const* block = m_place.get_block(get_blc_place_block_gid(id));
  if (!block) return {};
  DEV_LOCATION const& at = block->get_location();
  return fmt::format("R_X{}_Y{}_N{}_W{}", at[DEV_LOCATION_X], at[DEV_LOCATION_Y], at[DEV_LOCATION_Z],
                     id % WIRES_PER_BLOCK);
}

namespace {
// The element kinds of a block's wires by wire number (see DYGR_ROUTE_INFO).
constexpr DEV_ELEMENT_ENUM LAB_WIRE_KINDS[DYGR_ROUTE_INFO::WIRES_PER_BLOCK] = {
    DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LEIM, DEV_ELEMENT_LOCAL_INTERCONNECT, DEV_ELEMENT_H2,
    DEV_ELEMENT_H4,       DEV_ELEMENT_V2,   DEV_ELEMENT_V4,                 DEV_ELEMENT_LAB_INPUT_MUX};
constexpr DEV_ELEMENT_ENUM OTHER_WIRE_KINDS[DYGR_ROUTE_INFO::WIRES_PER_BLOCK] = {
    DEV_ELEMENT_H3, DEV_ELEMENT_H6, DEV_ELEMENT_H10, DEV_ELEMENT_H24,
    DEV_ELEMENT_V3, DEV_ELEMENT_V12, DEV_ELEMENT_V14, DEV_ELEMENT_V16};
// Wire indexes repeat after this many blocks: a wire of block 165 has index 5, the same as all the
// other wires of that block unless one was set.
constexpr unsigned WIRE_INDEX_MODULUS = 160;

unsigned count_of(DEV_ELEMENT_ENUM const (&kinds)[DYGR_ROUTE_INFO::WIRES_PER_BLOCK], DEV_ELEMENT_ENUM kind) {
  return static_cast<unsigned>(std::count(std::begin(kinds), std::end(kinds), kind));
}
}  // namespace

// Expects a valid wire id, as the wire number alone picks the entry from one of the two tables:
// LAB blocks use the first, blocks of any other element the second.
DEV_ELEMENT_ENUM DYGR_ROUTE_INFO::get_model_kind(unsigned id) const {
  unsigned const wire = id % WIRES_PER_BLOCK;
  if (m_place.get_element_enum(id / WIRES_PER_BLOCK) == DEV_ELEMENT_LAB) return LAB_WIRE_KINDS[wire];
  return OTHER_WIRE_KINDS[wire];
}

// The mask drops the upper bits of a full id, leaving the number under which set_element_kind
// stores its entries. A kind set there wins over the model's.
DEV_ELEMENT_ENUM DYGR_ROUTE_INFO::get_element_kind(unsigned full_id) const {
  unsigned const id = full_id & WIRE_INDEX_MASK;
  if (!is_valid_element(id)) return DEV_ELEMENT_INVALID;
  if (auto const set = m_kinds_set.find(id); set != m_kinds_set.end()) return set->second.first;
  return get_model_kind(id);
}

int DYGR_ROUTE_INFO::get_element_index(unsigned full_id) const {
  unsigned const id = full_id & WIRE_INDEX_MASK;
  if (!is_valid_element(id)) return -1;
  if (auto const set = m_kinds_set.find(id); set != m_kinds_set.end()) return set->second.second;
  return static_cast<int>(get_blc_place_block_gid(id) % WIRE_INDEX_MODULUS);
}

// Counts from the tables without visiting the wires, then corrects for the set entries. With 2
// LABs and 3 other blocks, H3 occurs 3 times; setting one LAB wire to H3 makes it 4.
unsigned DYGR_ROUTE_INFO::get_element_count(DEV_ELEMENT_ENUM kind) const {
  auto const labs = static_cast<unsigned>(m_place.get_gids_of(DEV_ELEMENT_LAB).size());
  unsigned count = labs * count_of(LAB_WIRE_KINDS, kind) + (m_place.get_block_count() - labs) * count_of(OTHER_WIRE_KINDS, kind);
  for (auto const& entry : m_kinds_set) {
    // Each set entry takes its wire out of the model's count and adds it under its new kind. An
    // entry that repeats the model's kind does both and changes nothing.
    if (get_model_kind(entry.first) == kind) --count;
    if (entry.second.first == kind) ++count;
  }
  return count;
}

void DYGR_ROUTE_INFO::set_element_kind(unsigned full_id, DEV_ELEMENT_ENUM kind, int index) {
  unsigned const id = full_id & WIRE_INDEX_MASK;
  KASSERT(is_valid_element(id));
  m_kinds_set[id] = {kind, index};
}

namespace {
constexpr unsigned UNOC_CLOCK_WIRE = 0;
constexpr std::string_view UNOC_CLOCK_PORT = "unoc_virtual_clk";
}  // namespace

// Knows a single port, the micro-NoC clock input of a RAM block. The result is a wire id, not a
// block gid: it can be passed to get_fanins.
unsigned DYGR_ROUTE_INFO::get_block_icd_port_gid(unsigned gid, int port_type, std::string_view port_name) const {
  if (port_type != BLOCK_INPUT_PORT || port_name != UNOC_CLOCK_PORT ||
      m_place.get_element_enum(gid) != DEV_ELEMENT_MEDIUM_EAB)
    return DEV_ILLEGAL_GLOBAL_ID;
  return gid * WIRES_PER_BLOCK + UNOC_CLOCK_WIRE;
}

std::vector<unsigned> DYGR_ROUTE_INFO::get_fanins(unsigned id) const {
  if (auto const set = m_fanins_set.find(id); set != m_fanins_set.end()) return set->second;
  return get_model_fanins(id);
}

// The clock runs down a column from the NoC initiator, which sits in the row just above the last
// one. With 4 rows, the RAM block at y 3 is driven by the initiator at y 4, and the one at y 2 by
// the RAM block at y 3.
std::vector<unsigned> DYGR_ROUTE_INFO::get_model_fanins(unsigned id) const {
  unsigned const gid = get_blc_place_block_gid(id);
  if (id % WIRES_PER_BLOCK != UNOC_CLOCK_WIRE || m_place.get_element_enum(gid) != DEV_ELEMENT_MEDIUM_EAB) return {};
  DEV_LOCATION const& at = m_place.get_block(gid)->get_location();
  unsigned const x = at[DEV_LOCATION_X];
  auto const rows = static_cast<unsigned>(m_place.get_rows());
  // A column without an initiator has no clock chain at all, even where its RAM blocks are
  // stacked.
  if (m_place.find_gid(DEV_LOCATION(DEV_ELEMENT_NOC_INITIATOR, x, rows, 0)) == DEV_ILLEGAL_GLOBAL_ID) return {};
  unsigned const y = at[DEV_LOCATION_Y] + 1;
  DEV_ELEMENT_ENUM const above = y == rows ? DEV_ELEMENT_NOC_INITIATOR : DEV_ELEMENT_MEDIUM_EAB;
  unsigned const driver = m_place.find_gid(DEV_LOCATION(above, x, y, 0));
  // A gap in the column breaks the chain: the RAM block under it has no fan-in.
  if (driver == DEV_ILLEGAL_GLOBAL_ID) return {};
  return {driver * WIRES_PER_BLOCK + UNOC_CLOCK_WIRE};
}

// The model's one fan-out: a RAM block's or NoC initiator's micro-NoC clock wire feeds
// that of the RAM block below it.
unsigned DYGR_ROUTE_INFO::get_model_fanout(unsigned id) const {
  unsigned const gid = get_blc_place_block_gid(id);
  DEV_ELEMENT_ENUM const element = m_place.get_element_enum(gid);
  if (id % WIRES_PER_BLOCK != UNOC_CLOCK_WIRE ||
      (element != DEV_ELEMENT_MEDIUM_EAB && element != DEV_ELEMENT_NOC_INITIATOR))
    return DEV_ILLEGAL_GLOBAL_ID;
  DEV_LOCATION const& at = m_place.get_block(gid)->get_location();
  // The coordinates are unsigned, so y - 1 at the bottom row would wrap to a huge value.
  if (at[DEV_LOCATION_Y] == 0) return DEV_ILLEGAL_GLOBAL_ID;
  unsigned const below =
      m_place.find_gid(DEV_LOCATION(DEV_ELEMENT_MEDIUM_EAB, at[DEV_LOCATION_X], at[DEV_LOCATION_Y] - 1, 0));
  if (below == DEV_ILLEGAL_GLOBAL_ID) return DEV_ILLEGAL_GLOBAL_ID;
  unsigned const wire = below * WIRES_PER_BLOCK + UNOC_CLOCK_WIRE;
  // Asking the lower wire for its fan-in keeps both directions in agreement, so a link is reported
  // only when get_model_fanins gives it too.
  std::vector<unsigned> const fanins = get_model_fanins(wire);
  return fanins.size() == 1 && fanins.front() == id ? wire : DEV_ILLEGAL_GLOBAL_ID;
}

// A set fan-out list replaces the model's fan-out even when it is empty, which leaves the wire
// with none. The element points into that list rather than copying it, so the list must stay
// unchanged while the element is in use.
DYGR_ROUTE_ELEMENT_UDM_TG DYGR_ROUTE_INFO::get_route_element(unsigned full_id) const {
  unsigned const id = full_id & WIRE_INDEX_MASK;
  DYGR_ROUTE_ELEMENT_UDM_TG element;
  if (auto const set = m_fanouts_set.find(id); set != m_fanouts_set.end()) {
    element.m_set = set->second.data();
    element.m_count = static_cast<unsigned>(set->second.size());
  } else if (unsigned const fanout = get_model_fanout(id); fanout != DEV_ILLEGAL_GLOBAL_ID) {
    element.m_model = DYGR_ROUTE_FANOUT{fanout, DYGR_TOP_LEVEL_GRAPH_FABRIC};
    element.m_count = 1;
  }
  return element;
}

// DEV_ELEMENT_INVALID switches off the check on the target block's element. Otherwise a target of
// another element gives DYGR_TOP_LEVEL_GRAPH_NONE before any fan-out is looked at.
int DYGR_ROUTE_INFO::get_top_level_graph_from_edge(unsigned from, unsigned to, DEV_ELEMENT_ENUM element) const {
  if (element != DEV_ELEMENT_INVALID &&
      m_place.get_element_enum(get_blc_place_block_gid(to & WIRE_INDEX_MASK)) != element)
    return DYGR_TOP_LEVEL_GRAPH_NONE;
  DYGR_ROUTE_ELEMENT_UDM_TG const route = get_route_element(from);
  for (int k = 0; k < route.get_fanout_size(); ++k)
    if (route.fanout(k).id == to) return route.fanout(k).graph;
  return DYGR_TOP_LEVEL_GRAPH_NONE;
}

bool DEV_DIE_INFO::load(int kind, std::string_view path) {
  bool const known = kind == DEV_DIE_INFO_PLACE || kind == DEV_DIE_INFO_ROUTE || kind == DEV_DIE_INFO_PADS;
  // Nothing is read from disk: loading succeeds for one known kind with an empty path, once the
  // placement has blocks, and just records the kind's bit.
  if (!known || !path.empty() || m_place_ref.get_block_count() == 0) return false;
  m_loaded |= kind;
  return true;
}

// All the bits asked for must be set, so a combined kind counts as loaded only when each part is.
// Zero is refused, since it would match any state.
bool DEV_DIE_INFO::is_loaded(int kind) const { return kind != 0 && (m_loaded & kind) == kind; }

bool DEV_DIE_INFO::is_global_id_enabled(unsigned gid) const { return m_place_ref.get_block(gid) != nullptr; }

DEV_ELEMENT_DESC const* DYGR_DIE_INFO::get_element_desc(unsigned id) const {
  DEV_ELEMENT_ENUM const element = m_place.get_element_enum(id);
  return m_basic_info && element != DEV_ELEMENT_INVALID ? m_basic_info->get_element_by_enum(element) : nullptr;
}
