// Checks of a PLL's frequencies against the device's limits: inputs and lock range, PFD,
// gated lock and switch-over counters, bandwidth, spread spectrum, feedback duty cycle,
// VCO or LVDS rate and output clocks.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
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

constexpr char const* CUT_MEGABITS_PER_SECOND_UNITS = "Mbps";
// An input may lie this many ps outside the lock range.
constexpr long long LOCK_RANGE_TOLERANCE = 5;
// In ps: 500000 ps corresponds to 2 MHz.
constexpr int ADJUSTED_MAX_LOCK_PERIOD = 500000;
// The mode bit (external feedback) and the compensated clock with which the feedback
// clock's duty cycle is checked.
constexpr auto EXTERNAL_FEEDBACK_MODE_BIT = CDB_ATOM_BITS_20;
constexpr auto FEEDBACK_CLOCK = CDB_PLL_CLOCK_TYPE_IQTXRXCLK;

// Periods are held in ps, and a frequency unit shows the matching frequency: 10000 ps reads as 100
// MHz.
std::string time_text(int period, ACF_TIME_UNIT_ENUM unit, int precision) {
  return BIG_TIME(period, ACF_TIME_UNIT_PS).to_string(unit, precision, true);
}
std::string mhz_text(int period, int precision = 2) { return time_text(period, ACF_TIME_UNIT_MHZ, precision); }

// Within the limits, of which PLLC_UNSET_PERIOD is none.
bool within(int period, int min_period, int max_period) {
  return (min_period == PLLC_UNSET_PERIOD || min_period <= period) &&
         (max_period == PLLC_UNSET_PERIOD || period <= max_period);
}

// The used reference clock inputs, in index order.
template <class VISIT>
void for_each_used_input(CDB_ATOM_NODE const* atom, VISIT visit) {
  int const inputs = CUT_PLL_UTIL::get_num_of_inclk(atom);
  for (int i = 0; i < inputs; ++i)
    if (CUT_PLL_UTIL::is_input_clock_used(atom, i)) visit(i, CUT_PLL_UTIL::get_inclk_input_period(atom, i));
}

// The input counter; with spread spectrum the smaller of N and N2.
int pfd_divider(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) {
  return ip->get_ss() > 0 ? std::min(ip->get_n(), ip->get_n2()) : ip->get_n();
}

// The PFD frequency in MHz of an input period.
double pfd_frequency(int n, int period) {
  long long const pfd_period = static_cast<long long>(n) * period;
  // Catches a zero or negative counter or period before it becomes a divisor.
  if (pfd_period < 1) KINTERNAL_ERROR("period > 0");
  return 1000000.0 / static_cast<double>(pfd_period);
}

// Shows the frequency of a VCO period as a data rate: 1250 ps is 800 MHz and is written as 800
// Mbps.
std::string rate_text(int period) {
  return BIG_TIME(period, ACF_TIME_UNIT_PS).to_string_without_unit(ACF_TIME_UNIT_MHZ, 1, true) + " " +
         CUT_MEGABITS_PER_SECOND_UNITS;
}

}  // namespace

// Runs the checks that do not depend on the output clocks, on the real parameters of the atom. The
// &= does not short-circuit, so later checks still report after an earlier one has failed.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_generic_parameters(CDB_ATOM_NODE const* pll_atom,
                                                             CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const internal = CUT_PLL_UTIL::get_real_internal_parameters(pll_atom);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip = &internal;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep = CUT_PLL_UTIL::get_real_external_parameters(pll_atom);
  PLLC_PLL_BASIC_INFO const& info = pll_config->description();
  // Passes the legal value as both ends of the range, which leaves that one value as legal.
  auto exactly = [&](char const* name, int value, int legal) {
    return check_value_in_range(msgr, pll_atom, name, value, legal, legal, 1);
  };
  bool const gated_lock = CUT_PLL_UTIL::is_gated_lock_supported(pll_atom);
  bool ok = check_input_frequency(pll_atom, pll_config, msgr);
  ok &= check_pfd_freq_for_bandwidth(pll_atom, pll_config, ip, ep, msgr);
  if (gated_lock) ok &= check_gate_lock_counter(pll_atom, pll_config, ip, ep, msgr);
  if (CUT_PLL_UTIL::is_lock_multiplier_supported(pll_atom)) {
    ok &= exactly(WYS_TAVETH_PLL_VALID_LOCK_MULTIPLIER, CUT_PLL_UTIL::get_valid_lock_multiplier(pll_atom),
                  info.valid_lock_multiplier);
    ok &= exactly(WYS_TAVETH_PLL_INVALID_LOCK_MULTIPLIER, CUT_PLL_UTIL::get_invalid_lock_multiplier(pll_atom),
                  info.invalid_lock_multiplier);
  }
  if (gated_lock)
    ok &= check_value_in_range(msgr, pll_atom, WYS_ZEM_PLL_GLOCKED_COUNTER, CUT_PLL_UTIL::get_glocked_counter(pll_atom),
                               info.gate_lock_counter_min, info.gate_lock_counter_max, 1);
  // The counter matters just when it is enabled, so its range is not checked on a PLL that
  // supports switch-over without using the counter.
  if (CUT_PLL_UTIL::is_auto_switch_over_supported(pll_atom) && CUT_PLL_UTIL::enable_switch_over_counter(pll_atom))
    ok &= check_value_in_range(msgr, pll_atom, WYS_ZEM_PLL_SWITCH_OVER_COUNTER,
                               CUT_PLL_UTIL::get_switch_over_counter(pll_atom), info.switch_over_counter_min,
                               info.switch_over_counter_max, 1);
  return ok;
}

// Checks the used inputs against the device limits, which can fail the check, and against the lock
// range, which gives no more than a warning.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_input_frequency(CDB_ATOM_NODE const* pll_atom,
                                                          CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  int const min_lock = CUT_PLL_UTIL::get_min_lock_period(pll_atom);
  int max_lock = CUT_PLL_UTIL::get_max_lock_period(pll_atom);
  bool const adjust = cfg_is_on("pll_fin_limit_adjust", false);
  msg_vdebug_impl(2, "At cut_pll_computation_util: max_lock_period, pll_min_bypass = %d", adjust ? 1 : 0);
  // Replaces the recorded maximum before the range is tested for validity, so the setting can also
  // make an inverted range valid or a valid one inverted.
  if (adjust) max_lock = ADJUSTED_MAX_LOCK_PERIOD;
  std::string const name = cut_get_pll_atom_name(pll_atom);
  // An inverted range is reported once, and then no input is compared with it, since no period
  // could lie inside.
  bool const lock_range_valid = min_lock <= max_lock;
  if (!lock_range_valid)
    msgr->add(MSG_CUT::W::CUT_ZEM_PLL_INVALID_LOCK_RANGE(name, mhz_text(min_lock), mhz_text(max_lock)), pll_atom);
  PLLC_PLL_INFO const& limits = pll_config->m_info;
  bool const vco_bypass = CUT_PLL_UTIL::is_vco_bypass_gpll(pll_atom);
  bool ok = true;
  for_each_used_input(pll_atom, [&](int i, int period) {
    // An input in use must have a positive period; the text built here carries the atom name and
    // input index into the internal error.
    if (period < 1) {
      std::string const text = cut_get_formatted_str(
          "Input period is zero or negative. Something wrong in sgate legality checking! \natom name: %s "
          "\ninclk index: %i",
          name.c_str(), i);
      KINTERNAL_ERROR(text.c_str());
    }
    if (!within(period, limits.input_min_period, limits.input_max_period)) {
      // The limits change places in the message because they are periods: the longest period is
      // the lowest frequency, so the range reads from low to high.
      msgr->add(MSG_CUT::E::CUT_ZEM_PLL_INFREQ_OUT_OF_RANGE(i, get_pll_type_name(pll_atom, CDB_PLL_TYPE_INVALID), name,
                                                            mhz_text(period), mhz_text(limits.input_max_period),
                                                            mhz_text(limits.input_min_period)),
                pll_atom);
      ok = false;
    }
    // With a minimum of 2000 ps, a period of 1995 passes and 1994 gives the warning. The tolerance
    // is a long long, so adding it to a maximum near INT_MAX does not overflow. A PLL that
    // bypasses its VCO is exempt.
    if (lock_range_valid && !vco_bypass &&
        (period < min_lock - LOCK_RANGE_TOLERANCE || period > max_lock + LOCK_RANGE_TOLERANCE))
      msgr->add(MSG_CUT::W::CUT_ZEM_PLL_OUTSIDE_LOCK_RANGE(name, mhz_text(min_lock), mhz_text(max_lock)), pll_atom);
  });
  return ok;
}

// Warns when the PFD frequency is too low for the loop bandwidth. It returns true in each case, so
// it cannot fail check_generic_parameters. Devices whose description does not apply the rule are
// skipped.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_pfd_freq_for_bandwidth(CDB_ATOM_NODE const* pll_atom,
                                                                 CUT_PLL_CONFIG const* pll_config,
                                                                 CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                                 CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                                 CUT_MSGR* msgr) const {
  KASSERT(pll_config != 0);
  // The messages go to the messenger that bandwidth_msgr picks, not directly to msgr.
  CUT_MSGR* out = bandwidth_msgr(msgr);
  PLLC_PLL_BASIC_INFO const& info = pll_config->description();
  if (!info.is_pfd_bandwidth_rule_applied) return true;
  // A specified range is judged by its upper end, which asks for the highest PFD frequency.
  double const bw = ep->is_bandwidth_range_specified() ? ep->get_f_bandwidth_range_high() : ep->get_f_bandwidth();
  // The bandwidth is in Hz and the factor 0.000001 makes it MHz. With a multiplier of 20 and
  // 500000 Hz the PFD must reach 10 MHz.
  double const min_pfd = info.bandwidth_pfd_min_frequency_multiplier * bw * 0.000001;
  int const n = pfd_divider(ip);
  int const primary = CUT_PLL_UTIL::get_primary_clock(pll_atom);
  int const primary_period = CUT_PLL_UTIL::get_inclk_input_period(pll_atom, primary);
  for_each_used_input(pll_atom, [&](int i, int period) {
    // An input with the same period as the primary one would repeat its warning, so it is left
    // out; the primary input itself is checked.
    if (i != primary && period == primary_period) return;
    double const pfd = pfd_frequency(n, period);
    if (pfd < min_pfd)
      out->add(MSG_CUT::W::PLL_PFDFREQ_BANDWIDTH_ILLEGAL(cut_get_formatted_str("%.3f", pfd), i,
                                                         cut_get_formatted_str("%.3f", min_pfd),
                                                         info.bandwidth_pfd_min_frequency_multiplier),
               pll_atom);
  });
  return true;
}

// Warns for an input whose recommended count is above the gated lock counter. It returns true in
// each case, so the warning does not fail the caller.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_gate_lock_counter(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const*,
                                                            CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                            CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                            CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  if (!CUT_PLL_UTIL::get_gate_lock_signal(pll_atom)) return true;
  // The recommended count is formed over the bandwidth: none without one.
  double const bandwidth_mhz = ep->get_f_bandwidth() * 0.000001;
  // Written as a negated comparison so that it also holds for a NaN, which would pass a plain <= 0
  // test. It keeps zero out of the division below.
  if (!(bandwidth_mhz > 0)) return true;
  int const count = CUT_PLL_UTIL::get_glocked_counter(pll_atom);
  int const n = pfd_divider(ip);
  std::string const name = cut_get_pll_atom_name(pll_atom);
  for_each_used_input(pll_atom, [&](int i, int period) {
    // The count is 100 times the PFD frequency over the bandwidth: 50 MHz over 1 MHz recommends
    // 5000, so a counter of 4000 gives the warning and one of 5000 does not.
    double const recommended_value = pfd_frequency(n, period) * 100.0 / bandwidth_mhz;
    // Converting a double beyond the int range to int is undefined, which a very small bandwidth
    // could cause; the value is therefore capped at INT_MAX first.
    int const recommended = recommended_value < INT_MAX ? static_cast<int>(recommended_value) : INT_MAX;
    if (recommended > count)
      msgr->add(MSG_CUT::W::PLL_INVALID_GATE_LOCK_COUNTER_VALUE(name, count, recommended, i, mhz_text(period)),
                pll_atom);
  });
  return true;
}

// Runs the bandwidth, spread spectrum and feedback checks on the record given by the caller,
// without stopping at a failure. calculate_real_external_parameters makes the same three calls
// itself.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_external_parameters(CDB_ATOM_NODE const* pll_atom,
                                                              CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                              CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  bool ok = check_bandwidth(pll_atom, ep, pll_config, msgr);
  if (CUT_PLL_UTIL::is_spread_spectrum_supported(pll_atom)) ok &= check_spread_spectrum(pll_atom, ep, pll_config, msgr);
  ok &= check_feedback_source(pll_atom, ep, pll_config, msgr);
  return ok;
}

// Expects zero <= bandwidth <= pole; equal values pass. Breaking either side gives its own warning
// and does not change the result, which is true.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_bandwidth(CDB_ATOM_NODE const* pll_atom,
                                                    CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                    CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  KASSERT(pll_config != 0);
  CUT_MSGR* out = bandwidth_msgr(msgr);
  // With the settings table the pole and zero are not compared.
  if (pll_config->description().use_bandwidth_settings_table) return true;
  double const bw = ep->get_f_bandwidth() * 0.000001, pole = ep->get_f_pole() * 0.000001,
               zero = ep->get_f_zero() * 0.000001;
  if (pole < bw)
    out->add(MSG_CUT::W::CUT_ZEM_PLL_FPOLE_ILLEGAL(cut_get_formatted_str("%f", pole), cut_get_formatted_str("%f", bw)),
             pll_atom);
  if (zero > bw)
    out->add(MSG_CUT::W::CUT_ZEM_PLL_FZERO_ILLEGAL(cut_get_formatted_str("%f", zero), cut_get_formatted_str("%f", bw)),
             pll_atom);
  return true;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_spread_spectrum(CDB_ATOM_NODE const* pll_atom,
                                                          CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                          CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  KASSERT(pll_config != 0);
  // Spread spectrum is off when the real internal value is 0 or less. It is read from the atom and
  // not from ep, so the atom must hold matching internal parameters.
  if (CUT_PLL_UTIL::get_real_internal_parameters(pll_atom).get_ss() <= 0) return true;
  PLLC_PLL_INFO const& limits = pll_config->m_info;
  int const spread = ep->get_spread_period();
  if (!within(spread, limits.ss_spread_min_period, limits.ss_spread_max_period))
    msgr->add(MSG_CUT::W::CUT_ZEM_PLL_SPREAD_FREQ_ILLEGAL(cut_get_pll_atom_name(pll_atom),
                                                          time_text(spread, ACF_TIME_UNIT_KHZ, 2),
                                                          time_text(limits.ss_spread_max_period, ACF_TIME_UNIT_KHZ, 2),
                                                          time_text(limits.ss_spread_min_period, ACF_TIME_UNIT_KHZ, 2)),
              pll_atom);
  // The limit is a fraction and the setting is text in percent: "0.6" becomes 0.006 and exceeds a
  // limit of 0.005, which the message shows as 0.50 %. Text that does not start with a number is
  // read by strtod as 0 and passes.
  double const max = pll_config->description().ss_down_spread_max;
  if (std::strtod(ep->get_down_spread().c_str(), nullptr) / 100 > max)
    msgr->add(
        MSG_CUT::W::CUT_ZEM_PLL_DOWNSPREAD_ILLEGAL(ep->get_down_spread(), cut_get_formatted_str("%.2f %%", max * 100)),
        pll_atom);
  return true;
}

// Checks the duty cycle of the external clock that serves as feedback source. A value outside the
// limits gives a warning, and the result is true.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_feedback_source(CDB_ATOM_NODE const* pll_atom,
                                                          CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                          CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  // Where the mode bit is legal it decides alone. On other devices the feedback is taken as
  // external when the compensated clock is FEEDBACK_CLOCK.
  bool const external_feedback = pll_atom->bit_is_legal(EXTERNAL_FEEDBACK_MODE_BIT)
                                     ? pll_atom->test_bit(EXTERNAL_FEEDBACK_MODE_BIT)
                                     : CUT_PLL_UTIL::get_compensate_clock(pll_atom) == FEEDBACK_CLOCK;
  // Comes before the feedback source is read, because the source has a meaning just under these
  // two conditions.
  if (!external_feedback || !CUT_PLL_UTIL::is_feedback_source_specification_supported(pll_atom)) return true;
  auto const feedback = static_cast<unsigned short>(CUT_PLL_UTIL::get_feedback_source(pll_atom));
  DB_OUTPUT_PORT_TYPE const port = CUT_PLL_UTIL::get_extclk_port_type(pll_atom);
  int const duty = ep->get_clk_duty_cycle(port, feedback);
  PLLC_PLL_BASIC_INFO const& info = pll_config->description();
  if (duty < info.feedback_duty_cycle_min || duty > info.feedback_duty_cycle_max) {
    char const* clock = ktl_get_translator<CDB_PLL_CLOCK_TYPE_ENUM>().get_user_string(
        CUT_PLL_UTIL::get_output_clock_type(pll_atom, port, feedback));
    // The translator may have no text for the clock type; an empty string then stands in for the
    // null pointer.
    msgr->add(MSG_CUT::W::CUT_ZEM_PLL_BAD_DUTY_CYCLE(cut_get_pll_atom_name(pll_atom),
                                                     cut_get_formatted_str("%d%%", duty), clock ? clock : ""),
              pll_atom);
  }
  return true;
}

// Compares the VCO period from the user's multiplier and divider with the legal range. It warns
// about the data rate or the VCO frequency, depending on the use, and returns true.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_lvds_datarate(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                                        CUT_MSGR* msgr) const {
  KASSERT(pll_atom != 0);
  int mult = 0, div = 0;
  cut_pll_get_user_specified_vco_mult_div(pll_atom, &mult, &div);
  // Without both factors there is no requested VCO period to check; this also keeps zero out of
  // the division.
  if (mult < 1 || div < 1) return true;
  // Input 10000 ps, multiplier 8 and divider 1 give 1250 ps, or 800 MHz. Multiplying first, in
  // long long, keeps the precision and avoids an int overflow.
  int const vco = static_cast<int>(static_cast<long long>(cut_pll_get_primary_input_period(pll_atom)) * div / mult);
  int lo = 0, hi = 0;
  cut_pll_get_legal_vco_range(pll_config, &lo, &hi);
  if (lo <= vco && vco <= hi) return true;
  std::string const name = cut_get_pll_atom_name(pll_atom);
  if (CUT_PLL_UTIL::is_used_as_hssi_pll(pll_atom) && CUT_PLL_UTIL::is_separate_sclkout_supported(pll_atom))
    msgr->add(MSG_CUT::W::PLL_INVALID_LVDS_DATARATE(name, rate_text(vco), rate_text(hi), rate_text(lo)), pll_atom);
  else if (!CUT_PLL_UTIL::is_vco_bypass_gpll(pll_atom))
    msgr->add(MSG_CUT::W::PLL_INVALID_VCO_FREQUENCY(name, mhz_text(vco, 1), mhz_text(hi, 0), mhz_text(lo, 0)),
              pll_atom);
  return true;
}

// Checks one output clock against the limits of each kind of destination it drives. An output that
// feeds the core and two pins is checked three times and may give three messages.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_output_frequency_range(CDB_ATOM_NODE const* pll_atom,
                                                                 CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                                 CUT_PLL_CONFIG const* pll_config,
                                                                 DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                                                 CUT_MSGR* msgr, bool flag) const {
  KASSERT(pll_atom != 0);
  KASSERT(pll_config != 0);
  int const freq_mult = ep->get_clk_multiply_by(port, index);
  // The multiplier is a divisor in the next statement, so it must be positive.
  KASSERT(freq_mult > 0);
  int const period = cut_pll_get_primary_input_period(pll_atom) / freq_mult * ep->get_clk_divide_by(port, index);
  CDB_ATOM_OTERM const* oterm = pll_atom->get_output_term_by_type(port, index);
  bool core = false;
  std::list<CDB_ATOM_NODE*> dedicated, pins;
  // Sorts the destinations into the core, dedicated clock output pins and other pins. The first
  // two kinds have limits in the device info, while get_output_pad_info supplies those of the
  // other pins.
  get_output_destination_types(pll_atom, port, index, &core, &dedicated, &pins);
  PLLC_PLL_INFO const& limits = pll_config->m_info;
  bool ok = true;
  // With &= the remaining destinations are still checked and reported after a failure.
  if (core)
    ok &= check_oterm_frequency_range(oterm, "the core", period, limits.output_min_period, limits.output_max_period,
                                      msgr, flag);
  for (CDB_ATOM_NODE const* dest_node : dedicated) {
    KASSERT(dest_node != 0);
    std::string const destination = "dedicated clock output pin " + dest_node->get_string_hpath();
    ok &= check_oterm_frequency_range(oterm, destination.c_str(), period, limits.external_output_min_period,
                                      limits.external_output_max_period, msgr, flag);
  }
  for (CDB_ATOM_NODE const* dest_node : pins) {
    KASSERT(dest_node != 0);
    int min_period = 0, max_period = 0;
    std::string destination;
    get_output_pad_info(dest_node, &min_period, &max_period, &destination);
    ok &= check_oterm_frequency_range(oterm, destination.c_str(), period, min_period, max_period, msgr, flag);
  }
  return ok;
}

// Returns whether the caller may go on, not whether the period is in range: an output out of range
// still gets its message, but counts as legal if that message is lowered to a warning.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_oterm_frequency_range(CDB_ATOM_OTERM const* oterm, char const* destination,
                                                                int period, int min_period, int max_period,
                                                                CUT_MSGR* msgr, bool flag) const {
  KASSERT(::cdb_is_connected(oterm));
  static CFG_READ_ONCE_SWITCH const check_disabled("cut_disable_pll_output_freq_check", false);
  bool const has_min = min_period != PLLC_UNSET_PERIOD, has_max = max_period != PLLC_UNSET_PERIOD;
  // Past this point at least one limit is set, because a period without limits is within them. The
  // last branch below can thus rely on a minimum.
  if (within(period, min_period, max_period)) return true;
  std::string requirement;
  if (has_min && has_max)
    requirement = "in the range of " + mhz_text(max_period, 1) + " to " + mhz_text(min_period, 1);
  else if (has_max)
    requirement = "greater than " + mhz_text(max_period, 1);
  else
    requirement = "less than " + mhz_text(min_period, 1);
  HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
  MSG_POST* msg = MSG_CUT::E::CUT_PLL_OUTFREQ_ILLEGAL(name ? name->get_short_hpath() : std::string(), destination,
                                                      mhz_text(period, 1), requirement);
  bool legal = false;
  // The switch is asked before the flag, so with both on the severity level is not changed.
  if (check_disabled.is_on()) {
    msg->set_type(MSG_POST_WARNING);
    legal = true;
  } else if (flag) {
    msg->set_type(MSG_POST_WARNING);
    msg->set_severity_level(1);
    legal = true;
  }
  msgr->add(msg, oterm);
  return legal;
}

// Does for a given record and config what do_post_pll_placement_checks does for the real
// parameters, but leaves the messenger to the caller. A PLL without used outputs passes.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_output_frequency(CDB_ATOM_NODE const* pll_atom,
                                                           CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                                           CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr,
                                                           bool flag) const {
  KASSERT(pll_atom != 0);
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  CUT_PLL_UTIL::get_used_output_clocks_list(pll_atom, &clocks);
  bool ok = true;
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks)
    ok &= check_output_frequency_range(pll_atom, ep, pll_config, clock.port_type, clock.index, msgr, flag);
  return ok;
}
