// Wire, inverter and constant cells put between sources and the inputs that cannot
// take them as they are.
#include <optional>
#include <string>
#include <utility>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_lcell_util_sys.h"
#include "cut_post_syn_util.h"
#include "cut_post_syn_util_sys.h"
#include "gen/gen_util.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Puts one new lookup-table cell between a source and the destinations the map lists under it.
// cut_insert_wire_lcells walks the map group by group; for each group insert_cell chooses a unique
// name, has cut_make_wire_lcell build the cell and connect its input, and then moves the
// destinations onto its output. The cell's mask makes it a wire, an inverter or a constant, so the
// destinations can drop their own inversion or tie. The netlist changes along the way but the map
// does not, which keeps the group iterators valid.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The output port of a new cell: port 16 where the cell has it, else the
// combinational output.
DB_OUTPUT_PORT_TYPE cell_output_port(CDB_ATOM_NODE const* atom) {
  if (atom->implements(DB_OPORT_16)) return DB_OPORT_16;
  DB_OUTPUT_PORT_TYPE const comb_port = DB_COMB_OUT;
  KASSERT(atom->implements(comb_port));
  return comb_port;
}

// Data a passed through, or constant 1; complemented when inverting.
CDB_LUTMASK cell_mask(bool has_source, bool invert) {
  // The four cases: source without invert gives a wire, source with invert an inverter, no source
  // constant 1, and no source with invert constant 0. Input 0 of the mask must be the DB_DATA_A
  // term that cut_make_wire_lcell connects.
  unsigned const inputs = CDB_LUTMASK::max_num_inputs;
  CDB_LUTMASK mask = has_source ? CDB_LUTMASK::imask(inputs, 0) : CDB_LUTMASK::get_vcc_mask(inputs);
  if (invert) mask.invert();
  return mask;
}

// The atoms of Fermold devices 39 and 40 are those of families 71 (not in the
// catalogue) and 70.
DEV_FAMILY_ENUM cell_family(DEV_FAMILY_ENUM family, bool is_fermold) {
  if (is_fermold && family == DEV_FAMILY_FERMOLD) return DEV_FAMILY_ENUM(71);
  if (is_fermold && family == DEV_FAMILY_FERMOLD_II) return DEV_FAMILY_FERMOLD_IIL;
  return family;
}

// read_switches fills these by position, so both must keep the same order.
struct SWITCHES {
  bool dest_names, verbose, protect, new_const_naming;
};

SWITCHES read_switches() {
  static CFG_READ_ONCE_SWITCH const dest_names("scl_use_dest_name_when_insert_wire_lcells", false);
  static CFG_READ_ONCE_SWITCH const verbose("cut_insert_wire_lcells_verbose", false);
  static CFG_READ_ONCE_SWITCH const protect("scl_protect_inserted_wire_cell", false);
  static CFG_READ_ONCE_SWITCH const new_const_naming("scl_new_const_node_naming", true);
  return {dest_names.is_on(), verbose.is_on(), protect.is_on(), new_const_naming.is_on()};
}

// One run of map entries of the same source.
struct GROUP {
  // Iterators into the caller's map, which must stay unchanged while the group is in use; `end` is
  // also where the next group starts.
  CUT_WIRE_LCELL_MAP::const_iterator begin, end;
  CDB_ATOM_OTERM* source() const { return begin->first; }
};

// Compares source pointers, not names, so two different sources whose paths are equal do not share
// a cell. Called at the end of the map it answers an empty group and reads no entry, which is what
// stops the caller's loop.
GROUP group_at(CUT_WIRE_LCELL_MAP::const_iterator begin, CUT_WIRE_LCELL_MAP::const_iterator end) {
  auto next = begin;
  while (next != end && next->first == begin->first) ++next;
  return {begin, next};
}

// The settings of one cut_insert_wire_lcells call. The family here has already gone through
// cell_family.
struct INSERTION {
  CMP_FACADE* facade;
  bool invert;
  DEV_FAMILY_ENUM family;
  CDB_ATOM_NETLIST* netlist;
  DEV_FK_INFO* fk_info;
  SWITCHES switches;
};

// The base a new cell's name is synthesized under, and the text added.
struct CELL_NAME {
  HDB_INSTANCE_NAME* base;
  char const* suffix;
};

// A name the library makes under the parent for the cells it creates.
HDB_INSTANCE_NAME* created_name(INSERTION const& ins, HDB_INSTANCE_NAME* parent, char const* text) {
  // The facade may be null; the name is then created without source components.
  HDB_NAMESPACE const* ns = ins.facade ? ins.facade->get_design_namespace() : nullptr;
  return HDB_INSTANCE_NAME::create_name(parent, text, 0, 0, ns ? ns->get_source_components() : nullptr, false);
}

HDB_INSTANCE_NAME* parent_of(HDB_INSTANCE_NAME const* name) { return name ? name->get_parent() : nullptr; }

// The name an atom goes by: its name output term's, else its own.
HDB_INSTANCE_NAME* atom_name(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* named = atom->get_primary_oterm();
  HDB_INSTANCE_NAME* name = named ? named->get_instance_name() : nullptr;
  return name ? name : atom->get_instance_name();
}

// With the new naming the base is a created GND or VCC name under the destination's parent. The
// first cell under such a base is called "I"; the next one finds that name taken and becomes
// "I_1".
CELL_NAME constant_cell_name(INSERTION const& ins, CDB_ATOM_NODE const* dest_node) {
  if (!ins.switches.new_const_naming) return {atom_name(dest_node), "_wirecell"};
  HDB_INSTANCE_NAME* parent_iname = parent_of(dest_node->get_instance_name());
  // The new naming needs a destination atom that has a name with a parent.
  KASSERT(parent_iname);
  return {created_name(ins, parent_iname, ins.invert ? "~KORVANE_CREATED_GND" : "~KORVANE_CREATED_VCC"), "I"};
}

// By default the cell is named after its source. A black-box source or the destination switch
// makes the first destination give the name instead, and if that is a black box too, a created
// wire name under its parent is used. The group must have a source.
CELL_NAME signal_cell_name(INSERTION const& ins, GROUP const& group, CDB_ATOM_NODE const* dest_node) {
  bool const from_black_box = group.source()->get_atom()->get_atom_type() == CDB_ATOM_HIER_BLACKBOX_ENUM;
  if (!from_black_box && !ins.switches.dest_names) return {group.source()->get_instance_name(), "_wirecell"};
  if (ins.switches.dest_names) {
    // Only checks that the destinations are still connected; the name comes from the first one
    // alone.
    for (auto entry = group.begin; entry != group.end; ++entry) {
      CDB_ATOM_ITERM const* dest = entry->second;
      KASSERT(::cdb_is_connected(dest));
    }
  }
  if (dest_node->get_atom_type() != CDB_ATOM_HIER_BLACKBOX_ENUM) return {atom_name(dest_node), "_wirecell"};
  HDB_INSTANCE_NAME* parent_name = parent_of(dest_node->get_instance_name());
  KASSERT(parent_name);
  return {created_name(ins, parent_name, "~KORVANE_CREATED_WIRE"), "_wirecell"};
}

void report_insertion(INSERTION const& ins, GROUP const& group, HDB_INSTANCE_NAME const* name,
                      CDB_ATOM_NODE const* dest_node) {
  if (!ins.switches.verbose) return;
  // A null source is printed as the constant that cell_mask gives the cell: GND when inverting,
  // VCC otherwise.
  std::string const source =
      group.source() ? group.source()->get_atom()->get_string_hpath() : std::string(ins.invert ? "GND" : "VCC");
  msg_vdebug_impl(2, "cut_insert_wire_lcells: inserting wire %s between %s->%s", name->get_hierarchy_path().c_str(),
                  source.c_str(), dest_node->get_string_hpath().c_str());
}

// The input leaves its source (or its tie) and its inversion for the new cell.
void move_onto(CDB_ATOM_ITERM* dest, CDB_ATOM_OTERM* cell_output) {
  KASSERT(::cdb_is_connected(dest));
  // The old connection goes before the new one is made. The inversion must be cleared because the
  // cell's mask now does it: left in place, the signal would be inverted twice. The constant is
  // cleared so that the input follows the cell and not its former tie.
  dest->disconnect_from_source(2);
  dest->clear_invert();
  dest->clear_constant();
  dest->insert_fanin(cell_output);
}

void protect_cell(INSERTION const& ins, CDB_ATOM_NODE* new_node) {
  // The bit is set only on nodes for which it is legal; others stay unmarked without a message.
  if (!ins.switches.protect || !new_node->bit_is_legal(CDB_ATOM_BITS_42)) return;
  msg_vdebug_impl(2, "Marking %s as DONT_MOD", new_node->get_primary_oterm()->get_string_hpath().c_str());
  new_node->set_bit(CDB_ATOM_BITS_42);
}

void insert_cell(INSERTION const& ins, GROUP const& group) {
  // The first destination stands for the whole group in naming and in the verbose message.
  CDB_ATOM_ITERM const* dest = group.begin->second;
  KASSERT(dest != 0);
  CDB_ATOM_NODE const* dest_node = dest->get_atom();
  KASSERT(dest_node != 0);
  // Naming comes before any destination is moved, since it checks their connections and reads the
  // group's source.
  CELL_NAME const base = group.source() ? signal_cell_name(ins, group, dest_node) : constant_cell_name(ins, dest_node);
  HDB_INSTANCE_NAME* name = cut_create_unique_synthesized_name(base.base, base.suffix);
  report_insertion(ins, group, name, dest_node);
  CDB_ATOM_OTERM* new_oterm = cut_make_wire_lcell(ins.family, MEM_SEGMENT::get_default_segment(), name, group.source(),
                                                  ins.invert, ins.fk_info, ins.netlist);
  KASSERT(new_oterm != 0);
  CDB_ATOM_NODE* new_node = new_oterm->get_atom();
  KASSERT(new_node != 0);
  // The new cell already has its own input on the source, so the destinations can leave that
  // source one by one.
  for (auto entry = group.begin; entry != group.end; ++entry) move_onto(entry->second, new_oterm);
  protect_cell(ins, new_node);
}

}  // namespace

bool CUT_ATOM_OTERM_SORT_FN::operator()(CDB_ATOM_OTERM const* a, CDB_ATOM_OTERM const* b) const {
  HDB_INSTANCE_NAME const* name_a = a ? a->get_instance_name() : nullptr;
  HDB_INSTANCE_NAME const* name_b = b ? b->get_instance_name() : nullptr;
  // Testing b first matters: for two null or unnamed terms the answer must be false. With the
  // tests swapped each would sort before the other, and the multimap's ordering would break.
  if (!name_b) return false;
  if (!name_a) return true;
  thread_local std::string path_a, path_b;  // kept, so comparing allocates only at first
  // Both paths are needed at the same time, hence two buffers, one pair per thread.
  name_a->get_short_hpath(&path_a, HDB_HPATH_FORMAT_FULL);
  name_b->get_short_hpath(&path_b, HDB_HPATH_FORMAT_FULL);
  return gen_strcmp(path_a.c_str(), path_b.c_str()) < 0;
}

CDB_ATOM_OTERM* cut_make_wire_lcell(DEV_FAMILY_ENUM const& family, MEM_SEGMENT*, HDB_INSTANCE_NAME* name,
                                    CDB_ATOM_OTERM* source, bool invert, DEV_FK_INFO*, CDB_ATOM_NETLIST* netlist) {
  std::optional<CDB_ATOM_TYPE> const type = CUT_LCELL_UTIL::lcell_comb_atom_type(family);
  // A family for which no combinational cell type is known is an internal error, not a skipped
  // cell.
  if (!type) KINTERNAL_ERROR("Unsupported family");
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(*type, false);
  atom->post_create();
  // Without a netlist the cell is still built, but it is added to none.
  if (netlist) netlist->add_node(atom, false);
  // A constant cell gets no input term; its mask alone sets the output.
  if (source) atom->create_input_term(DB_DATA_A, 0)->insert_fanin(source);
  CUT_LCELL_UTIL::set_lutmask(atom, cell_mask(source != nullptr, invert), false);
  CDB_ATOM_OTERM* oterm = atom->create_output_term(cell_output_port(atom), 0);
  // The atom and its output carry the same name. cut_sanity_check_atom_names accepts this for one
  // term of an atom, so the pair is not renamed there.
  atom->set_instance_name(name);
  oterm->set_instance_name(name);
  return oterm;
}

int cut_insert_wire_lcells(CMP_FACADE* facade, CUT_WIRE_LCELL_MAP const* map, bool invert, DEV_FAMILY_ENUM family,
                           bool is_fermold, CDB_ATOM_NETLIST* netlist, DEV_FK_INFO* fk_info) {
  KASSERT(map != 0);
  INSERTION const ins{facade, invert, cell_family(family, is_fermold), netlist, fk_info, read_switches()};
  int count = 0;
  // Entries with the sources null, S, S, T form three groups, so three cells are made and 3 is
  // answered. An empty map gives 0.
  for (GROUP group = group_at(map->begin(), map->end()); group.begin != map->end();
       group = group_at(group.end, map->end())) {
    insert_cell(ins, group);
    ++count;
  }
  return count;
}
