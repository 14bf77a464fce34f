#pragma once
// Fixture for the differential-output tests: a current namespace and device, a netlist
// whose atoms are named below "top", and the I/O utility of a family.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_io_sys.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "mem/mem_segment.h"
#include "netlist_builder.h"

namespace pseudo_diff_fixture {

// Ports of the pin's atoms.
inline constexpr DB_OUTPUT_PORT_TYPE POS = DB_OPORT_BUF_DATAOUT;
inline constexpr DB_OUTPUT_PORT_TYPE NEG = DB_OPORT_BUF_DATAOUT_BAR;
inline constexpr DB_INPUT_PORT_TYPE DATA = DB_IPORT_OBUF_DATAIN;
inline constexpr DB_INPUT_PORT_TYPE OE = DB_OUTPUT_ENABLE;
inline constexpr DB_INPUT_PORT_TYPE DTC = DB_DYNAMIC_TERMINATION_CONTROL_IN;
inline constexpr DB_INPUT_PORT_TYPE PAD_IN = DB_IPORT_PAD_DATAIN;
inline constexpr DB_INPUT_PORT_TYPE PD_OE = DB_IPORT_PSEUDO_DIFF_OE;

// Wyvrel atoms keep their settings in the store and give the full form; Duskavel
// buffers are dynamic and give the linked form.
struct ATOM_TYPES {
  CDB_ATOM_TYPE pad, obuf, ibuf, pseudo_diff;
  DEV_FAMILY_ENUM family;
};
inline constexpr ATOM_TYPES WYVREL{CDB_ATOM_WYVREL_IO_PAD_ENUM, CDB_ATOM_WYVREL_IO_OBUF_ENUM,
                                   CDB_ATOM_WYVREL_IO_IBUF_ENUM, CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM,
                                   DEV_FAMILY_WYVREL};
inline constexpr ATOM_TYPES DUSKAVEL{CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM,
                                     CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, CDB_ATOM_DUSKAVEL_PSEUDO_DIFF_OUT_ENUM,
                                     DEV_FAMILY_DUSKAVEL};
// A part of the earlier generation, and one of the later (its buffers are linked).
inline constexpr char const* EARLIER_PART = "WYV-A5-F484-C6";
inline constexpr char const* LINKED_PART = "KES-K5-F780-I6";

class DESIGN {
 public:
  explicit DESIGN(ATOM_TYPES types, char const* part = EARLIER_PART) : m_types(types), m_device(part) {
    hdb_set_current_namespace(&m_ns);
  }
  ~DESIGN() { hdb_set_current_namespace(nullptr); }
  DESIGN(DESIGN const&) = delete;
  DESIGN& operator=(DESIGN const&) = delete;

  CUT_ATOM_IO& io() { return *m_io; }
  MEM_SEGMENT* segment() { return &m_segment; }
  HDB_NAMESPACE& ns() { return m_ns; }
  CDB_ATOM_NETLIST* netlist() { return &m_netlist; }

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, CDB_ATOM_NETLIST* netlist = nullptr) {
    return m_builder.at_path((netlist ? netlist : &m_netlist)->create_node(type), "top|" + name);
  }
  // A pad of the direction with its pin terminal (output 116) named as the pad.
  CDB_ATOM_NODE* pad(std::string const& name, CDB_ATOM_BITS_ENUM direction = CDB_ATOM_BITS_OUTPUT) {
    CDB_ATOM_NODE* pad = atom(m_types.pad, name);
    pad->set_bit(direction);
    out(pad, DB_OPORT_PAD_DATAOUT)->set_instance_name(pad->get_instance_name());
    return pad;
  }
  // An output buffer whose output 114 is named as the buffer.
  CDB_ATOM_NODE* obuf(std::string const& name) {
    CDB_ATOM_NODE* obuf = atom(m_types.obuf, name);
    out(obuf, DB_OPORT_BUF_DATAOUT)->set_instance_name(obuf->get_instance_name());
    return obuf;
  }
  CDB_ATOM_NODE* pseudo_diff(std::string const& name) {
    CDB_ATOM_NODE* atom = this->atom(m_types.pseudo_diff, name);
    out(atom, DB_OPORT_BUF_DATAOUT_BAR)->set_instance_name(atom->get_instance_name());
    return atom;
  }
  // A core atom whose output DB_DATA_OUT drives what it is connected to.
  CDB_ATOM_NODE* core(std::string const& name, CDB_ATOM_NETLIST* netlist = nullptr) {
    return atom(CDB_ATOM_DUSKAVEL_DDIO_OUT_ENUM, name, netlist);
  }
  void set_standard(CDB_ATOM_NODE* pad, DEV_IO_STANDARD_ENUM standard) {
    ASSERT_TRUE(cga_current_interface()->set_enum_data(pad, CGA_ENUM_IO_STANDARD, standard));
  }

  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port) { return NETLIST_BUILDER::out(atom, port); }
  static CDB_ATOM_ITERM* in(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) { return NETLIST_BUILDER::in(atom, port); }
  static CDB_ATOM_ITERM* connect(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out_port, CDB_ATOM_NODE* to,
                                 DB_INPUT_PORT_TYPE in_port) {
    CDB_ATOM_ITERM* iterm = in(to, in_port);
    out(from, out_port)->insert_fanout(iterm);
    return iterm;
  }
  // The atom driving the input, or null.
  static CDB_ATOM_NODE* source_of(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port);
    CDB_ATOM_OTERM const* source = iterm ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
    return source ? source->get_atom() : nullptr;
  }
  static DB_OUTPUT_PORT_TYPE source_port_of(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
    return atom->get_input_term_by_type(port)->get_source(CDB_TRAVERSE::FLATTEN)->get_port_type();
  }

 private:
  ATOM_TYPES m_types;
  CURRENT_DEVICE m_device;
  HDB_NAMESPACE m_ns{"top"};
  CDB_ATOM_NETLIST m_netlist;
  NETLIST_BUILDER m_builder{&m_netlist, m_ns.get_name_table()};
  MEM_SEGMENT m_segment{"io"};
  std::unique_ptr<CUT_ATOM_IO> m_io{CUT_ATOM_IO::create_util(&m_segment, m_types.family, false)};
};

}  // namespace pseudo_diff_fixture
