/*
 * Expands the masks of a logic cell into full truth tables, searches for main-mask contents that
 * give those tables again after a caller has changed them, and packs the result into 64 bits. The
 * CELL_TABLES constructor fills the tables; its solve lists the candidates of each entry alone,
 * backtracks over groups of entries that share sub-LUT positions, then packs. The arrays sol and
 * n_solns carry the state between these steps, and packing needs them as a successful search
 * leaves them, with one candidate per entry. Expansion, search and packing share the numbering
 * made by positions.
 */
#include "cut_lcell_sub_lut.h"

#include <bit>
#include <string>
#include <utility>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "gen/gen_profile.h"
#include "msg_helpers_sys.h"
#include "cut_lcell_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace cut_sub_lut {

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr unsigned SUB_LUT_BITS = 16;
// Two to the power of five, one candidate per setting of the bits in ENTRY_BITS, so a set of
// candidates fits the 32 bits of an unsigned.
constexpr unsigned NUM_CANDIDATES = 32;

// The sub-LUT positions that entry x reads: j in F0 (and F1, F3 outside G mode), j1 in
// F1 and F3, j2a and j2b in F2 (data d at 0 and at 1).
struct POSITIONS {
  unsigned j, j1, j2a, j2b;
};

unsigned weight(unsigned x, unsigned mask, unsigned value) { return (x & mask) ? value : 0; }

// Data a is bit 0 of each position. For an entry with a, c and d at 1 and g at 0, j is 1 + 4 + 8 =
// 13, j2a is 5 and j2b is 13; in G mode j1 drops c for g and becomes 1 + 8 = 9.
POSITIONS positions(unsigned x, bool g_mode) {
  unsigned const ab = weight(x, c_dataa, 1) + weight(x, c_datab, 2);
  unsigned const j2a = ab + weight(x, c_datac, 4);
  unsigned const j = j2a + weight(x, c_datad, 8);
  unsigned const j1 = g_mode ? ab + weight(x, c_datag, 4) + weight(x, c_datad, 8) : j;
  return {j, j1, j2a, j2a + 8};
}

bool bit_of(std::uint64_t value, unsigned bit) { return (value >> bit) & 1u; }

// The five main-mask bits one entry depends on (bits 0 to 4 of a candidate value).
struct ENTRY_BITS {
  // F2 needs two bits because the share and combinational outputs choose between them by data d
  // but the adder operand by data f, so one entry can read both.
  bool f0, f1, f2_a, f2_b, f3;
};

// For v = 13, binary 01101, the bits f0, f2_a and f2_b are 1. This order must match the slots in
// solve_dep_grp_recurse.
ENTRY_BITS candidate_bits(unsigned v) {
  return {bit_of(v, 0), bit_of(v, 1), bit_of(v, 2), bit_of(v, 3), bit_of(v, 4)};
}

bool adder_sum(unsigned x, bool a, bool b) { return bool(x & c_cin) ^ a ^ b; }

bool adder_carry(unsigned x, bool a, bool b) { return (bool(x & c_cin) + a + b) >= 2; }

// The outputs of the model at entry x.
struct OUTPUTS {
  bool comb, sum, carry, share;
};

// Here the main mask also stands in for the other masks: F0 gives the adder's first operand, and
// F2 serves both as A1 and as the share function. One main mask then has to satisfy every
// requested output.
OUTPUTS model_outputs(unsigned x, ENTRY_BITS const& bits, bool shared_mode) {
  bool const f2 = (x & c_datad) ? bits.f2_b : bits.f2_a;
  bool const e = x & c_datae, f = x & c_dataf;
  bool const comb = f ? (e ? bits.f3 : f2) : (e ? bits.f1 : bits.f0);
  bool const y = shared_mode ? bool(x & c_sharein) : !(f ? bits.f2_b : bits.f2_a);
  return {comb, adder_sum(x, bits.f0, y), adder_carry(x, bits.f0, y), f2};
}

// The tables a solve or an expansion works on, with their flags.
struct TABLES {
  // Held by reference, so the tables must outlive this object.
  CUT_GEN_LUTMASK const& comb;
  CUT_GEN_LUTMASK const& sum;
  CUT_GEN_LUTMASK const& carry;
  CUT_GEN_LUTMASK const& share;
  bool use_comb, use_sum, use_carry, use_share;

  // An output whose flag is off does not restrict the candidates.
  bool match(unsigned x, OUTPUTS const& out) const {
    return (!use_comb || comb.get(x) == out.comb) && (!use_sum || sum.get(x) == out.sum) &&
           (!use_carry || carry.get(x) == out.carry) && (!use_share || share.get(x) == out.share);
  }
};

void require_lcell_comb(CDB_ATOM_NODE const* atom) {
  CDB_WYSIWYG_TYPE const type = atom->get_wysiwyg_type();
  if (type != CDB_DUSKAVEL_LCELL_COMB_ENUM && type != CDB_WYVREL_LCELL_COMB_ENUM) KINTERNAL_ERROR("Unsupported family");
}

// The combinational output from F0..F3 of the main mask.
bool comb_from_main(std::uint64_t main, unsigned x, bool g_mode) {
  // With e and f at 1 and j1 = 13, the bit read is 3 * 16 + 13 = 61. The odd quarters are F1 and
  // F3, which follow G mode.
  unsigned const quarter = weight(x, c_datae, 1) + weight(x, c_dataf, 2);
  POSITIONS const at = positions(x, g_mode);
  return bit_of(main, quarter * SUB_LUT_BITS + ((quarter & 1u) ? at.j1 : at.j));
}

// The adder's operands from A0 and A1 of the adder mask (A1 read with data f in the
// place of data d).
std::pair<bool, bool> adder_operands(std::uint64_t adder, unsigned x, bool shared_mode) {
  POSITIONS const at = positions(x, false);
  // With a and f at 1 and b and c at 0, this reads bit 16 + 1 + 8 = 25.
  bool const a1 = bit_of(adder, SUB_LUT_BITS + at.j2a + weight(x, c_dataf, 8));
  return {bit_of(adder, at.j), shared_mode ? bool(x & c_sharein) : !a1};
}

// Collects the group of entries that start at s, single-candidate entries first.
unsigned collect_group(unsigned s, unsigned stride, unsigned const* n_solns, int* group) {
  // An entry with one candidate leaves no choice. Taking those first fixes their positions before
  // the search branches, so a wrong candidate of a later entry fails early.
  unsigned n = 0;
  for (unsigned x = s; x < NUM_ENTRIES; x += stride) {
    if (n_solns[x] == 1) group[n++] = static_cast<int>(x);
  }
  for (unsigned x = s; x < NUM_ENTRIES; x += stride) {
    if (n_solns[x] != 1) group[n++] = static_cast<int>(x);
  }
  return n;
}

// Places one bit of a solution in the mask; a bit placed before must agree.
void place_bit(std::uint64_t& mask_val, std::uint64_t& mask_val_set, unsigned position, bool value,
               char const* name) {
  // The set mask tells a stored 0 from a position not yet written.
  std::uint64_t const bit = std::uint64_t{1} << position;
  if ((mask_val_set & bit) && bool(mask_val & bit) != value) {
    KINTERNAL_ERROR(std::string("!(mask_val_set & ") + name + ") || " + (value ? "" : "!") + "(mask_val & " +
                    name + ")");
  }
  mask_val_set |= bit;
  if (value) mask_val |= bit;
}

}  // namespace

void generate_full_lutmasks(CDB_ATOM_NODE* atom, CUT_GEN_LUTMASK& comb, CUT_GEN_LUTMASK& sum, CUT_GEN_LUTMASK& carry,
                            CUT_GEN_LUTMASK& share, bool use_comb, bool use_sum, bool use_carry, bool use_share,
                            bool g_mode, bool shared_mode) {
  if (use_comb || use_sum || use_carry || use_share) require_lcell_comb(atom);
  // A mask that no requested table needs stays 0 and is not read from the cell; operands made from
  // it below are not stored.
  std::uint64_t const main = use_comb ? CUT_LCELL_UTIL::get_lutmask(atom) : 0;
  std::uint64_t const adder = use_sum || use_carry ? CUT_LCELL_UTIL::get_adder_lutmask(atom, true) : 0;
  std::uint64_t const share_mask = use_share ? CUT_LCELL_UTIL::get_share_lutmask(atom) : 0;
  for (unsigned x = 0; x < NUM_ENTRIES; ++x) {
    if (use_comb) comb.set(x, comb_from_main(main, x, g_mode));
    auto const [a, b] = adder_operands(adder, x, shared_mode);
    if (use_sum) sum.set(x, adder_sum(x, a, b));
    if (use_carry) carry.set(x, adder_carry(x, a, b));
    if (use_share) share.set(x, bit_of(share_mask, positions(x, false).j));
  }
}

bool solve_for_4luts(CDB_ATOM_NODE*, CUT_GEN_LUTMASK const& comb, CUT_GEN_LUTMASK const& sum,
                     CUT_GEN_LUTMASK const& carry, CUT_GEN_LUTMASK const& share, bool use_comb, bool use_sum,
                     bool use_carry, bool use_share, bool g_mode, bool shared_mode, unsigned* sol,
                     unsigned* n_solns) {
  TABLES const tables{comb, sum, carry, share, use_comb, use_sum, use_carry, use_share};
  for (unsigned x = 0; x < NUM_ENTRIES; ++x) {
    sol[x] = 0;
    n_solns[x] = 0;
    // Each entry is first judged alone. If comb is the one table requested, an entry fixes one of
    // the five bits and keeps 16 candidates.
    for (unsigned v = 0; v < NUM_CANDIDATES; ++v) {
      if (!tables.match(x, model_outputs(x, candidate_bits(v), shared_mode))) continue;
      sol[x] |= 1u << v;
      ++n_solns[x];
    }
    // No mask can give this entry's outputs, so the search ends with the later entries of both
    // arrays unwritten.
    if (n_solns[x] == 0) return false;
  }
  // Entries that differ in data a, b or c never share a position, so each setting of the three is
  // a separate problem. In G mode F1 and F3 ignore c, entries that differ in c can meet there, and
  // a and b alone separate the groups.
  unsigned const stride = g_mode ? 4 : 8;
  // Sized for the larger groups of G mode, 512 / 4 = 128 entries; otherwise a group has 64.
  int group[NUM_ENTRIES / 4];
  for (unsigned s = 0; s < stride; ++s) {
    unsigned const n = collect_group(s, stride, n_solns, group);
    std::vector<int> F0(SUB_LUT_BITS, -1), F1(SUB_LUT_BITS, -1), F2(SUB_LUT_BITS, -1), F3(SUB_LUT_BITS, -1);
    if (!solve_dep_grp_recurse(F0, F1, F2, F3, group, sol, n_solns, g_mode, 0, n)) return false;
  }
  return true;
}

bool solve_dep_grp_recurse(std::vector<int>& F0, std::vector<int>& F1, std::vector<int>& F2, std::vector<int>& F3,
                           int* group, unsigned* sol, unsigned* n_solns, bool g_mode, unsigned k, unsigned n) {
  if (k == n) return true;
  unsigned const x = static_cast<unsigned>(group[k]);
  POSITIONS const at = positions(x, g_mode);
  // Slot b belongs to bit b of a candidate. The five pointers are distinct, since j2b is always
  // j2a + 8.
  int* const slots[] = {&F0[at.j], &F1[at.j1], &F2[at.j2a], &F2[at.j2b], &F3[at.j1]};
  for (unsigned v = 0; v < NUM_CANDIDATES; ++v) {
    if (!bit_of(sol[x], v)) continue;
    int* assigned[std::size(slots)];
    unsigned num_assigned = 0;
    bool agree = true;
    for (unsigned b = 0; b < std::size(slots) && agree; ++b) {
      int const want = bit_of(v, b);
      if (*slots[b] == -1) {
        *slots[b] = want;
        // Remembers what this step filled in, so that undoing it leaves the values of earlier
        // steps alone.
        assigned[num_assigned++] = slots[b];
      } else {
        agree = *slots[b] == want;
      }
    }
    if (agree && solve_dep_grp_recurse(F0, F1, F2, F3, group, sol, n_solns, g_mode, k + 1, n)) {
      // Narrowed only after the deeper steps have succeeded: until then sol[x] keeps its
      // candidates, which a retry from an earlier step needs.
      sol[x] = 1u << v;
      n_solns[x] = 1;
      return true;
    }
    for (unsigned i = 0; i < num_assigned; ++i) *assigned[i] = -1;
  }
  return false;
}

std::uint64_t map_to_atom_lutmask(CDB_ATOM_NODE*, bool, bool, bool, bool, bool g_mode, unsigned const* sol,
                                  unsigned const* n_solns) {
  std::uint64_t mask_val = 0, mask_val_set = 0;
  for (unsigned x = 0; x < NUM_ENTRIES; ++x) {
    if (n_solns[x] != 1) KINTERNAL_ERROR("n_solns[i]==1");
    // With one candidate left, the index of the single set bit is the candidate value.
    ENTRY_BITS const bits = candidate_bits(static_cast<unsigned>(std::countr_zero(sol[x])));
    POSITIONS const at = positions(x, g_mode);
    place_bit(mask_val, mask_val_set, at.j, bits.f0, "f0_bit");
    place_bit(mask_val, mask_val_set, SUB_LUT_BITS + at.j1, bits.f1, "f1_bit");
    place_bit(mask_val, mask_val_set, 2 * SUB_LUT_BITS + at.j2a, bits.f2_a, "f2_a_bit");
    place_bit(mask_val, mask_val_set, 2 * SUB_LUT_BITS + at.j2b, bits.f2_b, "f2_b_bit");
    place_bit(mask_val, mask_val_set, 3 * SUB_LUT_BITS + at.j1, bits.f3, "f3_bit");
  }
  // Each of the 64 positions must have been reached by some entry, or the mask would hold bits
  // nobody decided.
  if (~mask_val_set != 0) KINTERNAL_ERROR("(~mask_val_set)==0");
  return mask_val;
}

namespace {

bool drives_something(CDB_ATOM_NODE const* cell, DB_OUTPUT_PORT_TYPE port) {
  return cdb_is_connected(cell->get_output_term_by_type(port, 0), CDB_TRAVERSE::FLATTEN);
}

char flag_char(bool on) { return on ? '*' : ' '; }

}  // namespace

CELL_STATE read_cell_state(CDB_ATOM_NODE const* cell) {
  return {drives_something(cell, DB_COMB_OUT),  drives_something(cell, DB_SUM_OUT),
          drives_something(cell, DB_CARRY_OUT), drives_something(cell, DB_SHARE_OUT),
          cell->test_bit(CDB_ATOM_BITS_EXTENDED_LUT), cell->test_bit(CDB_ATOM_BITS_SHARED_ARITH)};
}

// Keeps the cell pointer without owning it, and a copy of the state, so later changes of the
// cell's modes do not reach solve.
CELL_TABLES::CELL_TABLES(CDB_ATOM_NODE* cell, CELL_STATE const& state) : m_cell(cell), m_state(state) {
  generate_full_lutmasks(cell, m_comb, m_sum, m_carry, m_share, state.comb, state.sum, state.carry, state.share,
                         state.extended, state.shared);
}

bool CELL_TABLES::solve(std::uint64_t* mask) {
  CELL_STATE const& s = m_state;
  std::vector<unsigned> sol(NUM_ENTRIES), n_solns(NUM_ENTRIES);
  if (!solve_for_4luts(m_cell, m_comb, m_sum, m_carry, m_share, s.comb, s.sum, s.carry, s.share, s.extended,
                       s.shared, sol.data(), n_solns.data())) {
    // The caller's mask is left as it was.
    return false;
  }
  *mask = map_to_atom_lutmask(m_cell, s.comb, s.sum, s.carry, s.share, s.extended, sol.data(), n_solns.data());
  return true;
}

void report_remap(std::string const& what, bool solved, GEN_STOPWATCH const& watch, CELL_STATE const& state) {
  if (!msg_debug_is_on(KMODULE_NAME, 2)) return;  // build no text for a channel that is off
  std::string const line = BREVANT::fmt_sprintf(
      "CUT_LCELL_UTIL Test: %s - %s  %s  (comb,sum,cout,shrout) = (%c,%c,%c,%c)  (ext,shr) = (%c,%c)", what.c_str(),
      solved ? "success" : "failed", watch.lap_str(7).c_str(), flag_char(state.comb), flag_char(state.sum),
      flag_char(state.carry), flag_char(state.share), flag_char(state.extended), flag_char(state.shared));
  // The finished text goes through "%s" so that a percent sign in it is not read as a format.
  msg_vdebug_impl(2, "%s", line.c_str());
}

}  // namespace cut_sub_lut
