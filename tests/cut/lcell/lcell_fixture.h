#pragma once
// Fixture netlists of logic cells: cells with a main mask and a combinational output,
// inputs driven by one source cell or tied to constants, outputs given loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "cdb/cdb_atom_netlist.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"

namespace lcell_fixture {

// Six-input masks of single inputs: the input itself.
inline std::uint64_t input_mask(unsigned input) { return CDB_LUTMASK::imask(6, input).get_value(); }

class CELLS {
 public:
  CELLS() { m_source_out = m_source->create_output_term(DB_COMB_OUT); }

  CDB_ATOM_NETLIST& netlist() { return m_netlist; }
  CDB_ATOM_OTERM* source_out() const { return m_source_out; }

  // A cell with the main mask and a combinational output that drives nothing, made
  // by atom type or as a WYSIWYG type.
  template <class TYPE = CDB_ATOM_TYPE>
  CDB_ATOM_NODE* cell(std::uint64_t mask, TYPE type = CDB_ATOM_WYVREL_LCELL_COMB_ENUM) {
    CDB_ATOM_NODE* atom = m_netlist.create_node(type);
    EXPECT_TRUE(atom->set_lutmask(CDB_LUTMASK(6, mask), false));
    atom->create_output_term(DB_COMB_OUT);
    return atom;
  }
  // Inputs driven by the source cell.
  CDB_ATOM_ITERM* drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) { return drive_from(m_source_out, atom, port); }
  void drive(CDB_ATOM_NODE* atom, std::initializer_list<DB_INPUT_PORT_TYPE> ports) {
    for (DB_INPUT_PORT_TYPE port : ports) drive(atom, port);
  }
  static CDB_ATOM_ITERM* drive_from(CDB_ATOM_OTERM* from, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* iterm = input(atom, port);
    from->insert_fanout(iterm);
    return iterm;
  }
  static CDB_ATOM_ITERM* tie(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool vcc) {
    CDB_ATOM_ITERM* iterm = input(atom, port);
    vcc ? iterm->set_vcc() : iterm->set_gnd();
    return iterm;
  }
  // The output, made when missing, drives the data a input of a new load cell.
  CDB_ATOM_ITERM* load(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port = DB_COMB_OUT) {
    CDB_ATOM_OTERM* oterm = output(atom, port);
    CDB_ATOM_NODE* sink = m_netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    return drive_from(oterm, sink, DB_DATA_A);
  }
  static CDB_ATOM_OTERM* output(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port) {
    return NETLIST_BUILDER::out(atom, port);
  }
  static CDB_ATOM_ITERM* input(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    return NETLIST_BUILDER::in(atom, port);
  }

 private:
  CDB_ATOM_NETLIST m_netlist;
  CDB_ATOM_NODE* m_source = m_netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_OTERM* m_source_out = nullptr;
};

}  // namespace lcell_fixture
