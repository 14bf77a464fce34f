// The fix-ups that bring a PLL's settings in line with its use and with what the
// device allows, before its real parameters are worked out.
#include <algorithm>
#include <list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// Either mode bit, when set or when not legal for the atom, makes fix_compensate_clock leave the
// PLL as it is. NO_COMPENSATION_BIT is also the mode that switch_to_no_compensation puts the PLL
// into.
constexpr CDB_ATOM_BITS_ENUM EXTERNAL_FEEDBACK_BIT = CDB_ATOM_BITS_20;
constexpr CDB_ATOM_BITS_ENUM NO_COMPENSATION_BIT = CDB_ATOM_BITS_21;
// The phase shift that marks a serial clock output without one (not INT_MIN).
constexpr int NO_PHASE_SHIFT = -2147483647;
// Enum value of the first output counter. The others are taken to follow it without a gap, so a
// device with 6 output counters uses the values 10 to 15.
constexpr int FIRST_OUTPUT_COUNTER = 10;

char const* clock_type_text(CDB_PLL_CLOCK_TYPE_ENUM clock) {
  return ktl_get_translator<CDB_PLL_CLOCK_TYPE_ENUM>().get_user_string(clock);
}

// False also for a bit that is not legal for the atom, so a false result does not mean that the
// bit is set. Legality is asked first, and test_bit runs just for a legal bit.
bool bit_is_legal_and_clear(CDB_ATOM_NODE const* atom, CDB_ATOM_BITS_ENUM bit) {
  return atom->bit_is_legal(bit) && !atom->test_bit(bit);
}

// The output ports and first clock type of the family a compensate clock belongs to.
struct CLOCK_FAMILY {
  DB_OUTPUT_PORT_TYPE port;
  // Clock type of output 0. A clock type minus base is the output index, and base plus an index is
  // the clock type again, which relies on consecutive enumerators.
  int base;
  // Number of outputs the atom reports for the family; valid indices run from 0 to count - 1.
  int count;
};

}  // namespace

// Turns a PLL that counts as an HSSI PLL but feeds no SERDES into a regular one by wiping its
// serial clock phase shifts and its enable counters. Other PLLs are left alone, without a message.
void CUT_PLL_COMPUTATION_UTIL_IMPL::fix_lvds_pll(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  if (!m_queries->is_used_as_hssi_pll(pll_atom)) return;
  if (cut_is_pll_feeding_serdes(pll_atom)) return;
  // The user and the real records are both changed, so that they agree on the serial clocks. The
  // work is done on local copies, which take effect when they are set back after the loop.
  if (CUT_PLL_UTIL::is_separate_sclkout_supported(pll_atom)) {
    CDB_ATOM_PLL_EXTERNAL_PARAMETERS user = *m_queries->get_user_external_parameters(pll_atom);
    CDB_ATOM_PLL_EXTERNAL_PARAMETERS real = *CUT_PLL_UTIL::get_real_external_parameters(pll_atom);
    int const serial_clocks = CUT_PLL_UTIL::get_int_data(pll_atom, CGA_INT_NUM_OF_SCLKOUT_CLKS);
    for (int i = 0; i < serial_clocks; ++i) {
      auto const index = static_cast<unsigned short>(i);
      user.set_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, index, NO_PHASE_SHIFT);
      real.set_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, index, NO_PHASE_SHIFT);
    }
    m_queries->set_user_external_parameters(pll_atom, user);
    CUT_PLL_UTIL::set_real_external_parameters(pll_atom, real);
  }
  // Asked independently of the serial clock support: a device may need one of the two clean-ups,
  // both or neither.
  if (CUT_PLL_UTIL::is_separate_enableout_supported(pll_atom)) {
    CDB_ATOM_PLL_INTERNAL_PARAMETERS user = *CUT_PLL_UTIL::get_user_internal_parameters(pll_atom);
    CDB_ATOM_PLL_INTERNAL_PARAMETERS real = CUT_PLL_UTIL::get_real_internal_parameters(pll_atom);
    for (DB_OUTPUT_PORT_TYPE port : {DB_OPORT_PLL_ENABLE0, DB_OPORT_PLL_ENABLE1}) {
      user.set_clk_counter(port, 0, CDB_PLL_COUNTER_TYPE_INVALID);
      real.set_clk_counter(port, 0, CDB_PLL_COUNTER_TYPE_INVALID);
    }
    CUT_PLL_UTIL::set_user_internal_parameters(pll_atom, user);
    CUT_PLL_UTIL::set_real_internal_parameters(pll_atom, real);
  }
  // The use is asked again after the records were written back. Clearing them must have ended the
  // HSSI use; a PLL that still has it cannot be reported as converted.
  if (m_queries->is_used_as_hssi_pll(pll_atom)) KINTERNAL_ERROR("Failed to convert LVDS PLL to regular PLL");
  m_msgr.add(MSG_CUT::W::PLL_LVDS_NOT_FEEDING_SERDES_CONVERTED(cut_get_pll_atom_name(pll_atom)), pll_atom);
}

// Resolves the AUTO type to a concrete one. A PLL that already has a concrete type is an internal
// error, even when the requested type is the same one.
void CUT_PLL_COMPUTATION_UTIL_IMPL::change_pll_type(CDB_ATOM_NODE* pll_atom, CDB_PLL_TYPE_ENUM pll_type) {
  KASSERT(pll_atom != 0);
  KASSERT(pll_type != CDB_PLL_TYPE_INVALID);
  if (m_queries->get_pll_type(pll_atom) != CDB_PLL_TYPE_AUTO)
    KINTERNAL_ERROR("trying to change PLL type of non-AUTO type PLL");
  // AUTO is accepted as "nothing found" and leaves the PLL untouched, so fix_pll_type can pass on
  // its result without a test.
  if (pll_type == CDB_PLL_TYPE_AUTO) return;
  m_queries->set_pll_type(pll_atom, pll_type);
  auto const& types = ktl_get_translator<CDB_PLL_TYPE_ENUM>();
  msg_vdebug_impl(2, "Changed PLL %s pll_type from %s to %s", cut_get_pll_atom_name(pll_atom).c_str(),
                  types.get_debug_string(CDB_PLL_TYPE_AUTO), types.get_debug_string(pll_type));
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::fix_pll_type(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  if (m_queries->get_pll_type(pll_atom) != CDB_PLL_TYPE_AUTO) return;
  CDB_PLL_TYPE_ENUM type = CDB_PLL_TYPE_AUTO;
  // The enhanced use is asked first and wins if both uses hold. If neither holds, type stays AUTO
  // and change_pll_type returns without a change.
  if (m_queries->is_used_as_enhanced_pll(pll_atom))
    type = CDB_PLL_TYPE_ENHANCED;
  else if (m_queries->is_used_as_hssi_pll(pll_atom))
    type = CDB_PLL_TYPE_FAST;
  change_pll_type(pll_atom, type);
}

// Keeps the mode bit, the compensate clock and the warning together, so that no compensated clock
// remains recorded for a PLL that compensates none. fix_compensate_clock comes here when no usable
// clock is left.
void CUT_PLL_COMPUTATION_UTIL_IMPL::switch_to_no_compensation(CDB_ATOM_NODE* pll_atom) {
  cut_pll_set_mode(pll_atom, NO_COMPENSATION_BIT);
  m_queries->set_compensate_clock(pll_atom, CDB_PLL_CLOCK_TYPE_INVALID);
  m_msgr.add(MSG_CUT::W::CUT_ZEM_PLL_MODE_CHANGED(cut_get_pll_atom_name(pll_atom), "No Compensation"), pll_atom);
}

// Makes the compensate clock fit the use of the PLL. HSSI use is handled first, then transceiver
// use, and other PLLs keep their clock if its output can be compensated or else get the best
// output of the same family.
void CUT_PLL_COMPUTATION_UTIL_IMPL::fix_compensate_clock(CDB_ATOM_NODE* pll_atom) {
  if (!bit_is_legal_and_clear(pll_atom, EXTERNAL_FEEDBACK_BIT) || !bit_is_legal_and_clear(pll_atom, NO_COMPENSATION_BIT))
    return;
  CDB_PLL_CLOCK_TYPE_ENUM const comp = m_queries->get_compensate_clock(pll_atom);
  std::string const name = cut_get_pll_atom_name(pll_atom);
  if (m_queries->is_used_as_hssi_pll(pll_atom)) {
    // A clock that is already right gives no message. The skip check lets a differing clock stand,
    // and the method still ends here, so the output search below never sees an HSSI PLL.
    if (comp != CDB_PLL_CLOCK_TYPE_LVDS_CLK && !CUT_PLL_UTIL::skip_set_pll_compensation_mode_to_lvds_check()) {
      m_queries->set_compensate_clock(pll_atom, CDB_PLL_CLOCK_TYPE_LVDS_CLK);
      m_msgr.add(MSG_CUT::W::CUT_ZEM_PLL_SET_COMPENSATE_CLK(name, clock_type_text(CDB_PLL_CLOCK_TYPE_LVDS_CLK)),
                 pll_atom);
    }
    return;
  }
  if (m_queries->is_used_as_transceiver_pll(pll_atom)) {
    int feedback = -1, divider = 0;
    if (!CUT_PLL_UTIL::uses_iqtxrxclk_compensation_path(pll_atom, &feedback, &divider)) {
      // Without the IQTXRXCLK path there is no feedback source; -1 replaces an index that may
      // remain from earlier settings. The compensate clock is not touched.
      CUT_PLL_UTIL::set_int_data(pll_atom, CGA_INT_FEEDBACK_SOURCE, -1);
      return;
    }
    if (comp != CDB_PLL_CLOCK_TYPE_IQTXRXCLK) {
      m_queries->set_compensate_clock(pll_atom, CDB_PLL_CLOCK_TYPE_IQTXRXCLK);
      m_msgr.add(MSG_CUT::W::CUT_ZEM_PLL_SET_COMPENSATE_CLK(name, clock_type_text(CDB_PLL_CLOCK_TYPE_IQTXRXCLK)),
                 pll_atom);
    }
    // Source and divider are stored even if the compensate clock was already right, since they
    // come from the path just found and not from the clock setting.
    CUT_PLL_UTIL::set_int_data(pll_atom, CGA_INT_FEEDBACK_SOURCE, feedback);
    if (divider > 2) KINTERNAL_ERROR("external_loop_divider == 2");
    // A divider of 2 sets the flag, while 0 or 1 clears it; larger values are an internal error.
    CUT_PLL_UTIL::set_bool_data(pll_atom, CGA_BOOL_EXTERNAL_LOOP_DIVIDER_2, divider == 2);
    return;
  }
  CLOCK_FAMILY family{};
  // The range picks the port to search. EXTCLK2, for example, gives the IO_CLOCK1 port with
  // EXTCLK0 as base and thus index 2.
  if (comp >= CDB_PLL_CLOCK_TYPE_CLK0 && comp <= CDB_PLL_CLOCK_TYPE_CLK9) {
    family = {DB_OPORT_PLL_IO_CLOCK0, CDB_PLL_CLOCK_TYPE_CLK0, m_queries->get_num_of_clk(pll_atom)};
  } else if (comp >= CDB_PLL_CLOCK_TYPE_EXTCLK0 && comp <= CDB_PLL_CLOCK_TYPE_EXTCLK3) {
    family = {DB_OPORT_PLL_IO_CLOCK1, CDB_PLL_CLOCK_TYPE_EXTCLK0, CUT_PLL_UTIL::get_num_of_extclk(pll_atom)};
  } else {
    // The PLL is not used as an HSSI PLL at this point, so the LVDS clock cannot stay the
    // compensated one. Other clock types outside both families are kept.
    if (comp == CDB_PLL_CLOCK_TYPE_LVDS_CLK) switch_to_no_compensation(pll_atom);
    return;
  }
  int const index = comp - family.base;
  if (index >= family.count) KINTERNAL_ERROR("comp_clk_index < max_num_clk_index");
  auto output = [&](int i) { return pll_atom->get_output_term_by_type(family.port, static_cast<unsigned short>(i)); };
  // An output without a term counts as not compensatable. The search below can therefore call
  // output(i) a second time without a null test.
  auto compensatable = [&](int i) {
    CDB_ATOM_OTERM const* oterm = output(i);
    return oterm && CUT_PLL_UTIL::is_compensatable_destination(oterm);
  };
  // The present choice stands if it works, even when another output has more fanouts.
  if (compensatable(index)) return;
  // Starting at -1 lets an output with 0 fanouts win when nothing better exists. The strict
  // comparison keeps the lowest index on a tie: fanouts of 3, 7 and 7 choose index 1.
  int best = -1, best_fanouts = -1;
  for (int i = 0; i < family.count; ++i) {
    if (!compensatable(i)) continue;
    int const fanouts = output(i)->count_flatten_fanouts();
    if (fanouts > best_fanouts) best = i, best_fanouts = fanouts;
  }
  if (best < 0) {
    switch_to_no_compensation(pll_atom);
    return;
  }
  int const chosen = family.base + best;
  // Checked as an int before the cast, so that no value beyond the enumerators becomes a clock
  // type.
  if (chosen >= CDB_PLL_CLOCK_TYPE_MAX)
    KINTERNAL_ERROR("comp_clk_type >= CDB_PLL_CLOCK_TYPE_BEGIN && comp_clk_type < CDB_PLL_CLOCK_TYPE_MAX");
  auto const clock = static_cast<CDB_PLL_CLOCK_TYPE_ENUM>(chosen);
  m_queries->set_compensate_clock(pll_atom, clock);
  m_msgr.add(MSG_CUT::W::CUT_ZEM_PLL_SET_COMPENSATE_CLK(name, clock_type_text(clock)), pll_atom);
}

// Writes both flags for the used output clocks as soon as one switch is on. The flag whose switch
// is off is set to false, replacing what the user record held.
void CUT_PLL_COMPUTATION_UTIL_IMPL::process_even_counter_ini(CDB_ATOM_NODE* pll_atom) {
  // Function-local statics are constructed once per process, on the first call, and shared by all
  // PLLs.
  static CFG_READ_ONCE_SWITCH const s_force_even_counter_mode("pll_comp_force_even_counter_mode", false);
  static CFG_READ_ONCE_SWITCH const s_force_even_counter_value("pll_comp_force_even_counter_value", false);
  bool const mode = s_force_even_counter_mode.is_on(), value = s_force_even_counter_value.is_on();
  if (!mode && !value) return;
  msg_vdebug_impl(2, "Note: ini set forcing even counter mode or value for pll id_%d",
                  static_cast<int>(pll_atom->get_id()));
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS user = *m_queries->get_user_external_parameters(pll_atom);
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  CUT_PLL_UTIL::get_used_output_clocks_list(pll_atom, &clocks);
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks) {
    user.set_clk_use_even_counter_mode(clock.port_type, clock.index, mode);
    user.set_clk_use_even_counter_value(clock.port_type, clock.index, value);
  }
  m_queries->set_user_external_parameters(pll_atom, user);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::fix_vco_frequency_control_enum(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user = m_queries->get_user_external_parameters(pll_atom);
  // AUTO gives way to a manual frequency just when both factors are given, that is, at least 1. A
  // multiplier of 8 with a divider of 0 leaves the record as it is.
  if (user->get_vco_frequency_control() != CDB_PLL_VCO_FREQUENCY_CONTROL_AUTO || user->get_vco_multiply_by() < 1 ||
      user->get_vco_divide_by() < 1)
    return;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS manual = *user;
  manual.scalars().vco_frequency_control = CDB_PLL_VCO_FREQUENCY_CONTROL_MANUAL_FREQUENCY;
  m_queries->set_user_external_parameters(pll_atom, manual);
  msg_vdebug_impl(2,
                  "  changed PLL_ID%d vco_frequency_control to manual_frequency instead of auto since vco_mult/div "
                  "specified",
                  static_cast<int>(pll_atom->get_id()));
}

// Forces both lock multipliers to the values of the device description. A message with the old and
// the new value is added just for one that differs, so a second run with the same config adds
// none.
void CUT_PLL_COMPUTATION_UTIL_IMPL::fix_valid_invalid_lock_multiplier(CDB_ATOM_NODE* pll_atom,
                                                                      CUT_PLL_CONFIG const* config) {
  KASSERT(pll_atom != 0);
  PLLC_PLL_BASIC_INFO const& d = config->description();
  std::string const name = cut_get_pll_atom_name(pll_atom);
  int const invalid = CUT_PLL_UTIL::get_invalid_lock_multiplier(pll_atom);
  if (invalid != d.invalid_lock_multiplier) {
    m_msgr.add(MSG_CUT::I::CUT_ZEM_PLL_CHANGED_INVALID_LOCK_TO(name, invalid, d.invalid_lock_multiplier), pll_atom);
    CUT_PLL_UTIL::set_invalid_lock_multiplier(pll_atom, d.invalid_lock_multiplier);
  }
  int const valid = CUT_PLL_UTIL::get_valid_lock_multiplier(pll_atom);
  if (valid != d.valid_lock_multiplier) {
    m_msgr.add(MSG_CUT::I::CUT_ZEM_PLL_CHANGED_VALID_LOCK_TO(name, valid, d.valid_lock_multiplier), pll_atom);
    CUT_PLL_UTIL::set_valid_lock_multiplier(pll_atom, d.valid_lock_multiplier);
  }
}

// Fills the values that are still unset in ip and keeps those already specified. The object itself
// is not changed; the results go into ip.
void CUT_PLL_COMPUTATION_UTIL_IMPL::set_default_internal_params(CDB_ATOM_PLL_INTERNAL_PARAMETERS* ip,
                                                                CDB_ATOM_NODE const* pll_atom,
                                                                CUT_PLL_CONFIG const* config) const {
  KASSERT(pll_atom != 0);
  PLLC_PLL_BASIC_INFO const& d = config->description();
  int const last_counter = FIRST_OUTPUT_COUNTER + config->m_info.get_number_of_output_counters();
  for (int c = FIRST_OUTPUT_COUNTER; c < last_counter; ++c) {
    auto const counter = static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(c);
    // Counters in a mode other than 0 keep their counts; the rest get high 1 and low 0.
    if (ip->get_counter_mode(counter) != 0) continue;
    ip->counter(counter).high = 1;
    ip->counter(counter).low = 0;
  }
  int i_default = d.charge_pump_current_default, r_default = d.loop_filter_resistor_default,
      c_default = d.loop_filter_capacitor_default;
  if (d.use_bandwidth_settings_table) {
    // The table replaces all three description defaults. They are zeroed first, so a value the
    // lookup did not supply is caught by the test that follows it.
    i_default = r_default = c_default = 0;
    get_optimal_bandwidth_table_setting(pll_atom, ip, config, &i_default, &r_default, &c_default);
    if (!(i_default != 0 && r_default != 0 && c_default != 0))
      KINTERNAL_ERROR("i_default != 0 && r_default != 0 && c_default != 0");
  }
  struct DEFAULT_ROW {
    int* value;
    // The marker for "not specified" differs by field: 0 for the charge pump, filter and DPA
    // values, -1 for the lock values, where 0 therefore counts as specified.
    int unset;
    int replacement;
    char const* line;
  };
  // A reference into ip, so the row pointers write straight into the caller's record.
  CDB_ATOM_PLL_INTERNAL_PARAMETERS::SCALARS& s = ip->scalars();
  DEFAULT_ROW const rows[] = {
      {&s.charge_pump_current, 0, i_default, "Setting default charge_pump_current of %d since not specified"},
      {&s.loop_filter_r, 0, r_default, "Setting default loop_filter_r of %d since not specified"},
      {&s.loop_filter_c, 0, c_default, "Setting default loop_filter_c of %d since not specified"},
      {&s.lock_window_ui, -1, d.default_lock_window, "Setting default lock_window_ui of %d since not specified"},
      {&s.lock_high, -1, d.default_lock_high, "Setting default lock_high of %d since not specified"},
      {&s.lock_low, -1, d.default_lock_low, "Setting default lock_low of %d since not specified"},
      {&s.dpa_divider, 0, d.dpa_divider_values.empty() ? 0 : d.dpa_divider_values.front(),
       "Setting default dpa_divider of %d since not specified"},
  };
  for (DEFAULT_ROW const& row : rows) {
    if (*row.value != row.unset) continue;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    msg_vdebug_impl(2, row.line, row.replacement);
#pragma GCC diagnostic pop
    *row.value = row.replacement;
  }
}

// Copies the PFD and VCO period limits of the device to the atom. The VCO ones depend on the
// post-scale of the real internal parameters, so these must be up to date before the call.
void CUT_PLL_COMPUTATION_UTIL_IMPL::fix_sim_delay_params(CDB_ATOM_NODE* pll_atom, CUT_PLL_CONFIG const* config) {
  CUT_PLL_UTIL::set_min_pfd_period(pll_atom, config->m_info.pfd_min_period);
  CUT_PLL_UTIL::set_max_pfd_period(pll_atom, config->m_info.pfd_max_period);
  // A post-scale of 0 or less counts as 1, so the timing lookups get a divider of at least 1.
  int const post_scale = std::max(1, CUT_PLL_UTIL::get_real_internal_parameters(pll_atom).get_vco_post_scale());
  PLLC_PLL_TIMING_INFO const& timing = config->m_info.timing_info();
  CUT_PLL_UTIL::set_min_vco_period(pll_atom, timing.get_vco_min_period(post_scale));
  CUT_PLL_UTIL::set_max_vco_period(pll_atom, timing.get_vco_max_period(post_scale));
  CUT_PLL_UTIL::set_center_vco_period(pll_atom, timing.get_vco_center_period(post_scale));
}
