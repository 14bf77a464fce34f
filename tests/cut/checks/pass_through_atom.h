#pragma once
// Test helper: pass-through atoms. No catalogued atom type has the pass-through basic
// type, so the tests describe one of their own: an ordinary atom without port map,
// which takes the data input and output terms it is given, and without a primitive of
// its own.
#include <string>

#include "cdb_atom_store.h"
#include "netlist_builder.h"

inline WYS_ATOM_TYPE_INFO const& pass_through_type_info() {
  static WYS_ATOM_TYPE_INFO const info = [] {
    WYS_ATOM_TYPE_INFO type;
    type.enum_name = "CDB_ATOM_PASS_THROUGH (test type)";
    type.word = "pass_through";
    type.basic_type = CDB_ATOM_PASS_THROUGH_ENUM;
    return type;
  }();
  return info;
}

// A pass-through atom named `name` at the end of the builder's top netlist.
inline CDB_ATOM_NODE* pass_through_atom(NETLIST_BUILDER& n, std::string const& name) {
  CDB_ATOM_NODE* const atom = CDB_ATOM_STORE::instance().create(pass_through_type_info());
  n.top()->add_node(atom);
  return n.named(atom, name);
}

// Connects the source to the pass-through atom's data input (of that index) and answers
// the atom's data output.
inline CDB_ATOM_OTERM* pass_through(CDB_ATOM_OTERM* source, CDB_ATOM_NODE* atom, unsigned short index = 0) {
  NETLIST_BUILDER::connect(source, NETLIST_BUILDER::in(atom, DB_DATA_IN, index));
  return NETLIST_BUILDER::out(atom, DB_DATA_OUT);
}
