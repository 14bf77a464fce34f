#include "cut_lcell_util_sys.h"

#include <cstdint>
#include <string>
#include <utility>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_lcell_sub_lut.h"
#include "gen/gen_profile.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

using namespace cut_sub_lut;

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Which of the cell's outputs drive something, and its modes.
struct CELL_STATE {
  bool comb, sum, carry, share;
  bool extended, shared;

  bool any_output_used() const { return comb || sum || carry || share; }
};

bool drives_something(CDB_ATOM_NODE const* cell, DB_OUTPUT_PORT_TYPE port) {
  return cdb_is_connected(cell->get_output_term_by_type(port, 0), CDB_TRAVERSE::FLATTEN);
}

CELL_STATE read_cell_state(CDB_ATOM_NODE const* cell) {
  return {drives_something(cell, DB_COMB_OUT),  drives_something(cell, DB_SUM_OUT),
          drives_something(cell, DB_CARRY_OUT), drives_something(cell, DB_SHARE_OUT),
          cell->test_bit(CDB_ATOM_BITS_EXTENDED_LUT), cell->test_bit(CDB_ATOM_BITS_SHARED_ARITH)};
}

// The term at one port moves to the other: its use and port type follow.
void retarget(CDB_ATOM_ITERM* term, DB_INPUT_PORT_TYPE to) {
  if (!term) return;
  term->clear_usage_as();
  term->set_usage_as(to);
  term->set_port_type(to);
}

void exchange_terms(CDB_ATOM_NODE* cell, DB_INPUT_PORT_TYPE a, DB_INPUT_PORT_TYPE b) {
  CDB_ATOM_ITERM* const from_a = cell->get_input_term_by_type(a, 0);
  CDB_ATOM_ITERM* const from_b = cell->get_input_term_by_type(b, 0);
  retarget(from_a, b);
  retarget(from_b, a);
  if (from_a) cell->replace_input_term_by_type(from_a, b);
  if (from_b) cell->replace_input_term_by_type(from_b, a);
}

// Exchanges LUT variables a and b in the tables of the used outputs and solves for a
// main mask that realises them; on success the terms move and the mask is written.
bool swap_and_solve(CDB_ATOM_NODE* cell, CELL_STATE const& state, DB_INPUT_PORT_TYPE a, DB_INPUT_PORT_TYPE b,
                    int var_a, int var_b) {
  CUT_GEN_LUTMASK comb(NUM_LUT_VARIABLES), sum(NUM_LUT_VARIABLES), carry(NUM_LUT_VARIABLES),
      share(NUM_LUT_VARIABLES);
  generate_full_lutmasks(cell, comb, sum, carry, share, state.comb, state.sum, state.carry, state.share,
                         state.extended, state.shared);
  std::pair<CUT_GEN_LUTMASK*, bool> const tables[] = {
      {&comb, state.comb}, {&sum, state.sum}, {&carry, state.carry}, {&share, state.share}};
  for (auto const& [table, used] : tables) {
    if (used) table->swap_inputs(var_a, var_b);
  }
  unsigned sol[NUM_ENTRIES], n_solns[NUM_ENTRIES];
  if (!solve_for_4luts(cell, comb, sum, carry, share, state.comb, state.sum, state.carry, state.share,
                       state.extended, state.shared, sol, n_solns)) {
    return false;
  }
  std::uint64_t const mask = map_to_atom_lutmask(cell, state.comb, state.sum, state.carry, state.share,
                                                 state.extended, sol, n_solns);
  exchange_terms(cell, a, b);
  CUT_LCELL_UTIL::set_sum_lutmask(cell, CDB_LUTMASK(6, mask), false);
  return true;
}

char flag_char(bool on) { return on ? '*' : ' '; }

void report_rotation(bool solved, GEN_STOPWATCH const& watch, CELL_STATE const& state) {
  std::string const line = BREVANT::fmt_sprintf(
      "CUT_LCELL_UTIL Test: lutmask_remap: rotate - %s  %s  (comb,sum,cout,shrout) = (%c,%c,%c,%c)  (ext,shr) = "
      "(%c,%c)",
      solved ? "success" : "failed", watch.lap_str(7).c_str(), flag_char(state.comb), flag_char(state.sum),
      flag_char(state.carry), flag_char(state.share), flag_char(state.extended), flag_char(state.shared));
  msg_vdebug_impl(2, "%s", line.c_str());
}

}  // namespace

bool CUT_LCELL_UTIL::rotate_inputs_if_possible(CDB_ATOM_NODE* cell, DB_INPUT_PORT_TYPE a, DB_INPUT_PORT_TYPE b) {
  GEN_STOPWATCH watch(false, 7);
  if (cell->get_wysiwyg_type() != CDB_VELTRONA_II_LCELL_COMB_ENUM) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::rotate_inputs_if_possible(..) currently only implemented for Veltrona II");
  }
  static CFG_READ_ONCE_SWITCH const report("cut_lcell_util_report_msg", false);
  bool const reporting = report.is_on();
  if (reporting) watch.start();
  CELL_STATE const state = read_cell_state(cell);
  // Ports that are not LUT variables stop here, before anything is touched.
  int const var_a = static_cast<int>(get_input_index(a)), var_b = static_cast<int>(get_input_index(b));
  // The expansion knows the masks of the Duskavel and Wyvrel cells only, so a cell
  // whose outputs are used keeps its terms and mask.
  bool const solved = !state.any_output_used() && swap_and_solve(cell, state, a, b, var_a, var_b);
  if (reporting) report_rotation(solved, watch, state);
  return solved;
}
