/*
 * Looks up skip keys and reports messages for the rule book's templates; once m_legal is false it
 * stays false.
 */
#include "cut_mac_rule_book.h"

#include "cfg/cfg.h"
#include "cut_mac_common_util.h"
#include "cut_mac_msg_util.h"
#include "msg/msg_internal_error.h"

bool CUT_MAC_RULE_BOOK::is_enabled(CDB_SGATE_NODE const* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  return cfg_is_on("cut_perform_mac_legality_check", true);
}

CUT_MAC_RULE_BOOK::CUT_MAC_RULE_BOOK(CUT_MAC_COMMON_UTIL const& util, CDB_ATOM_NODE const* atom,
                                     std::string_view key_prefix)
    : m_util(util), m_atom(atom), m_key_prefix(key_prefix) {}

bool CUT_MAC_RULE_BOOK::is_skipped(std::string_view suffix) const {
  // Prefix and suffix are joined as they are, with no separator added.
  std::string key(m_key_prefix);
  key += suffix;
  return cfg_is_on(key, false);
}

void CUT_MAC_RULE_BOOK::report_error(MSG_E* error) {
  // The report stands left of && so that errors after the first are still reported.
  m_legal = cut_mac_report_error(m_util, m_atom, error) && m_legal;
}

void CUT_MAC_RULE_BOOK::report_warning(MSG_W* warning) const { cut_mac_post_warning(m_atom, warning); }
