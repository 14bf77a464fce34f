// Checks of a PLL's internal parameters against the device's ranges, lists and bit
// settings.
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_info.h"

namespace {

// "a", "a or b", "a, b or c".
std::string alternatives_text(std::vector<std::string> const& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes in front of every item but the first, and the last item gets " or ". With
    // three items, i = 1 adds ", " and i = 2 adds " or ". One item comes back unchanged and an
    // empty vector gives an empty string.
    if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
    text += items[i];
  }
  return text;
}

// The translator's result is tested for null because callers build a std::string from the returned
// pointer, which must not be null. A counter without a text therefore shows up as an empty string
// in messages.
char const* counter_text(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  char const* text = ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_user_string(counter);
  return text ? text : "";
}

// A counter's parameter name from its table; a counter the table does not hold is named
// by its text and the parameter's suffix ("C12 high").
std::string counter_param_name(CDB_PLL_COUNTER_TYPE_ENUM counter, CUT_PLL_COUNTER_PARAM_NAME const* table,
                               char const* suffix) {
  // A null result from the lookup means the table has no entry for this counter, and the name is
  // then put together from the counter's text and the suffix.
  if (char const* name = cut_find_counter_param_name(counter, table)) return name;
  return std::string(counter_text(counter)) + suffix;
}

std::string atom_type_text(CDB_ATOM_NODE const* atom) {
  std::string text;
  cut_get_atom_type_user_string(atom, text);
  return text;
}

// Any nonzero setting counts, so a negative one also reaches the range check of the caller, where
// the minimum of 1 rejects it.
bool has_spread_spectrum(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) {
  return CUT_PLL_UTIL::is_spread_spectrum_supported(atom) && ip->get_ss() != 0;
}

}  // namespace

// Adds at most one message and returns true only when it added none. There are three kinds of
// failure: a value other than the single one allowed, a value outside the limits, and a value
// inside the limits but off the step. The step is counted from min_value, not from zero: with
// limits 2 to 10 and step 3, the values 2, 5 and 8 pass, while 6 fails because (6 - 2) % 3 is 1.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_value_in_range(CUT_MSGR* msgr, CDB_ATOM_NODE const* atom,
                                                         char const* param_name, int value, int min_value,
                                                         int max_value, int increment) const {
  KASSERT(atom != 0);
  KASSERT(param_name != 0);
  // Limits taken from a device description must already be in order here. Callers that pass a
  // fixed minimum of 1 rely on the described maximum being at least 1.
  KASSERT(min_value <= max_value);
  std::string const name = cut_get_pll_atom_name(atom);
  MSG_POST* msg = nullptr;
  // Equal limits leave one legal value, so the message names that value instead of a range. The
  // step plays no part in this case.
  if (min_value == max_value) {
    if (value != min_value)
      msg = MSG_CUT::E::CUT_ZEM_PLL_PARAM_VALUE_NOT_EXPECTED(name, param_name, std::to_string(value),
                                                             std::to_string(min_value));
  } else if (min_value <= value && value <= max_value) {
    // A step below 1 imposes none.
    if (increment > 0 && (static_cast<long long>(value) - min_value) % increment != 0)
      msg = MSG_CUT::E::CUT_ZEM_PLL_PARAM_VALUE_BAD_INCREMENT(name, param_name, std::to_string(value),
                                                              std::to_string(increment));
  } else {
    msg = MSG_CUT::E::CUT_ZEM_PLL_PARAM_VALUE_NOT_IN_RANGE(name, param_name, std::to_string(value),
                                                           std::to_string(min_value), std::to_string(max_value));
  }
  if (!msg) return true;
  msgr->add(msg, atom);
  return false;
}

// The comparison uses the raw integers. The divider only affects how the value and the list
// entries are written in the messages, so changing it never changes which values pass.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_value_in_list(CUT_MSGR* msgr, CDB_ATOM_NODE const* atom,
                                                        char const* param_name, int value, int const* int_array,
                                                        int count, int divider) const {
  KASSERT(param_name != 0);
  KASSERT(int_array != 0);
  // An empty list holds no value to compare with.
  if (count < 1) return true;
  // A match returns before any of the message texts are built.
  for (int i = 0; i < count; ++i)
    if (int_array[i] == value) return true;
  std::string const type_text = atom_type_text(atom);
  std::string const name = cut_get_pll_atom_name(atom);
  std::string const scaled = cut_get_scaled_str(value, divider);
  MSG_POST* msg = nullptr;
  // Several legal values are reported as a count, with the values themselves in a sub-message. A
  // single one is named directly in the main message.
  if (count > 1) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(cut_get_scaled_str(int_array[i], divider));
    msg = MSG_CUT::E::CUT_PARAM_VALUE_NOT_IN_LIST(type_text, name, param_name, scaled, count);
    msg->add_sub_msg(MSG_CUT::I::CUT_ZEM_PARAM_VALUE_LIST(param_name, alternatives_text(items)));
  } else {
    msg = MSG_CUT::E::CUT_PARAM_VALUE_NOT_EXPECTED(type_text, name, param_name, scaled,
                                                   cut_get_scaled_str(int_array[0], divider));
  }
  msgr->add(msg, atom);
  return false;
}

// The value is an index into int_array, and an entry above zero marks that index as legal. With
// the entries 0, 1, 0, 1, the values 1 and 3 pass, and 2 is reported with the list "1 or 3". The
// unnamed last parameter is ignored.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_value_has_legal_bit_setting(CUT_MSGR* msgr, CDB_ATOM_NODE const* atom,
                                                                      char const* param_name, int value,
                                                                      int const* int_array, int count, int) const {
  KASSERT(param_name != 0);
  KASSERT(int_array != 0);
  std::string const none = std::string("There is no legal bit setting for \"") + param_name + "\" parameter";
  if (count < 1) KINTERNAL_ERROR(none.c_str());
  // The two bounds tests must come before the array access, since value may be negative or past
  // the end.
  if (value >= 0 && value < count && int_array[value] > 0) return true;
  std::vector<std::string> legal;
  for (int i = 0; i < count; ++i)
    if (int_array[i] > 0) legal.push_back(std::to_string(i));
  // Without a positive entry no value could ever pass. That is a problem of the table and not of
  // the value, so it is raised as an internal error instead of a message on the atom.
  if (legal.empty()) KINTERNAL_ERROR(none.c_str());
  std::string const name = cut_get_pll_atom_name(atom);
  MSG_POST* msg = nullptr;
  if (legal.size() == 1) {
    msg = MSG_CUT::E::CUT_ZEM_PLL_PARAM_VALUE_BIT_SETTING_NOT_EXPECTED(name, param_name, legal.front());
  } else {
    msg = MSG_CUT::E::CUT_ZEM_PLL_PARAM_VALUE_BIT_SETTING_NOT_IN_LIST(name, param_name, static_cast<int>(legal.size()));
    msg->add_sub_msg(MSG_CUT::I::CUT_ZEM_PARAM_VALUE_LIST(param_name, alternatives_text(legal)));
  }
  msgr->add(msg, atom);
  return false;
}

// Results are gathered with &=, which, unlike &&, still evaluates its right side after a failure.
// One run therefore reports every parameter that is out of bounds, not just the first.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_internal_parameter_ranges(CDB_ATOM_NODE const* atom,
                                                                    CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                                    CUT_PLL_CONFIG const* pll_config,
                                                                    CUT_MSGR* msgr) const {
  KASSERT(ip != 0);
  KASSERT(pll_config != 0);
  PLLC_PLL_BASIC_INFO const& limits = pll_config->description();
  // A legal-value list when the description has one, else the range.
  auto list_or_range = [&](char const* name, int value, std::vector<int> const& legal, int min, int max) {
    // When a list is present, min and max are not looked at.
    if (!legal.empty())
      return check_value_in_list(msgr, atom, name, value, legal.data(), static_cast<int>(legal.size()), 1);
    return check_value_in_range(msgr, atom, name, value, min, max, 1);
  };
  // A description without the list restricts nothing.
  auto list = [&](char const* name, int value, std::vector<int> const& legal, int divider) {
    return legal.empty() ||
           check_value_in_list(msgr, atom, name, value, legal.data(), static_cast<int>(legal.size()), divider);
  };
  // A maximum of 0 in the description turns the delay check off. Otherwise the delay must be a
  // multiple of the resolution: with a maximum of 1000 and a resolution of 250, 500 passes and 600
  // does not.
  auto time_delay = [&](char const* name, int value) {
    return limits.time_delay_max == 0 ||
           check_value_in_range(msgr, atom, name, value, 0, limits.time_delay_max, limits.time_delay_resolution);
  };
  bool ok =
      list_or_range(WYS_TAVETH_PLL_M, ip->get_m(), limits.legal_m_values, limits.m_counter_min, limits.m_counter_max);
  ok &=
      check_value_in_range(msgr, atom, WYS_ZEM_PLL_M_INITIAL, ip->get_m_initial(), 1, limits.m_counter_initial_max, 1);
  ok &= check_value_in_range(msgr, atom, WYS_ZEM_PLL_M_PH, ip->get_counter_ph(CDB_PLL_COUNTER_TYPE_M), 0,
                             limits.m_counter_phase_tap_max, 1);
  ok &= time_delay(WYS_ZEM_PLL_M_TIME_DELAY, ip->get_counter_time_delay(CDB_PLL_COUNTER_TYPE_M));
  ok &= list_or_range(WYS_TAVETH_PLL_N, ip->get_n(), limits.legal_n_values, 1, limits.n_counter_max);
  ok &= time_delay(WYS_ZEM_PLL_N_TIME_DELAY, ip->get_counter_time_delay(CDB_PLL_COUNTER_TYPE_N));
  // These three are checked only while spread spectrum is in use. A setting of 0 means it is off,
  // and would otherwise fail the minimum of 1.
  if (has_spread_spectrum(atom, ip)) {
    ok &= check_value_in_range(msgr, atom, WYS_ZEM_PLL_M2, ip->get_m2(), limits.m_counter_min, limits.m_counter_max, 1);
    ok &= check_value_in_range(msgr, atom, WYS_ZEM_PLL_N2, ip->get_n2(), 1, limits.n_counter_max, 1);
    ok &= check_value_in_range(msgr, atom, WYS_ZEM_PLL_SS, ip->get_ss(), 1, limits.ss_counter_max, 1);
  }
  ok &= list_or_range(WYS_BEL_PLL_VCO_POST_SCALE, ip->get_vco_post_scale(), limits.legal_vco_post_scale_values, 1,
                      limits.vco_post_scale_counter_max);
  ok &= list(WYS_ZEM_PLL_CHARGE_PUMP_CURRENT, ip->get_charge_pump_current(), limits.charge_pump_current_values, 1);
  // The 1000 scales the resistor values in the message text only; the lookup compares them
  // unscaled.
  ok &= list(WYS_ZEM_PLL_LOOP_FILTER_R, ip->get_loop_filter_r(), limits.loop_filter_resistor_values, 1000);
  ok &= list(WYS_ZEM_PLL_LOOP_FILTER_C, ip->get_loop_filter_c(), limits.loop_filter_capacitor_values, 1);
  ok &= check_internal_counter_ranges(atom, ip, limits, msgr);
  return ok;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_internal_counter_ranges(CDB_ATOM_NODE const* atom,
                                                                  CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                                  PLLC_PLL_BASIC_INFO const& limits,
                                                                  CUT_MSGR* msgr) const {
  bool ok = true;
  for (int i = 0; i < CDB_PLL_COUNTER_TYPE_END; ++i) {
    auto const c = static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(i);
    // M and N are left out because the caller checks them against limits of their own. Unused
    // counters are not checked at all.
    if (c == CDB_PLL_COUNTER_TYPE_M || c == CDB_PLL_COUNTER_TYPE_N || !ip->get_counter_is_used(c)) continue;
    auto range = [&](CUT_PLL_COUNTER_PARAM_NAME const* table, char const* suffix, int value, int min, int max,
                     int step) {
      // The temporary name string lives until the end of this full expression, so the pointer from
      // c_str() stays valid throughout the call.
      return check_value_in_range(msgr, atom, counter_param_name(c, table, suffix).c_str(), value, min, max, step);
    };
    // In mode 0 the high, low and initial values are not checked, whatever they hold. The phase
    // tap and the time delay below are checked in every mode.
    if (ip->get_counter_mode(c) != 0) {
      ok &= range(CUT_PLL_COUNTER_PARAM_HIGH_NAMES, " high", ip->get_counter_high(c), 1,
                  limits.output_counter_high_low_max, 1);
      ok &= range(CUT_PLL_COUNTER_PARAM_LOW_NAMES, " low", ip->get_counter_low(c), 1,
                  limits.output_counter_high_low_max, 1);
      ok &= range(CUT_PLL_COUNTER_PARAM_INITIAL_NAMES, " initial", ip->get_counter_initial(c), 1,
                  limits.output_counter_initial_max, 1);
    }
    ok &=
        range(CUT_PLL_COUNTER_PARAM_PH_NAMES, " ph", ip->get_counter_ph(c), 0, limits.output_counter_phase_tap_max, 1);
    if (limits.time_delay_max != 0)
      ok &= range(CUT_PLL_COUNTER_PARAM_TIME_DELAY_NAMES, " time delay", ip->get_counter_time_delay(c), 0,
                  limits.time_delay_max, limits.time_delay_resolution);
  }
  return ok;
}

// Runs the single-parameter checks first and then the rules that tie parameters together. A
// failure does not stop the later checks, so they can be called with values that have already been
// reported as out of range.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_internal_parameters(CDB_ATOM_NODE const* atom,
                                                              CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                              CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const {
  bool ok = check_internal_parameter_ranges(atom, ip, pll_config, msgr);
  if (CUT_PLL_UTIL::is_spread_spectrum_supported(atom) && ip->get_ss() >= 1) {
    std::string const name = cut_get_pll_atom_name(atom);
    auto both_or_neither = [&](int a, int b, char const* a_name, char const* b_name) {
      // Fails when exactly one of the two values is 1. The pairs 1 and 1 or 3 and 4 pass, while 1
      // and 4 is reported.
      if ((a != 1 && b != 1) || a == b) return true;
      msgr->add(MSG_CUT::E::CUT_ZEM_PLL_M_N_MUST_BOTH_BE_ONE_OR_NEITHER(a_name, b_name, name), atom);
      return false;
    };
    ok &= both_or_neither(ip->get_m(), ip->get_m2(), "M1", "M2");
    ok &= both_or_neither(ip->get_n(), ip->get_n2(), "N1", "N2");
  }
  ok &= check_cascade_inputs(atom, ip, msgr);
  if (!CUT_PLL_UTIL::is_vco_bypass_gpll(atom)) ok &= check_loop_parameters_feasibility(atom, ip, pll_config, msgr);
  return ok;
}

// Applies two independent rules to each used counter that takes the cascade input: it must not be
// the atom's first output counter, and its phase tap must be 0. A counter that breaks both gets
// two messages.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_cascade_inputs(CDB_ATOM_NODE const* atom,
                                                         CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                         CUT_MSGR* msgr) const {
  bool ok = true;
  CDB_PLL_COUNTER_TYPE_ENUM const first = CUT_PLL_UTIL::get_first_output_counter(atom);
  for (int i = 0; i < CDB_PLL_COUNTER_TYPE_END; ++i) {
    auto const c = static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(i);
    if (!ip->get_counter_is_used(c) || !ip->get_counter_use_casc_in(c)) continue;
    if (c == first) {
      msgr->add(MSG_CUT::E::PLL_CASC_IN_USED_FOR_FIRST_OUTPUT_COUNTER(cut_get_pll_atom_name(atom), counter_text(c)),
                atom);
      ok = false;
    }
    if (ip->get_counter_ph(c) != 0) {
      msgr->add(MSG_CUT::E::PLL_PHASE_TAP_MUST_BE_ZERO_IF_USING_CASC_IN(
                    counter_param_name(c, CUT_PLL_COUNTER_PARAM_PH_NAMES, " ph"), counter_text(c),
                    cut_get_pll_atom_name(atom)),
                atom);
      ok = false;
    }
  }
  return ok;
}
