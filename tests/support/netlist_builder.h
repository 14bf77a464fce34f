#pragma once
// Test helper: fixture netlists in a few lines. Atoms named below the name table's
// root, terms made on first use, connections. The builder owns its netlist and
// name table, or builds into those a test hands it (a design's).
#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "hdb/hdb_instance_name.h"

class NETLIST_BUILDER {
 public:
  NETLIST_BUILDER() : m_own_top(std::make_unique<CDB_ATOM_NETLIST>()), m_top(m_own_top.get()), m_names(&m_own_names) {}
  NETLIST_BUILDER(CDB_ATOM_NETLIST* top, HDB_NAME_TABLE* names) : m_top(top), m_names(names) {}
  NETLIST_BUILDER(NETLIST_BUILDER const&) = delete;
  NETLIST_BUILDER& operator=(NETLIST_BUILDER const&) = delete;

  CDB_ATOM_NETLIST* top() const { return m_top; }
  HDB_NAME_TABLE& names() const { return *m_names; }

  // An atom of the type at the end of the netlist (the top one unless given), named
  // `name` just below the root.
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, CDB_ATOM_NETLIST* netlist = nullptr) {
    return named((netlist ? netlist : m_top)->create_node(type), name);
  }
  template <class ATOM>
  ATOM* named(ATOM* atom, std::string const& name) {
    atom->set_instance_name(m_names->get_root()->create_child(name));
    return atom;
  }
  // Names the atom by an instance path ("u|core|r").
  template <class ATOM>
  ATOM* at_path(ATOM* atom, std::string const& path) {
    atom->set_instance_name(m_names->create_path(path));
    return atom;
  }

  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned short index = 0) {
    CDB_ATOM_OTERM* term = atom->get_output_term_by_type(port, index);
    return term ? term : atom->create_output_term(port, index);
  }
  static CDB_ATOM_ITERM* in(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port, index);
    return term ? term : atom->create_input_term(port, index);
  }
  static void connect(CDB_ATOM_OTERM* source, CDB_ATOM_ITERM* sink) { source->insert_fanout(sink); }

 private:
  HDB_NAME_TABLE m_own_names;  // declared first: names outlive the netlist's atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_own_top;
  CDB_ATOM_NETLIST* m_top;
  HDB_NAME_TABLE* m_names;
};
