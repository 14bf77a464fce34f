#pragma once
// The sub-LUT model of a logic cell and its solver, used to keep a cell's functions
// when its LUT inputs are exchanged or inverted (internal).
//
// The main 6-input LUT mask holds four 4-input sub-LUTs F0 (bits 0-15) to F3 (bits
// 48-63); the adder mask two, A0 and A1; the share mask one, S. A full truth table of
// an output has 512 entries over the nine LUT variables a..g, share-in and carry-in
// (entry x gives variable k bit k of x). The callers expand the cell's masks into
// tables (generate_full_lutmasks), permute or invert variables of every used table
// alike, solve for sub-LUT contents that produce the new tables (solve_for_4luts) and
// pack the solution into a main mask (map_to_atom_lutmask).
//
// G mode: F1 and F3 take data g in place of data c. Shared mode: the adder's second
// operand is share-in instead of the complement of A1.
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cut_export_sys.h"
#include "cut_gen_lutmask.h"
#include "cut_lcell_util_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class GEN_STOPWATCH;

// The term is used as one of the data inputs a to h.
bool is_a_lut_input(CDB_ATOM_ITERM const* iterm);

namespace cut_sub_lut {

// Entries of a full truth table (one per assignment of the LUT variables of
// CUT_LCELL_GENERAL_LUT_INPUT_PORT_TYPES) and the size of the solver's work arrays.
inline constexpr unsigned NUM_LUT_VARIABLES = std::size(CUT_LCELL_GENERAL_LUT_INPUT_PORT_TYPES);
inline constexpr unsigned NUM_ENTRIES = 1u << NUM_LUT_VARIABLES;

// Fills each table whose flag is set with the output's function under the cell's
// present masks; the others are not touched. Cells other than the Duskavel and
// Wyvrel lcell_comb are the internal error "Unsupported family".
CUT_INTERNAL_API void generate_full_lutmasks(CDB_ATOM_NODE* atom, CUT_GEN_LUTMASK& comb, CUT_GEN_LUTMASK& sum,
                                       CUT_GEN_LUTMASK& carry, CUT_GEN_LUTMASK& share, bool use_comb,
                                       bool use_sum, bool use_carry, bool use_share, bool g_mode,
                                       bool shared_mode);

// True when main-mask contents reproduce every requested table; then every entry of
// sol holds one candidate bit and every entry of n_solns is 1. Both arrays have
// NUM_ENTRIES entries. The atom is not read.
CUT_INTERNAL_API bool solve_for_4luts(CDB_ATOM_NODE* atom, CUT_GEN_LUTMASK const& comb, CUT_GEN_LUTMASK const& sum,
                                CUT_GEN_LUTMASK const& carry, CUT_GEN_LUTMASK const& share, bool use_comb,
                                bool use_sum, bool use_carry, bool use_share, bool g_mode, bool shared_mode,
                                unsigned* sol, unsigned* n_solns);

// The backtracking step k of n over one group of entries; F0..F3 hold 16 positions
// each, -1 while unassigned.
bool solve_dep_grp_recurse(std::vector<int>& F0, std::vector<int>& F1, std::vector<int>& F2,
                           std::vector<int>& F3, int* group, unsigned* sol, unsigned* n_solns, bool g_mode,
                           unsigned k, unsigned n);

// The main mask of a solved table set; only g_mode, sol and n_solns are read.
CUT_INTERNAL_API std::uint64_t map_to_atom_lutmask(CDB_ATOM_NODE* atom, bool, bool, bool, bool, bool g_mode,
                                             unsigned const* sol, unsigned const* n_solns);

// Which of a cell's outputs drive something, and its modes (extended LUT is G mode).
struct CELL_STATE {
  bool comb, sum, carry, share;
  bool extended, shared;

  bool any_output_used() const { return comb || sum || carry || share; }
  bool arithmetic() const { return sum || carry; }
};
CUT_INTERNAL_API CELL_STATE read_cell_state(CDB_ATOM_NODE const* cell);

// The tables of a cell's used outputs under its present masks, which the callers
// change alike and then solve for a main mask.
class CELL_TABLES {
 public:
  CELL_TABLES(CDB_ATOM_NODE* cell, CELL_STATE const& state);
  template <class EDIT>
  void edit_used(EDIT edit) {
    for (auto [table, used] : {std::pair{&m_comb, m_state.comb}, std::pair{&m_sum, m_state.sum},
                               std::pair{&m_carry, m_state.carry}, std::pair{&m_share, m_state.share}}) {
      if (used) edit(*table);
    }
  }
  // True, with the main mask that realises the tables, when there is one.
  bool solve(std::uint64_t* mask);

 private:
  CDB_ATOM_NODE* m_cell;
  CELL_STATE m_state;
  CUT_GEN_LUTMASK m_comb{NUM_LUT_VARIABLES}, m_sum{NUM_LUT_VARIABLES}, m_carry{NUM_LUT_VARIABLES},
      m_share{NUM_LUT_VARIABLES};
};

// The debug line of a solver user: "CUT_LCELL_UTIL Test: <what> - <success|failed>
// <lap>  (comb,sum,cout,shrout) = (...)  (ext,shr) = (...)".
void report_remap(std::string const& what, bool solved, GEN_STOPWATCH const& watch, CELL_STATE const& state);

}  // namespace cut_sub_lut
