#pragma once
// Fixture of the PMA utility's tests: a test double of the outside transceiver netlist
// utility, whose clusters the test makes, and transceiver channels built on pads in a
// namespace whose settings the test may add.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cut_hssi_netlist_util_sys.h"
#include "hdb/hdb_namespace.h"
#include "netlist_builder.h"

namespace pma_fixture {

// The enumerated parameter's value; -1 when it was never written.
inline int written(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = -1;
  if (!cga_current_interface()->is_written(atom, CGA_KIND_ENUM, id)) return -1;
  cga_current_interface()->get_enum_data(atom, id, &value);
  return value;
}

class TEST_NETLIST_UTIL : public CUT_HSSI_NETLIST_UTIL {
 public:
  // A cluster of the type holding the atoms, each of which finds it by that type.
  CUT_HSSI_CLUSTER* cluster(HINF_CLUSTER_TYPE_ENUM type, std::vector<CDB_ATOM_NODE*> const& atoms) {
    CUT_HSSI_CLUSTER* made = m_clusters.emplace_back(std::make_unique<CUT_HSSI_CLUSTER>(type)).get();
    for (CDB_ATOM_NODE* atom : atoms) {
      made->add_child(atom);
      m_of[{type, atom}] = made;
    }
    return made;
  }
  void build_clusters() override {}
  CUT_HSSI_CLUSTER* find_cluster(HINF_CLUSTER_TYPE_ENUM type, CDB_ATOM_NODE const* atom) const override {
    auto found = m_of.find({type, atom});
    return found == m_of.end() ? nullptr : found->second;
  }
  std::vector<CUT_HSSI_CLUSTER*> const& get_top_clusters() const override { return m_tops; }

 private:
  std::vector<std::unique_ptr<CUT_HSSI_CLUSTER>> m_clusters;
  std::map<std::pair<HINF_CLUSTER_TYPE_ENUM, CDB_ATOM_NODE const*>, CUT_HSSI_CLUSTER*> m_of;
  std::vector<CUT_HSSI_CLUSTER*> m_tops;
};

// Transceiver atoms on pads: input pads drive an input buffer of element 646, output
// pads are fed by an output buffer of element 647. The namespace is current.
class CHANNELS {
 public:
  CHANNELS() { hdb_set_current_namespace(&m_ns); }
  ~CHANNELS() { hdb_set_current_namespace(nullptr); }
  CHANNELS(CHANNELS const&) = delete;
  CHANNELS& operator=(CHANNELS const&) = delete;

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, DEV_ELEMENT_ENUM element = DEV_ELEMENT_GENERIC) {
    CDB_ATOM_NODE* made = m_net.atom(type, name);
    if (element != DEV_ELEMENT_GENERIC) made->set_device_element({element});
    return made;
  }
  struct PIN {
    CDB_ATOM_NODE* pad;
    CDB_ATOM_NODE* buffer;
  };
  // A pad named `name` and its input buffer.
  PIN input(std::string const& name) {
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name);
    pad->set_bit(CDB_ATOM_BITS_INPUT);
    CDB_ATOM_NODE* ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, name + "_ibuf", DEV_ELEMENT_HSSI_INPUT_BUFFER);
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(pad, DB_OPORT_PAD_DATAOUT), NETLIST_BUILDER::in(ibuf, DB_IPORT_IBUF_DATAIN));
    return {pad, ibuf};
  }
  // A pad named `name` fed by its output buffer.
  PIN output(std::string const& name) {
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name);
    pad->set_bit(CDB_ATOM_BITS_OUTPUT);
    CDB_ATOM_NODE* obuf = atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, name + "_obuf", DEV_ELEMENT_HSSI_OUTPUT_BUFFER);
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(obuf, DB_OPORT_BUF_DATAOUT), NETLIST_BUILDER::in(pad, DB_IPORT_PAD_DATAIN));
    return {pad, obuf};
  }
  // The atom's output term at the port, named by the instance path.
  CDB_ATOM_OTERM* named_output(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, std::string const& path) {
    CDB_ATOM_OTERM* term = NETLIST_BUILDER::out(atom, port);
    term->set_instance_name(m_ns.get_name_table()->create_path(path));
    return term;
  }
  void assign(ACF_VARIABLE_TYPE_ENUM variable, std::string const& value, std::string const& target) {
    m_ns.get_assignments().add_assignment(variable, value, target);
  }

  CDB_ATOM_NETLIST* netlist() const { return m_net.top(); }
  TEST_NETLIST_UTIL clusters;

 private:
  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
  NETLIST_BUILDER m_net{m_netlist.get(), m_ns.get_name_table()};
};

}  // namespace pma_fixture
