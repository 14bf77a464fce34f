#pragma once
// CUT_WY_HSSI_MERGE_LEGALITY: the transceiver merge legality of the Wyvrel
// transceiver atom types (167 and 168).
#include "cut_hssi_merge_legality_sys.h"

class CUT_EXPORT CUT_WY_HSSI_MERGE_LEGALITY : public CUT_HSSI_MERGE_LEGALITY {
 public:
  CUT_WY_HSSI_MERGE_LEGALITY();
  ~CUT_WY_HSSI_MERGE_LEGALITY() override;

  using CUT_HSSI_MERGE_LEGALITY::is_valid_for_compare;
  // False for the tie-off inputs 3358, 3361 and 16957 of types 167 and 168, whatever the bit and check.
  bool is_valid_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port, unsigned short index,
                            CUT_COMPARE_CHECK_TYPE check) const override;
  bool is_user_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const override;
  bool is_ignore_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const override;
  bool are_two_atoms_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2, CUT_COMPARE_CHECK_TYPE check,
                                CUT_MSGR* msgr) const override;
  bool are_two_atoms_ports_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2, CUT_COMPARE_CHECK_TYPE check,
                                      CUT_MSGR* msgr) const;
};
