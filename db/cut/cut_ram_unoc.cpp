// Micro-NoC (UNOC) data of RAM blocks: the UNOC parameters of a RAM atom, the fixed
// widths of the interface, and the device lookups of a RAM block's channel, shift and
// NoC initiator.
#include <unordered_set>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_ram_util_impl.h"
#include "cut_ram_util_sys.h"
#include "dbcm/dbcm_bundle.h"
#include "dev/dev_dstr.h"
#include "dmgr/dmgr_utility.h"
#include "ksym_sys.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

constexpr unsigned ILLEGAL_GID = DEV_ILLEGAL_GLOBAL_ID;
constexpr char const* UNOC_CLOCK_PORT = "unoc_virtual_clk";

#define UNOC_FAILURE(name) "CUT_RAM_UTIL::" #name "() does not support the target device family"

unsigned read_unoc_uint(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id, char const* failure) {
  unsigned value = 0;
  if (!cga_current_interface()->get_uint_data(atom, id, &value)) KINTERNAL_ERROR(failure);
  return value;
}

void write_unoc_uint(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM id, unsigned value, char const* failure) {
  if (!cga_current_interface()->set_uint_data(atom, id, value)) KINTERNAL_ERROR(failure);
}

template <class... ARGS>
void debug_line(char const* format, ARGS const&... args) {
  msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf(format, args...).c_str());
}

DEV_DEVICE const& current_device() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("current_device");
  return *device;
}

DYGR_DIE_INFO const& die_info(DEV_DEVICE const& device) {
  DYGR_DIE_INFO const* die = device.get_die_info();
  if (!die) KINTERNAL_ERROR("dev_die_info");
  return *die;
}

void check_ram_block(DYGR_PLACE_INFO const& place, unsigned gid) {
  if (place.get_element_enum(gid) != DEV_ELEMENT_MEDIUM_EAB)
    KINTERNAL_ERROR("m20k_gid_elem_enum == DEV_ELEMENT_MEDIUM_EAB");
}

DBCM_DEVICE const& configuration_device() {
  DBCM_BUNDLE const* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
  if (!bundle) KINTERNAL_ERROR("bundle");
  DBCM_CHIP const* chip = bundle->get_chip();
  if (!chip) KINTERNAL_ERROR("dbcm_chip");
  DBCM_DEVICE const* device = chip->get_device();
  if (!device) KINTERNAL_ERROR("dbcm_device");
  return *device;
}

DEV_LOCATION checked_location(DYGR_PLACE_INFO const& place, unsigned gid) {
  DEV_LOCATION const location = place.get_block(gid)->get_location();
  if (location[DEV_LOCATION_X] == DEV_LOCATION::BAD_LOCATION_VALUE)
    KINTERNAL_ERROR("m20k_dev_loc[DEV_LOCATION_X] != DEV_LOCATION::BAD_LOCATION_VALUE");
  if (location[DEV_LOCATION_Y] == DEV_LOCATION::BAD_LOCATION_VALUE)
    KINTERNAL_ERROR("m20k_dev_loc[DEV_LOCATION_Y] != DEV_LOCATION::BAD_LOCATION_VALUE");
  if (location[DEV_LOCATION_Z] == DEV_LOCATION::BAD_LOCATION_VALUE)
    KINTERNAL_ERROR("m20k_dev_loc[DEV_LOCATION_Z] != DEV_LOCATION::BAD_LOCATION_VALUE");
  return location;
}

// The text of a GID's place block: its element's debug name and its location.
struct PLACE_TEXT {
  std::string element;
  std::string location;
};

PLACE_TEXT place_text(DYGR_PLACE_INFO const& place, unsigned gid) {
  DYGR_PLACE_BLOCK_PDB const* block = place.get_block(gid);
  if (!block) return {"", ""};
  return {dstr_get_debug_string(block->get_element_enum()), block->get_location().to_string()};
}

DEV_ELEMENT_ENUM noc_initiator_element() {
  static DEV_ELEMENT_ENUM const element = dstr_get_dev_element_enum_by_string("NOC_INITIATOR");
  return element;
}

// The one fan-in of a routing element, or ILLEGAL_GID for none.
unsigned only_fanin(DYGR_ROUTE_INFO const& route, unsigned id, char const* failure) {
  std::vector<unsigned> const fanins = route.get_fanins(id);
  if (fanins.size() > 1) KINTERNAL_ERROR(failure);
  return fanins.empty() ? ILLEGAL_GID : fanins.front();
}

// Follows single fan-ins from the RAM block's UNOC clock fan-in up to a NoC initiator
// block; ILLEGAL_GID at a dead end, and at a routing element seen before.
unsigned trace_to_initiator(DYGR_DIE_INFO const& die, unsigned ram_gid, unsigned fanin, bool debug) {
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  DYGR_ROUTE_INFO const& route = *die.get_route_info();
  std::unordered_set<unsigned> visited;
  for (unsigned routing = fanin;;) {
    unsigned const block = route.get_blc_place_block_gid(routing);
    if (debug) {
      PLACE_TEXT const text = place_text(place, block);
      debug_line("Found fanin: GID = %u and location = %s; Fanin place block: DEV_ELEMENT = %s and GID = %u and "
                 "location = %s",
                 routing, route.get_element_name(routing).c_str(), text.element.c_str(), block, text.location.c_str());
    }
    if (place.get_element_enum(block) == noc_initiator_element()) {
      if (debug) {
        debug_line("Found %s with GID = %u associated to %s with GID = %u!",
                   dstr_get_debug_string(DEV_ELEMENT_MEDIUM_EAB), ram_gid, place_text(place, block).element.c_str(),
                   block);
      }
      return block;
    }
    visited.insert(routing);
    routing = only_fanin(route, routing, "fanin_vec.size() == 1 || fanin_vec.size() == 0");
    if (routing == ILLEGAL_GID || visited.count(routing)) {
      if (debug) {
        debug_line("CUT_RAM_UTIL::get_noc_initiator_gid: Fanin tracing hit dead end, current fanin place block is "
                   "%s, with GID = %u. Return an illegal GID",
                   place_text(place, block).element.c_str(), block);
      }
      return ILLEGAL_GID;
    }
  }
}

}  // namespace

unsigned CUT_RAM_UTIL::get_unoc_wdatain_width() { return 32; }
unsigned CUT_RAM_UTIL::get_unoc_waddr_width() { return 9; }
unsigned CUT_RAM_UTIL::get_unoc_group_id_width() { return 6; }
unsigned CUT_RAM_UTIL::get_unoc_raddr_width() { return 11; }
unsigned CUT_RAM_UTIL::get_unoc_graycnt_width() { return 2; }
unsigned CUT_RAM_UTIL::get_unoc_rdataout_width() { return 8; }
unsigned CUT_RAM_UTIL::get_num_of_m20k_unoc_per_phy_chnl_grp() { return 8; }

DB_INPUT_PORT_TYPE CUT_RAM_UTIL_IMPL::get_unoc_clk_physical_port() { return DB_IPORT_UNOC_CLK; }

// The UNOC parameters: (name, id).
#define CUT_RAM_UNOC_PARAMETER_ROWS(X)                  \
  X(unoc_group_id, CGA_UINT_UNOC_GROUP_ID)              \
  X(unoc_mcg_subgroup_id, CGA_UINT_UNOC_MCG_SUBGROUP_ID) \
  X(unoc_index_within_group, CGA_UINT_UNOC_INDEX_WITHIN_GROUP)

#define X(name, id)                                                           \
  unsigned CUT_RAM_UTIL::get_##name(CDB_ATOM_NODE const* atom) {              \
    return read_unoc_uint(atom, id, UNOC_FAILURE(get_##name));                \
  }                                                                           \
  void CUT_RAM_UTIL::set_##name(CDB_ATOM_NODE* atom, unsigned value) {        \
    write_unoc_uint(atom, id, value, UNOC_FAILURE(set_##name));               \
  }
CUT_RAM_UNOC_PARAMETER_ROWS(X)
#undef X

KTL_BOOL_VECTOR CUT_RAM_UTIL::get_unoc_beats_value(CDB_ATOM_NODE const* atom) {
  KTL_BOOL_VECTOR beats;
  if (!cga_current_interface()->get_bitvec_data(atom, CGA_BITVEC_UNOC_BEATS_VALUE, &beats)) beats.clear();
  return beats;
}

void CUT_RAM_UTIL::set_unoc_beats_value(CDB_ATOM_NODE* atom, KTL_BOOL_VECTOR beats) {
  if (!cga_current_interface()->set_bitvec_data(atom, CGA_BITVEC_UNOC_BEATS_VALUE, beats))
    KINTERNAL_ERROR("CUT_RAM_UTIL::set_unoc_beats_value() does not support target device family");
}

CDB_ATOM_NODE* CUT_RAM_UTIL::get_noc_initiator_atom(CDB_ATOM_NODE const* atom) {
  static KSYM const initiator = KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>("NOC_INITIATOR").get_symbol();
  CDB_ATOM_ITERM const* clock = atom->get_input_term_by_type(CUT_RAM_UTIL_IMPL::get_unoc_clk_physical_port());
  CDB_ATOM_OTERM const* source = clock ? clock->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  if (!source || source->get_atom()->get_type_sym() != initiator) return nullptr;
  return source->get_atom();
}

int CUT_RAM_UTIL::get_physical_unoc_channel_index(unsigned gid) {
  static CFG_READ_ONCE_SWITCH const debug("cut_ram_util_debug", false);
  DYGR_DIE_INFO const& die = die_info(current_device());
  DBCM_DEVICE const& configuration = configuration_device();
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  check_ram_block(place, gid);
  DEV_LOCATION const location = checked_location(place, gid);
  auto const x = static_cast<std::uint16_t>(location[DEV_LOCATION_X]);
  auto const y = static_cast<std::uint16_t>(location[DEV_LOCATION_Y]);
  auto const z = static_cast<std::uint16_t>(location[DEV_LOCATION_Z]);
  if (debug.is_on()) debug_line("Coordinates for M20K with GID %u: X = %u and Y = %u and Z = %u", gid, x, y, z);
  unsigned const instance_id = configuration.find_tree_instance(DBCM_TREE::coordinate_key(x, y, z));
  if (instance_id == DBCM_TREE::INVALID) KINTERNAL_ERROR("instance_id != DBCM_TREE::INVALID");
  if (debug.is_on()) {
    DBCM_INTENT_INSTANCE const* instance = configuration.get_intent_instance(instance_id);
    debug_line("Found M20K: instance_id = %d UID = %s", static_cast<int>(instance_id),
               instance ? instance->get_name().c_str() : "");
  }
  UDM_UNFOLDED_INSTANCE_ATTRIBUTES const* attributes = configuration.get_unfolded_instance_attributes(instance_id);
  if (!attributes) KINTERNAL_ERROR("m20k_unfolded_instance_attributes");
  int const channel = attributes->get_unoc_channel();
  if (channel == -1) KINTERNAL_ERROR("unoc_channel_index != invalid_unoc_channel_inedx");
  return channel;
}

unsigned CUT_RAM_UTIL::get_shift_value_for_unoc(CDB_ATOM_NODE const* atom) {
  static CFG_READ_ONCE_SWITCH const debug("cut_ram_util_debug", false);
  unsigned const index = get_unoc_index_within_group(atom);
  unsigned const count = get_num_of_m20k_unoc_per_phy_chnl_grp();
  auto const location = static_cast<unsigned>(atom->get_location_index());
  if (location == ILLEGAL_GID) KINTERNAL_ERROR("atom_gid != DEV_ILLEGAL_GLOBAL_ID");
  DYGR_PLACE_INFO const& place = *die_info(current_device()).get_place_info();
  unsigned const gid = place.get_gid_of_site(DEV_ELEMENT_ENUM(atom->get_location_element()), location);
  int const channel = get_physical_unoc_channel_index(gid);
  unsigned const shift = (index + count - static_cast<unsigned>(channel)) % count;
  if (debug.is_on()) {
    debug_line("M20K info: atom ID = %u, atom GID = %u; Shift value calculation info: physical channel index = %d, "
               "number of M20K = %u, index within group = %u, shift value = %u",
               atom->get_id(), location, channel, count, index, shift);
  }
  return shift;
}

unsigned CUT_RAM_UTIL::get_noc_initiator_gid(unsigned gid) {
  static CFG_READ_ONCE_SWITCH const debug("cut_ram_util_debug", false);
  DYGR_DIE_INFO const& die = die_info(current_device());
  DYGR_ROUTE_INFO const* route = die.get_route_info();
  if (!route) KINTERNAL_ERROR("dygr_route_info");
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  check_ram_block(place, gid);
  if (debug.is_on()) {
    PLACE_TEXT const text = place_text(place, gid);
    debug_line("Processing M20K: DEV_ELEMENT = %s and GID = %u and location = %s", text.element.c_str(), gid,
               text.location.c_str());
  }
  unsigned const port = route->get_block_icd_port_gid(gid, DYGR_ROUTE_INFO::BLOCK_INPUT_PORT, UNOC_CLOCK_PORT);
  if (port == ILLEGAL_GID) KINTERNAL_ERROR("m20k_port_gid != DEV_ILLEGAL_GLOBAL_ID");
  std::vector<unsigned> const fanins = route->get_fanins(port);
  if (debug.is_on()) {
    debug_line("Found port %s: GID = %u and fanin size = %zu", UNOC_CLOCK_PORT, port, fanins.size());
  }
  if (fanins.empty()) {
    if (debug.is_on()) debug_line("No fanin for port %s, this column does not support uNOC", UNOC_CLOCK_PORT);
    return ILLEGAL_GID;
  }
  if (fanins.size() > 1) KINTERNAL_ERROR("m20k_port_fanin_vec.size() == 1 || m20k_port_fanin_vec.size() == 0");
  return trace_to_initiator(die, gid, fanins.front(), debug.is_on());
}
