#pragma once
// CUT_HSSI_MERGE_LEGALITY: whether two transceiver atoms may be merged. The atom
// comparison without the HDBID, POINTER and UINT parameters, followed by a tie-off
// check on the inputs the port stage leaves out. CUT_DU_HSSI_MERGE_LEGALITY and
// CUT_WY_HSSI_MERGE_LEGALITY name those inputs for their families' atom types.
#include <initializer_list>

#include "cut_compare_atoms_sys.h"

class CUT_EXPORT CUT_HSSI_MERGE_LEGALITY : public CUT_COMPARE_ATOMS {
 public:
  CUT_HSSI_MERGE_LEGALITY();
  ~CUT_HSSI_MERGE_LEGALITY() override;

  using CUT_COMPARE_ATOMS::is_valid_for_compare;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_HDBID_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_POINTER_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_UINT_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port, unsigned short index,
                            CUT_COMPARE_CHECK_TYPE check) const override;

  // Whether the port is a user input of the transceiver atom.
  virtual bool is_user_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const;
  // Whether the port gets the lenient tie-off rule: a driven bit on atom 1 passes, a
  // tied one needs the same constant on atom 2.
  virtual bool is_ignore_input_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) const;
  // The comparison of the two atoms; when it passes, the tie-off check. `msgr` may be null.
  virtual bool are_two_atoms_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2, CUT_COMPARE_CHECK_TYPE check,
                                        CUT_MSGR* msgr) const;
  // The tie-off check of the inputs the port stage leaves out, for atoms of this
  // class's tie-off types: without the lenient rule a bit passes when either atom ties
  // it to GND. A bit missing or unconnected on either atom does not pass. Posts nothing.
  bool are_two_atoms_ports_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2, CUT_COMPARE_CHECK_TYPE check,
                                      CUT_MSGR* msgr) const;

 protected:
  // The inputs of the families' transceiver atoms: those the port stage leaves to the
  // tie-off check (3358, 3361, 16957), the user inputs (3359, 3362, 3368 to 3370) and
  // the input of the lenient rule (16957).
  static bool is_tie_off_input(DB_INPUT_PORT_TYPE port);
  static bool is_transceiver_user_input(DB_INPUT_PORT_TYPE port);
  static bool is_lenient_tie_off_input(DB_INPUT_PORT_TYPE port);
  // The tie-off check for atoms of the given types, with this object's filters.
  bool are_tie_offs_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                               std::initializer_list<CDB_ATOM_TYPE> tie_off_types) const;
  // The atom comparison of the two atoms (the internal errors "atom1" and "atom2" for null ones).
  bool are_pair_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2, CUT_COMPARE_CHECK_TYPE check,
                           CUT_MSGR* msgr) const;
};
