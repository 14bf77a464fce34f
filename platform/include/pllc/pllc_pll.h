#pragma once
// The PLL calculator's two views of a PLL. The internal view (PLLC_PLL) holds the
// counters and loop settings, one tap record per used counter: the user taps (the
// output clocks, in order) and after them the taps that only cascade into others.
// The external view (PLLC_PLL_PROP) holds what the user sees: input periods,
// bandwidth, spread spectrum and per output clock multiplication, division, phase,
// duty cycle and delay. synthesize works the internal view out of an external one;
// set_properties_from_internals the other way round.
#include <string>
#include <vector>

#include "cdb/cdb_pll_enums.h"
#include "mio/mio_file.h"
#include "pllc/pllc_pll_info.h"
#include "pllc/pllc_pll_query.h"

inline constexpr int PLLC_ILLEGAL_TAP = -1;
// The path library's file type of a memory-initialisation text file: the one type
// the scan-chain writers write.
inline constexpr int PLLC_MIF_FILE_TYPE = 40;

class PLLC_PLL_PROP;

class PLLC_PLL {
 public:
  enum ERROR_TYPE : int {
    ERROR_NONE = 0,
    ERROR_RATIO_NOT_MET = 1,  // no M, N, post-scale and counts give the clocks asked for
    ERROR_DELAY_NOT_MET = 5,  // a delay beyond the device's delay chains
  };
  struct TAP {
    int time_delay = 0;
    int output_port_index = 0;
    int high = 1, low = 0;
    bool odd = false, bypass = true;
    int initial = 1, phase_tap = 0;
    int cascade_source = PLLC_ILLEGAL_TAP;  // the tap that cascades into this one
    int count = 1;                          // set_output_counts_from_high_low
  };

  // Room for `output_counters` taps (at least the user taps), of which the first
  // `user_taps` are in use.
  PLLC_PLL(int user_taps, int output_counters);
  virtual ~PLLC_PLL() = default;

  // Each tap's count: high + low, 1 when bypassed.
  void set_output_counts_from_high_low();

  // Chooses M, N, post-scale and the taps' counts, phases and duty cycles for the
  // external view's clocks within the description the manager gave this view
  // (init_pll), and the loop settings from its defaults. False with the error type
  // set when it cannot; the view is then left as it was.
  bool synthesize(PLLC_PLL_PROP const* prop, CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type);
  ERROR_TYPE get_error_type() const { return m_error_type; }
  // The text of the error type of the last synthesis.
  char const* get_error_string() const;

  // Fills the file object with the scan chain's initial state, one bit a word, laid
  // out by the description's first reconfiguration layout; named base + ".mif" (the
  // query, when given, names the PLL in the header). False for another file type or
  // a description without reconfiguration.
  bool create_scan_chain_mif_file(MIO_FILE* file, std::string const& base, int file_type,
                                  PLLC_PLL_QUERY const* query, bool with_field_comments) const;
  // Writes that file; false when it cannot be made or written.
  bool generate_scan_chain_mif_file(std::string const& base, int file_type, PLLC_PLL_QUERY const& query,
                                    bool with_field_comments) const;

  int m_m = 1, m_n = 1, m_m2 = 0, m_n2 = 0, m_m_initial = 1, m_ss = 0, m_vco_post_scale = 1;
  int m_n_time_delay = 0, m_m_time_delay = 0, m_m_phase_tap = 0;
  double m_charge_pump_current = 0, m_loop_filter_r = 0, m_loop_filter_c = 0;
  int m_lock_window_ui = 0, m_lock_high = 0, m_lock_low = 0;
  int m_dpa_divider = 0;
  int m_feedback_tap = PLLC_ILLEGAL_TAP;
  int m_iq_compensation_path = 0;
  bool m_dump = false;
  // Set by the caller from an instance setting of the PLL; kept, not read here.
  bool m_instance_setting_flag = false;
  int m_user_taps_count;
  int m_taps_count;
  std::vector<TAP> m_taps;
  // What the manager answered for the view's query (init_pll).
  PLLC_PLL_INFO m_info;

 private:
  ERROR_TYPE m_error_type = ERROR_NONE;
};

class PLLC_PLL_PROP {
 public:
  struct TAP {
    int time_delay = 0;
    int multiply_by = 1, divide_by = 1;
    double phase_degrees = 0;
    int duty_cycle = 50;
    bool has_serial_clock = false;
    double serial_clock_degrees = 0;
    bool use_even_counter_mode = false, use_even_counter_value = false;
  };

  explicit PLLC_PLL_PROP(int taps);
  virtual ~PLLC_PLL_PROP() = default;

  // Per user tap: multiply-by M and divide-by N times the counts of its cascade chain
  // (reduced), phase from the phase taps and initial counts, duty cycle from high and
  // low; the lock periods the PFD limits allow around the input period, the VCO
  // settings and the description's bandwidth. A view without description leaves the
  // lock periods and bandwidth alone.
  void set_properties_from_internals(PLLC_PLL const* pll);

  int m_bandwidth_type = CDB_PLL_BANDWIDTH_AUTO;
  int m_primary_input_period = 0, m_secondary_input_period = 0;  // ps
  int m_spread_period = 0;
  int m_feedback_tap = PLLC_ILLEGAL_TAP;
  int m_iq_compensation_path = 0;
  int m_min_lock_period = 0, m_max_lock_period = 0;
  int m_taps_count;
  int m_dpa_multiply_by = 0, m_dpa_divide_by = 0;
  int m_vco_frequency_control = 0;
  int m_vco_phase_shift_step = 0;  // ps
  int m_vco_multiply_by = 0, m_vco_divide_by = 0;
  double m_up_spread = 0, m_down_spread = 0;  // fractions
  double m_bandwidth = 0, m_bandwidth_range_high = 0, m_bandwidth_range_low = 0;
  double m_zero_frequency = 0, m_pole_frequency = 0;
  double m_phase_margin = 0, m_phase_margin_range_high = 0, m_phase_margin_range_low = 0;
  double m_jitter_peak = 0, m_jitter_peak_range_high = 0, m_jitter_peak_range_low = 0;
  bool m_is_using_reconfig = false;
  std::vector<TAP> m_taps;
};
