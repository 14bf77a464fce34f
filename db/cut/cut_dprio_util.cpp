#include "cut_dprio_util_sys.h"

#include <cstdint>
#include <set>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_acf_assignment_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr DB_OUTPUT_PORT_TYPE CONTROLLER_OUT = DB_REG_OUT;

// The atoms one search has reached, by id.
std::set<std::uint32_t>& visited_atoms() {
  static std::set<std::uint32_t> s_visited_atoms;
  return s_visited_atoms;
}

bool is_controller_output(CDB_ATOM_OTERM* source, CDB_ATOM_NODE const* atom) {
  if (!source->is_registered() || !atom->implements(CONTROLLER_OUT)) return false;
  CUT_ACF_ASSIGNMENT_UTIL::FOUND<bool> found;
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_RECONFIG_CONTROLLER_CONNECTION, true, {}, source, &found);
  return !found.empty();
}

// A term the search follows: it exists, a boundary term continues across its boundary,
// and it is connected.
bool explorable(CDB_ATOM_ITERM const* iterm) {
  if (!iterm) return false;
  if (iterm->is_on_hierarchy_boundary() && !cdb_hier_get_equivalent_oterm(iterm)) return false;
  return iterm->is_connected(false);
}

bool fed_by_dprio(CDB_ATOM_ITERM const* iterm, int depth) {
  if (depth < 1) return false;
  CDB_ATOM_OTERM* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  CDB_ATOM_NODE* atom = source ? source->get_atom() : nullptr;
  if (!atom || !visited_atoms().insert(atom->get_id()).second) return false;
  if (is_controller_output(source, atom)) return true;
  int const next = CUT_LCELL_UTIL::atom_is_router_created_wire(atom) ? depth : depth - 1;
  for (CDB_ATOM_ITERM const* input : atom->citerms())
    if (explorable(input) && fed_by_dprio(input, next)) return true;
  return false;
}

}  // namespace

bool CUT_DPRIO_UTIL::is_cmu_atom_fed_by_dprio(CDB_ATOM_NODE const* cmu_atom) {
  if (!(cmu_atom != 0)) KINTERNAL_ERROR("cmu_atom != 0");
  if (!cmu_atom->is_hssi_cmu()) KINTERNAL_ERROR("cmu_atom->is_hssi_cmu()");
  KINTERNAL_ERROR("no atom type is a CMU atom of this generation");
}

bool CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(CDB_ATOM_ITERM const* iterm, int depth, bool) {
  if (!(iterm != 0)) KINTERNAL_ERROR("iterm != 0");
  // Every call from outside starts a search of its own, whatever reset says: atoms an
  // earlier search left behind would cut this one short.
  visited_atoms().clear();
  bool const fed = fed_by_dprio(iterm, depth);
  visited_atoms().clear();
  return fed;
}
