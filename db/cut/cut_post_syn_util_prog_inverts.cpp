// Driver cells for the inverted inputs and constant ties that the device cannot absorb.
#include <algorithm>
#include <iterator>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_post_syn_util.h"
#include "cut_post_syn_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "wys/dbs_translator.h"

namespace {

// Finds inputs of the flattened netlist that need a driver cell of their own and has
// cut_insert_wire_lcells build the cells. Each pass gathers the matching terms into a map keyed by
// source, and only then inserts cells and moves the terms onto them. Up to four passes run in a
// fixed order: inverted inputs and GND ties, floating VCC ties, VCC ties on INVERTA, and VCC ties
// on data inputs. A pass collects anew, so it sees the netlist as the earlier ones left it. The
// predicates decide from the term and its atom alone, and the switches they need travel in one FIX
// record.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialization; the 0 only gives the constant a
// value.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The logic-module LUT inputs whose VCC ties get a driver (3692 and 3695 keep theirs).
constexpr DB_INPUT_PORT_TYPE k_logic_module_vcc_ports[] = {
    DB_IPORT_LOGIC_MODULE_3687, DB_IPORT_LOGIC_MODULE_3689, DB_IPORT_LOGIC_MODULE_3690, DB_IPORT_LOGIC_MODULE_3691,
    DB_IPORT_LOGIC_MODULE_3693, DB_IPORT_LOGIC_MODULE_3694, DB_IPORT_LOGIC_MODULE_3696, DB_IPORT_LOGIC_MODULE_3697};

// What the passes of one call share, filled once so that they work from the same settings. The
// pointers are borrowed from the caller.
struct FIX {
  CMP_FACADE* facade;
  CDB_ATOM_NETLIST* netlist;
  DEV_FAMILY_ENUM family;
  bool is_fermold;
  DEV_FK_INFO* fk_info;
  bool verbose;
  bool programmable_invert_disabled;
  bool logic_module_inputs;
};

// Reads the family through the facade, so the facade must be checked for null before this call.
FIX read_switches(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist, bool is_fermold, DEV_FK_INFO* fk_info) {
  static CFG_READ_ONCE_SWITCH const verbose("cut_fix_programmable_inverts_verbose", false);
  static CFG_READ_ONCE_SWITCH const wyvrel_disable("cut_wyvrel_disable_prog_inv", false);
  static CFG_READ_ONCE_SWITCH const logic_module_inputs("synth_insert_vcc_lcells_for_logic_module", true);
  DEV_FAMILY_ENUM const family = facade->get_family();
  // The Wyvrel switch counts only when the process's first call is for that family.
  bool const disabled = wyvrel_disable.is_on_when(family == DEV_FAMILY_WYVREL);
  // The values go in by field order, and three bools stand side by side at the end: swapping two
  // of them would still build.
  return {facade, netlist, family, is_fermold, fk_info, verbose.is_on(), disabled, logic_module_inputs.is_on()};
}

// The terms of every atom that `wanted` picks, each under its source.
template <class WANTED>
CUT_WIRE_LCELL_MAP collect(CDB_ATOM_NETLIST* netlist, WANTED&& wanted) {
  // The map is filled completely before a cell is inserted, because insertion adds nodes and
  // rewires terms, which must not happen while the nodes and terms are being walked.
  CUT_WIRE_LCELL_MAP map;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    for (CDB_ATOM_ITERM* iterm : atom->iterms()) {
      if (iterm->is_connected(false) && wanted(atom, iterm))
        map.emplace(iterm->get_source(CDB_TRAVERSE::FLATTEN), iterm);
    }
  }
  return map;
}

// `invert` also settles what a tie gets: for the null source, true makes a constant 0 cell and
// false a constant 1 cell.
int insert(FIX const& fix, CUT_WIRE_LCELL_MAP const& map, bool invert) {
  return cut_insert_wire_lcells(fix.facade, &map, invert, fix.family, fix.is_fermold, fix.netlist, fix.fk_info);
}

void note_collected(FIX const& fix, CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm, bool programmable_invert) {
  if (!fix.verbose) return;
  if (!programmable_invert)
    msg_vdebug_impl(2, "Adding inverter to fix prog. invert because !atom->has_programmable_invert(in_type)");
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  msg_vdebug_impl(2, "Insert wire LCELL for prog invert on: %d %s %s", static_cast<int>(atom->get_id()),
                  name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL).c_str() : "",
                  DBS_TRANSLATOR::get_debug_string_name(iterm->get_any_usage_as()));
}

// Inverted signals on ports without a programmable inverter, and GND ties on ports
// that read VCC unconnected and take no constant.
bool needs_inverter_or_gnd(FIX const& fix, CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm) {
  // A GND tie counts as an inverted term here, so this first test lets it through together with
  // the inverted signals, while plain signals and VCC ties end here.
  if (!iterm->is_inverted()) return false;
  KSYM const in_type = iterm->get_any_usage_as_symbol();
  // With the disabling switch on, an inverted signal is collected even where its port has an
  // inverter of its own.
  bool const programmable_invert = !fix.programmable_invert_disabled && atom->has_programmable_invert(in_type);
  bool const programmable_constant = atom->has_programmable_constant(in_type);
  if (iterm->is_logical_gnd()) {
    // A port that takes a constant can hold the 0 itself. One that reads VCC when unconnected
    // cannot show a 0 by being left open, so its tie needs the cell, even if the port has a
    // programmable inverter.
    if (programmable_constant || !atom->has_unconnected_vcc(in_type)) return false;
    if (programmable_invert)
      msg_vdebug_impl(2, "Adding GND LCELL for a GND tie on a port with a programmable inverter");
  } else if (programmable_invert) {
    return false;
  }
  note_collected(fix, atom, iterm, programmable_invert);
  return true;
}

// VCC ties where the port neither takes the constant nor reads VCC unconnected, and on
// every black-box and port-atom input.
bool needs_floating_vcc(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm) {
  if (!iterm->is_logical_vcc()) return false;
  CDB_ATOM_TYPE const type = atom->get_atom_type();
  // Decided before the port is asked anything: for these atom types the port's own abilities do
  // not matter.
  if (type == CDB_ATOM_HIER_BLACKBOX_ENUM || type == CDB_ATOM_HIER_BOUNDARY_PORT_ENUM) return true;
  KSYM const in_type = iterm->get_any_usage_as_symbol();
  // Unconnected VCC counts the other way round than for GND: a port that reads VCC when left open
  // already gives the wanted 1.
  return !atom->has_programmable_constant(in_type) && !atom->has_unconnected_vcc(in_type);
}

bool needs_inverta_vcc(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm) {
  // Unlike the floating VCC test, this one does not ask whether the port could take the constant.
  if (!iterm->is_logical_vcc() || !atom->implements(DB_IPORT_INVERTA) || !iterm->is_used_as(DB_IPORT_INVERTA))
    return false;
  msg_vdebug_impl(2, "Found VCC INVERT_A");
  return true;
}

// A combinational cell with VCC on DB_DATA_A is picked. A logic module used as
// DB_IPORT_LOGIC_MODULE_3687 is picked only while its switch is on, and one used as 3692 is not.
bool needs_data_vcc(FIX const& fix, CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm) {
  bool const logic_module = atom->is_logic_module();
  if ((!atom->is_lcell_comb() && !logic_module) || !iterm->is_logical_vcc()) return false;
  DB_INPUT_PORT_TYPE const used = iterm->get_any_usage_as();
  // The range test relies on the enumerators from DB_DATA_A to DB_DATA_H lying together in order.
  if (used >= DB_DATA_A && used <= DB_DATA_H) return true;
  return logic_module && fix.logic_module_inputs &&
         std::ranges::find(k_logic_module_vcc_ports, used) != std::end(k_logic_module_vcc_ports);
}

void fix_inverted_terms(FIX const& fix) {
  CUT_WIRE_LCELL_MAP const map = collect(fix.netlist, [&](CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm) {
    return needs_inverter_or_gnd(fix, atom, iterm);
  });
  int const new_lcells = insert(fix, map, true);
  // The two numbers count different things: three inverted inputs fed by one source are reported
  // as 1 cell for 3 inverts.
  msg_vdebug_impl(2, "Inserted %d cells to absorb %d dangerous prog inverts", new_lcells, static_cast<int>(map.size()));
}

void fix_floating_vccs(FIX const& fix) {
  CUT_WIRE_LCELL_MAP const map = collect(fix.netlist, needs_floating_vcc);
  int const new_lcells = insert(fix, map, false);
  msg_vdebug_impl(2, "Inserted %d cells to absorb %d dangerous floating VCCs", new_lcells,
                  static_cast<int>(map.size()));
}

void fix_inverta_vccs(FIX const& fix) {
  CUT_WIRE_LCELL_MAP const map = collect(fix.netlist, needs_inverta_vcc);
  int const new_lcells = insert(fix, map, false);
  // The map holds VCC ties only, which share the null source and so form one group: one cell for
  // all of them, or none when the map is empty.
  KASSERT(new_lcells <= 1);
  msg_vdebug_impl(2, "Inserted %d cells to drive %d VCC INVERT_As", new_lcells, static_cast<int>(map.size()));
}

void fix_data_vccs(FIX const& fix) {
  CUT_WIRE_LCELL_MAP const map = collect(fix.netlist, [&](CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm) {
    return needs_data_vcc(fix, atom, iterm);
  });
  int const new_lcells = insert(fix, map, false);
  KASSERT(new_lcells <= 1);
  msg_vdebug_impl(2, "Inserted %d cells to drive %d VCC Bel Datas", new_lcells, static_cast<int>(map.size()));
}

}  // namespace

void cut_fix_programmable_inverts(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist, bool is_fermold,
                                  DEV_FK_INFO* fk_info) {
  KASSERT(facade != 0);
  CDB_ATOM_NETLIST const* atom_netlist = netlist;
  KASSERT(atom_netlist != 0);
  msg_vdebug_impl(2, "CUT is post checking the flat net...");
  FIX const fix = read_switches(facade, netlist, is_fermold, fk_info);
  // These two switches are looked up on every call, unlike the static ones in read_switches.
  bool const skip_inverta = cfg_is_on("scl_dont_insert_vcc_lcell_for_inverta");
  bool const skip_data = cfg_is_on("scl_dont_insert_vcc_for_bel_data");
  // Inverted terms go first and the VCC passes follow, so ties that the floating VCC pass has
  // moved onto its cell are already rewired when the narrower INVERTA and data passes collect.
  fix_inverted_terms(fix);
  fix_floating_vccs(fix);
  if (!skip_inverta) fix_inverta_vccs(fix);
  if (!skip_data) fix_data_vccs(fix);
}
