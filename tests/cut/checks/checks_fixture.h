#pragma once
// A chip entry whose netlist atoms are named in a namespace of their own, which
// is the current one while the fixture lives.
#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"

namespace checks_fixture {

class CHIP {
 public:
  CHIP() {
    m_entry->get_atom_netlist()->set_namespace(&m_ns);
    hdb_set_current_namespace(&m_ns);
  }
  ~CHIP() { hdb_set_current_namespace(nullptr); }
  CHIP(CHIP const&) = delete;
  CHIP& operator=(CHIP const&) = delete;

  CDB_CHIP_DB_ENTRY* entry() { return m_entry.get(); }
  CDB_ATOM_NETLIST* netlist() { return m_entry->get_atom_netlist(); }
  HDB_NAMESPACE& ns() { return m_ns; }
  HDB_ASGN_CONTAINER& settings() { return m_ns.get_chip()->get_assignments(); }
  HDB_INSTANCE_NAME* name(std::string const& path) { return m_ns.get_name_table()->create_path(path); }

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& path, CDB_ATOM_NETLIST* in = nullptr) {
    CDB_ATOM_NODE* atom = (in ? in : netlist())->create_node(type);
    atom->set_instance_name(name(path));
    return atom;
  }
  CDB_ATOM_NODE* lcell(std::string const& path, CDB_ATOM_NETLIST* in = nullptr) {
    return atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, path, in);
  }
  CDB_ATOM_NETLIST* box(std::string const& path) {
    return atom(CDB_ATOM_HIER_BLACKBOX_ENUM, path)->as_blackbox()->create_child_netlist();
  }

 private:
  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_CHIP_DB_ENTRY> m_entry = std::make_unique<CDB_CHIP_DB_ENTRY>();
};

}  // namespace checks_fixture
