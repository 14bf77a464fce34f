#pragma once
// Register-location constraints of registers the fitter does not place itself (VLRG
// registers): a register whose location is known only by its text is held to it
// through its netlist's constraint set, as one constraint of type "vlrg_location"
// (CDB_CONSTRAINT_TYPE_VLRG_LOCATION) with the parameter "location" holding the text
// and the atom as its target, in the group "atoms".
#include <string_view>

#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;

class CUT_DEV_VLRG_CONSTRAINT_UTIL {
 public:
  // The utility for the part (DEV_PART_INVALID when it is not known); the flag is
  // accepted for callers and selects nothing.
  CUT_DEV_VLRG_CONSTRAINT_UTIL(DEV_PART_ENUM part, bool /*flag*/) : m_part(part) {}
  DEV_PART_ENUM get_part() const { return m_part; }

  // Adds the constraint holding the atom of the netlist to the location text; answers
  // its id in the netlist's set. A null atom or netlist, or an atom of another
  // netlist, is an internal error.
  int add_vlrg_atom_constraint(std::string_view text, CDB_ATOM_NODE const* atom, CDB_ATOM_NETLIST* netlist) const;

 private:
  DEV_PART_ENUM m_part;
};
