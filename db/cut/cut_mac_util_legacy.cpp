// CUT_MAC_UTIL: the members on legacy DSP atoms. The netlist model classifies no atom
// as a legacy multiplier, output or whole-block atom, so each member states its
// precondition and every call ends in that precondition's internal error.
#include "cut_mac_util_sys.h"

#include "cdb/cdb_atom_node.h"
#include "msg/msg_internal_error.h"

namespace {

enum LEGACY_PRECONDITION : int {
#define CUT_MAC_LEGACY_PRECONDITION(enumerator, text) enumerator,
#include "cut_mac_util_preconditions.def"
};

constexpr char const* l_precondition_texts[] = {
#define CUT_MAC_LEGACY_PRECONDITION(enumerator, text) text,
#include "cut_mac_util_preconditions.def"
};

[[noreturn]] void fails(LEGACY_PRECONDITION precondition) { KINTERNAL_ERROR(l_precondition_texts[precondition]); }
}  // namespace


bool CUT_MAC_UTIL::is_loadable_accum_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_loopback_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_chain_out_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_using_chain_out(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_data_pipeline_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_configurable_static_adders_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_dynamic_add_sub_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_output_sign_control_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_data_out_register_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_scanoutb_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_output_prog_invert_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_clock_original_width_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_internally_grounded_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_12_bit_width_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_12_bit_width_allowed(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::mode_only_supports_18_bit_width(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_36_bit_mult_with_mixed_signs_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_rounding_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_configurable_rounding_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_saturation_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_configurable_saturation_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_dynamic_mode_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_shift_mode_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_double_mode_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_independent_mac_half_blocks_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::mac_block_uses_18_bit_elements(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_mixed_modes_in_one_dsp_block_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_four_mults_on_accumulator_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_using_strict_clocking_scheme(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_operand_swapping_supported(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_new_family_mac_atom_used(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::is_scan_chain_fanout_restricted(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::scan_chain_must_be_registered(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::scan_chain_must_have_same_mode(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }
bool CUT_MAC_UTIL::scan_chain_must_be_18_bit_width(CDB_ATOM_NODE const*) { fails(MULT_OR_OUT_ATOM); }

void CUT_MAC_UTIL::get_mac_out_operation_mode_user_name(std::string*, CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_upgrade_width(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
void CUT_MAC_UTIL::set_upgrade_width(CDB_ATOM_NODE*, bool) { fails(MAC_OUT); }
CDB_ATOM_NODE* CUT_MAC_UTIL::get_mac_mult_from_mac_out(CDB_ATOM_NODE const*, unsigned) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_using_internal_test_mode(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_dft_out_supported(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::are_scan_chains_allowed_in_mode(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_overflow_register_used(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_mac_out_rounding_connected(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_mac_out_rounding_used(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_mac_out_saturation_connected(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_mac_out_saturation_used(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
bool CUT_MAC_UTIL::is_using_loadable_accum(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
unsigned CUT_MAC_UTIL::get_min_round_width(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
unsigned CUT_MAC_UTIL::get_max_round_width(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
unsigned CUT_MAC_UTIL::get_min_saturate_width(CDB_ATOM_NODE const*) { fails(MAC_OUT); }
unsigned CUT_MAC_UTIL::get_max_saturate_width(CDB_ATOM_NODE const*) { fails(MAC_OUT); }

CDB_ATOM_NODE* CUT_MAC_UTIL::get_mac_out_from_mac_mult(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_using_dynamic_scan_chain(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_using_scan_chain(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_dynamic_scan_chain_supported(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_scanouta_register_supported(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_mac_mult_rounding_connected(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_mac_mult_rounding_used(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_mac_mult_saturation_connected(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_mac_mult_saturation_used(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::is_bottom_mac_mult_of_slice(CDB_ATOM_NODE const*) { fails(MAC_MULT); }
bool CUT_MAC_UTIL::are_buffers_allowed_in_scan_chain(CDB_ATOM_NODE const*) { fails(MAC_MULT); }

bool CUT_MAC_UTIL::is_input_port_forced_to_zero(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE) { fails(NODE_IS_MAC); }
void CUT_MAC_UTIL::set_input_port_forced_to_zero(CDB_ATOM_NODE*, DB_INPUT_PORT_TYPE, bool) { fails(NODE_IS_MAC); }
bool CUT_MAC_UTIL::is_dynamic_mode(CDB_ATOM_NODE const*) { fails(NODE_IS_MAC); }
unsigned CUT_MAC_UTIL::get_round_saturate_width(CDB_ATOM_NODE const*) { fails(NODE_IS_MAC); }
void CUT_MAC_UTIL::set_round_saturate_width(CDB_ATOM_NODE*, unsigned) { fails(NODE_IS_MAC); }
void CUT_MAC_UTIL::set_round_mode(CDB_ATOM_NODE*, int) { fails(NODE_IS_MAC); }
void CUT_MAC_UTIL::set_saturate_mode(CDB_ATOM_NODE*, int) { fails(NODE_IS_MAC); }
void CUT_MAC_UTIL::set_first_adder_mode(CDB_ATOM_NODE*, int) { fails(NODE_IS_MAC); }
bool CUT_MAC_UTIL::is_input_port_internally_grounded(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE) { fails(NODE_IS_MAC); }
void CUT_MAC_UTIL::set_input_port_internally_grounded(CDB_ATOM_NODE*, DB_INPUT_PORT_TYPE, bool) { fails(NODE_IS_MAC); }
unsigned CUT_MAC_UTIL::get_base_width(CDB_ATOM_NODE const*) { fails(NODE_IS_MAC); }

bool CUT_MAC_UTIL::is_input_port_internally_grounded(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE, DB_INPUT_PORT_TYPE) {
  fails(NODE_IS_MAC_OUT);
}
void CUT_MAC_UTIL::set_input_port_internally_grounded(CDB_ATOM_NODE*, DB_INPUT_PORT_TYPE, DB_INPUT_PORT_TYPE, bool) {
  fails(NODE_IS_MAC_OUT);
}

int CUT_MAC_UTIL::get_round_mode(CDB_ATOM_NODE const*) { fails(DEAD_CODE); }
int CUT_MAC_UTIL::get_saturate_mode(CDB_ATOM_NODE const*) { fails(DEAD_CODE); }
int CUT_MAC_UTIL::get_first_adder_mode(CDB_ATOM_NODE const*) { fails(DEAD_CODE); }
int CUT_MAC_UTIL::get_second_adder_mode(CDB_ATOM_NODE const*) { fails(DEAD_CODE); }
void CUT_MAC_UTIL::set_second_adder_mode(CDB_ATOM_NODE*, int) { fails(DEAD_CODE); }

CDB_ATOM_NODE* CUT_MAC_UTIL::get_chain_in_mac_out(CDB_ATOM_NODE const*) { fails(NODE_MAC_OUT); }
CDB_ATOM_NODE* CUT_MAC_UTIL::get_chain_out_mac_out(CDB_ATOM_NODE const*) { fails(NODE_MAC_OUT); }
unsigned CUT_MAC_UTIL::get_dsp_element_usage_for_slice(CDB_ATOM_NODE const*) { fails(NODE_MAC_OUT); }

CDB_ATOM_NODE* CUT_MAC_UTIL::get_scan_in_mult(CDB_ATOM_NODE const*) { fails(NODE_MAC_MULT); }
CDB_ATOM_NODE* CUT_MAC_UTIL::get_scan_out_mult(CDB_ATOM_NODE const*) { fails(NODE_MAC_MULT); }

bool CUT_MAC_UTIL::is_bypass_multiplier(CDB_ATOM_NODE const*) { fails(MULT_ONLY); }
void CUT_MAC_UTIL::set_bypass_multiplier(CDB_ATOM_NODE*, bool) { fails(MULT_ONLY); }
void CUT_MAC_UTIL::set_dynamic_mode(CDB_ATOM_NODE*, bool) { fails(MULT_ONLY); }

int CUT_MAC_UTIL::get_second_adder_reg_clock(CDB_ATOM_NODE const*) { fails(NODE_OUT_ONLY); }
int CUT_MAC_UTIL::get_second_adder_reg_clear(CDB_ATOM_NODE const*) { fails(NODE_OUT_ONLY); }

DB_INPUT_PORT_TYPE CUT_MAC_UTIL::get_mult_input_port_for_mac_out(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE) {
  fails(MULT_NOT_NULL);
}

CUT_MAC_WIDTH_ENUM CUT_MAC_UTIL::get_base_width_enum(CDB_ATOM_NODE const* atom) {
  return get_width_enum(get_base_width(atom));
}

bool CUT_MAC_UTIL::is_second_adder_registered(CDB_ATOM_NODE const* node) {
  return get_second_adder_reg_clock(node) != -1;
}

CUT_MAC_MODE_ENUM CUT_MAC_UTIL::get_mode(CDB_ATOM_NODE const* mac_atom) {
  if (!mac_atom) KINTERNAL_ERROR("mac_atom != 0");
  fails(ATOM_MULT_ONLY);
}

bool CUT_MAC_UTIL::is_output_prog_invert(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE, unsigned) {
  return is_output_prog_invert_supported(atom);
}

void CUT_MAC_UTIL::set_output_prog_invert(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE, unsigned, bool) {
  is_output_prog_invert_supported(atom);
}
