// Complement atoms of a differential pin that the pseudo-differential forms build: the
// complement pad with the pin's assignments, the complement output buffer, the link
// between the two output buffers, and the device generation that chooses the link.
#include <map>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_internal_error.h"

namespace {

using namespace cut_atom_io_terms;

constexpr DB_INPUT_PORT_TYPE PAD_FROM_OBUF = DB_IPORT_PAD_DATAIN;
constexpr DB_OUTPUT_PORT_TYPE PAD_TO_IBUF = DB_OPORT_PAD_DATAOUT;

// The name beside the buffer's pin name: its unit name followed by "(n)".
HDB_INSTANCE_NAME* complement_obuf_name(CDB_ATOM_NODE const* obuf) {
  HDB_INSTANCE_NAME* pin = pin_name(obuf);
  if (!pin) KINTERNAL_ERROR("NULL != new_obuf_inst_name");
  std::string const unit = std::string(pin->get_unit_name()) + "(n)";
  HDB_INSTANCE_NAME* parent = pin->get_parent();
  KASSERT(NULL != parent);
  if (parent->find_in_children(unit, HDB_NAME_SCOPE_ORDINARY)) {
    return HDB_INSTANCE_NAME::create_unique_synthesized_name(pin, "(n)");
  }
  HDB_NAME_MGR const* mgr = hdb_get_current_name_mgr();
  KASSERT(NULL != mgr);
  HDB_NAMESPACE const* cap = mgr->get_cap();
  KASSERT(NULL != cap);
  return HDB_INSTANCE_NAME::create_name(parent, unit, HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED, HDB_NAME_SCOPE_ORDINARY,
                                        cap->get_source_components(), false);
}

// The new atom joins the netlist of the atom it complements.
void place_beside(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME* name, CDB_ATOM_NODE const* original) {
  atom->post_create();
  atom->set_instance_name(name);
  original->get_parent_netlist()->add_node(atom, false);
}

CUT_ATOM_IO::IO_MODE_ENUM direction_of(CDB_ATOM_NODE const* pad) {
  bool const input = pad->is_input() || pad->is_bidir();
  bool const output = pad->is_output() || pad->is_bidir();
  if (input && output) return CUT_ATOM_IO::IO_MODE_BIDIR;
  if (input) return CUT_ATOM_IO::IO_MODE_INPUT;
  if (output) return CUT_ATOM_IO::IO_MODE_OUTPUT;
  KINTERNAL_ERROR("Unknown pin direction");
}

}  // namespace

void CUT_ATOM_IO::copy_assignments_to_complement_pin(HDB_INSTANCE_NAME* original_name, HDB_INSTANCE_NAME* new_name) {
  HDB_NAME_MGR const* mgr = hdb_get_current_name_mgr();
  KASSERT(mgr != NULL);
  KASSERT(original_name != NULL && new_name != NULL);
  HDB_NAMESPACE* cap_inst = mgr->get_cap_inst();
  KASSERT(cap_inst != NULL);
  cap_inst->mk_options_for_duplicated_names({{original_name, new_name}}, nullptr);
}

CDB_ATOM_NODE* CUT_ATOM_IO::create_complement_pad(CDB_ATOM_NODE* pad, MEM_SEGMENT* segment, HDB_INSTANCE_NAME* name,
                                                  bool new_is_positive) {
  IO_MODE_ENUM const mode = direction_of(pad);
  CDB_ATOM_NODE* atom = create_io_atom(segment, mode, m_family);
  place_beside(atom, name, pad);
  // The utility makes pad atoms for every family.
  KASSERT(atom->is_io_pad());
  if (mode != IO_MODE_INPUT) atom->create_input_term(PAD_FROM_OBUF);
  CDB_ATOM_OTERM* last = atom->create_output_term(PAD_TO_IBUF);
  last->set_instance_name(name);
  atom->set_primary_oterm(last);
  copy_assignments_to_complement_pin(pin_name(pad), name);
  if (new_is_positive) {
    set_hssi_pos(atom, true);
  } else {
    set_hssi_neg(atom, true);
  }
  set_complement_io(atom, pad);
  set_complement_io(pad, atom);
  return atom;
}

CDB_ATOM_NODE* CUT_ATOM_IO::create_complement_obuf(CDB_ATOM_NODE* obuf, MEM_SEGMENT* segment, HDB_INSTANCE_NAME* name) {
  HDB_INSTANCE_NAME* new_obuf_inst_name = name ? name : complement_obuf_name(obuf);
  KASSERT(NULL != new_obuf_inst_name);
  CDB_ATOM_NODE* atom = create_obuf_atom(segment, m_family);
  place_beside(atom, new_obuf_inst_name, obuf);
  atom->create_input_term(OBUF_DATA_IN);
  atom->create_output_term(POS_OUT)->set_instance_name(new_obuf_inst_name);
  CDB_ATOM_ITERM const* oe = obuf->get_input_term_by_type(OBUF_OE_IN);
  if (!cut_is_connected(oe)) return atom;
  CDB_ATOM_ITERM* copy = atom->create_input_term(OBUF_OE_IN);
  if (is_tied(oe)) {
    tie_like(oe, copy);
    return atom;
  }
  CDB_ATOM_OTERM* oterm_feeding_oe = oe->get_source(CDB_TRAVERSE::FLATTEN);
  KASSERT(oterm_feeding_oe != NULL);
  oterm_feeding_oe->insert_fanout(copy);
  copy->set_invert(oe->is_inverted());
  return atom;
}

void CUT_ATOM_IO::connect_pos_and_neg_buf(CDB_ATOM_NODE* pos_obuf, CDB_ATOM_NODE* neg_obuf) {
  KASSERT(pos_obuf->is_io_obuf());
  KASSERT(neg_obuf->is_io_obuf());
  DB_OUTPUT_PORT_TYPE const link_out = posbuf_link_out();
  DB_INPUT_PORT_TYPE const link_in = negbuf_link_in();
  if (!pos_obuf->implements(link_out) || !neg_obuf->implements(link_in)) return;
  CDB_ATOM_OTERM* out = pos_obuf->get_output_term_by_type(link_out);
  if (!out) {
    out = pos_obuf->create_output_term(link_out);
    out->set_instance_name(HDB_INSTANCE_NAME::create_unique_synthesized_name(pin_name(pos_obuf), "_posbuf_out"));
  }
  CDB_ATOM_ITERM* in = neg_obuf->get_input_term_by_type(link_in);
  out->insert_fanout(in ? in : neg_obuf->create_input_term(link_in));
}

// Devices of the later generation (those with a micro-NoC) link their buffers.
bool CUT_ATOM_IO::is_device_ke_phase2() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  KASSERT(device != NULL);
  DEV_DEVICE_ENUM const own = device->get_basic_info()->get_device_enum();
  DEV_DEVICE_ENUM const base = DEV_PART_MANAGER::get_base_device_of(own);
  return DEV_PART_MANAGER::test_device_trait_of(base != 0 ? base : own, DEV_DEVICE_TRAIT_HAS_UNOC);
}
