#pragma once
// The suite's own atom checker, which the legality checks ask after their family's
// rules and whose answer they and in. Every atom is legal unless a checker is
// installed in its place.
#include <functional>

class CDB_ATOM_NODE;

// The flow an atom is checked for.
enum RBCGEN_FLOW_TYPE_ENUM : int {
  RBCGEN_FLOW_TYPE_MAPPER = 1,
  RBCGEN_FLOW_TYPE_POST_FIT = 2,
  RBCGEN_FLOW_TYPE_POST_FIT_RBC = 3,  // post-fit, with the rule-book checks of the fitted netlist
};

using CAL_ATOM_CHECKER = std::function<bool(RBCGEN_FLOW_TYPE_ENUM flow, CDB_ATOM_NODE* atom)>;

// Whether the atom is legal in the flow: the installed checker's answer, else true.
bool cal_is_atom_legal(RBCGEN_FLOW_TYPE_ENUM flow, CDB_ATOM_NODE* atom);
// Installs the checker cal_is_atom_legal asks (empty: every atom is legal again) and
// answers the one it replaces. For one thread at a time, as the legality checks are.
CAL_ATOM_CHECKER cal_set_atom_checker(CAL_ATOM_CHECKER checker);
