// The legality-rule base: the processing protocol every rule follows.
#include "cut_atom_legality_rule_sys.h"

#include "cdb/cdb_atom_node.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_atom_legality_rule_names.h"
#include "dev/dev_family_manager.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_info.h"

// Evaluates a legality rule on one atom and turns a failure into a message and, for an error, an
// illegal verdict. Posting types and an override message must be set before process, which binds
// the rule to its atom. The destructor insists that a rule marked as such was processed, then
// deletes the messages the rule still holds. The free functions supply names for messages.
CUT_ATOM_LEGALITY_RULE::~CUT_ATOM_LEGALITY_RULE() {
  if (m_must_be_processed && !is_processed()) KINTERNAL_ERROR("Unprocessed rule violation");
  delete m_msg;
  for (MSG_POST* sub_msg : m_sub_msgs) delete sub_msg;
}

void CUT_ATOM_LEGALITY_RULE::process(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) {
  KASSERT(legality != 0);
  process(legality->get_impl(), atom);
}

void CUT_ATOM_LEGALITY_RULE::process(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) {
  KASSERT(legality_impl != 0);
  KASSERT(atom != 0);
  // Processing the same atom again does nothing, so its message is posted once; a different atom
  // is an internal error.
  if (is_processed()) {
    if (m_atom != atom) KINTERNAL_ERROR("A rule cannot be processed multiple times with different atoms");
    if (m_is_child) KINTERNAL_ERROR("Child rules cannot be processed, only evaluated");
    return;
  }
  if (m_is_child) KINTERNAL_ERROR("Child rules cannot be processed, only evaluated");
  if (legality_impl->is_dont_post_error_messages()) m_disabled_msg_types.set(MSG_POST_ERROR);
  m_atom = atom;
  m_evaluate_result = evaluate(atom);
  if (m_evaluate_result) return;
  // An override message set earlier takes the place of construct_msg.
  if (!m_msg) {
    m_msg = construct_msg(legality_impl, atom);
    if (!m_msg) KINTERNAL_ERROR("'construct_msg()' must construct a valid message");
  }
  MSG_POST_TYPE const type = m_msg->get_type();
  if (!m_disabled_msg_types.test(type)) {
    for (MSG_POST* sub_msg : m_sub_msgs) m_msg->add_sub_msg(sub_msg);
    // The sub-messages now hang on m_msg, and clearing the list keeps the destructor from deleting
    // them separately. If posting is disabled they stay listed and are deleted there.
    m_sub_msgs.clear();
    m_msg->post();
  }
  // Disabling the posting of errors silences the message but not the verdict.
  if (type == MSG_POST_ERROR) legality_impl->set_legal(false);
}

void CUT_ATOM_LEGALITY_RULE::disable_msg_posting(MSG_POST_TYPE type) {
  KASSERT(type >= MSG_POST_ERROR && type <= ALL_MSG_POST_TYPES);
  if (is_processed()) KINTERNAL_ERROR("Cannot call 'disable_auto_post_messages()' after an atom has been processed");
  if (type == ALL_MSG_POST_TYPES)
    m_disabled_msg_types.set();
  else
    m_disabled_msg_types.set(type);
}

void CUT_ATOM_LEGALITY_RULE::set_override_msg(MSG_POST* msg) {
  KASSERT(msg != 0);
  if (m_msg) KINTERNAL_ERROR("Cannot call 'set_override_msg()' multiple times");
  if (is_processed()) KINTERNAL_ERROR("Cannot call 'set_override_msg()' after an atom has been processed");
  m_msg = msg;
}

void CUT_ATOM_LEGALITY_RULE::make_child(CUT_ATOM_LEGALITY_RULE* rule) {
  rule->m_is_child = true;
  // A child is only evaluated, never processed, so the destructor's check would otherwise fail for
  // it.
  rule->m_must_be_processed = false;
}

void CUT_ATOM_LEGALITY_RULE::check_not_processed() const { KASSERT(!is_processed()); }

std::string cut_rule_primitive_name(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family) {
  return WYS_INFO::get_wysiwyg_string_name(atom->get_wysiwyg_type(), family);
}

// On false, type is left unchanged, so callers must test the result first.
bool cut_rule_required_wysiwyg_type(CDB_ATOM_BASIC_TYPE basic_type, DEV_FAMILY_ENUM family, CDB_WYSIWYG_TYPE& type) {
  if (basic_type == dsym_get_max_cdb_atom_basic_type()) return false;
  WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_family(family, basic_type);
  if (!info) return false;
  type = info->wysiwyg;
  return true;
}

std::string cut_rule_required_primitive_name(CDB_ATOM_BASIC_TYPE basic_type, DEV_FAMILY_ENUM family) {
  CDB_WYSIWYG_TYPE type{};
  if (!cut_rule_required_wysiwyg_type(basic_type, family, type)) return {};
  return WYS_INFO::get_wysiwyg_string_name(type, family);
}

std::string cut_rule_family_name(DEV_FAMILY_ENUM family) { return DEV_FAMILY_MANAGER::get_user_string_name(family); }
