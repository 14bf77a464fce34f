// Unateness of paths through the Duskavel family's atoms: the per-type tables and the
// logic cell's answer from its LUT masks.
#include <cstddef>

#include "cdb/cdb_atom_node.h"
#include "cut_lcell_util_sys.h"
#include "cut_unateness.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialization and yields 0 just to have
// something to store. Statics in one file are initialized in order of definition, so this runs
// after l_mem_initializer and before l_sentinels_set.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The .def file is included twice with different macro definitions: here it produces the tables,
// and in set_sentinels one call for each table. A new table therefore needs no other registration.
#define CUT_UNATENESS_TABLE_BEGIN(row_type, name) row_type name[] = {
#define CUT_UNATENESS_ENTRY(from, to, unateness) {from, to, CDB_UNATENESS_##unateness},
// Adds a placeholder as the last row, which set_sentinel overwrites.
#define CUT_UNATENESS_TABLE_END(name) {0, 0, CDB_UNATENESS_NONE}};
#include "cut_duskavel_unateness.def"

// A sentinel's ports are the enumerations' bounds, known only at run time.
template <class FROM, class TO, std::size_t N>
void set_sentinel(CUT_UNATENESS_ROW<FROM, TO> (&table)[N]) {
  // N is deduced from the array and includes the placeholder: a table with two entries has N = 3,
  // and its sentinel is table[2].
  table[N - 1].from = dsym_get_max_enum<FROM>();
  table[N - 1].to = dsym_get_max_enum<TO>();
}

void set_sentinels() {
#define CUT_UNATENESS_TABLE_END(name) set_sentinel(name);
#include "cut_duskavel_unateness.def"
}
// Has to stay below the tables it changes. Until it has run, their last rows hold port 0 rather
// than the bounds.
int const l_sentinels_set = (set_sentinels(), 0);

// Connected and not tied to GND.
bool is_live(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false) && !iterm->is_logical_gnd(); }

CDB_UNATENESS_ENUM unateness_at(CDB_LUTMASK const& mask, int input) {
  return CDB_LUTMASK::get_unateness(mask, static_cast<CDB_LUTMASK::INPUT_ID>(input));
}

// Works on a copy, so the caller's mask keeps its own size.
CDB_LUTMASK widened(CDB_LUTMASK mask, unsigned inputs) {
  mask.set_num_inputs(inputs);
  return mask;
}

// The adder's two 4-input halves: A over a to d, and B' over a, b, c and f, both as
// six-input masks; A also as it is.
struct ADDER_HALVES {
  // The wide forms have equal size and input numbering, so they can be combined bit by bit; a
  // serves shared arithmetic, which looks at that half alone.
  CDB_LUTMASK a, a_wide, b_wide;
};

ADDER_HALVES adder_halves(CDB_ATOM_NODE const* atom) {
  CDB_LUTMASK const adder(5, CUT_LCELL_UTIL::get_adder_lutmask(atom, true));
  CDB_LUTMASK const a = adder.get_sub_lutmask_from_4luts(true, false, false, false);
  CDB_LUTMASK b_wide = widened(adder.get_sub_lutmask_from_4luts(false, true, false, false), 6);
  // In its own mask the fourth input of B' sits at index 3, where A has d. Moving it to index 5
  // makes it f, so that combining the halves does not treat d and f as one input.
  b_wide.switch_inputs(3, 5);
  return {a, widened(a, 6), b_wide};
}

// Relies on the port values A to G being consecutive, as do the subtractions of DB_DATA_A that
// turn a port into a mask index.
bool is_data_input(DB_INPUT_PORT_TYPE port) { return port >= DB_DATA_A && port <= DB_DATA_G; }

// The combinational output: the main mask, in extended-LUT mode read as two halves
// P (quarters 0 and 2) and Q (quarters 1 and 3).
CDB_UNATENESS_ENUM comb_out_unateness(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE input) {
  if (!is_data_input(input)) return CDB_UNATENESS_NONE;
  // a gives 0, f gives 5 and g gives 6. A six-input mask has no index 6, so g must be dealt with
  // before k is used.
  int const k = input - DB_DATA_A;
  CDB_LUTMASK const lut(6, CUT_LCELL_UTIL::get_lutmask(atom));
  if (!atom->test_bit(CDB_ATOM_BITS_EXTENDED_LUT)) {
    if (input == DB_DATA_G) KINTERNAL_ERROR("input_port != DB_DATA_G");
    return unateness_at(lut, k);
  }
  CDB_LUTMASK const p = lut.get_sub_lutmask_from_4luts(true, false, true, false);
  CDB_LUTMASK const q = lut.get_sub_lutmask_from_4luts(false, true, false, true);
  switch (input) {
    case DB_DATA_C:
      // In extended mode index 2 means c in P but g in Q, so each of the two inputs is judged on
      // its own half.
      return unateness_at(p, 2);
    case DB_DATA_G:
      return unateness_at(q, 2);
    case DB_DATA_E: {
      CDB_LUTMASK q_wide = widened(q, 6);
      // Moves g from index 2 to index 5, so that it stays distinct from c, which holds index 2 in
      // P. The input e selects between the halves, P when it is 0 and Q when it is 1, so its
      // unateness comes from comparing them.
      q_wide.switch_inputs(2, 5);
      return CDB_LUTMASK::get_unateness(q_wide, widened(p, 6), CDB_LUTMASK::get_vcc_mask(6));
    }
    default:
      // Reached by a, b, d and f, which have the same index in both halves, so the full mask
      // answers for them.
      return unateness_at(lut, k);
  }
}

// The share mask has four inputs, so e, f and g cannot affect this output.
CDB_UNATENESS_ENUM share_out_unateness(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE input) {
  if (!is_data_input(input) || input > DB_DATA_D) return CDB_UNATENESS_NONE;
  return unateness_at(CDB_LUTMASK(4, CUT_LCELL_UTIL::get_share_lutmask(atom)), input - DB_DATA_A);
}

// The sum of the adder: unknown while a carry (or, shared, a share) comes in.
CDB_UNATENESS_ENUM sum_out_unateness(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE input, bool carry_live,
                                     bool share_live) {
  bool const shared = atom->test_bit(CDB_ATOM_BITS_SHARED_ARITH);
  // A live share input matters only in shared arithmetic; otherwise just the carry is looked at.
  if (carry_live || (shared && share_live)) return CDB_UNATENESS_UNKNOWN;
  int const k = input - DB_DATA_A;
  ADDER_HALVES const halves = adder_halves(atom);
  if (shared) return is_data_input(input) && k <= 3 ? unateness_at(halves.a, k) : CDB_UNATENESS_NONE;
  if (!is_data_input(input) || k > 5) return CDB_UNATENESS_NONE;
  // B' is stored inverted, so ~b_wide is the second addend and the sum without carry is A xor B.
  // If A is just a and B is just f, a raises the sum when f is 0 and lowers it when f is 1.
  return unateness_at(~halves.b_wide ^ halves.a_wide, k);
}

CDB_UNATENESS_ENUM carry_out_unateness(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE input, bool carry_live,
                                       bool share_live) {
  int const k = input - DB_DATA_A;
  ADDER_HALVES const halves = adder_halves(atom);
  if (atom->test_bit(CDB_ATOM_BITS_SHARED_ARITH)) {
    if (input == DB_CARRY_IN || input == DB_SHARE_IN) return CDB_UNATENESS_POSITIVE;
    if (k > 3) return CDB_UNATENESS_NONE;
    // The carry is set when at least two of A, carry and share are 1. With neither coming in, A
    // alone cannot reach two and has no effect. With one of them live, a rising A can only raise
    // the carry, so A's own unateness is the answer.
    return carry_live || share_live ? unateness_at(halves.a, k) : CDB_UNATENESS_NONE;
  }
  if (input == DB_CARRY_IN) return CDB_UNATENESS_POSITIVE;
  if (input == DB_DATA_E || input == DB_DATA_G || input == DB_SHARE_IN) return CDB_UNATENESS_NONE;
  // The carry made without a carry in: both addends are 1.
  CDB_LUTMASK const generate = ~halves.b_wide & halves.a_wide;
  if (!carry_live) return unateness_at(generate, k);
  // Neither half depends on e, so index 4 is free to stand for the carry in. The next line then
  // forms the majority: with A = 1 and B = 0, the result is 1 for c = 1 and 0 for c = 0.
  CDB_LUTMASK const c = CDB_LUTMASK::imask(6, 4);
  return unateness_at((c & (~halves.b_wide | halves.a_wide)) | (~c & generate), k);
}

}  // namespace

// The four arguments of generic_visit are, in order, the tables for port to port, to buried, from
// buried, and to and from buried. A null pointer marks a kind with no table for this atom.
void CUT_UNATENESS_VISITOR::visit_atom_duskavel_io_ibuf(CDB_ATOM_DYNAMIC*) {
  generic_visit(cut_duskavel_io_ibuf_default_unateness_table, nullptr, nullptr, nullptr);
}

void CUT_UNATENESS_VISITOR::visit_atom_duskavel_io_obuf(CDB_ATOM_DYNAMIC*) {
  generic_visit(cut_duskavel_io_obuf_default_unateness_table, nullptr, nullptr, nullptr);
}

// There is no port-to-port table here: the flip-flop's paths are described as ending or starting
// at a buried point.
void CUT_UNATENESS_VISITOR::visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC*) {
  generic_visit(nullptr, cut_duskavel_ff_default_unateness_table_to_buried,
                cut_duskavel_ff_default_unateness_table_from_buried, nullptr);
}

void CUT_UNATENESS_VISITOR::visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC*) {
  generic_visit(cut_duskavel_ram_default_unateness_table, cut_duskavel_ram_default_unateness_table_to_buried,
                cut_duskavel_ram_default_unateness_table_from_buried,
                cut_duskavel_ram_default_unateness_table_to_and_from_buried);
}

void CUT_UNATENESS_VISITOR::visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC*) {
  generic_visit(cut_duskavel_lutram_default_unateness_table, cut_duskavel_lutram_default_unateness_table_to_buried,
                cut_duskavel_lutram_default_unateness_table_from_buried,
                cut_duskavel_lutram_default_unateness_table_to_and_from_buried);
}

// Inputs tied to VCC are refused up front. Since is_live already leaves out GND, a live carry or
// share in the helpers is then a signal and not a constant.
CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::lcell_comb_unateness(CDB_ATOM_DYNAMIC const* atom,
                                                               CDB_UNATENESS_ENUM start) const {
  CDB_ATOM_ITERM const* const carry_in = atom->get_input_term_by_type(DB_CARRY_IN, 0);
  CDB_ATOM_ITERM const* const share_in = atom->get_input_term_by_type(DB_SHARE_IN, 0);
  if (m_iterm->is_logical_vcc()) KINTERNAL_ERROR("!iterm->is_logical_vcc()");
  if (cdb_is_connected(carry_in) && carry_in->is_logical_vcc()) {
    KINTERNAL_ERROR("!cdb_is_connected(carry_in) || !carry_in->is_logical_vcc()");
  }
  if (cdb_is_connected(share_in) && share_in->is_logical_vcc()) {
    KINTERNAL_ERROR("!cdb_is_connected(share_in) || !share_in->is_logical_vcc()");
  }
  DB_INPUT_PORT_TYPE const input = m_input_type;
  if (input != DB_SHARE_IN && input != DB_CARRY_IN && !is_data_input(input)) {
    KINTERNAL_ERROR(
        "input_port == DB_SHARE_IN || input_port == DB_CARRY_IN || input_port == DB_DATA_A || input_port == "
        "DB_DATA_B || input_port == DB_DATA_C || input_port == DB_DATA_D || input_port == DB_DATA_E || "
        "input_port == DB_DATA_F || input_port == DB_DATA_G");
  }
  switch (m_output_type) {
    case DB_COMB_OUT:
      return comb_out_unateness(atom, input);
    case DB_SHARE_OUT:
      return share_out_unateness(atom, input);
    case DB_SUM_OUT:
      return sum_out_unateness(atom, input, is_live(carry_in), is_live(share_in));
    case DB_CARRY_OUT:
      return carry_out_unateness(atom, input, is_live(carry_in), is_live(share_in));
    default:
      msg_vdebug_impl(2, "Unknown output port type.  The default unateness is set to UNKNOWN.");
      // Only an unlisted output port gets the start value; the four known outputs ignore it.
      return start;
  }
}

void CUT_UNATENESS_VISITOR::visit_atom_duskavel_lcell_comb(CDB_ATOM_DYNAMIC* atom) {
  if (!m_iterm) KINTERNAL_ERROR("iterm != NULL");
  CDB_UNATENESS_ENUM const start = m_iterm->is_vcc_or_gnd() ? CDB_UNATENESS_NONE : CDB_UNATENESS_UNKNOWN;
  CDB_UNATENESS_ENUM const unateness = lcell_comb_unateness(atom, start);
  // The masks describe the function behind the input, so an inversion on the input itself is
  // applied afterwards, once, to whatever answer came back.
  m_unateness = need_to_invert_unateness(m_iterm, m_input_type) ? invert_unateness(unateness) : unateness;
}
