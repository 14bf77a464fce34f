#pragma once
// Builders for small fixture netlists: named atoms, connections and black boxes.
#include <string>
#include <vector>

#include "netlist_builder.h"

class NETLIST_FIXTURE : public NETLIST_BUILDER {
 public:
  using NETLIST_BUILDER::in;
  using NETLIST_BUILDER::out;

  // A logic cell named `name` at the end of the netlist.
  CDB_ATOM_NODE* lcell(CDB_ATOM_NETLIST* netlist, std::string const& name) {
    return atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name, netlist);
  }
  CDB_ATOM_BLACKBOX* box(CDB_ATOM_NETLIST* netlist, std::string const& name) {
    return atom(CDB_ATOM_HIER_BLACKBOX_ENUM, name, netlist)->as_blackbox();
  }

  // The combinational output of a logic cell, made on first use.
  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom) { return out(atom, DB_COMB_OUT); }
  // The data input of a logic cell (data a + k), made on first use.
  static CDB_ATOM_ITERM* in(CDB_ATOM_NODE* atom, int k = 0) {
    return in(atom, static_cast<DB_INPUT_PORT_TYPE>(DB_DATA_A + k));
  }
};

inline std::string name_of(CDB_ATOM_NODE const* atom) {
  return atom->get_instance_name() ? atom->get_instance_name()->get_short_hpath(HDB_HPATH_FORMAT_LEAF) : "?";
}

inline std::string name_of(CDB_ATOM_ITERM const* term) {
  return name_of(term->get_atom()) + "." + std::to_string(term->get_port_type());
}

inline std::vector<std::string> walk(CDB_ATOM_NETLIST const* netlist, CDB_TRAVERSE mode) {
  std::vector<std::string> out;
  for (CDB_ATOM_NODE const* atom : netlist->nodes(mode)) out.push_back(name_of(atom));
  return out;
}

inline std::vector<std::string> walk(CDB_ATOM_OTERM const* oterm, CDB_TRAVERSE mode) {
  std::vector<std::string> out;
  for (CDB_ATOM_ITERM const* term : oterm->fanout(mode)) out.push_back(name_of(term));
  return out;
}
