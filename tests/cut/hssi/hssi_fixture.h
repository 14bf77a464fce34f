#pragma once
// Fixture netlists of the transceiver tests: a pin (pad and buffers of the Duskavel
// layout) with the atoms hung on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acf/acf_settings_file.h"
#include "cdb/cdb_atom_netlist.h"
#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_namespace.h"
#include "netlist_builder.h"

namespace hssi_fixture {

class PIN : public NETLIST_BUILDER {
 public:
  PIN() : pad(atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad")) {}

  // The pad as an input with its input buffer.
  CDB_ATOM_NODE* input() {
    pad->set_bit(CDB_ATOM_BITS_INPUT);
    ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
    connect(out(pad, DB_OPORT_PAD_DATAOUT), in(ibuf, DB_IPORT_IBUF_DATAIN));
    return ibuf;
  }
  // The pad as an output with its output buffer.
  CDB_ATOM_NODE* output() {
    pad->set_bit(CDB_ATOM_BITS_OUTPUT);
    obuf = atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
    connect(out(obuf, DB_OPORT_BUF_DATAOUT), in(pad, DB_IPORT_PAD_DATAIN));
    return obuf;
  }
  // The input buffer's data output feeds the atom at the port.
  void feed(CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE port = DB_DATA_A) {
    connect(out(ibuf, DB_OPORT_BUF_DATAOUT), in(sink, port));
  }
  // The atom's output drives the output buffer's input at the port.
  void drive_obuf(CDB_ATOM_NODE* source, DB_INPUT_PORT_TYPE port = DB_IPORT_OBUF_DATAIN,
                  DB_OUTPUT_PORT_TYPE from = DB_COMB_OUT) {
    connect(out(source, from), in(obuf, port));
  }
  // A logic cell of the element kind.
  CDB_ATOM_NODE* of_element(DEV_ELEMENT_ENUM element, std::string const& name) {
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name);
    cell->set_device_element({element});
    return cell;
  }

  CDB_ATOM_NODE* pad;
  CDB_ATOM_NODE* ibuf = nullptr;
  CDB_ATOM_NODE* obuf = nullptr;
};

// A netlist whose design namespace, current for the life of the object, holds the
// settings of a settings-file text.
class SETTINGS_DESIGN {
 public:
  explicit SETTINGS_DESIGN(std::string const& settings) {
    ACF_SETTINGS_FILE file;
    std::string error;
    EXPECT_TRUE(file.parse(settings, "design.ksf", &error)) << error;
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { m_ns.get_assignments().add_copy(a); });
    hdb_set_current_namespace(&m_ns);
  }
  ~SETTINGS_DESIGN() { hdb_set_current_namespace(nullptr); }
  SETTINGS_DESIGN(SETTINGS_DESIGN const&) = delete;
  SETTINGS_DESIGN& operator=(SETTINGS_DESIGN const&) = delete;

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name) { return m_build.atom(type, name); }
  // The term named by the instance path, as settings name it.
  template <class TERM>
  TERM* named(TERM* term, std::string const& path) {
    term->set_instance_name(m_ns.get_name_table()->create_path(path));
    return term;
  }

 private:
  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
  NETLIST_BUILDER m_build{m_netlist.get(), m_ns.get_name_table()};
};

}  // namespace hssi_fixture
