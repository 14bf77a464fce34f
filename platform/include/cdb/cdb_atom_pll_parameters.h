#pragma once
// A PLL atom's settings as two records: the internal parameters (the counters and
// loop settings the PLL is built with) and the external ones (the clocks it makes,
// as the user sees them). Each is a block of scalar fields followed by vectors;
// copies take the block as it is and each vector element by element.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cga/cga_interface.h"

// The PLL's counters: 0 to 19 and 22 to 24 are output counters, 20 the loop
// counter M, 21 the input counter N.
enum CDB_PLL_COUNTER_TYPE_ENUM : int { CDB_PLL_COUNTER_M = 20, CDB_PLL_COUNTER_N = 21, CDB_PLL_COUNTER_MAX = 25 };

// 0 low, 1 medium, 2 high, 4 a numeric bandwidth.
enum CDB_PLL_BANDWIDTH_TYPE_ENUM : int {
  CDB_PLL_BANDWIDTH_LOW = 0,
  CDB_PLL_BANDWIDTH_MEDIUM = 1,
  CDB_PLL_BANDWIDTH_HIGH = 2,
  CDB_PLL_BANDWIDTH_NUMERIC = 4,
};

// The internal record is also the parameter store's object type 1: a PLL type's object
// parameter 0 ("internal_parameters") holds the real record of its atoms. Design files
// do not keep it.
class CDB_ATOM_PLL_INTERNAL_PARAMETERS : public CGA_OBJECT {
 public:
  static constexpr int TYPE = 1;
  struct COUNTER {
    bool is_used = false;
    int mode = 0;
    int high = 0;
    int low = 0;
    int initial = 0;
    int ph = 0;
    int time_delay = 0;
    bool use_casc_in = false;
  };
  struct SCALARS {
    int m = 0, n = 0, m2 = 0, n2 = 0, ss = 0, m_initial = 0, vco_post_scale = 0;
    int charge_pump_current = 0, loop_filter_r = 0, loop_filter_c = 0;
    std::array<COUNTER, CDB_PLL_COUNTER_MAX> counters{};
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
  COUNTER const& get_counter(CDB_PLL_COUNTER_TYPE_ENUM counter) const { return m_scalars.counters.at(counter); }
  COUNTER& counter(CDB_PLL_COUNTER_TYPE_ENUM counter) { return m_scalars.counters.at(counter); }

  // Per output clock: the counter it uses, by output index.
  std::vector<int>& clk_counters() { return m_clk_counters; }
  std::vector<int> const& clk_counters() const { return m_clk_counters; }
  // The cascaded taps' counters, in tap order.
  std::vector<int>& cascade_counters() { return m_cascade_counters; }
  std::vector<int> const& cascade_counters() const { return m_cascade_counters; }

 private:
  SCALARS m_scalars;
  std::vector<int> m_clk_counters;
  std::vector<int> m_cascade_counters;
};

class CDB_ATOM_PLL_EXTERNAL_PARAMETERS {
 public:
  struct SCALARS {
    CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type = CDB_PLL_BANDWIDTH_LOW;
    // Periods in ps.
    int bandwidth = 0, bandwidth_range_low = 0, bandwidth_range_high = 0;
    double f_bandwidth = 0;  // Hz
    int spread_spectrum = 0;
  };
  // One output clock: multiplication, division, phase (ps), duty cycle (percent),
  // delay (ps), and whether it uses the even-counter mode.
  struct OUTPUT_CLOCK {
    int mult = 0, div = 0, phase = 0, duty_cycle = 50, delay = 0;
    bool even_counter_mode = false;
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

  // Input clock periods in ps, by input index.
  std::vector<int>& input_periods() { return m_input_periods; }
  std::vector<int> const& input_periods() const { return m_input_periods; }
  std::vector<OUTPUT_CLOCK>& output_clocks() { return m_output_clocks; }
  std::vector<OUTPUT_CLOCK> const& output_clocks() const { return m_output_clocks; }

 private:
  SCALARS m_scalars;
  std::vector<int> m_input_periods;
  std::vector<OUTPUT_CLOCK> m_output_clocks;
};
