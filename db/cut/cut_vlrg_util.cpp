#include "cut_vlrg_util_sys.h"

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

bool CUT_VLRG_UTIL::is_ff_bypassed(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != NULL);
  KASSERT(atom->is_ff());
  bool bypassed = false;
  return cga_current_interface()->get_bool_data(atom, CGA_BOOL_FF_IS_BYPASSED, &bypassed) && bypassed;
}
