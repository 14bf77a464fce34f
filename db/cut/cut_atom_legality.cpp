// The legality front end and the process's current one.
#include "cut_atom_legality_sys.h"

#include <utility>

#include "cut_atom_legality_impl.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"

namespace {

// Setting 1667 holds the limit of detailed legality messages.
constexpr ACF_VARIABLE_TYPE_ENUM DRC_DETAIL_MESSAGE_LIMIT = ACF_VARIABLE_MAX_FANOUT_LIMIT;

CUT_ATOM_LEGALITY* s_current = nullptr;

CUT_ATOM_LEGALITY_CHECKER& installed_checker() {
  static CUT_ATOM_LEGALITY_CHECKER checker;
  return checker;
}

}  // namespace

CUT_ATOM_LEGALITY::CUT_ATOM_LEGALITY(DEV_FAMILY_ENUM family, boost::optional<int> message_limit)
    : m_impl(new CUT_ATOM_LEGALITY_IMPL(family, message_limit)) {
  s_current = this;
}

CUT_ATOM_LEGALITY::~CUT_ATOM_LEGALITY() {
  delete m_impl;
  s_current = nullptr;
}

bool CUT_ATOM_LEGALITY::check_atom(CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow) {
  CUT_ATOM_LEGALITY_CHECKER const& checker = installed_checker();
  m_impl->set_legal(!checker || checker(*this, atom, flow));
  return m_impl->is_legal();
}

bool CUT_ATOM_LEGALITY::is_legal() const { return m_impl->is_legal(); }
DEV_FAMILY_ENUM CUT_ATOM_LEGALITY::get_family() const { return m_impl->get_family(); }
boost::optional<int> CUT_ATOM_LEGALITY::get_message_limit() const { return m_impl->get_message_limit(); }

void CUT_ATOM_LEGALITY::set_always_post_warnings(bool on) { m_impl->always_post_warnings = on; }
bool CUT_ATOM_LEGALITY::always_post_warnings() const { return m_impl->always_post_warnings; }
void CUT_ATOM_LEGALITY::set_dont_post_error_messages(bool on) { m_impl->dont_post_error_messages = on; }
bool CUT_ATOM_LEGALITY::dont_post_error_messages() const { return m_impl->dont_post_error_messages; }
void CUT_ATOM_LEGALITY::set_post_fit_mode(bool on) { m_impl->post_fit_mode = on; }
bool CUT_ATOM_LEGALITY::is_post_fit_mode() const { return m_impl->post_fit_mode; }

CUT_ATOM_LEGALITY* CUT_ATOM_LEGALITY::get_current() { return s_current; }

CUT_ATOM_LEGALITY_CHECKER CUT_ATOM_LEGALITY::set_checker(CUT_ATOM_LEGALITY_CHECKER checker) {
  return std::exchange(installed_checker(), std::move(checker));
}

boost::optional<int> cut_get_drc_detail_message_limit_from_global_namespace(HDB_NAMESPACE const* ns) {
  using INT_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_INT>;
  INT_OPTION const* option = INT_OPTION::get_single_option(ns, DRC_DETAIL_MESSAGE_LIMIT, true);
  if (!option) return boost::none;
  return option->get_value();
}
