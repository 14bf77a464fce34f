#pragma once
// The bit walks behind the DSP utilities' port tests, over a port width the caller
// measures: a bit index from 0 names that bit alone, a negative one bits 0 to width - 1.
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"

namespace cut_dsp_port_bits {

template <class TEST>
bool any_tested_bit(unsigned width, int index, TEST test) {
  if (index >= 0) return test(static_cast<unsigned short>(index));
  for (unsigned bit = 0; bit < width; ++bit)
    if (test(static_cast<unsigned short>(bit))) return true;
  return false;
}

// At least one tested bit of the term's port is connected and every connected one passes
// the test. A null term gives false.
template <class TEST>
bool every_connected_bit(CDB_ATOM_ITERM const* iterm, unsigned width, int index, TEST test) {
  if (!iterm) return false;
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  bool connected = false;
  bool const failed = any_tested_bit(width, index, [&](unsigned short bit) {
    CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port, bit);
    if (!term || !term->is_connected(false)) return false;
    connected = true;
    return !test(term);
  });
  return connected && !failed;
}

// Any tested bit of the term's port is connected. A null term gives false.
inline bool any_connected_bit(CDB_ATOM_ITERM const* iterm, unsigned width, int index) {
  if (!iterm) return false;
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  return any_tested_bit(width, index, [&](unsigned short bit) {
    CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port, bit);
    return term && term->is_connected(false);
  });
}

}  // namespace cut_dsp_port_bits
