#pragma once
// Fixture netlists for the equation builder's tests: named sources and atoms, and an
// equation read back as its cells joined.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_eqn_info.h"
#include "netlist_builder.h"

namespace eqn_fixture {

// A text cell's text; a sub-equation's or output term's name.
inline std::string joined(CDB_EQN_INFO const& eq) {
  std::string text;
  for (CDB_EQN_CELL const& cell : eq) text += cell.get_mode() == CDB_EQN_CELL::TEXT ? cell.get_string() : cell.get_collapsed_name();
  return text;
}

// The sub-equation a cell refers to, or null.
inline CDB_EQN_INFO* sub_of(CDB_EQN_CELL const& cell) {
  CDB_EQN_INFO* sub = nullptr;
  return cell.get_ptr(&sub) ? sub : nullptr;
}

// The cells joined, each sub-equation reference followed by its own cells joined in braces.
inline std::string expanded(CDB_EQN_INFO const& eq) {
  std::string text;
  for (CDB_EQN_CELL const& cell : eq) {
    if (cell.get_mode() == CDB_EQN_CELL::TEXT) {
      text += cell.get_string();
      continue;
    }
    text += cell.get_collapsed_name();
    if (CDB_EQN_INFO* sub = sub_of(cell)) {
      text += "{";
      text += joined(*sub);
      text += "}";
    }
  }
  return text;
}

class NETLIST : public NETLIST_BUILDER {
 public:
  // A named output term of a clock gate (a type without a port map) named after it.
  CDB_ATOM_OTERM* source(std::string const& name) {
    return named_out(atom(CDB_ATOM_WYVREL_CLK_GATE_ENUM, name), DB_DATA_OUT, name);
  }
  // The atom's output term, made when missing, named `name` below the root.
  CDB_ATOM_OTERM* named_out(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE port, std::string const& name) {
    CDB_ATOM_OTERM* term = out(node, port);
    term->set_instance_name(names().get_root()->create_child(name));
    return term;
  }
  // The input term of the port, made when missing, driven by the source.
  CDB_ATOM_ITERM* driven(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port, CDB_ATOM_OTERM* source) {
    CDB_ATOM_ITERM* term = in(node, port);
    connect(source, term);
    return term;
  }
  CDB_ATOM_ITERM* tied(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port, bool vcc) {
    CDB_ATOM_ITERM* term = in(node, port);
    if (vcc)
      term->set_vcc();
    else
      term->set_gnd();
    return term;
  }
  // A black box named `name` below the root.
  CDB_ATOM_BLACKBOX* box(std::string const& name) { return atom(CDB_ATOM_HIER_BLACKBOX_ENUM, name)->as_blackbox(); }
};

}  // namespace eqn_fixture
