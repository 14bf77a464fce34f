#pragma once
// CUT_DSP_PORT_TESTS: the port tests that the floating-point and tensor DSP utilities
// share: widths, bit tests and fan-out tests of a port given by one of its terminals.
// A bit test's index from 0 tests that bit; a negative one every bit of the port's
// width. None uses an object, so the utilities' facades answer them also without one.
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

class CUT_EXPORT CUT_DSP_PORT_TESTS {
 public:
  // Input width: the port's terms, connected or not. Output width: its terms with fan-out.
  static unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  // The most fan-outs of one bit of the term's port; 0 for a null term.
  static int get_port_number_of_fanout(CDB_ATOM_OTERM const* oterm);
  // At least one tested bit is connected and every connected one is logical VCC,
  // logical GND, or tied to a constant. A null term gives false.
  static bool port_is_vcc(CDB_ATOM_ITERM const* iterm, int index);
  static bool port_is_gnd(CDB_ATOM_ITERM const* iterm, int index);
  static bool port_is_constant(CDB_ATOM_ITERM const* iterm, int index);
  // Any tested bit is connected (an output bit: has fan-out). A null term gives false.
  static bool port_is_connected(CDB_ATOM_ITERM const* iterm, int index);
  static bool port_is_connected(CDB_ATOM_OTERM const* oterm, int index);
  // Every bit of the term's port drives only the atom that bit 0 first drives.
  static bool port_terms_connect_single_atom(CDB_ATOM_OTERM const* oterm);
  // Every bit of the term's port drives inputs of its own bit index.
  static bool oterm_connected_to_same_iterm_idx(CDB_ATOM_OTERM const* oterm);

 protected:
  CUT_DSP_PORT_TESTS() = default;
  ~CUT_DSP_PORT_TESTS() = default;
};
