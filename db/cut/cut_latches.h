#pragma once
// Helpers shared by the latch checks' source files (internal).
#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_latch_info_sys.h"
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"
#include "msg_helpers_sys.h"

// The LUT-mask position of a data input: data a to g are 0 to 6; any other port is an
// internal error.
CUT_INTERNAL_API unsigned cut_get_lutmask_pos(DB_INPUT_PORT_TYPE port);

// A finding of the latch checks, as a debug line at level 2.
template <class... ARGS>
void cut_latch_debug_line(char const* format, ARGS const&... args) {
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf(format, args...).c_str());
}

// The id the lines name an atom by.
inline int cut_latch_atom_id(CDB_ATOM_NODE const* atom) { return static_cast<int>(atom->get_id()); }

// The LUT-mask checks of a latch over two cells (on its head) and of a complete latch.
bool cut_sanity_check_divided_latch_functionality(CDB_ATOM_NODE* atom, CDB_ATOM_LATCH_INFO const* latch_info);
bool cut_sanity_check_full_latch_functionality(CDB_ATOM_NODE* atom, CDB_ATOM_LATCH_INFO const* latch_info);
