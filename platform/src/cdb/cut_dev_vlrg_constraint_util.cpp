#include "cdb/cut_dev_vlrg_constraint_util.h"

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_constraints_mgr.h"
#include "msg/msg_internal_error.h"

int CUT_DEV_VLRG_CONSTRAINT_UTIL::add_vlrg_atom_constraint(std::string_view text, CDB_ATOM_NODE const* atom,
                                                            CDB_ATOM_NETLIST* netlist) const {
  KASSERT(atom != nullptr && netlist != nullptr);
  KASSERT(atom->get_parent_netlist() == netlist);
  CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(netlist);
  int const id = set.add_constraint(cdb_get_constraint_type(CDB_CONSTRAINT_TYPE_VLRG_LOCATION));
  set.set_parameter(id, "location", CDB_CONSTRAINT_VALUE(std::string(text)));
  set.add_target(id, set.add_target_group(id, "atoms"), atom, CDB_TARGET_ORIGINAL_TYPE_CELL);
  return id;
}
