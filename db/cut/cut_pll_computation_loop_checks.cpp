// Checks of a PLL's loop (bandwidth settings table, static phase error) and of what was
// achieved against what the user asked for.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "hdb/big_time.h"
#include "hdb/hdb_instance_name.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "wys/wys_info.h"

namespace {

// The PFD and VCO period bounds of a table entry match within this many ps.
constexpr int TABLE_PERIOD_TOLERANCE = 4;
// The lock circuit's output.
constexpr auto LOCK_OUTPUT_PORT = DB_OPORT_LOCKED;

std::string mhz_text(double hz) { return cut_get_formatted_str("%5.3f Mhz", hz * 0.000001); }

// The bandwidth in MHz of a bandwidth period in ps; 0 for a period not above 0.
double period_bandwidth_mhz(int period) { return period > 0 ? 1000000000000.0 / period / 1000000.0 : 0.0; }

// The argument is a period in ps, so a larger number gives a lower frequency: 1000000 ps comes out
// as 1 MHz.
std::string frequency_text(int period) {
  return BIG_TIME(period, ACF_TIME_UNIT_PS).to_string(ACF_TIME_UNIT_MHZ, 2, true);
}

// A bound below 1 leaves that side open. With both set, the tolerance widens the range at each
// end: bounds of 1000 and 2000 accept periods from 996 to 2004.
bool matches_period_bounds(int min_period, int max_period, int period) {
  return (min_period < 1 || min_period <= period + TABLE_PERIOD_TOLERANCE) &&
         (max_period < 1 || max_period >= period - TABLE_PERIOD_TOLERANCE);
}

// The loop of a PLL as the table is searched for it; a setting of 0 is not chosen yet.
struct LOOP {
  // Only the first three members use 0 for "not chosen yet". The counters and periods are compared
  // as they stand. The order matters, because get_optimal_bandwidth_table_setting fills the struct
  // by position.
  int charge_pump_current, loop_filter_r, loop_filter_c, n, post_scale, pfd_period, vco_period;
  std::vector<int> taps;

  // Wildcards come from both sides. A 0 in the loop's three settings accepts whatever the entry
  // has, while an entry's n, post scale or tap count below 1 accepts whatever the loop has. A
  // negative capacitor in the entry also fits every loop. Each used tap must equal the entry's tap
  // count, and an empty tap list passes.
  bool matches(PLLC_PLL_BANDWIDTH_SETTING const& entry) const {
    return (charge_pump_current == 0 || charge_pump_current == entry.charge_pump_current) &&
           (loop_filter_r == 0 || loop_filter_r == entry.loop_filter_r) &&
           (loop_filter_c == 0 || loop_filter_c == entry.loop_filter_c || entry.loop_filter_c < 0) &&
           (entry.n_counter < 1 || entry.n_counter == n) &&
           (entry.vco_post_scale < 1 || entry.vco_post_scale == post_scale) &&
           (entry.tap_count < 1 ||
            std::all_of(taps.begin(), taps.end(), [&](int tap) { return tap == entry.tap_count; })) &&
           matches_period_bounds(entry.pfd_min_period, entry.pfd_max_period, pfd_period) &&
           matches_period_bounds(entry.vco_min_period, entry.vco_max_period, vco_period);
  }
};

// An output term without an instance name gives an empty string, so callers can build a message
// without a null check.
std::string clock_name(CDB_ATOM_OTERM const* oterm) {
  HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
  return name ? name->get_short_hpath() : std::string();
}

}  // namespace

// Reports through warnings only; the result is true on every path. The table lookup is called with
// null outputs because just its found or not found answer is needed here.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_loop_parameters_feasibility(CDB_ATOM_NODE const* atom,
                                                                      CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                                      CUT_PLL_CONFIG const* pll_config,
                                                                      CUT_MSGR* msgr) const {
  KASSERT(ip != 0);
  KASSERT(pll_config != 0);
  CUT_MSGR* out = bandwidth_msgr(msgr);
  PLLC_PLL_BASIC_INFO const& info = pll_config->description();
  std::string const name = cut_get_pll_atom_name(atom);
  if (info.use_bandwidth_settings_table &&
      !get_optimal_bandwidth_table_setting(atom, ip, pll_config, nullptr, nullptr, nullptr))
    out->add(MSG_CUT::W::CUT_PLL_LOOP_PARAMETERS_BANDWIDTH_NOT_OPTIMAL(name), atom);
  // A loop without a charge-pump current yet has no ratio.
  if (ip->get_charge_pump_current() == 0) return true;
  // The cast keeps the fraction: a divider of 24 over a current of 10 gives 2.4, where integer
  // division would give 2. The early return above keeps the divisor from being 0.
  double const ratio = static_cast<double>(CUT_PLL_UTIL::get_loop_divider(atom, ip)) / ip->get_charge_pump_current();
  // DBL_MAX marks a limit that is not set. The value in m_info wins over the one in the
  // description, and if both are DBL_MAX the comparison below is skipped.
  double const x = pll_config->m_info.spe_ratio_constant_x != DBL_MAX ? pll_config->m_info.spe_ratio_constant_x
                                                                      : info.spe_ratio_constant_x;
  if (x != DBL_MAX && ratio > x) {
    // The device grade picks the message only; the ratio limit is the same for both.
    if (is_military_temperature_device())
      out->add(MSG_CUT::W::PLL_HIGH_COMP_VARIABILITY_FOR_MILITARY_TEMP(name), atom);
    else
      out->add(MSG_CUT::W::PLL_HAS_HIGH_COMP_VARIATION(name), atom);
  }
  // The lock circuit has its own limit, tested independently of the one above, so one PLL can get
  // both warnings. It matters only when the lock output exists and is connected.
  CDB_ATOM_OTERM const* lock = atom->get_output_term_by_type(LOCK_OUTPUT_PORT, 0);
  if (lock && cdb_is_connected(lock) && info.spe_lock_fail_ratio_constant != DBL_MAX &&
      ratio > info.spe_lock_fail_ratio_constant)
    out->add(MSG_CUT::W::PLL_HAS_HIGH_COMP_VARIATION_LOCK_CIRCUIT_FAIL(name), atom);
  return true;
}

// Fills in the loop settings that are still 0, from the first matching table entry or else from
// the device defaults. Settings already chosen are passed through unchanged. The outputs are
// written even when the result is false, so false means "no table entry fits" and not "no values".
bool CUT_PLL_COMPUTATION_UTIL_IMPL::get_optimal_bandwidth_table_setting(CDB_ATOM_NODE const* atom,
                                                                        CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                                        CUT_PLL_CONFIG const* pll_config,
                                                                        int* charge_pump_current, int* loop_filter_r,
                                                                        int* loop_filter_c) const {
  KASSERT(ip != 0);
  KASSERT(pll_config != 0);
  KASSERT(pll_config->m_info.get_use_bandwidth_settings_table());
  PLLC_PLL_BASIC_INFO const& info = pll_config->description();
  // The loop divider is the row index into the settings table, so it must be range checked before
  // use.
  int const loop_divider = CUT_PLL_UTIL::get_loop_divider(atom, ip);
  // The values follow the member order of LOOP. Dividing the input clock by n makes its period n
  // times longer, so an input period of 10000 ps with n of 2 gives a PFD period of 20000 ps. The
  // tap list starts empty.
  LOOP loop{ip->get_charge_pump_current(),
            ip->get_loop_filter_r(),
            ip->get_loop_filter_c(),
            ip->get_n(),
            ip->get_vco_post_scale(),
            cut_pll_get_primary_input_period(atom) * ip->get_n(),
            CUT_PLL_UTIL::get_nominal_vco_period(atom, CUT_PLL_UTIL::PRIMARY_INPUT_PERIOD),
            {}};
  // Must run before the search, since an empty tap list would satisfy every entry's tap count.
  get_tap_counts(atom, ip, pll_config, loop.taps);
  PLLC_PLL_BANDWIDTH_SETTING const* found = nullptr;
  // The index is checked against both the declared table size and the real length of the vector. A
  // divider outside either one leaves found null, which leads to the defaults.
  if (loop_divider >= 0 && loop_divider < info.bandwidth_settings_table_size &&
      loop_divider < static_cast<int>(info.bandwidth_settings_table.size())) {
    // The first match wins, so the order of entries within a row is their priority.
    for (PLLC_PLL_BANDWIDTH_SETTING const& entry : info.bandwidth_settings_table[loop_divider])
      if (loop.matches(entry)) {
        found = &entry;
        break;
      }
  }
  // Each setting is resolved on its own. If all three are 0 and the entry holds 20, 4 and -1, the
  // results are 20, 4 and the default capacitor. With a current of 10 already chosen, an entry can
  // match only if its current is 10 too.
  int cp = loop.charge_pump_current, r = loop.loop_filter_r, c = loop.loop_filter_c;
  if (cp == 0) cp = found ? found->charge_pump_current : info.charge_pump_current_default;
  if (r == 0) r = found ? found->loop_filter_r : info.loop_filter_resistor_default;
  // A negative capacitor in the entry means it prescribes none, so the default is used; an entry
  // value of 0 is taken as it is.
  if (c == 0) c = found && found->loop_filter_c >= 0 ? found->loop_filter_c : info.loop_filter_capacitor_default;
  // Callers may pass null for outputs they don't need.
  if (charge_pump_current) *charge_pump_current = cp;
  if (loop_filter_r) *loop_filter_r = r;
  if (loop_filter_c) *loop_filter_c = c;
  return found != nullptr;
}

// Reads the requested and the achieved parameters from the atom and hands both to the overload
// below, which also accepts sets that are not taken from the atom.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_user_params_versus_real_params(CDB_ATOM_NODE const* pll_atom,
                                                                         CUT_PLL_CONFIG const* pll_config,
                                                                         CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  return check_user_params_versus_real_params(pll_atom, CUT_PLL_UTIL::get_user_external_parameters(pll_atom),
                                              CUT_PLL_UTIL::get_real_external_parameters(pll_atom), pll_config, msgr);
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_user_params_versus_real_params(CDB_ATOM_NODE const* pll_atom,
                                                                         CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                                                         CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real,
                                                                         CUT_PLL_CONFIG const* pll_config,
                                                                         CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  // A PLL specified as advanced is accepted without any comparison.
  if (CUT_PLL_UTIL::is_user_specified_as_advanced(pll_atom)) return true;
  // The results are combined with &= and not &&, so every check runs and posts its own warnings
  // whatever an earlier one returned.
  bool ok = check_bandwidth_satisfied(pll_atom, user, real, pll_config, msgr);
  ok &= check_vco_phase_shift_step_satisfied(pll_atom, user, real, pll_config, msgr);
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  // Only output clocks in use are compared, each identified by its port type and index.
  CUT_PLL_UTIL::get_used_output_clocks_list(pll_atom, &clocks);
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks)
    ok &= check_tap_params_satisfied(pll_atom, user, real, pll_config, clock.port_type, clock.index, msgr);
  return ok;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_bandwidth_satisfied(CDB_ATOM_NODE const* pll_atom,
                                                              CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  return check_bandwidth_satisfied(pll_atom, CUT_PLL_UTIL::get_user_external_parameters(pll_atom),
                                   CUT_PLL_UTIL::get_real_external_parameters(pll_atom), pll_config, msgr);
}

// Makes two separate comparisons: a numeric request against the achieved value, then a low, medium
// or high request against the device's limits. Misses are posted as warnings and the result stays
// true.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_bandwidth_satisfied(CDB_ATOM_NODE const* pll_atom,
                                                              CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                                              CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real,
                                                              CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  CUT_MSGR* out = bandwidth_msgr(msgr);
  PLLC_PLL_BASIC_INFO const& info = pll_config->description();
  CDB_PLL_BANDWIDTH_TYPE_ENUM const type = user->get_bandwidth_type();
  // The relative difference of the two periods; a requested bandwidth of 0 has none.
  if (type == CDB_PLL_BANDWIDTH_NUMERIC && user->get_bandwidth() > 0) {
    // Both values are periods in ps. A request of 1000000 and a result of 1100000 differ by 0.1,
    // and the warning shows them as 1.000 and 0.909 MHz. The sign is dropped only in the tolerance
    // test.
    int const u = user->get_bandwidth(), a = real->get_bandwidth();
    double const difference = static_cast<double>(a - u) / u;
    msg_vdebug_impl(2, "The percentage difference between the actual bandwidth and the required bandwidth is %f",
                    difference);
    if (std::fabs(difference) > info.bandwidth_relative_tolerance)
      out->add(MSG_CUT::W::CUT_ZEM_PLL_ACTUAL_BANDWIDTH_VERY_DIFF(
                   cut_get_formatted_str("%5.3f", period_bandwidth_mhz(u)), cut_get_pll_atom_name(pll_atom),
                   cut_get_formatted_str("%5.3f", period_bandwidth_mhz(a))),
               pll_atom);
  }
  // The low, medium and high limits are applied only to devices that use the settings table.
  if (!info.use_bandwidth_settings_table) return true;
  double const low = info.bandwidth_low, high = info.bandwidth_high;
  // An empty requirement means the request was met; the branches below set it only on a miss, and
  // it decides whether a warning is posted.
  std::string requirement, achieved;
  if (!info.is_bandwidth_given_as_range) {
    // This form compares frequencies in Hz, and a value exactly on a limit passes. With limits of
    // 1 MHz and 4 MHz, a result of 1.5 MHz fails a low request, fits medium and fails high.
    double const bw = real->get_f_bandwidth();
    if (type == CDB_PLL_BANDWIDTH_LOW && bw > low)
      requirement = "less than " + mhz_text(low);
    else if (type == CDB_PLL_BANDWIDTH_HIGH && bw < high)
      requirement = "greater than " + mhz_text(high);
    else if (type == CDB_PLL_BANDWIDTH_MEDIUM && (bw > high || bw < low))
      requirement = "between " + mhz_text(low) + " and " + mhz_text(high);
    achieved = mhz_text(bw);
  } else if (low > 0 && high > 0) {
    // These are periods, so the comparisons run the other way: lo is the shortest period and thus
    // the highest bandwidth. For a low limit of 1 MHz, p_low is 1000000 ps; a lo of 800000 ps
    // means 1.25 MHz and fails a low request. Medium needs both ends inside the limits.
    int const lo = real->get_bandwidth_range_low(), hi = real->get_bandwidth_range_high();
    // The enclosing condition keeps both divisors above 0. The cast drops the fraction, so 3 MHz
    // becomes 333333 ps.
    int const p_low = static_cast<int>(1000000000000.0 / low), p_high = static_cast<int>(1000000000000.0 / high);
    if (type == CDB_PLL_BANDWIDTH_LOW && lo < p_low)
      requirement = "less than " + mhz_text(low);
    else if (type == CDB_PLL_BANDWIDTH_HIGH && hi > p_high)
      requirement = "greater than " + mhz_text(high);
    else if (type == CDB_PLL_BANDWIDTH_MEDIUM && (hi > p_low || lo < p_high))
      requirement = "between " + mhz_text(low) + " and " + mhz_text(high);
    // The longer period goes first so that the text reads from the lower to the higher frequency.
    achieved = frequency_text(hi) + " to " + frequency_text(lo);
  }
  if (!requirement.empty()) {
    // The translator's result is tested for null before it goes into the message.
    char const* type_text = ktl_get_translator<CDB_PLL_BANDWIDTH_TYPE_ENUM>().get_user_string(type);
    out->add(MSG_CUT::W::CUT_PLL_ACTUAL_BANDWIDTH_NOT_IN_TYPE_RANGE(type_text ? type_text : "", requirement, achieved),
             pll_atom);
  }
  return true;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_vco_phase_shift_step_satisfied(CDB_ATOM_NODE const* pll_atom,
                                                                         CUT_PLL_CONFIG const* pll_config,
                                                                         CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  return check_vco_phase_shift_step_satisfied(pll_atom, CUT_PLL_UTIL::get_user_external_parameters(pll_atom),
                                              CUT_PLL_UTIL::get_real_external_parameters(pll_atom), pll_config, msgr);
}

// Applies only when the user controls the VCO frequency through a manual phase step. The warning
// goes straight to msgr, so msgr must not be null once the steps differ.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_vco_phase_shift_step_satisfied(CDB_ATOM_NODE const* pll_atom,
                                                                         CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                                                         CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real,
                                                                         CUT_PLL_CONFIG const* pll_config,
                                                                         CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  if (user->get_vco_frequency_control() != CDB_PLL_VCO_FREQUENCY_CONTROL_MANUAL_PHASE) return true;
  int const u = user->get_vco_phase_shift_step(), a = real->get_vco_phase_shift_step();
  // A difference of up to 2 ps is accepted: a request of 100 ps passes with 102 and warns with
  // 103.
  if (std::abs(u - a) <= 2) return true;
  auto step_text = [](int step) { return BIG_TIME(step, ACF_TIME_UNIT_PS).to_string(ACF_TIME_UNIT_PS, 2, true); };
  char const* name =
      WYS_INFO::get_string_for_param_type(pll_atom->get_wysiwyg_type(), static_cast<WYS_PARAM_TYPE>(-1), 1);
  msgr->add(MSG_CUT::W::CUT_ZEM_PLL_PARAMETER_DIFF(step_text(u), name, step_text(a)), pll_atom);
  return true;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_tap_params_satisfied(CDB_ATOM_NODE const* pll_atom,
                                                               CUT_PLL_CONFIG const* pll_config,
                                                               DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                                               CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  return check_tap_params_satisfied(pll_atom, CUT_PLL_UTIL::get_user_external_parameters(pll_atom),
                                    CUT_PLL_UTIL::get_real_external_parameters(pll_atom), pll_config, port, index,
                                    msgr);
}

// Compares one output clock, parameter by parameter, and posts a warning for each mismatch, so one
// clock can produce several. The port and index must name an existing output term.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_tap_params_satisfied(CDB_ATOM_NODE const* pll_atom,
                                                               CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                                               CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real,
                                                               CUT_PLL_CONFIG const* pll_config,
                                                               DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                                               CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  CDB_ATOM_OTERM const* clock_oterm = pll_atom->get_output_term_by_type(port, index);
  KASSERT(clock_oterm != 0);
  std::string const clock = clock_name(clock_oterm);
  // Posts one mismatch for this clock, by default on its output term; at_atom attaches it to the
  // whole PLL instead.
  auto differs = [&](char const* parameter, std::string const& requested, std::string const& achieved,
                     bool at_atom = false) {
    MSG_POST* msg = MSG_CUT::W::CUT_ZEM_PLL_PARAMETER_DIFF2(parameter, clock, requested, achieved);
    if (at_atom)
      msgr->add(msg, pll_atom);
    else
      msgr->add(msg, clock_oterm);
  };
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS::OUTPUT_CLOCK const& u = user->get_clock(port, index);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS::OUTPUT_CLOCK const& a = real->get_clock(port, index);
  // Ratios with a divider of 0 are not compared.
  if (u.divide_by != 0 && a.divide_by != 0 &&
      std::fabs(static_cast<double>(u.multiply_by) / u.divide_by - static_cast<double>(a.multiply_by) / a.divide_by) >
          0.001) {
    // The ratio was compared first, so 2/4 against 1/2 is no mismatch. Once the ratios differ,
    // only the factors that changed are named: 3/2 against 5/2 reports the multiplication alone.
    if (u.multiply_by != a.multiply_by)
      differs("multiplication factor", cut_get_formatted_str("multiplication of %d", u.multiply_by),
              cut_get_formatted_str("multiplication of %d", a.multiply_by));
    if (u.divide_by != a.divide_by)
      differs("division factor", cut_get_formatted_str("division of %d", u.divide_by),
              cut_get_formatted_str("division of %d", a.divide_by));
  }
  // The achieved output period converts both shifts to degrees, so they share one scale: a shift
  // of 1250 in a period of 10000 is 45.0 degrees. Without a period above 0 there is no scale and
  // the phase is not compared.
  int const period =
      CUT_PLL_UTIL::get_real_output_clock_period(pll_atom, port, index, CUT_PLL_UTIL::PRIMARY_INPUT_PERIOD);
  if (period > 0) {
    double const up = u.phase_shift * 360.0 / period, ap = a.phase_shift * 360.0 / period;
    if (std::fabs(up - ap) > pll_config->description().phase_absolute_tolerance)
      differs("phase shift", cut_get_formatted_str("%.1f degrees", up), cut_get_formatted_str("%.1f degrees", ap));
  }
  // A maximum delay of 0 switches this comparison off. Otherwise the match must be exact, with no
  // tolerance.
  if (pll_config->description().time_delay_max != 0 && a.time_delay != u.time_delay)
    differs("time delay", cut_get_formatted_str("%d ps", u.time_delay), cut_get_formatted_str("%d ps", a.time_delay));
  // One percentage point of difference is allowed: 50 against 51 passes, 50 against 52 is
  // reported.
  if (std::abs(a.duty_cycle - u.duty_cycle) > 1)
    differs("duty cycle", cut_get_formatted_str("%d%%", u.duty_cycle), cut_get_formatted_str("%d%%", a.duty_cycle),
            true);
  if (a.use_even_counter_mode || a.use_even_counter_value) {
    // The internal parameters are needed only for the even-counter options. The local object holds
    // them, and ip points into it, so ip must not outlive this block.
    CDB_ATOM_PLL_INTERNAL_PARAMETERS const internal = CUT_PLL_UTIL::get_real_internal_parameters(pll_atom);
    CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip = &internal;
    CDB_PLL_COUNTER_TYPE_ENUM const counter = ip->get_clk_counter(port, index);
    // The counter selects the mode and the high and low counts below, so it must be valid before
    // any of them is read.
    KASSERT(counter != CDB_PLL_COUNTER_TYPE_INVALID);
    CDB_PLL_CLOCK_TYPE_ENUM const type = CUT_PLL_UTIL::get_output_clock_type(pll_atom, port, index);
    int const mode = ip->get_counter_mode(counter);
    // Modes 0 and 2 satisfy this option; any other mode is reported under the parameter name that
    // belongs to the clock's type.
    if (a.use_even_counter_mode && mode != 0 && mode != 2)
      msgr->add(MSG_CUT::W::PLL_EVEN_COUNTER_CONTROL_NOT_SATISFIED(
                    clock, cut_get_clock_param_name(type, CUT_PLL_USE_EVEN_COUNTER_MODE_PARAM_NAMES)),
                pll_atom);
    // Here only mode 0 is exempt, so mode 2 still needs even counts. High 4 and low 6 pass, while
    // 5 and 5 are reported although their sum is even. This test is independent of the one above,
    // so both warnings can appear.
    if (a.use_even_counter_value && mode != 0 &&
        (ip->get_counter_high(counter) % 2 != 0 || ip->get_counter_low(counter) % 2 != 0))
      msgr->add(MSG_CUT::W::PLL_EVEN_COUNTER_CONTROL_NOT_SATISFIED(
                    clock, cut_get_clock_param_name(type, CUT_PLL_USE_EVEN_COUNTER_VALUE_PARAM_NAMES)),
                pll_atom);
  }
  return true;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_spread_spectrum_satisfied(CDB_ATOM_NODE const* pll_atom,
                                                                    CUT_PLL_CONFIG const* pll_config, CUT_MSGR*) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  return true;
}
