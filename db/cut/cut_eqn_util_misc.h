#pragma once
// Writers that turn one input term, one port or one I/O structure into cells of an
// equation, for the equation visitor and its members, and the writer of a LUT mask as
// an equation over the cells of its inputs.
#include <string>
#include <vector>

#include "cdb/cdb_eqn_info.h"
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"
#include "lutmask/cdb_lutmask.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

// Whether an equation marks the term's signal as global: its global type is one of the
// global networks (not none, 1, the non-global clock or 4).
CUT_INTERNAL_API bool cut_iterm_is_global_for_eqn(CDB_ATOM_ITERM const* term);
// Appends the driver of a connected term: `source` named by its very short name, with
// the term's global mark and its inversion read with the port's polarity.
CUT_INTERNAL_API void cut_push_back_source_literal(CDB_EQN_INFO* eq, CDB_ATOM_ITERM const* term,
                                                   CDB_ATOM_OTERM const* source);

// Appends a connected term's operand: its constant, given its port's default, else its
// driver as a source literal. A term whose walk through the hierarchy reaches no driver
// (a box port nothing drives) appends nothing, is warned of and answers false.
CUT_INTERNAL_API bool cut_push_back_connected_operand(CDB_EQN_INFO* eq, CDB_ATOM_ITERM* term, bool port_default);
// Warns that the connected term reaches no driver through the hierarchy.
CUT_INTERNAL_API void cut_warn_of_undriven_input(CDB_ATOM_ITERM const* term);

// Appends "VCC" or "GND", the constant a constant term is tied to.
CUT_INTERNAL_API void cut_push_back_vcc_or_gnd_in_eqn(CDB_EQN_INFO* eq, CDB_ATOM_ITERM* term, bool port_default,
                                                      bool flag);
// The cell of one input of a logic cell or register: `unconnected_text` for a missing or
// unconnected term, `vcc_cell` or `gnd_cell` for a term tied to that constant, else a
// reference to its driver (the resolver's, when set) named by the driver's very short
// name or `fallback_name`; `unconnected_text` again, with a warning, for a term whose walk
// through the hierarchy reaches no driver. `port_default` does not change the cell.
CUT_INTERNAL_API void populate_cell(CDB_ATOM_ITERM* term, CDB_EQN_CELL& out, CDB_EQN_CELL& gnd_cell,
                                    CDB_EQN_CELL& vcc_cell, char const* unconnected_text, char const* fallback_name,
                                    bool port_default, CDB_EQN_INFO::SOURCE_RESOLVER resolver);
// Appends the input of that port type and index: ", " first with `separator`, then its
// constant or its driver; nothing more for a missing or unconnected term.
CUT_INTERNAL_API void cut_push_back_indexed_input_port(CDB_EQN_INFO* eq, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type,
                                                       unsigned short index, bool separator);
CUT_INTERNAL_API void cut_push_back_input_port(CDB_EQN_INFO* eq, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type,
                                               bool separator);
// Appends a sub-equation named `name` that holds the one source, marked as `term` reads it.
CUT_INTERNAL_API void cut_push_oterm_as_sub_eqn(std::string& name, CDB_ATOM_ITERM* term, CDB_ATOM_OTERM* source,
                                                CDB_EQN_INFO* eq);
// Appends a sub-equation named `name` + "_ddio": "DDIO_OUT(" first ", " second ")", either
// output term left out when null.
CUT_INTERNAL_API void cut_push_back_ddio_output_sub_eqn(CDB_EQN_INFO* eq, std::string const& name,
                                                        CDB_ATOM_OTERM* first, CDB_ATOM_OTERM* second);
// Moves the cells of the data and enable equations into an output pin's equation,
// "OUTPUT(" data ")" or, with enable cells, "OUTPUT(TRI(" data ", " enable "))"; the two
// are destroyed and their pointers set to null.
CUT_INTERNAL_API void cut_splice_in_output_eqn(CDB_EQN_INFO* eq, CDB_EQN_INFO** data, CDB_EQN_INFO** enable);
// The same for a bidirectional pin: "BIDIR(TRI(" data ", " enable "))".
CUT_INTERNAL_API void cut_splice_in_bidir_eqn(CDB_EQN_INFO* eq, CDB_EQN_INFO** data, CDB_EQN_INFO** enable);
// The operands of a JTAG block, TMS, TCK, TDI, NTRST, TDOUTAP and TDOUSER, separated by
// ", " and closed by ")"; the caller writes the head.
CUT_INTERNAL_API void cut_generate_jtagb_eqn(CDB_ATOM_NODE* atom, CDB_EQN_INFO* eq);

// LUT masks as equations. The domain holds one cell per mask input in input order; the
// two mark vectors beside it say whether each input is read inverted and whether it is
// a global signal. A plain literal is the cell with its marks; its complement is the
// cell after a "!" (none when the cell is marked inverted; "VCC" and "GND" swap).
//
// Appends the mask's equation, expanded one input at a time on the input that gives the
// fewest literals, with AND-only and XOR functions written short.
CUT_INTERNAL_API void cut_create_lut_eqn_helper(CDB_LUTMASK mask, std::vector<CDB_EQN_CELL*> domain,
                                                std::vector<bool> inverted, std::vector<bool> global,
                                                CDB_EQN_INFO* eq);
// One expansion step on `pivot`.
CUT_INTERNAL_API void cut_create_lut_eqn_recurse(CDB_LUTMASK mask, CDB_LUTMASK::INPUT_ID pivot,
                                                 std::vector<CDB_EQN_CELL*> domain, std::vector<bool> inverted,
                                                 std::vector<bool> global, CDB_EQN_INFO* eq);
// Removes the inputs the mask does not depend on; kept[i] tells whether input i (as
// numbered on entry) stayed. `kept` holds one entry per input.
CUT_INTERNAL_API void reduce_lutmask_to_dependents(CDB_LUTMASK& mask, bool* kept);
// The literals the equation has when expanded on input i first.
CUT_INTERNAL_API unsigned cut_find_overall_lit(CDB_LUTMASK mask, unsigned int i);
// The input with the fewest literals, the lowest on equal counts.
CUT_INTERNAL_API CDB_LUTMASK::INPUT_ID cut_calculate_best_pivot(CDB_LUTMASK mask);
// One cofactor of input i is GND: the mask is input i (or its complement) AND the rest.
CUT_INTERNAL_API bool cut_is_lut_mask_only_and(CDB_LUTMASK mask, unsigned int i);
// Neither cofactor of input i is GND and each is the complement of the other.
CUT_INTERNAL_API bool cut_is_xor(CDB_LUTMASK const& mask, unsigned int const& i);
// Whether the regression-test run asks for the expansion to start on the input named
// "F" (read once per process).
CUT_INTERNAL_API bool cut_eqn_lutmask_remap_test_on();

// Appends the product of two or more literals, joined by " & "; a literal without
// input term stands as "VCC" ("GND" when inverted).
CUT_INTERNAL_API void cut_create_product_eqn(std::vector<CDB_PTERM_LITERAL_USAGE>& literals, CDB_EQN_INFO* eq);
// Appends the literals' product, complemented when `invert`: nothing for no literal, one
// literal as its source or constant, two or more as a sub-equation named `name`.
CUT_INTERNAL_API void cut_push_back_literal_set(std::vector<CDB_PTERM_LITERAL_USAGE>& literals, CDB_EQN_INFO* eq,
                                                bool invert, std::string name);
