#pragma once
// A PLL atom's settings as two records: the internal parameters (the counters and
// loop settings the PLL is built with) and the external ones (the clocks it makes,
// as the user sees them). Each is a block of scalar fields followed by tables; copies
// take the block as it is and each table element by element.
//
// Both records also answer reads by member id (cga_object_members.def): an integer
// member, the size of an integer-vector member and one element of it, each false for
// an id the record does not hold or an index outside the vector.
#include <algorithm>
#include <array>
#include <compare>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_pll_enums.h"
#include "cga/cga_interface.h"
#include "cga/cga_object_members.h"

// An output clock of a PLL: its output port type and index.
struct CDB_PLL_CLOCK_KEY {
  DB_OUTPUT_PORT_TYPE port_type;
  unsigned short index;
  friend auto operator<=>(CDB_PLL_CLOCK_KEY const&, CDB_PLL_CLOCK_KEY const&) = default;
};

// Values by output clock, kept in key order so that position i is the i-th clock of
// the member-id reads.
template <class VALUE>
class CDB_PLL_CLOCK_TABLE {
 public:
  using ENTRY = std::pair<CDB_PLL_CLOCK_KEY, VALUE>;

  // Null for a clock without a value.
  VALUE const* find(CDB_PLL_CLOCK_KEY key) const {
    auto const at = position(key);
    return at != m_entries.end() && at->first == key ? &at->second : nullptr;
  }
  // The clock's value, made with VALUE's defaults when it has none.
  VALUE& operator[](CDB_PLL_CLOCK_KEY key) {
    auto const at = position(key);
    if (at != m_entries.end() && at->first == key) return m_entries[at - m_entries.begin()].second;
    return m_entries.insert(at, ENTRY{key, VALUE{}})->second;
  }
  void erase(CDB_PLL_CLOCK_KEY key) {
    auto const at = position(key);
    if (at != m_entries.end() && at->first == key) m_entries.erase(at);
  }
  std::vector<ENTRY> const& entries() const { return m_entries; }
  friend bool operator==(CDB_PLL_CLOCK_TABLE const&, CDB_PLL_CLOCK_TABLE const&) = default;

 private:
  typename std::vector<ENTRY>::const_iterator position(CDB_PLL_CLOCK_KEY key) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](ENTRY const& entry, CDB_PLL_CLOCK_KEY k) { return entry.first < k; });
  }
  std::vector<ENTRY> m_entries;
};

// The internal record is also the parameter store's object type 1: a PLL type's object
// parameter 0 ("internal_parameters") holds the real record of its atoms. Design files
// do not keep it.
class CDB_ATOM_PLL_INTERNAL_PARAMETERS : public CGA_OBJECT {
 public:
  static constexpr int TYPE = CGA_OBJTYPE_PLL_INTERNAL_PARAMETERS;
  struct COUNTER {
    bool is_used = false;
    int mode = 0;
    int high = 0;
    int low = 0;
    int initial = 0;
    int ph = 0;
    int time_delay = 0;
    bool use_casc_in = false;
    int test_source = 0;
  };
  struct SCALARS {
    int m = 0, n = 0, m2 = 0, n2 = 0, ss = 0, m_initial = 0, vco_post_scale = 0;
    int charge_pump_current = 0, loop_filter_r = 0, loop_filter_c = 0;
    // The lock window in unit intervals and the lock counts; -1 is not set.
    int lock_window_ui = -1, lock_high = -1, lock_low = -1;
    int dpa_divider = 0;
    std::array<COUNTER, CDB_PLL_COUNTER_TYPE_END> counters{};
  };

  CDB_ATOM_PLL_INTERNAL_PARAMETERS() = default;
  virtual ~CDB_ATOM_PLL_INTERNAL_PARAMETERS() = default;
  CDB_ATOM_PLL_INTERNAL_PARAMETERS(CDB_ATOM_PLL_INTERNAL_PARAMETERS const&) = default;
  CDB_ATOM_PLL_INTERNAL_PARAMETERS& operator=(CDB_ATOM_PLL_INTERNAL_PARAMETERS const&) = default;

  int get_object_type() const override { return TYPE; }
  std::unique_ptr<CGA_OBJECT> clone() const override { return std::make_unique<CDB_ATOM_PLL_INTERNAL_PARAMETERS>(*this); }
  bool assign(CGA_OBJECT const& other) override {
    auto const* record = dynamic_cast<CDB_ATOM_PLL_INTERNAL_PARAMETERS const*>(&other);
    if (record) *this = *record;
    return record != nullptr;
  }

  SCALARS& scalars() { return m_scalars; }
  SCALARS const& scalars() const { return m_scalars; }
  int get_m() const { return m_scalars.m; }
  int get_n() const { return m_scalars.n; }
  int get_m2() const { return m_scalars.m2; }
  int get_n2() const { return m_scalars.n2; }
  int get_ss() const { return m_scalars.ss; }
  int get_m_initial() const { return m_scalars.m_initial; }
  int get_vco_post_scale() const { return m_scalars.vco_post_scale; }
  int get_charge_pump_current() const { return m_scalars.charge_pump_current; }
  int get_loop_filter_r() const { return m_scalars.loop_filter_r; }
  int get_loop_filter_c() const { return m_scalars.loop_filter_c; }
  int get_lock_window_ui() const { return m_scalars.lock_window_ui; }
  int get_lock_high() const { return m_scalars.lock_high; }
  int get_lock_low() const { return m_scalars.lock_low; }
  int get_dpa_divider() const { return m_scalars.dpa_divider; }

  // A counter's settings; a value outside the counters is an internal error.
  COUNTER const& get_counter(CDB_PLL_COUNTER_TYPE_ENUM counter) const;
  COUNTER& counter(CDB_PLL_COUNTER_TYPE_ENUM counter);
  bool get_counter_is_used(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).is_used; }
  int get_counter_mode(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).mode; }
  int get_counter_high(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).high; }
  int get_counter_low(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).low; }
  int get_counter_initial(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).initial; }
  int get_counter_ph(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).ph; }
  int get_counter_time_delay(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).time_delay; }
  bool get_counter_use_casc_in(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).use_casc_in; }
  int get_counter_test_source(CDB_PLL_COUNTER_TYPE_ENUM c) const { return get_counter(c).test_source; }

  // The counter that drives an output clock, CDB_PLL_COUNTER_TYPE_INVALID for none;
  // setting CDB_PLL_COUNTER_TYPE_INVALID takes the clock's counter away.
  CDB_PLL_COUNTER_TYPE_ENUM get_clk_counter(DB_OUTPUT_PORT_TYPE port_type, unsigned short index) const;
  void set_clk_counter(DB_OUTPUT_PORT_TYPE port_type, unsigned short index, CDB_PLL_COUNTER_TYPE_ENUM counter);
  CDB_PLL_CLOCK_TABLE<CDB_PLL_COUNTER_TYPE_ENUM> const& clk_counters() const { return m_clk_counters; }
  // The cascaded taps' counters, in tap order.
  std::vector<int>& cascade_counters() { return m_cascade_counters; }
  std::vector<int> const& cascade_counters() const { return m_cascade_counters; }

  bool get_int_data(CGA_OBJECT_INT_DATA_ENUM id, int* value) const override;
  bool size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM id, int* size) const override;
  bool get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) const override;

 private:
  SCALARS m_scalars;
  CDB_PLL_CLOCK_TABLE<CDB_PLL_COUNTER_TYPE_ENUM> m_clk_counters;
  std::vector<int> m_cascade_counters;
};

class CDB_ATOM_PLL_EXTERNAL_PARAMETERS {
 public:
  // A loop figure the user may ask for (the phase margin in degrees, the jitter peak in
  // dB): its value when specified and its range when that is specified.
  struct LOOP_FIGURE {
    double value = 0, range_low = 0, range_high = 0;
    bool specified = false, range_specified = false;
    friend bool operator==(LOOP_FIGURE const&, LOOP_FIGURE const&) = default;
  };
  struct SCALARS {
    CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type = CDB_PLL_BANDWIDTH_LOW;
    // Periods in ps.
    int bandwidth = 0, bandwidth_range_low = 0, bandwidth_range_high = 0;
    // Frequencies in Hz.
    double f_bandwidth = 0, f_pole = 0, f_zero = 0, f_bandwidth_range_high = 0;
    bool bandwidth_range_specified = false;
    LOOP_FIGURE phase_margin, jitter_peak;
    int spread_spectrum = 0;
    int spread_period = 0;  // ps
    // Percentages as the user wrote them, such as "0.50 %".
    std::string up_spread, down_spread;
    int vco_multiply_by = 0, vco_divide_by = 0;
    CDB_PLL_VCO_FREQUENCY_CONTROL_ENUM vco_frequency_control = CDB_PLL_VCO_FREQUENCY_CONTROL_AUTO;
    int vco_phase_shift_step = 0;  // ps
    int dpa_multiply_by = 0, dpa_divide_by = 0;
  };
  // One output clock: multiplication, division, phase shift (ps), duty cycle
  // (percent), time delay (ps), and whether it uses the even-counter mode and value.
  struct OUTPUT_CLOCK {
    int multiply_by = 0, divide_by = 0, phase_shift = 0, duty_cycle = 50, time_delay = 0;
    bool use_even_counter_mode = false, use_even_counter_value = false;
    friend bool operator==(OUTPUT_CLOCK const&, OUTPUT_CLOCK const&) = default;
  };

  CDB_ATOM_PLL_EXTERNAL_PARAMETERS() = default;
  virtual ~CDB_ATOM_PLL_EXTERNAL_PARAMETERS() = default;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS(CDB_ATOM_PLL_EXTERNAL_PARAMETERS const&) = default;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS& operator=(CDB_ATOM_PLL_EXTERNAL_PARAMETERS const&) = default;

  SCALARS& scalars() { return m_scalars; }
  SCALARS const& scalars() const { return m_scalars; }
  CDB_PLL_BANDWIDTH_TYPE_ENUM get_bandwidth_type() const { return m_scalars.bandwidth_type; }
  int get_bandwidth() const { return m_scalars.bandwidth; }
  int get_bandwidth_range_low() const { return m_scalars.bandwidth_range_low; }
  int get_bandwidth_range_high() const { return m_scalars.bandwidth_range_high; }
  double get_f_bandwidth() const { return m_scalars.f_bandwidth; }
  double get_f_pole() const { return m_scalars.f_pole; }
  double get_f_zero() const { return m_scalars.f_zero; }
  bool is_bandwidth_range_specified() const { return m_scalars.bandwidth_range_specified; }
  double get_f_bandwidth_range_high() const { return m_scalars.f_bandwidth_range_high; }
  LOOP_FIGURE const& get_phase_margin() const { return m_scalars.phase_margin; }
  LOOP_FIGURE const& get_jitter_peak() const { return m_scalars.jitter_peak; }
  int get_spread_period() const { return m_scalars.spread_period; }
  std::string const& get_up_spread() const { return m_scalars.up_spread; }
  std::string const& get_down_spread() const { return m_scalars.down_spread; }
  int get_vco_multiply_by() const { return m_scalars.vco_multiply_by; }
  int get_vco_divide_by() const { return m_scalars.vco_divide_by; }
  CDB_PLL_VCO_FREQUENCY_CONTROL_ENUM get_vco_frequency_control() const { return m_scalars.vco_frequency_control; }
  int get_vco_phase_shift_step() const { return m_scalars.vco_phase_shift_step; }
  int get_dpa_multiply_by() const { return m_scalars.dpa_multiply_by; }
  int get_dpa_divide_by() const { return m_scalars.dpa_divide_by; }

  // Input clock periods in ps, by input index.
  std::vector<int>& input_periods() { return m_input_periods; }
  std::vector<int> const& input_periods() const { return m_input_periods; }

  // An output clock's settings: a clock never set reads OUTPUT_CLOCK's defaults.
  OUTPUT_CLOCK const& get_clock(DB_OUTPUT_PORT_TYPE port_type, unsigned short index) const;
  OUTPUT_CLOCK& clock(DB_OUTPUT_PORT_TYPE port_type, unsigned short index) { return m_clocks[{port_type, index}]; }
  CDB_PLL_CLOCK_TABLE<OUTPUT_CLOCK> const& clocks() const { return m_clocks; }
  // get_clk_<field>(port type, index) and set_clk_<field>(port type, index, value).
#define CDB_PLL_CLOCK_FIELD(type, field)                                                                             \
  type get_clk_##field(DB_OUTPUT_PORT_TYPE port_type, unsigned short index) const {                                 \
    return get_clock(port_type, index).field;                                                                       \
  }                                                                                                                 \
  void set_clk_##field(DB_OUTPUT_PORT_TYPE port_type, unsigned short index, type value) { clock(port_type, index).field = value; }
  CDB_PLL_CLOCK_FIELD(int, multiply_by)
  CDB_PLL_CLOCK_FIELD(int, divide_by)
  CDB_PLL_CLOCK_FIELD(int, phase_shift)
  CDB_PLL_CLOCK_FIELD(int, duty_cycle)
  CDB_PLL_CLOCK_FIELD(int, time_delay)
  CDB_PLL_CLOCK_FIELD(bool, use_even_counter_mode)
  CDB_PLL_CLOCK_FIELD(bool, use_even_counter_value)
#undef CDB_PLL_CLOCK_FIELD

  bool get_int_data(CGA_OBJECT_INT_DATA_ENUM id, int* value) const;
  bool size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM id, int* size) const;
  bool get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) const;

 private:
  SCALARS m_scalars;
  std::vector<int> m_input_periods;
  CDB_PLL_CLOCK_TABLE<OUTPUT_CLOCK> m_clocks;
};
