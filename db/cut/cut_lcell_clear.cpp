// LUT masks of logic cells replaced by 0 or by the OR of the cell's data inputs.
#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cut_lcell_util_sys.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Overwrites the LUT mask of combinational cells with constant 0 or with the OR of the data inputs
// they have. The netlist-wide call hands each atom to the per-cell call, which passes over other
// kinds of atoms. For the OR, the cell's mode selects how the 64-bit value is built: one six-input
// function, or two four-input halves.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the initialization for its side effect during static initialization;
// the stored 0 carries no result.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using CLEAR_OP = CUT_LCELL_UTIL::CLEAR_OP;

// Zeroing keeps the target's number of inputs, while the OR adds one input's mask to what has
// gathered so far.
void cut_lcell_apply_mask_op(CLEAR_OP op, CDB_LUTMASK& target, CDB_LUTMASK const& mask) {
  switch (op) {
    case CUT_LCELL_UTIL::CLEAR_OP_ZERO:
      target.set_value(target.get_num_inputs(), 0);
      return;
    case CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS:
      target |= mask;
      return;
    default:
      KINTERNAL_ERROR("Unexpected MASK Clearing OP");
  }
}

// The data input (a is 0) a term stands at, or -1 for other ports.
int data_input(CDB_ATOM_ITERM const* iterm) {
  // The subtraction relies on the ports A to F being consecutive, giving 0 to 5.
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  return port >= DB_DATA_A && port <= DB_DATA_F ? port - DB_DATA_A : -1;
}

// Starts from constant 0, so a cell without data inputs stays 0. With a and c the result is a OR
// c, which is 1 in 48 of the 64 entries.
std::uint64_t cut_lcell_get_normal_lut_clear_value(CDB_ATOM_NODE* cell, CLEAR_OP op) {
  unsigned const width = CDB_LUTMASK::max_num_inputs;
  CDB_LUTMASK mask(width, 0);
  for (CDB_ATOM_ITERM const* iterm : cell->iterms()) {
    int const input = data_input(iterm);
    if (input >= 0) cut_lcell_apply_mask_op(op, mask, CDB_LUTMASK::imask(width, input));
  }
  return mask.get_value();
}

// Two four-input halves over a, b and c: d is the low half's fourth input, f the high one's.
std::uint64_t cut_lcell_get_arith_lut_clear_value(CDB_ATOM_NODE* cell, CLEAR_OP op) {
  CDB_LUTMASK low(4, 0), high(4, 0);
  for (CDB_ATOM_ITERM const* iterm : cell->iterms()) {
    int const input = data_input(iterm);
    if (input < 0 || input == 4) continue;
    // Input f takes the fourth place of the high half, where d stands in the low one. With a, d
    // and f, low becomes a OR d and high a OR f; e is in neither.
    CDB_LUTMASK const mask = CDB_LUTMASK::imask(4, input == 5 ? 3 : input);
    if (input != 5) cut_lcell_apply_mask_op(op, low, mask);
    if (input != 3) cut_lcell_apply_mask_op(op, high, mask);
  }
  // Each half fills 16 bits, at bits 0 to 15 and 32 to 47; the bits between and above stay 0.
  return high.get_value() << 32 | low.get_value();
}

}  // namespace

void CUT_LCELL_UTIL::clear_lutmask(CDB_ATOM_NODE* cell, CLEAR_OP op) {
  if (CDB_LUTMASK::max_num_inputs != 6) {
    KINTERNAL_ERROR("Clearing lutmask is only supported on 6-input LUTs architecture.");
  }
  static CFG_READ_ONCE_SWITCH const debug("clear_all_lutmasks_debug", false);
  if (!cell) KINTERNAL_ERROR("atom");
  if (op >= MAX_CLEAR_OP) KINTERNAL_ERROR("op < MAX_CLEAR_OP");
  if (!cell->is_lcell_comb()) return;
  bool const reporting = debug.is_on();
  unsigned const width = CDB_LUTMASK::max_num_inputs;
  if (reporting) {
    msg_vdebug_impl(2, "Atom = %d Lutmask = %s (before)", static_cast<int>(cell->get_id()),
                    CDB_LUTMASK::get_string_value(get_lutmask(cell), width).c_str());
  }
  // Zeroing needs no look at the inputs, so this starting value is already its result.
  std::uint64_t value = 0;
  if (op == CLEAR_OP_OR_INPUTS) {
    value = atom_is_arithmetic_mode_lcell(cell) ? cut_lcell_get_arith_lut_clear_value(cell, op)
                                                : cut_lcell_get_normal_lut_clear_value(cell, op);
  }
  set_lutmask(cell, CDB_LUTMASK(width, value), false);
  // The mask is read back from the cell, so the trace shows what was stored.
  if (reporting) {
    msg_vdebug_impl(2, "Atom = %d Lutmask = %s (after)", static_cast<int>(cell->get_id()),
                    CDB_LUTMASK::get_string_value(get_lutmask(cell), width).c_str());
  }
}

// The netlist must not be null, as it is used without a test.
void CUT_LCELL_UTIL::clear_all_lutmasks_in_netlist(CDB_ATOM_NETLIST* netlist, CLEAR_OP op) {
  msg_vdebug_impl(2, "clear_all_lutmasks_in_netlist to %d", static_cast<int>(op));
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) clear_lutmask(atom, op);
}
