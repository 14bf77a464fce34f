#pragma once
// PLL atoms: typed access to their parameters, records, ports, modes, counters and
// feature answers, and the timing values derived from their counter settings.
//
// Every failure is an internal error. In this system a PLL has no known PLL type
// (get_pll_type answers -1), its enumerated settings are not kept, and most feature
// queries answer false: the answers below are what the PLL computation relies on.
//
// A PLL atom's real internal record is its object parameter CGA_OBJECT_INTERNAL_PARAMETERS,
// written with the parameter store's set_object_data (a CDB_ATOM_PLL_INTERNAL_PARAMETERS
// object); until then the atom reads the shared empty record. The PLL messages name the
// atom's type by the user name of its atom-type parameter (CGA_ENUM_ATOM_TYPE), so a
// PLL atom whose messages name its type has that parameter written.
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_pll_parameters.h"
#include "cdb/cdb_pll_enums.h"
#include "cga/cga_interface.h"
#include "cga/cga_object_members.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "gen/big_fraction.h"
#include "hdb/big_frequency.h"
#include "hdb/big_time.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_MSGR;

// The operation mode of a PLL, kept as one of four atom bits.
enum CUT_PLL_MODE_ENUM : int {
  CUT_PLL_MODE_NORMAL = 0,
  CUT_PLL_MODE_NO_COMPENSATION = 1,
  CUT_PLL_MODE_ZERO_DELAY_BUFFER = 2,
  CUT_PLL_MODE_SOURCE_SYNCHRONOUS = 3,
  CUT_PLL_MODE_EXTERNAL_FEEDBACK = 4,
};

// An output clock of a PLL: its port and index, and the transceiver clock divider
// that provides it (null for a clock output of the PLL itself).
struct CUT_PLL_OUTPUT_CLOCK {
  DB_OUTPUT_PORT_TYPE port_type;
  std::uint16_t index;
  CDB_ATOM_NODE const* clock_divider;
};

// The user names of PLL types and the names of the serial clock and enable outputs.
CUT_EXPORT extern char const* const CUT_PLL_TYPE_USER_NAME_NONE;
CUT_EXPORT extern char const* const CUT_PLL_TYPE_USER_NAME_PELLOR_FAST;
CUT_EXPORT extern char const* const CUT_PLL_TYPE_USER_NAME_PELLOR_ENHANCED;
CUT_EXPORT extern char const* const CUT_PLL_CLOCK_TYPE_SCLKOUT0_NAME;
CUT_EXPORT extern char const* const CUT_PLL_CLOCK_TYPE_SCLKOUT1_NAME;
CUT_EXPORT extern char const* const CUT_PLL_CLOCK_TYPE_ENABLE0_NAME;
CUT_EXPORT extern char const* const CUT_PLL_CLOCK_TYPE_ENABLE1_NAME;

class CUT_EXPORT CUT_PLL_UTIL {
 public:
  CUT_PLL_UTIL() = delete;

  // Stands for the PLL's own input period: that of its primary reference clock.
  static constexpr int PRIMARY_INPUT_PERIOD = -2147483647;

  // --- Typed access to the parameter store. A refused read or write is an internal
  // error naming the kind ("Failed getting CGA int data for PLL atom"); setters answer
  // true. Delays are int parameters in ps.
  static int get_int_data(CDB_ATOM_NODE const* pll, CGA_INT_DATA_ENUM id);
  static unsigned get_uint_data(CDB_ATOM_NODE const* pll, CGA_UINT_DATA_ENUM id);
  static bool set_int_data(CDB_ATOM_NODE* pll, CGA_INT_DATA_ENUM id, int value);
  static bool get_bool_data(CDB_ATOM_NODE const* pll, CGA_BOOL_DATA_ENUM id);
  static bool set_bool_data(CDB_ATOM_NODE* pll, CGA_BOOL_DATA_ENUM id, bool value);
  static bool get_string_data(CDB_ATOM_NODE const* pll, CGA_STRING_DATA_ENUM id, std::string* value);
  static bool set_string_data(CDB_ATOM_NODE* pll, CGA_STRING_DATA_ENUM id, std::string const* value);
  static int get_int_vec_size(CDB_ATOM_NODE const* pll, CGA_INT_VEC_DATA_ENUM id);
  static int get_int_vec_data(CDB_ATOM_NODE const* pll, CGA_INT_VEC_DATA_ENUM id, int index);
  // Writes one element; the vector grows (with zeros) to reach the index.
  static bool set_int_vec_data(CDB_ATOM_NODE* pll, CGA_INT_VEC_DATA_ENUM id, int index, int value);
  static int get_delay_data(CDB_ATOM_NODE const* pll, CGA_INT_DATA_ENUM id);
  static bool set_delay_data(CDB_ATOM_NODE* pll, CGA_INT_DATA_ENUM id, int value);
  // The store's answer: false, and nothing written, for an atom without the parameter.
  static bool set_delay_data_if_cga_variable_exists(CDB_ATOM_NODE* pll, CGA_INT_DATA_ENUM id, int value);

  // Enumerated settings are not kept: getters answer -1 and setters do nothing; the
  // scan chain is the internal error "dead code".
  static CDB_PLL_TYPE_ENUM get_pll_type_data(CDB_ATOM_NODE const* pll, CGA_ENUM_DATA_ENUM id);
  static void set_pll_type_data(CDB_ATOM_NODE* pll, CGA_ENUM_DATA_ENUM id, CDB_PLL_TYPE_ENUM value);
  static CDB_PLL_CLOCK_TYPE_ENUM get_pll_clock_type_data(CDB_ATOM_NODE const* pll, CGA_ENUM_DATA_ENUM id);
  static void set_pll_clock_type_data(CDB_ATOM_NODE* pll, CGA_ENUM_DATA_ENUM id, CDB_PLL_CLOCK_TYPE_ENUM value);
  static CDB_PLL_SWITCH_OVER_TYPE_ENUM get_pll_switch_over_type_data(CDB_ATOM_NODE const* pll, CGA_ENUM_DATA_ENUM id);
  static void set_pll_switch_over_type_data(CDB_ATOM_NODE* pll, CGA_ENUM_DATA_ENUM id,
                                            CDB_PLL_SWITCH_OVER_TYPE_ENUM value);
  static CDB_PLL_SCAN_CHAIN_ENUM get_pll_scan_chain_data(CDB_ATOM_NODE const* pll, CGA_ENUM_DATA_ENUM id);
  static void set_pll_scan_chain_data(CDB_ATOM_NODE* pll, CGA_ENUM_DATA_ENUM id, CDB_PLL_SCAN_CHAIN_ENUM value);

  // --- Named settings: the typed accessors with a fixed id.
  static int get_primary_clock(CDB_ATOM_NODE const* pll);
  static bool set_primary_clock(CDB_ATOM_NODE* pll, int value);
  static int get_glocked_counter(CDB_ATOM_NODE const* pll);
  static int get_lock_high(CDB_ATOM_NODE const* pll);
  static int get_lock_low(CDB_ATOM_NODE const* pll);
  static int get_valid_lock_multiplier(CDB_ATOM_NODE const* pll);
  static bool set_valid_lock_multiplier(CDB_ATOM_NODE* pll, int value);
  static int get_invalid_lock_multiplier(CDB_ATOM_NODE const* pll);
  static bool set_invalid_lock_multiplier(CDB_ATOM_NODE* pll, int value);
  static int get_switch_over_counter(CDB_ATOM_NODE const* pll);
  static int get_feedback_source(CDB_ATOM_NODE const* pll);
  // The PFD and VCO period setters accept an atom without the parameter (answer false).
  static int get_min_pfd_period(CDB_ATOM_NODE const* pll);
  static bool set_min_pfd_period(CDB_ATOM_NODE* pll, int value);
  static int get_max_pfd_period(CDB_ATOM_NODE const* pll);
  static bool set_max_pfd_period(CDB_ATOM_NODE* pll, int value);
  static int get_min_vco_period(CDB_ATOM_NODE const* pll);
  static bool set_min_vco_period(CDB_ATOM_NODE* pll, int value);
  static int get_max_vco_period(CDB_ATOM_NODE const* pll);
  static bool set_max_vco_period(CDB_ATOM_NODE* pll, int value);
  static int get_center_vco_period(CDB_ATOM_NODE const* pll);
  static bool set_center_vco_period(CDB_ATOM_NODE* pll, int value);
  static int get_min_lock_period(CDB_ATOM_NODE const* pll);
  static bool set_min_lock_period(CDB_ATOM_NODE* pll, int value);
  static int get_max_lock_period(CDB_ATOM_NODE const* pll);
  static bool set_max_lock_period(CDB_ATOM_NODE* pll, int value);
  static int get_compensation_delay_chain(CDB_ATOM_NODE const* pll);
  static bool set_compensation_delay_chain(CDB_ATOM_NODE* pll, int value);
  static int get_pll_clock_offset(CDB_ATOM_NODE const* pll);
  static bool set_pll_clock_offset(CDB_ATOM_NODE* pll, int value);
  static int get_test_input_comp_delay(CDB_ATOM_NODE const* pll);
  static bool set_test_input_comp_delay(CDB_ATOM_NODE* pll, int value);
  static int get_test_feedback_comp_delay(CDB_ATOM_NODE const* pll);
  static bool set_test_feedback_comp_delay(CDB_ATOM_NODE* pll, int value);
  static bool use_vco_bypass(CDB_ATOM_NODE const* pll);
  static bool set_use_vco_bypass(CDB_ATOM_NODE* pll, bool value);
  // Bool 114; for an atom without it, whether the user internal record's M is above 0.
  static bool is_user_specified_as_advanced(CDB_ATOM_NODE const* pll);
  static bool set_user_specified_as_advanced(CDB_ATOM_NODE* pll, bool value);
  static bool get_qualify_conf_done(CDB_ATOM_NODE const* pll);
  static bool enable_switch_over_counter(CDB_ATOM_NODE const* pll);
  static bool get_gate_lock_signal(CDB_ATOM_NODE const* pll);
  static bool get_switch_over_on_lossclk(CDB_ATOM_NODE const* pll);
  static bool get_switch_over_on_gated_lock(CDB_ATOM_NODE const* pll);
  static bool is_configuration_final(CDB_ATOM_NODE const* pll);
  static bool set_configuration_final(CDB_ATOM_NODE* pll, bool value);
  static bool allow_common_rx_tx(CDB_ATOM_NODE const* pll);
  static bool allow_skip_vco(CDB_ATOM_NODE const* pll);
  static bool use_dc_coupling(CDB_ATOM_NODE const* pll);
  static bool set_use_dc_coupling(CDB_ATOM_NODE* pll, bool value);
  static bool boost_bandwidth_setting(CDB_ATOM_NODE const* pll);
  static bool set_boost_bandwidth_setting(CDB_ATOM_NODE* pll, bool value);
  static bool get_scan_chain_mif_file(CDB_ATOM_NODE const* pll, std::string* file);
  static bool set_scan_chain_mif_file(CDB_ATOM_NODE* pll, std::string const* file);
  static int get_inclk_input_period(CDB_ATOM_NODE const* pll, int index);
  static bool set_inclk_input_period(CDB_ATOM_NODE* pll, int index, int period);
  // -1 for every atom: no PLL type is known here; setting one does nothing.
  static CDB_PLL_TYPE_ENUM get_pll_type(CDB_ATOM_NODE const* pll);
  static void set_pll_type(CDB_ATOM_NODE* pll, CDB_PLL_TYPE_ENUM type);
  static CDB_PLL_CLOCK_TYPE_ENUM get_compensate_clock(CDB_ATOM_NODE const* pll);
  static void set_compensate_clock(CDB_ATOM_NODE* pll, CDB_PLL_CLOCK_TYPE_ENUM clock);
  static CDB_PLL_CLOCK_TYPE_ENUM get_rx_outclock_resource(CDB_ATOM_NODE const* pll);
  static void set_rx_outclock_resource(CDB_ATOM_NODE* pll, CDB_PLL_CLOCK_TYPE_ENUM clock);
  static CDB_PLL_SCAN_CHAIN_ENUM get_scan_chain(CDB_ATOM_NODE const* pll);
  static void set_scan_chain(CDB_ATOM_NODE* pll, CDB_PLL_SCAN_CHAIN_ENUM value);

  // --- Parameter records. The real internal record is the atom's object parameter 0
  // when written, else an empty record: a copy of the caller's own, so that the records
  // of two atoms never alias. The user internal record and both external records are
  // always the shared empty ones. The setters store nothing.
  static CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* get_user_external_parameters(CDB_ATOM_NODE const* pll);
  static CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* get_real_external_parameters(CDB_ATOM_NODE const* pll);
  static CDB_ATOM_PLL_INTERNAL_PARAMETERS const* get_user_internal_parameters(CDB_ATOM_NODE const* pll);
  static CDB_ATOM_PLL_INTERNAL_PARAMETERS get_real_internal_parameters(CDB_ATOM_NODE const* pll);
  static void set_user_external_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& record);
  static void set_real_external_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& record);
  static void set_user_internal_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const& record);
  static void set_real_internal_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const& record);
  // A record's member by id; a member it does not hold is an internal error.
  static int get_pll_external_parameters_int_data(CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* record,
                                                  CGA_OBJECT_INT_DATA_ENUM id);
  static int get_pll_internal_parameters_int_data(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                                  CGA_OBJECT_INT_DATA_ENUM id);
  static int get_pll_external_parameters_int_vec_data(CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* record,
                                                      CGA_OBJECT_INT_VEC_DATA_ENUM id, int index);
  static int get_pll_internal_parameters_int_vec_data(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                                      CGA_OBJECT_INT_VEC_DATA_ENUM id, int index);

  // --- Port widths. The port map's width for the atom's primitive (0 when it has no
  // such port); the store-or-map forms take ids 123 to 126 first and accept only ports
  // 7 (input) and 22, 37, 111 (output).
  static int get_input_port_size(CDB_ATOM_NODE const* pll, DB_INPUT_PORT_TYPE port);
  static int get_output_port_size(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port);
  static int get_input_port_size_from_cga_or_wys_port_map(CDB_ATOM_NODE const* pll, DB_INPUT_PORT_TYPE port);
  static int get_output_port_size_from_cga_or_wys_port_map(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port);
  static int get_num_of_inclk(CDB_ATOM_NODE const* pll);
  static int get_num_of_clk(CDB_ATOM_NODE const* pll);
  static int get_num_of_extclk(CDB_ATOM_NODE const* pll);
  static int get_num_of_clkbad(CDB_ATOM_NODE const* pll);
  static int get_num_of_clks_supported(CDB_ATOM_NODE const* pll);
  static bool has_protocol_hint(CDB_ATOM_NODE const* pll);
  // The port of the external clock outputs: 22 while separate ones are not supported.
  static DB_OUTPUT_PORT_TYPE get_extclk_port_type(CDB_ATOM_NODE const* pll);
  static bool is_compensatable_destination(CDB_ATOM_OTERM const* oterm);

  // --- Mode: the first legal and set bit of 21, 18, 45, 20; setting clears all four.
  static CUT_PLL_MODE_ENUM get_pll_mode(CDB_ATOM_NODE const* pll);
  static void set_pll_mode(CDB_ATOM_NODE* pll, CUT_PLL_MODE_ENUM mode);

  // --- Clock types and counters. Counter c cascades into c + 1.
  static CDB_PLL_CLOCK_TYPE_ENUM get_output_clock_type(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                       unsigned short index);
  static CDB_PLL_COUNTER_TYPE_ENUM get_next_casc_counter(CDB_PLL_COUNTER_TYPE_ENUM counter);
  static CDB_PLL_COUNTER_TYPE_ENUM get_previous_casc_counter(CDB_PLL_COUNTER_TYPE_ENUM counter);
  static CDB_PLL_COUNTER_TYPE_ENUM get_first_output_counter(CDB_ATOM_NODE const* pll);
  static CDB_PLL_COUNTER_TYPE_ENUM get_last_output_counter(CDB_ATOM_NODE const* pll);
  // No family here moves a clock output onto another counter: always an internal error.
  static void change_clkout(CDB_ATOM_NODE* pll, int index, CDB_PLL_COUNTER_TYPE_ENUM counter);
  // A counter's values in an internal record; those of M and N come from its m and n.
  static int get_counter_total_count(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CDB_PLL_COUNTER_TYPE_ENUM counter);
  static int get_counter_low(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CDB_PLL_COUNTER_TYPE_ENUM counter);
  static int get_counter_high(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CDB_PLL_COUNTER_TYPE_ENUM counter);
  static int get_counter_mode(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CDB_PLL_COUNTER_TYPE_ENUM counter);
  static int get_counter_spread_count(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                      CDB_PLL_COUNTER_TYPE_ENUM counter);

  // --- Feature queries. These answer false for every atom (a null atom is an internal error).
  static bool is_used_as_hssi_pll(CDB_ATOM_NODE const* pll);
  static bool is_used_as_transceiver_pll(CDB_ATOM_NODE const* pll);
  static bool is_used_as_3g_datarate_transceiver_pll(CDB_ATOM_NODE const* pll);
  static bool is_used_as_enhanced_pll(CDB_ATOM_NODE const* pll);
  // The out-arguments are not written.
  static bool uses_iqtxrxclk_compensation_path(CDB_ATOM_NODE const* pll, int* feedback_source, int* divider);
  static bool is_spe_variation_supported(CDB_ATOM_NODE const* pll);
  static bool is_separate_extclk_supported(CDB_ATOM_NODE const* pll);
  static bool is_scan_reconfig_supported(CDB_ATOM_NODE const* pll);
  static bool is_phase_reconfig_supported(CDB_ATOM_NODE const* pll);
  static bool is_enhanced_reconfig_supported(CDB_ATOM_NODE const* pll);
  static bool is_counter_rotation_with_scan_reconfig_supported(CDB_ATOM_NODE const* pll);
  static bool is_gated_lock_supported(CDB_ATOM_NODE const* pll);
  static bool is_spread_spectrum_supported(CDB_ATOM_NODE const* pll);
  static bool is_vco_post_scale_supported(CDB_ATOM_NODE const* pll);
  static bool is_primary_clock_specification_supported(CDB_ATOM_NODE const* pll);
  static bool is_separate_gpp_egpp_supported(CDB_ATOM_NODE const* pll);
  static bool is_time_delay_supported(CDB_ATOM_NODE const* pll);
  static bool is_counter_cascading_supported(CDB_ATOM_NODE const* pll);
  static bool is_switchover_select_supported(CDB_ATOM_NODE const* pll);
  static bool is_auto_switch_over_supported(CDB_ATOM_NODE const* pll);
  static bool is_simplified_auto_switch_over_supported(CDB_ATOM_NODE const* pll);
  static bool is_multiple_switch_over_types_supported(CDB_ATOM_NODE const* pll);
  static bool is_self_reset_supported(CDB_ATOM_NODE const* pll);
  static bool is_self_reset_on_loss_lock_supported(CDB_ATOM_NODE const* pll);
  static bool is_external_feedback_mode_supported(CDB_ATOM_NODE const* pll);
  static bool is_feedback_source_specification_supported(CDB_ATOM_NODE const* pll);
  static bool is_feedback_external_loop_divider_specification_supported(CDB_ATOM_NODE const* pll);
  static bool is_feedback_path_explicitly_connected(CDB_ATOM_NODE const* pll);
  static bool is_lvds_mode_supported(CDB_ATOM_NODE const* pll);
  static bool is_multiple_pll_types_supported(CDB_ATOM_NODE const* pll);
  static bool is_non_dedicated_inclk_source_supported(CDB_ATOM_NODE const* pll);
  static bool is_non_dedicated_pll_enable_supported(CDB_ATOM_NODE const* pll);
  static bool is_lock_multiplier_supported(CDB_ATOM_NODE const* pll);
  static bool is_bandwidth_programmability_supported(CDB_ATOM_NODE const* pll);
  static bool is_dpa_programmability_supported(CDB_ATOM_NODE const* pll);

  // Feature queries that look at the atom.
  // Whether the primitive's port map has the serial clock (354) / enable (112) output.
  static bool is_separate_sclkout_supported(CDB_ATOM_NODE const* pll);
  static bool is_separate_enableout_supported(CDB_ATOM_NODE const* pll);
  // Whether more than one reference clock input is live (connected, not tied).
  static bool is_using_switch_over(CDB_ATOM_NODE const* pll);
  // Whether the reconfiguration input is live; false while reconfiguration is unsupported.
  static bool is_using_reconfig(CDB_ATOM_NODE const* pll);
  static bool is_using_scan_reconfig(CDB_ATOM_NODE const* pll);
  static bool is_using_phase_reconfig(CDB_ATOM_NODE const* pll);
  // Internal errors while separate GPP and EGPP PLLs are unsupported.
  static bool is_used_as_egpp_pll(CDB_ATOM_NODE const* pll);
  static bool is_used_as_gpp_pll(CDB_ATOM_NODE const* pll);
  static bool is_output_counter_in_hssi_clock_divider(CDB_ATOM_NODE const* pll);
  // The type's user name; type -1 stands for the atom's own.
  static char const* get_pll_type_user_name(CDB_ATOM_NODE const* pll, CDB_PLL_TYPE_ENUM type);
  // Whether the atom's type is the one named "TENNM_PH2_IOPLL" or "TARNEXSIXTEEN_IOPLL".
  static bool is_tennm_ph2_iopll(CDB_ATOM_NODE const* pll);

  // --- Enum mappers: a table lookup by index; an index outside the table answers -1.
  static int get_pll_clock_type_enum(int index);
  static int get_pll_counter_type_enum(int index);
  static int get_pll_wys_param_clk_multiply_by_enum(int index);
  static int get_pll_wys_param_clk_divide_by_enum(int index);
  static int get_pll_wys_param_clk_phase_shift_enum(int index);
  static int get_pll_wys_param_clk_duty_cycle_enum(int index);
  static int get_pll_wys_param_clk_use_even_counter_mode_enum(int index);
  static int get_pll_wys_param_clk_use_even_counter_value_enum(int index);
  static int get_pll_wys_param_clk_counter_enum(int index);
  static int get_pll_wys_param_counter_high_enum(int index);
  static int get_pll_wys_param_counter_low_enum(int index);
  static int get_pll_wys_param_counter_initial_enum(int index);
  static int get_pll_wys_param_counter_ph_enum(int index);
  static int get_pll_wys_param_counter_mode_enum(int index);
  static int get_pll_wys_param_counter_use_casc_in_enum(int index);
  static int get_pll_wys_param_counter_test_source_enum(int index);

  // --- LUT widths for scan remapping.
  static int get_number_of_lcell_comb_input(CDB_WYSIWYG_TYPE type);
  static int get_number_of_remap_lut_inputs(CDB_PLL_TYPE_ENUM type);

  // --- Timing values, over the real internal record. An input period of
  // PRIMARY_INPUT_PERIOD takes the primary reference clock's period; any other is used
  // as given. A period that does not fit an int is the internal error "period out of range".
  // Fine phase in eighths of a VCO period and coarse phase in VCO periods, relative to M.
  static void get_real_output_clock_phase_shift_settings(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                         unsigned short index, int* fine, int* coarse);
  static double get_real_output_clock_phase_shift_in_degrees(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                             unsigned short index);
  // The phase shift as a fraction of the output period; always true.
  static bool get_pll_output_counter_phase_shift(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                 unsigned short index, BIG_FRACTION& shift);
  static int get_real_output_clock_phase_shift(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                               unsigned short index, int input_period);
  // M x the VCO post-scale of the record.
  static int get_loop_divider(CDB_ATOM_NODE const* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record);
  // The reference frequency's multiplier (M) and divider (N) for the VCO.
  static void get_nominal_vco_frequency_multiplier_divider(CDB_ATOM_NODE const* pll, int* multiplier, int* divider);
  static BIG_FREQUENCY get_nominal_vco_frequency(CDB_ATOM_NODE const* pll, int input_period);
  // Input period x N / M, to the nearest ps (halves up).
  static int get_nominal_vco_period(CDB_ATOM_NODE const* pll, int input_period);
  // Input period x N.
  static int get_nominal_pfd_period(CDB_ATOM_NODE const* pll, int input_period);
  // Input period x N x the output counter chain's modulo / M, truncated toward zero.
  static int get_real_output_clock_period(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                          int input_period);
  // The same, exact.
  static BIG_TIME get_real_output_clock_period_big_time(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                        unsigned short index, int input_period);
  // The SPE pull-in and push-out from the device's constants for the PLL type; false
  // (both 0) without constants or while loop divider / charge-pump current is not above c1.
  static bool get_spe_variation(CDB_ATOM_NODE const* pll, int* pull_in, int* push_out, int input_period);
  // Values of the current device's bit-setting tables for a PLL type: -1 for a type
  // without a table, without a device, or past the row's end; settings up to 0 take
  // the first value.
  static int get_charge_pump_current_value_from_bit_setting(int bit_setting, CDB_PLL_TYPE_ENUM type);
  static int get_loop_filter_r_value_from_bit_setting(int bit_setting, CDB_PLL_TYPE_ENUM type);
  static int get_loop_filter_c_value_from_bit_setting(int bit_setting, CDB_PLL_TYPE_ENUM type);
  // The first bit setting of the table whose value is `value`; -1 when none is.
  static int get_bit_setting_for_charge_pump_or_loop_filter_value(int value, int table, CDB_PLL_TYPE_ENUM type);
  // INI "pll_allow_high_speed_vco", and with it "pll_force_high_speed_vco"; each read once.
  static bool is_high_speed_vco_allowed();
  static bool is_high_speed_vco_required(CDB_ATOM_NODE const* pll);

  // --- Clock topology: where the PLL sits in the netlist. "Live" below means
  // connected and not tied to a constant.
  // Whether the output is connected; an unconnected clock output (22) also counts when
  // the serial clock output at its index (below int 127) is connected.
  static bool is_output_clock_used(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index);
  // Whether reference clock input `index` is live.
  static bool is_input_clock_used(CDB_ATOM_NODE const* pll, int index);
  // The used clock outputs (22, index, null), in index order.
  static void get_used_output_clocks_list(CDB_ATOM_NODE const* pll, std::list<CUT_PLL_OUTPUT_CLOCK>* clock_list);
  // The serial clock and enable outputs' names, else the clock type's text.
  static char const* get_clock_port_name(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index);
  // The primitive's port name, with "[index]" for a port of two or more bits.
  static std::string get_input_port_wysiwyg_name(CDB_ATOM_NODE const* pll, DB_INPUT_PORT_TYPE port, int index);
  static std::string get_output_port_wysiwyg_name(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, int index);
  // Transceiver clock dividers behind a clock output; no PLL here has any.
  static void get_hssi_clock_dividers(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                      std::set<CDB_ATOM_NODE*>* clkdiv_atoms);
  static void get_hssi_clock_dividers_from_clock_outs(CDB_ATOM_NODE const* pll, std::set<CDB_ATOM_NODE*>* clkdiv_atoms);
  // False once a reference clock of `dest` examined up to the one from `src` comes
  // through a clock buffer.
  static bool is_cascaded_through_dedicaded_path(CDB_ATOM_NODE* dest, CDB_ATOM_NODE* src);
  // Appends the PLLs that feed the reference clocks, directly or through one clock
  // buffer; the vectors are never cleared and may take a PLL twice.
  static bool is_pll_cascaded(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>* upstream);
  // Appends the PLLs whose reference clocks it feeds, directly or through one clock buffer.
  static bool is_used_as_upstream_pll(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>* downstream);
  // The connected clock output at the compensate clock's index; null for none.
  static CDB_ATOM_OTERM* get_compensated_clkout_oterm(CDB_ATOM_NODE* pll);
  static int get_compensated_clkout_global_type(CDB_ATOM_NODE* pll);
  // Always false; the out-arguments are not written.
  static bool check_iqtxrxclk_compensation_path(CDB_ATOM_NODE const* pll, int* feedback_index, int* divider);
  // Appends the input pins (or the pads of input buffers) that the clock output's
  // registers take their data from, and the input pins it clocks, through clock buffers.
  static void get_pll_clock_out_compensated_input_candidates(CDB_ATOM_OTERM const* clock_out,
                                                             std::list<CDB_ATOM_NODE*>* candidates);
  // The candidates whose I/O atoms are PLL-compensated; the list is cleared first.
  static void get_pll_clock_out_compensated_inputs(CDB_ATOM_OTERM const* clock_out, DEV_FAMILY_ENUM family,
                                                   std::list<CDB_ATOM_NODE*>* compensated_input_pad_list);
  // INI "cut_skip_set_pll_compensation_mode_to_lvds_check", read on every call.
  static bool skip_set_pll_compensation_mode_to_lvds_check();
  // Whether the input term a PLL output path ends at is a plain output.
  static bool is_output_path_simple(CDB_ATOM_ITERM const* iterm);
  // One used clock output on a bypassed counter of test source 1, with INI
  // "skip_vco_bypass_hssi_pll_connection_check" on (read on every call).
  static bool is_vco_bypass_gpll(CDB_ATOM_NODE const* pll);
  // Whether the input leads on to remap logic cells: any input of a non-PLL, the
  // scan-reconfiguration inputs of a PLL.
  static bool check_scan_reconfig_port(CDB_ATOM_ITERM* iterm);
  // The logic cells carrying the scan-reconfiguration counter remapping; needs the
  // PLL's type, so an internal error here.
  static void find_scan_reconfig_remap_lcells_for_this_pll(CDB_ATOM_NODE* pll, std::set<CDB_ATOM_NODE*>* lcells);
  static CDB_PLL_TYPE_ENUM get_reconfig_type(CDB_ATOM_NODE const* pll);

  // --- Users' counter assignments.
  // Reads PLL_FORCE_OUTPUT_COUNTER of every used output clock and answers whether one
  // was honoured; refused ones (a counter already taken, a value naming no counter) are
  // warned about. With `msgr`, the messages go there; with `pll_atom_to_write` (which
  // must be `pll`), the honoured clock outputs move onto their counters.
  static bool check_and_process_pll_counter_user_assignment(CDB_ATOM_NODE const* pll, CUT_MSGR* msgr,
                                                            CDB_ATOM_NODE* pll_atom_to_write);
  // Whether the computation must keep the user's counters, with the causes in `reason`.
  static bool is_force_user_counter_order(CDB_ATOM_NODE const* pll, std::string* reason);
};
