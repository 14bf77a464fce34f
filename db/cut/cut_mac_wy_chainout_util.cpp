/*
 * Checks the chain adder in three steps, mode, then CHAININ, then CHAINOUT, and stops at the first
 * failure. Both port checks use the shared helpers with the same OPEN_PORT rules, so the two ends
 * of a chain are judged alike.
 */
#include "cut_mac_chainout_util_sys.h"

#include "msg/msg_internal_error.h"

bool CUT_MAC_OPEN_CHAINOUT_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  return is_chainadder_legal_for_mac_mode(atom) && is_port_chainin_terms_legally_connected(atom) &&
         is_port_chainout_terms_legally_connected(atom);
}

bool CUT_MAC_OPEN_CHAINOUT_UTIL::is_chainadder_legal_for_mac_mode(CDB_ATOM_NODE* atom) {
  return chainadder_mac_mode_check(atom, nullptr);
}

bool CUT_MAC_OPEN_CHAINOUT_UTIL::is_port_chainin_terms_legally_connected(CDB_ATOM_NODE* atom) {
  return check_chainin(atom, CHAIN_RULES::OPEN_PORT);
}

bool CUT_MAC_OPEN_CHAINOUT_UTIL::is_port_chainout_terms_legally_connected(CDB_ATOM_NODE* atom) {
  return check_chainout(atom, CHAIN_RULES::OPEN_PORT);
}

// The mode alone decides here; the sub-location plays no part.
bool CUT_MAC_WY_CHAINOUT_UTIL::can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  return is_chain_adder_mode(mode_of(atom, sgate));
}
