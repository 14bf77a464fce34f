// The parameter lister's members for Wyvrel atoms.
#include "cut_parameter_util.h"

#include "cfg/cfg.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

}  // namespace

// The family's wrappers of its generated lists.
#define CUT_PARAMETER_WRAPPERS_wyvrel CUT_PARAMETER_WRAPPER
#include "cut_parameter_util_wrappers.inc"

void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_ff(CDB_ATOM_DYNAMIC* atom) { list_register(atom, true, true); }

// The register feedbacks alone.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_logic_module(CDB_ATOM_DYNAMIC* atom) { list_logic_module(atom, 2); }

// The switch is read once, on the first sequencer listed.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_iossm(CDB_ATOM_DYNAMIC* atom) {
  auto_visit_atom_wyvrel_iossm(atom);
  static CFG_READ_ONCE_SWITCH const fw_contents_kept("iossm_emable_fw_contents_param", false);
  drop_fw_contents(fw_contents_kept.is_on());
}
