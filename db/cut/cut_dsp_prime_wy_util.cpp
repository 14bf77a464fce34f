/*
 * Connects the legality check that CUT_DSP_PRIME_UNIFIED_UTIL calls to is_legal, which runs the
 * rule table.
 */
#include "cut_dsp_prime_wy_util.h"

#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

bool CUT_DSP_PRIME_WY_UTIL::legality_check(CDB_ATOM_NODE const* atom) { return is_legal(atom); }
