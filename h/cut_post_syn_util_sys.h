#pragma once
// Post-synthesis passes over a fresh atom netlist: driver cells for the inversions and
// constant ties the device cannot take, and unique names for atoms and output terms.
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class DEV_FK_INFO;
class HDB_INSTANCE_NAME;
class MEM_SEGMENT;

// A new one-input logic cell of the family in the netlist, named `name` (the cell and
// its output): a wire of the source on data a, or an inverter of it when `invert`;
// without a source a constant cell, 1, or 0 when `invert`. Answers its output term.
// A family without an lcell_comb is the internal error "Unsupported family"; the
// segment and the Fermold information are accepted for the callers' sake.
CUT_EXPORT CDB_ATOM_OTERM* cut_make_wire_lcell(DEV_FAMILY_ENUM const& family, MEM_SEGMENT* segment,
                                               HDB_INSTANCE_NAME* name, CDB_ATOM_OTERM* source, bool invert,
                                               DEV_FK_INFO* fk_info, CDB_ATOM_NETLIST* netlist);

// Gives every input term that its port cannot take as it is a driver cell, in four
// passes: inverted signals on ports without a programmable inverter and GND ties on
// ports that read VCC unconnected; VCC ties on ports that neither take the constant
// nor read VCC unconnected, and on every black-box and port-atom input; VCC ties on
// INVERT_A inputs; VCC ties on the data inputs of logic cells and logic modules. A
// moved term loses its inversion and its tie. The facade gives the family and the
// design's namespace; the Fermold flag and information go to the cells' creation.
CUT_EXPORT void cut_fix_programmable_inverts(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist, bool is_fermold,
                                             DEV_FK_INFO* fk_info);

// Renames, with fresh synthesized names "d", "d_1" ..., every atom whose name another
// atom carries and every output term whose name belongs to another atom (an atom's
// own name is allowed on one of its terms). Debug lines only; no message.
CUT_EXPORT void cut_sanity_check_atom_names(CDB_ATOM_NETLIST* netlist);
