#pragma once
// Fixture netlists for signal and atom-utility tests: atoms of catalogue types in one
// netlist, with helpers that connect, tie and load their terms.
#include <gtest/gtest.h>

#include <initializer_list>

#include "cdb/cdb_atom_netlist.h"
#include "lutmask/cdb_lutmask.h"

namespace atom_fixture {

class NETLIST {
 public:
  CDB_ATOM_NETLIST& netlist() { return m_netlist; }
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type) { return m_netlist.create_node(type); }

  static CDB_ATOM_ITERM* input(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    CDB_ATOM_ITERM* iterm = atom->get_input_term_by_type(port, index);
    return iterm ? iterm : atom->create_input_term(port, index);
  }
  static CDB_ATOM_OTERM* output(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned short index = 0) {
    CDB_ATOM_OTERM* oterm = atom->get_output_term_by_type(port, index);
    return oterm ? oterm : atom->create_output_term(port, index);
  }
  // The driver's output (made when missing) feeds the sink's input.
  static CDB_ATOM_ITERM* connect(CDB_ATOM_NODE* driver, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* sink,
                                 DB_INPUT_PORT_TYPE in, unsigned short index = 0) {
    CDB_ATOM_ITERM* iterm = input(sink, in, index);
    output(driver, out)->insert_fanout(iterm);
    return iterm;
  }
  static CDB_ATOM_ITERM* tie(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool vcc) {
    CDB_ATOM_ITERM* iterm = input(atom, port);
    vcc ? iterm->set_vcc() : iterm->set_gnd();
    return iterm;
  }
  // A logic cell of the six-input mask with a combinational output.
  CDB_ATOM_NODE* cell(std::uint64_t mask) {
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, mask), false));
    output(cell, DB_COMB_OUT);
    return cell;
  }

 private:
  CDB_ATOM_NETLIST m_netlist;
};

}  // namespace atom_fixture
