/*
 * Translates one PLL atom's settings between the netlist's parameter records and the two views the
 * PLL calculator works on: PLLC_PLL for counters and loop settings, PLLC_PLL_PROP for ratios,
 * phases and bandwidth. The constructor turns the used output clocks into m_taps, and a clock's
 * position there is its tap number in both views, so view and mapper must agree on the number of
 * taps. In the internal view, counters that just feed a cascade get extra taps after these user
 * taps. Writing an internal view back chooses counters and stores them in m_taps, which later
 * reads then use.
 */
#include "cut_pll_view_mapper.h"

#include <algorithm>
#include <list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cut_cga_util_sys.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "dsym/dsym.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "pllc/pllc_pll.h"

namespace {

constexpr CDB_PLL_COUNTER_TYPE_ENUM INVALID_COUNTER = CDB_PLL_COUNTER_TYPE_INVALID;
// A phase shift without a value.
constexpr int NO_PHASE_SHIFT = -2147483647;
// The internal record's counter modes.
constexpr int COUNTER_MODE_BYPASS = 0, COUNTER_MODE_EVEN = 1, COUNTER_MODE_ODD = 2;

// Turns the int tap and counter numbers into vector indexes. A negative number would become a very
// large index, so it has to be ruled out beforehand.
std::size_t at(int index) { return static_cast<std::size_t>(index); }

char const* counter_text(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  return ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_user_string(counter);
}

std::string path_of(CDB_ATOM_NODE const* atom) { return atom->get_string_hpath(); }

// A bit that the atom does not define reads as not set.
bool is_bit_set(CDB_ATOM_NODE const* atom, CDB_ATOM_BITS_ENUM bit) { return atom->bit_is_legal(bit) && atom->test_bit(bit); }

// A missing name, a missing assignment and an assignment set to off all read as off.
bool is_instance_setting_on(HDB_INSTANCE_NAME const* name) {
  if (!name) return false;
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(
      name, ACF_VARIABLE_PLL_CALCULATOR_OPTION, true);
  return option && option->get_value();
}

// The calculator's bandwidth types run the other way round from the atom's for low
// and high; the map is its own inverse.
int swapped_bandwidth_type(int type) {
  // Serves both directions: LOW in the atom becomes HIGH in the view and is turned back into LOW
  // when the record is written. Medium, auto and numeric pass unchanged.
  switch (type) {
    case CDB_PLL_BANDWIDTH_LOW: return CDB_PLL_BANDWIDTH_HIGH;
    case CDB_PLL_BANDWIDTH_MEDIUM:
    case CDB_PLL_BANDWIDTH_AUTO:
    case CDB_PLL_BANDWIDTH_NUMERIC: return type;
    case CDB_PLL_BANDWIDTH_HIGH: return CDB_PLL_BANDWIDTH_LOW;
    default: KINTERNAL_ERROR("Unknown PLL_PROP bandwidth type");
  }
}

using LOOP_FIGURE = CDB_ATOM_PLL_EXTERNAL_PARAMETERS::LOOP_FIGURE;

// Where the record has no figure or range, the view's fields are left alone and keep what they
// held, so the view has to be initialised before this call.
void view_figure_from_record(LOOP_FIGURE const& figure, double& value, double& range_high, double& range_low) {
  if (figure.specified) value = figure.value;
  if (!figure.range_specified) return;
  range_high = figure.range_high;
  range_low = figure.range_low;
}

// The view holds no flags: a figure counts as given when it is above 0, a range when
// both its ends are.
void record_figure_from_view(LOOP_FIGURE& figure, double value, double range_high, double range_low) {
  // Flags are switched on here but not off. A value of 0 leaves both flag and figure as they were,
  // so a record that already holds a figure keeps it.
  if (value > 0) {
    figure.specified = true;
    figure.value = value;
  }
  if (range_high > 0 && range_low > 0) {
    figure.range_specified = true;
    figure.range_high = range_high;
    figure.range_low = range_low;
  }
}

}  // namespace

// The taps are read from the atom here; outputs connected later do not get one. Later calls go on
// using atom and config, so both have to outlive the mapper.
CUT_PLL_VIEW_MAPPER::CUT_PLL_VIEW_MAPPER(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config,
                                         bool force_user_counter_order)
    : m_feedback_tap(PLLC_ILLEGAL_TAP),
      m_iq_compensation_path(0),
      m_pll_config(config),
      m_atom(atom),
      m_is_force_user_counter_order(force_user_counter_order) {
  KASSERT(this->m_atom != 0);
  KASSERT(this->m_pll_config != 0);
  set_tap_infos_from_clock_outs();
}

// set_tap_infos_from_clock_outs appends to m_taps, so the list has to be emptied before that
// method runs again on the same mapper, or the clocks would have two taps each.
void CUT_PLL_VIEW_MAPPER::init() {
  m_taps.clear();
  m_feedback_tap = PLLC_ILLEGAL_TAP;
}

void CUT_PLL_VIEW_MAPPER::set_tap_infos_from_clock_outs() {
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  CUT_PLL_UTIL::get_used_output_clocks_list(m_atom, &clocks);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const internal = CUT_PLL_UTIL::get_real_internal_parameters(m_atom);
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks) {
    // This is the counter that the internal record assigns to the clock at this time; writing an
    // internal view back may replace it.
    TAP_INFO const tap_info{clock, internal.get_clk_counter(clock.port_type, clock.index)};
    if (tap_info.m_output_clock.port_type == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>())
      KINTERNAL_ERROR("tap_info.m_output_clock.m_port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()");
    KASSERT(tap_info.m_counter != CDB_PLL_COUNTER_TYPE_INVALID);
    m_taps.push_back(tap_info);
  }
  CDB_PLL_CLOCK_TYPE_ENUM const compensated = CUT_PLL_UTIL::get_compensate_clock(m_atom);
  // Either condition asks for external feedback, but on a PLL that does not support naming a
  // feedback source the tap stays PLLC_ILLEGAL_TAP.
  bool const external_feedback =
      is_bit_set(m_atom, CDB_ATOM_BITS_20) || compensated == CDB_PLL_CLOCK_TYPE_IQTXRXCLK;
  if (external_feedback && CUT_PLL_UTIL::is_feedback_source_specification_supported(m_atom)) {
    DB_OUTPUT_PORT_TYPE const port = CUT_PLL_UTIL::get_extclk_port_type(m_atom);
    auto const source = static_cast<std::uint16_t>(CUT_PLL_UTIL::get_feedback_source(m_atom));
    // Translates a port and index into a tap number. With taps for clock 0, clock 1 and external
    // clock 0, the port DB_OPORT_PLL_IO_CLOCK1 and source 0 give m_feedback_tap 2. Without a match
    // the tap stays illegal.
    for (std::size_t t = 0; t < m_taps.size(); ++t)
      if (m_taps[t].m_output_clock.port_type == port && m_taps[t].m_output_clock.index == source)
        m_feedback_tap = static_cast<int>(t);
  }
  // A local takes the result, so m_iq_compensation_path keeps its former value when the helper
  // reports no path.
  int path = 0;
  if (compensated == CDB_PLL_CLOCK_TYPE_IQTXRXCLK &&
      CUT_PLL_UTIL::uses_iqtxrxclk_compensation_path(m_atom, nullptr, &path))
    m_iq_compensation_path = path;
}

int CUT_PLL_VIEW_MAPPER::number_of_output_counters() const {
  return m_pll_config->m_info.get_number_of_output_counters();
}

// A PLLC_PLL is created with this same count as its second argument, so the limit holds for extra
// cascade taps as well as for user taps.
void CUT_PLL_VIEW_MAPPER::check_tap(int tap) const {
  if (!(tap < number_of_output_counters()))
    KINTERNAL_ERROR("tap < this->m_pll_config->m_info.get_number_of_output_counters()");
}

namespace {

// M, N, their second values and initial M, spread spectrum, post-scale, the M and N
// delays and M's phase tap, and the loop settings (doubles in the view).
void read_counters_and_loop(PLLC_PLL* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) {
  pll->m_m = ip->get_m();
  pll->m_n = ip->get_n();
  pll->m_m2 = ip->get_m2();
  pll->m_n2 = ip->get_n2();
  pll->m_m_initial = ip->get_m_initial();
  pll->m_ss = ip->get_ss();
  pll->m_vco_post_scale = ip->get_vco_post_scale();
  pll->m_n_time_delay = ip->get_counter_time_delay(CDB_PLL_COUNTER_TYPE_N);
  pll->m_m_time_delay = ip->get_counter_time_delay(CDB_PLL_COUNTER_TYPE_M);
  pll->m_m_phase_tap = ip->get_counter_ph(CDB_PLL_COUNTER_TYPE_M);
  pll->m_charge_pump_current = ip->get_charge_pump_current();
  pll->m_loop_filter_r = ip->get_loop_filter_r();
  pll->m_loop_filter_c = ip->get_loop_filter_c();
}

// The same back, with the loop settings rounded and the lock settings.
void write_counters_and_loop(CDB_ATOM_PLL_INTERNAL_PARAMETERS* ip, PLLC_PLL const* pll) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS::SCALARS& s = ip->scalars();
  s.m = pll->m_m;
  s.n = pll->m_n;
  s.m2 = pll->m_m2;
  s.n2 = pll->m_n2;
  s.m_initial = pll->m_m_initial;
  s.ss = pll->m_ss;
  s.vco_post_scale = pll->m_vco_post_scale;
  ip->counter(CDB_PLL_COUNTER_TYPE_N).time_delay = pll->m_n_time_delay;
  ip->counter(CDB_PLL_COUNTER_TYPE_M).time_delay = pll->m_m_time_delay;
  ip->counter(CDB_PLL_COUNTER_TYPE_M).ph = pll->m_m_phase_tap;
  // The cast cuts off the fraction, so 0.5 is added first: 24.6 becomes 25.1 and then 25, while
  // 24.4 becomes 24.9 and then 24. This rounds to the nearest number for values from 0 up.
  s.charge_pump_current = static_cast<int>(pll->m_charge_pump_current + 0.5);
  s.loop_filter_r = static_cast<int>(pll->m_loop_filter_r + 0.5);
  s.loop_filter_c = static_cast<int>(pll->m_loop_filter_c + 0.5);
  // The lock settings travel from view to record; read_counters_and_loop does not load them.
  s.lock_window_ui = pll->m_lock_window_ui;
  s.lock_high = pll->m_lock_high;
  s.lock_low = pll->m_lock_low;
}

}  // namespace

// --- The internal view.

PLLC_PLL* CUT_PLL_VIEW_MAPPER::create_internal_view() const {
  // The caller owns the new view. The first count is the number of user taps, which the
  // conversions compare with m_taps; the second is the number of output counters, which cascade
  // taps use up as well.
  auto* pll = new PLLC_PLL(static_cast<int>(m_taps.size()), number_of_output_counters());
  initialize_internal_view(pll);
  return pll;
}

void CUT_PLL_VIEW_MAPPER::initialize_internal_view(PLLC_PLL* pll) const {
  KASSERT(pll != 0);
  if (!m_pll_config->m_manager->init_pll(pll, m_pll_config->m_query, true))
    KINTERNAL_ERROR("PLL_MANAGER::init_pll() failed: check PLL device database file");
  static CFG_READ_ONCE_SWITCH const dump("cut_zem_pll_dump", false);
  pll->m_dump = dump.is_on();
  bool setting = is_instance_setting_on(m_atom->get_instance_name());
  // The PLL's own name is asked first and then the names of its outputs, until one has the option
  // on. One output is thus enough to set the flag for the whole PLL.
  for (CDB_ATOM_OTERM const* oterm : m_atom->oterms()) {
    if (setting) break;
    setting = oterm && is_instance_setting_on(oterm->get_instance_name());
  }
  if (setting) pll->m_instance_setting_flag = true;
}

// Fills the view from the record. Initialisation comes first, since it passes the view through
// init_pll again, and the output counts come after the taps hold their high and low values and
// m_taps_count is known.
void CUT_PLL_VIEW_MAPPER::get_internal_view_from_internal_parameters(
    PLLC_PLL* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) const {
  KASSERT(pll != 0);
  KASSERT(ip != 0);
  KASSERT(static_cast<int>(this->m_taps.size()) == pll->m_user_taps_count);
  initialize_internal_view(pll);
  read_counters_and_loop(pll, ip);
  pll->m_feedback_tap = m_feedback_tap;
  pll->m_iq_compensation_path = m_iq_compensation_path;
  // Number of the next free extra tap. With user taps 0 to 2, a single counter that just feeds a
  // cascade becomes tap 3, next ends at 4, and that is the final m_taps_count.
  int next = pll->m_user_taps_count;
  for (int t = 0; t < pll->m_user_taps_count; ++t) {
    TAP_INFO const& tap = m_taps[at(t)];
    if (tap.m_output_clock.clock_divider)
      set_internal_view_tap_info_from_other_atom(pll, t, tap.m_output_clock.clock_divider);
    else
      set_internal_view_tap_info_from_counter(pll, t, ip, tap.m_counter, &next);
  }
  pll->m_taps_count = next;
  pll->set_output_counts_from_high_low();
  pll->m_dpa_divider = ip->get_dpa_divider();
}

// Copies one counter into one tap and follows its cascade toward the start, calling itself for a
// source counter that no user tap has. check_tap stops a chain that needs more taps than there are
// output counters.
void CUT_PLL_VIEW_MAPPER::set_internal_view_tap_info_from_counter(PLLC_PLL* pll, int tap,
                                                                  CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                                  CDB_PLL_COUNTER_TYPE_ENUM counter, int* next) const {
  KASSERT(pll != 0);
  KASSERT(ip != 0);
  check_tap(tap);
  KASSERT(counter != CDB_PLL_COUNTER_TYPE_INVALID);
  PLLC_PLL::TAP& record = pll->m_taps[at(tap)];
  if (tap < static_cast<int>(m_taps.size())) record.output_port_index = m_taps[at(tap)].m_output_clock.index;
  CDB_ATOM_PLL_INTERNAL_PARAMETERS::COUNTER const& settings = ip->get_counter(counter);
  record.high = settings.high;
  record.low = settings.low;
  record.initial = settings.initial;
  record.phase_tap = settings.ph;
  record.time_delay = settings.time_delay;
  // In bypass mode the odd flag is left as it was. That does not matter on the way back, where
  // set_counter_from_tap_info tests bypass before odd.
  if (settings.mode == COUNTER_MODE_ODD) record.odd = true;
  if (settings.mode == COUNTER_MODE_EVEN) record.odd = false;
  record.bypass = settings.mode == COUNTER_MODE_BYPASS;
  record.cascade_source = PLLC_ILLEGAL_TAP;
  // The first output counter has no counter before it, so its cascade flag is ignored and the tap
  // remains without a source.
  if (!settings.use_casc_in || counter == CUT_PLL_UTIL::get_first_output_counter(m_atom)) return;
  counter = CUT_PLL_UTIL::get_previous_casc_counter(counter);
  KASSERT(counter != CDB_PLL_COUNTER_TYPE_INVALID);
  // A source counter that also drives a used clock already has a user tap; using that one avoids a
  // second tap for the same counter.
  int source = get_tap_for_counter_driving_clk(counter);
  if (source == PLLC_ILLEGAL_TAP) {
    // The number is taken before the recursive call, because a longer chain takes further numbers
    // in there. With user taps 0 and 1, and tap 0 fed by a chain of two otherwise unused counters,
    // tap 0 gets source 2 and tap 2 gets source 3.
    source = (*next)++;
    set_internal_view_tap_info_from_counter(pll, source, ip, counter, next);
  }
  pll->m_taps[at(tap)].cascade_source = source;
}

void CUT_PLL_VIEW_MAPPER::set_internal_view_tap_info_from_other_atom(PLLC_PLL* pll, int tap,
                                                                     CDB_ATOM_NODE const*) const {
  KASSERT(pll!=0);
  check_tap(tap);
  KINTERNAL_ERROR("other_atom->is_hssi_clock_divider()");
}

void CUT_PLL_VIEW_MAPPER::set_dpa_tap_info_from_dpa_counter(PLLC_PLL* pll,
                                                            CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) const {
  KASSERT(pll != 0);
  KASSERT(ip != 0);
  pll->m_dpa_divider = ip->get_dpa_divider();
}

// Searches the user taps and not the extra ones. It runs from the end, so if two user taps share a
// counter, the higher tap number is returned.
int CUT_PLL_VIEW_MAPPER::get_tap_for_counter_driving_clk(CDB_PLL_COUNTER_TYPE_ENUM counter) const {
  KASSERT(counter != CDB_PLL_COUNTER_TYPE_INVALID);
  for (std::size_t t = m_taps.size(); t-- > 0;)
    if (m_taps[t].m_counter == counter) return static_cast<int>(t);
  return PLLC_ILLEGAL_TAP;
}

int CUT_PLL_VIEW_MAPPER::get_user_tap(PLLC_PLL const* pll, int tap) const {
  KASSERT(pll != 0);
  while (tap >= pll->m_user_taps_count) tap = pll->m_taps[at(tap)].cascade_source;
  return tap;
}

// --- From the internal view to the record, and the counter orders.

bool CUT_PLL_VIEW_MAPPER::get_internal_parameters_from_internal_view(CDB_ATOM_PLL_INTERNAL_PARAMETERS* ip,
                                                                     PLLC_PLL const* pll, CUT_MSGR* msgr) {
  KASSERT(pll != 0);
  KASSERT(ip != 0);
  KASSERT(msgr != 0);
  KASSERT(static_cast<int>(this->m_taps.size()) == pll->m_user_taps_count);
  static CFG_READ_ONCE_SWITCH const retain_rotation("retain_pll_counter_rotation", false);
  write_counters_and_loop(ip, pll);
  bool const post_fit = is_bit_set(m_atom, CDB_ATOM_BITS_POST_FIT);
  if (post_fit)
    msg_vdebug_impl(2, " PLL_ID%d is post-fit-atom: will preserve atom counter order",
                    static_cast<int>(m_atom->get_id()));
  bool result = true;
  std::vector<CDB_PLL_COUNTER_TYPE_ENUM> counters;
  // One of these conditions is enough to keep the counters the taps already have. Otherwise the
  // counters are handed out afresh from C0 in tap order, which can move an output to another
  // counter.
  if (CUT_PLL_UTIL::is_force_user_counter_order(m_atom, nullptr) || m_is_force_user_counter_order || post_fit ||
      retain_rotation.is_on())
    result = get_user_order_counter_types(pll, &counters, msgr);
  else
    get_sequential_counter_types(pll, &counters);
  // Runs even when result is false, so the record may then be partly filled and the caller has to
  // check the return value before using it. Invalid entries are tap numbers that got no counter.
  for (std::size_t t = 0; t < counters.size(); ++t)
    if (counters[t] != INVALID_COUNTER) set_counter_from_tap_info(ip, counters[t], pll, static_cast<int>(t));
  ip->scalars().dpa_divider = pll->m_dpa_divider;
  return result;
}

// The counters the taps had before play no part here. The vector has room for extra taps too,
// which are numbered through the taps they feed.
void CUT_PLL_VIEW_MAPPER::get_sequential_counter_types(PLLC_PLL const* pll,
                                                       std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* counters) const {
  counters->assign(at(number_of_output_counters()), INVALID_COUNTER);
  CDB_PLL_COUNTER_TYPE_ENUM next = CDB_PLL_COUNTER_TYPE_C0;
  for (int t = 0; t < static_cast<int>(m_taps.size()); ++t) set_sequential_tap_counter_type(pll, t, counters, &next);
}

// Numbers the source of a cascade before the tap it feeds, so that the two get neighbouring
// counters. With user taps 0 and 1, and tap 0 fed by extra tap 2, tap 2 takes C0, tap 0 the next
// counter and tap 1 the one after that.
void CUT_PLL_VIEW_MAPPER::set_sequential_tap_counter_type(PLLC_PLL const* pll, int tap,
                                                          std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* counters,
                                                          CDB_PLL_COUNTER_TYPE_ENUM* next_counter) const {
  KASSERT(pll != 0);
  KASSERT(next_counter != 0);
  KASSERT(*next_counter != CDB_PLL_COUNTER_TYPE_INVALID);
  KASSERT(static_cast<int>(tap) < this->m_pll_config->m_info.get_number_of_output_counters());
  // The tap was already numbered as the source of an earlier one; going on would use up a second
  // counter for it.
  if ((*counters)[at(tap)] != INVALID_COUNTER) return;
  int const prev_tap = pll->m_taps[at(tap)].cascade_source;
  if (prev_tap != PLLC_ILLEGAL_TAP) {
    KASSERT(prev_tap != static_cast<int>(tap));
    set_sequential_tap_counter_type(pll, prev_tap, counters, next_counter);
    CDB_PLL_COUNTER_TYPE_ENUM const prev_counter = (*counters)[at(prev_tap)];
    // The source has to hold the counter directly before this one. If another tap was numbered
    // between the two, the assertion fails.
    KASSERT(CUT_PLL_UTIL::get_previous_casc_counter(*next_counter) == prev_counter);
  }
  (*counters)[at(tap)] = *next_counter;
  *next_counter = CUT_PLL_UTIL::get_next_casc_counter(*next_counter);
}

char const* CUT_PLL_VIEW_MAPPER::clock_type_text(int user_tap) const {
  CUT_PLL_OUTPUT_CLOCK const& clock = m_taps[at(user_tap)].m_output_clock;
  CDB_PLL_CLOCK_TYPE_ENUM const type = CUT_PLL_UTIL::get_output_clock_type(m_atom, clock.port_type, clock.index);
  return ktl_get_translator<CDB_PLL_CLOCK_TYPE_ENUM>().get_user_string(type);
}

char const* CUT_PLL_VIEW_MAPPER::user_clock_text(PLLC_PLL const* pll, int tap, char const* missing) const {
  int const user_tap = get_user_tap(pll, tap);
  if (user_tap == PLLC_ILLEGAL_TAP) KINTERNAL_ERROR(missing);
  return clock_type_text(user_tap);
}

// An extra tap has no clock to be named by: with three user taps, tap 4 appears as
// "cascaded_tap_4" in the message about shared counters.
std::string CUT_PLL_VIEW_MAPPER::tap_name(int tap) const {
  if (tap < static_cast<int>(m_taps.size())) return clock_type_text(tap);
  return "cascaded_tap_" + std::to_string(tap);
}

// Keeps the counters of the user taps and derives those of the extra taps from them. False comes
// with at least one message, either because a cascade cannot be formed or because two taps ended
// up on one counter.
bool CUT_PLL_VIEW_MAPPER::get_user_order_counter_types(PLLC_PLL const* pll,
                                                       std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* tap_counters,
                                                       CUT_MSGR* msgr) const {
  KASSERT(pll != 0);
  KASSERT(tap_counters != 0);
  KASSERT(msgr != 0);
  tap_counters->assign(at(number_of_output_counters()), INVALID_COUNTER);
  // The user taps are entered before a cascade is walked, so that a walk from tap 0 also notices a
  // counter that belongs to a user tap with a higher number.
  for (std::size_t t = 0; t < m_taps.size() && t < tap_counters->size(); ++t) (*tap_counters)[t] = m_taps[t].m_counter;
  bool all_set = true;
  // The call stands to the left of &&, so the remaining taps are still walked after a failure and
  // can add messages of their own.
  for (int t = 0; t < static_cast<int>(m_taps.size()); ++t)
    all_set = set_user_order_casc_tap_counter_type(pll, t, (*tap_counters)[at(t)], tap_counters, msgr) && all_set;
  if (!all_set) return false;
  // Taps by counter, in tap order: a counter may drive one tap only.
  std::vector<std::vector<int>> taps_of(CDB_PLL_COUNTER_TYPE_END);
  // Invalid entries have to be skipped, as they stand for taps without a counter. If taps 0 and 2
  // hold the same counter, its list becomes {0, 2} and the message names both.
  for (std::size_t t = 0; t < tap_counters->size(); ++t)
    if ((*tap_counters)[t] != INVALID_COUNTER) taps_of[at((*tap_counters)[t])].push_back(static_cast<int>(t));
  bool result = true;
  for (int c = CDB_PLL_COUNTER_TYPE_BEGIN; c < CDB_PLL_COUNTER_TYPE_END; ++c) {
    std::vector<int> const& taps = taps_of[at(c)];
    if (taps.size() < 2) continue;
    std::string names;
    for (int tap : taps) names += (names.empty() ? "" : ", ") + tap_name(tap);
    auto const counter = static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(c);
    msgr->add(MSG_CUT::E::PLL_USER_COUNTER_USED_FOR_MULTIPLE_OUTPUTS(path_of(m_atom), counter_text(counter), names),
              m_atom);
    result = false;
  }
  return result;
}

// Walks from a user tap toward the start of its cascade and gives each extra tap the counter
// before that of the tap it feeds. The walk succeeds at a tap without a source or at a user tap,
// and fails with a message where the needed counter is not available.
bool CUT_PLL_VIEW_MAPPER::set_user_order_casc_tap_counter_type(PLLC_PLL const* pll, int tap,
                                                               CDB_PLL_COUNTER_TYPE_ENUM tap_counter,
                                                               std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* tap_counters,
                                                               CUT_MSGR* msgr) const {
  KASSERT(pll != 0);
  for (;;) {
    KASSERT(tap_counter != CDB_PLL_COUNTER_TYPE_INVALID);
    check_tap(tap);
    (*tap_counters)[at(tap)] = tap_counter;
    int const prev_tap = pll->m_taps[at(tap)].cascade_source;
    if (prev_tap == PLLC_ILLEGAL_TAP) return true;
    KASSERT(prev_tap != static_cast<int>(tap));
    // Nothing precedes the first counter, so a cascaded clock cannot be placed on it. The
    // placement can come from the user's choice, which is why this gives a message and not an
    // internal error.
    if (tap_counter == CUT_PLL_UTIL::get_first_output_counter(m_atom)) {
      msgr->add(MSG_CUT::E::PLL_USER_COUNTER_CASC_IN_FOR_FIRST_COUNTER(path_of(m_atom), user_clock_text(pll, tap),
                                                                       counter_text(tap_counter)),
                m_atom);
      return false;
    }
    CDB_PLL_COUNTER_TYPE_ENUM const prev_counter = CUT_PLL_UTIL::get_previous_casc_counter(tap_counter);
    // A source that is itself a user tap has its own counter and its own walk, so this one ends
    // here. Its counter must already be the one directly before.
    if (prev_tap < pll->m_user_taps_count) {
      if (prev_counter != (*tap_counters)[at(prev_tap)]) KINTERNAL_ERROR("prev_counter == (*tap_counters)[prev_tap]");
      return true;
    }
    if ((*tap_counters)[at(prev_tap)] != INVALID_COUNTER)
      KINTERNAL_ERROR("(*tap_counters)[prev_tap] == CDB_PLL_COUNTER_TYPE_INVALID");
    // The vector holds the counters of the user taps and of the extra taps entered so far, so a
    // hit means that another tap occupies the counter this cascade needs.
    auto const holder = std::find(tap_counters->begin(), tap_counters->end(), prev_counter);
    if (holder != tap_counters->end()) {
      int const conflict_tap = static_cast<int>(holder - tap_counters->begin());
      msgr->add(MSG_CUT::E::PLL_USER_COUNTER_CASC_IN_CONFLICT_WITH_OTHER_USER_COUNTER(
                    path_of(m_atom), user_clock_text(pll, tap), counter_text(tap_counter),
                    user_clock_text(pll, conflict_tap, "conflict_user_tap != PLLC_ILLEGAL_TAP"),
                    counter_text(prev_counter)),
                m_atom);
      return false;
    }
    tap = prev_tap;
    tap_counter = prev_counter;
  }
}

// Stores one tap under its chosen counter. For a user tap, m_taps and the record's clock
// assignment change too, so that a later read through this mapper finds the settings under the new
// counter. An extra tap has no clock and gets just the counter settings.
void CUT_PLL_VIEW_MAPPER::set_counter_from_tap_info(CDB_ATOM_PLL_INTERNAL_PARAMETERS* ip,
                                                    CDB_PLL_COUNTER_TYPE_ENUM counter, PLLC_PLL const* pll, int tap) {
  KASSERT(ip != 0);
  KASSERT(counter != CDB_PLL_COUNTER_TYPE_INVALID);
  KASSERT(pll != 0);
  check_tap(tap);
  if (tap < static_cast<int>(m_taps.size())) {
    TAP_INFO& tap_info = m_taps[at(tap)];
    CUT_PLL_OUTPUT_CLOCK const& clock = tap_info.m_output_clock;
    tap_info.m_counter = counter;
    ip->set_clk_counter(clock.port_type, clock.index, counter);
    // Clock outputs 0 and 1 of such a PLL each bring an enable output along on the same counter:
    // placing clock 1 also assigns ENABLE1.
    if (CUT_PLL_UTIL::is_used_as_hssi_pll(m_atom) && CUT_PLL_UTIL::is_separate_enableout_supported(m_atom) &&
        clock.port_type == DB_OPORT_PLL_IO_CLOCK0 && clock.index < 2)
      ip->set_clk_counter(clock.index == 0 ? DB_OPORT_PLL_ENABLE0 : DB_OPORT_PLL_ENABLE1, 0, counter);
  }
  PLLC_PLL::TAP const& record = pll->m_taps[at(tap)];
  CDB_ATOM_PLL_INTERNAL_PARAMETERS::COUNTER& settings = ip->counter(counter);
  settings.high = record.high;
  settings.low = record.low;
  settings.initial = record.initial;
  settings.ph = record.phase_tap;
  settings.time_delay = record.time_delay;
  settings.mode = record.bypass ? COUNTER_MODE_BYPASS : record.odd ? COUNTER_MODE_ODD : COUNTER_MODE_EVEN;
  // Just the fact of cascading is stored, not the source. Reading the record back takes the
  // preceding counter as the source, which is why both counter orders insist on neighbours.
  settings.use_casc_in = record.cascade_source != PLLC_ILLEGAL_TAP;
}

// --- The external view.

PLLC_PLL_PROP* CUT_PLL_VIEW_MAPPER::create_external_view() const {
  // The caller owns this object. It has one tap per used clock; cascade taps belong to the
  // internal view alone.
  auto* pll_prop = new PLLC_PLL_PROP(static_cast<int>(m_taps.size()));
  initialize_external_view(pll_prop);
  return pll_prop;
}

void CUT_PLL_VIEW_MAPPER::initialize_external_view(PLLC_PLL_PROP* pll_prop) const {
  KASSERT(pll_prop != 0);
  int const primary = CUT_PLL_UTIL::get_primary_clock(m_atom);
  pll_prop->m_primary_input_period = CUT_PLL_UTIL::get_inclk_input_period(m_atom, primary);
  // 1 - primary picks the other one of two input clocks, 1 for 0 and 0 for 1, so primary has to be
  // 0 or 1.
  pll_prop->m_secondary_input_period = CUT_PLL_UTIL::get_inclk_input_period(m_atom, 1 - primary);
  pll_prop->m_is_using_reconfig = CUT_PLL_UTIL::is_using_reconfig(m_atom);
}

// A phase shift is a delay in the record and an angle in the view, measured against the period of
// the primary input clock. phase_shift_of has to use the same period, or a shift would change on
// its way back.
double CUT_PLL_VIEW_MAPPER::degrees_of(int phase_shift) const {
  int const primary = CUT_PLL_UTIL::get_primary_clock(m_atom);
  return cut_convert_delay_to_degrees(phase_shift, CUT_PLL_UTIL::get_inclk_input_period(m_atom, primary));
}

int CUT_PLL_VIEW_MAPPER::phase_shift_of(double degrees) const {
  int const primary = CUT_PLL_UTIL::get_primary_clock(m_atom);
  return cut_convert_degrees_to_delay(degrees, CUT_PLL_UTIL::get_inclk_input_period(m_atom, primary));
}

// Serial outputs pair by index with the first main clock outputs: if there are two, clocks 0 and 1
// qualify and clock 2 does not.
bool CUT_PLL_VIEW_MAPPER::has_serial_clock_output(CUT_PLL_OUTPUT_CLOCK const& clock) const {
  return CUT_PLL_UTIL::is_separate_sclkout_supported(m_atom) && clock.port_type == DB_OPORT_PLL_IO_CLOCK0 &&
         clock.index < CUT_PLL_UTIL::get_int_data(m_atom, CGA_INT_NUM_OF_SCLKOUT_CLKS);
}

void CUT_PLL_VIEW_MAPPER::get_external_view_from_external_parameters(
    PLLC_PLL_PROP* pll_prop, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep) const {
  KASSERT(ep != 0);
  KASSERT(pll_prop != 0);
  KASSERT(static_cast<int>(this->m_taps.size()) == pll_prop->m_taps_count);
  initialize_external_view(pll_prop);
  pll_prop->m_bandwidth = ep->get_f_bandwidth();
  if (ep->is_bandwidth_range_specified()) pll_prop->m_bandwidth_range_high = ep->get_f_bandwidth_range_high();
  // When a bandwidth settings table is in use, the zero and pole frequencies are not copied; the
  // way back leaves them out on the same condition.
  if (!m_pll_config->m_info.get_use_bandwidth_settings_table()) {
    pll_prop->m_zero_frequency = ep->get_f_zero();
    pll_prop->m_pole_frequency = ep->get_f_pole();
  }
  view_figure_from_record(ep->get_phase_margin(), pll_prop->m_phase_margin, pll_prop->m_phase_margin_range_high,
                          pll_prop->m_phase_margin_range_low);
  view_figure_from_record(ep->get_jitter_peak(), pll_prop->m_jitter_peak, pll_prop->m_jitter_peak_range_high,
                          pll_prop->m_jitter_peak_range_low);
  pll_prop->m_bandwidth_type = swapped_bandwidth_type(ep->get_bandwidth_type());
  pll_prop->m_down_spread = cut_convert_percent_string_to_double(ep->get_down_spread());
  pll_prop->m_up_spread = cut_convert_percent_string_to_double(ep->get_up_spread());
  pll_prop->m_spread_period = ep->get_spread_period();
  for (std::size_t t = 0; t < m_taps.size(); ++t) {
    CUT_PLL_OUTPUT_CLOCK const& clock = m_taps[t].m_output_clock;
    CDB_ATOM_PLL_EXTERNAL_PARAMETERS::OUTPUT_CLOCK const& settings = ep->get_clock(clock.port_type, clock.index);
    PLLC_PLL_PROP::TAP& tap = pll_prop->m_taps[t];
    tap.duty_cycle = settings.duty_cycle;
    tap.time_delay = settings.time_delay;
    tap.divide_by = settings.divide_by;
    tap.multiply_by = settings.multiply_by;
    tap.phase_degrees = degrees_of(settings.phase_shift);
    tap.use_even_counter_mode = settings.use_even_counter_mode;
    tap.use_even_counter_value = settings.use_even_counter_value;
    if (!has_serial_clock_output(clock)) continue;
    int const serial_phase = ep->get_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, clock.index);
    // The marker has to be tested before the conversion, or a missing serial clock would come out
    // as a huge angle. 0 degrees is a real phase too, so has_serial_clock tells whether the clock
    // exists.
    tap.has_serial_clock = serial_phase != NO_PHASE_SHIFT;
    tap.serial_clock_degrees = tap.has_serial_clock ? degrees_of(serial_phase) : 0;
  }
  pll_prop->m_vco_multiply_by = ep->get_vco_multiply_by();
  pll_prop->m_vco_divide_by = ep->get_vco_divide_by();
  pll_prop->m_vco_frequency_control = ep->get_vco_frequency_control();
  pll_prop->m_vco_phase_shift_step = ep->get_vco_phase_shift_step();
  pll_prop->m_feedback_tap = m_feedback_tap;
  pll_prop->m_iq_compensation_path = m_iq_compensation_path;
  pll_prop->m_dpa_multiply_by = ep->get_dpa_multiply_by();
  pll_prop->m_dpa_divide_by = ep->get_dpa_divide_by();
}

// Besides filling ep, this const method changes the netlist: the lock period limits are set for
// the atom, and the ratios of clocks with their own divider go to the divider atom.
void CUT_PLL_VIEW_MAPPER::get_external_parameters_from_external_view(CDB_ATOM_PLL_EXTERNAL_PARAMETERS* ep,
                                                                     PLLC_PLL_PROP const* pll_prop) const {
  KASSERT(ep != 0);
  KASSERT(pll_prop != 0);
  KASSERT(static_cast<int>(this->m_taps.size()) == pll_prop->m_taps_count);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS::SCALARS& s = ep->scalars();
  s.f_bandwidth = pll_prop->m_bandwidth;
  if (pll_prop->m_bandwidth_range_high > 0 && pll_prop->m_bandwidth_range_low > 0) {
    s.bandwidth_range_specified = true;
    s.f_bandwidth_range_high = pll_prop->m_bandwidth_range_high;
  }
  if (!m_pll_config->m_info.get_use_bandwidth_settings_table()) {
    s.f_zero = pll_prop->m_zero_frequency;
    s.f_pole = pll_prop->m_pole_frequency;
  }
  record_figure_from_view(s.phase_margin, pll_prop->m_phase_margin, pll_prop->m_phase_margin_range_high,
                          pll_prop->m_phase_margin_range_low);
  record_figure_from_view(s.jitter_peak, pll_prop->m_jitter_peak, pll_prop->m_jitter_peak_range_high,
                          pll_prop->m_jitter_peak_range_low);
  s.bandwidth_type = static_cast<CDB_PLL_BANDWIDTH_TYPE_ENUM>(swapped_bandwidth_type(pll_prop->m_bandwidth_type));
  s.down_spread = cut_convert_percent_double_to_string(pll_prop->m_down_spread);
  s.up_spread = cut_convert_percent_double_to_string(pll_prop->m_up_spread);
  s.spread_period = pll_prop->m_spread_period;
  set_tap_related_external_parameters_from_external_view(ep, pll_prop);
  write_dpa_and_vco_settings(ep, pll_prop);
  s.vco_frequency_control = static_cast<CDB_PLL_VCO_FREQUENCY_CONTROL_ENUM>(pll_prop->m_vco_frequency_control);
  s.vco_phase_shift_step = pll_prop->m_vco_phase_shift_step;
  CUT_PLL_UTIL::set_min_lock_period(m_atom, pll_prop->m_min_lock_period);
  CUT_PLL_UTIL::set_max_lock_period(m_atom, pll_prop->m_max_lock_period);
}

// Transceiver PLLs always take the view's DPA and VCO ratios when they support them;
// other PLLs only when the user gave them, and did not give advanced parameters.
void CUT_PLL_VIEW_MAPPER::write_dpa_and_vco_settings(CDB_ATOM_PLL_EXTERNAL_PARAMETERS* ep,
                                                     PLLC_PLL_PROP const* pll_prop) const {
  bool const hssi = CUT_PLL_UTIL::is_used_as_hssi_pll(m_atom);
  bool const advanced = CUT_PLL_UTIL::is_user_specified_as_advanced(m_atom);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user = CUT_PLL_UTIL::get_user_external_parameters(m_atom);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS::SCALARS& s = ep->scalars();
  // One ratio of at least 1 is enough: a user's multiply value of 0 and divide value of 2 make
  // this true, and both numbers are then taken from the view.
  bool const user_dpa = user->get_dpa_multiply_by() >= 1 || user->get_dpa_divide_by() >= 1;
  // If the condition fails, ep keeps the ratios it came with.
  if (hssi ? CUT_PLL_UTIL::is_dpa_programmability_supported(m_atom) : !advanced && user_dpa) {
    s.dpa_multiply_by = pll_prop->m_dpa_multiply_by;
    s.dpa_divide_by = pll_prop->m_dpa_divide_by;
  }
  bool const user_vco = user->get_vco_multiply_by() >= 1 || user->get_vco_divide_by() >= 1;
  if (hssi ? CUT_PLL_UTIL::is_separate_sclkout_supported(m_atom) : !advanced && user_vco) {
    s.vco_multiply_by = pll_prop->m_vco_multiply_by;
    s.vco_divide_by = pll_prop->m_vco_divide_by;
  }
}

// Pairs tap t of the view with m_taps[t]. ep is not cleared, so the entries of clocks without a
// tap keep their former settings.
void CUT_PLL_VIEW_MAPPER::set_tap_related_external_parameters_from_external_view(
    CDB_ATOM_PLL_EXTERNAL_PARAMETERS* ep, PLLC_PLL_PROP const* pll_prop) const {
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user = CUT_PLL_UTIL::get_user_external_parameters(m_atom);
  bool const hssi = CUT_PLL_UTIL::is_used_as_hssi_pll(m_atom);
  for (std::size_t t = 0; t < m_taps.size(); ++t) {
    CUT_PLL_OUTPUT_CLOCK const& clock = m_taps[t].m_output_clock;
    PLLC_PLL_PROP::TAP const& tap = pll_prop->m_taps[t];
    // A clock with its own divider keeps its ratio on that atom. Just the two ratio numbers are
    // stored there, and the clock's entry in the record is not touched.
    if (clock.clock_divider) {
      // The divider is an atom of the netlist the mapper writes to.
      auto* divider = const_cast<CDB_ATOM_NODE*>(clock.clock_divider);
      cut_cga_set_uint_data(divider, CGA_UINT_CLOCK_DIVIDER_MULTIPLY_BY, static_cast<unsigned>(tap.multiply_by));
      cut_cga_set_uint_data(divider, CGA_UINT_CLOCK_DIVIDER_DIVIDE_BY, static_cast<unsigned>(tap.divide_by));
      continue;
    }
    CDB_ATOM_PLL_EXTERNAL_PARAMETERS::OUTPUT_CLOCK& settings = ep->clock(clock.port_type, clock.index);
    settings.duty_cycle = tap.duty_cycle;
    settings.time_delay = tap.time_delay;
    settings.divide_by = tap.divide_by;
    settings.multiply_by = tap.multiply_by;
    settings.phase_shift = phase_shift_of(tap.phase_degrees);
    // Both even-counter settings come from the user's parameters, so what the view holds for them
    // does not reach the record.
    settings.use_even_counter_mode = user->get_clk_use_even_counter_mode(clock.port_type, clock.index);
    settings.use_even_counter_value = user->get_clk_use_even_counter_value(clock.port_type, clock.index);
    if (!has_serial_clock_output(clock)) continue;
    // The marker is written when the view has no serial clock for this output or the PLL is not
    // used as a transceiver PLL, which also overwrites a phase left from before.
    ep->set_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, clock.index,
                            tap.has_serial_clock && hssi ? phase_shift_of(tap.serial_clock_degrees) : NO_PHASE_SHIFT);
  }
}
