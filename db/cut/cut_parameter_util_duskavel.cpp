// The parameter lister's members for Duskavel atoms.
#include "cut_parameter_util.h"

#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

}  // namespace

// The family's wrappers of its generated lists.
#define CUT_PARAMETER_WRAPPERS_duskavel CUT_PARAMETER_WRAPPER
#include "cut_parameter_util_wrappers.inc"

// The registers: no latch mark.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom) { list_register(atom, true, false); }
