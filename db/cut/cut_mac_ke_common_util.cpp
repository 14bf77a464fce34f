#include "cut_mac_common_util.h"
#include "cut_mac_rule_book.h"

bool CUT_MAC_KE_COMMON_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (!CUT_MAC_RULE_BOOK::is_enabled(sgate)) return true;
  CUT_MAC_RULE_BOOK book(*this, atom, "cut_skip_legality_dsp_leg_ke_");
  run_rules(atom, book);
  return book.is_legal();
}

// The Kestramo book's prologue and rules.
void CUT_MAC_KE_COMMON_UTIL::run_rules(CDB_ATOM_NODE*, CUT_MAC_RULE_BOOK&) const {}
