// Atom predicates and small atom operations of the context class.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>

#include "acf/acf_variables.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cga/cga_kind.h"
#include "cut_cga_util_sys.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "cut_ram_util_sys.h"
#include "cut_util_internal.h"
#include "cut_util_sys.h"
#include "dev/cut_dev_resource_util.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
// Answers questions about atoms and their terms, and makes small edits to them. Terms are
// classified for the assembler by port usage and RAM address width, I/O rate limits come from the
// device timing tree, and CRC divisors are checked against the device's bounds. Other methods mark
// names, undo placement and detect dangling input pins, while several predicates simply return a
// constant. The free functions at the end draw numbers from one shared seed and remove a picked
// element from a container.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The RAM ports the assembler may treat specially: the address ports beyond their width,
// and every one of the others (write enables and the like). Data and byte-enable inputs
// are not among them.
constexpr DB_INPUT_PORT_TYPE RAM_ASM_PORTS[] = {
    DB_IPORT_37, DB_IPORT_38, DB_IPORT_92, DB_IPORT_93, DB_IPORT_PORT_A_WRITE_ENABLE, DB_IPORT_PORT_B_WRITE_ENABLE,
    DB_IPORT_PORT_A_ADDRESS, DB_IPORT_PORT_B_ADDRESS, DB_IPORT_PORT_B_ADDRESS2, DB_IPORT_PORT_A_ADDRESS2};
constexpr CDB_ATOM_TYPE RAM_BLOCK_TYPES[] = {CDB_ATOM_DUSKAVEL_RAM_ENUM, CDB_ATOM_WYVREL_RAM_ENUM,
                                             CDB_ATOM_KESTRAMO_RAM_ENUM, CDB_ATOM_FREYAMO_RAM_ENUM};
char const* const UNKNOWN_RAM = "Unknown RAM or CAM atom type!";

bool used_as_any(CDB_ATOM_ITERM const* term, auto const& ports) {
  return std::any_of(std::begin(ports), std::end(ports), [term](auto port) { return term->is_used_as(port); });
}

// The address width of the RAM port the term addresses; none for a term that addresses
// no port.
std::optional<unsigned> ram_address_width(CDB_ATOM_ITERM const* term) {
  CDB_ATOM_NODE const* ram = term->get_atom();
  // The first matching usage decides. The ADDRESS2 ports are measured by a separate width call, so
  // the two address ports of one RAM side can have different widths.
  if (term->is_used_as(DB_IPORT_PORT_A_ADDRESS)) return CUT_RAM_UTIL::get_address_width(ram, CDB_RAM_PORT_A);
  if (term->is_used_as(DB_IPORT_PORT_A_ADDRESS2)) return CUT_RAM_UTIL::get_address2_width(ram, CDB_RAM_PORT_A);
  if (term->is_used_as(DB_IPORT_PORT_B_ADDRESS)) return CUT_RAM_UTIL::get_address_width(ram, CDB_RAM_PORT_B);
  if (term->is_used_as(DB_IPORT_PORT_B_ADDRESS2)) return CUT_RAM_UTIL::get_address2_width(ram, CDB_RAM_PORT_B);
  return std::nullopt;
}

struct IO_RATE_KEY {
  int standard;
  int key;
};
constexpr IO_RATE_KEY IO_RATE_KEYS[] = {
#define CUT_IO_RATE_KEY(standard, key) {standard, key},
#include "cut_io_rate_keys.def"
};
constexpr int LAST_IO_RATE_STANDARD = 83;

int io_rate_key(DEV_IO_STANDARD_ENUM standard) {
  // A standard above the limit skips the scan and goes straight to the internal error, as does a
  // lower one with no row. If two rows named the same standard, the first would win.
  if (standard <= LAST_IO_RATE_STANDARD)
    for (IO_RATE_KEY const& row : IO_RATE_KEYS)
      if (row.standard == standard) return row.key;
  KINTERNAL_ERROR("unknown IO standard");
}

// Ors the flag into the name's flags and its partner's.
void add_flag(HDB_INSTANCE_NAME* name, HDB_INSTANCE_NAME_FLAG flag) {
  name->add_flags(flag);
  // The flag goes one step only: the partner's own partner is not followed.
  if (HDB_INSTANCE_NAME* partner = name->get_partner()) partner->add_flags(flag);
}

constexpr int HIERARCHY_NAME_IDS = 9;  // hierarchy-name parameters 0 to 8

bool is_input_pin(CDB_ATOM_NODE const* atom) { return atom->is_pin() && atom->is_input() && !atom->is_bidir(); }

int basic_int_or(DEV_BASIC_INFO const* info, int item, int otherwise) {
  // The fallback covers both a missing info object and an item that this device does not define,
  // so callers need no test of their own.
  return info && info->is_valid_int_enum(item) ? info->get_int_data(item) : otherwise;
}

// Each my_rand call advances this seed and nothing else here sets it, so a run making the same
// calls in the same order gets the same numbers.
std::uint32_t l_rand_seed = 3;

}  // namespace

// Outside the listed RAM ports the term's own flag is the answer. For a block RAM, the address
// bits beyond the port's width are special too, as are the listed ports that carry no address.
bool CUT_UTIL::is_special_iterm_for_asm(CDB_ATOM_ITERM const* term) const {
  bool const special = term->is_special_asm_iterm();
  CDB_ATOM_NODE const* atom = term->get_atom();
  // A LUT-RAM counts as a RAM but has none of the block RAM's special address bits.
  if (!atom->is_ram() || atom->is_lutram() || !used_as_any(term, RAM_ASM_PORTS)) return special;
  // The width queries below are reached only by the four listed block types. A black box or
  // another RAM type raises the internal error first.
  if (atom->is_blackbox() || std::find(std::begin(RAM_BLOCK_TYPES), std::end(RAM_BLOCK_TYPES),
                                       atom->get_atom_type()) == std::end(RAM_BLOCK_TYPES))
    KINTERNAL_ERROR(UNKNOWN_RAM);
  std::optional<unsigned> const width = ram_address_width(term);
  // With a width of 8, address bits 0 to 7 fall back to the term's own flag and bit 8 onwards is
  // special. A missing width means a listed port that is not an address, which is special at any
  // index.
  return !width || term->get_port_index() >= *width || special;
}

// The limit is read from the timing tree under a path made of direction, the standard's table key
// and pad side, with default load and slew. Only the horizontal and vertical pad values are
// accepted, because the path picks DTM_HIO or DTM_VIO from that same choice.
double CUT_UTIL::get_max_io_rate(DEV_IO_STANDARD_ENUM standard, DTM_NODE_ENUM hio_vio_enum, bool input) {
  KASSERT((hio_vio_enum == DTM_HPAD) || (hio_vio_enum == DTM_VPAD));
  DTM_NODE const* root = DMGR_UTILITY::retrieve_dtm_root_node(false);
  int const key = io_rate_key(standard);
  KASSERT(root != nullptr);
  DTM_KEY_PATH const path{input ? DTM_MAX_IO_RATE_INPUT : DTM_MAX_IO_RATE_OUTPUT,
                          key,
                          DTM_IO_STANDARD,
                          hio_vio_enum,
                          hio_vio_enum == DTM_HPAD ? DTM_HIO : DTM_VIO,
                          DTM_DEFAULT_LOAD,
                          DTM_DEFAULT_SLEW};
  return root->get_value(path);
}

// Names are reached in two ways: through the node's hierarchy-name parameters, then through its
// output terms. A name met twice is harmless, since setting the same flag again changes nothing.
void CUT_UTIL::add_flag_to_all_atom_names(CDB_ATOM_NODE* node, HDB_INSTANCE_NAME_FLAG flag) {
  KASSERT(node);
  CDB_ATOM_NETLIST const* netlist = node->get_parent_netlist();
  // A node without a netlist and a netlist without a namespace both end at the same assertion.
  HDB_NAMESPACE const* m_namespace = netlist ? netlist->get_namespace() : nullptr;
  KASSERT(m_namespace != nullptr);
  CGA_INTERFACE const* cga_iface = cut_get_cga();
  KASSERT(cga_iface);
  HDB_NAME_TABLE const* names = m_namespace->get_name_table();
  for (int id = 0; id < HIERARCHY_NAME_IDS; ++id) {
    unsigned name_id = 0;
    // A node need not have all nine parameters; an id that yields no data is passed over. The
    // value obtained is an index into the name table, not a name.
    if (!cga_iface->get_hdbid_data(node, static_cast<CGA_HDBID_DATA_ENUM>(id), &name_id)) continue;
    if (HDB_INSTANCE_NAME* name = names->get(name_id)) add_flag(name, flag);
  }
  for (CDB_ATOM_OTERM* oterm : node->oterms())
    if (HDB_INSTANCE_NAME* name = oterm->get_instance_name()) add_flag(name, flag);
}

// The node is always unplaced; clear decides whether the post-fit placement flag is dropped as
// well.
void CUT_UTIL::unplace_postfit_node(CDB_ATOM_NODE* node, bool clear) {
  KASSERT(node);
  node->unplace();
  if (!clear) return;
  CGA_INTERFACE* cga_iface = cut_get_cga();
  KASSERT(cga_iface);
  bool placed = false;
  // The flag is written only where it could be read and is set, so a node that does not carry it
  // never reaches the assertion on the write.
  if (!cga_iface->get_bool_data(node, CGA_BOOL_POSTFIT_PLACEMENT_FLAG, &placed) || !placed) return;
  bool const ok = cga_iface->set_bool_data(node, CGA_BOOL_POSTFIT_PLACEMENT_FLAG, false);
  KASSERT(ok);
}

// One connected output is enough to say no. An input pin with no output terms at all counts as
// dangling.
bool CUT_UTIL::is_pure_dangling_input_pin(CDB_ATOM_NODE const* atom) {
  if (!is_input_pin(atom)) return false;
  for (CDB_ATOM_OTERM const* oterm : atom->coterms())
    if (cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) return false;
  return true;
}

// Looser than is_pure_dangling_input_pin: a connected output is tolerated if all its fan-outs are
// dangling cells. As is_kic_dangling_lcell answers false for every atom, a single fan-out settles
// the matter, and the two methods differ only for a connected output whose flattened fan-out is
// empty.
bool CUT_UTIL::is_dangling_input_pin(CDB_ATOM_NODE const* atom) {
  if (!is_input_pin(atom)) return false;
  for (CDB_ATOM_OTERM const* oterm : atom->coterms()) {
    if (!cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) continue;
    for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN))
      if (!is_kic_dangling_lcell(fanout->get_atom())) return false;
  }
  return true;
}

bool CUT_UTIL::is_kic_dangling_lcell(CDB_ATOM_NODE const*) { return false; }

bool CUT_UTIL::check_crc_clock_divisor(int divisor, CDB_ATOM_NODE const* atom) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_BASIC_INFO const* info = device ? device->get_basic_info() : nullptr;
  // Without a device, or where it does not define a bound, the range is 1 to 256.
  int const smallest = basic_int_or(info, DEV_BASIC_INT_CRC_DIVISOR_MIN, 1);
  int const largest = basic_int_or(info, DEV_BASIC_INT_CRC_DIVISOR_MAX, 256);
  // The test against 1 holds whatever lower bound the device reports and keeps negative values
  // away from the unsigned cast, where the most negative int would look like a single bit. With
  // the default bounds 1, 2, 4 up to 256 pass; 3 fails the single-bit test and 512 the upper
  // bound.
  if (divisor >= 1 && divisor >= smallest && divisor <= largest && std::has_single_bit(unsigned(divisor)))
    return true;
  msg_vdebug_impl(2, "*ERROR* Incorrect Oscillator Divider");
  // Posted at once: the user must see why the setting is refused.
  CUT_MSGR msgr(CUT_MSGR::POST_MESSAGES);
  MSG_POST* msg = MSG_CUT::E::CRC_INVALID_OSCILLATOR_DIVIDER_VALUE(divisor, smallest);
  if (atom)
    msgr.add(msg, atom);
  else
    msgr.add(msg);
  return false;
}

std::string CUT_UTIL::get_user_string(CDB_MGR_PROGRAMMING_MODE_ENUM mode) {
  auto const value = static_cast<ACF_ENUM_VALUE_ENUM>(CUT_DEV_RESOURCE_UTIL::pgm_mode_to_acf_value(mode));
  return acf_enum_type_to_user_string(value);
}

// The atom must not be null even though the answer does not depend on it.
bool CUT_UTIL::is_hps_hhp_atom(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != 0);
  return false;
}

bool CUT_UTIL::is_dqs(CDB_ATOM_NODE const*) { return false; }
bool CUT_UTIL::old_is_dqs(HDB_INSTANCE_NAME*) { return false; }
int CUT_UTIL::old_get_dqs_period(HDB_INSTANCE_NAME*) { return 0; }
int CUT_UTIL::old_get_dqs_phase_shift(HDB_INSTANCE_NAME*) { return 0; }

int my_rand(int limit) {
  // The unsigned arithmetic wraps modulo 2 to the 32nd, which the sequence relies on. From seed 3
  // the first state is 3310558080; its low 31 bits are 1163074432, about 0.5416 of the range, so a
  // limit of 9 gives 5.4155 and the result 5.
  l_rand_seed = l_rand_seed * 1103515245u + 12345u;
  // In double precision: a single-precision product can round past the limit.
  double const scaled = double(l_rand_seed & 0x7FFFFFFFu) * (limit + 0.999) / 2147483648.0;
  int const rand_num = std::min(static_cast<int>(scaled), limit);
  KASSERT(rand_num <= limit);
  return rand_num;
}

// Later characters move down by one, so the next index must be drawn against the new size. An
// empty string fails the assertion for any index, as do the containers in the two functions below.
char pop_char_from_string(std::string& name, int idx) {
  KASSERT(idx >= 0 && idx < static_cast<int>(name.size()));
  char const c = name[idx];
  name.erase(name.begin() + idx);
  return c;
}

// Only the pointer leaves the vector; the term itself is not destroyed.
CDB_ATOM_ITERM* pop_iterm_from_vector(std::vector<CDB_ATOM_ITERM*>& iterm_vec, int idx) {
  KASSERT(idx >= 0 && idx < static_cast<int>(iterm_vec.size()));
  CDB_ATOM_ITERM* term = iterm_vec[idx];
  iterm_vec.erase(iterm_vec.begin() + idx);
  return term;
}

CDB_ATOM_NODE* pop_atom_from_netlist(std::list<CDB_ATOM_NODE*>& original_nodes, int idx) {
  KASSERT(idx >= 0 && idx < static_cast<int>(original_nodes.size()));
  // A list has no random access, so this walks idx steps from the front. The atom is read before
  // the erase because erasing invalidates the iterator.
  auto const at = std::next(original_nodes.begin(), idx);
  CDB_ATOM_NODE* atom = *at;
  original_nodes.erase(at);
  return atom;
}
