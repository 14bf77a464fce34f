#include "cut_ram_util_sys.h"

#include <cstdint>
#include <unordered_set>
#include <utility>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cga/cga_kind.h"
#include "cut_ram_util_impl.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_derived_option.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr char const* NOT_SUPPORTED = "CUT_RAM_UTIL does not support the target device family";
constexpr char const* GENERIC_NOT_SUPPORTED = "CUT_RAM_UTIL Generic does not support the target device family";
constexpr char const* WRITE_REFUSED = "ok == true";

// The one family the layer does not serve.
constexpr int FAMILY_WITHOUT_RAM_UTIL = 23;
// The primitive tables' implementation whose port map records the ECC status width.
constexpr int PORT_MAP_IMPLEMENTATION = 1;

CGA_INTERFACE* store() { return cga_current_interface(); }

template <class E>
E read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, E fallback) {
  KTL_ENUM_BASE value(0);
  return store()->get_enum_data(atom, id, &value) ? static_cast<E>(value.get_int_value()) : fallback;
}

void write_enum(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, unsigned value, char const* failure) {
  if (!store()->set_enum_data(atom, id, static_cast<int>(value))) KINTERNAL_ERROR(failure);
}

unsigned read_uint(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id, unsigned fallback) {
  unsigned value = fallback;
  return store()->get_uint_data(atom, id, &value) ? value : fallback;
}

void write_uint(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM id, unsigned value, char const* failure) {
  if (!store()->set_uint_data(atom, id, value)) KINTERNAL_ERROR(failure);
}

#define SETTER_FAILURE(name) "CUT_RAM_UTIL::set_" #name "() does not support target device family"

// A width, depth or address: one id on most RAM atoms, a pair on per-port ones, each
// path with the text its refused read and write raise.
struct PORT_PARAMETER {
  bool has_single;
  CGA_UINT_DATA_ENUM single;
  CGA_UINT_DATA_ENUM port_a;
  CGA_UINT_DATA_ENUM port_b;
  char const* get_single;
  char const* get_per_port;
  char const* set_single;
  char const* set_per_port;
};

constexpr char const* T1 = NOT_SUPPORTED;
constexpr char const* T2 = GENERIC_NOT_SUPPORTED;
#define SINGLE(id) true, CGA_UINT_##id
#define PAIR_ONLY false, CGA_UINT_DATA_ENUM {}
constexpr PORT_PARAMETER LOGICAL_DEPTH{SINGLE(LOGICAL_RAM_DEPTH), CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH,
                                       CGA_UINT_PORT_B_LOGICAL_RAM_DEPTH, T1, T1, T1, T1};
constexpr PORT_PARAMETER LOGICAL_WIDTH{SINGLE(LOGICAL_RAM_WIDTH), CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH,
                                       CGA_UINT_PORT_B_LOGICAL_RAM_WIDTH, T1, T1, T1, T1};
constexpr PORT_PARAMETER ADDRESS_WIDTH{SINGLE(ADDRESS_WIDTH), CGA_UINT_PORT_A_ADDRESS_WIDTH,
                                       CGA_UINT_PORT_B_ADDRESS_WIDTH, T1, T1, T1, T1};
constexpr PORT_PARAMETER ADDRESS2_WIDTH{PAIR_ONLY, CGA_UINT_PORT_A_ADDRESS2_WIDTH, CGA_UINT_PORT_B_ADDRESS2_WIDTH,
                                        T1, T1, T1, T1};
constexpr PORT_PARAMETER BYTE_ENABLE_MASK_WIDTH{SINGLE(BYTE_ENABLE_MASK_WIDTH),
                                                CGA_UINT_PORT_A_BYTE_ENABLE_MASK_WIDTH,
                                                CGA_UINT_PORT_B_BYTE_ENABLE_MASK_WIDTH, T1, T1, T1, T1};
constexpr PORT_PARAMETER DATA_WIDTH{SINGLE(DATA_WIDTH), CGA_UINT_PORT_A_DATA_WIDTH, CGA_UINT_PORT_B_DATA_WIDTH,
                                    T2, T1, T2, T2};
constexpr PORT_PARAMETER DATA_WIDTH_MODE{PAIR_ONLY, CGA_UINT_PORT_A_DATA_WIDTH_MODE,
                                         CGA_UINT_PORT_B_DATA_WIDTH_MODE, T2, T2, T2, T2};
constexpr PORT_PARAMETER FIRST_ADDRESS{SINGLE(FIRST_ADDRESS), CGA_UINT_PORT_A_FIRST_ADDRESS,
                                       CGA_UINT_PORT_B_FIRST_ADDRESS, T2, T1, T1, T1};
constexpr PORT_PARAMETER FIRST_BIT_NUMBER{SINGLE(FIRST_BIT_NUMBER), CGA_UINT_PORT_A_FIRST_BIT_NUMBER,
                                          CGA_UINT_PORT_B_FIRST_BIT_NUMBER, T2, T1, T1, T1};
constexpr PORT_PARAMETER LAST_ADDRESS{SINGLE(LAST_ADDRESS), CGA_UINT_PORT_A_LAST_ADDRESS,
                                      CGA_UINT_PORT_B_LAST_ADDRESS, T2, T1, T1, T2};
#undef SINGLE
#undef PAIR_ONLY

bool reads_per_port(CDB_ATOM_NODE const* atom, PORT_PARAMETER const& parameter) {
  return !parameter.has_single || atom->get_device_element().number == DEV_ELEMENT_PER_PORT_EAB;
}

CGA_UINT_DATA_ENUM per_port_id(PORT_PARAMETER const& parameter, CDB_RAM_PORT_ENUM port) {
  return port == CDB_RAM_PORT_A ? parameter.port_a : parameter.port_b;
}

bool is_written(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id) {
  return store()->is_written(atom, CGA_KIND_OF<CGA_UINT_DATA_ENUM>, id);
}

// The id a getter reads. A design that never wrote the element's form but wrote the
// other (a file of a builder that gave a block RAM per-port geometry, or a per-port
// RAM one value for both ports) is read in the form it gives.
CGA_UINT_DATA_ENUM read_id(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, PORT_PARAMETER const& parameter,
                           bool per_port) {
  CGA_UINT_DATA_ENUM const port_id = per_port_id(parameter, port);
  if (!parameter.has_single) return port_id;
  CGA_UINT_DATA_ENUM const chosen = per_port ? port_id : parameter.single;
  if (is_written(atom, chosen)) return chosen;
  if (per_port) return is_written(atom, parameter.single) ? parameter.single : chosen;
  if (is_written(atom, port_id)) return port_id;
  return is_written(atom, parameter.port_a) ? parameter.port_a : chosen;
}

unsigned get_port_value(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, PORT_PARAMETER const& parameter) {
  bool const per_port = reads_per_port(atom, parameter);
  unsigned value = 0;
  if (!store()->get_uint_data(atom, read_id(atom, port, parameter, per_port), &value))
    KINTERNAL_ERROR(per_port ? parameter.get_per_port : parameter.get_single);
  return value;
}

void set_port_value(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, unsigned value, PORT_PARAMETER const& parameter) {
  bool const per_port = reads_per_port(atom, parameter);
  write_uint(atom, per_port ? per_port_id(parameter, port) : parameter.single, value,
             per_port ? parameter.set_per_port : parameter.set_single);
}

// Mode flags.
CGA_FLAG_DATA_ENUM port_flag_set(CDB_RAM_PORT_ENUM port) {
  return port == CDB_RAM_PORT_A ? CGA_FLAG_PORT_A_RAM_FLAGS : CGA_FLAG_PORT_B_RAM_FLAGS;
}

// A stored set of any size reads as the 93 flags: missing flags are clear.
bool read_flag_set(CDB_ATOM_NODE const* atom, CGA_FLAG_DATA_ENUM id, CUT_RAM_MODE* flags) {
  KTL_BOOL_VECTOR bits;
  if (!store()->get_flag_data(atom, id, &bits)) return false;
  *flags = CUT_RAM_MODE(std::move(bits));
  return true;
}

void check_same_size(KTL_BOOL_VECTOR const& flags, KTL_BOOL_VECTOR const& rhs) {
  if (flags.size() != rhs.size()) KINTERNAL_ERROR("size() == rhs.size()");
}

// Reads the port's set (per-port, else shared), changes it and writes it back where it
// came from; CDB_RAM_PORT_BOTH does so for port A, then for port B.
template <class CHANGE>
void change_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CHANGE const& change) {
  if (port == CDB_RAM_PORT_BOTH) {
    change_ram_mode(atom, CDB_RAM_PORT_A, change);
    port = CDB_RAM_PORT_B;
  }
  CGA_FLAG_DATA_ENUM id = port_flag_set(port);
  CUT_RAM_MODE flags;
  if (!read_flag_set(atom, id, &flags)) {
    id = CGA_FLAG_RAM_FLAGS;
    if (!read_flag_set(atom, id, &flags)) KINTERNAL_ERROR(WRITE_REFUSED);
  }
  change(flags);
  if (!store()->set_flag_data(atom, id, flags)) KINTERNAL_ERROR(WRITE_REFUSED);
}

}  // namespace

// Enumerated parameters: (name, id, value when absent).
#define CUT_RAM_ENUM_PARAMETER_ROWS(X)                                                              \
  X(physical_port, CGA_ENUM_PHYSICAL_PORT, CDB_RAM_PORT_UNKNOWN)                                    \
  X(mixed_port_feed_through_mode, CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE,                            \
    CDB_RAM_FEED_THROUGH_MODE_DONT_CARE)                                                            \
  X(ecc_pipeline_stage_enabled, CGA_ENUM_ECC_PIPELINE_STAGE_ENABLED, CDB_ECC_PIPELINE_STAGE_ENABLED_FALSE) \
  X(enable_ecc_encoder_bypass, CGA_ENUM_ENABLE_ECC_ENCODER_BYPASS, CDB_ENABLE_ECC_ENCODER_BYPASS_FALSE) \
  X(enable_force_to_zero, CGA_ENUM_ENABLE_FORCE_TO_ZERO, CDB_ENABLE_FORCE_TO_ZERO_FALSE)            \
  X(enable_coherent_read, CGA_ENUM_ENABLE_COHERENT_READ, CDB_ENABLE_COHERENT_READ_FALSE)            \
  X(optimization_option, CGA_ENUM_OPTIMIZATION_OPTION, CDB_OPTIMIZATION_OPTION_AUTO)                \
  X(port_a_rdaddress_clear, CGA_ENUM_PORT_A_RDADDRESS_CLEAR, CDB_PORT_A_RDADDRESS_CLEAR_NONE)       \
  X(port_b_rdaddress_clear, CGA_ENUM_PORT_B_RDADDRESS_CLEAR, CDB_PORT_B_RDADDRESS_CLEAR_NONE)       \
  X(enable_unoc, CGA_ENUM_ENABLE_UNOC, CDB_ENABLE_UNOC_FALSE)                                       \
  X(enable_unoc_place_contiguous, CGA_ENUM_ENABLE_UNOC_PLACE_CONTIGUOUS, CDB_ENABLE_UNOC_PLACE_CONTIGUOUS_OFF) \
  X(port_a_address_clear, CGA_ENUM_PORT_A_ADDRESS_CLEAR, CDB_PORT_A_ADDRESS_CLEAR_NONE)             \
  X(port_b_address_clear, CGA_ENUM_PORT_B_ADDRESS_CLEAR, CDB_PORT_B_ADDRESS_CLEAR_NONE)

#define X(name, id, fallback)                                                                   \
  decltype(fallback) CUT_RAM_UTIL::get_##name(CDB_ATOM_NODE const* atom) {                      \
    return read_enum(atom, id, fallback);                                                       \
  }                                                                                             \
  void CUT_RAM_UTIL::set_##name(CDB_ATOM_NODE* atom, decltype(fallback) value) {                \
    write_enum(atom, id, value, SETTER_FAILURE(name));                                          \
  }
CUT_RAM_ENUM_PARAMETER_ROWS(X)
#undef X

// A block type the store never had written reads as AUTO, as a refused read does: the
// store answers an unwritten enumeration with 0, the small block.
CDB_RAM_BLOCK_TYPE_ENUM CUT_RAM_UTIL::get_block_type(CDB_ATOM_NODE const* atom) {
  if (!store()->is_written(atom, CGA_KIND_ENUM, CGA_ENUM_RAM_BLOCK_TYPE)) return CDB_RAM_BLOCK_TYPE_AUTO;
  return read_enum(atom, CGA_ENUM_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_AUTO);
}

void CUT_RAM_UTIL::set_block_type(CDB_ATOM_NODE* atom, CDB_RAM_BLOCK_TYPE_ENUM value) {
  write_enum(atom, CGA_ENUM_RAM_BLOCK_TYPE, value, SETTER_FAILURE(block_type));
}

CDB_RAM_BLOCK_TYPE_ENUM CUT_RAM_UTIL::get_target_block_type(CDB_ATOM_NODE const* atom) {
  return read_enum(atom, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_AUTO);
}

CDB_BIST_ENA_ENUM CUT_RAM_UTIL::get_bist_ena(CDB_ATOM_NODE const* atom) {
  static CFG_READ_ONCE_SWITCH const allowed("m20k_allow_use_of_bist_feature", false);
  if (!allowed.is_on()) return CDB_BIST_ENA_FALSE;
  return read_enum(atom, CGA_ENUM_BIST_ENA, CDB_BIST_ENA_FALSE);
}

void CUT_RAM_UTIL::set_bist_ena(CDB_ATOM_NODE* atom, CDB_BIST_ENA_ENUM value) {
  static CFG_READ_ONCE_SWITCH const allowed("m20k_allow_use_of_bist_feature", false);
  if (allowed.is_on()) write_enum(atom, CGA_ENUM_BIST_ENA, value, SETTER_FAILURE(bist_ena));
}

namespace {
CGA_ENUM_DATA_ENUM content_view_id(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_TYPE const type = atom->get_atom_type();
  return type == CDB_ATOM_WYVREL_RAM_ENUM || type == CDB_ATOM_DUSKAVEL_RAM_ENUM ? CGA_ENUM_CONTENT_VIEW
                                                                                : CGA_ENUM_INIT_FILE_LAYOUT;
}
}  // namespace

CDB_RAM_PORT_ENUM CUT_RAM_UTIL::get_content_view(CDB_ATOM_NODE const* atom) {
  return read_enum(atom, content_view_id(atom), CDB_RAM_PORT_UNKNOWN);
}

void CUT_RAM_UTIL::set_content_view(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM value) {
  write_enum(atom, content_view_id(atom), value, SETTER_FAILURE(content_view));
}

#define X(NAME, name)                                                                              \
  unsigned CUT_RAM_UTIL::get_##name(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {           \
    return get_port_value(atom, port, NAME);                                                       \
  }                                                                                                \
  void CUT_RAM_UTIL::set_##name(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, unsigned value) {     \
    set_port_value(atom, port, value, NAME);                                                       \
  }
X(LOGICAL_DEPTH, logical_depth)
X(LOGICAL_WIDTH, logical_width)
X(ADDRESS_WIDTH, address_width)
X(ADDRESS2_WIDTH, address2_width)
X(BYTE_ENABLE_MASK_WIDTH, byte_enable_mask_width)
X(DATA_WIDTH, data_width)
X(DATA_WIDTH_MODE, data_width_mode)
X(FIRST_ADDRESS, first_address)
X(FIRST_BIT_NUMBER, first_bit_number)
X(LAST_ADDRESS, last_address)
#undef X

unsigned CUT_RAM_UTIL::get_data_interleave_width_in_bits(CDB_ATOM_NODE const* atom) {
  return read_uint(atom, CGA_UINT_DATA_INTERLEAVE_WIDTH_IN_BITS, 0);
}

void CUT_RAM_UTIL::set_data_interleave_width_in_bits(CDB_ATOM_NODE* atom, unsigned value) {
  write_uint(atom, CGA_UINT_DATA_INTERLEAVE_WIDTH_IN_BITS, value, SETTER_FAILURE(data_interleave_width_in_bits));
}

unsigned CUT_RAM_UTIL::get_data_interleave_offset_in_bits(CDB_ATOM_NODE const* atom) {
  return read_uint(atom, CGA_UINT_DATA_INTERLEAVE_OFFSET_IN_BITS, 0);
}

void CUT_RAM_UTIL::set_data_interleave_offset_in_bits(CDB_ATOM_NODE* atom, unsigned value) {
  write_uint(atom, CGA_UINT_DATA_INTERLEAVE_OFFSET_IN_BITS, value, SETTER_FAILURE(data_interleave_offset_in_bits));
}

// Read into a vector of the call's own: an atom without content reads as empty, never
// as what an earlier call read.
KTL_BOOL_VECTOR CUT_RAM_UTIL::get_content(CDB_ATOM_NODE const* atom) {
  KTL_BOOL_VECTOR content;
  if (!store()->get_bitvec_data(atom, CGA_BITVEC_CONTENT, &content)) content.clear();
  return content;
}

void CUT_RAM_UTIL::set_content(CDB_ATOM_NODE* atom, KTL_BOOL_VECTOR const& content) {
  if (!store()->set_bitvec_data(atom, CGA_BITVEC_CONTENT, content)) KINTERNAL_ERROR(SETTER_FAILURE(content));
}

unsigned CUT_RAM_UTIL::get_eccstatus_width(CDB_ATOM_NODE const* atom) {
  if (!atom->implements(DB_ECCSTATUS)) return 0;
  return WYS_INFO::get_output_port_map_value(atom->get_wysiwyg_type(), DB_ECCSTATUS, PORT_MAP_IMPLEMENTATION).size;
}

bool CUT_RAM_UTIL::family_uses_cut_ram_util(DEV_FAMILY_ENUM family) { return family != FAMILY_WITHOUT_RAM_UTIL; }

bool CUT_RAM_UTIL::is_rk_device() {
  DEV_DEVICE const* current_device = DMGR_UTILITY::get_current_device();
  KASSERT(current_device != NULL);
  DEV_PART_ENUM const part = current_device->get_basic_info()->get_part_enum();
  DEV_DEVICE_ENUM const base_device = DEV_PART_MANAGER::get_base_device_of(DEV_PART_MANAGER::get_device_of(part));
  KASSERT(base_device != DEV_DEVICE_INVALID);
  return base_device == DEV_DEVICE_FRE_M620 || base_device == DEV_DEVICE_FRE_M622 ||
         base_device == DEV_DEVICE_FRE_M627;
}

// Mode flags.

void CUT_RAM_UTIL_IMPL::get_ram_mode_by_value(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE* flags) {
  if (read_flag_set(atom, port_flag_set(port), flags)) return;
  if (read_flag_set(atom, CGA_FLAG_RAM_FLAGS, flags)) return;
  KINTERNAL_ERROR(NOT_SUPPORTED);
}

CUT_RAM_MODE CUT_RAM_UTIL::get_ram_mode(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  CUT_RAM_MODE flags;
  CUT_RAM_UTIL_IMPL::get_ram_mode_by_value(atom, port, &flags);
  return flags;
}

bool CUT_RAM_UTIL::ram_mode_is(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag) {
  return get_ram_mode(atom, port).test(flag);
}

bool CUT_RAM_UTIL::ram_mode_is(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags) {
  CUT_RAM_MODE const mode = get_ram_mode(atom, port);
  check_same_size(mode, flags);
  return mode.test_any(flags);
}

void CUT_RAM_UTIL::set_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags) {
  change_ram_mode(atom, port, [&](CUT_RAM_MODE& mode) {
    check_same_size(mode, flags);
    mode |= flags;
  });
}

void CUT_RAM_UTIL::set_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag) {
  change_ram_mode(atom, port, [&](CUT_RAM_MODE& mode) { mode.set(flag); });
}

void CUT_RAM_UTIL::clear_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags) {
  change_ram_mode(atom, port, [&](CUT_RAM_MODE& mode) {
    check_same_size(mode, flags);
    mode.clear(flags);
  });
}

void CUT_RAM_UTIL::clear_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag) {
  change_ram_mode(atom, port, [&](CUT_RAM_MODE& mode) { mode.clear(flag); });
}

void CUT_RAM_UTIL::copy_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags) {
  if (store()->set_flag_data(atom, port_flag_set(port), flags)) return;
  if (!store()->set_flag_data(atom, CGA_FLAG_RAM_FLAGS, flags)) KINTERNAL_ERROR(WRITE_REFUSED);
}

CDB_RAM_FLAG_ENUM CUT_RAM_UTIL::get_ram_mode(CDB_ATOM_NODE const* atom) {
  if (atom == nullptr) KINTERNAL_ERROR("atom != 0");
  CUT_RAM_MODE const mode = get_ram_mode(atom, CDB_RAM_PORT_A);
  for (CDB_RAM_FLAG_ENUM const flag :
       {CDB_RAM_ROM, CDB_RAM_DUAL_PORT, CDB_RAM_SINGLE_PORT, CDB_RAM_BIDIR_DUAL_PORT, CDB_RAM_QUAD_PORT}) {
    if (mode.test(flag)) return flag;
  }
  return CDB_RAM_FLAG_UNKNOWN;
}

CDB_RAM_FLAG_ENUM CUT_RAM_UTIL::get_write_mode(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  if (atom == nullptr) KINTERNAL_ERROR("atom != 0");
  CUT_RAM_MODE const mode = get_ram_mode(atom, port);
  for (CDB_RAM_FLAG_ENUM const flag : {CDB_RAM_WRITE_MODE_1, CDB_RAM_WRITE_MODE_2, CDB_RAM_WRITE_MODE_3}) {
    if (mode.test(flag)) return flag;
  }
  return CDB_RAM_FLAG_UNKNOWN;
}

bool CUT_RAM_UTIL::get_same_port_flow_thru(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  CUT_RAM_MODE const mode = get_ram_mode(atom, port);
  if (!mode.test(CDB_RAM_SAME_PORT_NEW_DATA) && !mode.test(CDB_RAM_SAME_PORT_NEW_DATA_2)) return false;
  bool const old_data = mode.test(CDB_RAM_SAME_PORT_OLD_DATA);
  KASSERT(old_data == false);
  return true;
}

// Ports and clocks.

CDB_RAM_PORT_ENUM CUT_RAM_UTIL_IMPL::get_port_from_oterm(CDB_ATOM_OTERM const* oterm) {
  KASSERT(oterm != 0);
  if (oterm->is_used_as(DB_PORT_A_DATA_OUT)) return CDB_RAM_PORT_A;
  KASSERT(oterm->is_used_as(DB_PORT_A_DATA_OUT) || oterm->is_used_as(DB_PORT_B_DATA_OUT));
  return CDB_RAM_PORT_B;
}

unsigned CUT_RAM_UTIL_IMPL::get_num_ram_ports(CDB_ATOM_NODE const* atom) {
  if (atom->is_ram()) return 2;
  if (!store()->is_defined(atom, CGA_KIND_UINT, CGA_UINT_LOGICAL_RAM_DEPTH))
    KINTERNAL_ERROR("Unsupported atom.  Unable to determine number of RAM ports with CGA query");
  return 1;
}

bool CUT_RAM_UTIL::is_skipping_iterm(CDB_ATOM_ITERM const* iterm) {
  static CFG_READ_ONCE_SWITCH const debug("cut_ram_util_debug", false);
  static CFG_READ_ONCE_SWITCH const skip_unoc_clock("cut_ram_util_skip_unocclk_iterm", false);
  DB_INPUT_PORT_TYPE const usage = iterm->get_any_usage_as();
  bool const skipped = (usage >= DB_IPORT_3665 && usage <= DB_IPORT_3671) ||
                       (usage == DB_IPORT_UNOC_CLK && skip_unoc_clock.is_on());
  if (skipped && debug.is_on()) {
    msg_vdebug_impl(2, "Skipping iterm with port name %s",
                    CDB_ATOM_NODE::static_get_input_port_string(iterm->get_atom()->get_atom_type(), usage));
  }
  return skipped;
}

namespace {

bool is_single_input_comb(CDB_ATOM_NODE const* atom) {
  return atom->get_number_of_fanin() == 1 && atom->is_lcell_comb();
}

// The atom behind a chain of single-input combinational cells, walking back from the
// source through each cell's first input (which holds its one fan-in): the cell whose
// first input has no source, or the first atom that is no such cell. `looped` tells
// whether the walk came back to a cell it had passed.
CDB_ATOM_NODE const* end_of_single_input_chain(CDB_ATOM_NODE const* atom, bool* looped) {
  std::unordered_set<std::uint32_t> seen;
  while (is_single_input_comb(atom)) {
    if (!seen.insert(atom->get_id()).second) {
      *looped = true;
      return atom;
    }
    CDB_ATOM_ITERM const* first = atom->get_num_iterm_slots() ? atom->get_iterm_slot(0) : nullptr;
    CDB_ATOM_OTERM const* source = first ? first->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
    if (source == nullptr) return atom;
    atom = source->get_atom();
  }
  return atom;
}

bool is_block_output(CDB_ATOM_NODE const* atom) {
  return atom->is_ram() || atom->is_fp_mac() || atom->is_mac() || atom->is_lutram() || atom->is_dsp_prime() ||
         atom->is_port();
}

}  // namespace

bool CUT_RAM_UTIL::m20k_clock_source_is_clean(CDB_ATOM_ITERM const* clock) {
  CDB_ATOM_OTERM const* source = clock->get_source(CDB_TRAVERSE::FLATTEN);
  KASSERT(source != 0);
  bool looped = false;
  CDB_ATOM_NODE const* end = end_of_single_input_chain(source->get_atom(), &looped);
  bool const through_logic = looped || (end->is_lcell_comb() && end->get_number_of_fanin() >= 2);
  if (end->is_ff()) {
    CDB_ATOM_ITERM const* clear = end->get_input_term_by_type(DB_IPORT_CLEAR);
    return through_logic || (clear != nullptr && cdb_is_connected(clear));
  }
  return through_logic || is_block_output(end);
}

namespace {

// Whether every connected input clock of the clock buffer comes from a PLL.
bool clock_buffer_is_fed_by_plls(CDB_ATOM_NODE const* clock_buffer) {
  for (CDB_ATOM_ITERM const* inclk : clock_buffer->citerms()) {
    if (!cdb_is_connected(inclk) || !inclk->is_used_as(DB_IN_CLK)) continue;
    CDB_ATOM_OTERM const* source = inclk->get_source(CDB_TRAVERSE::FLATTEN);
    if (source == nullptr) continue;
    CDB_ATOM_NODE const* source_node_of_inclk = source->get_atom();
    KASSERT(source_node_of_inclk != 0);
    if (!source_node_of_inclk->is_pll()) return false;
  }
  return true;
}

// The global-routing type of a clock the older families' RAM cannot use.
constexpr int UNUSABLE_CLOCK_GLOBAL_TYPE = 3;

}  // namespace

bool cut_ombriskii_is_meab_clock_signal_clean(CDB_ATOM_NODE const* meab_atom, CDB_RAM_PORT_ENUM port_side) {
  static CFG_READ_ONCE_SWITCH const assume_pll("OMBRISKII_ASSUME_ALL_RAM_CLOCKS_FROM_PLL", false);
  KASSERT(meab_atom->is_ram());
  KASSERT(CUT_RAM_UTIL::get_block_type(meab_atom) == CDB_RAM_BLOCK_TYPE_MEDIUM ||
          CUT_RAM_UTIL::get_block_type(meab_atom) == CDB_RAM_BLOCK_TYPE_AUTO);
  KASSERT(port_side == CDB_RAM_PORT_A || port_side == CDB_RAM_PORT_B);
  KASSERT(CUT_RAM_UTIL::ram_mode_is(meab_atom, port_side, CDB_RAM_REG_ADDRESS));
  DB_INPUT_PORT_TYPE const port_type =
      CUT_RAM_UTIL::ram_mode_is(meab_atom, port_side, CDB_RAM_INPUT_CLOCK1) ? DB_CLOCK1 : DB_CLOCK0;
  if (port_side == CDB_RAM_PORT_A) KASSERT(port_type == DB_CLOCK0);

  bool clean = false;
  CDB_ATOM_ITERM const* clock = meab_atom->get_input_term_by_type(port_type);
  if (clock != nullptr && cdb_is_connected(clock)) {
    CDB_ATOM_OTERM const* source = clock->get_source(CDB_TRAVERSE::FLATTEN);
    CDB_ATOM_NODE const* source_of_clock = source ? source->get_atom() : nullptr;
    KASSERT(source_of_clock != 0);
    clean = clock->get_global_type() != UNUSABLE_CLOCK_GLOBAL_TYPE && source_of_clock->is_clkbuf() &&
            clock_buffer_is_fed_by_plls(source_of_clock);
  }
  return assume_pll.is_on() || clean;
}

// Target block type and duty-cycle correction.

void CUT_RAM_UTIL::set_target_block_type(CDB_ATOM_NODE* atom, CDB_RAM_BLOCK_TYPE_ENUM block_type) {
  write_enum(atom, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, block_type, SETTER_FAILURE(target_block_type));
  CUT_RAM_UTIL_IMPL::resolve_dcd_settings(atom, block_type);
}

namespace {

constexpr int DCD_OFF = 0;
constexpr int DCD_ON = 1;

void write_dcd(CDB_ATOM_NODE* atom, int value) { store()->set_enum_data(atom, CGA_ENUM_DCD_CORRECTION, value); }

CDB_ATOM_OTERM const* first_data_output(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, unsigned width) {
  for (unsigned index = 0; index < width; ++index) {
    if (CDB_ATOM_OTERM const* term = atom->get_output_term_by_type(port, static_cast<unsigned short>(index)))
      return term;
  }
  return nullptr;
}

// The first data output the RAM has: port A's unless port A is dual-port, else port B's.
CDB_ATOM_OTERM const* used_data_output(CDB_ATOM_NODE const* atom) {
  if (!CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT)) {
    unsigned const width = CUT_RAM_UTIL::get_data_width_mode(atom, CDB_RAM_PORT_A);
    if (CDB_ATOM_OTERM const* term = first_data_output(atom, DB_PORT_A_DATA_OUT, width)) return term;
  }
  return first_data_output(atom, DB_PORT_B_DATA_OUT, CUT_RAM_UTIL::get_data_width_mode(atom, CDB_RAM_PORT_B));
}

// The user's correction mode for the atom, else for its data output.
HDB_DERIVED_OPTION<ACF_VALUE_ENUM> const* dcd_option(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* output) {
  for (HDB_INSTANCE_NAME const* name : {atom->get_instance_name(), output->get_instance_name()}) {
    if (name == nullptr) continue;
    if (auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>::get_single_option(
            name, ACF_VARIABLE_DCD_CORRECTION_MODE, true))
      return option;
  }
  return nullptr;
}

void resolve_large_block_dcd(CDB_ATOM_NODE* atom, DEV_BASIC_INFO const* dev_basic_info) {
  if (dev_basic_info->is_valid_bool_enum(DEV_BASIC_BOOL_RAM_LARGE_BLOCK_DCD_OFF) &&
      dev_basic_info->get_bool_data(DEV_BASIC_BOOL_RAM_LARGE_BLOCK_DCD_OFF))
    return write_dcd(atom, DCD_OFF);
  CDB_ATOM_OTERM const* output = used_data_output(atom);
  auto const* option = output ? dcd_option(atom, output) : nullptr;
  if (option == nullptr) return write_dcd(atom, DCD_OFF);
  switch (option->get_enum_value()) {
    case ACF_ENUM_VALUE_ON:
      return write_dcd(atom, DCD_ON);
    case ACF_ENUM_VALUE_OFF:
    case ACF_ENUM_VALUE_AUTO:
      return write_dcd(atom, DCD_OFF);
    default:
      return;
  }
}

}  // namespace

void CUT_RAM_UTIL_IMPL::resolve_dcd_settings(CDB_ATOM_NODE* atom, CDB_RAM_BLOCK_TYPE_ENUM block_type) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  KASSERT(device != 0);
  DEV_BASIC_INFO const* dev_basic_info = device->get_basic_info();
  KASSERT(dev_basic_info != 0);
  if (!dev_basic_info->is_valid_bool_enum(DEV_BASIC_BOOL_RAM_DCD_CORRECTION) ||
      !dev_basic_info->get_bool_data(DEV_BASIC_BOOL_RAM_DCD_CORRECTION))
    return;
  if (block_type == CDB_RAM_BLOCK_TYPE_MEDIUM) return write_dcd(atom, DCD_ON);
  if (block_type == CDB_RAM_BLOCK_TYPE_LARGE) resolve_large_block_dcd(atom, dev_basic_info);
}
