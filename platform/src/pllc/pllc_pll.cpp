/*
 * Works out PLL counter settings from the requested ratios, phases, duty cycles and delays, and
 * turns settings back into such properties. PLLC_PLL::synthesize checks the delays, lets search
 * try post-scale, N and M until counts_for finds a whole count for the taps, then fills the
 * counters through split_count and phase_steps. set_properties_from_internals goes the other way,
 * reducing M, N and the cascaded counts to ratios and deriving the lock range. Limits are compared
 * as periods, not frequencies. The device's description must be in m_info before synthesize is
 * called.
 */
#include "pllc/pllc_pll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "kerr/kerr_internal_error.h"

namespace {
// The values of a list, or of the range when the list is empty.
std::vector<int> candidates(std::vector<int> const& list, int low, int high) {
  if (!list.empty()) return list;
  std::vector<int> values;
  // Starts at 1 or above, since M and N are used as divisors. A high below 1 gives no values, and
  // search then finds nothing.
  for (int v = std::max(low, 1); v <= high; ++v) values.push_back(v);
  return values;
}

// Both ends are included, and an unset end sets no limit.
bool within(std::int64_t value, int low, int high) {
  return (low == PLLC_UNSET_PERIOD || value >= low) && (high == PLLC_UNSET_PERIOD || value <= high);
}

int tap_count(PLLC_PLL::TAP const& tap) { return tap.bypass ? 1 : tap.high + tap.low; }

// The division of a tap's counter chain: its count times those cascading into it.
int chain_count(PLLC_PLL const& pll, int tap) {
  int count = 1;
  for (std::size_t steps = 0; tap != PLLC_ILLEGAL_TAP; ++steps) {
    // A chain with more steps than there are taps must loop, so the step count stops it here.
    if (!(steps < pll.m_taps.size() && tap >= 0 && static_cast<std::size_t>(tap) < pll.m_taps.size()))
      KINTERNAL_ERROR("the cascade sources of the PLL's taps stay among its taps and end");
    count *= tap_count(pll.m_taps[static_cast<std::size_t>(tap)]);
    tap = pll.m_taps[static_cast<std::size_t>(tap)].cascade_source;
  }
  return count;
}

// A counter of `count` made of high and low counts for the duty cycle (percent),
// each within the high/low maximum when there is one.
void split_count(PLLC_PLL::TAP& tap, int count, int duty_cycle, int high_low_max) {
  tap.bypass = count == 1;
  tap.odd = count % 2 == 1;
  if (tap.bypass) {
    tap.high = 1;
    tap.low = 0;
    return;
  }
  // A count of 5 at 50 percent gives 2.5, rounded to high 3 and low 2.
  int high = static_cast<int>(std::lround(count * duty_cycle / 100.0));
  high = std::clamp(high, 1, count - 1);
  // The low half is count - high, so high must also be at least count - high_low_max. With count
  // 10, maximum 6 and duty 80, high drops from 8 to 6 and low is 4. The bounds are in order only
  // for counts up to twice the maximum, which largest_count ensures.
  if (high_low_max > 0) high = std::clamp(high, count - high_low_max, high_low_max);
  tap.high = high;
  tap.low = count - high;
}

// The phase in eighths of a VCO cycle, within one output cycle of `count` VCO cycles.
int phase_steps(double degrees, int count) {
  // fmod keeps the sign, so a turn is added and the remainder taken again: -90 becomes 270.
  double const turn = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
  // At count 5, 90 degrees is 10 eighths. The last remainder brings a phase that rounds up to the
  // whole cycle back to 0.
  return static_cast<int>(std::lround(turn * count * 8 / 360.0)) % (count * 8);
}

// The counts are in tap order and hold a solution only once search has answered true.
struct SOLUTION {
  int m = 0, n = 0, post_scale = 0;
  std::vector<int> counts;
};

int largest_count(PLLC_PLL_BASIC_INFO const& d) {
  return d.output_counter_high_low_max > 0 ? 2 * d.output_counter_high_low_max : d.output_counter_max;
}

// The counts of the taps for M and N, or false when a tap's ratio needs a count the
// device cannot make.
bool counts_for(PLLC_PLL_PROP const& prop, int taps, PLLC_PLL_BASIC_INFO const& d, int m, int n,
                std::vector<int>& counts) {
  counts.clear();
  for (int t = 0; t < taps; ++t) {
    PLLC_PLL_PROP::TAP const& tap = prop.m_taps[static_cast<std::size_t>(t)];
    if (tap.multiply_by < 1 || tap.divide_by < 1) return false;
    // A tap's ratio is M / (N * count), so the count is M * divide_by / (N * multiply_by) and must
    // come out whole. For a ratio of 3/2 with N 1, M 12 gives 24 / 3 = 8, while M 10 gives 20 / 3
    // and is refused.
    std::int64_t const numerator = std::int64_t{m} * tap.divide_by;
    std::int64_t const denominator = std::int64_t{n} * tap.multiply_by;
    if (numerator % denominator != 0 || numerator / denominator > largest_count(d)) return false;
    int const count = static_cast<int>(numerator / denominator);
    int const initial = phase_steps(tap.phase_degrees, count) / 8 + 1;
    if (d.output_counter_initial_max > 0 && initial > d.output_counter_initial_max) return false;
    counts.push_back(count);
  }
  return true;
}

// The first M, N and post-scale (by post-scale, then N, then M) whose PFD and VCO
// periods are within the limits and whose counts make every tap's ratio.
bool search(PLLC_PLL_PROP const& prop, int taps, PLLC_PLL_INFO const& info, SOLUTION& found) {
  PLLC_PLL_BASIC_INFO const& d = *info.get_basic_info();
  std::int64_t const input = prop.m_primary_input_period;
  if (input <= 0) return false;
  std::vector<int> const ms = candidates(d.legal_m_values, d.m_counter_min, d.m_counter_max);
  for (int k : candidates(d.legal_vco_post_scale_values, 1, d.vco_post_scale_counter_max)) {
    int const vco_min = info.timing_info().get_vco_min_period(k);
    int const vco_max = info.timing_info().get_vco_max_period(k);
    // Unlike an unset PFD limit, an unset VCO limit rules the post-scale out.
    if (vco_min == PLLC_UNSET_PERIOD || vco_max == PLLC_UNSET_PERIOD) continue;
    for (int n : candidates(d.legal_n_values, 1, d.n_counter_max)) {
      if (!within(input * n, info.pfd_min_period, info.pfd_max_period)) continue;
      for (int m : ms) {
        // An input period of 10000 with N 1 and M 12 gives 833.3, kept as a double so that the
        // limits are compared without rounding.
        double const vco = static_cast<double>(input * n) / m;
        if (vco < vco_min || vco > vco_max || !counts_for(prop, taps, d, m, n, found.counts)) continue;
        found.m = m;
        found.n = n;
        found.post_scale = k;
        return true;
      }
    }
  }
  return false;
}

// The list is read by position: its first current serves low bandwidth and its last serves high.
double charge_pump_for(PLLC_PLL_BASIC_INFO const& d, CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type) {
  if (d.charge_pump_current_values.empty()) return d.charge_pump_current_default;
  if (bandwidth_type == CDB_PLL_BANDWIDTH_LOW) return d.charge_pump_current_values.front();
  if (bandwidth_type == CDB_PLL_BANDWIDTH_HIGH) return d.charge_pump_current_values.back();
  return d.charge_pump_current_default;
}
}  // namespace

// m_taps has room for the larger of the two counts, so a user tap's index is valid in it.
PLLC_PLL::PLLC_PLL(int user_taps, int output_counters)
    : m_user_taps_count(user_taps),
      m_taps_count(user_taps),
      m_taps(static_cast<std::size_t>(std::max({user_taps, output_counters, 0}))) {}

void PLLC_PLL::set_output_counts_from_high_low() {
  for (int t = 0; t < m_taps_count && static_cast<std::size_t>(t) < m_taps.size(); ++t)
    m_taps[static_cast<std::size_t>(t)].count = tap_count(m_taps[static_cast<std::size_t>(t)]);
}

// Both refusals come before any counter is written, so a call that returns false changes only
// m_error_type.
bool PLLC_PLL::synthesize(PLLC_PLL_PROP const* prop, CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type) {
  if (!(prop != nullptr)) KINTERNAL_ERROR("pll_prop != 0");
  if (!(m_info.get_basic_info() != nullptr)) KINTERNAL_ERROR("PLL_MANAGER::init_pll() gave the view its description");
  PLLC_PLL_BASIC_INFO const& d = *m_info.get_basic_info();
  int const taps = std::min({prop->m_taps_count, m_user_taps_count, static_cast<int>(prop->m_taps.size())});
  for (int t = 0; t < taps; ++t) {
    int const delay = prop->m_taps[static_cast<std::size_t>(t)].time_delay;
    if (delay < 0 || delay > d.time_delay_max) {
      m_error_type = ERROR_DELAY_NOT_MET;
      return false;
    }
  }
  SOLUTION found;
  if (!search(*prop, taps, m_info, found)) {
    m_error_type = ERROR_RATIO_NOT_MET;
    return false;
  }
  m_error_type = ERROR_NONE;
  m_m = found.m;
  m_n = found.n;
  m_vco_post_scale = found.post_scale;
  // This is the zero point that set_properties_from_internals subtracts from each tap's initial
  // and phase_tap.
  m_m_initial = 1;
  m_m_phase_tap = 0;
  m_charge_pump_current = charge_pump_for(d, bandwidth_type);
  m_loop_filter_r = d.loop_filter_resistor_default;
  m_loop_filter_c = d.loop_filter_capacitor_default;
  for (int t = 0; t < taps; ++t) {
    PLLC_PLL_PROP::TAP const& asked = prop->m_taps[static_cast<std::size_t>(t)];
    TAP& tap = m_taps[static_cast<std::size_t>(t)];
    int const count = found.counts[static_cast<std::size_t>(t)];
    split_count(tap, count, asked.duty_cycle, d.output_counter_high_low_max);
    int const steps = phase_steps(asked.phase_degrees, count);
    // Whole VCO cycles go into the initial count, which starts at 1, and the rest into the phase
    // tap: 10 eighths give initial 2 and phase tap 2.
    tap.initial = steps / 8 + 1;
    tap.phase_tap = steps % 8;
    tap.time_delay = asked.time_delay;
    // The tap's own counter holds its whole count, so an earlier cascade is cut; chain_count would
    // multiply it in again.
    tap.cascade_source = PLLC_ILLEGAL_TAP;
  }
  m_taps_count = m_user_taps_count;
  set_output_counts_from_high_low();
  return true;
}

char const* PLLC_PLL::get_error_string() const {
  switch (m_error_type) {
    case ERROR_NONE: return "No error";
    case ERROR_RATIO_NOT_MET:
      return "The requested multiplication and division cannot be met within the device's counter and VCO ranges";
    case ERROR_DELAY_NOT_MET: return "A requested time delay is beyond the device's delay chains";
  }
  return "Unknown error";
}

PLLC_PLL_PROP::PLLC_PLL_PROP(int taps) : m_taps_count(taps), m_taps(static_cast<std::size_t>(std::max(taps, 0))) {}

void PLLC_PLL_PROP::set_properties_from_internals(PLLC_PLL const* pll) {
  if (!(pll != nullptr)) KINTERNAL_ERROR("pll != 0");
  int const taps = std::min({m_taps_count, pll->m_user_taps_count, static_cast<int>(m_taps.size())});
  for (int t = 0; t < taps; ++t) {
    PLLC_PLL::TAP const& source = pll->m_taps[static_cast<std::size_t>(t)];
    TAP& tap = m_taps[static_cast<std::size_t>(t)];
    int const modulo = chain_count(*pll, t);
    int const divide_by = pll->m_n * modulo;
    // The gcd is 0 only when both numbers are 0. M 12 over N 1 and modulo 8 reduces by 4 to 3/2.
    int const common = std::gcd(pll->m_m, divide_by);
    tap.multiply_by = common ? pll->m_m / common : pll->m_m;
    tap.divide_by = common ? divide_by / common : divide_by;
    int const fine = source.phase_tap - pll->m_m_phase_tap;
    int const coarse = source.initial - pll->m_m_initial;
    // Initial 2 and phase tap 2 at count 5 give (90 + 360) / 5 = 90 degrees.
    tap.phase_degrees = (fine * 45.0 + coarse * 360.0) / modulo;
    // This is the duty cycle the counts make, cut to a whole percent: high 3 and low 2 read 60
    // even where 50 was asked.
    tap.duty_cycle = source.bypass || source.high + source.low <= 0 ? 50 : 100 * source.high / (source.high + source.low);
    tap.time_delay = source.time_delay;
  }
  int const common = std::gcd(pll->m_m, pll->m_n);
  m_vco_multiply_by = common ? pll->m_m / common : pll->m_m;
  m_vco_divide_by = common ? pll->m_n / common : pll->m_n;
  if (m_primary_input_period > 0 && pll->m_m > 0)
    m_vco_phase_shift_step = static_cast<int>(std::lround(static_cast<double>(m_primary_input_period) * pll->m_n /
                                                          (pll->m_m * 8.0)));
  m_feedback_tap = pll->m_feedback_tap;
  m_iq_compensation_path = pll->m_iq_compensation_path;
  PLLC_PLL_BASIC_INFO const* d = pll->m_info.get_basic_info();
  // Without these values the lock range and bandwidth keep what they held; N is a divisor below.
  if (d == nullptr || m_primary_input_period <= 0 || pll->m_n < 1) return;
  PLLC_PLL_INFO const& info = pll->m_info;
  // The input periods at which the PFD stays within its limits, and the input's own.
  int low = info.pfd_min_period == PLLC_UNSET_PERIOD ? m_primary_input_period
                                                     : (info.pfd_min_period + pll->m_n - 1) / pll->m_n;
  // The lower limit is rounded up and the upper down, so a whole input period between them, times
  // N, stays within the PFD limits: with N 3, 5000 gives 1667 and 20000 gives 6666.
  int high = info.pfd_max_period == PLLC_UNSET_PERIOD ? m_primary_input_period : info.pfd_max_period / pll->m_n;
  if (info.input_min_period != PLLC_UNSET_PERIOD) low = std::max(low, info.input_min_period);
  if (info.input_max_period != PLLC_UNSET_PERIOD) high = std::min(high, info.input_max_period);
  m_min_lock_period = low;
  m_max_lock_period = high;
  m_bandwidth = d->nominal_bandwidth;
}
