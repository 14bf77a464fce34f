#pragma once
// The PLL calculator's description of a PLL kind on a family (counter ranges, loop
// settings, static phase error model, bandwidth settings, reconfiguration scan
// chains) and the information a query is answered with.
#include <cfloat>
#include <vector>

#include "cdb/cdb_pll_enums.h"

// The value of a period limit that is not set.
inline constexpr int PLLC_UNSET_PERIOD = -2147483647;

// The number of bits that hold values up to v: the smallest k with 2^k >= v, 0 for
// v <= 1.
int pllc_ceil_log2(int v);

// One scan-chain layout of the PLL's reconfiguration.
struct PLLC_PLL_RECONFIG_INFO {
  static constexpr unsigned char FLAG_MSB_FIRST = 2;    // a field's first bit is its most significant
  static constexpr unsigned char FLAG_AS_SETTINGS = 4;  // loop values are shown as setting numbers
  PLL_RECONFIG_TYPE_ENUM type = PLL_RECONFIG_TYPE_NONE;
  std::vector<CDB_PLL_COUNTER_TYPE_ENUM> counter_order;
  unsigned char flags = 0;
  std::vector<CDB_PLL_PARAMETER_TYPE_ENUM> parameter_order;
  std::vector<CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM> counter_parameter_order;
  bool msb_first() const { return (flags & FLAG_MSB_FIRST) != 0; }
  bool as_settings() const { return (flags & FLAG_AS_SETTINGS) != 0; }
};

// An entry of the bandwidth settings table: the loop settings for a loop divider
// under conditions. A capacitor below 0 is any; a period, post-scale, N or tap count
// below 1 imposes nothing.
struct PLLC_PLL_BANDWIDTH_SETTING {
  int charge_pump_current = 0, loop_filter_r = 0, loop_filter_c = 0;
  int pfd_min_period = 0, pfd_max_period = 0, vco_min_period = 0, vco_max_period = 0;
  int vco_post_scale = 0, n_counter = 0, tap_count = 0;
};

class PLLC_PLL_BASIC_INFO {
 public:
  int number_of_output_counters = 0;
  int m_counter_min = 0, m_counter_max = 0, m_counter_preferred_min = 0, m_counter_preferred_max = 0;
  int m_counter_high_low_max = 0, m_counter_initial_max = 0;
  int n_counter_max = 0, n_counter_high_low_max = 0;
  int vco_post_scale_counter_max = 0;
  int output_counter_max = 0, output_counter_high_low_max = 0, output_counter_initial_max = 0;
  int m_counter_phase_tap_max = 0, m_counter_phase_tap_resolution = 0;
  int output_counter_phase_tap_max = 0, output_counter_phase_tap_resolution = 0;
  int time_delay_max = 0, time_delay_resolution = 0;
  int ss_counter_max = 0;
  int valid_lock_multiplier = 0, invalid_lock_multiplier = 0;
  int gate_lock_counter_min = 0, gate_lock_counter_max = 0;
  int switch_over_counter_min = 0, switch_over_counter_max = 0;
  int m_counter_times_vco_post_scale_counter_preferred_min = 0;
  bool prefer_post_scale_counter_to_be_engaged = false;
  // The legal values, and the values by bit setting (from setting 0).
  int charge_pump_current_default = 0;
  std::vector<int> charge_pump_current_values, charge_pump_current_bit_values;
  int loop_filter_resistor_default = 0;
  std::vector<int> loop_filter_resistor_values, loop_filter_resistor_bit_values;
  int loop_filter_capacitor_default = 0;
  std::vector<int> loop_filter_capacitor_values, loop_filter_capacitor_bit_values;
  int loop_filter_fixed_capacitor = 0;
  // The static phase error model; the largest double is no value.
  double spe_ratio_constant_x = DBL_MAX;
  double spe_push_out_constant_a = 0, spe_push_out_constant_b = 0, spe_push_out_constant_c = 0;
  double spe_pull_in_constant_d = 0, spe_pull_in_constant_e = 0, spe_pull_in_constant_f = 0;
  double spe_lock_fail_ratio_constant = DBL_MAX;
  double ss_bandwidth = 0, ss_down_spread_min = 0, ss_down_spread_max = 0;
  int ss_charge_pump_current = 0;
  int feedback_duty_cycle_min = 0, feedback_duty_cycle_max = 0;
  int bandwidth_pfd_min_frequency_multiplier = 0;
  // Whether a PFD frequency below the multiplier times the bandwidth is warned about.
  bool is_pfd_bandwidth_rule_applied = false;
  // Bandwidths in Hz; the tolerance is relative.
  double bandwidth_low = 0, bandwidth_medium = 0, bandwidth_high = 0, bandwidth_relative_tolerance = 0;
  // The loop bandwidth the calculator reports for every PLL it works out, in Hz.
  double nominal_bandwidth = 0;
  bool is_pfd_bandwidth_rule_an_error = false;
  bool use_bandwidth_settings_table = false;
  int bandwidth_settings_table_size = 0;
  // Entries by loop divider, 0 to bandwidth_settings_table_size - 1.
  std::vector<std::vector<PLLC_PLL_BANDWIDTH_SETTING>> bandwidth_settings_table;
  // The real bandwidth is given as a period range rather than as one value.
  bool is_bandwidth_given_as_range = false;
  double phase_absolute_tolerance = 0;  // degrees
  bool has_output_counter_cascade = false;
  // The legal M, N and VCO post-scale values; an empty list leaves the range in force.
  std::vector<int> legal_m_values, legal_n_values, legal_vco_post_scale_values;
  int default_lock_window = 0, default_lock_high = 0, default_lock_low = 0;
  std::vector<int> dpa_divider_values;
  std::vector<PLLC_PLL_RECONFIG_INFO> reconfig_infos;

  // Null when the description has no layout of the type.
  PLLC_PLL_RECONFIG_INFO const* find_reconfig_info(PLL_RECONFIG_TYPE_ENUM type) const;
};

// The VCO's periods (ps) and gain by post-scale value; a post-scale value without
// timing reads PLLC_UNSET_PERIOD and a gain of 0.
class PLLC_PLL_TIMING_INFO {
 public:
  struct ENTRY {
    int post_scale = 0;
    int vco_min_period = 0, vco_max_period = 0, vco_center_period = 0;
    double vco_gain = 0;
    int ss_vco_max_period = 0;
  };
  void add(ENTRY const& entry) { m_entries.push_back(entry); }
  int get_vco_min_period(int post_scale) const;
  int get_vco_max_period(int post_scale) const;
  int get_vco_center_period(int post_scale) const;
  double get_vco_gain(int post_scale) const;
  int get_ss_vco_max_period(int post_scale) const;

 private:
  ENTRY const* find(int post_scale) const;
  std::vector<ENTRY> m_entries;
};

// What a query is answered with: the description (owned by the manager that
// answered), the VCO timing and the period limits in ps.
class PLLC_PLL_INFO {
 public:
  PLLC_PLL_BASIC_INFO* get_basic_info() const { return m_basic_info; }
  void set_basic_info(PLLC_PLL_BASIC_INFO* basic_info) { m_basic_info = basic_info; }
  PLLC_PLL_TIMING_INFO& timing_info() { return m_timing_info; }
  PLLC_PLL_TIMING_INFO const& timing_info() const { return m_timing_info; }

  // The description's values; 0 and false without a description.
  int get_number_of_output_counters() const;
  bool get_use_bandwidth_settings_table() const;
  // The table is in use and holds a list for each loop divider below its size.
  bool is_bandwidth_settings_table_valid() const;

  int input_min_period = PLLC_UNSET_PERIOD, input_max_period = PLLC_UNSET_PERIOD;
  int output_min_period = PLLC_UNSET_PERIOD, output_max_period = PLLC_UNSET_PERIOD;
  int external_output_min_period = PLLC_UNSET_PERIOD, external_output_max_period = PLLC_UNSET_PERIOD;
  int pfd_min_period = PLLC_UNSET_PERIOD, pfd_max_period = PLLC_UNSET_PERIOD;
  int ss_spread_min_period = PLLC_UNSET_PERIOD, ss_spread_max_period = PLLC_UNSET_PERIOD;
  // Overrides the description's spe_ratio_constant_x unless it is the largest double.
  double spe_ratio_constant_x = DBL_MAX;

 private:
  PLLC_PLL_BASIC_INFO* m_basic_info = nullptr;
  PLLC_PLL_TIMING_INFO m_timing_info;
};
