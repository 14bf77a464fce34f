// Equations of Pellor-style atoms. Logic cells: the LUT function at the combinational
// output as a sum of products over the 4-LUTs datae and dataf choose (or the two halves
// of the extended mode), and the adder and share functions as named sub-equations.
// Registers, with the register generator the bus and RAM equations wrap data in; I/O
// pads and buffers; the control and bus sub-equations; LUT-RAMs, and the parts of the
// RAM-block equations the families share.
#include "cut_eqn_util_pellor.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cga/cga_interface.h"
#include "cut_atom_message_name.h"
#include "cut_cga_util_sys.h"
#include "cut_eqn_signal_names.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_misc.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "cut_ram_util_sys.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator runs the initialiser for its side effect and stores 0, so the variable exists
// just to make the call happen at load. Initialisation follows the order of definition within a
// source file, which puts l_mem_initializer first.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Mask inputs are numbered as in SIX_LUT_INPUTS: dataa is 0, datac 2, datae 4 and dataf 5. The
// independence tests below use these numbers, so the table and the constants must change together.
constexpr unsigned NUM_6LUT_INPUTS = 6;
constexpr CDB_LUTMASK::INPUT_ID DATAC_INPUT = 2, DATAE_INPUT = 4, DATAF_INPUT = 5;

// The punctuation of logic-cell equations; every blank is part of a text.
struct COMB_PUNCTUATION {
  // `close` carries a leading blank and pairs with `open`, while `close_head` has none and pairs
  // with the function heads such as "SUM(". The joined texts `plus`, `close_or` and `and_open`
  // each open or close a parenthesis that a neighbouring push has to match.
  CDB_EQN_CELL const open{"( "}, close{" )"}, close_head{")"}, and_op{" & "}, or_op{" # "}, and_open{" & ( "},
      close_or{" ) # "}, plus{" ) + ( "}, lcell{"LCELL("}, sum{"SUM("}, carry{"CARRY("}, share{"SHARE("};
};

// Built on first use, so the cells do not depend on the order in which globals of different source
// files are initialised.
COMB_PUNCTUATION const& punct() {
  static COMB_PUNCTUATION const cells;
  return cells;
}

// One candidate input of an operand list: its cell and term in the cell structure.
struct COMB_INPUT {
  // Pointers to members rather than to cells: the operand tables can then be compile-time
  // constants and are applied to whichever cell structure a call passes, as in cells.*input.cell.
  CDB_EQN_CELL CUT_EQN_COMB_CELL_STRUCT::*cell;
  CDB_ATOM_ITERM* CUT_EQN_COMB_CELL_STRUCT::*term;
};

// Pasting the name pairs a cell with its own term: COMB_INPUT_OF(dataa) gives dataa and p_dataa. A
// cell therefore cannot be listed with the marks of another input.
#define COMB_INPUT_OF(name) COMB_INPUT{&CUT_EQN_COMB_CELL_STRUCT::name, &CUT_EQN_COMB_CELL_STRUCT::p_##name}
// Position in these tables is the input number in the mask: entry 0 is mask input 0. Reordering a
// table changes the function that is written, not just its look.
constexpr std::array FOUR_LUT_INPUTS{COMB_INPUT_OF(dataa), COMB_INPUT_OF(datab), COMB_INPUT_OF(datac),
                                     COMB_INPUT_OF(datad)};
// The second addend reads dataf where the first reads datad, so its fourth mask position must be
// paired with dataf.
constexpr std::array SECOND_ADDER_INPUTS{COMB_INPUT_OF(dataa), COMB_INPUT_OF(datab), COMB_INPUT_OF(datac),
                                         COMB_INPUT_OF(dataf)};
constexpr std::array SIX_LUT_INPUTS{COMB_INPUT_OF(dataa), COMB_INPUT_OF(datab), COMB_INPUT_OF(datac),
                                    COMB_INPUT_OF(datad), COMB_INPUT_OF(datae), COMB_INPUT_OF(dataf)};
// Five positions, since datae has been used up in choosing the half. dataf moves from position 5
// of the full mask to position 4, and datag takes position 2.
constexpr std::array EXTENDED_HIGH_INPUTS{COMB_INPUT_OF(dataa), COMB_INPUT_OF(datab), COMB_INPUT_OF(datag),
                                          COMB_INPUT_OF(datad), COMB_INPUT_OF(dataf)};
constexpr std::array EXTENDED_LOW_INPUTS{COMB_INPUT_OF(dataa), COMB_INPUT_OF(datab), COMB_INPUT_OF(datac),
                                         COMB_INPUT_OF(datad), COMB_INPUT_OF(dataf)};
#undef COMB_INPUT_OF

bool is_live(CDB_ATOM_ITERM const* term) { return term && cdb_is_connected(term, false); }

bool global_mark(CDB_ATOM_ITERM const* term) { return is_live(term) && cut_iterm_is_global_for_eqn(term); }

// A constant input's cell already reads its level, so only a driven input is marked.
bool inversion_mark(CDB_ATOM_ITERM const* term) {
  return is_live(term) && !term->is_vcc_or_gnd() && term->invert_for_eqn(true);
}

// The input's operand, complemented when `complement`.
void push_operand(CDB_EQN_INFO* eq, CDB_EQN_CELL const& cell, CDB_ATOM_ITERM const* term, bool complement) {
  // The two flags combine as an exclusive or. An input read inverted (true) and asked for
  // complemented (true) gives false and is written plain; with just one of them set it is written
  // inverted.
  eq->push_back_global(cell, global_mark(term), inversion_mark(term) != complement);
}

// A missing term is neither tied high nor tied low, so a select without a term goes through the
// same path as a driven one.
bool tied_high(CDB_ATOM_ITERM const* term) { return term && term->is_logical_vcc(); }
bool tied_low(CDB_ATOM_ITERM const* term) { return term && term->is_logical_gnd(); }

// Reduces the mask over the candidates, one per mask input, and lists those it depends on.
void setup_operands(CDB_LUTMASK& mask, std::span<COMB_INPUT const> candidates, std::vector<CDB_EQN_CELL*>& operands,
                    std::vector<bool>& inverted, std::vector<bool>& global, bool* depends_on,
                    CUT_EQN_COMB_CELL_STRUCT& cells) {
  // The lists are emptied first, so a caller may pass vectors left over from an earlier mask.
  operands.clear();
  inverted.clear();
  global.clear();
  // This changes the mask in place and renumbers what remains. The loop appends the kept
  // candidates in their old order, which makes operand k the input k of the reduced mask. A
  // 4-input mask that depends on datab and datad gives depends_on = 0, 1, 0, 1, a 2-input mask and
  // the operands datab, datad.
  reduce_lutmask_to_dependents(mask, depends_on);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!depends_on[i]) continue;
    CDB_ATOM_ITERM const* term = cells.*candidates[i].term;
    // The list holds addresses inside `cells`, so the structure must outlive the use of the
    // operands.
    operands.push_back(&(cells.*candidates[i].cell));
    inverted.push_back(inversion_mark(term));
    global.push_back(global_mark(term));
  }
}

// The expression of the mask reduced over the candidates.
void push_reduced_expression(CDB_EQN_INFO* eq, CDB_LUTMASK mask, std::span<COMB_INPUT const> candidates,
                             CUT_EQN_COMB_CELL_STRUCT& cells) {
  // Sized for the largest mask, so one buffer fits the four-input and six-input tables alike. The
  // mask came in by value, so the reduction leaves the caller's copy whole.
  std::array<bool, CDB_LUTMASK::MAX_INPUTS> depends_on{};
  std::vector<CDB_EQN_CELL*> operands;
  std::vector<bool> inverted, global;
  setup_operands(mask, candidates, operands, inverted, global, depends_on.data(), cells);
  cut_create_lut_eqn_helper(mask, operands, inverted, global, eq);
}

// The vcc or gnd cell for a constant mask, else its reduced expression.
void push_function(CDB_EQN_INFO* eq, CDB_LUTMASK const& mask, std::span<COMB_INPUT const> candidates,
                   CUT_EQN_COMB_CELL_STRUCT& cells) {
  // A constant mask depends on no input, and reducing it would leave an empty operand list. It is
  // therefore written as a constant before the reduction is reached.
  if (mask.is_vcc())
    eq->push_back(cells.vcc);
  else if (mask.is_gnd())
    eq->push_back(cells.gnd);
  else
    push_reduced_expression(eq, mask, candidates, cells);
}

// A half of the extended mode over all five of its inputs, none left out.
void push_extended_half(CDB_EQN_INFO* eq, CDB_LUTMASK const& half, std::span<COMB_INPUT const> inputs,
                        CUT_EQN_COMB_CELL_STRUCT& cells) {
  if (half.is_vcc() || half.is_gnd()) {
    eq->push_back(half.is_vcc() ? cells.vcc : cells.gnd);
    return;
  }
  // The half is not reduced, so the operands must cover its five inputs one for one and in table
  // order; skipping one here would shift the rest onto the wrong mask inputs.
  std::vector<CDB_EQN_CELL*> operands;
  std::vector<bool> inverted, global;
  for (COMB_INPUT const& input : inputs) {
    operands.push_back(&(cells.*input.cell));
    inverted.push_back(inversion_mark(cells.*input.term));
    global.push_back(global_mark(cells.*input.term));
  }
  cut_create_lut_eqn_helper(half, operands, inverted, global, eq);
}

// "( " the datae literal " & ( " the half " )", left open for the caller's closing text.
void push_extended_product(CDB_EQN_INFO* eq, CDB_LUTMASK const& half, std::span<COMB_INPUT const> inputs,
                           bool complement, CUT_EQN_COMB_CELL_STRUCT& cells) {
  // Two parentheses are opened and one is closed, giving "( E & ( half )". The caller adds " ) # "
  // after the first product and " )" after the second.
  eq->push_back(punct().open);
  // For the half of datae = 0 the select's literal is complemented.
  push_operand(eq, cells.datae, cells.p_datae, complement);
  eq->push_back(punct().and_open);
  push_extended_half(eq, half, inputs, cells);
  eq->push_back(punct().close);
}

// datae selects between the half of datae = 1 (datag in place of datac) and that of datae = 0.
// An unconnected select (a design file may hold one) is written under its unconnected
// text, as the other inputs are.
void push_extended_form(CDB_EQN_INFO* eq, CDB_LUTMASK const& mask, CUT_EQN_COMB_CELL_STRUCT& cells) {
  // The four flags pick the 4-LUTs by index, datae being bit 0 and dataf bit 1 of the index.
  // Indices 1 and 3 therefore have datae = 1, indices 0 and 2 have datae = 0, and what still tells
  // the two apart in a half is dataf.
  CDB_LUTMASK const high = mask.get_sub_lutmask_from_4luts(false, true, false, true);
  CDB_LUTMASK const low = mask.get_sub_lutmask_from_4luts(true, false, true, false);
  // Independence of datae alone would not be enough to drop the select, because mask position 2 is
  // datag in one half and datac in the other. When the mask ignores that position too, both halves
  // are the same function of dataa, datab, datad and dataf, and either one may stand for the
  // whole.
  if ((mask.is_independent_of(DATAE_INPUT) && mask.is_independent_of(DATAC_INPUT)) || tied_high(cells.p_datae)) {
    push_extended_half(eq, high, EXTENDED_HIGH_INPUTS, cells);
  } else if (tied_low(cells.p_datae)) {
    // With the select tied to ground the half of datae = 1 cannot be reached, so datag does not
    // appear in the equation.
    push_extended_half(eq, low, EXTENDED_LOW_INPUTS, cells);
  } else {
    // The pieces join to "( E & ( high ) ) # ( !E & ( low ) )", E being the datae literal.
    push_extended_product(eq, high, EXTENDED_HIGH_INPUTS, false, cells);
    eq->push_back(punct().close_or);
    push_extended_product(eq, low, EXTENDED_LOW_INPUTS, true, cells);
    eq->push_back(punct().close);
  }
}

// How the mask and its terminal treat one of the selects datae and dataf.
struct SELECT_INPUT {
  // A reference into the cell structure, so a SELECT_INPUT must not outlive the `cells` it was
  // made from.
  CDB_EQN_CELL const& cell;
  CDB_ATOM_ITERM const* term;
  // When the mask ignores the select, its value 0 stands for both values: products at 1 are
  // skipped and those at 0 are written without the literal. Otherwise the same 4-LUT would appear
  // twice, once with the select and once with its complement.
  bool independent;
  // Rules out products at value 0 when the mask depends on the select, and drops the literal at
  // value 1, where it would be a constant true factor.
  bool high;  // tied to VCC
  // Rules out products at value 1. The products at 0 still carry the complemented literal when the
  // mask depends on the select.
  bool low;   // tied to ground

  // Whether products with the select at `value` are written.
  bool allows(bool value) const { return value ? !independent && !low : independent || !high; }
  // Whether such a product writes the select's literal.
  bool writes_literal(bool value) const { return value ? !high : !independent; }
};

SELECT_INPUT select_input(CDB_EQN_CELL const& cell, CDB_ATOM_ITERM const* term, CDB_LUTMASK const& mask,
                          CDB_LUTMASK::INPUT_ID input) {
  // The values are matched to the members by position, so this order must follow the declaration;
  // the three flags share a type and a swap would still compile.
  return {cell, term, mask.is_independent_of(input), tied_high(term), tied_low(term)};
}

// One product: "( " literal " & " for each literal written, the 4-LUT in "( " ... " )"
// unless it is VCC, then one " )" per literal.
void push_product(CDB_EQN_INFO* eq, std::span<SELECT_INPUT const* const> literals, std::span<bool const> values,
                  CDB_LUTMASK const& lut, CUT_EQN_COMB_CELL_STRUCT& cells) {
  COMB_PUNCTUATION const& p = punct();
  // With datae = 1 and dataf = 0 the text is "( E & ( !F & ( lut ) ) )". Each literal opens a
  // parenthesis that stays open until the last loop closes as many as there were literals.
  for (std::size_t i = 0; i < literals.size(); ++i) {
    SELECT_INPUT const& select = *literals[i];
    eq->push_back(p.open);
    // A select at value 0 enters the product complemented.
    push_operand(eq, select.cell, select.term, !values[i]);
    // " & " needs something after it: another literal or the 4-LUT. For a 4-LUT that is VCC the
    // same example ends as "( E & ( !F ) )".
    if (i + 1 < literals.size() || !lut.is_vcc()) eq->push_back(p.and_op);
  }
  // A 4-LUT that is VCC adds no factor. GND does not get here, since push_sum_of_products skips
  // it, so the reduction gets a mask that depends on at least one input.
  if (!lut.is_vcc()) {
    eq->push_back(p.open);
    push_reduced_expression(eq, lut, FOUR_LUT_INPUTS, cells);
    eq->push_back(p.close);
  }
  for (std::size_t i = 0; i < literals.size(); ++i) eq->push_back(p.close);
}

// The products of the four 4-LUTs at (datae, dataf) = (0, 0), (1, 0), (0, 1), (1, 1)
// that the selects' ties and the mask allow, joined by " # ".
void push_sum_of_products(CDB_EQN_INFO* eq, CDB_LUTMASK const& mask, CUT_EQN_COMB_CELL_STRUCT& cells) {
  // An unconnected select is written under its unconnected text, as the other inputs are.
  SELECT_INPUT const e = select_input(cells.datae, cells.p_datae, mask, DATAE_INPUT);
  SELECT_INPUT const f = select_input(cells.dataf, cells.p_dataf, mask, DATAF_INPUT);
  bool written = false;
  for (unsigned lut_index = 0; lut_index < 4; ++lut_index) {
    // Bit 0 of the index is datae and bit 1 is dataf, so index 2 means datae = 0 and dataf = 1.
    // The sub-mask flags below follow the same numbering.
    bool const e_value = lut_index & 1u;
    bool const f_value = lut_index & 2u;
    CDB_LUTMASK const lut =
        mask.get_sub_lutmask_from_4luts(lut_index == 0, lut_index == 1, lut_index == 2, lut_index == 3);
    // A 4-LUT that is GND would add a false term to the sum, so its product is left out. For a
    // mask that ignores dataf, whose 4-LUT 0 is GND and 4-LUT 1 is a function g, indices 0, 2 and
    // 3 are skipped and the result is "( E & ( g ) )".
    if (!e.allows(e_value) || !f.allows(f_value) || lut.is_gnd()) continue;
    // Filled from the front: only the first `count` entries are set, and the call to push_product
    // passes on just those.
    std::array<SELECT_INPUT const*, 2> literals{};
    std::array<bool, 2> values{};
    std::size_t count = 0;
    if (e.writes_literal(e_value)) {
      literals[count] = &e;
      values[count++] = e_value;
    }
    if (f.writes_literal(f_value)) {
      literals[count] = &f;
      values[count++] = f_value;
    }
    // The separator is decided by what was written, not by the index, because any of the four
    // products may have been skipped.
    if (written) eq->push_back(punct().or_op);
    // Without a literal and with a VCC 4-LUT push_product would append nothing, which would leave
    // the equation empty or ending in " # ".
    if (count == 0 && lut.is_vcc())
      eq->push_back(cells.vcc);  // the ties leave the one 4-LUT, which is VCC
    else
      push_product(eq, std::span(literals).first(count), std::span(values).first(count), lut, cells);
    written = true;
  }
  if (!written) eq->push_back(cells.gnd);  // the ties leave only 4-LUTs that are GND
}

void push_comb_body(CDB_EQN_INFO* eq, CDB_LUTMASK const& mask, CUT_EQN_COMB_CELL_STRUCT& cells,
                    CDB_ATOM_NODE const* atom) {
  // Constants come first because the branches below expect a mask that depends on some input.
  if (mask.is_vcc() || mask.is_gnd()) {
    eq->push_back(mask.is_vcc() ? cells.vcc : cells.gnd);
  } else if (atom->test_bit(CDB_ATOM_BITS_EXTENDED_LUT)) {
    // Extended mode is tested before the shortcuts below, since they pair mask position 2 with
    // datac, while in this mode it is datag or datac depending on datae.
    push_extended_form(eq, mask, cells);
  } else if (mask.is_independent_of(DATAE_INPUT) && mask.is_independent_of(DATAF_INPUT)) {
    // When neither select matters the four 4-LUTs are equal, so the first one stands for the whole
    // function.
    push_function(eq, mask.get_sub_lutmask_from_4luts(true, false, false, false), FOUR_LUT_INPUTS, cells);
  } else if (cut_eqn_lutmask_remap_test_on()) {
    // The remap test works on the whole six-input mask, so it skips the split by datae and dataf
    // and leaves the choice of pivots to the expansion.
    push_reduced_expression(eq, mask, SIX_LUT_INPUTS, cells);
  } else {
    push_sum_of_products(eq, mask, cells);
  }
}

// head, a cell that refers to `sub` under `name`, ")".
void push_named_sub_eqn(CDB_EQN_INFO* eq, CDB_EQN_CELL const& head, std::unique_ptr<CDB_EQN_INFO> sub,
                        std::string name) {
  CDB_EQN_CELL cell;
  // release() gives up the pointer here, so the unique_ptr no longer deletes the sub-equation once
  // the cell refers to it.
  cell.replace_with_sub_equation(sub.release(), std::move(name));
  eq->push_back(head);
  eq->push_back(std::move(cell));
  eq->push_back(punct().close_head);
}

void check_output(CDB_EQN_INFO const* eq, CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm,
                  DB_OUTPUT_PORT_TYPE usage, char const* usage_error) {
  // The null test has to come first, because the usage test reads the output term. `usage_error`
  // carries the text of the failed condition, so the error names the caller's own requirement.
  if (!eq || !atom || !oterm) KINTERNAL_ERROR("eq!=0 && atom!=0 && oterm!=0");
  if (!oterm->is_used_as(usage)) KINTERNAL_ERROR(usage_error);
}

// The adder at a sum or carry output, as a sub-equation named after the output term.
void push_adder_output(CDB_EQN_INFO* eq, CDB_LUTMASK const& a, CDB_LUTMASK const& b,
                       CUT_EQN_COMB_CELL_STRUCT& cells, CDB_ATOM_NODE* atom, CDB_ATOM_OTERM const* oterm,
                       CDB_EQN_CELL const& head) {
  auto sub = std::make_unique<CDB_EQN_INFO>();
  cut_create_adder_eqn(sub.get(), a, b, cells, atom);
  // For an output whose signal name is x, with the SUM head, the caller's equation gets "SUM(", a
  // cell named x_adder_eqn and ")". The name comes from the output term, so the sum and the carry
  // of one cell get separate sub-equations.
  push_named_sub_eqn(eq, head, std::move(sub), cut_eqn_signal_name(oterm) + "_adder_eqn");
}

}  // namespace

// Gives other equation writers the four-input operand setup. The mask must have four inputs and
// `depends_on` room for four entries; the mask is reduced in place, and the operands point into
// `cells`.
void setup_4lut_arrays(CDB_LUTMASK& mask, std::vector<CDB_EQN_CELL*>& operands, std::vector<bool>& inverted,
                       std::vector<bool>& global, bool* depends_on, CUT_EQN_COMB_CELL_STRUCT& cells) {
  setup_operands(mask, FOUR_LUT_INPUTS, operands, inverted, global, depends_on, cells);
}

void cut_create_adder_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK a, CDB_LUTMASK b, CUT_EQN_COMB_CELL_STRUCT& cells,
                          CDB_ATOM_NODE* atom) {
  if (!eq || !atom) KINTERNAL_ERROR("eq!=0 && atom!=0");
  COMB_PUNCTUATION const& p = punct();
  // The result reads "( a ) + ( b )", or "( a ) + ( b ) + ( cin )" with a carry in. Each " ) + ( "
  // closes one addend and opens the next, so exactly one `open` and one `close` frame the whole.
  eq->push_back(p.open);
  push_function(eq, a, FOUR_LUT_INPUTS, cells);
  eq->push_back(p.plus);
  // In shared arithmetic the second addend is the share input and `b` is not used. Otherwise the
  // complement of `b` is written: a `b` that is GND appears as the VCC text.
  if (atom->test_bit(CDB_ATOM_BITS_SHARED_ARITH))
    push_operand(eq, cells.sharein, cells.p_sharein, false);
  else
    push_function(eq, ~b, SECOND_ADDER_INPUTS, cells);
  // An unconnected carry in adds no operand, rather than a third addend with an empty or
  // placeholder text.
  if (cdb_is_connected(cells.p_cin, false)) {
    eq->push_back(p.plus);
    push_operand(eq, cells.cin, cells.p_cin, false);
  }
  eq->push_back(p.close);
}

void cut_create_share_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK share, CUT_EQN_COMB_CELL_STRUCT& cells,
                          CDB_ATOM_NODE* atom) {
  if (!eq || !atom) KINTERNAL_ERROR("eq!=0 && atom!=0");
  // No parentheses are added here; cut_create_bel_shareout_eqn puts the result between "SHARE("
  // and ")".
  push_function(eq, share, FOUR_LUT_INPUTS, cells);
}

// The visited output decides which function is written. The input cells are filled once before
// that choice, since the writers read their operands and constant texts from them.
void CUT_EQN_UTIL_IMPL::visit_atom_pellor_pgx_lcell_comb_common(CDB_ATOM_NODE* atom) {
  if (!m_eq || !atom || !m_oterm) KINTERNAL_ERROR("m_eq!=0 && atom!=0 && m_oterm!=0");
  DB_OUTPUT_PORT_TYPE const usage = m_oterm->get_any_usage_as();
  // Rewritten whole on every call: nothing carries from one cell to the next.
  CUT_EQN_COMB_CELL_STRUCT eqn_cells;
  cut_set_comb_input_cells(atom, eqn_cells, m_eq->get_source_resolver());
  switch (usage) {
    case DB_COMB_OUT:
      cut_create_bel_combout_eqn(m_eq, CDB_LUTMASK(NUM_6LUT_INPUTS, CUT_LCELL_UTIL::get_lutmask(atom)), eqn_cells,
                                 atom, m_oterm);
      return;
    case DB_SUM_OUT:
    case DB_CARRY_OUT: {
      // A five-input mask holds two 4-LUTs: index 0 is the first addend and index 1 the second.
      // The flags for indices 2 and 3 stay false because a mask of this size does not have them.
      CDB_LUTMASK const adder(5, CUT_LCELL_UTIL::get_adder_lutmask(atom, true));
      CDB_LUTMASK const a = adder.get_sub_lutmask_from_4luts(true, false, false, false);
      CDB_LUTMASK const b = adder.get_sub_lutmask_from_4luts(false, true, false, false);
      if (usage == DB_SUM_OUT)
        cut_create_bel_sumout_eqn(m_eq, a, b, eqn_cells, atom, m_oterm);
      else
        cut_create_bel_cout_eqn(m_eq, a, b, eqn_cells, atom, m_oterm);
      return;
    }
    case DB_SHARE_OUT:
      cut_create_bel_shareout_eqn(m_eq, CDB_LUTMASK(4, CUT_LCELL_UTIL::get_share_lutmask(atom)), eqn_cells, atom,
                                  m_oterm);
      return;
    default:
      // Any other output kind ends in a warning and the default equation instead of an internal
      // error, so the export goes on.
      write_foreign_output(atom);
      return;
  }
}

// An output of a port the atom's primitive has no equation of (the catalogue's port maps
// do not bound an atom's terms, so a design file may give it another primitive's).
void CUT_EQN_UTIL_IMPL::write_foreign_output(CDB_ATOM_NODE* atom) {
  // The owner frees the message at the end of the function, after it has been posted.
  std::unique_ptr<MSG_W> const warning(MSG_CUT::W::CUT_EQUATION_OF_FOREIGN_OUTPUT(
      cut_atom_message_name(atom), dsym_enum_to_string(m_oterm->get_any_usage_as())));
  warning->post();
  default_visit(atom);
}

void CUT_EQN_UTIL_IMPL::cut_set_comb_input_cells(CDB_ATOM_NODE* atom, CUT_EQN_COMB_CELL_STRUCT& cells,
                                                 CDB_EQN_INFO::SOURCE_RESOLVER source) {
// The .def file supplies one row per input, and each row expands to a fetch of the term and a fill
// of its cell. The term is stored even when missing, because the marks and the tie tests read it
// later. An input added to the structure needs its row there.
#define CUT_EQN_COMB_INPUT(cell, term, port, unconnected, letter)                                    \
  cells.term = atom->get_input_term_by_type(port, 0);                                                \
  populate_cell(cells.term, cells.cell, cells.gnd, cells.vcc, unconnected, letter, atom->port_defaults_to_vcc(port), \
                source);
#include "cut_eqn_comb_inputs.def"
}

void CUT_EQN_UTIL_IMPL::cut_create_bel_cout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK a, CDB_LUTMASK b,
                                                CUT_EQN_COMB_CELL_STRUCT& cells, CDB_ATOM_NODE* atom,
                                                CDB_ATOM_OTERM* oterm) {
  check_output(eq, atom, oterm, DB_CARRY_OUT, "oterm->is_used_as(::DB_CARRY_OUT)");
  // The carry writes the same adder text as the sum; the head and the sub-equation's name tell the
  // two apart.
  push_adder_output(eq, a, b, cells, atom, oterm, punct().carry);
}

void CUT_EQN_UTIL_IMPL::cut_create_bel_sumout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK a, CDB_LUTMASK b,
                                                  CUT_EQN_COMB_CELL_STRUCT& cells, CDB_ATOM_NODE* atom,
                                                  CDB_ATOM_OTERM* oterm) {
  check_output(eq, atom, oterm, DB_SUM_OUT, "oterm->is_used_as(::DB_SUM_OUT)");
  push_adder_output(eq, a, b, cells, atom, oterm, punct().sum);
}

void CUT_EQN_UTIL_IMPL::cut_create_bel_shareout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK share,
                                                    CUT_EQN_COMB_CELL_STRUCT& cells, CDB_ATOM_NODE* atom,
                                                    CDB_ATOM_OTERM* oterm) {
  check_output(eq, atom, oterm, DB_SHARE_OUT, "oterm->is_used_as(::DB_SHARE_OUT)");
  auto sub = std::make_unique<CDB_EQN_INFO>();
  cut_create_share_eqn(sub.get(), share, cells, atom);
  // For an output signal named x the sub-equation is x_share_eqn, written as "SHARE(", that cell
  // and ")".
  push_named_sub_eqn(eq, punct().share, std::move(sub), cut_eqn_signal_name(oterm) + "_share_eqn");
}

void CUT_EQN_UTIL_IMPL::cut_create_bel_combout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK mask,
                                                   CUT_EQN_COMB_CELL_STRUCT& cells, CDB_ATOM_NODE* atom,
                                                   CDB_ATOM_OTERM* oterm) {
  check_output(eq, atom, oterm, DB_COMB_OUT, "oterm->is_used_as(::DB_COMB_OUT)");
  // The body tests inputs 4 and 5 and splits the mask into four 4-LUTs, which needs exactly six
  // inputs.
  if (mask.get_num_inputs() != NUM_6LUT_INPUTS)
    KINTERNAL_ERROR("lutmask.get_num_inputs() == static_cast<unsigned int>(NUM_6LUT_INPUTS)");
  // Kept in a variable so that the opening "LCELL(" and its closing parenthesis depend on one
  // answer.
  bool const wrapped = atom->wants_lcell_wrapper();
  if (wrapped) eq->push_back(punct().lcell);
  push_comb_body(eq, mask, cells, atom);
  if (wrapped) eq->push_back(punct().close_head);
}

// Registers.

namespace {

// The punctuation of a register's equation; ",  , " stands around the blank fourth position.
struct FF_PUNCTUATION {
  // `cc` stands for two separators with nothing between them. The fourth argument is thus left
  // blank while those after it keep their places.
  CDB_EQN_CELL const dff{"DFFEAS("}, c{", "}, cc{",  , "}, pe{")"};
};

FF_PUNCTUATION const& ff_punct() {
  static FF_PUNCTUATION const cells;
  return cells;
}

// A register input with the marks of its term when it has one, connected or not. A
// constant input's cell already reads its level, so it is not marked inverted.
void push_ff_input(CDB_EQN_INFO* eq, CDB_EQN_CELL const& cell, CDB_ATOM_ITERM const* term) {
  bool const global = term && cut_iterm_is_global_for_eqn(term);
  bool const inverted = term && !term->is_vcc_or_gnd() && term->invert_for_eqn(true);
  eq->push_back_global(cell, global, inverted);
}

// One argument position of a register: an input's cell and term.
struct FF_ARGUMENT {
  // Holds a reference and a bare pointer, so it is meant to live no longer than the call it is
  // passed to.
  CDB_EQN_CELL const& cell;
  CDB_ATOM_ITERM const* term;
};

// The inputs, joined by ", ".
void push_ff_inputs(CDB_EQN_INFO* eq, std::initializer_list<FF_ARGUMENT> arguments) {
  bool first = true;
  for (FF_ARGUMENT const& argument : arguments) {
    // The separator precedes the second and later inputs, so a group neither starts nor ends with
    // one. The caller writes the separators between groups.
    if (!first) eq->push_back(ff_punct().c);
    push_ff_input(eq, argument.cell, argument.term);
    first = false;
  }
}

// The clear is marked only when connected, its inversion read without the port's polarity.
void push_ff_clear(CDB_EQN_INFO* eq, CDB_EQN_CELL const& cell, CDB_ATOM_ITERM const* term) {
  // Tested first because the two marks below read the term, which may be missing.
  bool const connected = cdb_is_connected(term, false);
  bool const global = connected && cut_iterm_is_global_for_eqn(term);
  bool const inverted = connected && !term->is_vcc_or_gnd() && term->invert_for_eqn(false);
  eq->push_back_global(cell, global, inverted);
}

// The mode is checked as well as the text, so a sub-equation that happens to be named "VCC" or
// "GND" is not taken for the constant. A null cell matches no text.
bool is_text(CDB_EQN_CELL const* cell, char const* text) {
  return cell && cell->get_mode() == CDB_EQN_CELL::TEXT && cell->get_string() == text;
}

// ", " and the cell, which is left out when null or, with `vcc_is_empty`, VCC.
void push_reg_argument(CDB_EQN_INFO& reg, CDB_EQN_CELL* cell, bool vcc_is_empty) {
  // The separator is written even when the argument is left out, so later arguments keep their
  // positions. With just data d and clock clk the register reads "DFFE(d, clk, , , )".
  reg.push_back(CDB_EQN_CELL(", "));
  if (cell && !(vcc_is_empty && cut_eqn_cell_is_vcc(cell))) reg.push_back(*cell);
}

}  // namespace

void CUT_EQN_UTIL_IMPL::visit_atom_pellor_pgx_ff_common(CDB_ATOM_NODE* atom) {
  if (!m_eq || !atom || !m_oterm) KINTERNAL_ERROR("eq!=0 && atom!=0 && m_oterm!=0");
  // The equation describes the registered output, so an output of another kind is handed to
  // write_foreign_output before anything is appended.
  if (!m_oterm->is_used_as(DB_REG_OUT)) {
    write_foreign_output(atom);
    return;
  }
  // Rewritten whole on every call: nothing carries from one register to the next.
  CUT_EQN_FF_CELL_STRUCT cells;
  cut_set_ff_input_cells(atom, cells, m_eq->get_source_resolver());
  FF_PUNCTUATION const& p = ff_punct();
  // The argument order is data, clock, clear, a blank, enable, load data, asynchronous load,
  // synchronous clear, synchronous load. The pushes must keep this order, because the text
  // identifies an argument by its place alone.
  m_eq->push_back(p.dff);
  push_ff_inputs(m_eq, {{cells.din, cells.p_din}, {cells.clk, cells.p_clk}});
  m_eq->push_back(p.c);
  push_ff_clear(m_eq, cells.aclr, cells.p_aclr);
  m_eq->push_back(p.cc);
  // adata and sdata share one position. The presence of the adata term decides, not whether it is
  // connected, so an unconnected adata still hides sdata.
  FF_ARGUMENT const load_data = cells.p_adata ? FF_ARGUMENT{cells.adata, cells.p_adata}
                                              : FF_ARGUMENT{cells.sdata, cells.p_sdata};
  push_ff_inputs(m_eq, {{cells.ena, cells.p_ena},
                        load_data,
                        {cells.aload, cells.p_aload},
                        {cells.sclr, cells.p_sclr},
                        {cells.sload, cells.p_sload}});
  m_eq->push_back(p.pe);
}

void CUT_EQN_UTIL_IMPL::cut_set_ff_input_cells(CDB_ATOM_NODE* atom, CUT_EQN_FF_CELL_STRUCT& cells,
                                               CDB_EQN_INFO::SOURCE_RESOLVER source) {
// Works like the table of logic-cell inputs, except that an unconnected input is written as a
// single blank. Its argument position then stays visible between the separators.
#define CUT_EQN_FF_INPUT(cell, term, port, letter)                                                            \
  cells.term = atom->get_input_term_by_type(port, 0);                                                        \
  populate_cell(cells.term, cells.cell, cells.gnd, cells.vcc, " ", letter, atom->port_defaults_to_vcc(port), \
                source);
#include "cut_eqn_ff_inputs.def"
}

bool cut_eqn_cell_is_vcc(CDB_EQN_CELL* cell) { return is_text(cell, "VCC"); }

// A missing cell counts as GND here, whereas cut_eqn_cell_is_vcc answers false for one; the two
// tests are not mirror images.
bool cut_eqn_cell_is_gnd(CDB_EQN_CELL* cell) { return !cell || is_text(cell, "GND"); }

// `out` must arrive as a text cell that holds the register's name, and leaves as a sub-equation
// under that name. The parameters take the enable before the clear, but the text puts the clear
// first, so callers must follow the parameter order.
void cut_eqn_gen_reg(CDB_EQN_CELL* out, CDB_EQN_CELL* d, CDB_EQN_CELL* clk, CDB_EQN_CELL* ena, CDB_EQN_CELL* clr,
                     CDB_EQN_CELL* slot4, CDB_EQN_CELL* slot6, CDB_EQN_CELL* slot7) {
  if (!out) KINTERNAL_ERROR("eqn_cell != 0");
  if (!d) KINTERNAL_ERROR("d_input != 0");
  // Without a clock, or with data that is always low, the data is the register's value.
  if (!clk || (is_text(d, "GND") && !slot4)) {
    *out = *d;
    // `out` has become a copy of the data cell and the name it arrived with is gone, so a caller
    // that pushes it gets the unregistered value.
    return;
  }
  // One of the two extra slots is enough to select the longer form, which then writes both
  // positions and leaves the missing one blank.
  bool const with_slots = slot6 || slot7;
  auto reg = std::make_unique<CDB_EQN_INFO>();
  reg->push_back(CDB_EQN_CELL(with_slots ? "DFFEA" : "DFFE"));
  reg->push_back(CDB_EQN_CELL("("));
  reg->push_back(*d);
  // The clock is kept even when it reads VCC. For the clear, slot4 and the enable a VCC cell is
  // the same as none, and just the empty position remains.
  push_reg_argument(*reg, clk, false);
  push_reg_argument(*reg, clr, true);
  push_reg_argument(*reg, slot4, true);
  push_reg_argument(*reg, ena, true);
  if (with_slots) {
    push_reg_argument(*reg, slot6, false);
    push_reg_argument(*reg, slot7, false);
  }
  reg->push_back(CDB_EQN_CELL(")"));
  // The name has to be taken before the cell is replaced, since the text is where it is stored.
  std::string name = out->get_string();
  if (name.empty()) KINTERNAL_ERROR("eqn_name != \"\"");
  out->replace_with_sub_equation(reg.release(), std::move(name));
}

// I/O pads and buffers, control and bus sub-equations.

namespace {

// The end marker of the port lists below, so it must not be used as a port within them.
DB_INPUT_PORT_TYPE port_bound() { return dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }

// The ports whose groups an input buffer's equation lists, then an output buffer's.
DB_INPUT_PORT_TYPE* ibuf_ports() {
  // Not const because cut_eqn_generate_input_port_names takes a pointer to non-const ports. The
  // list order is the order of the groups in the equation.
  static DB_INPUT_PORT_TYPE ports[] = {DB_IPORT_IBUF_DATAIN, DB_NDATA, port_bound()};
  return ports;
}

DB_INPUT_PORT_TYPE* obuf_ports() {
  static DB_INPUT_PORT_TYPE ports[] = {DB_IPORT_OBUF_DATAIN, DB_OUTPUT_ENABLE, DB_DYNAMIC_TERMINATION_CONTROL_IN,
                                       DB_IPORT_392, DB_IPORT_578, port_bound()};
  return ports;
}

// "." name, "[" index "]" for a bit of a wide port, "(" operand ")".
void push_port_group(CDB_EQN_INFO* eq, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, CDB_ATOM_ITERM* term,
                     int wide_index) {
  // Bit 3 of a wide port p driven by s reads ".p[3](s)"; a negative index marks a one-bit port,
  // which reads ".p(s)". If the operand has no driver through the hierarchy, the parentheses stay
  // empty.
  eq->push_back(CDB_EQN_CELL("."));
  eq->push_back(CDB_EQN_CELL(CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), port)));
  if (wide_index >= 0) eq->push_back(CDB_EQN_CELL(fmt::format("[{}]", wide_index)));
  eq->push_back(CDB_EQN_CELL("("));
  cut_push_back_connected_operand(eq, term, atom->port_defaults_to_vcc(port));
  eq->push_back(CDB_EQN_CELL(")"));
}

void push_port_groups(CDB_EQN_INFO* eq, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
  // The width comes from the primitive's port map and must be at least 1, so the port has to be
  // one the atom implements; the caller checks that.
  int const width = WYS_INFO::get_input_port_map_value(atom->get_wysiwyg_type(), port, 1).size;
  if (width < 1) KINTERNAL_ERROR("port_width > 0");
  if (width == 1) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port, 0);
    if (cdb_is_connected(term, false)) push_port_group(eq, atom, port, term, -1);
    return;
  }
  // Bits that are neither connected nor tied to a constant get no group, and groups have no
  // separator since each starts with ".". With bits 0 and 2 in use the text is ".p[0](s).p[2](t)".
  for (int i = 0; i < width; ++i) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port, static_cast<unsigned short>(i));
    if (term && (term->is_connected(false) || term->is_vcc_or_gnd())) push_port_group(eq, atom, port, term, i);
  }
}

// A cell reading `text`, or none for an empty text.
std::unique_ptr<CDB_EQN_CELL> optional_cell(std::string const& text) {
  // Null is how cut_eqn_gen_reg is told that an argument is absent, so an empty name must not
  // become a cell with an empty text.
  return text.empty() ? nullptr : std::make_unique<CDB_EQN_CELL>(text);
}

}  // namespace

void CUT_EQN_UTIL_IMPL::visit_atom_io_pad_common(CDB_ATOM_NODE* atom) {
  if (!m_eq || !atom) KINTERNAL_ERROR("m_eq!=0 && atom!=0");
  // The direction bits are tested in this order and the first one set decides. With none of them
  // set nothing is appended.
  if (atom->test_bit(CDB_ATOM_BITS_INPUT))
    m_eq->push_back(CDB_EQN_CELL("INPUT()"));
  else if (atom->test_bit(CDB_ATOM_BITS_BIDIR))
    m_eq->push_back(CDB_EQN_CELL("BIDIR()"));
  else if (atom->test_bit(CDB_ATOM_BITS_OUTPUT))
    m_eq->push_back(CDB_EQN_CELL("OUTPUT()"));
}

void CUT_EQN_UTIL_IMPL::visit_atom_io_ibuf_common(CDB_ATOM_NODE* atom) {
  if (!m_eq || !atom) KINTERNAL_ERROR("m_eq!=0 && atom!=0");
  // A connected second data input marks the buffer as differential. It changes the head, and the
  // port list below then writes that input as a group of its own.
  CDB_ATOM_ITERM const* ndata = atom->get_input_term_by_type(DB_NDATA, 0);
  m_eq->push_back(CDB_EQN_CELL(ndata && ndata->is_connected(false) ? "LVDS_INPUT_BUFFER(" : "INPUT_BUFFER("));
  cut_eqn_generate_input_port_names(ibuf_ports(), atom, m_eq);
  m_eq->push_back(CDB_EQN_CELL(")"));
}

void CUT_EQN_UTIL_IMPL::visit_atom_pellor_pgx_io_obuf_common(CDB_ATOM_NODE* atom) {
  if (!m_eq || !atom || !m_oterm) KINTERNAL_ERROR("m_eq!=0 && atom!=0 && m_oterm!=0");
  // Decided by the complementary output and not by the output being visited, so both outputs of
  // one buffer get the same head. The search looks through the hierarchy.
  bool const differential =
      cdb_is_connected(atom->get_output_term_by_type(DB_OPORT_BUF_DATAOUT_BAR, 0), CDB_TRAVERSE::FLATTEN);
  m_eq->push_back(CDB_EQN_CELL(differential ? "LVDS_OUTPUT_BUFFER." : "OUTPUT_BUFFER."));
  // The visited output's port name follows the dot, which tells apart the equations of a buffer's
  // outputs.
  m_eq->push_back(
      CDB_EQN_CELL(CDB_ATOM_NODE::static_get_output_port_string(atom->get_atom_type(), m_oterm->get_any_usage_as())));
  m_eq->push_back(CDB_EQN_CELL("("));
  cut_eqn_generate_input_port_names(obuf_ports(), atom, m_eq);
  m_eq->push_back(CDB_EQN_CELL(")"));
}

void cut_eqn_generate_input_port_names(DB_INPUT_PORT_TYPE* input_port_types, CDB_ATOM_NODE* atom,
                                       CDB_EQN_INFO* eq) {
  if (!input_port_types) KINTERNAL_ERROR("input_port_types");
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (!eq) KINTERNAL_ERROR("eq != NULL");
  DB_INPUT_PORT_TYPE const bound = port_bound();
  for (DB_INPUT_PORT_TYPE const* port = input_port_types; *port != bound; ++port) {
    // A value beyond the marker means a bad list, or one that lacks its end marker and has run
    // into other memory.
    if (*port > bound) KINTERNAL_ERROR("port_type < ::dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
    // Ports the atom does not implement are passed over, so one list can serve several atom types.
    // push_port_groups relies on this when it requires a width.
    if (atom->implements(*port)) push_port_groups(eq, atom, *port);
  }
}

// `cell` arrives with the control's name as its text. It leaves either empty, with nothing
// appended to `parent`, or as a sub-equation of that name that has also been appended.
void cut_eqn_generate_zem_ec_control(CDB_ATOM_ITERM* iterm, CDB_EQN_INFO* parent, CDB_EQN_CELL* cell) {
  if (!parent || !cell) KINTERNAL_ERROR("parent != 0 && cell != 0");
  if (!iterm || !(iterm->is_connected(false) || iterm->is_vcc_or_gnd())) {
    // The caller still writes its separator, so an unconnected control shows as an empty argument.
    cell->set_string("");
    return;
  }
  auto control = std::make_unique<CDB_EQN_INFO>();
  if (iterm->is_vcc_or_gnd()) {
    // The terminal's own constant: the port's default does not change what it is tied to.
    control->push_back(CDB_EQN_CELL(iterm->is_logical_vcc() ? "VCC" : "GND"));
  } else {
    CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
    // An input without a driver is an internal error here, while bus bits go through
    // cut_push_back_connected_operand, which warns and appends nothing.
    if (!source) KINTERNAL_ERROR("iterm_src != 0");
    cut_push_back_source_literal(control.get(), iterm, source);
  }
  std::string name = cell->get_string();
  cell->replace_with_sub_equation(control.release(), std::move(name));
  parent->push_back(*cell);
}

namespace {

// The width a bus of the port can have: its primitive's, or more where the atom has terms
// beyond it. A wider parameter, which a design file may give, is bounded by it with a warning.
int bus_width_within_terms(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, int width) {
  // The terms are searched only when the parameter exceeds the primitive's width, so the usual
  // case costs one lookup.
  int bound = WYS_INFO::get_input_port_map_value(atom->get_wysiwyg_type(), port, 1).size;
  if (width <= bound) return width;
  // The highest index plus one is the width the terms reach. For a parameter of 10, a primitive
  // width of 8 and a highest index of 8 the bound becomes 9, and the bus is cut to 9 bits with a
  // warning.
  for (CDB_ATOM_ITERM const* term : atom->iterms())
    if (term->get_port_type() == port) bound = std::max(bound, term->get_port_index(*atom) + 1);
  if (width <= bound) return width;
  std::unique_ptr<MSG_W> const warning(MSG_CUT::W::CUT_RAM_BUS_WIDER_THAN_ITS_TERMS(
      cut_atom_message_name(atom), dsym_enum_to_string(port), width, bound));
  warning->post();
  return bound;
}

}  // namespace

void cut_eqn_generate_zem_ec_input_bus(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int width, CDB_EQN_INFO* parent,
                                       std::string& name, bool registered, std::string& clk, std::string& ena,
                                       std::string& clr) {
  if (!atom || !parent) KINTERNAL_ERROR("atom != 0 && parent != 0");
  // Bit 0 stands for the whole bus: when it is unconnected nothing is appended, whatever the other
  // bits hold. The separators the caller writes around the bus remain.
  if (width < 1 || !cdb_is_connected(atom->get_input_term_by_type(port, 0), false)) return;
  width = bus_width_within_terms(atom, port, width);
  auto bus = std::make_unique<CDB_EQN_INFO>();
  // A one-bit bus is written as its bare operand.
  if (width != 1) bus->push_back(CDB_EQN_CELL("BUS("));
  for (int i = 0; i < width; ++i) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port, static_cast<unsigned short>(i));
    if (term && term->is_connected(false))
      cut_push_back_connected_operand(bus.get(), term, atom->port_defaults_to_vcc(port));
    // The separator does not depend on the bit being connected, so a bit's place gives its index.
    // Three bits with bit 1 unconnected read "BUS(x, , y)".
    if (i + 1 < width) bus->push_back(CDB_EQN_CELL(", "));
  }
  if (width != 1) bus->push_back(CDB_EQN_CELL(")"));
  CDB_EQN_CELL bus_cell(name);
  bus_cell.replace_with_sub_equation(bus.release(), name);
  if (!registered) {
    parent->push_back(std::move(bus_cell));
    return;
  }
  // cut_eqn_gen_reg takes the register's name from this text, so the cell must be given it before
  // the call.
  CDB_EQN_CELL reg_cell(name + "_reg");
  std::unique_ptr<CDB_EQN_CELL> const clock = optional_cell(clk), enable = optional_cell(ena),
                                      clear = optional_cell(clr);
  // An empty clock name has become a null cell, in which case the call copies the bus into
  // reg_cell and no register is written even though one was asked for.
  cut_eqn_gen_reg(&reg_cell, &bus_cell, clock.get(), enable.get(), clear.get(), nullptr, nullptr, nullptr);
  parent->push_back(std::move(reg_cell));
}

namespace {

// The controls of a LUT-RAM, at index 0 where the atom implements the port.
struct HRAM_CONTROL {
  DB_INPUT_PORT_TYPE port;
  char const* suffix;
};
// In the order of the MLAB_CELL arguments.
enum HRAM_CONTROL_ID { HRAM_CLK0, HRAM_CLK1, HRAM_ENA0, HRAM_ENA1, HRAM_ENA2, HRAM_ENA3, HRAM_CLR, HRAM_CLR0, HRAM_CLR1,
                       HRAM_CONTROL_COUNT };
// The row number is the HRAM_CONTROL_ID, and the loops over this table also give the argument
// order. Moving a row without its enumerator would attach names and terms to the wrong control.
constexpr std::array<HRAM_CONTROL, HRAM_CONTROL_COUNT> HRAM_CONTROLS{{
    {DB_CLOCK0, "_clk0"},
    {DB_CLOCK1, "_clk1"},
    {DB_IPORT_CLOCK_ENABLE0, "_ena0"},
    {DB_IPORT_CLOCK_ENABLE1, "_ena1"},
    {DB_IPORT_CLOCK_ENABLE2, "_ena2"},
    {DB_IPORT_CLOCK_ENABLE3, "_ena3"},
    {DB_IPORT_CLEAR, "_clr"},
    {DB_IPORT_39, "_clr0"},
    {DB_IPORT_40, "_clr1"},
}};

// An empty name means that the control is absent or unconnected; a null term means that the atom
// does not implement the port or has no term there.
struct HRAM_NAMES {
  std::array<CDB_ATOM_ITERM*, HRAM_CONTROL_COUNT> terms{};
  std::array<std::string, HRAM_CONTROL_COUNT> controls;
  // Stays empty. It gives the bus writer, which takes its names by non-const reference, something
  // to bind to where there is no such control.
  std::string none;
  std::string const& operator[](HRAM_CONTROL_ID id) const { return controls[id]; }
};

HRAM_NAMES hram_names(CDB_ATOM_NODE* atom, std::string const& base) {
  HRAM_NAMES names;
  for (std::size_t i = 0; i < HRAM_CONTROL_COUNT; ++i) {
    DB_INPUT_PORT_TYPE const port = HRAM_CONTROLS[i].port;
    CDB_ATOM_ITERM* term = atom->implements(port) ? atom->get_input_term_by_type(port, 0) : nullptr;
    names.terms[i] = term;
    // Clock 0 is named even when unconnected. The write-side buses are registered on it, and an
    // empty name would make cut_eqn_gen_reg drop their registers.
    if (i == HRAM_CLK0 || cdb_is_connected(term, false)) names.controls[i] = base + HRAM_CONTROLS[i].suffix;
  }
  return names;
}

CUT_RAM_MODE hram_flags(CDB_ATOM_NODE const* atom) {
  KTL_BOOL_VECTOR bits(CDB_RAM_FLAG_COUNT);
  // If the query fails, the vector is made anew, so nothing the failed call may have left in it is
  // read as a flag.
  if (!cga_current_interface()->get_flag_data(atom, CGA_FLAG_RAM_FLAGS, &bits)) bits = KTL_BOOL_VECTOR(CDB_RAM_FLAG_COUNT);
  return CUT_RAM_MODE(std::move(bits));
}

int hram_width(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id) {
  return static_cast<int>(cut_cga_get_uint_data(atom, id, false));
}

bool is_hram_type(CDB_ATOM_TYPE type) {
  return type == CDB_ATOM_DUSKAVEL_LUTRAM_ENUM || type == CDB_ATOM_WYVREL_LUTRAM_ENUM ||
         type == CDB_ATOM_KESTRAMO_LUTRAM_ENUM;
}

// The port B address: unregistered unless flag 11 is set.
void push_hram_read_address(CDB_ATOM_NODE* atom, CDB_EQN_INFO* mlab, CUT_RAM_MODE const& flags, std::string base,
                            HRAM_NAMES& names) {
  std::string name = base + "_portbaddr";
  int const width = hram_width(atom, CGA_UINT_ADDRESS_WIDTH);
  // The unregistered form needs no control names, yet the bus writer takes them by reference,
  // hence the one empty string passed three times.
  if (!flags.test(CDB_RAM_REG_ADDRESS)) {
    std::string none;
    cut_eqn_generate_zem_ec_input_bus(atom, DB_IPORT_PORT_B_ADDRESS, width, mlab, name, false, none, none, none);
    return;
  }
  if (atom->get_atom_type() == CDB_ATOM_DUSKAVEL_LUTRAM_ENUM) {
    // Its family's LUT-RAMs have no such register, but a design file may set the flag.
    std::unique_ptr<MSG_W> const warning(
        MSG_CUT::W::CUT_LUTRAM_REGISTERED_READ_ADDRESS(cut_atom_message_name(atom)));
    warning->post();
  }
  // The clock choice also fixes the enable: clock 1 goes with enable 3 and clock 0 with enable 2.
  bool const clock1 = flags.test(CDB_RAM_INPUT_CLOCK1);
  // Copies, because the bus writer takes non-const references and the names are read through a
  // const accessor. An unconnected control yields an empty string and is left out of the register.
  std::string clk = names[clock1 ? HRAM_CLK1 : HRAM_CLK0];
  std::string ena = names[clock1 ? HRAM_ENA3 : HRAM_ENA2];
  std::string clr = flags.test(CDB_RAM_CLEAR_INPUT) ? names[HRAM_CLR0] : std::string();
  cut_eqn_generate_zem_ec_input_bus(atom, DB_IPORT_PORT_B_ADDRESS, width, mlab, name, true, clk, ena, clr);
}

// A registered write-side bus on clock 0 and enable 2.
void push_hram_write_bus(CDB_ATOM_NODE* atom, CDB_EQN_INFO* mlab, DB_INPUT_PORT_TYPE port, CGA_UINT_DATA_ENUM width,
                         std::string name, HRAM_NAMES& names) {
  std::string clk = names[HRAM_CLK0], ena = names[HRAM_ENA2];
  cut_eqn_generate_zem_ec_input_bus(atom, port, hram_width(atom, width), mlab, name, true, clk, ena, names.none);
}

// The output register's clear: clear 1 where the atom has it, else the clear.
std::unique_ptr<CDB_EQN_CELL> hram_output_clear(CDB_ATOM_NODE const* atom, HRAM_NAMES const& names) {
  // Whether the port exists decides, not whether it is connected: an atom that has clear 1 but
  // leaves it unconnected gets no clear, and the other clear is not tried.
  if (atom->implements(DB_IPORT_40)) return optional_cell(names[HRAM_CLR1]);
  if (atom->implements(DB_IPORT_CLEAR)) return optional_cell(names[HRAM_CLR]);
  return nullptr;
}

}  // namespace

void CUT_EQN_UTIL_IMPL::visit_atom_generate_hram_eqn_common(CDB_ATOM_NODE* /*atom*/) {
  if (!m_oterm) KINTERNAL_ERROR("CUT_EQN_UTIL_IMP::visit_atom_generate_hram_eqn_common expects non-null oterm");
  // For other outputs of the atom the equation is left as it is.
  if (m_oterm->is_used_as(DB_PORT_B_DATA_OUT)) cut_generate_hram_eqn_common(m_oterm, m_eq);
}

void cut_generate_hram_eqn_common(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eq) {
  CDB_ATOM_NODE* atom = oterm->get_atom();
  if (!is_hram_type(atom->get_atom_type())) KINTERNAL_ERROR("Found non-HRAM structure atom call to HRAM eqn writer.");
  std::string const base = cut_eqn_ram_base_name(oterm);
  HRAM_NAMES names = hram_names(atom, base);
  std::string const index = fmt::format("[{}]", oterm->get_port_index());
  msg_vdebug_impl(2, "EQN, Base name: %s", base.c_str());
  msg_vdebug_impl(2, "EQN, Index: %s", index.c_str());

  // Each control's cell starts as its name, which cut_eqn_generate_zem_ec_control reads when it
  // turns the cell into a sub-equation.
  std::array<CDB_EQN_CELL, HRAM_CONTROL_COUNT> control_cells;
  for (std::size_t i = 0; i < HRAM_CONTROL_COUNT; ++i) control_cells[i] = CDB_EQN_CELL(names.controls[i]);
  // The arguments are write data, write address, read address, byte enables and then the controls.
  // The separators between the four buses are written here whether or not a bus appended anything,
  // so those places are fixed.
  auto mlab = std::make_unique<CDB_EQN_INFO>();
  mlab->push_back(CDB_EQN_CELL("MLAB_CELL("));
  push_hram_write_bus(atom, mlab.get(), DB_IPORT_PORT_A_DATA_IN, CGA_UINT_DATA_WIDTH, base + "_portadatain", names);
  mlab->push_back(CDB_EQN_CELL(", "));
  push_hram_write_bus(atom, mlab.get(), DB_IPORT_PORT_A_ADDRESS, CGA_UINT_ADDRESS_WIDTH, base + "_portaaddr", names);
  mlab->push_back(CDB_EQN_CELL(", "));
  CUT_RAM_MODE const flags = hram_flags(atom);
  push_hram_read_address(atom, mlab.get(), flags, base, names);
  mlab->push_back(CDB_EQN_CELL(", "));
  push_hram_write_bus(atom, mlab.get(), DB_IPORT_PORT_A_BYTE_ENABLE, CGA_UINT_BYTE_ENABLE_MASK_WIDTH,
                      base + "_portabyteenamasks", names);
  for (std::size_t i = 0; i < HRAM_CONTROL_COUNT; ++i) {
    // A control the atom does not implement takes no place at all, while an implemented but
    // unconnected one leaves an empty argument. The argument count therefore depends on which
    // ports the atom implements.
    if (!atom->implements(HRAM_CONTROLS[i].port)) continue;
    mlab->push_back(CDB_EQN_CELL(", "));
    cut_eqn_generate_zem_ec_control(names.terms[i], mlab.get(), &control_cells[i]);
  }
  mlab->push_back(CDB_EQN_CELL(")"));
  std::string const out_name = base + "_portbdataout";
  CDB_EQN_CELL output;
  output.replace_with_sub_equation(mlab.release(), out_name);
  // The register wraps the finished MLAB_CELL sub-equation, so this has to follow its assembly. It
  // runs on clock 1 and enable 1, and without a clock 1 name the output stays unregistered.
  if (flags.test(CDB_RAM_REG_DATA_OUT)) {
    CDB_EQN_CELL reg(out_name + "_reg");
    std::unique_ptr<CDB_EQN_CELL> const clock = optional_cell(names[HRAM_CLK1]),
                                        enable = optional_cell(names[HRAM_ENA1]), clear = hram_output_clear(atom, names);
    cut_eqn_gen_reg(&reg, &output, clock.get(), enable.get(), clear.get(), nullptr, nullptr, nullptr);
    output = std::move(reg);
  }
  // Bit 0 carries the whole equation and the other bits refer to it by its collapsed name, so the
  // memory is spelled out once. Bit 3 of a wider output is that name followed by "[3]"; a one-bit
  // output has no index.
  eq->push_back(oterm->get_port_index() == 0 ? output : cut_eqn_get_collapsed_eqn_cell(&output));
  if (hram_width(atom, CGA_UINT_DATA_WIDTH) > 1) eq->push_back(CDB_EQN_CELL(index));
}

// A sub-equation becomes a plain text cell with its name, without its content. A cell of another
// mode has nothing to collapse and is copied.
CDB_EQN_CELL cut_eqn_get_collapsed_eqn_cell(CDB_EQN_CELL* cell) {
  if (!cell) KINTERNAL_ERROR("cell != 0");
  if (cell->get_mode() == CDB_EQN_CELL::SUB_EQUATION) return CDB_EQN_CELL(cell->get_collapsed_name());
  return *cell;
}

bool cut_eqn_is_ram_equation_output(CDB_ATOM_OTERM const* oterm) {
  return oterm->is_used_as(DB_PORT_A_DATA_OUT) || oterm->is_used_as(DB_PORT_B_DATA_OUT) ||
         oterm->is_used_as(DB_ECCSTATUS);
}

CDB_RAM_PORT_ENUM cut_eqn_ram_read_port(DB_OUTPUT_PORT_TYPE usage) {
  // The ECC status is read out with port B, so everything but the port A data maps to B. The usage
  // should be one that cut_eqn_is_ram_equation_output accepts.
  return usage == DB_PORT_A_DATA_OUT ? CDB_RAM_PORT_A : CDB_RAM_PORT_B;
}

// Data and ECC outputs of one memory share `base` and differ in the suffix, which keeps their
// sub-equations apart. The last branch takes whatever is not port A or B data.
std::string cut_eqn_ram_output_name(std::string const& base, DB_OUTPUT_PORT_TYPE usage) {
  std::string name = base;
  if (usage == DB_PORT_A_DATA_OUT)
    name.append("_PORT_A_data_out");
  else if (usage == DB_PORT_B_DATA_OUT)
    name.append("_PORT_B_data_out");
  else
    name.append("_PORT_B_ecc_status");
  return name;
}

void cut_eqn_push_ram_output(CDB_ATOM_OTERM const* oterm, CDB_EQN_INFO* eqn, std::unique_ptr<CDB_EQN_INFO> args,
                             std::string const& base, CUT_EQN_RAM_CLOCKS const& clocks, std::string const& clear) {
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  DB_OUTPUT_PORT_TYPE const usage = oterm->get_any_usage_as();
  CDB_RAM_PORT_ENUM const read_port = cut_eqn_ram_read_port(usage);
  std::string const out_name = cut_eqn_ram_output_name(base, usage);
  std::string const index = fmt::format("[{}]", oterm->get_port_index());
  CDB_EQN_CELL main;
  // The arguments pass to the cell here, and `args` is empty afterwards.
  main.replace_with_sub_equation(args.release(), out_name);
  if (!CUT_RAM_UTIL::ram_mode_is(atom, read_port, CDB_RAM_REG_DATA_OUT)) {
    eqn->push_back(main);
    eqn->push_back(CDB_EQN_CELL(index));
    return;
  }
  CDB_EQN_CELL reg(out_name + "_reg");
  bool const clock1 = CUT_RAM_UTIL::ram_mode_is(atom, read_port, CDB_RAM_OUTPUT_CLOCK1);
  // Passed as a cell even if its text is empty, so cut_eqn_gen_reg does not take the clock for
  // missing and the register form is kept.
  CDB_EQN_CELL clock(clock1 ? clocks.clock1 : clocks.clock0);
  // Stays null unless the chosen clock's enable has a name and the mode flag asks for it; the
  // register then shows an empty enable position.
  std::unique_ptr<CDB_EQN_CELL> enable;
  if (clock1 && !clocks.enable1.empty() && CUT_RAM_UTIL::ram_mode_is(atom, read_port, CDB_RAM_OUTPUT_CE1))
    enable = std::make_unique<CDB_EQN_CELL>(clocks.enable1);
  else if (!clock1 && !clocks.enable0.empty() && CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_OUTPUT_CE0))
    enable = std::make_unique<CDB_EQN_CELL>(clocks.enable0);
  std::unique_ptr<CDB_EQN_CELL> const clear_cell = optional_cell(clear);
  cut_eqn_gen_reg(&reg, &main, &clock, enable.get(), clear_cell.get(), nullptr, nullptr, nullptr);
  eqn->push_back(reg);
  eqn->push_back(CDB_EQN_CELL(index));
}

std::string cut_eqn_connected_name(CDB_ATOM_ITERM const* term, std::string const& base, char const* suffix) {
  // The empty string is what later steps read as "no such control".
  if (!cdb_is_connected(term, false)) return {};
  std::string name = base;
  name.append(suffix);
  return name;
}

CUT_EQN_RAM_CONTROLS::CUT_EQN_RAM_CONTROLS(CDB_ATOM_NODE* atom, std::string const& base,
                                           std::span<CUT_EQN_RAM_CONTROL const> controls) {
  for (CUT_EQN_RAM_CONTROL const& control : controls) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(control.port, 0);
    // terms, names and cells grow together, so index i means the same control in the three of
    // them. push_back_to depends on that.
    terms.push_back(term);
    names.push_back(control.named_when_unconnected ? base + control.suffix
                                                   : cut_eqn_connected_name(term, base, control.suffix));
    // The cell starts out as the name, ready to be turned into a sub-equation of that name.
    cells.emplace_back(names.back());
  }
}

void CUT_EQN_RAM_CONTROLS::push_back_to(CDB_EQN_INFO* args) {
  for (std::size_t i = 0; i < terms.size(); ++i) {
    // This rewrites the stored cell, which by then no longer holds the plain name it was built
    // with, so the method is meant to run once per object.
    cut_eqn_generate_zem_ec_control(terms[i], args, &cells[i]);
    // The last control closes the argument list that the caller opened, so the caller must not add
    // a parenthesis of its own. An unconnected control appends nothing but still gets its
    // separator, which keeps the later ones in place.
    args->push_back(CDB_EQN_CELL(i + 1 < terms.size() ? ", " : ")"));
  }
}

namespace {

// The output of the port with the lowest index: bit 0 where the atom has it.
CDB_ATOM_OTERM const* lowest_bit_of(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, CDB_ATOM_OTERM const* some) {
  // Starting from a term the caller already has makes the result non-null. With bits 5, 2 and 3
  // present, bit 2 is returned whichever of them was asked for.
  CDB_ATOM_OTERM const* lowest = some;
  for (CDB_ATOM_OTERM const* other : atom->oterms())
    if (other->get_port_type() == port && other->get_port_index() < lowest->get_port_index()) lowest = other;
  return lowest;
}

}  // namespace

std::string cut_eqn_ram_base_name(CDB_ATOM_OTERM const* oterm) {
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  DB_OUTPUT_PORT_TYPE const port = oterm->get_any_usage_as();
  // Naming the memory after bit 0 gives its output bits one common base name, which lets the
  // equation of bit 3 refer to a sub-equation spelled out under bit 0.
  CDB_ATOM_OTERM const* base_term = atom->get_output_term_by_type(port, 0);
  if (!base_term) {
    // A design file may leave bit 0 out.
    base_term = lowest_bit_of(atom, port, oterm);
    std::unique_ptr<MSG_W> const warning(
        MSG_CUT::W::CUT_RAM_WITHOUT_FIRST_OUTPUT_BIT(cut_atom_message_name(atom), dsym_enum_to_string(port)));
    warning->post();
  }
  return cut_eqn_signal_name(base_term);
}
