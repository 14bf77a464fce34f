#include "cut_lcell_util_sys.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_lcell_sub_lut.h"
#include "gen/gen_profile.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

using namespace cut_sub_lut;

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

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
  CELL_TABLES tables(cell, state);
  tables.edit_used([&](CUT_GEN_LUTMASK& table) { table.swap_inputs(var_a, var_b); });
  std::uint64_t mask = 0;
  if (!tables.solve(&mask)) return false;
  exchange_terms(cell, a, b);
  CUT_LCELL_UTIL::set_sum_lutmask(cell, CDB_LUTMASK(6, mask), false);
  return true;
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
  if (reporting) report_remap("lutmask_remap: rotate", solved, watch, state);
  return solved;
}

// Snapshots of a cell's data-input terms and the masks re-expressed after the terms
// moved among the data ports.
class CUT_LCELL_UTIL_ROTATION {
 public:
  static void get_state(CDB_ATOM_NODE const* cell, std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE>& state);
  static void get_state(CDB_ATOM_NODE const* cell, std::vector<CDB_ATOM_ITERM*> const& iterms,
                        std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE>& state);
  // Kept for callers that check a cell before they rotate it; there is nothing to check.
  static void check_for_rotations(CDB_ATOM_DYNAMIC const*) {}
  static void update_lutmask_from_lutmask_map(CDB_ATOM_NODE*) {
    KINTERNAL_ERROR("CUT_LCELL_UTIL_ROTATION::update_lutmask_from_lutmask_map unexpectedly called");
  }
  static void update_lutmask_after_rotation_from_state(CDB_ATOM_NODE* cell, CDB_LUTMASK& mask,
                                                       std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE> const& state);
  static void update_lutmask_after_rotation_from_state(CDB_ATOM_NODE* cell,
                                                       std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE> const& state);
};

namespace {

using INPUT_ID = CDB_LUTMASK::INPUT_ID;
using MAPPING = std::vector<INPUT_ID>;
using DU_TERMS = std::array<CDB_ATOM_ITERM*, 7>;
using WY_TERMS = std::array<CDB_ATOM_ITERM*, 8>;
// A set of mask positions (bit p for position p).
using POSITIONS = std::bitset<8>;

// Entries not yet given a position.
constexpr INPUT_ID DU_LUT_DONT_CARE = 7;
constexpr INPUT_ID DU_ADDER_DONT_CARE = 6;
constexpr INPUT_ID WY_DONT_CARE = 8;
// Data inputs by their place in a snapshot (a is 0).
enum DATA_PLACE : unsigned { DATA_A, DATA_B, DATA_C, DATA_D, DATA_E, DATA_F, DATA_G, DATA_H };

constexpr char const* k_c_or_g_rotated =
    "An lcell comb in extended_lut mode has had its datac or datag inputs illegally rotated";
constexpr char const* k_dataf_swapped =
    "Lcell comb which uses its adder has illegally swapped dataf (with datad in shared mode)";
constexpr char const* k_datae_swapped = "Lcell comb in adder mode has illegally swapped datae";

// A new empty snapshot for the cell's type, or null for a cell that has none.
std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE> new_state(CDB_ATOM_NODE const* cell) {
  switch (cell->get_atom_type()) {
    case CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM:
      return std::make_unique<LCELL_COMB_INPUT_STATE<7>>();
    case CDB_ATOM_WYVREL_LCELL_COMB_ENUM:
      return std::make_unique<LCELL_COMB_INPUT_STATE<8>>();
    default:
      return nullptr;
  }
}

template <unsigned N>
std::array<CDB_ATOM_ITERM*, N>& state_terms(CUT_LCELL_UTIL::INPUT_STATE& state) {
  return static_cast<LCELL_COMB_INPUT_STATE<N>&>(state).m_iterms;
}

template <std::size_t N>
void read_cell_terms(CDB_ATOM_NODE const* cell, std::array<CDB_ATOM_ITERM*, N>& terms) {
  for (unsigned k = 0; k < N; ++k) terms[k] = cell->get_input_term_by_type(DB_INPUT_PORT_TYPE(DB_DATA_A + k), 0);
}

template <std::size_t N>
void copy_terms(std::vector<CDB_ATOM_ITERM*> const& from, std::array<CDB_ATOM_ITERM*, N>& terms) {
  if (from.size() != N) KINTERNAL_ERROR("lcell_comb_state->m_iterms.size () == iterms.size ()");
  std::copy(from.begin(), from.end(), terms.begin());
}

// A data term's place now (its port type less data a), at most the last port's.
unsigned lcell_comb_get_index_position(DB_INPUT_PORT_TYPE last_port, CDB_ATOM_ITERM const* iterm) {
  if (!iterm) KINTERNAL_ERROR("atom_iterm");
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  if (port < DB_DATA_A || port > last_port) KINTERNAL_ERROR("found_lut_input");
  return port - DB_DATA_A;
}

// The place of a Duskavel term now; data g drives the same LUT input as data c, and
// only the c term may have gone there.
unsigned du_lut_position(unsigned i, CDB_ATOM_ITERM const* iterm) {
  unsigned const p = lcell_comb_get_index_position(DB_DATA_G, iterm);
  if (p != DATA_G) return p;
  if (i != DATA_C) KINTERNAL_ERROR("i == datac");
  return DATA_C;
}

// Gives the entries of the forward mapping that are still don't-cares the free
// positions of the inverse mapping, both in ascending order.
void du_lcell_comb_match_up_dont_cares(MAPPING& forward, MAPPING& inverse, unsigned n, INPUT_ID marker) {
  KASSERT(n >= 1);
  unsigned j = 0;
  for (unsigned i = 0; i < n; ++i) {
    if (forward[i] != marker) continue;
    while (j < n && inverse[j] != marker) ++j;
    if (j >= n) KINTERNAL_ERROR("found_dont_care");
    forward[i] = j;
    inverse[j] = i;
    ++j;
  }
}

// The same for a Wyvrel mapping, whose used positions are a set; positions stop at
// the limit.
void wy_match_up_dont_cares(MAPPING& forward, POSITIONS const& used, unsigned limit) {
  unsigned k = 0;
  for (INPUT_ID& entry : forward) {
    if (entry != WY_DONT_CARE) continue;
    while (k < limit && used.test(k)) ++k;
    entry = k++;
  }
}

void check_no_dont_care(MAPPING const& mapping, char const* text) {
  if (std::any_of(mapping.begin(), mapping.end(), [](INPUT_ID id) { return id == WY_DONT_CARE; })) {
    KINTERNAL_ERROR(text);
  }
}

CDB_LUTMASK rotated(CDB_LUTMASK mask, MAPPING const& mapping) {
  mask.rotate_inputs(mapping);
  return mask;
}

// A mask's value as a six-input mask, the inputs above its own being 0.
CDB_LUTMASK as_six_inputs(CDB_LUTMASK const& mask) { return CDB_LUTMASK(6, mask.get_value()); }

std::string atom_text(char const* format, CDB_ATOM_NODE const* cell) {
  return BREVANT::fmt_sprintf(format, static_cast<int>(cell->get_id()));
}

// In extended-LUT mode data c and g are one LUT input: whether their terms sit where
// they sat (false) or were exchanged (true); any other move is an internal error.
bool du_c_and_g_exchanged(CDB_ATOM_NODE const* cell, DU_TERMS const& terms) {
  CDB_ATOM_ITERM const* const now_c = cell->get_input_term_by_type(DB_DATA_C, 0);
  CDB_ATOM_ITERM const* const now_g = cell->get_input_term_by_type(DB_DATA_G, 0);
  if (now_c == terms[DATA_C] && now_g == terms[DATA_G]) return false;
  if (now_c == terms[DATA_G] && now_g == terms[DATA_C]) return true;
  KINTERNAL_ERROR(k_c_or_g_rotated);
}

// The forward and inverse mappings of a Duskavel cell's six LUT inputs, don't-cares
// matched up.
void du_lut_mappings(DU_TERMS const& terms, MAPPING& forward, MAPPING& inverse) {
  forward.assign(6, DU_LUT_DONT_CARE);
  inverse.assign(6, DU_LUT_DONT_CARE);
  for (unsigned i = 0; i < 6; ++i) {
    if (!terms[i]) continue;
    unsigned const p = du_lut_position(i, terms[i]);
    forward[i] = p;
    inverse[p] = i;
  }
}

void du_check_extended_lut_moves(CDB_ATOM_NODE const* cell, DU_TERMS const& terms) {
  if (cell->get_input_term_by_type(DB_DATA_E, 0) != terms[DATA_E]) {
    KINTERNAL_ERROR("An lcell comb in extended_lut mode has had its datae input illegally rotated");
  }
  if (du_c_and_g_exchanged(cell, terms)) KINTERNAL_ERROR("C & G swap not allowed in extended LUT mode");
}

// Duskavel cell in LUT mode.
CDB_LUTMASK du_lut_mask(CDB_ATOM_NODE const* cell, CDB_LUTMASK const& mask, DU_TERMS const& terms) {
  bool const extended = cell->test_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  MAPPING forward, inverse;
  du_lut_mappings(terms, forward, inverse);
  if (extended) du_check_extended_lut_moves(cell, terms);
  du_lcell_comb_match_up_dont_cares(forward, inverse, 6, DU_LUT_DONT_CARE);
  CDB_LUTMASK const result = rotated(mask, forward);
  if (extended && forward[DATA_C] != DATA_C) KINTERNAL_ERROR("LUT input mapping inconsistency");
  return result;
}

// The two 4-input halves of a Duskavel adder: F0 over a, b, c, d and F2 over a, b,
// c, f, each with forward and inverse mappings, the positions whose inputs were
// exchanged with f (B0) or with d (B1), and whether d and f were exchanged.
struct DU_ADDER_MOVES {
  MAPPING f0_forward = MAPPING(6, DU_ADDER_DONT_CARE), f0_inverse = MAPPING(4, DU_ADDER_DONT_CARE);
  MAPPING f2_forward = MAPPING(6, DU_ADDER_DONT_CARE), f2_inverse = MAPPING(4, DU_ADDER_DONT_CARE);
  POSITIONS with_f, with_d;
  bool d_and_f_exchanged = false;
};

bool is_a_b_or_c(unsigned place) { return place <= DATA_C; }

void set_pair(MAPPING& forward, MAPPING& inverse, unsigned from, unsigned to) {
  forward[from] = to;
  inverse[to] = from;
}

// One term's move from place i to place p in the adder's halves.
void du_adder_move(DU_ADDER_MOVES& moves, unsigned i, unsigned p, bool shared) {
  if (i == DATA_E || p == DATA_E) {
    if (i != p) KINTERNAL_ERROR(k_datae_swapped);
    return;
  }
  bool const i_abc = is_a_b_or_c(i), p_abc = is_a_b_or_c(p);
  if (i_abc && p_abc) {
    set_pair(moves.f0_forward, moves.f0_inverse, i, p);
    set_pair(moves.f2_forward, moves.f2_inverse, i, p);
  } else if (i_abc || p_abc) {
    // One of the two is d or f, which stands at place 3 of its half.
    unsigned const other = i_abc ? p : i;
    bool const in_f0 = other == DATA_D;
    MAPPING& forward = in_f0 ? moves.f0_forward : moves.f2_forward;
    MAPPING& inverse = in_f0 ? moves.f0_inverse : moves.f2_inverse;
    set_pair(forward, inverse, i_abc ? i : DATA_D, i_abc ? DATA_D : p);
    (in_f0 ? moves.with_d : moves.with_f).set(i_abc ? i : p);
  } else if (i == p) {
    MAPPING& forward = i == DATA_D ? moves.f0_forward : moves.f2_forward;
    set_pair(forward, i == DATA_D ? moves.f0_inverse : moves.f2_inverse, DATA_D, DATA_D);
  } else {
    if (i == DATA_F && shared) KINTERNAL_ERROR(k_dataf_swapped);
    moves.d_and_f_exchanged = true;
  }
}

DU_ADDER_MOVES du_adder_moves(CDB_ATOM_NODE const* cell, DU_TERMS const& terms) {
  bool const shared = cell->test_bit(CDB_ATOM_BITS_SHARED_ARITH);
  DU_ADDER_MOVES moves;
  for (unsigned i = 0; i < 6; ++i) {
    if (terms[i]) du_adder_move(moves, i, du_lut_position(i, terms[i]), shared);
  }
  if (moves.d_and_f_exchanged && shared) KINTERNAL_ERROR(k_dataf_swapped);
  du_lcell_comb_match_up_dont_cares(moves.f0_forward, moves.f0_inverse, 4, DU_ADDER_DONT_CARE);
  du_lcell_comb_match_up_dont_cares(moves.f2_forward, moves.f2_inverse, 4, DU_ADDER_DONT_CARE);
  for (MAPPING* forward : {&moves.f0_forward, &moves.f2_forward}) {
    (*forward)[4] = 4;
    (*forward)[5] = 5;
  }
  return moves;
}

void du_check_adder_independence(DU_ADDER_MOVES const& moves, CDB_LUTMASK const& f0, CDB_LUTMASK const& f2,
                                 bool shared) {
  for (unsigned k = 0; k < 4; ++k) {
    if (moves.with_f.test(k) && !f0.is_independent_of(k))
      KINTERNAL_ERROR("Lcell comb adder F0 lutmask independency error");
    if (!shared && moves.with_d.test(k) && !f2.is_independent_of(k)) {
      KINTERNAL_ERROR("Lcell comb adder F2 lutmask independency error");
    }
  }
}

// The F2 half of a shared-arithmetic cell, taken from the whole mask rotated as a LUT.
CDB_LUTMASK du_shared_f2(CDB_ATOM_NODE const* cell, CDB_LUTMASK const& mask, DU_TERMS const& terms) {
  static constexpr char const* k_shareout_swapped[] = {
      "Lcell comb with shareout has illegally swapped dataa", "Lcell comb with shareout has illegally swapped datab",
      "Lcell comb with shareout has illegally swapped datac", "Lcell comb with shareout has illegally swapped datad"};
  MAPPING forward, inverse;
  du_lut_mappings(terms, forward, inverse);
  for (unsigned i = 0; i < 4; ++i) {
    if (forward[i] != DU_LUT_DONT_CARE && forward[i] > DATA_D) KINTERNAL_ERROR(k_shareout_swapped[i]);
  }
  bool const extended = cell->test_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  bool const c_and_g_exchanged = extended && du_c_and_g_exchanged(cell, terms);
  du_lcell_comb_match_up_dont_cares(forward, inverse, 6, DU_LUT_DONT_CARE);
  CDB_LUTMASK lut = rotated(mask, forward);
  if (extended && forward[DATA_C] != DATA_C) KINTERNAL_ERROR("LUT input mapping inconsistency");
  if (c_and_g_exchanged) lut.invert_input(4);
  return as_six_inputs(lut.get_sub_lutmask_from_4luts(false, false, true, false));
}

// Duskavel cell in arithmetic mode: data e stays, and the halves follow their inputs.
CDB_LUTMASK du_lcell_comb_get_transformed_adder_lutmask(CDB_ATOM_DYNAMIC* cell, CDB_LUTMASK mask,
                                                        DU_TERMS const& terms) {
  bool const shared = cell->test_bit(CDB_ATOM_BITS_SHARED_ARITH);
  DU_ADDER_MOVES const moves = du_adder_moves(cell, terms);
  CDB_LUTMASK f0 = rotated(as_six_inputs(mask.get_sub_lutmask_from_4luts(true, false, false, false)), moves.f0_forward);
  CDB_LUTMASK f2 = rotated(as_six_inputs(mask.get_sub_lutmask_from_4luts(false, false, true, false)), moves.f2_forward);
  du_check_adder_independence(moves, f0, f2, shared);
  if (moves.d_and_f_exchanged) {
    CDB_LUTMASK const low_quarter(6, 0xFFFF);
    CDB_LUTMASK const old_f0 = f0;
    f0 = ~f2 & low_quarter;
    f2 = ~old_f0 & low_quarter;
  }
  if (shared) f2 = du_shared_f2(cell, mask, terms);
  f2.invert_input(5);
  f0 |= f2;
  return f0;
}

// Wyvrel cell in LUT mode: data g and h are not LUT inputs.
CDB_LUTMASK wy_lut_mask(CDB_ATOM_NODE const* cell, CDB_LUTMASK const& mask, WY_TERMS const& terms) {
  MAPPING forward(6, WY_DONT_CARE);
  POSITIONS used;
  for (unsigned i = 0; i < 6; ++i) {
    if (!terms[i]) continue;
    unsigned const p = lcell_comb_get_index_position(DB_DATA_H, terms[i]);
    if (p > DATA_F) {
      KINTERNAL_ERROR(
          atom_text("Unexpected input rotation on lcell %d. DATA_G and DATA_H are not expected to be used "
                    "when lcell is not in extended mode.",
                    cell));
    }
    forward[i] = p;
    used.set(p);
  }
  wy_match_up_dont_cares(forward, used, WY_DONT_CARE);
  check_no_dont_care(forward,
                     "std::none_of( new_mapping.begin(), new_mapping.end(), []( CDB_LUTMASK::INPUT_ID id ) { "
                     "return id == WY_DONT_CARE; } )");
  return CDB_LUTMASK(mask.get_num_inputs(), rotated(mask, forward).get_value());
}

// The two 5-input halves of an extended-LUT Wyvrel cell: the first over a, b, c, d,
// e, the second over a, b, f, g, e (f and g at its places 2 and 3).
struct WY_HALF {
  MAPPING forward = MAPPING(5, WY_DONT_CARE);
  POSITIONS used;
  void set(unsigned from, unsigned to) {
    forward[from] = to;
    used.set(to);
  }
};

bool in_places(unsigned p, std::initializer_list<unsigned> places) {
  return std::find(places.begin(), places.end(), p) != places.end();
}

// One term's move from place i to place p in the halves; a move out of its group is
// refused.
bool wy_extended_move(WY_HALF& first, WY_HALF& second, unsigned i, unsigned p) {
  switch (i) {
    case DATA_A:
    case DATA_B:
    case DATA_E:
      if (!in_places(p, {DATA_A, DATA_B, DATA_E})) return false;
      first.set(i, p);
      second.set(i, p);
      return true;
    case DATA_C:
    case DATA_D:
      if (!in_places(p, {DATA_C, DATA_D})) return false;
      first.set(i, p);
      return true;
    case DATA_F:
    case DATA_G:
      if (!in_places(p, {DATA_F, DATA_G})) return false;
      second.set(i - 3, p - 3);
      return true;
    default:
      return p == DATA_H;
  }
}

// Wyvrel cell in extended-LUT mode.
CDB_LUTMASK wy_extended_lut_mask(CDB_ATOM_NODE const* cell, CDB_LUTMASK const& mask, WY_TERMS const& terms) {
  WY_HALF first, second;
  for (unsigned i = 0; i < 8; ++i) {
    if (terms[i] && !wy_extended_move(first, second, i, lcell_comb_get_index_position(DB_DATA_H, terms[i]))) {
      KINTERNAL_ERROR(atom_text("Illegal port rotation on atom #%d", cell));
    }
  }
  wy_match_up_dont_cares(first.forward, first.used, 5);
  wy_match_up_dont_cares(second.forward, second.used, 5);
  check_no_dont_care(first.forward,
                     "std::none_of( new_mapping0.begin(), new_mapping0.end(), []( CDB_LUTMASK::INPUT_ID "
                     "id ) { return id == WY_DONT_CARE; } )");
  check_no_dont_care(second.forward,
                     "std::none_of( new_mapping1.begin(), new_mapping1.end(), []( CDB_LUTMASK::INPUT_ID "
                     "id ) { return id == WY_DONT_CARE; } )");
  CDB_LUTMASK low = as_six_inputs(rotated(mask.get_sub_lutmask_from_4luts(true, true, false, false), first.forward));
  CDB_LUTMASK high = as_six_inputs(rotated(mask.get_sub_lutmask_from_4luts(false, false, true, true), second.forward));
  high.invert_input(5);
  low |= high;
  return CDB_LUTMASK(mask.get_num_inputs(), low.get_value());
}

// Wyvrel cell in arithmetic mode: the adder reads data a to d only, and no term may
// come into a to d from e to h or drive the adder from e to h.
CDB_LUTMASK wy_lcell_comb_get_transformed_adder_lutmask(CDB_ATOM_NODE const* cell, CDB_LUTMASK const& mask,
                                                        WY_TERMS const& terms) {
  static CFG_READ_ONCE_SWITCH const skip_assert("cdb_atom_wyvrel_skip_arithmetic_assert", false);
  MAPPING forward(4, WY_DONT_CARE);
  POSITIONS used;
  for (unsigned i = 0; i < 8; ++i) {
    CDB_ATOM_ITERM const* const iterm = terms[i];
    if (!iterm) continue;
    int const place = iterm->get_port_type() - DB_DATA_A;
    if (place < 0 || place > int{DATA_H}) KINTERNAL_ERROR("found_lut_input");
    if (place <= int{DATA_D}) {
      if (i > DATA_D) {
        KINTERNAL_ERROR(
            atom_text("Atom #%d has moved a data input from DATA_E to DATA_H into the DATA_A to DATA_D range", cell));
      }
      forward[i] = place;
      used.set(place);
    } else if (iterm->is_connected(false)) {
      KINTERNAL_ERROR(skip_assert.is_on()
                          ? std::string("unexpected code reached")
                          : atom_text("Atom #%d is using data inputs outside the DATA_A to DATA_D range", cell));
    }
  }
  wy_match_up_dont_cares(forward, used, 4);
  check_no_dont_care(forward,
                     "std::none_of( new_mapping.begin(), new_mapping.end(), []( CDB_LUTMASK::INPUT_ID id ) { "
                     "return id == WY_DONT_CARE; } )");
  CDB_LUTMASK f0 = as_six_inputs(rotated(mask.get_sub_lutmask_from_4luts(true, false, false, false), forward));
  CDB_LUTMASK f1 = as_six_inputs(rotated(mask.get_sub_lutmask_from_4luts(false, true, false, false), forward));
  f1.invert_input(4);
  f0 |= f1;
  return CDB_LUTMASK(mask.get_num_inputs(), f0.get_value());
}

template <unsigned N>
std::array<CDB_ATOM_ITERM*, N> const& checked_terms(CUT_LCELL_UTIL::INPUT_STATE const& state, char const* type_text) {
  if (state.get_state_type() != LCELL_COMB_INPUT_STATE<N>::STATE_TYPE) KINTERNAL_ERROR(type_text);
  auto const* lcell_comb_state = dynamic_cast<LCELL_COMB_INPUT_STATE<N> const*>(&state);
  if (!lcell_comb_state) KINTERNAL_ERROR("lcell_comb_initial_state");
  return lcell_comb_state->m_iterms;
}

template <std::size_t N>
bool all_null(std::array<CDB_ATOM_ITERM*, N> const& terms) {
  return std::all_of(terms.begin(), terms.end(), [](CDB_ATOM_ITERM const* iterm) { return !iterm; });
}

void update_duskavel_mask(CDB_ATOM_DYNAMIC* cell, CDB_LUTMASK& mask, CUT_LCELL_UTIL::INPUT_STATE const& state) {
  DU_TERMS const& terms =
      checked_terms<7>(state, "CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM == initial_state->get_state_type ()");
  if (all_null(terms)) return;
  mask = CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(cell)
             ? du_lcell_comb_get_transformed_adder_lutmask(cell, mask, terms)
             : du_lut_mask(cell, mask, terms);
}

void update_wyvrel_mask(CDB_ATOM_NODE const* cell, CDB_LUTMASK& mask, CUT_LCELL_UTIL::INPUT_STATE const& state) {
  WY_TERMS const& terms =
      checked_terms<8>(state, "CDB_ATOM_WYVREL_LCELL_COMB_ENUM == initial_state->get_state_type ()");
  if (all_null(terms)) return;
  if (CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(cell)) {
    mask = wy_lcell_comb_get_transformed_adder_lutmask(cell, mask, terms);
  } else if (cell->test_bit(CDB_ATOM_BITS_EXTENDED_LUT)) {
    mask = wy_extended_lut_mask(cell, mask, terms);
  } else {
    mask = wy_lut_mask(cell, mask, terms);
  }
}

// The cell as the dynamic atom of its lcell_comb kind; null for any other atom.
CDB_ATOM_DYNAMIC* dynamic_lcell_comb(CDB_ATOM_NODE* cell) {
  CDB_ATOM_TYPE const type = cell->get_atom_type();
  if (type != CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM && type != CDB_ATOM_WYVREL_LCELL_COMB_ENUM) return nullptr;
  CDB_ATOM_DYNAMIC* const dynamic = cell->as_dynamic();
  if (!dynamic) KINTERNAL_ERROR("lcell_comb");
  return dynamic;
}

// A new snapshot of the cell's kind, its entries filled, in place of the old one; a
// cell of another kind leaves the old one.
template <class FILL>
void fill_state(CDB_ATOM_NODE const* cell, std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE>& state, FILL fill) {
  if (!cell) KINTERNAL_ERROR("atom");
  if (!cell->is_lcell_comb()) return;
  std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE> made = new_state(cell);
  if (!made) return;
  if (made->get_state_type() == CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM) {
    fill(state_terms<7>(*made));
  } else {
    fill(state_terms<8>(*made));
  }
  state = std::move(made);
}

}  // namespace

void CUT_LCELL_UTIL_ROTATION::get_state(CDB_ATOM_NODE const* cell,
                                        std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE>& state) {
  fill_state(cell, state, [cell](auto& terms) { read_cell_terms(cell, terms); });
}

void CUT_LCELL_UTIL_ROTATION::get_state(CDB_ATOM_NODE const* cell, std::vector<CDB_ATOM_ITERM*> const& iterms,
                                        std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE>& state) {
  // The list is checked before the old snapshot goes.
  fill_state(cell, state, [&iterms](auto& terms) { copy_terms(iterms, terms); });
}

void CUT_LCELL_UTIL_ROTATION::update_lutmask_after_rotation_from_state(
    CDB_ATOM_NODE* cell, CDB_LUTMASK& mask, std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE> const& state) {
  CDB_ATOM_DYNAMIC* const dynamic = dynamic_lcell_comb(cell);
  if (!dynamic) return;
  if (dynamic->get_atom_type() == CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM) {
    update_duskavel_mask(dynamic, mask, *state);
  } else {
    update_wyvrel_mask(dynamic, mask, *state);
  }
}

void CUT_LCELL_UTIL_ROTATION::update_lutmask_after_rotation_from_state(
    CDB_ATOM_NODE* cell, std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE> const& state) {
  CDB_ATOM_DYNAMIC* const dynamic = dynamic_lcell_comb(cell);
  if (!dynamic) return;
  // The sum mask is the cell's main mask, as set_lutmask writes it.
  CDB_LUTMASK mask(6, CUT_LCELL_UTIL::get_lutmask(dynamic));
  update_lutmask_after_rotation_from_state(dynamic, mask, state);
  CUT_LCELL_UTIL::set_lutmask(dynamic, mask, false);
}

void CUT_LCELL_UTIL::get_input_state(CDB_ATOM_NODE const* cell, std::unique_ptr<INPUT_STATE>& state) {
  if (!cell) KINTERNAL_ERROR("lcell_comb");
  CUT_LCELL_UTIL_ROTATION::get_state(cell, state);
}

void CUT_LCELL_UTIL::get_input_state(CDB_ATOM_NODE const* cell, std::vector<CDB_ATOM_ITERM*>& iterms,
                                     std::unique_ptr<INPUT_STATE>& state) {
  if (!cell) KINTERNAL_ERROR("lcell_comb");
  CUT_LCELL_UTIL_ROTATION::get_state(cell, iterms, state);
}

void CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(CDB_ATOM_NODE* cell, CDB_LUTMASK& mask,
                                                              std::unique_ptr<INPUT_STATE>& state) {
  if (!cell) KINTERNAL_ERROR("lcell_comb");
  if (state && cell->is_lcell_comb())
    CUT_LCELL_UTIL_ROTATION::update_lutmask_after_rotation_from_state(cell, mask, state);
}

void CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(CDB_ATOM_NODE* cell,
                                                              std::unique_ptr<INPUT_STATE>& state) {
  if (!cell) KINTERNAL_ERROR("lcell_comb");
  if (state && cell->is_lcell_comb()) CUT_LCELL_UTIL_ROTATION::update_lutmask_after_rotation_from_state(cell, state);
}

void CUT_LCELL_UTIL::update_lutmask_from_lutmask_map(CDB_ATOM_NODE* cell) {
  if (cell && cell->is_lcell_comb()) CUT_LCELL_UTIL_ROTATION::update_lutmask_from_lutmask_map(cell);
}
