// CUT_MAC_UTIL: conversions and tables, family feature queries, and the queries on
// the current DSP atoms by WYSIWYG type.
#include "cut_mac_util_sys.h"

#include <algorithm>
#include <iterator>
#include <initializer_list>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/dsym.h"
#include "hdb/hdb_namespace.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");

constexpr CUT_MAC_WIDTH_ENUM GIVEN = CUT_MAC_WIDTH_INVALID;  // the mode's name takes the caller's width

// One mode's display name and the width printed after it.
struct MODE_ROW {
  CUT_MAC_MODE_ENUM mode;
  char const* name;
  CUT_MAC_WIDTH_ENUM width;
};
// get_mode_user_string indexes this table with the mode's number, so the included list must give
// its rows in the order of the enumerators.
constexpr MODE_ROW l_modes[] = {
#define CUT_MAC_UTIL_MODE(mode, name, width) MODE_ROW{mode, name, width},
#include "cut_mac_util_modes.def"
};
// Catches a missing or surplus row at compile time. It compares the count alone, so two swapped
// rows would still compile and exchange their names.
static_assert(std::size(l_modes) == CUT_MAC_MODE_DOUBLE + 1, "one row per mode, by number");

constexpr int NONE = -1;
// The input is stored as int and compared with the port enum by value; -1 in observing means there
// is no such port.
struct OBSERVABLE_ROW {
  int input;
  int observing[3];  // of the register, the pipeline register, the output register
};
constexpr OBSERVABLE_ROW l_observable_ports[] = {
#define CUT_MAC_OBSERVABLE_PORT(input, plain, pipeline, output_register) \
  OBSERVABLE_ROW{input, {plain, pipeline, output_register}},
#include "cut_mac_observable_ports.def"
};

// The DSP primitives of the blocks with two elements, and of those whose output stage
// holds a pipeline register.
constexpr CDB_WYSIWYG_TYPE k_two_element_blocks[] = {
    static_cast<CDB_WYSIWYG_TYPE>(10482), static_cast<CDB_WYSIWYG_TYPE>(10483),
    static_cast<CDB_WYSIWYG_TYPE>(10462), static_cast<CDB_WYSIWYG_TYPE>(10463)};
// Two queries read this list, so adding a type changes both: is_pipeline_register_in_the_mac_out
// becomes true for it and get_num_pipeline_register_in_the_mac returns 1.
constexpr CDB_WYSIWYG_TYPE k_pipelined_output_blocks[] = {
    static_cast<CDB_WYSIWYG_TYPE>(10373), static_cast<CDB_WYSIWYG_TYPE>(10374),
    static_cast<CDB_WYSIWYG_TYPE>(10356), static_cast<CDB_WYSIWYG_TYPE>(10357),
    static_cast<CDB_WYSIWYG_TYPE>(10016), static_cast<CDB_WYSIWYG_TYPE>(10017),
    CDB_DUSKAVEL_MAC_ENUM,                CDB_DUSKAVEL_FP_MAC_ENUM};

// Takes the array by reference so that its length is deduced; a list can grow without a count to
// update.
template <std::size_t N>
bool listed_in(CDB_WYSIWYG_TYPE type, CDB_WYSIWYG_TYPE const (&types)[N]) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// The compilation's chip entry's internal family.
DEV_FAMILY_ENUM chip_entry_family() {
  HDB_NAME_MGR const* manager = hdb_get_current_name_mgr();
  // A missing name manager is folded into a null entry pointer, so the check below covers both
  // cases.
  CDB_DB_ENTRIES const* db_entries = manager ? CDB_CMP_ENTRY::get_db_entries(manager->get_cap()) : nullptr;
  if (!db_entries) KINTERNAL_ERROR("db_entries != 0");
  CDB_CHIP_DB_ENTRY const* chip_entry = db_entries->get_chip_db_entry();
  if (!chip_entry) KINTERNAL_ERROR("chip_entry != NULL");
  return CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW(chip_entry).get_internal_family_enum();
}

// The current device's family, else the chip entry's.
DEV_FAMILY_ENUM current_family() {
  // Missing device, missing information and an invalid family all lead to the chip entry. Only
  // when that fails too is it an internal error.
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_BASIC_INFO const* info = device ? device->get_basic_info() : nullptr;
  DEV_FAMILY_ENUM const family = info ? info->get_family_enum() : DEV_FAMILY_INVALID;
  return family != DEV_FAMILY_INVALID ? family : chip_entry_family();
}

// Stands for a register the block does not have. unclocked answers false for it, so it can sit in
// a parameter list without affecting the result.
constexpr auto k_no_clock = static_cast<CGA_ENUM_DATA_ENUM>(-1);

// Written as 0: the register is explicitly unclocked. A clock never written is clocked.
bool unclocked(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) {
  if (param == k_no_clock) return false;
  CGA_INTERFACE const* store = cut_get_cga();
  int value = -1;
  // A parameter that was written as 0 gives true. One written as 2, one never written and one that
  // cannot be read all give false.
  return store->is_written(atom, CGA_KIND_ENUM, param) && store->get_enum_data(atom, param, &value) && value == 0;
}

bool any_unclocked(CDB_ATOM_NODE const* atom, std::initializer_list<CGA_ENUM_DATA_ENUM> params) {
  return std::any_of(params.begin(), params.end(), [atom](CGA_ENUM_DATA_ENUM p) { return unclocked(atom, p); });
}

// A failed read gives 0, whatever the call left in the variable.
int fp_mode(CDB_ATOM_NODE const* atom) {
  int mode = 0;
  return cut_get_cga()->get_enum_data(atom, CGA_ENUM_OPERATION_MODE, &mode) ? mode : 0;
}

// The chain-in bit 0 of the vector modes carries no data: missing, unconnected or GND.
bool chain_in_carries_nothing(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_ITERM const* chain_in = atom->get_input_term_by_type(DB_IPORT_CHAININ, 0);
  // The null test must stay first, as the other two tests use the terminal.
  return !chain_in || !chain_in->is_connected(false) || chain_in->is_logical_gnd();
}

// The registers a floating-point block's mode uses, in the order they are tested. The
// block of WYSIWYG type 57 has second pipeline registers and skips the chain-in
// registers of a vector mode whose chain-in carries nothing; type 19 has neither.
bool fp_mac_unclocked(CDB_ATOM_NODE const* atom, bool second_stages) {
  // Turns a second-stage parameter into k_no_clock for blocks without those registers, so both
  // block types share the lists below.
  auto const second = [second_stages](CGA_ENUM_DATA_ENUM param) { return second_stages ? param : k_no_clock; };
  int const mode = fp_mode(atom);
  // The list's elements live as long as this variable. Passing it by value copies only the view,
  // so it may be used throughout the function but not returned from it.
  std::initializer_list<CGA_ENUM_DATA_ENUM> const chain_in_registers = {
      CGA_ENUM_AX_CHAININ_PL_CLOCK, second(CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK), CGA_ENUM_ADDER_INPUT_CLOCK};
  // These two registers count in every mode, so they are tested before the mode is looked at.
  if (any_unclocked(atom, {CGA_ENUM_AY_CLOCK, CGA_ENUM_OUTPUT_CLOCK})) return true;
  // The two multiply modes skip the AX register. The add mode needs AX and the chain-in registers
  // but no multiplier registers, so it is finished here.
  if (mode != CDB_MAC_MODE_SP_MULT && mode != CDB_MAC_MODE_SP_MULT_ACC) {
    if (unclocked(atom, CGA_ENUM_AX_CLOCK)) return true;
    if (mode == CDB_MAC_MODE_SP_ADD) return any_unclocked(atom, chain_in_registers);
  }
  // Every mode that gets this far multiplies, so the AZ and multiplier pipeline registers count.
  if (any_unclocked(atom, {CGA_ENUM_AZ_CLOCK, CGA_ENUM_MULT_PIPELINE_CLOCK, second(CGA_ENUM_MULT_2ND_PIPELINE_CLOCK)}))
    return true;
  if (mode == CDB_MAC_MODE_SP_MULT_ACC)
    return any_unclocked(atom, {CGA_ENUM_ACCUMULATE_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK,
                                second(CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK), CGA_ENUM_ACCUM_ADDER_CLOCK,
                                CGA_ENUM_ADDER_INPUT_CLOCK});
  // A plain multiply has neither accumulator nor chain-in registers left to test.
  if (mode == CDB_MAC_MODE_SP_MULT) return false;
  bool const vector_mode = mode == CDB_MAC_MODE_SP_VECTOR1 || mode == CDB_MAC_MODE_SP_VECTOR2;
  // Example: a vector mode with a grounded chain-in, whose adder input clock is written as 0 and
  // whose other clocks are set. With second stages the result is false, because that register is
  // skipped; without them the last line finds it and returns true.
  if (second_stages && vector_mode && chain_in_carries_nothing(atom)) return false;
  return any_unclocked(atom, chain_in_registers);
}
}  // namespace

// Inverse of get_width_enum for the four widths. CUT_MAC_WIDTH_INVALID is an internal error here,
// so callers have to filter it out first.
unsigned CUT_MAC_UTIL::get_int_width(CUT_MAC_WIDTH_ENUM width) {
  switch (width) {
    case CUT_MAC_WIDTH_9: return 9;
    case CUT_MAC_WIDTH_12: return 12;
    case CUT_MAC_WIDTH_18: return 18;
    case CUT_MAC_WIDTH_36: return 36;
    default: KINTERNAL_ERROR("Unknown MAC width enum");
  }
}

// Accepts exactly 9, 12, 18 and 36. Other sizes are not rounded up: 10 bits is an internal error.
CUT_MAC_WIDTH_ENUM CUT_MAC_UTIL::get_width_enum(unsigned bits) {
  switch (bits) {
    case 9: return CUT_MAC_WIDTH_9;
    case 12: return CUT_MAC_WIDTH_12;
    case 18: return CUT_MAC_WIDTH_18;
    case 36: return CUT_MAC_WIDTH_36;
    default: KINTERNAL_ERROR("Invalid MAC int width");
  }
}

void CUT_MAC_UTIL::get_mode_user_string(std::string* out, CUT_MAC_MODE_ENUM mode, CUT_MAC_WIDTH_ENUM width) {
  if (!out) KINTERNAL_ERROR("mode_str != 0");
  // Guards the table index below, so it has to come first.
  if (mode < CUT_MAC_MODE_SIMPLE_MULT || mode > CUT_MAC_MODE_DOUBLE) KINTERNAL_ERROR("Unknown MAC mode");
  MODE_ROW const& row = l_modes[mode];
  *out = row.name;
  // A row marked GIVEN takes the caller's width, and other rows ignore it. With a GIVEN row, 18
  // bits appends " (18-bit)" to the name, while an invalid width leaves the name bare.
  CUT_MAC_WIDTH_ENUM const suffix = row.width == GIVEN ? width : row.width;
  if (suffix != CUT_MAC_WIDTH_INVALID) *out += BREVANT::fmt_sprintf(" (%u-bit)", get_int_width(suffix));
}

unsigned CUT_MAC_UTIL::get_num_elements_for_mode(CUT_MAC_MODE_ENUM mode) {
  switch (mode) {
    case CUT_MAC_MODE_SIMPLE_MULT: return 1;
    // Gives 2 at present, since is_four_mults_on_accumulator_supported returns false.
    case CUT_MAC_MODE_MULT_ACCUM: return is_four_mults_on_accumulator_supported() ? 4 : 2;
    case CUT_MAC_MODE_TWO_MULT_ADD:
    case CUT_MAC_MODE_MULT_LOOPBACK: return 2;
    default:
      // Separates the remaining valid modes, which use four elements, from numbers outside the
      // enum's range.
      if (mode < CUT_MAC_MODE_SIMPLE_MULT || mode > CUT_MAC_MODE_DOUBLE) KINTERNAL_ERROR("Unsupported MAC_OUT mode");
      return 4;
  }
}

// Width matters only for simple multiplies on 18-bit elements, where the count times the width is
// 36: four of 9 bits, three of 12 or two of 18. A 36-bit width is therefore an internal error in
// that case, yet gives 4 when the block does not use 18-bit elements.
unsigned CUT_MAC_UTIL::get_num_mac_elements_per_mac_half_block(CUT_MAC_MODE_ENUM mode, CUT_MAC_WIDTH_ENUM width,
                                                               bool uses_18_bit_elements,
                                                               bool twelve_bit_width_allowed) {
  if (mode == CUT_MAC_MODE_INVALID || width == CUT_MAC_WIDTH_INVALID)
    KINTERNAL_ERROR("mac_mode != CUT_MAC_MODE_INVALID && mac_width != CUT_MAC_WIDTH_INVALID");
  if (!uses_18_bit_elements) return 4;
  if (mode == CUT_MAC_MODE_MULT_LOOPBACK) return 2;
  if (mode < CUT_MAC_MODE_SIMPLE_MULT || mode > CUT_MAC_MODE_DOUBLE) KINTERNAL_ERROR("Unknown MAC mode");
  if (mode != CUT_MAC_MODE_SIMPLE_MULT) return 4;
  switch (width) {
    case CUT_MAC_WIDTH_9: return 4;
    case CUT_MAC_WIDTH_12:
      if (!twelve_bit_width_allowed) KINTERNAL_ERROR("Unknown base width");
      return 3;
    case CUT_MAC_WIDTH_18: return 2;
    default: KINTERNAL_ERROR("Unknown base width");
  }
}

// Here, unlike an unknown port in get_scan_out_port_type_for_input_port, a miss is not an error:
// the port enum's maximum comes back, and callers must compare against it before using the result.
DB_OUTPUT_PORT_TYPE CUT_MAC_UTIL::get_observable_port_type(DB_INPUT_PORT_TYPE port, bool is_pipeline,
                                                           bool is_output_register) {
  if (is_pipeline && is_output_register) KINTERNAL_ERROR("!is_pipeline || !is_output_register");
  int const column = is_pipeline ? 1 : is_output_register ? 2 : 0;
  for (OBSERVABLE_ROW const& row : l_observable_ports) {
    // An empty column does not end the search, so a later row for the same input can still supply
    // the port.
    if (row.input == port && row.observing[column] != NONE)
      return static_cast<DB_OUTPUT_PORT_TYPE>(row.observing[column]);
  }
  return dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>();
}

// A data input and the scan input of the same letter share one scan output. Any other port is an
// internal error.
DB_OUTPUT_PORT_TYPE CUT_MAC_UTIL::get_scan_out_port_type_for_input_port(DB_INPUT_PORT_TYPE port) {
  if (port == DB_DATA_A || port == DB_SCAN_IN_A) return DB_OPORT_SCAN_OUT_A;
  if (port == DB_DATA_B || port == DB_SCAN_IN_B) return DB_OPORT_SCAN_OUT_B;
  KINTERNAL_ERROR("Cannot get a scan out port type for this port");
}

unsigned CUT_MAC_UTIL::get_num_mac_blocks_needed_for_list_of_slices(std::vector<CDB_ATOM_NODE*> const& slices,
                                                                    int* count) {
  // Cleared before anything else, so the caller's counter is set even for an empty list. A null
  // count is accepted.
  if (count) *count = 0;
  if (slices.empty()) return 0;
  is_12_bit_width_allowed(slices.front());  // a legacy query: its precondition fails
  return 0;
}

// Reads the chip entry directly and ignores the current device, whereas
// mac_block_uses_18_bit_elements prefers the device. This query thus needs a compilation with a
// chip entry even when a device is set.
bool CUT_MAC_UTIL::is_chain_out_supported() {
  return DEV_FAMILY_MANAGER::test_trait_of(chip_entry_family(), DEV_FAMILY_TRAIT_HAS_DSP_CHAIN_OUT);
}

bool CUT_MAC_UTIL::mac_block_uses_18_bit_elements() {
  return DEV_FAMILY_MANAGER::test_trait_of(current_family(), DEV_FAMILY_TRAIT_DSP_USES_18_BIT_ELEMENTS);
}

// These answers are constants, independent of device and family. Changing one affects its callers
// directly: with four multipliers on the accumulator set to true, get_num_elements_for_mode would
// return 4 instead of 2 for that mode.
bool CUT_MAC_UTIL::is_loopback_supported() { return false; }
bool CUT_MAC_UTIL::is_12_bit_width_supported() { return false; }
bool CUT_MAC_UTIL::is_dynamic_mode_supported() { return false; }
bool CUT_MAC_UTIL::is_shift_mode_supported() { return false; }
bool CUT_MAC_UTIL::is_double_mode_supported() { return false; }
bool CUT_MAC_UTIL::is_36_bit_width_supported() { return false; }
bool CUT_MAC_UTIL::is_adder_mode_supported() { return false; }
bool CUT_MAC_UTIL::is_accumulator_mode_supported() { return false; }
bool CUT_MAC_UTIL::is_independent_mac_half_blocks_supported() { return false; }
bool CUT_MAC_UTIL::is_mixed_modes_in_one_dsp_block_supported() { return false; }
bool CUT_MAC_UTIL::is_four_mults_on_accumulator_supported() { return false; }
bool CUT_MAC_UTIL::is_using_strict_clocking_scheme() { return false; }
bool CUT_MAC_UTIL::is_operand_swapping_supported() { return false; }
bool CUT_MAC_UTIL::is_scan_chain_fanout_restricted() { return false; }
bool CUT_MAC_UTIL::scan_chain_must_be_registered() { return false; }
bool CUT_MAC_UTIL::scan_chain_must_have_same_mode() { return false; }

// Only null is rejected. Any type outside the two-element list counts as eight elements, so
// callers should make sure the atom is a DSP block.
unsigned CUT_MAC_UTIL::get_num_mac_elements_per_mac_block(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("mac_atom != 0");
  return listed_in(atom->get_wysiwyg_type(), k_two_element_blocks) ? 2 : 8;
}

bool CUT_MAC_UTIL::is_pipeline_register_in_the_mac_out(CDB_ATOM_NODE const* atom) {
  if (!atom || !atom->is_mac())
    KINTERNAL_ERROR("mac_atom != 0 && (mac_atom->is_mac_mult() || mac_atom->is_mac_out() || mac_atom->is_mac())");
  return listed_in(atom->get_wysiwyg_type(), k_pipelined_output_blocks);
}

// Also accepts floating-point blocks, which is_pipeline_register_in_the_mac_out tests for with
// is_mac alone. A listed type gives 1, CDB_WYVREL_MAC_ENUM gives 2 and other types give 0.
unsigned CUT_MAC_UTIL::get_num_pipeline_register_in_the_mac(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("mac_atom != 0");
  if (!atom->is_mac() && !atom->is_fp_mac())
    KINTERNAL_ERROR("mac_atom->is_mac_mult() || mac_atom->is_mac_out() || mac_atom->is_mac() || mac_atom->is_fp_mac()");
  if (listed_in(atom->get_wysiwyg_type(), k_pipelined_output_blocks)) return 1;
  return atom->get_wysiwyg_type() == CDB_WYVREL_MAC_ENUM ? 2 : 0;
}

// True means that at least one register used by the mode is explicitly unclocked; false means none
// was found. Mind the negation in the name when testing the result.
bool CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node(CDB_ATOM_NODE const* atom) {
  if (!atom || !atom->is_fp_mac()) KINTERNAL_ERROR("atom != 0 && (atom->is_fp_mac())");
  switch (atom->get_wysiwyg_type()) {
    case CDB_WYVREL_FP_MAC_ENUM: return fp_mac_unclocked(atom, true);
    case CDB_DUSKAVEL_FP_MAC_ENUM: return fp_mac_unclocked(atom, false);
    default:
      KINTERNAL_ERROR(
          "Current family is not supported by the function CUT_MAC_UTIL::is_not_a_fully_registered_fp_mac_node. ");
  }
}
