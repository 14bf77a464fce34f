// New logic cells of a given function: constant, wire, inverter and truth-table cells.
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cut_lcell_util_sys.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Builds logic cells by setting a LUT mask on a freshly created atom. The constant, wire, inverter
// and truth-table creators all go through cut_create_lcell_atom, which makes the atom, its
// combinational output and a constant mask. The creators that need inputs then add input terms and
// write a second mask over the constant one. A source or fanout term is hooked up only when the
// caller passes one.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// A cell with its named combinational output and a constant main mask.
CDB_ATOM_NODE* cut_create_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name, CDB_ATOM_HIERARCHY* hierarchy,
                                     CDB_ATOM_ITERM* fanout, bool vcc, CDB_ATOM_NETLIST* netlist) {
  if (!CUT_LCELL_UTIL::family_is_supported(family)) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::create_***_lcell_atom(..) was called for an unsupported family");
  }
  if (!name) KINTERNAL_ERROR("CUT_LCELL_UTIL::create_***_lcell_atom(..) was passed a null instance name pointer");
  unsigned const num_inputs = CUT_LCELL_UTIL::max_lutmask_inputs(family);
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(*CUT_LCELL_UTIL::lcell_comb_atom_type(family), false);
  KASSERT(atom!=0);
  atom->post_create();
  // A null netlist is accepted and leaves the new atom outside any netlist;
  // create_specified_lcell_atom relies on this.
  if (netlist) netlist->add_node(atom, false);
  atom->set_instance_name(name);
  // The parameter is kept in the signatures, but only a null hierarchy is accepted.
  KASSERT(hierarchy == nullptr);
  CDB_ATOM_OTERM* oterm = atom->create_output_term(DB_COMB_OUT, 0);
  oterm->set_instance_name(name);
  if (fanout) oterm->insert_fanout(fanout);
  // An all-zero table gives 0 for each input combination and its complement gives 1, so the
  // constant cells need no input terms.
  CDB_LUTMASK mask(num_inputs, 0);
  if (vcc) mask.invert();
  CUT_LCELL_UTIL::set_sum_lutmask(atom, mask, false);
  return atom;
}

// A cell whose output is data a, or its complement.
CDB_ATOM_NODE* create_data_a_cell(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name, CDB_ATOM_HIERARCHY* hierarchy,
                                  CDB_ATOM_OTERM* source, CDB_ATOM_ITERM* fanout, CDB_ATOM_NETLIST* netlist,
                                  bool inverter) {
  CDB_ATOM_NODE* atom = cut_create_lcell_atom(family, name, hierarchy, fanout, false, netlist);
  CDB_ATOM_ITERM* data_a = atom->create_input_term(DB_DATA_A, 0);
  // The mask spans six inputs but follows input 0 alone, so the inputs that get no term here
  // cannot affect the output.
  CDB_LUTMASK mask = CDB_LUTMASK::imask(6, 0);
  if (inverter) mask.invert();
  // Replaces the constant-0 mask that cut_create_lcell_atom wrote; without this the cell would
  // ignore data a.
  CUT_LCELL_UTIL::set_sum_lutmask(atom, mask, false);
  // With a null source the data a term still exists, and the caller can connect it later.
  if (source) source->insert_fanout(data_a);
  return atom;
}

// Bit j of the result is bit (j mod 2^n) of the table, over 2^num_inputs bits.
std::uint64_t repeat_table(std::uint64_t table, unsigned n, unsigned num_inputs) {
  std::uint64_t value = 0;
  // The period is a power of two, so the AND does the modulo. With table 0b10, n = 1 and
  // num_inputs = 2, j = 0 to 3 read table bits 0, 1, 0, 1 and the result is 0b1010. With n = 0 the
  // mask is 0 and bit 0 of the table fills the result. num_inputs must not exceed 6, as the result
  // holds 64 bits.
  unsigned const period = (1u << n) - 1;
  for (unsigned j = 0; j < (1u << num_inputs); ++j) value |= ((table >> (j & period)) & 1u) << j;
  return value;
}

}  // namespace

CDB_ATOM_NODE* CUT_LCELL_UTIL::create_gnd_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                                     CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_ITERM* fanout,
                                                     CDB_ATOM_NETLIST* netlist) {
  return cut_create_lcell_atom(family, name, hierarchy, fanout, false, netlist);
}

CDB_ATOM_NODE* CUT_LCELL_UTIL::create_vcc_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                                     CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_ITERM* fanout,
                                                     CDB_ATOM_NETLIST* netlist) {
  return cut_create_lcell_atom(family, name, hierarchy, fanout, true, netlist);
}

CDB_ATOM_NODE* CUT_LCELL_UTIL::create_wire_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                                      CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_OTERM* source,
                                                      CDB_ATOM_ITERM* fanout, CDB_ATOM_NETLIST* netlist) {
  return create_data_a_cell(family, name, hierarchy, source, fanout, netlist, false);
}

CDB_ATOM_NODE* CUT_LCELL_UTIL::create_inverter_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                                          CDB_ATOM_HIERARCHY* hierarchy, CDB_ATOM_OTERM* source,
                                                          CDB_ATOM_ITERM* fanout, CDB_ATOM_NETLIST* netlist) {
  return create_data_a_cell(family, name, hierarchy, source, fanout, netlist, true);
}

CDB_ATOM_NODE* CUT_LCELL_UTIL::create_specified_lcell_atom(DEV_FAMILY_ENUM family, HDB_INSTANCE_NAME* name,
                                                           CDB_ATOM_HIERARCHY* hierarchy, unsigned n_inputs,
                                                           std::uint64_t table, bool invert_active_low,
                                                           CDB_ATOM_ITERM* fanout) {
  // Checked before the cell is made, so that a refused call leaves no atom behind.
  if (!family_is_supported(family) || !lcell_comb_atom_type(family)) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::create_specified_lcell_atom(..) called for an unsupported family");
  }
  unsigned const num_inputs = max_lutmask_inputs(family);
  // Zero inputs are allowed and give a constant cell taken from bit 0 of the table.
  if (n_inputs > num_inputs) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::create_specified_lcell_atom(..) passed an invalid value for number of LUT inputs");
  }
  CDB_ATOM_NODE* atom = cut_create_lcell_atom(family, name, hierarchy, fanout, false, nullptr);
  // Repeating the table makes the mask independent of the inputs from n_inputs up, which get no
  // term.
  CDB_LUTMASK mask(num_inputs, repeat_table(table, n_inputs, num_inputs));
  for (unsigned k = 0; k < n_inputs; ++k) {
    DB_INPUT_PORT_TYPE const port = DB_INPUT_PORT_TYPE(DB_DATA_A + k);
    atom->create_input_term(port, 0);
    // An active-low port delivers the complement, so its variable is flipped to keep the caller's
    // table true. For a two-input AND, table 0x8, flipping input 0 moves the set bit from index 3
    // to index 2 and gives 0x4 in each repeat.
    if (invert_active_low && !atom->is_active_high(port)) mask.invert_input(k);
  }
  set_sum_lutmask(atom, mask, false);
  return atom;
}
