/*
 * Decides by mode whether a MAC atom can feed or hold a chainout adder, and checks that its
 * CHAININ comes from an atom in the same mode. is_legal runs the base class check first and
 * reaches the connectivity check only when that passes. The legality path takes whole atoms: a
 * non-null sgate is an internal error.
 */
#include "cut_mac_chainout_util_sys.h"

#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_mac_msg_util.h"
#include "msg/msg_internal_error.h"

namespace {
bool holds_chain_adder(CDB_MAC_MODE_ENUM mode) {
  return CUT_MAC_VV_CHAINOUT_UTIL::is_chain_adder_mode(mode) || mode == CDB_MAC_MODE_MODE_13;
}
}  // namespace

bool CUT_MAC_VV_CHAINOUT_UTIL::can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  CDB_MAC_MODE_ENUM const mode = mode_of(atom, sgate);
  if (holds_chain_adder(mode) || mode == CDB_MAC_MODE_M18X18_FULL) return true;
  // These three modes qualify only at sub-location 1, so the same mode at sub-location 0 gives
  // false.
  return is_one_of(mode, {CDB_MAC_MODE_MODE_6, CDB_MAC_MODE_MODE_10, CDB_MAC_MODE_MODE_11}) &&
         m_basic_util->get_mode_sub_location(atom, sgate) == 1;
}

bool CUT_MAC_VV_CHAINOUT_UTIL::can_have_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  return holds_chain_adder(mode_of(atom, sgate));
}

bool CUT_MAC_VV_CHAINOUT_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  return CUT_MAC_CHAINOUT_UTIL::is_legal(atom, nullptr) && chainin_connectivity_check(atom, nullptr);
}

// A CHAININ bit 0 tied to a constant has no block feeding it: it fails as an unconnected one.
bool CUT_MAC_VV_CHAINOUT_UTIL::chainin_connectivity_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  CDB_MAC_MODE_ENUM const mode = mode_of(atom, nullptr);
  // An atom alone in its mode, or at sub-location 0, needs no CHAININ driver. In a mode of size 2,
  // just the atom at sub-location 1 goes on.
  if (m_basic_util->get_mode_size(atom, nullptr) <= 1 || m_basic_util->get_mode_sub_location(atom, nullptr) == 0 ||
      mode == CDB_MAC_MODE_MODE_1)
    return true;
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(DB_IPORT_CHAININ, 0);
  CDB_ATOM_OTERM const* source = cdb_is_connected(term, false) ? term->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  if (!source) {
    std::string const port = cut_mac_input_port_name(atom, DB_IPORT_CHAININ);
    return report(atom, MSG_CUT::E::CUT_MAC_CHAININ_MUST_BE_CONNECTED(cut_mac_atom_name(atom), port));
  }
  CDB_ATOM_NODE const* feeder = source->get_atom();
  // The feeder of bit 0 stands for the whole bus, and equal modes are enough.
  if (mode_of(feeder, nullptr) == mode) return true;
  return report(atom, MSG_CUT::E::CUT_MAC_ILLEGAL_CHAIN_FEED_ATOM(cut_mac_input_port_name(atom, DB_IPORT_CHAININ),
                                                                   cut_mac_atom_name(atom), cut_mac_atom_name(feeder)));
}
