#pragma once
// A design in small for the virtual-pin tests: a namespace whose root is "top", with a
// settings source holding an instance section, and a netlist of pins named in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "netlist_builder.h"

namespace vio_fixture {

class DESIGN {
 public:
  DESIGN()
      : m_section(m_ns.add_source_component("design.ksf")
                      ->get_top_section()
                      ->add_section(HDB_SECTION_TYPE_INSTANCE, "")) {
    hdb_set_current_namespace(&m_ns);
  }
  ~DESIGN() { hdb_set_current_namespace(nullptr); }

  HDB_NAMESPACE* ns() { return &m_ns; }
  CDB_ATOM_NETLIST* netlist() { return m_netlist.get(); }
  NETLIST_BUILDER& build() { return m_build; }

  // A virtual-pin assignment of the instance section.
  HDB_ASSIGNMENT* assign(std::string const& target, std::string const& value = "ON",
                         ACF_VARIABLE_TYPE_ENUM kind = ACF_VARIABLE_VIRTUAL_PIN) {
    std::string error;
    HDB_ASSIGNMENT* assignment = m_section->get_assignments().add_assignment(kind, value, target, {}, &error);
    EXPECT_NE(assignment, nullptr) << error;
    return assignment;
  }

  // A pad alone, at the path, with its direction bit.
  CDB_ATOM_NODE* pad(std::string const& path, CDB_ATOM_BITS_ENUM direction = CDB_ATOM_BITS_INPUT) {
    CDB_ATOM_NODE* pad = m_build.at_path(m_netlist->create_node(CDB_ATOM_WYVREL_IO_PAD_ENUM), path);
    pad->set_bit(direction);
    return pad;
  }
  // An input pad feeding its input buffer, "<path>~ibuf".
  CDB_ATOM_NODE* input_pin(std::string const& path) {
    CDB_ATOM_NODE* in = pad(path, CDB_ATOM_BITS_INPUT);
    CDB_ATOM_NODE* buffer = m_build.at_path(m_netlist->create_node(CDB_ATOM_WYVREL_IO_IBUF_ENUM), path + "~ibuf");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(in, DB_OPORT_PAD_DATAOUT),
                             NETLIST_BUILDER::in(buffer, DB_IPORT_IBUF_DATAIN));
    return in;
  }
  // An output pad driven by its output buffer, "<path>~obuf".
  CDB_ATOM_NODE* output_pin(std::string const& path) {
    CDB_ATOM_NODE* out = pad(path, CDB_ATOM_BITS_OUTPUT);
    CDB_ATOM_NODE* buffer = m_build.at_path(m_netlist->create_node(CDB_ATOM_WYVREL_IO_OBUF_ENUM), path + "~obuf");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(buffer, DB_OPORT_BUF_DATAOUT),
                             NETLIST_BUILDER::in(out, DB_IPORT_PAD_DATAIN));
    return out;
  }
  CDB_ATOM_NODE* lcell(std::string const& path) {
    return m_build.at_path(m_netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), path);
  }

 private:
  HDB_NAMESPACE m_ns{"design", "top"};  // declared first: names outlive the atoms
  HDB_SECTION* m_section;
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
  NETLIST_BUILDER m_build{m_netlist.get(), m_ns.get_name_table()};
};

}  // namespace vio_fixture
