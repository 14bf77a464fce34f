// LUT-RAMs in logic cells: the assembler's LUT mask of a LUT-RAM's initial content,
// how many cells a LUT-RAM or a LUT register needs, and pairs of cells that must share
// one logic module.
#include <cstdint>
#include <string>

#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_lcell_util_sys.h"
#include "ktl_bool_vector_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Turns the initial content of one or two LUT-RAMs into the 64-bit mask for the assembler, and
// answers sizing and pairing questions about logic cells. Content and address width come from the
// current CGA_INTERFACE, and a configuration switch decides whether the mask is built up from
// zeros or cut down from ones. For the assembler mask, content is placed in reversed address
// order, two shallow LUT-RAMs are merged, the upper half is reordered when the write port is idle,
// and the result is complemented last.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr unsigned k_max_address_width = 6;
constexpr std::uint64_t k_all_ones = ~std::uint64_t{0};

// The bool base lets a mode be passed straight to process_lutram_lutmask, where true selects the
// 64-entry size limit.
enum LUTRAM_MODE : bool { LUTRAM_32 = false, LUTRAM_64 = true };

// Memory that the content leaves uninitialised reads as ones.
bool content_initializes_as_one() { return cfg_is_on("MLAB_CONTENT_INITIALIZE_AS_ONE"); }

CGA_INTERFACE* current_store() {
  CGA_INTERFACE* cga_interface = cga_current_interface();
  if (!cga_interface) KINTERNAL_ERROR("cga_interface != NULL");
  return cga_interface;
}

unsigned address_width(CGA_INTERFACE const* cga, CDB_ATOM_NODE const* atom) {
  unsigned width = 0;
  // There is no default width: an atom without this data is an internal error.
  if (!cga->get_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, &width)) {
    KINTERNAL_ERROR("missing address width data from LUTRAM atom");
  }
  return width;
}

void check_lutram_atom_type(CDB_ATOM_NODE const* atom) {
  if (atom->get_atom_type() != CDB_ATOM_DUSKAVEL_LUTRAM_ENUM) KINTERNAL_ERROR("unknown LUTRAM atom type");
}

// The content was given by an initialisation file, so its clear bits are real.
bool content_is_from_file(CGA_INTERFACE const* cga, CDB_ATOM_NODE const* atom) {
  std::string source;
  // A missing name and the name "NONE" both count as no file. Clear content bits are then taken as
  // uninitialised and stay ones when building from ones.
  return cga->get_string_data(atom, CGA_STRING_INIT_FILE, &source) && source != "NONE";
}

// Content bit i (address i) as mask bit depth-1-i. A set bit (or, starting from all
// ones, a clear bit of file content) at or beyond the depth has no place in the mask.
std::uint64_t place_content(KTL_BOOL_VECTOR const& content, unsigned depth, bool from_ones, bool from_file) {
  std::uint64_t result = from_ones ? k_all_ones : 0;
  for (unsigned i = 0; i < content.size(); ++i) {
    // Selects the bits that differ from the starting value: set bits when starting from zeros,
    // clear file bits when starting from ones.
    bool const placed = from_ones ? !content[i] && from_file : content[i];
    if (!placed) continue;
    // Only bits to be placed are checked, so content longer than the depth passes as long as its
    // tail agrees with the starting value. The test also keeps the shift below from going
    // negative.
    if (i + 1 > depth) KINTERNAL_ERROR("aligned_size >= i+1");
    // With depth 4 and content bits 0 and 2 set, starting from zeros, mask bits 3 and 1 are set
    // and the result is 0xA. Starting from ones with file content, clear bits 1 and 3 clear mask
    // bits 2 and 0, so the low four bits are again 0xA and all higher bits stay one.
    std::uint64_t const bit = std::uint64_t{1} << (depth - 1 - i);
    result = from_ones ? result & ~bit : result | bit;
  }
  return result;
}

std::uint64_t process_lutram_lutmask(CDB_ATOM_NODE* atom, bool lutram_mode) {
  CGA_INTERFACE const* cga = current_store();
  bool const from_ones = content_initializes_as_one();
  KTL_BOOL_VECTOR content;
  if (!cga->get_bitvec_data(atom, CGA_BITVEC_CONTENT, &content)) {
    KINTERNAL_ERROR("missing RAM content data from LUTRAM atom");
  }
  unsigned const width = address_width(cga, atom);
  if (content.size() > (lutram_mode ? 0x40u : 0x20u)) {
    KINTERNAL_ERROR("size <= static_cast<unsigned int>(lutram_mode ? 0x40 : 0x20)");
  }
  // Must precede the shift by width below: six address lines give depth 64, the most a 64-bit mask
  // can hold.
  if (width > k_max_address_width) KINTERNAL_ERROR("unrecognized number of address lines for LUTRAM");
  bool const from_file = from_ones && content_is_from_file(cga, atom);
  std::uint64_t const result = place_content(content, 1u << width, from_ones, from_file);
  check_lutram_atom_type(atom);
  return result;
}

bool is_bare_constant_tie(CDB_ATOM_ITERM const* iterm) { return iterm->is_tied_to_constant() && !iterm->get_source(); }

// Whether the LUT-RAM's write port is in use: its clock (P) is driven, and its write
// enable (E) is driven, left open or tied to its active level.
bool is_lutram_in_write_mode(CDB_ATOM_NODE* atom) {
  // The atom's clock port decides which pair of clock and enable ports is read.
  bool const has_clock = atom->implements(DB_CLOCK);
  DB_INPUT_PORT_TYPE const p_port = has_clock ? DB_CLOCK : DB_CLOCK0;
  DB_INPUT_PORT_TYPE const e_port = has_clock ? DB_IPORT_8 : DB_IPORT_CLOCK_ENABLE0;
  CDB_ATOM_ITERM const* p = atom->get_input_term_by_type(p_port, 0);
  // A clock that is absent, unconnected or merely tied to a constant can never write, whatever the
  // enable does.
  if (!p || !p->is_connected(false) || is_bare_constant_tie(p)) return false;
  CDB_ATOM_ITERM const* e = atom->get_input_term_by_type(e_port, 0);
  if (!e || !e->is_connected(false) || !is_bare_constant_tie(e)) return true;
  bool const tied_high = !e->is_inverted();
  // An uninverted tie counts as high. On an active-high enable it means writing; on an active-low
  // enable it means the port is idle.
  return tied_high == atom->is_active_high(e_port);
}

LUTRAM_MODE lutram_mode_of(CGA_INTERFACE const* cga, CDB_ATOM_NODE const* atom) {
  unsigned const width = address_width(cga, atom);
  if (width > k_max_address_width) KINTERNAL_ERROR("don't know how to handle address width for LUTRAM atom");
  return width == k_max_address_width ? LUTRAM_64 : LUTRAM_32;
}

// Exchanges bits 2 and 3 of the index of every bit of the upper half.
std::uint64_t swap_upper_index_bits_2_and_3(std::uint64_t value) {
  std::uint64_t const upper = value >> 32;
  std::uint64_t swapped = 0;
  for (unsigned c = 0; c < 32; ++c) {
    // Index 4 goes to 8, 8 goes to 4, and 0 and 12 stay, so bit 36 of the whole value moves to bit
    // 40. A second call restores the value.
    unsigned const to = (c & ~0xCu) | ((c & 4u) << 1) | ((c & 8u) >> 1);
    swapped |= ((upper >> c) & 1u) << to;
  }
  return (swapped << 32) | (value & 0xFFFFFFFFull);
}

bool data_e_or_f_connected(CDB_ATOM_NODE const* atom) {
  for (DB_INPUT_PORT_TYPE port : {DB_DATA_E, DB_DATA_F}) {
    if (!atom->implements(port)) continue;
    CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
    if (iterm && iterm->is_connected(false)) return true;
  }
  return false;
}

bool is_slm_pair_excluded(CGA_INTERFACE const* cga, CDB_ATOM_NODE const* atom) {
  bool excluded = false;
  // An atom without this data counts as not excluded.
  return cga->get_bool_data(atom, CGA_BOOL_SLM_PAIR_EXCLUDED, &excluded) && excluded;
}

}  // namespace

std::uint64_t CUT_LCELL_UTIL::get_lutram_assembler_lutmask(CDB_ATOM_NODE* lutram0, CDB_ATOM_NODE* lutram1) {
  if (!lutram0 && !lutram1) KINTERNAL_ERROR("lutram0 || lutram1");
  std::uint64_t value = content_initializes_as_one() ? k_all_ones : 0;
  CGA_INTERFACE const* cga = current_store();
  LUTRAM_MODE lutram_mode_0 = LUTRAM_32;
  bool uses_write_port_lutram0 = false;
  if (lutram0) {
    if (!lutram0->is_lutram()) KINTERNAL_ERROR("lutram0->is_lutram()");
    lutram_mode_0 = lutram_mode_of(cga, lutram0);
    value = process_lutram_lutmask(lutram0, lutram_mode_0);
    uses_write_port_lutram0 = is_lutram_in_write_mode(lutram0);
  }
  bool uses_write_port = uses_write_port_lutram0;
  if (lutram1) {
    if (!lutram1->is_lutram()) KINTERNAL_ERROR("lutram1->is_lutram()");
    // Only lutram0 may be 64 deep, so a single deep LUT-RAM has to be passed first.
    if (address_width(cga, lutram1) == k_max_address_width) KINTERNAL_ERROR("lutram1 cannot be in 64-deep mode");
    // Called for its range check alone, which refuses widths above six.
    lutram_mode_of(cga, lutram1);
    // A 64-deep lutram0 fills both halves of the mask and leaves no room for lutram1, whose
    // content belongs in the upper 32 bits.
    if (lutram0 && lutram_mode_0 != LUTRAM_32) KINTERNAL_ERROR("lutram_mode_0 == LUTRAM_32");
    value |= process_lutram_lutmask(lutram1, LUTRAM_32) << 32;
    bool const uses_write_port_lutram1 = is_lutram_in_write_mode(lutram1);
    // One reordering decision covers the whole mask, so both LUT-RAMs must agree on whether the
    // write port is used.
    if (lutram0 && uses_write_port_lutram0 != uses_write_port_lutram1) {
      KINTERNAL_ERROR("uses_write_port_lutram0 == uses_write_port_lutram1");
    }
    if (!lutram0) uses_write_port = uses_write_port_lutram1;
  }
  check_lutram_atom_type(lutram0 ? lutram0 : lutram1);
  if (!uses_write_port) value = swap_upper_index_bits_2_and_3(value);
  // The assembler mask is the complement of the content, so all-zero content with the switch off
  // gives all ones.
  return ~value;
}

unsigned CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutram(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!atom->is_lutram()) KINTERNAL_ERROR("atom->is_lutram()");
  CDB_WYSIWYG_TYPE const type = atom->get_wysiwyg_type();
  if (type != CDB_PELLOR_LUTRAM_ENUM && type != CDB_PGX_LUTRAM_ENUM) {
    KINTERNAL_ERROR("(atom->get_wysiwyg_type() == CDB_PELLOR_LUTRAM_ENUM) || "
                    "(atom->get_wysiwyg_type() == CDB_PGX_LUTRAM_ENUM)");
  }
  return 1;
}

unsigned CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutreg(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!atom->is_ff()) KINTERNAL_ERROR("atom->is_ff()");
  // The count is fixed and does not depend on the flip-flop's ports or settings.
  return 2;
}

bool CUT_LCELL_UTIL::is_slm_atoms_pair(CDB_ATOM_NODE const* alpha, CDB_ATOM_NODE const* beta, CGA_INTERFACE* cga,
                                       bool extended) {
  if (!alpha) KINTERNAL_ERROR("alpha");
  if (!beta) KINTERNAL_ERROR("beta");
  // Outside extended mode, more than nine LUT inputs together make a pair: 5 + 4 gives false, 5 +
  // 5 gives true. The inputs are simply added, so a signal feeding both cells is not discounted,
  // and cga is not used.
  if (!extended) return get_num_lut_inputs(alpha) + get_num_lut_inputs(beta) > 9;
  // Extended mode needs data e or f connected on at least one of the two cells. This is settled
  // before cga is needed, so a null cga is tolerated up to here.
  if (!data_e_or_f_connected(alpha) && !data_e_or_f_connected(beta)) return false;
  KASSERT(cga != nullptr);
  return !is_slm_pair_excluded(cga, alpha) && !is_slm_pair_excluded(cga, beta);
}
