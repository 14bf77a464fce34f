#pragma once
// Builders for small fixture netlists: named atoms, connections and black boxes.
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "hdb/hdb_instance_name.h"

class NETLIST_FIXTURE {
 public:
  NETLIST_FIXTURE() : m_top(std::make_unique<CDB_ATOM_NETLIST>()) {}

  CDB_ATOM_NETLIST* top() { return m_top.get(); }
  HDB_NAME_TABLE& names() { return m_names; }

  // A logic cell named `name` at the end of the netlist.
  CDB_ATOM_NODE* lcell(CDB_ATOM_NETLIST* netlist, std::string const& name) {
    return named(netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), name);
  }
  CDB_ATOM_BLACKBOX* box(CDB_ATOM_NETLIST* netlist, std::string const& name) {
    return named(netlist->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM), name)->as_blackbox();
  }
  template <class ATOM>
  ATOM* named(ATOM* atom, std::string const& name) {
    atom->set_instance_name(m_names.get_root()->create_child(name));
    return atom;
  }

  // The combinational output of a logic cell, made on first use.
  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom) {
    CDB_ATOM_OTERM* term = atom->get_output_term_by_type(DB_COMB_OUT);
    return term ? term : atom->create_output_term(DB_COMB_OUT);
  }
  // The data input of a logic cell (data a + k), made on first use.
  static CDB_ATOM_ITERM* in(CDB_ATOM_NODE* atom, int k = 0) {
    auto const port = static_cast<DB_INPUT_PORT_TYPE>(DB_DATA_A + k);
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port);
    return term ? term : atom->create_input_term(port);
  }
  static void connect(CDB_ATOM_OTERM* source, CDB_ATOM_ITERM* sink) { source->insert_fanout(sink); }

 private:
  HDB_NAME_TABLE m_names;  // declared first: names outlive the netlist's atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_top;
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
