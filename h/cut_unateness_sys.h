#pragma once
// The unateness of a path through one atom: from an input port or an internal
// (buried) node to an output port or a buried node. Duskavel atoms answer from their
// per-type tables or, for the logic cell, from its LUT masks; every other atom by a
// default rule. The INI switch "cut_dbg_force_unate" forces every answer to positive
// unate, or to negative with "cut_dbg_force_negative_unate" on.
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"
#include "lutmask/cdb_lutmask.h"

class CDB_ATOM_NODE;

// Input to output: no dependency is answered as unknown.
CUT_EXPORT CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input,
                                                DB_OUTPUT_PORT_TYPE output);
CUT_EXPORT CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input,
                                                DB_BURIED_PORT_TYPE buried_output);
CUT_EXPORT CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE buried_input,
                                                DB_OUTPUT_PORT_TYPE output);
CUT_EXPORT CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE buried_input,
                                                DB_BURIED_PORT_TYPE buried_output);
