// Configuring a PLL for a target type: the trial computation and its summary, and the
// final step that writes the configured timing and the scan-chain file.
#include <cmath>
#include <list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_computation_util_sys.h"
#include "cut_pll_util_sys.h"
#include "dev/dev_family_manager.h"
#include "hdb/hdb_instance_name.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "wys/wys_words.h"

namespace {

// Both values are placeholders and not types a PLL can be configured as, so they are stopped
// before a trial begins.
void check_target_type(CDB_PLL_TYPE_ENUM target_type) {
  if (target_type == CDB_PLL_TYPE_INVALID) KINTERNAL_ERROR("target_type != CDB_PLL_TYPE_INVALID");
  if (target_type == CDB_PLL_TYPE_AUTO) KINTERNAL_ERROR("target_type != CDB_PLL_TYPE_AUTO");
}

std::string type_text(CDB_PLL_TYPE_ENUM type) {
  char const* text = ktl_get_translator<CDB_PLL_TYPE_ENUM>().get_user_string(type);
  // Building a std::string from a null pointer is undefined, so a type without user text becomes
  // an empty string.
  return text ? text : "";
}

}  // namespace

// 2000 ps of an 8000 ps period gives 90, and -1000 ps gives -45; lround rounds halves away from
// zero.
int cut_pll_phase_in_degrees(int phase, int period) { return static_cast<int>(std::lround(phase * 360.0 / period)); }

bool CUT_PLL_COMPUTATION_UTIL::can_be_configured_as(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM target_type) {
  return m_impl->can_be_configured_as(atom, target_type);
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::can_be_configured_as(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM target_type) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  check_target_type(target_type);
  CUT_MSGR collector(CUT_MSGR::POST_MESSAGES);
  collector.m_debug_prefix = "PLL_COMP";
  // The fix-ups may change the atom, its PLL type included, so asking this question is not a
  // read-only operation.
  do_pll_fix_up(atom);
  // The null argument means that a missing configuration is not told apart from other failures
  // here.
  return calculate_real_parameters_for_target_type(atom, target_type, &collector, nullptr);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::do_pll_fix_up(CDB_ATOM_NODE* atom) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  fix_lvds_pll(atom);
  // Just an automatic type is resolved, from how the PLL is used. Enhanced use is tested first and
  // so wins over HSSI use; with neither, the type stays automatic.
  if (m_queries->get_pll_type(atom) == CDB_PLL_TYPE_AUTO) {
    CDB_PLL_TYPE_ENUM type = CDB_PLL_TYPE_AUTO;
    if (m_queries->is_used_as_enhanced_pll(atom))
      type = CDB_PLL_TYPE_ENHANCED;
    else if (m_queries->is_used_as_hssi_pll(atom))
      type = CDB_PLL_TYPE_FAST;
    change_pll_type(atom, type);
  }
  // These run after the type has been settled above.
  fix_compensate_clock(atom);
  process_even_counter_ini(atom);
  fix_vco_frequency_control_enum(atom);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::do_pll_fix_up_requiring_pll_config(CDB_ATOM_NODE* atom,
                                                                       CUT_PLL_CONFIG const* config) {
  // Kept apart from do_pll_fix_up because it needs a configuration, which is fetched after those
  // fix-ups.
  if (CUT_PLL_UTIL::is_lock_multiplier_supported(atom)) fix_valid_invalid_lock_multiplier(atom, config);
}

// Tries one target type and reports the outcome as a single summary message with the details
// attached. It goes from the type check to the configuration and then to the parameter
// calculation; a failure at one step skips the later ones but still produces the summary.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_real_parameters_for_target_type(CDB_ATOM_NODE* atom,
                                                                              CDB_PLL_TYPE_ENUM target_type,
                                                                              CUT_MSGR* msgr, bool* found_config) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  check_target_type(target_type);
  std::string const name = cut_get_pll_atom_name(atom);
  msg_vdebug_impl(2, "Calculate PLL %s real params for target type %s...", name.c_str(), type_text(target_type).c_str());
  // Messages are queued here because the kind of summary depends on what the steps report.
  CUT_MSGR sub(CUT_MSGR::QUEUE_MESSAGES);
  bool ok = false;
  CUT_PLL_CONFIG const* config = nullptr;
  if (can_be_used_as_type(atom, target_type, &sub)) {
    config = get_pll_config(atom, target_type);
    // Written just when the type fits but no configuration exists. It is not set to true on
    // success, so the caller must preset it.
    if (config == nullptr && found_config != nullptr) *found_config = false;
  }
  if (config != nullptr) {
    if (config->m_query.get_number_of_migration_parts() > 0)
      sub.add(MSG_CUT::I::PLL_MIGRATION_INFO_BEING_USED(), atom);
    else if (is_migration_ignored_for_pll(atom))
      sub.add(MSG_CUT::W::PLL_MIGRATION_INFO_IGNORED(), atom);
    // Must come before the calculation, which works on the atom as this fix-up leaves it.
    do_pll_fix_up_requiring_pll_config(atom, config);
    std::string reason;
    if (CUT_PLL_UTIL::is_force_user_counter_order(atom, &reason))
      sub.add(MSG_CUT::I::PLL_PRESERVE_COUNTER_ORDER_OPTION_USED(reason), atom);
    ok = calculate_real_parameters_for_pll_config(atom, config, &sub);
  }
  std::string const type_name = get_pll_type_name(atom, target_type);
  MSG_POST* summary = nullptr;
  // Also reached when the type did not fit or no configuration was found, since ok then kept its
  // initial false.
  if (!ok) {
    summary = MSG_CUT::E::CUT_PLL_COMPUTATION_FAILED(name, type_name);
  } else {
    std::string atom_type;
    cut_get_atom_type_user_string(atom, atom_type);
    // The critical case is tested first, because the messages of type 2 that it counts could also
    // satisfy the plain warning test below.
    bool const critical = sub.count(MSG_POST_TYPE(5), -1) > 0 || sub.count(MSG_POST_TYPE(2), 1) > 0;
    if (critical)
      summary = MSG_CUT::W::CUT_PLL_COMPUTATION_SUCCESS_WITH_CRITICAL_WARNINGS(name, type_name, atom_type);
    else if (sub.count(MSG_POST_TYPE(2), -1) > 0)
      summary = MSG_CUT::W::CUT_PLL_COMPUTATION_SUCCESS_WITH_WARNINGS(name, type_name, atom_type);
    else
      summary = MSG_CUT::I::CUT_PLL_COMPUTATION_SUCCESS(name, type_name, atom_type);
  }
  // The queued details move to the summary before it is handed over, so the caller's messenger
  // receives one message per trial.
  sub.transfer_to(summary);
  msgr->add(summary, atom);
  return ok;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::can_be_used_as_type(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM target_type,
                                                        CUT_MSGR* msgr) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  if (target_type == CDB_PLL_TYPE_INVALID) KINTERNAL_ERROR("target_type != CDB_PLL_TYPE_INVALID");
  CDB_PLL_TYPE_ENUM const current = m_queries->get_pll_type(atom);
  // An automatic PLL can still become whatever is asked for, so no usage check is made.
  if (current == CDB_PLL_TYPE_AUTO) return true;
  bool const hssi = m_queries->is_used_as_hssi_pll(atom);
  bool const enhanced = m_queries->is_used_as_enhanced_pll(atom);
  // HSSI use needs a fast PLL that is not also used as enhanced. Otherwise an enhanced PLL fits,
  // and another type fits unless the use is enhanced: a fast PLL used as enhanced gives false ||
  // false and is reported.
  bool const fits = hssi ? current == CDB_PLL_TYPE_FAST && !enhanced : current == CDB_PLL_TYPE_ENHANCED || !enhanced;
  if (!fits)
    msgr->add(MSG_CUT::E::CUT_ZEM_PLL_TYPE_WRONG_FOR_USAGE(get_pll_type_name(atom, current), cut_get_pll_atom_name(atom)),
              atom);
  // A different target is refused with a debug text alone, after a wrong usage has been reported.
  // An automatic target matches the PLL's current type, whatever it is.
  if (current != target_type && target_type != CDB_PLL_TYPE_AUTO) {
    msg_vdebug_impl(2, "Cant config PLL %s as type %s since it is of type %s", cut_get_pll_atom_name(atom).c_str(),
                    type_text(target_type).c_str(), type_text(current).c_str());
    return false;
  }
  return fits;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_real_parameters_for_pll_config(CDB_ATOM_NODE* atom,
                                                                             CUT_PLL_CONFIG const* config,
                                                                             CUT_MSGR* msgr) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  if (config == nullptr) KINTERNAL_ERROR("pll_config != 0");
  bool const lvds = check_lvds_datarate(atom, config, msgr);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS internal;
  bool base = false;
  if (CUT_PLL_UTIL::is_user_specified_as_advanced(atom)) {
    // Copied by value, so the defaults filled in next go to the copy and leave the user's record
    // as entered.
    internal = *CUT_PLL_UTIL::get_user_internal_parameters(atom);
    set_default_internal_params(&internal, atom, config);
    base = lvds;
  }
  bool const internal_ok = check_internal_parameters(atom, &internal, config, msgr);
  // Stored before the result is looked at, so the atom shows the computed values even when the
  // check fails.
  CUT_PLL_UTIL::set_real_internal_parameters(atom, internal);
  // The external parameters are derived from the internal ones, so there is no point in going on
  // with bad ones.
  if (!internal_ok) return false;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external;
  calculate_external_from_internal_params(atom, config, &internal, &external, msgr);
  bool ok = base;
  // Here and below the check stands left of the && so that it runs, and reports its messages, even
  // after an earlier one has failed.
  ok = check_external_parameters(atom, &external, config, msgr) && ok;
  // Stored before the next two checks, which are given the atom and configuration but no parameter
  // record.
  CUT_PLL_UTIL::set_real_external_parameters(atom, external);
  ok = check_generic_parameters(atom, config, msgr) && ok;
  ok = check_user_params_versus_real_params(atom, config, msgr) && ok;
  // Reported whether or not the checks passed.
  report_implemented_factors(atom, external, msgr);
  return ok;
}

// Adds one message per used output clock with its multiply and divide factors and its phase,
// located at the clock's terminal.
void CUT_PLL_COMPUTATION_UTIL_IMPL::report_implemented_factors(CDB_ATOM_NODE* atom,
                                                               CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& external,
                                                               CUT_MSGR* msgr) const {
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  CUT_PLL_UTIL::get_used_output_clocks_list(atom, &clocks);
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks) {
    if (!atom->is_pll()) KINTERNAL_ERROR("Don't know how to write info message. The atom is neiter a PLL nor an HSSI PLL");
    CDB_ATOM_OTERM* oterm = atom->get_output_term_by_type(clock.port_type, clock.index);
    if (oterm == nullptr) KINTERNAL_ERROR("clock_oterm != 0");
    HDB_INSTANCE_NAME const* iname = oterm->get_instance_name();
    // A terminal without an instance name is reported with an empty name.
    std::string const name = iname ? iname->get_short_hpath() : std::string();
    int const period = CUT_PLL_UTIL::get_real_output_clock_period(atom, clock.port_type, clock.index, -2147483647);
    int const phase = external.get_clk_phase_shift(clock.port_type, clock.index);
    // The phase is given twice, in degrees and as the delay itself: 2000 ps with a period of 8000
    // ps is reported as 90 and 2000.
    MSG_POST* factors = MSG_CUT::I::CUT_ZEM_PLL_PARAMETERS_FACTORS(
        name, external.get_clk_multiply_by(clock.port_type, clock.index),
        external.get_clk_divide_by(clock.port_type, clock.index), cut_pll_phase_in_degrees(phase, period), phase);
    CDB_PLL_CLOCK_TYPE_ENUM const type = CUT_PLL_UTIL::get_output_clock_type(atom, clock.port_type, clock.index);
    // Attaches a note that one even-counter parameter is on, with its name looked up by clock type
    // in the given table. Both controls may be in use, so a clock can get two notes.
    auto even_control = [&](CUT_PLL_CLOCK_PARAM_NAME const* names) {
      MSG_POST* used = MSG_CUT::I::PLL_EVEN_COUNTER_CONTROL_PARAM_USED(cut_get_clock_param_name(type, names), WYS_DV_ON);
      CUT_MSGR::add_locations(used, oterm);
      factors->add_sub_msg(used);
    };
    if (external.get_clk_use_even_counter_mode(clock.port_type, clock.index))
      even_control(CUT_PLL_USE_EVEN_COUNTER_MODE_PARAM_NAMES);
    if (external.get_clk_use_even_counter_value(clock.port_type, clock.index))
      even_control(CUT_PLL_USE_EVEN_COUNTER_VALUE_PARAM_NAMES);
    msgr->add(factors, oterm);
  }
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::do_final_configuration_processing(CDB_ATOM_NODE* atom,
                                                                      LOGDB_DATABASE_INTERFACE* db) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  // The type is the PLL's current one, not a trial target, and at this stage a missing
  // configuration is an internal error.
  CUT_PLL_CONFIG const* config = get_pll_config(atom, m_queries->get_pll_type(atom));
  if (config == nullptr) KINTERNAL_ERROR("failed to get/initialize pll-config");
  fix_sim_delay_params(atom, config);
  bool const trait = DEV_FAMILY_MANAGER::test_trait_of(m_user_family, DEV_FAMILY_TRAIT_WRITES_PLL_SCAN_CHAIN_FILE);
  bool const scan = CUT_PLL_UTIL::is_using_scan_reconfig(atom);
  std::string file;
  // The file name is asked for just when the family lacks the trait but the PLL uses scan
  // reconfiguration; otherwise it stays empty.
  if (!trait && scan) CUT_PLL_UTIL::get_scan_chain_mif_file(atom, &file);
  // Taken for families with the trait, and for others when the PLL names a scan-chain file.
  if (trait || !file.empty()) {
    // Reached with the trait alone: without scan reconfiguration there is no scan chain to
    // describe.
    if (!scan) return;
    if (m_queries->is_used_as_transceiver_pll(atom)) {
      // With the trait set, the earlier look-up was skipped, so the name is fetched here; a
      // transceiver PLL must have one.
      CUT_PLL_UTIL::get_scan_chain_mif_file(atom, &file);
      if (file.empty()) KINTERNAL_ERROR("is_ccl_pll_mif_writer_used");
      generate_scan_chain_mif_file_compile_flow(atom, config, file);
    } else {
      // For other PLLs the scan-chain file is compared here, not generated.
      compare_scan_chain_mif_file(atom, config, db);
    }
    return;
  }
  static CFG_READ_ONCE_SWITCH const skip("pll_skip_write_scan_mif_file", false);
  static CFG_READ_ONCE_SWITCH const always("pll_always_write_scan_mif_file", false);
  // Reached without the trait and without a file name. The skip switch wins over the other one;
  // with both off, the file is written just for a PLL using scan reconfiguration.
  if (!skip.is_on() && (scan || always.is_on())) generate_scan_chain_mif_file(atom, config);
}

