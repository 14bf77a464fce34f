#pragma once
// The explaining sub-messages about parameters that the atom and parameter rules' source
// keeps to itself. No rule builds them, so the tests reach them through this entry.
#include "cut_atom_legality_rule_sys.h"

struct CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY {
  // The basic type of the atom driving the input term; the enumeration's maximum when
  // there is no term or no source.
  static CDB_ATOM_BASIC_TYPE cut_get_source_atom_type(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                      unsigned short index);
  // Why the port must be connected, disconnected or not constant: the parameter's value.
  // Null for a null atom or an atom without the port's first term.
  static MSG_POST* cut_get_iport_connection_due_to_parameter_submsg(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                                    CGA_BOOL_DATA_ENUM param,
                                                                    CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag);
  static MSG_POST* cut_get_iport_connection_due_to_parameter_submsg(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                                    CGA_ENUM_DATA_ENUM param,
                                                                    CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag);
  static MSG_POST* construct_iport_connection_due_to_parameter_submsg(CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag,
                                                                      CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                                      char const* param_name, char const* value);
  // The parameter's value conflicts with the clock-source mode.
  static MSG_POST* construct_incompatible_cps_parameter_with_clock_src_mode_submsg(CDB_ATOM_NODE* atom,
                                                                                   CGA_ENUM_DATA_ENUM mode_param,
                                                                                   CGA_BOOL_DATA_ENUM param);
  static MSG_POST* construct_incompatible_cps_parameter_with_clock_src_mode_submsg(CDB_ATOM_NODE* atom,
                                                                                   CGA_ENUM_DATA_ENUM mode_param,
                                                                                   CGA_ENUM_DATA_ENUM param);
};
