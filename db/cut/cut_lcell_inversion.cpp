// Inversions on the terms of logic cells folded into their LUT masks.
#include <algorithm>
#include <string>
#include <vector>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_lcell_sub_lut.h"
#include "cut_lcell_util_sys.h"
#include "gen/gen_profile.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

using namespace cut_sub_lut;

namespace {

// Moves inversion flags from the terms of a logic cell into its LUT mask, and answers beforehand
// whether that can be done. An output inversion complements the whole mask, so it is accepted only
// when the combinational output is the sole one in use. Input inversions flip mask variables:
// plain cases edit the main mask directly, while the harder Duskavel modes rebuild the tables of
// the used outputs and solve for a new main mask. In each case the mask and the flags have to
// change together, or the cell's logic function changes.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr unsigned k_main_mask_inputs = 6;
constexpr char const* k_family_not_supported = "Family not supported in CUT_LCELL_UTIL";
// The data inputs above the low four, where the main mask's sub-LUTs differ.
constexpr DB_INPUT_PORT_TYPE k_high_data_ports[] = {DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G};

enum CELL_KIND { DUSKAVEL, WYVREL };

// Also serves as a type check: some callers drop the result and call it only to refuse cells of
// other kinds.
CELL_KIND cell_kind(CDB_ATOM_NODE const* cell) {
  switch (cell->get_wysiwyg_type()) {
    case CDB_DUSKAVEL_LCELL_COMB_ENUM:
      return DUSKAVEL;
    case CDB_WYVREL_LCELL_COMB_ENUM:
      return WYVREL;
    default:
      KINTERNAL_ERROR(k_family_not_supported);
  }
}

// A flag on an unconnected term does not count as an inversion.
bool is_inverted(CDB_ATOM_ITERM const* iterm) { return cdb_is_connected(iterm, false) && iterm->is_inverted(); }

// The term at the port is inverted, or is the term asked about.
bool inverted_or_asked(CDB_ATOM_NODE const* cell, DB_INPUT_PORT_TYPE port, CDB_ATOM_ITERM const* asked) {
  CDB_ATOM_ITERM const* iterm = cell->get_input_term_by_type(port, 0);
  // A null asked term matches nothing, since iterm is known to be non-null here. A term that is
  // both inverted and asked about still counts once.
  return iterm && (iterm == asked || is_inverted(iterm));
}

// A Duskavel cell whose inversion touches an input above the low four.
bool is_special(CDB_ATOM_NODE const* cell, CDB_ATOM_ITERM const* asked) {
  for (DB_INPUT_PORT_TYPE port : k_high_data_ports) {
    if (inverted_or_asked(cell, port, asked)) return true;
  }
  return false;
}

// Inverts, in every used table, each LUT variable whose term is inverted or asked about.
void invert_variables(CDB_ATOM_NODE const* cell, CELL_TABLES& tables, CDB_ATOM_ITERM const* asked) {
  // The variable number k and the port are tied by the port table, not by port order, so the port
  // must be looked up for each k.
  for (unsigned k = 0; k < NUM_LUT_VARIABLES; ++k) {
    if (!inverted_or_asked(cell, CUT_LCELL_GENERAL_LUT_INPUT_PORT_TYPES[k], asked)) continue;
    tables.edit_used([k](CUT_GEN_LUTMASK& table) { table.invert_input(static_cast<int>(k)); });
  }
}

std::string atom_line(char const* what, CDB_ATOM_NODE const* cell) {
  return "atom = " + std::to_string(cell->get_id()) + ", lutmask_remap: " + what;
}

// The sub-LUT solve with the inversions on the cell and the term asked about (null for
// none); the main mask found, when there is one.
bool solve_inversions(CDB_ATOM_NODE* cell, CELL_STATE const& state, CDB_ATOM_ITERM const* asked, bool reporting,
                      char const* what, std::uint64_t* mask) {
  GEN_STOPWATCH watch(false, 7);
  if (reporting) watch.start();
  // The inversions are applied to these tables only. The cell keeps its mask and flags, so the
  // same solve serves both a query and a real change.
  CELL_TABLES tables(cell, state);
  invert_variables(cell, tables, asked);
  bool const solved = tables.solve(mask);
  if (reporting) report_remap(atom_line(what, cell), solved, watch, state);
  return solved;
}

bool duskavel_inversion_may_be_absorbed(CDB_ATOM_NODE* cell, CDB_ATOM_ITERM const* iterm, bool reporting) {
  CELL_STATE const state = read_cell_state(cell);
  bool quick = false;
  if (is_a_lut_input(iterm) && !state.extended) {
    // An arithmetic cell qualifies for the quick answer when its combinational output is unused,
    // any other cell when its combinational and share outputs are not both in use.
    quick = state.arithmetic() ? !state.comb : !(state.comb && state.share);
  }
  // Take an arithmetic cell with its combinational output unused and no inversion on data d to g.
  // Asking about data b returns true here, while asking about data e makes the cell special and
  // goes on to the solver.
  if (quick && (!is_special(cell, iterm) || !state.arithmetic())) return true;
  // Only the yes or no matters; the mask found is dropped.
  std::uint64_t mask = 0;
  return solve_inversions(cell, state, iterm, reporting, "inversion_test", &mask);
}

// The connected, inverted terms at the first data ports.
std::vector<CDB_ATOM_ITERM*> inverted_data_terms(CDB_ATOM_NODE const* cell, unsigned num_ports) {
  std::vector<CDB_ATOM_ITERM*> terms;
  for (unsigned k = 0; k < num_ports; ++k) {
    CDB_ATOM_ITERM* iterm = cell->get_input_term_by_type(DB_INPUT_PORT_TYPE(DB_DATA_A + k), 0);
    if (iterm && is_inverted(iterm)) terms.push_back(iterm);
  }
  return terms;
}

// Flips each term's input in the mask and clears the term's flag. Data inputs above
// the mask's width are not read by it, so their flags clear alone.
void flip_inverted_inputs(CDB_LUTMASK& mask, std::vector<CDB_ATOM_ITERM*> const& terms) {
  for (CDB_ATOM_ITERM* iterm : terms) {
    unsigned const k = iterm->get_port_type() - DB_DATA_A;
    if (k < mask.get_num_inputs()) mask.invert_input(k);
    iterm->clear_invert();
  }
}

void process_wyvrel_inputs(CDB_ATOM_NODE* cell) {
  CELL_STATE const state = read_cell_state(cell);
  std::vector<CDB_ATOM_ITERM*> const terms = inverted_data_terms(cell, 8);
  // Tested before any flag is cleared, so the refusal comes while mask and flags still agree.
  // Without inverted terms these modes pass, and the same mask value is written back.
  if (!terms.empty() && (state.arithmetic() || state.extended)) {
    KINTERNAL_ERROR("Can't absorb LUT input inversions on complex lcell comb modes for now");
  }
  CDB_LUTMASK mask(k_main_mask_inputs, CUT_LCELL_UTIL::get_lutmask(cell));
  flip_inverted_inputs(mask, terms);
  CUT_LCELL_UTIL::set_sum_lutmask(cell, mask, false);
}

// The main mask with the inverted data inputs flipped. Flipping one of the low four
// inputs flips it in every sub-LUT, so the adder and share functions follow as well.
void duskavel_direct_path(CDB_ATOM_NODE* cell, CELL_STATE const& state) {
  std::vector<CDB_ATOM_ITERM*> const terms = inverted_data_terms(cell, 7);
  // Data d counts as high here: in arithmetic mode one half of the cell reads d where the other
  // reads f, so flipping d does not act alike on both.
  bool const high = std::any_of(terms.begin(), terms.end(), [](CDB_ATOM_ITERM const* iterm) {
    return iterm->get_port_type() >= DB_DATA_D;
  });
  if (high && (state.share || state.shared || state.arithmetic())) {
    KINTERNAL_ERROR(BREVANT::fmt_sprintf(
        "Can't absorb these particular LUT input inversions on arith comb modes using this code path: should the "
        "more general case be used? Atom %s (%d)",
        cell->get_string_hpath().c_str(), static_cast<int>(cell->get_id())));
  }
  CDB_LUTMASK mask(k_main_mask_inputs, CUT_LCELL_UTIL::get_lutmask(cell));
  // Clears the flags as it edits the local mask, so the write to the cell below must follow.
  flip_inverted_inputs(mask, terms);
  CUT_LCELL_UTIL::set_sum_lutmask(cell, mask, false);
}

void duskavel_solver_path(CDB_ATOM_NODE* cell, CELL_STATE const& state, bool reporting) {
  std::uint64_t mask = 0;
  // Must run before the flags are cleared, because invert_variables reads them to decide which
  // variables to flip. It also means that a failed solve leaves the flags as they were.
  if (!solve_inversions(cell, state, nullptr, reporting, "inversions", &mask)) {
    KINTERNAL_ERROR("Bel/Pellor lcell comb input inversion could not be absorbed");
  }
  for (DB_INPUT_PORT_TYPE port : CUT_LCELL_GENERAL_LUT_INPUT_PORT_TYPES) {
    CDB_ATOM_ITERM* iterm = cell->get_input_term_by_type(port, 0);
    if (iterm && is_inverted(iterm)) iterm->clear_invert();
  }
  // The solved mask already contains the inversions, so it replaces the main mask as a whole.
  CUT_LCELL_UTIL::set_sum_lutmask(cell, CDB_LUTMASK(k_main_mask_inputs, mask), false);
}

void process_duskavel_inputs(CDB_ATOM_NODE* cell, bool reporting) {
  CELL_STATE const state = read_cell_state(cell);
  // Extended cells go to the solver, as do cells that use the combinational output together with
  // the share output or arithmetic.
  bool const quick = !state.extended && !(state.comb && (state.share || state.arithmetic()));
  // For an arithmetic cell with its combinational output unused, an inverted data b alone takes
  // the direct path. If data e is inverted too, the cell is special and arithmetic, and the solver
  // runs.
  bool const direct = is_special(cell, nullptr) ? quick && !state.arithmetic() : quick;
  direct ? duskavel_direct_path(cell, state) : duskavel_solver_path(cell, state, reporting);
}

bool drives_something(CDB_ATOM_NODE const* cell, DB_OUTPUT_PORT_TYPE port) {
  return cell->implements(port) && cdb_is_connected(cell->get_output_term_by_type(port, 0), CDB_TRAVERSE::FLATTEN);
}

// Only the combinational output drives something.
bool only_comb_used(CDB_ATOM_NODE const* cell) {
  // The other outputs are derived from the same main mask, so complementing it for the
  // combinational output would alter them as well.
  return drives_something(cell, DB_COMB_OUT) && !drives_something(cell, DB_SUM_OUT) &&
         !drives_something(cell, DB_CARRY_OUT) && !drives_something(cell, DB_SHARE_OUT);
}

}  // namespace

bool CUT_LCELL_UTIL::oterm_inversion_may_be_absorbed_by_lut(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("oterm != 0");
  CDB_ATOM_NODE const* cell = oterm->get_atom();
  if (!cell->is_lcell_comb()) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::oterm_inversion_may_be_absorbed_by_lut(..) called for input of non- lcell or "
                    "lcell_comb atom");
  }
  // Called for its error on unsupported cell types; the kind itself makes no difference to
  // outputs.
  cell_kind(cell);
  return only_comb_used(cell) && oterm == cell->get_output_term_by_type(DB_COMB_OUT, 0);
}

void CUT_LCELL_UTIL::process_inverted_lut_output(CDB_ATOM_NODE* cell) {
  if (!cell) KINTERNAL_ERROR("atom != 0");
  if (!cell->is_lcell_comb()) KINTERNAL_ERROR("atom->is_lcell_comb()");
  cell_kind(cell);
  CDB_ATOM_OTERM* comb = cell->get_output_term_by_type(DB_COMB_OUT, 0);
  // The order of the two tests matters: comb is dereferenced only after only_comb_used has found
  // that output driving something. On return the flag stays set and the inversion remains on the
  // term.
  if (!only_comb_used(cell) || !comb->is_inverted()) return;
  // Complementing all 64 entries inverts the output for each input combination, which makes up for
  // clearing the flag next.
  set_lutmask(cell, ~CDB_LUTMASK(k_main_mask_inputs, get_lutmask(cell)), false);
  comb->clear_invert();
}

bool CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(CDB_ATOM_ITERM const* iterm) {
  if (!iterm) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(..) was passed a null iterm pointer");
  }
  CDB_ATOM_NODE* cell = iterm->get_atom();
  if (!cell->is_lcell_comb()) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(..) called for input of non- lcell or "
                    "lcell_comb atom");
  }
  // Being static, the switch is constructed on the first call and shared by later ones.
  static CFG_READ_ONCE_SWITCH const report("cut_lcell_util_report_msg", false);
  if (cell_kind(cell) == DUSKAVEL) return duskavel_inversion_may_be_absorbed(cell, iterm, report.is_on());
  CELL_STATE const state = read_cell_state(cell);
  // A Wyvrel cell has no solver to fall back on, so arithmetic, a connected carry-in or extended
  // mode means no.
  return is_a_lut_input(iterm) && !state.arithmetic() && !cdb_is_connected(cell->get_input_term_by_type(DB_CARRY_IN, 0)) &&
         !state.extended;
}

void CUT_LCELL_UTIL::process_inverted_lut_inputs(CDB_ATOM_NODE* cell) {
  if (!cell) KINTERNAL_ERROR("CUT_LCELL_UTIL::process_inverted_lut_inputs(..) was passed a null atom pointer");
  if (!cell->is_lcell_comb()) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL::process_inverted_lut_inputs(..) called for non- lcell or lcell_comb atom");
  }
  static CFG_READ_ONCE_SWITCH const report("cut_lcell_util_report_msg", false);
  cell_kind(cell) == DUSKAVEL ? process_duskavel_inputs(cell, report.is_on()) : process_wyvrel_inputs(cell);
}
