#pragma once
// Helpers of the context class's source files (internal to the library).
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "cut_export_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class HDB_CHIP;

// The text of what drives the term: "not connected", "driven by VCC" or "GND" for
// a constant without a driver, else "driven by [!]<driver path>" (! for an
// effective inversion); verbose adds " which is <port> output port of <marketing
// name> type node <driver atom path>".
CUT_INTERNAL_API void cut_get_source_user_string(std::string* out, CDB_ATOM_ITERM const* term, bool verbose);
// A line of hyphens, the term's name, one line per fan-out through the hierarchy
// ("\tFANOUT #<n>: <atom path>") and an empty line.
CUT_INTERNAL_API void debug_dump_oterm_fanouts(CDB_ATOM_OTERM* oterm, std::ostream& out);
// Whether the pin's own PIN_RESERVATION setting (no source) is "As input tri-stated",
// which exempts it from the location checks.
CUT_INTERNAL_API bool skip_wirepeek_pin_w_msg(HDB_CHIP* chip, std::string pin);

// Random picks for test generators: a number in 0 to limit from a process-wide
// linear congruential sequence (seed 3), and the removal of one picked element.
CUT_INTERNAL_API int my_rand(int limit);
CUT_INTERNAL_API char pop_char_from_string(std::string& name, int idx);
CUT_INTERNAL_API CDB_ATOM_ITERM* pop_iterm_from_vector(std::vector<CDB_ATOM_ITERM*>& iterm_vec, int idx);
CUT_INTERNAL_API CDB_ATOM_NODE* pop_atom_from_netlist(std::list<CDB_ATOM_NODE*>& original_nodes, int idx);
