#pragma once
// CUT_RAM_UTIL: the one typed access layer to the parameters of RAM atoms.
//
// Every read goes to the current parameter store. An enumerated parameter the atom does
// not have reads as its default, and so does a block type never written; a width, depth or address the store refuses, and every
// refused write, is an internal error. An atom implemented as the per-port RAM element
// (DEV_ELEMENT_PER_PORT_EAB) keeps its widths, depths and addresses per port; every
// other RAM atom keeps one value for both ports.
//
// Mode flags: each port has a set of 93 flags, kept per port (port A, port B) or, on
// atoms without per-port sets, in one set both ports share.
#include <cstdint>
#include <list>
#include <string>

#include "cdb/cdb_ram_enums.h"
#include "cdb/cdb_ram_slice_info.h"
#include "dsym/dsym_enums.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "ktl_bool_vector_sys.h"
#include "ktl_enum_flag_sys.h"

class CDB_ATOM_DYNAMIC;
class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class DEV_DEVICE;
class DEV_FK_INFO;
class HDB_INSTANCE_NAME;
class HDB_NAMESPACE;

using CUT_RAM_MODE = KTL_ENUM_FLAG<CDB_RAM_FLAG_ENUM, CDB_RAM_FLAG_COUNT>;

// Why a RAM slice cannot become a LUT-RAM (CUT_RAM_UTIL::ram_slice_can_convert_to_lutram).
// The values missing here are the suite's and are never given by the check.
enum e_CUT_LUTRAM_CONVERSION_FAILURE_REASON : int {
  LUTRAM_FAIL_ADDRESS_STALL_CONNECTED = 2,
  LUTRAM_FAIL_WRITE_ENABLE_TIED_LOW = 3,
  LUTRAM_FAIL_READ_ENABLE_TIED_LOW = 4,
  LUTRAM_FAIL_TRUE_DUAL_OR_QUAD_PORT = 7,
  LUTRAM_FAIL_SHAPE = 8,
  LUTRAM_FAIL_TOO_DEEP = 9,
  LUTRAM_FAIL_BYTE_ENABLE = 10,
  LUTRAM_FAIL_PORT_B_OUTPUT_CLEAR_UNREGISTERED = 11,
  LUTRAM_FAIL_PORT_B_ENABLE_CHOICE = 12,
  LUTRAM_FAIL_MIXED_PORT_FEED_THROUGH = 13,
  LUTRAM_FAIL_OUTPUT_CLEAR_UNREGISTERED = 14,
  LUTRAM_FAIL_PORT_A_ENABLE_CHOICE = 15,
  LUTRAM_FAIL_SAME_PORT_OLD_DATA = 16,
  LUTRAM_FAIL_SAME_PORT_FLOW_THROUGH_UNREGISTERED = 17,
  LUTRAM_FAIL_SAME_PORT_FLOW_THROUGH_CLOCK1 = 18,
  LUTRAM_FAIL_BLOCK_TYPE_FIXED = 19,
  LUTRAM_FAIL_INPUT_CLEAR = 20,
  LUTRAM_FAIL_PORT_B_READ_CLOCK = 22,
  LUTRAM_FAIL_DATA_IN_UNDRIVEN = 24,
  LUTRAM_FAIL_ECC = 25,
  LUTRAM_FAIL_ENABLE0_CONNECTED = 27,
};

// The enumerated parameters with a getter and a setter: (name, value type).
#define CUT_RAM_UTIL_ENUM_PARAMETERS(X)                                   \
  X(block_type, CDB_RAM_BLOCK_TYPE_ENUM)                                  \
  X(physical_port, CDB_RAM_PORT_ENUM)                                     \
  X(mixed_port_feed_through_mode, CDB_RAM_FEED_THROUGH_MODE_ENUM)         \
  X(ecc_pipeline_stage_enabled, CDB_ECC_PIPELINE_STAGE_ENABLED_ENUM)      \
  X(enable_ecc_encoder_bypass, CDB_ENABLE_ECC_ENCODER_BYPASS_ENUM)        \
  X(enable_force_to_zero, CDB_ENABLE_FORCE_TO_ZERO_ENUM)                  \
  X(enable_coherent_read, CDB_ENABLE_COHERENT_READ_ENUM)                  \
  X(optimization_option, CDB_OPTIMIZATION_OPTION_ENUM)                    \
  X(port_a_rdaddress_clear, CDB_PORT_A_RDADDRESS_CLEAR_ENUM)              \
  X(port_b_rdaddress_clear, CDB_PORT_B_RDADDRESS_CLEAR_ENUM)              \
  X(enable_unoc, CDB_ENABLE_UNOC_ENUM)                                    \
  X(enable_unoc_place_contiguous, CDB_ENABLE_UNOC_PLACE_CONTIGUOUS_ENUM)  \
  X(port_a_address_clear, CDB_PORT_A_ADDRESS_CLEAR_ENUM)                  \
  X(port_b_address_clear, CDB_PORT_B_ADDRESS_CLEAR_ENUM)

// The unsigned parameters read and written per port.
#define CUT_RAM_UTIL_PORT_PARAMETERS(X)                                                                   \
  X(logical_depth) X(logical_width) X(address_width) X(address2_width) X(byte_enable_mask_width)         \
  X(data_width) X(data_width_mode) X(first_address) X(first_bit_number) X(last_address)

class CUT_EXPORT CUT_RAM_UTIL {
 public:
  CUT_RAM_UTIL() = delete;

#define X(name, type)                                         \
  static type get_##name(CDB_ATOM_NODE const* atom);          \
  static void set_##name(CDB_ATOM_NODE* atom, type value);
  CUT_RAM_UTIL_ENUM_PARAMETERS(X)
#undef X
  static CDB_RAM_BLOCK_TYPE_ENUM get_target_block_type(CDB_ATOM_NODE const* atom);
  // Writes the block type the atom is to be placed on, then its duty-cycle correction.
  static void set_target_block_type(CDB_ATOM_NODE* atom, CDB_RAM_BLOCK_TYPE_ENUM block_type);
  // Read only while INI "m20k_allow_use_of_bist_feature" is on: 1 otherwise, and the
  // setter then changes nothing.
  static CDB_BIST_ENA_ENUM get_bist_ena(CDB_ATOM_NODE const* atom);
  static void set_bist_ena(CDB_ATOM_NODE* atom, CDB_BIST_ENA_ENUM value);
  // The port that goes with the content (its id depends on the atom type).
  static CDB_RAM_PORT_ENUM get_content_view(CDB_ATOM_NODE const* atom);
  static void set_content_view(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM value);

#define X(name)                                                                  \
  static unsigned get_##name(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port); \
  static void set_##name(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, unsigned value);
  CUT_RAM_UTIL_PORT_PARAMETERS(X)
#undef X

  // 0 when absent.
  static unsigned get_data_interleave_width_in_bits(CDB_ATOM_NODE const* atom);
  static void set_data_interleave_width_in_bits(CDB_ATOM_NODE* atom, unsigned value);
  static unsigned get_data_interleave_offset_in_bits(CDB_ATOM_NODE const* atom);
  static void set_data_interleave_offset_in_bits(CDB_ATOM_NODE* atom, unsigned value);

  // The initial content; empty for an atom without one.
  static KTL_BOOL_VECTOR get_content(CDB_ATOM_NODE const* atom);
  static void set_content(CDB_ATOM_NODE* atom, KTL_BOOL_VECTOR const& content);

  // The width of the ECC status output; 0 for an atom without one.
  static unsigned get_eccstatus_width(CDB_ATOM_NODE const* atom);

  // Logical RAM names. A logical RAM is often built of several RAM atoms (slices),
  // each naming the logical RAM it belongs to (null when it names none).
  static HDB_INSTANCE_NAME* get_logical_name(CDB_ATOM_NODE const* atom);
  // Writes the logical name's path, or "", into the string and answers the string.
  static std::string* get_logical_name_str(CDB_ATOM_NODE const* atom, std::string* name);
  // The process-wide map from each logical name to the instance names of its slices:
  // the first load builds it from the netlist (FLATTEN walk), later loads only count
  // a user; each load is matched by one destroy, and the last destroy frees the map.
  static void load_logical_name_map(CDB_ATOM_NETLIST* netlist);
  static void destroy_logical_name_map();
  // Stores the map's list for the logical name (owned by the map, valid until the last
  // destroy); leaves `names` untouched when the map holds none.
  static void get_atom_names_by_logical_name(HDB_INSTANCE_NAME* logical_name,
                                             std::list<HDB_INSTANCE_NAME*>** names);

  // Facts no single parameter holds.
  static unsigned get_num_rambits(CDB_ATOM_NODE const* atom);
  // 1 unless one port's logical width is emulated by a wider or narrower data width.
  static unsigned get_emulated_ratio(CDB_ATOM_NODE const* atom);
  // Whether no port of the RAM can write.
  static bool is_intrinsic_rom(CDB_ATOM_NODE const* atom);
  // The id of the structured-ASIC memory record that matches a LUT-RAM, or -1.
  static int get_fk_id_from_atom_properties(DEV_FK_INFO const* fk_info, CDB_ATOM_NODE const* atom, bool writable);
  // The memory-initialisation file name; "" when the atom has none.
  static std::string get_mif_filename(CDB_ATOM_NODE const* atom);
  // The maximum frequency in low-power operation on the current part.
  static unsigned get_lp_fmax(CDB_ATOM_NODE* atom);
  // The output through which an input register is observed; `register_name` gets the
  // register's name.
  static DB_OUTPUT_PORT_TYPE get_observable_port_type(DB_INPUT_PORT_TYPE port, std::string& register_name);
  // The global id of the die location keeping the placed RAM's unique id.
  static std::uint32_t get_ram_uid_location(DEV_DEVICE const* device, CDB_ATOM_NODE const* atom);
  // Writes the logical name, the file name and don't-care feed-through, and adds the
  // flag sets to ports A and B.
  static void set_user_parameters(CDB_ATOM_DYNAMIC& atom, HDB_INSTANCE_NAME* logical_name,
                                  std::string const& file_name, CUT_RAM_MODE const& port_a_flags,
                                  CUT_RAM_MODE const& port_b_flags);
  static bool family_uses_cut_ram_util(DEV_FAMILY_ENUM family);
  // Whether the current device's base device is one of the rk group.
  static bool is_rk_device();

  // Mode flags. A port other than A reads port B's set; CDB_RAM_PORT_BOTH makes the
  // setters and clearers act on port A, then port B.
  static CUT_RAM_MODE get_ram_mode(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port);
  static bool ram_mode_is(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag);
  // Whether any flag of the set is set for the port.
  static bool ram_mode_is(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags);
  static void set_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags);
  static void set_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag);
  static void clear_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags);
  static void clear_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag);
  // Replaces the port's set; CDB_RAM_PORT_BOTH writes port B's only.
  static void copy_ram_mode(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE const& flags);
  // Port A's operation mode: the first of ROM, dual port, single port, bidirectional
  // dual port and quad port that is set, else CDB_RAM_FLAG_UNKNOWN.
  static CDB_RAM_FLAG_ENUM get_ram_mode(CDB_ATOM_NODE const* atom);
  // The port's write mode flag, else CDB_RAM_FLAG_UNKNOWN.
  static CDB_RAM_FLAG_ENUM get_write_mode(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port);
  // Whether the port reads new data during a write to the same address.
  static bool get_same_port_flow_thru(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port);

  // The input port that physically clocks, enables or clears the register capturing a
  // data port; the end marker of the port types (dsym_get_max_enum) when none does.
  // Port A's input types are data in, write and read enable, address stall, address and
  // byte enable of port A; likewise for port B. Output types: port A and port B data out.
  static DB_INPUT_PORT_TYPE get_physical_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type);
  static DB_INPUT_PORT_TYPE get_physical_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port_type);
  static DB_INPUT_PORT_TYPE get_physical_port_clock_enable(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type);
  static DB_INPUT_PORT_TYPE get_physical_port_clock_enable(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port_type);
  static DB_INPUT_PORT_TYPE get_physical_port_core_clock_enable(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port);
  // The input-register enable of a Kestramo RAM.
  static DB_INPUT_PORT_TYPE get_ke_physical_port_clock_enable(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type);
  static DB_INPUT_PORT_TYPE get_physical_port_clear(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port_type);
  static DB_INPUT_PORT_TYPE get_physical_port_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type);
  static DB_INPUT_PORT_TYPE get_physical_output_port_clear(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port);
  // Whether a dual-port RAM clocks port B's input registers on a clock of its own.
  static bool is_dual_port_ram_using_dual_clocks(CDB_ATOM_NODE const* atom);

  // Whether RAM processing skips the input term: the micro-NoC inputs beside the clock,
  // and the micro-NoC clock too while INI "cut_ram_util_skip_unocclk_iterm" is on.
  static bool is_skipping_iterm(CDB_ATOM_ITERM const* iterm);
  // True when the source of the clock term (which has one) is NOT clean: it comes
  // through logic, from a register with a connected clear, or from a block output.
  static bool m20k_clock_source_is_clean(CDB_ATOM_ITERM const* clock);

  // Slice information of a block RAM's data outputs (cut_ram_slice_info.cpp): port A's
  // in one vector, every other port's in a second, at the output's index. The term
  // forms choose the vector by the term's use (port-A data out or not); the term
  // setter grows the vector to reach the index, the index setter does not. A refusal
  // of the parameter store is an internal error.
  static CDB_RAM_SLICE_INFO get_slice_info(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm);
  static CDB_RAM_SLICE_INFO get_slice_info(CDB_ATOM_NODE const& atom, CDB_RAM_PORT_ENUM port, unsigned long index);
  static void set_slice_info(CDB_ATOM_NODE* atom, CDB_ATOM_OTERM* oterm, CDB_RAM_SLICE_INFO const& info);
  static void set_slice_info(CDB_ATOM_NODE& atom, CDB_RAM_PORT_ENUM port, unsigned long index,
                             CDB_RAM_SLICE_INFO const& info);
  static unsigned long size_of_slice_info(CDB_ATOM_NODE const& atom, CDB_RAM_PORT_ENUM port);
  // The output's slice information into `info`; false, leaving it alone, when the store
  // has none (a design file may lack it).
  static bool find_slice_info(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm, CDB_RAM_SLICE_INFO* info);

  // Whether the RAM slice may be implemented as a LUT-RAM (cut_ram_lutram_conversion.cpp).
  // The tests run in a fixed order and the first that fails answers false, writing its
  // reason when `reason` is not null; an intrinsic ROM and a constant address bit 5 to 7
  // answer false without one. The two flags are accepted for callers and not read.
  static bool ram_slice_can_convert_to_lutram(CDB_ATOM_NODE* atom, e_CUT_LUTRAM_CONVERSION_FAILURE_REASON* reason,
                                              bool, bool);

  // Micro-NoC (UNOC) data of RAM blocks (cut_ram_unoc.cpp). The fixed widths of the
  // interface, and the RAM blocks of one physical channel group.
  static unsigned get_unoc_wdatain_width();
  static unsigned get_unoc_waddr_width();
  static unsigned get_unoc_group_id_width();
  static unsigned get_unoc_raddr_width();
  static unsigned get_unoc_graycnt_width();
  static unsigned get_unoc_rdataout_width();
  static unsigned get_num_of_m20k_unoc_per_phy_chnl_grp();
  // An absent parameter and a refused write are internal errors.
  static unsigned get_unoc_group_id(CDB_ATOM_NODE const* atom);
  static void set_unoc_group_id(CDB_ATOM_NODE* atom, unsigned value);
  static unsigned get_unoc_mcg_subgroup_id(CDB_ATOM_NODE const* atom);
  static void set_unoc_mcg_subgroup_id(CDB_ATOM_NODE* atom, unsigned value);
  static unsigned get_unoc_index_within_group(CDB_ATOM_NODE const* atom);
  static void set_unoc_index_within_group(CDB_ATOM_NODE* atom, unsigned value);
  // Empty for an atom without beats.
  static KTL_BOOL_VECTOR get_unoc_beats_value(CDB_ATOM_NODE const* atom);
  static void set_unoc_beats_value(CDB_ATOM_NODE* atom, KTL_BOOL_VECTOR beats);
  // The NoC initiator atom driving the RAM's UNOC clock; null without one.
  static CDB_ATOM_NODE* get_noc_initiator_atom(CDB_ATOM_NODE const* atom);
  // The UNOC channel of the RAM block of the current device with that GID.
  static int get_physical_unoc_channel_index(unsigned gid);
  // How far the RAM's index within its group is from its block's channel, modulo the
  // blocks of a channel group.
  static unsigned get_shift_value_for_unoc(CDB_ATOM_NODE const* atom);
  // The NoC initiator block feeding the RAM block's UNOC clock through single fan-ins;
  // DEV_ILLEGAL_GLOBAL_ID when the trace ends (or comes back) before reaching one.
  static unsigned get_noc_initiator_gid(unsigned gid);
};

// Slice information of LUT-RAM data outputs, kept in the dynamic atom's "slice_info"
// parameter at the output's index (cut_ram_slice_info.cpp).
class CUT_EXPORT CUT_LUTRAM_UTIL {
 public:
  CUT_LUTRAM_UTIL() = delete;
  static CDB_RAM_SLICE_INFO get_slice_info(CDB_ATOM_NODE const& atom, CDB_ATOM_OTERM const& oterm);
  static void set_slice_info(CDB_ATOM_NODE& atom, CDB_ATOM_OTERM const& oterm, CDB_RAM_SLICE_INFO const& info);
};

// Whether the address-register clock of the older families' RAM port comes from a PLL
// through a clock buffer (always, while INI "OMBRISKII_ASSUME_ALL_RAM_CLOCKS_FROM_PLL" is on).
CUT_EXPORT bool cut_ombriskii_is_meab_clock_signal_clean(CDB_ATOM_NODE const* meab_atom, CDB_RAM_PORT_ENUM port_side);

// The older families' RAM operations.
// Legality of Ombrisk II RAM blocks after mapping and after routing: always false.
CUT_EXPORT bool cut_ombriskii_post_mapping_ram_is_legal(HDB_NAMESPACE* name_space, CDB_ATOM_NODE* atom, bool post_msgs);
CUT_EXPORT bool cut_ombriskii_post_routing_ram_is_legal(HDB_NAMESPACE* name_space, CDB_ATOM_NODE* atom, bool post_msgs);
// Whether a true dual-port medium RAM works as a simple dual port with its ports
// swapped: port A never writes and port B's data output is unused.
CUT_EXPORT bool cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(CDB_ATOM_NODE* meab_atom);
// The atom's input term of the port type (index 0), made when missing; a new term
// takes the connection of the atom's term of `source_type` when that one is connected.
CUT_EXPORT CDB_ATOM_ITERM* cut_create_iterm_from_input_if_necessary(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                                    DB_INPUT_PORT_TYPE source_type);
// Rewires the clock enables of a Veltrona III / IV RAM so that each clock's input and
// core registers use separate enables; true when the atom changed.
CUT_EXPORT bool cut_rewire_enable_for_vt3_rams(CDB_ATOM_NODE* atom);
CUT_EXPORT bool cut_rewire_enable_for_vt4_rams(CDB_ATOM_NODE* atom);
// Sets the write-mode flags of both ports of a Duskavel, Wyvrel, Kestramo or Freyamo RAM.
CUT_EXPORT void cut_ram_set_write_mode(CDB_ATOM_NODE* atom);
