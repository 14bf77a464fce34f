#pragma once
// The post-synthesis passes and the small netlist questions and edits they stand on:
// registers, carry chains, hsadder adders, LUT-RAM write ports, JTAG pins, unused input
// pins and the results report of a synthesized netlist, driver cells for the inversions
// and constant ties the device cannot take, and unique names for atoms and output
// terms. Connections are followed across hierarchy boundaries (CDB_TRAVERSE::FLATTEN).
#include <list>
#include <set>

#include <boost/optional.hpp>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class DEV_FK_INFO;
class HDB_INSTANCE_NAME;
class MEM_SEGMENT;
class MSG_POST;

// Whether the cell's single used output (the sum output of a logic cell when it has
// fan-out, else the combinational one) feeds exactly one register's data input, every
// output having at most one fan-out.
CUT_EXPORT bool cut_trivial_reg_pack(CDB_ATOM_NODE* cell);
// Whether the register really uses the input: it has the port and a connected term at
// index 0 that is no bare tie to GND (to VCC when vcc_means_absent is set).
CUT_EXPORT bool cut_ff_has_port(CDB_ATOM_NODE* ff, DB_INPUT_PORT_TYPE port, bool vcc_means_absent);
// `to` takes over `from`'s driver, or its constant, inverted once more when invert is set.
CUT_EXPORT void cut_connect_hsadder_iterm(CDB_ATOM_ITERM* to, CDB_ATOM_ITERM* from, bool invert);
// Disconnects every connected input of the atom, recording connect state 2.
CUT_EXPORT void cut_disconnect_atom_inputs(CDB_ATOM_NODE* atom);
// Whether an adder mask inverts its port-A (port-B) operand.
CUT_EXPORT bool cut_get_porta_invert_status(unsigned long long mask);
CUT_EXPORT bool cut_get_portb_invert_status(unsigned long long mask);
// The logic cell the cell's carry output alone feeds on its carry input, or null.
CUT_EXPORT CDB_ATOM_NODE* cut_get_next_cell(CDB_ATOM_NODE* cell);
// The first cell of the cell's carry chain, walking carry inputs back to their driving
// cells; on a chain that closes on itself the walk stops before it meets a cell again.
CUT_EXPORT CDB_ATOM_NODE* cut_get_chain_start(CDB_ATOM_NODE* cell);
// Whether the instance's adders are built as hsadders: its USE_HSADDER setting, else
// (when unset or AUTO) its optimisation technique.
CUT_EXPORT bool cut_use_hsadder(HDB_INSTANCE_NAME* instance, CMP_FACADE* facade);
// Whether a LUT-RAM's write register may go: the output feeds nothing, or only the RAM's
// data and write-side inputs.
CUT_EXPORT bool cut_write_register_can_be_removed(CDB_ATOM_OTERM* oterm, CDB_ATOM_NODE* ram,
                                                        CDB_ATOM_NETLIST* netlist);
// Whether every write-side input of the LUT-RAM comes from a plain register, all of
// them on one clock enable of one polarity.
CUT_EXPORT bool cut_is_lutram_legal_for_conversion(CDB_ATOM_NODE* ram);
// The hsadder width (2, 4 or 8) for the arguments; always 2 under INI
// "scl_dont_use_4_8_hsadder".
CUT_EXPORT int cut_get_next_hsadder_size(int a, int b, int c);

// Marks every JTAG pin of the netlist as reserved for JTAG.
CUT_EXPORT void cut_flag_jtag_pins_as_reserved_pin(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist);

// Whether some output term of the atom drives an input.
CUT_EXPORT bool cut_atom_has_fanout(CDB_ATOM_NODE const* atom);
// Removes from the netlist, child netlists included, every input pin none of whose
// outputs drives anything.
CUT_EXPORT void cut_remove_unused_pins(CDB_ATOM_NETLIST* atom_netlist);
// Appends the warning that the pin drives nothing, located at the pin, unless the
// warning is disabled for that instance. The list's owner posts or deletes it.
CUT_EXPORT void cut_add_unnecessary_pin_warning(std::list<MSG_POST*>* warnings, HDB_INSTANCE_NAME* instance);

// Posts what a synthesized netlist uses: a warning listing the input pins that drive no
// logic, then the summary of device resources; in regression-test mode also stores the
// resource figures the test variables ask for. A pin without direction bits counts by
// its terms; one without terms is left out with a warning naming it. The flag must be true.
CUT_EXPORT void cut_report_results(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, bool flag);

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

// Netlists whose atoms the legality check leaves alone.
using SKIPPED_NETLISTS = std::set<CDB_ATOM_NETLIST const*>;
// Whether the netlist is legal for the family: every atom (black boxes' child netlists
// included, the skipped netlists' left out) passes the legality front end, no carry
// chain loops or is built illegally, and no two RAM slices claim the same bit of one
// logical RAM. `found_illegal_nonwys`, when given, tells whether a failing atom was one
// synthesis made (not a user primitive, not a pad). With `post_fit_only` only placed
// atoms are checked and RAM names are not; `quiet` keeps the front end's errors unposted.
CUT_EXPORT bool cut_legality_check_atom_netlist(DEV_FAMILY_ENUM family, boost::optional<int> limit,
                                                CDB_ATOM_NETLIST* netlist, bool* found_illegal_nonwys,
                                                bool post_fit_only, bool quiet, SKIPPED_NETLISTS skipped);
