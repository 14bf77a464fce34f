#pragma once
// Small tests over atoms and terms for netlist clean-up and legality: clock use,
// constant drivers, registered outputs, the synchronous-load remap of registers and
// removable wire and inverter cells; whole-design walks of a netlist and every child
// netlist reached through its black boxes.
#include <vector>

#include "cdb_atom_netlist_sys.h"
#include "cut_export_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class HDB_NAMESPACE;
class MSG_POST;

// Used as one of the clock port types its atom implements.
CUT_EXPORT bool cut_iterm_is_used_as_clock(CDB_ATOM_ITERM const* iterm);
// Tied to a constant, or driven by a combinational constant cell; null and unconnected
// terms are not. The GND and VCC forms take the term's inversion into account.
CUT_EXPORT bool cut_bel_iterm_is_fed_by_constant(CDB_ATOM_ITERM const* iterm);
CUT_EXPORT bool cut_bel_iterm_is_fed_by_constant_gnd(CDB_ATOM_ITERM const* iterm);
CUT_EXPORT bool cut_bel_iterm_is_fed_by_constant_vcc(CDB_ATOM_ITERM const* iterm);
// Some output term is registered.
CUT_EXPORT bool cut_is_registered(CDB_ATOM_NODE const* atom);
// A user cell, a user-inserted atom or a registered one.
CUT_EXPORT bool cut_is_a_pe_thingie(CDB_ATOM_NODE const* atom);

// A register whose synchronous load is tied high and whose load data carries the
// signal, with nothing else in the way of moving that signal to the data input.
CUT_EXPORT bool cut_can_remap_vcc_sload_and_adatasdata_to_datain(CDB_ATOM_NODE const* atom);
// Whether a wire (inverter) cell may be taken out of the netlist: one driven input, one
// used combinational output, no preservation setting, not made by the library itself;
// with only_into_data_input, its one load takes it on a data input. The namespace's
// TRUE_WYSIWYG_FLOW setting, read on the first call that gives one, forbids every removal.
CUT_EXPORT bool cut_is_removable_wire_lut(CDB_ATOM_NODE const* atom, HDB_NAMESPACE const* ns,
                                          bool only_into_data_input);
CUT_EXPORT bool cut_is_removable_inverter_lut(CDB_ATOM_NODE const* atom, HDB_NAMESPACE const* ns,
                                              bool only_into_data_input);
CUT_EXPORT bool cut_is_removable_wire_lut_or_inverter_lut(CDB_ATOM_NODE const* atom, HDB_NAMESPACE const* ns,
                                                                bool only_into_data_input, bool wire_form);

// Whether pruning must leave the atom in the netlist although nothing it drives is
// used: system and interface blocks, registers under "scl_keep_unreachable_logic", DSP
// blocks in a mode sub-location, hard-processor-system atoms, and atoms with a
// PRESERVE_REGISTER or PRESERVE_NODE setting; else the INI switch "synth_strip_logic".
// The INI switches are read once per process.
CUT_EXPORT bool cut_atom_node_should_be_kept(CDB_ATOM_NODE const* atom);
// A hard-processor-system atom that stays unless "synth_delete_fanout_free_hps_atoms" is on.
CUT_EXPORT bool cut_is_hps_that_should_be_kept(CDB_ATOM_NODE const* atom);

// Message locations of atoms and their connections, for code that posts a message
// itself: each adds the location schema recorded for an instance name, and nothing for
// a name without one.
// The location of the name of the atom's primary output term.
CUT_EXPORT void cut_add_location_of_node(MSG_POST* message, CDB_ATOM_NODE* atom);
// The location of the name of the output term driving the input term (none for a null,
// unconnected or constant-tied term).
CUT_EXPORT void cut_add_location_of_source(MSG_POST* message, CDB_ATOM_ITERM* iterm);
// For each fan-out of the output term (FLATTEN, in order, one per input term): the
// location of the name of the fed atom's primary output term.
CUT_EXPORT void cut_add_location_of_destinations(MSG_POST* message, CDB_ATOM_OTERM* oterm);

namespace CUT_MISC {

// Calls fn(atom) once for every atom entry of the netlist and of the child netlists of
// its black boxes, each netlist in stored order (RAW: hidden atoms, black boxes and
// ports included). Netlists are taken from a last-in-first-out work list: a netlist is
// walked whole, a black box's child netlist queued before fn sees the box, and the
// child of the box met last is walked next. A child netlist held by two black boxes is
// walked twice. fn gets a const atom for a const netlist.
template <class NETLIST, class FN>
void for_each_atom(NETLIST& netlist, FN&& fn) {
  std::vector<NETLIST*> work{&netlist};
  while (!work.empty()) {
    NETLIST* current = work.back();
    work.pop_back();
    for (auto* atom : current->nodes(CDB_TRAVERSE::RAW)) {
      if (atom->is_blackbox()) {
        if (CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist()) work.push_back(child);
      }
      fn(*atom);
    }
  }
}

}  // namespace CUT_MISC
