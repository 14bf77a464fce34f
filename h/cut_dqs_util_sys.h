#pragma once
// Atoms of external-memory interfaces, where a DQS strobe clocks the capture of DQ
// data: DQ capture registers, the DLL that controls a DQS atom, and the atom that
// really drives a signal passed on through routing wire or inverter LUTs.
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

class CUT_EXPORT CUT_DQS_UTIL {
 public:
  static bool is_dq_capture_register(CDB_ATOM_NODE const* atom);
  static bool is_dq_capture_emulation_register(CDB_ATOM_NODE const* atom);
  // The DLL driving the DQS atom's delay-control input; null without one.
  static CDB_ATOM_NODE* get_dll_for_dqs(CDB_ATOM_NODE const* dqs);
  static int get_dll_input_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static CDB_ATOM_NODE* dqs_get_source_atom_of_wire_lut(CDB_ATOM_NODE* wire_lut, CDB_ATOM_OTERM** src_oterm);
};

// The first atom behind a chain of routing wire LUTs (starting at a wire or inverter
// LUT) and, in *src_oterm, its output that feeds the chain. Null, with *src_oterm null,
// where the LUT passes on no driven input; null also past the deepest chain followed
// (a debug line says so).
CUT_EXPORT CDB_ATOM_NODE* cut_dqs_get_source_atom_of_wire_lut(CDB_ATOM_NODE* wire_lut, CDB_ATOM_OTERM** src_oterm,
                                                             int depth);
