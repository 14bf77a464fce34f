#pragma once
// CUT_MAC_RULE_BOOK: one run of a DSP legality rule book over one atom. The book tests
// each rule's condition itself; for a rule whose condition held, the runner reads the
// rule's skip key (key prefix plus the rule's suffix, default off) and, unless it is on,
// reports the message the rule builds, located at the atom. Errors go through the common
// utility's process_error_msg and make the verdict false; warnings are posted directly,
// whatever the posting mode; no violation stops the book.
#include <string>
#include <string_view>

class CDB_ATOM_NODE;
class CDB_SGATE_NODE;
class CUT_MAC_COMMON_UTIL;
class MSG_E;
class MSG_W;

class CUT_MAC_RULE_BOOK {
 public:
  // False when the master switch "cut_perform_mac_legality_check" is off; a synthesis
  // gate is the internal error "Unhandled" (the books check atoms only).
  static bool is_enabled(CDB_SGATE_NODE const* sgate);

  // The key prefixes are texts that outlive the book.
  CUT_MAC_RULE_BOOK(CUT_MAC_COMMON_UTIL const& util, CDB_ATOM_NODE const* atom, std::string_view key_prefix);
  // The prefix of the keys of the rules that follow.
  void set_key_prefix(std::string_view key_prefix) { m_key_prefix = key_prefix; }

  // BUILD makes the rule's message; it is called only when the rule is not skipped.
  template <class BUILD>
  void error(std::string_view suffix, BUILD&& build) {
    if (!is_skipped(suffix)) report_error(build());
  }
  template <class BUILD>
  void warning(std::string_view suffix, BUILD&& build) {
    if (!is_skipped(suffix)) report_warning(build());
  }
  // A check without a skip key.
  template <class BUILD>
  void unkeyed_error(BUILD&& build) {
    report_error(build());
  }

  bool is_legal() const { return m_legal; }

 private:
  bool is_skipped(std::string_view suffix) const;
  void report_error(MSG_E* error);
  void report_warning(MSG_W* warning) const;

  CUT_MAC_COMMON_UTIL const& m_util;
  CDB_ATOM_NODE const* m_atom;
  std::string_view m_key_prefix;
  bool m_legal = true;
};
