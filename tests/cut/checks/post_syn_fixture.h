#pragma once
// A design for the post-synthesis passes: a chip whose namespace the running
// compilation holds, with named sources and inputs driven or tied. The counters of
// unique names live for the process, so each test names its atoms below a root of
// its own.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_node.h"
#include "checks_fixture.h"
#include "cmp/cmp_facade.h"

namespace post_syn_fixture {

class DESIGN : public testing::Test {
 protected:
  DESIGN() {
    m_facade.set_revision_namespace(&m_chip.ns(), false);
    m_facade.set_family(DEV_FAMILY_DUSKAVEL);
  }

  CDB_ATOM_NODE* lcell(std::string const& path) { return m_chip.lcell(path); }
  // The combinational output of a new cell, named like it.
  CDB_ATOM_OTERM* source(std::string const& path) {
    CDB_ATOM_OTERM* oterm = lcell(path)->create_output_term(DB_COMB_OUT);
    oterm->set_instance_name(m_chip.name(path));
    return oterm;
  }
  static CDB_ATOM_ITERM* driven(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_ATOM_OTERM* from, bool inverted) {
    CDB_ATOM_ITERM* iterm = atom->create_input_term(port);
    iterm->insert_fanin(from);
    iterm->set_invert(inverted);
    return iterm;
  }
  static CDB_ATOM_ITERM* tied(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool vcc) {
    CDB_ATOM_ITERM* iterm = atom->create_input_term(port);
    vcc ? iterm->set_vcc() : iterm->set_gnd();
    return iterm;
  }
  // The path of the atom that drives the input.
  static std::string driver_path(CDB_ATOM_ITERM const* iterm) {
    CDB_ATOM_OTERM const* source = iterm->get_source();
    return source ? source->get_atom()->get_string_hpath() : "<none>";
  }

  checks_fixture::CHIP m_chip;
  CMP_FACADE m_facade{"/no/such/dir/chip", "chip"};
};

}  // namespace post_syn_fixture
