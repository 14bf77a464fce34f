/*
 * Holds one replaceable, process-wide predicate that decides whether an atom is legal for a flow;
 * while none is installed, every atom counts as legal.
 */
#include "cal/cal_atom_checker.h"

#include <utility>

namespace {

CAL_ATOM_CHECKER& installed_checker() {
  static CAL_ATOM_CHECKER checker;
  return checker;
}

}  // namespace

bool cal_is_atom_legal(RBCGEN_FLOW_TYPE_ENUM flow, CDB_ATOM_NODE* atom) {
  CAL_ATOM_CHECKER const& checker = installed_checker();
  return !checker || checker(flow, atom);
}

CAL_ATOM_CHECKER cal_set_atom_checker(CAL_ATOM_CHECKER checker) {
  return std::exchange(installed_checker(), std::move(checker));
}
