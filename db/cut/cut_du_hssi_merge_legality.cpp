/*
 * Decides which input ports count when two atoms are compared for merging, and whether the two are
 * equivalent. The port queries single out one transceiver atom type and leave the choice of ports
 * to tie-off and user-input predicates.
 */
#include "cut_du_hssi_merge_legality_sys.h"

namespace {
bool is_transceiver(CDB_ATOM_TYPE type) { return type == CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM; }
}  // namespace

CUT_DU_HSSI_MERGE_LEGALITY::CUT_DU_HSSI_MERGE_LEGALITY() = default;
CUT_DU_HSSI_MERGE_LEGALITY::~CUT_DU_HSSI_MERGE_LEGALITY() = default;

bool CUT_DU_HSSI_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port, unsigned short,
                                                      CUT_COMPARE_CHECK_TYPE) const {
  // For any other atom type every port is valid to compare; a transceiver loses just its tie-off
  // inputs.
  return !(is_transceiver(type) && is_tie_off_input(port));
}

bool CUT_DU_HSSI_MERGE_LEGALITY::is_user_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const {
  return is_transceiver(type) && is_transceiver_user_input(port);
}

bool CUT_DU_HSSI_MERGE_LEGALITY::is_ignore_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const {
  return is_transceiver(type) && is_lenient_tie_off_input(port);
}

bool CUT_DU_HSSI_MERGE_LEGALITY::are_two_atoms_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                          CUT_COMPARE_CHECK_TYPE check, CUT_MSGR* msgr) const {
  // The tie-offs are compared only once the pair itself has proved equivalent.
  return are_pair_equivalent(atom1, atom2, check, msgr) && are_two_atoms_ports_equivalent(atom1, atom2, check, msgr);
}

bool CUT_DU_HSSI_MERGE_LEGALITY::are_two_atoms_ports_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                                CUT_COMPARE_CHECK_TYPE, CUT_MSGR*) const {
  // The check type and the messenger are not used, so this comparison reports nothing through
  // msgr.
  return are_tie_offs_equivalent(atom1, atom2, {CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM});
}
