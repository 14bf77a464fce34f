#pragma once
// Latch descriptors kept on atoms, and their checks.
//
// A latch that synthesis builds out of logic cells is described by a
// CDB_ATOM_LATCH_INFO stored as ordinary parameters of the atom, so that it travels with
// the netlist. Ports are stored as the texts of their enumeration values; an atom has
// latch information exactly when its valid flag is stored and set.
//
// The checks answer whether each descriptor agrees with the netlist and, when asked,
// whether the cells' LUT masks compute a latch of the described shape. Every finding
// is a debug line of module CUT at level 2 beginning "INSANE_LATCH_ATOM"; nothing is
// posted and nothing is changed.
#include <optional>

#include "cdb_atom_latch_info_sys.h"
#include "cut_export_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;

// Writes the descriptor; one that is not valid writes only the cleared valid flag, and
// the other stored members stay as they were. A write the store refuses is an
// internal error.
CUT_EXPORT void cut_set_atom_latch_info(CDB_ATOM_NODE* atom, CDB_ATOM_LATCH_INFO info);
// The descriptor read back; none without latch information. A stored port text that
// names no port is an internal error.
CUT_EXPORT std::optional<CDB_ATOM_LATCH_INFO> cut_get_atom_latch_info(CDB_ATOM_NODE const* atom);
// Clears the valid flag: the atom has no latch information from then on.
CUT_EXPORT void cut_delete_atom_latch_info(CDB_ATOM_NODE* atom);

// Every atom of the netlist, through black boxes; all are examined, and the summary
// line tells how many are insane. True at once when "skip_cut_latch_checks" is on.
CUT_EXPORT bool cut_sanity_check_latch_info(CDB_ATOM_NETLIST* netlist, bool check_function);
// One atom: true without latch information. The structural checks stop at the first
// failure, then the descriptor is dumped; check_function adds the LUT-mask checks.
CUT_EXPORT bool cut_sanity_check_atom_latch_info(CDB_ATOM_NODE* atom, bool check_function);
