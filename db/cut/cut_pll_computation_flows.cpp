// The flows of the PLL computation on a PLL atom as it stands, and the conversions
// between the parameter records and the calculator's views.
#include <list>
#include <memory>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_computation_util_sys.h"
#include "cut_pll_util_sys.h"
#include "cut_pll_view_mapper.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "pllc/pllc_pll.h"

// --- The facade's flows.

bool CUT_PLL_COMPUTATION_UTIL::calculate_real_parameters(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db,
                                                         bool use_cascade_bandwidth) {
  // The facade holds no logic of its own: it passes its arguments and results through unchanged,
  // so behaviour is to be changed in the implementation.
  return m_impl->calculate_real_parameters(atom, db, use_cascade_bandwidth);
}
bool CUT_PLL_COMPUTATION_UTIL::calculate_real_parameters_for_all_plls(CDB_ATOM_NETLIST* netlist,
                                                                      LOGDB_DATABASE_INTERFACE* db) {
  return m_impl->calculate_real_parameters_for_all_plls(netlist, db);
}
bool CUT_PLL_COMPUTATION_UTIL::calculate_real_external_parameters(CDB_ATOM_NODE* atom) {
  return m_impl->calculate_real_external_parameters(atom);
}
bool CUT_PLL_COMPUTATION_UTIL::check_real_internal_parameters(CDB_ATOM_NODE const* atom) {
  return m_impl->check_real_internal_parameters(atom);
}
bool CUT_PLL_COMPUTATION_UTIL::do_post_pll_placement_checks(CDB_ATOM_NODE const* atom, bool flag) {
  return m_impl->do_post_pll_placement_checks(atom, flag);
}
void CUT_PLL_COMPUTATION_UTIL::process_user_asg(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db) {
  m_impl->process_user_asg(atom, db);
}

// --- The implementation's flows.

CUT_PLL_CONFIG* CUT_PLL_COMPUTATION_UTIL_IMPL::own_config(CDB_ATOM_NODE const* atom) {
  CUT_PLL_CONFIG* config = get_pll_config(atom, CDB_PLL_TYPE_INVALID);
  if (!config) KINTERNAL_ERROR("failed to get/initialize pll-config");
  return config;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_real_parameters(CDB_ATOM_NODE* pll_atom, LOGDB_DATABASE_INTERFACE*,
                                                              bool use_cascade_bandwidth) {
  KASSERT(pll_atom != 0);
  // Kept in the object, not passed on: calculate_internal_from_external_view reads it later. The
  // value lasts until the next call of this method, which overwrites it.
  m_use_cascade_bandwidth = use_cascade_bandwidth;
  static CFG_READ_ONCE_SWITCH const bypass("bypass_calculate_real_parameters", false);
  // The switch must be on for this method to be used. With it on, the method reports success and
  // leaves the parameters of the atom as they are.
  if (!bypass.is_on()) KINTERNAL_ERROR("dead code");
  msg_vdebug_impl(2, "Bypassing real param calculation");
  return true;
}

// Goes on after a failing PLL, so that each failure is logged, and returns false if at least one
// failed. A null netlist, or one without PLLs, counts as success.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_real_parameters_for_all_plls(CDB_ATOM_NETLIST* netlist,
                                                                          LOGDB_DATABASE_INTERFACE* db) {
  msg_vdebug_impl(2, "Calculate real parameters for all PLLs...");
  if (!netlist) return true;
  bool all_ok = true;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    // Atoms that are no PLLs are passed over before the calculation is tried. The false argument
    // also switches the cascade bandwidth choice off in the shared object.
    if (!atom->is_pll() || calculate_real_parameters(atom, db, false)) continue;
    msg_vdebug_impl(2, " PLL_ID%d failed calculated_real_parameters.", static_cast<int>(atom->get_id()));
    all_ok = false;
  }
  return all_ok;
}

// Rebuilds the external parameters from the real internal ones, checks them and stores them on the
// atom. The internal parameters then become the user's, marked as advanced.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_real_external_parameters(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  CUT_MSGR collector(CUT_MSGR::POST_MESSAGES);
  CUT_PLL_CONFIG* config = own_config(pll_atom);
  // A copy, so the value written back as the user's parameters below is the one the calculation
  // started from.
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const internal = CUT_PLL_UTIL::get_real_internal_parameters(pll_atom);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external;
  // The result is kept and not returned at once: the checks below read the record filled here and
  // are to add their messages even after a failure.
  bool const ok = calculate_external_from_internal_params(pll_atom, config, &internal, &external, &collector);
  bool const bandwidth = check_bandwidth(pll_atom, &external, config, &collector);
  bool bandwidth_and_spread = bandwidth;
  if (CUT_PLL_UTIL::is_spread_spectrum_supported(pll_atom))
    bandwidth_and_spread = check_spread_spectrum(pll_atom, &external, config, &collector) && bandwidth;
  bool const feedback = check_feedback_source(pll_atom, &external, config, &collector);
  // The records are stored whatever the checks said. A caller that gets false still finds the new
  // external parameters on the atom.
  CUT_PLL_UTIL::set_real_external_parameters(pll_atom, external);
  CUT_PLL_UTIL::set_user_internal_parameters(pll_atom, internal);
  CUT_PLL_UTIL::set_user_specified_as_advanced(pll_atom, true);
  return ok && bandwidth_and_spread && feedback;
}

// Checks the ranges of the real internal parameters without changing the atom. Its messages go to
// a collector made for this call.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::check_real_internal_parameters(CDB_ATOM_NODE const* pll_atom) {
  KASSERT(pll_atom != 0);
  CUT_MSGR collector(CUT_MSGR::POST_MESSAGES);
  CUT_PLL_CONFIG const* config = own_config(pll_atom);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const internal = CUT_PLL_UTIL::get_real_internal_parameters(pll_atom);
  bool const ok = check_internal_parameters(pll_atom, &internal, config, &collector);
  if (!ok) msg_vdebug_impl(2, "Error: PLL internal parameter ranges are illegal");
  return ok;
}

// Checks the used output clocks against the limits of their destinations, using the real external
// parameters. With flag set, an output out of range gives a warning and does not fail the check.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::do_post_pll_placement_checks(CDB_ATOM_NODE const* pll_atom, bool flag) {
  KASSERT(pll_atom != 0);
  CUT_MSGR collector(CUT_MSGR::POST_MESSAGES);
  CUT_PLL_CONFIG const* config = own_config(pll_atom);
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  CUT_PLL_UTIL::get_used_output_clocks_list(pll_atom, &clocks);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real = CUT_PLL_UTIL::get_real_external_parameters(pll_atom);
  // The call stands to the left of &&, so it runs for the remaining clocks after a failure too.
  // With ok first, the messages would stop at the first bad clock.
  bool ok = true;
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks)
    ok = check_output_frequency_range(pll_atom, real, config, clock.port_type, clock.index, &collector, flag) && ok;
  if (!ok) msg_vdebug_impl(2, "Error: post-pll-placement-check: PLL output-freq ranges are illegal");
  return ok;
}

// --- Conversions between the records and the calculator's views.

bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_external_from_internal_params(
    CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* internal,
    CDB_ATOM_PLL_EXTERNAL_PARAMETERS* external, CUT_MSGR*) {
  CUT_PLL_VIEW_MAPPER mapper(atom, config, m_is_force_user_counter_order_for_all_plls);
  // Must come before the taps are counted: the count sizes both views, and the two have to agree
  // on it.
  mapper.set_tap_infos_from_clock_outs();
  int const taps = static_cast<int>(mapper.get_taps().size());
  PLLC_PLL_PROP external_view(taps);
  {
    PLLC_PLL internal_view(taps, config->m_info.get_number_of_output_counters());
    mapper.initialize_internal_view(&internal_view);
    mapper.get_internal_view_from_internal_parameters(&internal_view, internal);
    // The two reference inputs are 0 and 1, so 1 - primary is the other one: primary 0 gives
    // secondary 1 and the reverse.
    int const primary = CUT_PLL_UTIL::get_primary_clock(atom);
    external_view.m_primary_input_period = CUT_PLL_UTIL::get_inclk_input_period(atom, primary);
    external_view.m_secondary_input_period = CUT_PLL_UTIL::get_inclk_input_period(atom, 1 - primary);
    external_view.m_is_using_reconfig = CUT_PLL_UTIL::is_using_reconfig(atom);
    external_view.set_properties_from_internals(&internal_view);
  }
  mapper.get_external_parameters_from_external_view(external, &external_view);
  return true;
}

// The view-to-view step alone, for a caller that already holds both views. Unlike the record
// version it sets no input periods, so the caller has to fill those in.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_external_from_internal_view(CDB_ATOM_NODE const* pll_atom,
                                                                          PLLC_PLL const* internal_view,
                                                                          PLLC_PLL_PROP* external_view, CUT_MSGR*) {
  KASSERT(pll_atom != 0);
  KASSERT(internal_view != 0);
  KASSERT(external_view != 0);
  external_view->set_properties_from_internals(internal_view);
  return true;
}

// Asks the calculator for counters that meet the external view. On failure it adds one error
// message, with the reason as a sub-message, and returns false; on success msgr is not used.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_internal_from_external_view(CDB_ATOM_NODE* pll_atom,
                                                                          PLLC_PLL_PROP const* external_view,
                                                                          PLLC_PLL* internal_view, CUT_MSGR* msgr) {
  KASSERT(pll_atom != 0);
  KASSERT(external_view != 0);
  KASSERT(internal_view != 0);
  CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type = CDB_PLL_BANDWIDTH_AUTO;
  // A bandwidth type is chosen here just if cascading is to be considered and the view leaves it
  // at AUTO. In other cases AUTO is passed, and a type set in the view stays in the view.
  if (m_use_cascade_bandwidth && external_view->m_bandwidth_type == CDB_PLL_BANDWIDTH_AUTO) {
    std::vector<CDB_ATOM_NODE*> others;
    // The upstream question comes first, so a PLL in the middle of a chain, for which both hold,
    // gets MEDIUM and not LOW.
    if (CUT_PLL_UTIL::is_used_as_upstream_pll(pll_atom, &others))
      bandwidth_type = CDB_PLL_BANDWIDTH_MEDIUM;
    else if (CUT_PLL_UTIL::is_pll_cascaded(pll_atom, &others))
      bandwidth_type = CDB_PLL_BANDWIDTH_LOW;
  }
  if (m_queries->synthesize(internal_view, external_view, bandwidth_type)) return true;
  MSG_POST* msg = MSG_CUT::E::CUT_ZEM_PLL_CANNOT_ACHIEVE_RATIO(cut_get_pll_atom_name(pll_atom));
  // Read from the view on which synthesize has just failed, so nothing may reuse that view in
  // between.
  char const* reason = internal_view->get_error_string();
  msg_vdebug_impl(2, "PLL error type string: %s", reason);
  // An unmet delay gets its own explanation; other failures show the calculator's text.
  if (internal_view->get_error_type() == PLLC_PLL::ERROR_DELAY_NOT_MET)
    msg->add_sub_msg(MSG_CUT::E::CUT_ZEM_PLL_CANNOT_DO_DELAY_CHAINS());
  else
    msg->add_sub_msg(MSG_CUT::E::CUT_ZEM_PLL_FAIL_REASON(reason));
  msgr->add(msg, pll_atom);
  return false;
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::calculate_internal_from_external_params(
    CDB_ATOM_NODE const*, CUT_PLL_CONFIG const*, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const*,
    CDB_ATOM_PLL_INTERNAL_PARAMETERS*) const {
  return false;
}

// --- The queries the flows and fix-ups ask.

CDB_PLL_TYPE_ENUM CUT_PLL_COMPUTATION_QUERIES::get_pll_type(CDB_ATOM_NODE const* atom) const {
  return CUT_PLL_UTIL::get_pll_type(atom);
}
void CUT_PLL_COMPUTATION_QUERIES::set_pll_type(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM type) {
  CUT_PLL_UTIL::set_pll_type(atom, type);
}
CDB_PLL_CLOCK_TYPE_ENUM CUT_PLL_COMPUTATION_QUERIES::get_compensate_clock(CDB_ATOM_NODE const* atom) const {
  return CUT_PLL_UTIL::get_compensate_clock(atom);
}
void CUT_PLL_COMPUTATION_QUERIES::set_compensate_clock(CDB_ATOM_NODE* atom, CDB_PLL_CLOCK_TYPE_ENUM clock) {
  CUT_PLL_UTIL::set_compensate_clock(atom, clock);
}
bool CUT_PLL_COMPUTATION_QUERIES::is_used_as_hssi_pll(CDB_ATOM_NODE const* atom) const {
  return CUT_PLL_UTIL::is_used_as_hssi_pll(atom);
}
bool CUT_PLL_COMPUTATION_QUERIES::is_used_as_transceiver_pll(CDB_ATOM_NODE const* atom) const {
  return CUT_PLL_UTIL::is_used_as_transceiver_pll(atom);
}
bool CUT_PLL_COMPUTATION_QUERIES::is_used_as_enhanced_pll(CDB_ATOM_NODE const* atom) const {
  return CUT_PLL_UTIL::is_used_as_enhanced_pll(atom);
}
int CUT_PLL_COMPUTATION_QUERIES::get_num_of_clk(CDB_ATOM_NODE const* atom) const {
  return CUT_PLL_UTIL::get_num_of_clk(atom);
}
CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* CUT_PLL_COMPUTATION_QUERIES::get_user_external_parameters(
    CDB_ATOM_NODE const* atom) const {
  return CUT_PLL_UTIL::get_user_external_parameters(atom);
}
void CUT_PLL_COMPUTATION_QUERIES::set_user_external_parameters(CDB_ATOM_NODE* atom,
                                                               CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& record) {
  CUT_PLL_UTIL::set_user_external_parameters(atom, record);
}
bool CUT_PLL_COMPUTATION_QUERIES::synthesize(PLLC_PLL* internal_view, PLLC_PLL_PROP const* external_view,
                                             CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type) {
  return internal_view->synthesize(external_view, bandwidth_type);
}

// Takes ownership of the new object and destroys the former one. A null argument brings back the
// standard queries, so m_queries is not null after this call and can be used without a test.
void CUT_PLL_COMPUTATION_UTIL_IMPL::set_queries(std::unique_ptr<CUT_PLL_COMPUTATION_QUERIES> queries) {
  m_queries = queries ? std::move(queries) : std::make_unique<CUT_PLL_COMPUTATION_QUERIES>();
}
