/*
 * Tests whole ports of DSP atoms, starting from one term of the port. The term supplies the atom
 * and port type, get_port_width supplies the number of bits, and the shared bit walks or
 * every_port_fanout visit them. For the tests that take an index, a negative one covers the full
 * width and another names a single bit.
 */
#include "cut_dsp_port_tests_sys.h"

#include <algorithm>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_dsp_port_bits.h"
#include "cut_dsp_port_tests.h"
#include "cut_dsp_port_widths.h"

namespace {

using cut_dsp_port_bits::any_tested_bit;
using cut_dsp_port_bits::every_connected_bit;

// Whether every fan-out of every bit of the term's port passes the test.
template <class TEST>
bool every_port_fanout(CDB_ATOM_OTERM const* oterm, TEST test) {
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  DB_OUTPUT_PORT_TYPE const port = oterm->get_any_usage_as();
  unsigned const width = CUT_DSP_PORT_TESTS::get_port_width(atom, port);
  for (unsigned bit = 0; bit < width; ++bit) {
    CDB_ATOM_OTERM const* term = atom->get_output_term_by_type(port, static_cast<unsigned short>(bit));
    // A bit without a term has no fan-out to test and does not fail the port.
    if (!term) continue;
    for (CDB_ATOM_ITERM const* fanout : term->fanout(CDB_TRAVERSE::FLATTEN))
      if (!test(term, fanout)) return false;
  }
  // A port with no fan-out at all also ends here and passes.
  return true;
}

// The width of the term's port; 0 for a null term.
unsigned input_width(CDB_ATOM_ITERM const* iterm) {
  // The null check is needed here because the width is computed before every_connected_bit or
  // any_connected_bit can check the term.
  return iterm ? CUT_DSP_PORT_TESTS::get_port_width(iterm->get_atom(), iterm->get_port_type()) : 0;
}

}  // namespace

unsigned CUT_DSP_PORT_TESTS::get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return CUT_DSP_PORT_WIDTHS::input_terms(atom, port);
}

unsigned CUT_DSP_PORT_TESTS::get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return CUT_DSP_PORT_WIDTHS::connected_outputs(atom, port);
}

// Gives the largest fan-out of a single bit, not the sum: bits with 3, 0 and 5 loads give 5.
int CUT_DSP_PORT_TESTS::get_port_number_of_fanout(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) return 0;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  DB_OUTPUT_PORT_TYPE const port = oterm->get_any_usage_as();
  unsigned const width = get_port_width(atom, port);
  int most = 0;
  for (unsigned bit = 0; bit < width; ++bit) {
    CDB_ATOM_OTERM const* term = atom->get_output_term_by_type(port, static_cast<unsigned short>(bit));
    if (term) most = std::max(most, term->count_flatten_fanouts());
  }
  return most;
}

// Unconnected bits are skipped, but at least one must be connected: VCC, open, VCC gives true, and
// an entirely open port gives false.
bool CUT_DSP_PORT_TESTS::port_is_vcc(CDB_ATOM_ITERM const* iterm, int index) {
  return every_connected_bit(iterm, input_width(iterm), index,
                             [](CDB_ATOM_ITERM const* term) { return term->is_logical_vcc(); });
}

bool CUT_DSP_PORT_TESTS::port_is_gnd(CDB_ATOM_ITERM const* iterm, int index) {
  return every_connected_bit(iterm, input_width(iterm), index,
                             [](CDB_ATOM_ITERM const* term) { return term->is_logical_gnd(); });
}

// Bits may differ in value here: a port tied to VCC and GND is constant, though port_is_vcc and
// port_is_gnd both refuse it.
bool CUT_DSP_PORT_TESTS::port_is_constant(CDB_ATOM_ITERM const* iterm, int index) {
  return every_connected_bit(iterm, input_width(iterm), index,
                             [](CDB_ATOM_ITERM const* term) { return term->is_vcc_or_gnd(); });
}

bool CUT_DSP_PORT_TESTS::port_is_connected(CDB_ATOM_ITERM const* iterm, int index) {
  return cut_dsp_port_bits::any_connected_bit(iterm, input_width(iterm), index);
}

bool CUT_DSP_PORT_TESTS::port_is_connected(CDB_ATOM_OTERM const* oterm, int index) {
  if (!oterm) return false;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  DB_OUTPUT_PORT_TYPE const port = oterm->get_any_usage_as();
  return any_tested_bit(get_port_width(atom, port), index, [&](unsigned short bit) {
    return cdb_is_connected(atom->get_output_term_by_type(port, bit), CDB_TRAVERSE::FLATTEN);
  });
}

// The first load of bit 0 sets the atom that the other loads must share. If bit 0 has no load the
// target is null, so a load on another bit gives false, while a port without loads gives true.
bool CUT_DSP_PORT_TESTS::port_terms_connect_single_atom(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) return false;
  CDB_ATOM_OTERM const* first_bit = oterm->get_atom()->get_output_term_by_type(oterm->get_any_usage_as(), 0);
  CDB_ATOM_ITERM const* first_fanout = first_bit ? first_bit->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  CDB_ATOM_NODE const* target = first_fanout ? first_fanout->get_atom() : nullptr;
  return every_port_fanout(
      oterm, [target](CDB_ATOM_OTERM const*, CDB_ATOM_ITERM const* fanout) { return fanout->get_atom() == target; });
}

// Bit 3 must feed index 3 of its load's port; which atom or port that is does not matter.
bool CUT_DSP_PORT_TESTS::oterm_connected_to_same_iterm_idx(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) return false;
  return every_port_fanout(oterm, [](CDB_ATOM_OTERM const* term, CDB_ATOM_ITERM const* fanout) {
    return fanout->get_port_index() == term->get_port_index();
  });
}

namespace cut_dsp_checks {

int read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) {
  int value = 0;
  // Returning 0 explicitly keeps a value left behind by a failed read from reaching the caller.
  if (!cut_get_cga()->get_enum_data(atom, param, &value)) return 0;
  return value;
}

}  // namespace cut_dsp_checks
