/*
 * Answers from the mode alone, for an atom or a gate.
 */
#include "cut_mac_chainout_util_sys.h"

bool CUT_MAC_DK_CHAINOUT_UTIL::can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  return is_chain_adder_mode(mode_of(atom, sgate));
}
