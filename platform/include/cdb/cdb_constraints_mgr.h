#pragma once
// The constraints of each netlist. A netlist owns its set, made on first change; a
// netlist without one answers an empty set. Like the netlist, a set is changed by one
// thread at a time.
#include "cdb_netlist_sys.h"

class CDB_ATOM_NETLIST;

// The constraint types the platform's own utilities add (rows of cdb_constraint_types.def).
enum CDB_CONSTRAINT_TYPE_ENUM : int {
#define CDB_CONSTRAINT_TYPE_ROW(NAME, text) CDB_CONSTRAINT_TYPE_##NAME,
#include "cdb_constraint_types.def"
};
// The type's symbol, in CDB_CONSTRAINT_TYPE_NAMESPACE; an unknown type is an internal error.
KSYM cdb_get_constraint_type(CDB_CONSTRAINT_TYPE_ENUM type);

class CDB_CONSTRAINTS_MGR {
 public:
  static CDB_NETLIST_CONSTRAINTS const& get(CDB_ATOM_NETLIST const* netlist);
  // The set to fill or change.
  static CDB_NETLIST_CONSTRAINTS& edit(CDB_ATOM_NETLIST* netlist);
  // Takes an atom (with its terms) or a term that goes away out of its netlist's set.
  static void forget(CDB_ATOM_NODE const* atom);
  static void forget(CDB_ATOM_ITERM const* term);
  static void forget(CDB_ATOM_OTERM const* term);

 private:
  // The set of the atom's netlist if it has one.
  static CDB_NETLIST_CONSTRAINTS* find(CDB_ATOM_NODE const* atom);
};
