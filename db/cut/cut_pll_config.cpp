// The PLL configuration record: its accessors, its text dump and the free functions
// over records and queries.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <vector>

#include "cdb/cdb_pll_enums.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "gen/gen_util.h"
#include "msg/msg_internal_error.h"

namespace {

// Answers questions about one PLL from m_info and m_query: how wide a counter or loop setting is
// in bits, where a value sits in its list, and what the whole record looks like as text. The
// accessors and dump sections reach the basic limits through description(), while periods come
// from m_info and its timing data. dump() prints the query and then runs four section writers on
// the same stream, so call order is text order. The free functions compare two queries, name a PLL
// type and merge the VCO ranges of the post-scale settings.
char const* text_or_dashes(char const* text) { return text ? text : "--"; }

// The pointer must not be null. The result of the search goes back unchanged, including whatever
// it gives for a value that is not in the list.
int bit_value_index(std::vector<int> const* int_array, int value) {
  KASSERT(int_array != 0);
  return cut_value_array_index(int_array->data(), static_cast<int>(int_array->size()), value);
}

// The width depends on the number of entries and not on their size, because what is stored is a
// position in the list: {10, 500} needs no more bits than {1, 2}.
int bits_of_list(std::vector<int> const& values) { return pllc_ceil_log2(static_cast<int>(values.size())); }

void dump_list(std::ostream& out, std::vector<int> const& values) {
  cut_dump_array_values(out, values.data(), static_cast<int>(values.size()));
}

// "<label>: <default>", the legal values and the values by bit setting of a loop setting.
void dump_loop_setting(std::ostream& out, char const* label, int default_value, std::vector<int> const& values,
                       std::vector<int> const& bit_values) {
  out << "   " << label << "_default: " << default_value << "\n";
  out << "   " << label << "_values: ";
  dump_list(out, values);
  // The width is taken from bit_values, the list that the stored bits index, and not from the
  // legal values printed above it.
  out << "\n   " << label << "_bit_values: (" << bits_of_list(bit_values) << " bits) ";
  dump_list(out, bit_values);
  out << "\n";
}

// The reconfiguration layout's name: NONE, SHORT, LONG, ENHANCED, MAX.
char const* reconfig_type_name(PLL_RECONFIG_TYPE_ENUM type) {
  // MAX is answered before the translator is asked, so its name does not depend on the translator
  // having an entry for it.
  if (type == PLL_RECONFIG_TYPE_MAX) return "MAX";
  char const* name = ktl_get_translator<PLL_RECONFIG_TYPE_ENUM>().get_debug_string(type);
  return name ? name : "UNKNOWN";
}

// bits(the high/low maximum when there is one, else the maximum).
int reconfig_bits(int max, int high_low_max) { return pllc_ceil_log2(high_low_max >= 1 ? high_low_max : max); }

}  // namespace

// Common way to the basic limits for the accessors and the dump. The reference points at the data
// behind m_info and is not a copy, so it must not be kept longer than that data.
PLLC_PLL_BASIC_INFO const& CUT_PLL_CONFIG::description() const {
  PLLC_PLL_BASIC_INFO const* basic_info = m_info.get_basic_info();
  KASSERT(basic_info != 0);
  return *basic_info;
}

// Works as a pair with get_charge_pump_current_bit_value: that method gives the position to store,
// this one the width to store it in. Both must read the same list, and so must the resistor and
// capacitor pairs below.
int CUT_PLL_CONFIG::get_num_charge_pump_current_bits() const {
  return bits_of_list(description().charge_pump_current_bit_values);
}
int CUT_PLL_CONFIG::get_num_loop_filter_r_bits() const {
  return bits_of_list(description().loop_filter_resistor_bit_values);
}
int CUT_PLL_CONFIG::get_num_loop_filter_c_bits() const {
  return bits_of_list(description().loop_filter_capacitor_bit_values);
}
// The argument is the setting's value as the list holds it, not an encoded position.
int CUT_PLL_CONFIG::get_charge_pump_current_bit_value(int value) const {
  return bit_value_index(&description().charge_pump_current_bit_values, value);
}
int CUT_PLL_CONFIG::get_loop_filter_r_bit_value(int value) const {
  return bit_value_index(&description().loop_filter_resistor_bit_values, value);
}
int CUT_PLL_CONFIG::get_loop_filter_c_bit_value(int value) const {
  return bit_value_index(&description().loop_filter_capacitor_bit_values, value);
}

// Matches a counter type with its limits in one place, so that the high/low test and the widths
// below agree. M and N have their own limits; other types fall through to one shared set for the
// output counters.
CUT_PLL_CONFIG::COUNTER_LIMITS CUT_PLL_CONFIG::counter_limits(CDB_PLL_COUNTER_TYPE_ENUM counter) const {
  PLLC_PLL_BASIC_INFO const& d = description();
  if (counter == CDB_PLL_COUNTER_TYPE_M) return {d.m_counter_max, d.m_counter_high_low_max};
  if (counter == CDB_PLL_COUNTER_TYPE_N) return {d.n_counter_max, d.n_counter_high_low_max};
  return {d.output_counter_max, d.output_counter_high_low_max};
}

// A positive high/low maximum marks a counter stored as separate high and low counts, and 0 one
// stored as a single total. The scan-chain code chooses a counter's fields by this answer.
bool CUT_PLL_CONFIG::is_counter_high_low(CDB_PLL_COUNTER_TYPE_ENUM counter) const {
  return counter_limits(counter).high_low_max > 0;
}
// Meaningful when is_counter_high_low is true. For other counters the maximum passed on is 0 or
// less, so callers should test first or ignore the result.
int CUT_PLL_CONFIG::get_counter_high_low_number_of_bits(CDB_PLL_COUNTER_TYPE_ENUM counter) const {
  return pllc_ceil_log2(counter_limits(counter).high_low_max);
}
// Width of the plain total count. add_counter_fields uses it for the nominal count and again for
// the spread count.
int CUT_PLL_CONFIG::get_counter_number_of_bits(CDB_PLL_COUNTER_TYPE_ENUM counter) const {
  return pllc_ceil_log2(counter_limits(counter).max);
}

// --- The dump.

void CUT_PLL_CONFIG::dump(std::ostream& out) const {
  out << "PLL_CONFIG = {\n";
  out << "   type: " << cut_get_ccl_pll_type_name(m_query.get_type()) << "\n";
  // These texts may be null, and streaming a null char const* is undefined in C++, so they go
  // through text_or_dashes.
  out << "   family: " << text_or_dashes(m_query.get_family()) << "\n";
  out << "   part: " << text_or_dashes(m_query.get_part()) << "\n";
  out << "   speed_grade: " << text_or_dashes(m_query.get_speed_grade()) << "\n";
  for (int i = 0; i < m_query.get_number_of_migration_parts(); ++i) {
    // Set to null again for each part, so an output the call leaves untouched prints as -- and not
    // as the previous part's text.
    char const *family = nullptr, *part = nullptr, *speed_grade = nullptr;
    m_query.get_migration_part_info(i, &family, &part, &speed_grade);
    out << "     migration_part[" << i << "]:\n";
    out << "       family: " << text_or_dashes(family) << "\n";
    out << "       part: " << text_or_dashes(part) << "\n";
    out << "       speed_grade: " << text_or_dashes(speed_grade) << "\n";
  }
  // Each section starts at the beginning of a line and ends its last one. The closing brace
  // belongs to this method.
  dump_counters(out);
  dump_loop_settings(out);
  dump_timing(out);
  dump_bandwidth_and_reconfiguration(out);
  out << "}\n";
}

void CUT_PLL_CONFIG::dump_counters(std::ostream& out) const {
  PLLC_PLL_BASIC_INFO const& d = description();
  auto const yes_no = [](int high_low_max) { return cut_get_bool_string(high_low_max > 0); };
  out << "   number_of_output_counters: " << d.number_of_output_counters << "\n";
  out << "   m_counter_min: " << d.m_counter_min << "\n";
  out << "   m_counter_max: " << d.m_counter_max << "\n";
  out << "   m_counter_preferred_min: " << d.m_counter_preferred_min << "\n";
  out << "   m_counter_preferred_max: " << d.m_counter_preferred_max << "\n";
  out << "   m_counter_number_of_bits: " << pllc_ceil_log2(d.m_counter_max) << "\n";
  out << "   is_m_counter_high_low: " << yes_no(d.m_counter_high_low_max) << "\n";
  // Minimums and increments written as digits inside the text are constants of this dump and are
  // not read from the basic info, so a PLL with another lower limit needs a change here.
  out << "   m_counter_high_low_min: 1\n";
  out << "   m_counter_high_low_max: " << d.m_counter_high_low_max << "\n";
  out << "   m_counter_high_low_number_of_bits: " << pllc_ceil_log2(d.m_counter_high_low_max) << "\n";
  // Can differ from m_counter_number_of_bits. With a maximum of 512 and a high/low maximum of 256
  // the width is worked out from 256; with a high/low maximum of 0 it is worked out from 512.
  out << "   reconfig_m_counter_number_of_bits: " << reconfig_bits(d.m_counter_max, d.m_counter_high_low_max) << "\n";
  out << "   m_counter_initial_min: 1\n";
  out << "   m_counter_initial_max: " << d.m_counter_initial_max << "\n";
  out << "   m_counter_initial_number_of_bits: " << pllc_ceil_log2(d.m_counter_initial_max) << "\n";
  out << "   n_counter_min: 1\n";
  out << "   n_counter_max: " << d.n_counter_max << "\n";
  out << "   n_counter_number_of_bits: " << pllc_ceil_log2(d.n_counter_max) << "\n";
  out << "   is_n_counter_high_low: " << yes_no(d.n_counter_high_low_max) << "\n";
  out << "   n_counter_high_low_number_of_bits: " << pllc_ceil_log2(d.n_counter_high_low_max) << "\n";
  out << "   reconfig_n_counter_number_of_bits: " << reconfig_bits(d.n_counter_max, d.n_counter_high_low_max) << "\n";
  out << "   vco_post_scale_counter_min: 1\n";
  out << "   vco_post_scale_counter_max: " << d.vco_post_scale_counter_max << "\n";
  out << "   output_counter_min: 1\n";
  out << "   output_counter_max: " << d.output_counter_max << "\n";
  out << "   output_counter_number_of_bits: " << pllc_ceil_log2(d.output_counter_max) << "\n";
  out << "   is_output_counter_high_low: " << yes_no(d.output_counter_high_low_max) << "\n";
  out << "   output_counter_high_low_min: 1\n";
  out << "   output_counter_high_low_max: " << d.output_counter_high_low_max << "\n";
  out << "   output_counter_high_low_number_of_bits: " << pllc_ceil_log2(d.output_counter_high_low_max) << "\n";
  out << "   reconfig_output_counter_number_of_bits: "
      << reconfig_bits(d.output_counter_max, d.output_counter_high_low_max) << "\n";
  out << "   output_counter_initial_min: 1\n";
  out << "   output_counter_initial_max: " << d.output_counter_initial_max << "\n";
  out << "   output_counter_initial_number_of_bits: " << pllc_ceil_log2(d.output_counter_initial_max) << "\n";
  out << "   m_counter_phase_tap_min: 0\n";
  out << "   m_counter_phase_tap_max: " << d.m_counter_phase_tap_max << "\n";
  out << "   m_counter_phase_tap_increment: 1\n";
  out << "   m_counter_phase_tap_resolution: " << d.m_counter_phase_tap_resolution << "\n";
  out << "   output_counter_phase_tap_min: 0\n";
  out << "   output_counter_phase_tap_max: " << d.output_counter_phase_tap_max << "\n";
  out << "   output_counter_phase_tap_increment: 1\n";
  out << "   output_counter_phase_tap_resolution: " << d.output_counter_phase_tap_resolution << "\n";
  out << "   time_delay_min: 0\n";
  out << "   time_delay_max: " << d.time_delay_max << "\n";
  out << "   time_delay_resolution: " << d.time_delay_resolution << "\n";
  out << "   ss_counter_min: 1\n";
  out << "   ss_counter_max: " << d.ss_counter_max << "\n";
  out << "   ss_counter_number_of_bits: " << pllc_ceil_log2(d.ss_counter_max) << "\n";
  out << "   valid_lock_multiplier: " << d.valid_lock_multiplier << "\n";
  out << "   invalid_lock_multiplier: " << d.invalid_lock_multiplier << "\n";
  out << "   gate_lock_counter_min: " << d.gate_lock_counter_min << "\n";
  out << "   gate_lock_counter_max: " << d.gate_lock_counter_max << "\n";
  out << "   gate_lock_counter_number_of_bits: " << pllc_ceil_log2(d.gate_lock_counter_max) << "\n";
  out << "   switch_over_counter_min: " << d.switch_over_counter_min << "\n";
  out << "   switch_over_counter_max: " << d.switch_over_counter_max << "\n";
  out << "   switch_over_counter_number_of_bits: " << pllc_ceil_log2(d.switch_over_counter_max) << "\n";
  out << "   m_counter_times_vco_post_scale_counter_preferred_min: "
      << d.m_counter_times_vco_post_scale_counter_preferred_min << "\n";
  out << "   prefer_post_scale_counter_to_be_engaged: "
      << cut_get_bool_string(d.prefer_post_scale_counter_to_be_engaged) << "\n";
}

void CUT_PLL_CONFIG::dump_loop_settings(std::ostream& out) const {
  PLLC_PLL_BASIC_INFO const& d = description();
  // The label becomes the prefix of the printed names, so this call gives
  // charge_pump_current_default, charge_pump_current_values and charge_pump_current_bit_values.
  dump_loop_setting(out, "charge_pump_current", d.charge_pump_current_default, d.charge_pump_current_values,
                    d.charge_pump_current_bit_values);
  dump_loop_setting(out, "loop_filter_resistor", d.loop_filter_resistor_default, d.loop_filter_resistor_values,
                    d.loop_filter_resistor_bit_values);
  dump_loop_setting(out, "loop_filter_capacitor", d.loop_filter_capacitor_default, d.loop_filter_capacitor_values,
                    d.loop_filter_capacitor_bit_values);
  out << "   loop_filter_fixed_capacitor: " << d.loop_filter_fixed_capacitor << "\n";
  // DBL_MAX in m_info marks a constant that is not set there, and the basic info's value is used
  // instead. The test is for that marker alone, so 0 in m_info is a real value and is printed.
  double const spe_x = m_info.spe_ratio_constant_x != DBL_MAX ? m_info.spe_ratio_constant_x : d.spe_ratio_constant_x;
  out << "   spe_ratio_constant_x: " << spe_x << "\n";
  out << "   spe_push_out_constant_a: " << d.spe_push_out_constant_a << "\n";
  out << "   spe_push_out_constant_b: " << d.spe_push_out_constant_b << "\n";
  out << "   spe_push_out_constant_c: " << d.spe_push_out_constant_c << "\n";
  out << "   spe_pull_in_constant_d: " << d.spe_pull_in_constant_d << "\n";
  out << "   spe_pull_in_constant_e: " << d.spe_pull_in_constant_e << "\n";
  out << "   spe_pull_in_constant_f: " << d.spe_pull_in_constant_f << "\n";
  out << "   spe_lock_fail_ratio_constant: " << d.spe_lock_fail_ratio_constant << "\n";
}

void CUT_PLL_CONFIG::dump_timing(std::ostream& out) const {
  PLLC_PLL_TIMING_INFO const& timing = m_info.timing_info();
  // The number of settings comes from the basic info and the periods from the timing info, so the
  // two must describe the same PLL. Counting starts at 1 and includes the maximum: 2 prints two
  // blocks, 0 prints none.
  for (int s = 1; s <= description().vco_post_scale_counter_max; ++s) {
    out << "   for vco_post_scale = " << s << ":\n";
    out << "     vco_min_period: " << timing.get_vco_min_period(s) << "\n";
    out << "     vco_max_period: " << timing.get_vco_max_period(s) << "\n";
    out << "     vco_center_period: " << timing.get_vco_center_period(s) << "\n";
    out << "     vco_gain: " << timing.get_vco_gain(s) << "\n";
    out << "     ss_vco_max_period: " << timing.get_ss_vco_max_period(s) << "\n";
  }
  struct LIMIT {
    char const* label;
    int value;
  };
  // These limits do not depend on the post-scale setting, so they stand outside the loop above.
  // Rows are printed in table order, and a new limit needs one row.
  LIMIT const limits[] = {{"input_min_period", m_info.input_min_period},
                          {"input_max_period", m_info.input_max_period},
                          {"output_min_period", m_info.output_min_period},
                          {"output_max_period", m_info.output_max_period},
                          {"external_output_min_period", m_info.external_output_min_period},
                          {"external_output_max_period", m_info.external_output_max_period},
                          {"pfd_min_period", m_info.pfd_min_period},
                          {"pfd_max_period", m_info.pfd_max_period},
                          {"ss_spread_min_period", m_info.ss_spread_min_period},
                          {"ss_spread_max_period", m_info.ss_spread_max_period}};
  for (LIMIT const& limit : limits) out << "   " << limit.label << ": " << limit.value << "\n";
}

void CUT_PLL_CONFIG::dump_bandwidth_and_reconfiguration(std::ostream& out) const {
  PLLC_PLL_BASIC_INFO const& d = description();
  out << "   ss_bandwidth: " << d.ss_bandwidth << "\n";
  out << "   ss_down_spread_min: " << d.ss_down_spread_min << "\n";
  out << "   ss_down_spread_max: " << d.ss_down_spread_max << "\n";
  out << "   ss_charge_pump_current: " << d.ss_charge_pump_current << "\n";
  out << "   feedback_duty_cycle_min: " << d.feedback_duty_cycle_min << "\n";
  out << "   feedback_duty_cycle_max: " << d.feedback_duty_cycle_max << "\n";
  out << "   bandwidth_pfd_min_frequency_multiplier: " << d.bandwidth_pfd_min_frequency_multiplier << "\n";
  out << "   bandwidth_low: " << d.bandwidth_low << "\n";
  out << "   bandwidth_medium: " << d.bandwidth_medium << "\n";
  out << "   bandwidth_high: " << d.bandwidth_high << "\n";
  out << "   bandwidth_relative_tolerance: " << d.bandwidth_relative_tolerance << "\n";
  out << "   is_pfd_bandwidth_rule_an_error: " << cut_get_bool_string(d.is_pfd_bandwidth_rule_an_error) << "\n";
  out << "   use_bandwidth_settings_table: " << cut_get_bool_string(d.use_bandwidth_settings_table) << "\n";
  out << "   bandwidth_settings_table_size: " << d.bandwidth_settings_table_size << "\n";
  // Validity is asked of m_info, so the dump can show a table that is switched on and yet not
  // valid.
  out << "   is_bandwidth_settings_table_valid: " << cut_get_bool_string(m_info.is_bandwidth_settings_table_valid())
      << "\n";
  out << "   phase_absolute_tolerance: " << d.phase_absolute_tolerance << "\n";
  out << "   has_output_counter_cascade: " << cut_get_bool_string(d.has_output_counter_cascade) << "\n";
  // Worked out from the maximum, so the flag cannot disagree with the time_delay_max line. The
  // has_ss and has_reconfiguration flags below are derived in the same way, from ss_counter_max
  // and the list of layouts.
  out << "   has_time_delay: " << cut_get_bool_string(d.time_delay_max != 0) << "\n";
  out << "   has_ss: " << cut_get_bool_string(d.ss_counter_max >= 1) << "\n";
  out << "   has_reconfiguration: " << cut_get_bool_string(!d.reconfig_infos.empty()) << "\n";
  out << "   has_enhanced_reconfiguration: "
      << cut_get_bool_string(d.find_reconfig_info(PLL_RECONFIG_TYPE_ENHANCED) != nullptr) << "\n";
  out << "   number_of_reconfig_infos: " << d.reconfig_infos.size() << "\n";
  auto const& counters = ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>();
  for (PLLC_PLL_RECONFIG_INFO const& info : d.reconfig_infos) {
    out << "     reconfig_type: " << reconfig_type_name(info.type) << "\n";
    out << "       reconfig_scan_chain_counter_orders: (" << info.counter_order.size() << " counters): ";
    for (CDB_PLL_COUNTER_TYPE_ENUM counter : info.counter_order) {
      // A counter without a user string leaves an empty name but still gets its comma, so the
      // commas match the count printed in brackets.
      char const* text = counters.get_user_string(counter);
      out << (text ? text : "") << ",";
    }
    out << "\n";
  }
}

// --- Free functions.

bool cut_pll_is_pll_query_equal(PLLC_PLL_QUERY const* a, PLLC_PLL_QUERY const* b) {
  // Null matches null, and a null does not match a text. Testing for null first keeps null
  // pointers away from gen_stricmp.
  auto const same_text = [](char const* x, char const* y) {
    return (x == nullptr && y == nullptr) || (x != nullptr && y != nullptr && gen_stricmp(x, y) == 0);
  };
  // Migration parts are not compared, so two queries that differ in them alone count as equal.
  return a->get_type() == b->get_type() && same_text(a->get_family(), b->get_family()) &&
         same_text(a->get_part(), b->get_part()) && same_text(a->get_speed_grade(), b->get_speed_grade()) &&
         !(a->get_opcond() != b->get_opcond());
}

// Returns string literals, so the pointer stays valid for the whole run, must not be freed and is
// not null. That is why dump() streams it directly.
char const* cut_get_ccl_pll_type_name(CDB_PLL_TYPE_ENUM type) {
  switch (type) {
    case CDB_PLL_TYPE_ENHANCED:
      return "ENHANCED";
    case CDB_PLL_TYPE_FAST:
      return "FAST";
    case CDB_PLL_TYPE_FAST_HIGH_SPEED:
      return "FAST_HIGH_SPEED";
    case CDB_PLL_TYPE_WHIRLAN:
      return "WHIRLAN";
    case CDB_PLL_TYPE_GPLL:
      return "GPLL";
    case CDB_PLL_TYPE_MPLL:
      return "MPLL";
    case CDB_PLL_TYPE_MAX:
      return "MAX";
    default:
      return "UNKNOWN";
  }
}

// Gives the smallest minimum and the largest maximum over the post-scale settings. If setting 1
// allows 1000 to 2000 and setting 2 allows 3000 to 4000, the answer is 1000 to 4000. Gaps are not
// shown, so a period inside the result is not proof that some setting allows it.
void cut_pll_get_legal_vco_range(CUT_PLL_CONFIG const* config, int* min_vco_period, int* max_vco_period) {
  KASSERT(min_vco_period != 0);
  KASSERT(max_vco_period != 0);
  *min_vco_period = INT_MAX;
  *max_vco_period = 0;
  PLLC_PLL_TIMING_INFO const& timing = config->m_info.timing_info();
  // The outputs start at INT_MAX and 0 so that the first setting with positive periods replaces
  // both. If the maximum is below 1 the loop does not run, and the caller gets those start values,
  // a minimum above the maximum.
  for (int s = 1; s <= config->description().vco_post_scale_counter_max; ++s) {
    *min_vco_period = std::min(*min_vco_period, timing.get_vco_min_period(s));
    *max_vco_period = std::max(*max_vco_period, timing.get_vco_max_period(s));
  }
}
