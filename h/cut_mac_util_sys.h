#pragma once
// CUT_MAC_UTIL: the older, family-independent interface to DSP blocks that the report
// and resource code still call. Static members only, in six groups:
//
// 1. conversions and tables without an atom: width codes and bit widths, the legacy
//    modes' user names and element counts, the observable and scan-out ports;
// 2. family feature queries without an atom;
// 3. port-level queries on any atom: widths and register settings, answered when the
//    atom does not implement the port, and the clock atom behind a CLK input;
// 4. queries on the current DSP atoms by WYSIWYG type, and the registration test of
//    floating-point DSP atoms;
// 5. queries on legacy multiplier and output atoms. No atom of this netlist model is
//    one, so every call ends in its precondition's internal error;
// 6. the Fermold members: the block's fk id, the skipping of the wire buffers the
//    Fermold flow inserts, and whether migration to a Fermold device is enabled.
//
// Every failure is an internal error. The legacy port and parameter numbers are the
// suite's; the ones without a catalogue row have no names here.
#include <string>
#include <vector>

#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class DEV_FK_INFO;

// DSP width codes.
enum CUT_MAC_WIDTH_ENUM : int {
  CUT_MAC_WIDTH_9 = 0,
  CUT_MAC_WIDTH_12 = 1,
  CUT_MAC_WIDTH_18 = 2,
  CUT_MAC_WIDTH_36 = 3,
  CUT_MAC_WIDTH_INVALID = 4,
};

// The legacy DSP modes; 11 has no name.
enum CUT_MAC_MODE_ENUM : int {
  CUT_MAC_MODE_SIMPLE_MULT = 0,
  CUT_MAC_MODE_MULT_ACCUM = 1,
  CUT_MAC_MODE_MULT_ACCUM_CHAIN_OUT = 2,
  CUT_MAC_MODE_TWO_MULT_ADD = 3,
  CUT_MAC_MODE_MULT_LOOPBACK = 4,
  CUT_MAC_MODE_FOUR_MULT_ADD = 5,
  CUT_MAC_MODE_FOUR_MULT_ADD_CHAIN_OUT = 6,
  CUT_MAC_MODE_SIMPLE_MULT_36 = 7,
  CUT_MAC_MODE_DYNAMIC = 8,
  CUT_MAC_MODE_SHIFT = 9,
  CUT_MAC_MODE_DOUBLE = 10,
  CUT_MAC_MODE_INVALID = 12,
};

// User names of the legacy modes.
inline constexpr char CUT_MAC_MODE_SIMPLE_MULT_NAME[] = "Simple Multiplier";
inline constexpr char CUT_MAC_MODE_MULT_ACCUM_NAME[] = "Multiply Accumulator";
inline constexpr char CUT_MAC_MODE_MULT_ACCUM_CHAIN_OUT_NAME[] = "Multiply Accumulator with Chain-out Adder";
inline constexpr char CUT_MAC_MODE_TWO_MULT_ADD_NAME[] = "Two-Multipliers Adder";
inline constexpr char CUT_MAC_MODE_MULT_LOOPBACK_NAME[] = "Loopback";
inline constexpr char CUT_MAC_MODE_FOUR_MULT_ADD_NAME[] = "Four-Multipliers Adder";
inline constexpr char CUT_MAC_MODE_FOUR_MULT_ADD_CHAIN_OUT_NAME[] = "Four-Multipliers Adder with Chain-out Adder";
inline constexpr char CUT_MAC_MODE_DYNAMIC_NAME[] = "Dynamic";
inline constexpr char CUT_MAC_MODE_SHIFT_NAME[] = "Shift";
inline constexpr char CUT_MAC_MODE_DOUBLE_NAME[] = "Double";

class CUT_EXPORT CUT_MAC_UTIL {
 public:
  CUT_MAC_UTIL() = delete;

  // 1. Conversions and tables.
  static unsigned get_int_width(CUT_MAC_WIDTH_ENUM width);
  static CUT_MAC_WIDTH_ENUM get_width_enum(unsigned bits);
  // The mode's user name with its width suffix (" (18-bit)"); modes other than 0, 1, 3
  // and 5 have a fixed width.
  static void get_mode_user_string(std::string* out, CUT_MAC_MODE_ENUM mode, CUT_MAC_WIDTH_ENUM width);
  static unsigned get_num_elements_for_mode(CUT_MAC_MODE_ENUM mode);
  static unsigned get_num_mac_elements_per_mac_half_block(CUT_MAC_MODE_ENUM mode, CUT_MAC_WIDTH_ENUM width,
                                                          bool uses_18_bit_elements, bool twelve_bit_width_allowed);
  // The output port that observes the register of the input port (the pipeline or the
  // output register when asked, at most one); the output-port bound when none does.
  static DB_OUTPUT_PORT_TYPE get_observable_port_type(DB_INPUT_PORT_TYPE port, bool is_pipeline,
                                                      bool is_output_register);
  static DB_OUTPUT_PORT_TYPE get_scan_out_port_type_for_input_port(DB_INPUT_PORT_TYPE port);
  static unsigned get_num_mac_blocks_needed_for_list_of_slices(std::vector<CDB_ATOM_NODE*> const& slices, int* count);

  // 2. Family features: the first two by trait of the current family, the rest false.
  static bool is_chain_out_supported();
  static bool mac_block_uses_18_bit_elements();
  static bool is_loopback_supported();
  static bool is_12_bit_width_supported();
  static bool is_dynamic_mode_supported();
  static bool is_shift_mode_supported();
  static bool is_double_mode_supported();
  static bool is_36_bit_width_supported();
  static bool is_adder_mode_supported();
  static bool is_accumulator_mode_supported();
  static bool is_independent_mac_half_blocks_supported();
  static bool is_mixed_modes_in_one_dsp_block_supported();
  static bool is_four_mults_on_accumulator_supported();
  static bool is_using_strict_clocking_scheme();
  static bool is_operand_swapping_supported();
  static bool is_scan_chain_fanout_restricted();
  static bool scan_chain_must_be_registered();
  static bool scan_chain_must_have_same_mode();

  // 3. Port widths: 0 (setters: nothing) when the atom does not implement the port.
  static unsigned get_input_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static unsigned get_input_port_original_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static void set_input_port_width(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width);
  static void set_input_port_adjusted_width(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width);
  static unsigned get_output_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  static unsigned get_output_port_original_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  static void set_output_port_width(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width);
  static void set_output_port_adjusted_width(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width);
  static unsigned get_num_output_banks(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  static unsigned get_output_bank_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);

  // Register settings: clocks and clears are -1 (none) and setters do nothing when the
  // atom does not implement the port.
  static int get_input_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static int get_input_port_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static void set_input_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int clock);
  static void set_input_port_clear(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int clear);
  static bool is_input_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static int get_pipeline_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static int get_pipeline_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static void set_pipeline_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int clock);
  static void set_pipeline_clear(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int clear);
  static bool is_pipeline_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static bool control_signal_has_output_register(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static void set_output_register_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int clock);
  static int get_output_register_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static int get_output_register_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static void set_output_register_clear(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int clear);
  static bool is_output_register_used(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static int get_output_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  static int get_output_port_clear(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  static void set_output_port_clock(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, int clock);
  static void set_output_port_clear(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, int clear);
  static bool is_output_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  static int get_output_bank_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, unsigned bank);
  static int get_output_bank_clear(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, unsigned bank);
  static void set_output_bank_clock(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned bank, int clock);
  static void set_output_bank_clear(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned bank, int clear);
  // The atom driving bit `clock_index` of the CLK input; null when that bit is missing,
  // unconnected or tied to a constant.
  static CDB_ATOM_NODE* get_clock_node_from_mac_index(CDB_ATOM_NODE const* atom, int clock_index);

  // 4. DSP atoms by WYSIWYG type.
  static unsigned get_num_mac_elements_per_mac_block(CDB_ATOM_NODE const* atom);
  static bool is_pipeline_register_in_the_mac_out(CDB_ATOM_NODE const* atom);
  static unsigned get_num_pipeline_register_in_the_mac(CDB_ATOM_NODE const* atom);
  // True when a register clock that the atom's mode uses was written as 0 (unclocked);
  // a clock never written counts as clocked.
  static bool is_not_a_fully_registered_fp_mac_node(CDB_ATOM_NODE const* atom);

  // 5. Legacy DSP atoms: each call ends in its precondition's internal error.
  static bool is_loadable_accum_supported(CDB_ATOM_NODE const* atom);
  static bool is_loopback_supported(CDB_ATOM_NODE const* atom);
  static bool is_chain_out_supported(CDB_ATOM_NODE const* atom);
  static bool is_using_chain_out(CDB_ATOM_NODE const* atom);
  static bool is_data_pipeline_supported(CDB_ATOM_NODE const* atom);
  static bool is_configurable_static_adders_supported(CDB_ATOM_NODE const* atom);
  static bool is_dynamic_add_sub_supported(CDB_ATOM_NODE const* atom);
  static bool is_output_sign_control_supported(CDB_ATOM_NODE const* atom);
  static bool is_data_out_register_supported(CDB_ATOM_NODE const* atom);
  static bool is_scanoutb_supported(CDB_ATOM_NODE const* atom);
  static bool is_output_prog_invert_supported(CDB_ATOM_NODE const* atom);
  static bool is_clock_original_width_supported(CDB_ATOM_NODE const* atom);
  static bool is_internally_grounded_supported(CDB_ATOM_NODE const* atom);
  static bool is_12_bit_width_supported(CDB_ATOM_NODE const* atom);
  static bool is_12_bit_width_allowed(CDB_ATOM_NODE const* atom);
  static bool mode_only_supports_18_bit_width(CDB_ATOM_NODE const* atom);
  static bool is_36_bit_mult_with_mixed_signs_supported(CDB_ATOM_NODE const* atom);
  static bool is_rounding_supported(CDB_ATOM_NODE const* atom);
  static bool is_configurable_rounding_supported(CDB_ATOM_NODE const* atom);
  static bool is_saturation_supported(CDB_ATOM_NODE const* atom);
  static bool is_configurable_saturation_supported(CDB_ATOM_NODE const* atom);
  static bool is_dynamic_mode_supported(CDB_ATOM_NODE const* atom);
  static bool is_shift_mode_supported(CDB_ATOM_NODE const* atom);
  static bool is_double_mode_supported(CDB_ATOM_NODE const* atom);
  static bool is_independent_mac_half_blocks_supported(CDB_ATOM_NODE const* atom);
  static bool mac_block_uses_18_bit_elements(CDB_ATOM_NODE const* atom);
  static bool is_mixed_modes_in_one_dsp_block_supported(CDB_ATOM_NODE const* atom);
  static bool is_four_mults_on_accumulator_supported(CDB_ATOM_NODE const* atom);
  static bool is_using_strict_clocking_scheme(CDB_ATOM_NODE const* atom);
  static bool is_operand_swapping_supported(CDB_ATOM_NODE const* atom);
  static bool is_new_family_mac_atom_used(CDB_ATOM_NODE const* atom);
  static bool is_scan_chain_fanout_restricted(CDB_ATOM_NODE const* atom);
  static bool scan_chain_must_be_registered(CDB_ATOM_NODE const* atom);
  static bool scan_chain_must_have_same_mode(CDB_ATOM_NODE const* atom);
  static bool scan_chain_must_be_18_bit_width(CDB_ATOM_NODE const* atom);

  static void get_mac_out_operation_mode_user_name(std::string* out, CDB_ATOM_NODE const* mac_out);
  static bool is_upgrade_width(CDB_ATOM_NODE const* mac_out);
  static void set_upgrade_width(CDB_ATOM_NODE* mac_out, bool upgrade);
  static CDB_ATOM_NODE* get_mac_mult_from_mac_out(CDB_ATOM_NODE const* mac_out, unsigned index);
  static bool is_using_internal_test_mode(CDB_ATOM_NODE const* mac_out);
  static bool is_dft_out_supported(CDB_ATOM_NODE const* mac_out);
  static bool are_scan_chains_allowed_in_mode(CDB_ATOM_NODE const* mac_out);
  static bool is_overflow_register_used(CDB_ATOM_NODE const* mac_out);
  static bool is_mac_out_rounding_connected(CDB_ATOM_NODE const* mac_out);
  static bool is_mac_out_rounding_used(CDB_ATOM_NODE const* mac_out);
  static bool is_mac_out_saturation_connected(CDB_ATOM_NODE const* mac_out);
  static bool is_mac_out_saturation_used(CDB_ATOM_NODE const* mac_out);
  static bool is_using_loadable_accum(CDB_ATOM_NODE const* mac_out);
  static unsigned get_min_round_width(CDB_ATOM_NODE const* mac_out);
  static unsigned get_max_round_width(CDB_ATOM_NODE const* mac_out);
  static unsigned get_min_saturate_width(CDB_ATOM_NODE const* mac_out);
  static unsigned get_max_saturate_width(CDB_ATOM_NODE const* mac_out);

  static CDB_ATOM_NODE* get_mac_out_from_mac_mult(CDB_ATOM_NODE const* mac_mult);
  static bool is_using_dynamic_scan_chain(CDB_ATOM_NODE const* mac_mult);
  static bool is_using_scan_chain(CDB_ATOM_NODE const* mac_mult);
  static bool is_dynamic_scan_chain_supported(CDB_ATOM_NODE const* mac_mult);
  static bool is_scanouta_register_supported(CDB_ATOM_NODE const* mac_mult);
  static bool is_mac_mult_rounding_connected(CDB_ATOM_NODE const* mac_mult);
  static bool is_mac_mult_rounding_used(CDB_ATOM_NODE const* mac_mult);
  static bool is_mac_mult_saturation_connected(CDB_ATOM_NODE const* mac_mult);
  static bool is_mac_mult_saturation_used(CDB_ATOM_NODE const* mac_mult);
  static bool is_bottom_mac_mult_of_slice(CDB_ATOM_NODE const* mac_mult);
  static bool are_buffers_allowed_in_scan_chain(CDB_ATOM_NODE const* mac_mult);

  static bool is_input_port_forced_to_zero(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static void set_input_port_forced_to_zero(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool forced);
  static bool is_dynamic_mode(CDB_ATOM_NODE const* atom);
  static unsigned get_round_saturate_width(CDB_ATOM_NODE const* atom);
  static void set_round_saturate_width(CDB_ATOM_NODE* atom, unsigned width);
  static void set_round_mode(CDB_ATOM_NODE* atom, int mode);
  static void set_saturate_mode(CDB_ATOM_NODE* atom, int mode);
  static void set_first_adder_mode(CDB_ATOM_NODE* atom, int mode);
  static bool is_input_port_internally_grounded(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static void set_input_port_internally_grounded(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool grounded);
  // The forms of a legacy output atom: the port of one of its multipliers.
  static bool is_input_port_internally_grounded(CDB_ATOM_NODE const* mac_out, DB_INPUT_PORT_TYPE mult_port,
                                                DB_INPUT_PORT_TYPE port);
  static void set_input_port_internally_grounded(CDB_ATOM_NODE* mac_out, DB_INPUT_PORT_TYPE mult_port,
                                                 DB_INPUT_PORT_TYPE port, bool grounded);
  static unsigned get_base_width(CDB_ATOM_NODE const* atom);
  static CUT_MAC_WIDTH_ENUM get_base_width_enum(CDB_ATOM_NODE const* atom);

  static int get_round_mode(CDB_ATOM_NODE const* atom);
  static int get_saturate_mode(CDB_ATOM_NODE const* atom);
  static int get_first_adder_mode(CDB_ATOM_NODE const* atom);
  static int get_second_adder_mode(CDB_ATOM_NODE const* atom);
  static void set_second_adder_mode(CDB_ATOM_NODE* atom, int mode);

  static CDB_ATOM_NODE* get_chain_in_mac_out(CDB_ATOM_NODE const* node);
  static CDB_ATOM_NODE* get_chain_out_mac_out(CDB_ATOM_NODE const* node);
  static unsigned get_dsp_element_usage_for_slice(CDB_ATOM_NODE const* node);
  static CDB_ATOM_NODE* get_scan_in_mult(CDB_ATOM_NODE const* node);
  static CDB_ATOM_NODE* get_scan_out_mult(CDB_ATOM_NODE const* node);
  static bool is_bypass_multiplier(CDB_ATOM_NODE const* mac_mult);
  static void set_bypass_multiplier(CDB_ATOM_NODE* mac_mult, bool bypass);
  static void set_dynamic_mode(CDB_ATOM_NODE* mac_mult, bool dynamic);
  static int get_second_adder_reg_clock(CDB_ATOM_NODE const* node);
  static int get_second_adder_reg_clear(CDB_ATOM_NODE const* node);
  static bool is_second_adder_registered(CDB_ATOM_NODE const* node);
  static DB_INPUT_PORT_TYPE get_mult_input_port_for_mac_out(CDB_ATOM_NODE const* mac_mult, DB_INPUT_PORT_TYPE port);
  static CUT_MAC_MODE_ENUM get_mode(CDB_ATOM_NODE const* mac_atom);
  static bool is_output_prog_invert(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, unsigned bit);
  static void set_output_prog_invert(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned bit, bool invert);

  // 6. Fermold members.
  static int get_fk_id(CDB_ATOM_NODE const* mac_out);
  static void set_fk_id(CDB_ATOM_NODE* mac_out, int id);
  static int get_fk_id_from_atom_properties(DEV_FK_INFO const* info, CDB_ATOM_NODE const* atom);
  // The first input reached forward from `iterm` that is no input of a Fermold wire
  // buffer; null when a buffer on the way drives nothing.
  static CDB_ATOM_ITERM* cut_filter_out_fk_buffers_dst(CDB_ATOM_ITERM* iterm);
  // The first output reached backward from `oterm` that is no Fermold wire buffer's.
  static CDB_ATOM_OTERM* cut_filter_out_fk_buffers_src(CDB_ATOM_OTERM* oterm);
  // Whether the design's migration device is a Fermold part; decided once per design
  // namespace.
  static bool fermold_migration_enabled();
};
