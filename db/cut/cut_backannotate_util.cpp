/*
 * Sends a CUT_BACKANNOTATE_UTIL visitor to one atom, which must not be null.
 */
#include "cut_backannotate_util_sys.h"

#include "cdb/cdb_atom_node.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialization and leaves 0 in the variable.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

void cut_flag_oterm_for_back_annotation(CDB_ATOM_NODE* atom) {
  KASSERT(atom != NULL);
  CUT_BACKANNOTATE_UTIL visitor;
  atom->accept(visitor);
}
