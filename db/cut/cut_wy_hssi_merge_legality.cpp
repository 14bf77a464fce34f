/*
 * Sorts the inputs of transceiver atoms for a merge comparison and decides whether two atoms may
 * count as equivalent. The port predicates depend on atom type and port alone, and single out
 * ports only on the two transceiver types. The full comparison joins a pair check to a port check
 * that looks at tie-offs.
 */
#include "cut_wy_hssi_merge_legality_sys.h"

namespace {
bool is_transceiver(CDB_ATOM_TYPE type) {
  return type == CDB_ATOM_WYVREL_HSSI_XCVR_ENUM || type == CDB_ATOM_WYVREL_HSSI_XCVR_DUPLEX_ENUM;
}
}  // namespace

CUT_WY_HSSI_MERGE_LEGALITY::CUT_WY_HSSI_MERGE_LEGALITY() = default;
CUT_WY_HSSI_MERGE_LEGALITY::~CUT_WY_HSSI_MERGE_LEGALITY() = default;

// For other atom types every port stays valid; a transceiver's tie-offs are compared by
// are_two_atoms_ports_equivalent.
bool CUT_WY_HSSI_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port, unsigned short,
                                                      CUT_COMPARE_CHECK_TYPE) const {
  return !(is_transceiver(type) && is_tie_off_input(port));
}

bool CUT_WY_HSSI_MERGE_LEGALITY::is_user_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const {
  return is_transceiver(type) && is_transceiver_user_input(port);
}

bool CUT_WY_HSSI_MERGE_LEGALITY::is_ignore_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const {
  return is_transceiver(type) && is_lenient_tie_off_input(port);
}

bool CUT_WY_HSSI_MERGE_LEGALITY::are_two_atoms_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                          CUT_COMPARE_CHECK_TYPE check, CUT_MSGR* msgr) const {
  // A failed pair check skips the tie-off comparison.
  return are_pair_equivalent(atom1, atom2, check, msgr) && are_two_atoms_ports_equivalent(atom1, atom2, check, msgr);
}

bool CUT_WY_HSSI_MERGE_LEGALITY::are_two_atoms_ports_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                                CUT_COMPARE_CHECK_TYPE, CUT_MSGR*) const {
  return are_tie_offs_equivalent(atom1, atom2, {CDB_ATOM_WYVREL_HSSI_XCVR_ENUM, CDB_ATOM_WYVREL_HSSI_XCVR_DUPLEX_ENUM});
}
