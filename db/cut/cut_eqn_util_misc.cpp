// Writers of input terms, ports, pins, DDIO outputs and the JTAG block into equations,
// and of LUT masks, product terms and literal sets.
#include "cut_eqn_util_misc.h"

#include <algorithm>
#include <memory>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_atom_message_name.h"
#include "cut_eqn_signal_names.h"
#include "cut_msgs.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Turns input terms and logic functions into the cells of an equation, nesting bigger pieces as
// named sub-equations. LUT masks are expanded recursively: cut_create_lut_eqn_helper picks the
// first pivot, cut_create_lut_eqn_recurse checks the step, and LUT_EXPANSION writes it and calls
// back with a cofactor of one input fewer. At each step the mask, the cell list and the two mark
// lists have to agree on which input stands at which index. Pivots are scored by literal count, so
// a change to the scoring can change the text.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// An output term as a cell named by its very short name.
CDB_EQN_CELL oterm_cell(CDB_ATOM_OTERM const* oterm) { return CDB_EQN_CELL(oterm, cut_eqn_signal_name(oterm)); }

// Destroys both sub-equations of a pin once their cells are moved.
void release(CDB_EQN_INFO** data, CDB_EQN_INFO** enable) {
  delete *data;
  delete *enable;
  *data = nullptr;
  *enable = nullptr;
}

void check_pin_equations(CDB_EQN_INFO* eq, CDB_EQN_INFO** data, CDB_EQN_INFO** enable) {
  if (!eq || !data || !*data || !enable || !*enable) KINTERNAL_ERROR("eq, data and enable equations != 0");
}

// "TRI(" data ", " enable "))", closing the pin's own parenthesis too.
void splice_in_tri(CDB_EQN_INFO* eq, CDB_EQN_INFO& data, CDB_EQN_INFO& enable) {
  eq->splice_back(data);
  eq->push_back(CDB_EQN_CELL(", "));
  eq->splice_back(enable);
  eq->push_back(CDB_EQN_CELL("))"));
}

}  // namespace

bool cut_iterm_is_global_for_eqn(CDB_ATOM_ITERM const* term) {
  // The listed types count as not global; a type that is not named here reads as global.
  switch (term->get_global_type()) {
    case CDB_ATOM_ITERM_GLOBAL_TYPE_NONE:
    case CDB_ATOM_ITERM_GLOBAL_TYPE_1:
    case CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK:
    case CDB_ATOM_ITERM_GLOBAL_TYPE_4:
      return false;
    default:
      return true;
  }
}

void cut_push_back_source_literal(CDB_EQN_INFO* eq, CDB_ATOM_ITERM const* term, CDB_ATOM_OTERM const* source) {
  // The name comes from the source, but the global mark and the inversion come from the input term
  // that reads it.
  eq->push_back_global(oterm_cell(source), cut_iterm_is_global_for_eqn(term), term->invert_for_eqn(true));
}

void cut_warn_of_undriven_input(CDB_ATOM_ITERM const* term) {
  CDB_ATOM_NODE const* atom = term->get_atom();
  std::unique_ptr<MSG_W> const warning(MSG_CUT::W::CUT_INPUT_OF_UNDRIVEN_HIERARCHY_PORT(
      cut_atom_message_name(atom), dsym_enum_to_string(term->get_port_type())));
  warning->post();
}

// Pushes the operand of a connected input and tells whether it pushed one. On false a warning has
// been posted and eq is unchanged, so the caller decides what to write: the boundary port form
// puts "GND", cut_push_back_indexed_input_port leaves a blank.
bool cut_push_back_connected_operand(CDB_EQN_INFO* eq, CDB_ATOM_ITERM* term, bool port_default) {
  if (term->is_vcc_or_gnd()) {
    cut_push_back_vcc_or_gnd_in_eqn(eq, term, port_default, true);
    return true;
  }
  CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) {
    cut_warn_of_undriven_input(term);
    return false;
  }
  cut_push_back_source_literal(eq, term, source);
  return true;
}

void cut_push_back_vcc_or_gnd_in_eqn(CDB_EQN_INFO* eq, CDB_ATOM_ITERM* term, bool port_default, bool flag) {
  if (!eq) KINTERNAL_ERROR("eqn != NULL");
  if (!term) KINTERNAL_ERROR("atom_iterm != NULL");
  if (!term->is_vcc_or_gnd()) KINTERNAL_ERROR("atom_iterm->is_vcc_or_gnd()");
  eq->push_back_vcc_or_gnd(term->is_logical_vcc(), port_default, flag);
}

void populate_cell(CDB_ATOM_ITERM* term, CDB_EQN_CELL& out, CDB_EQN_CELL& gnd_cell, CDB_EQN_CELL& vcc_cell,
                   char const* unconnected_text, char const* fallback_name, bool /*port_default*/,
                   CDB_EQN_INFO::SOURCE_RESOLVER resolver) {
  // Connection is tested before constancy, so a constant term that is not connected gets the
  // unconnected text, not the VCC or GND cell.
  if (!term || !term->is_connected(false)) {
    out.set_string(unconnected_text ? unconnected_text : "");
    return;
  }
  if (term->is_vcc_or_gnd()) {
    out = term->is_logical_vcc() ? vcc_cell : gnd_cell;
    return;
  }
  CDB_ATOM_OTERM const* source = resolver ? resolver(term) : term->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) {
    cut_warn_of_undriven_input(term);
    out.set_string(unconnected_text ? unconnected_text : "");
    return;
  }
  std::string name = cut_eqn_signal_name(source);
  if (name.empty() && fallback_name) name = fallback_name;
  out.set_ptr(source, std::move(name));
}

void cut_push_back_indexed_input_port(CDB_EQN_INFO* eq, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type,
                                      unsigned short index, bool separator) {
  if (!eq || !atom) KINTERNAL_ERROR("eq != 0 && atom != 0");
  CDB_ATOM_ITERM* term = atom->get_input_term_by_type(type, index);
  // The separator comes before the early return so that an unconnected input still holds its
  // place, as in "a, , c" for an unconnected second argument.
  if (separator) eq->push_back(CDB_EQN_CELL(", "));
  if (!term || !term->is_connected(false)) return;
  cut_push_back_connected_operand(eq, term, atom->port_defaults_to_vcc(type));
}

void cut_push_back_input_port(CDB_EQN_INFO* eq, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type, bool separator) {
  cut_push_back_indexed_input_port(eq, atom, type, 0, separator);
}

void cut_push_oterm_as_sub_eqn(std::string& name, CDB_ATOM_ITERM* term, CDB_ATOM_OTERM* source, CDB_EQN_INFO* eq) {
  if (!term || !source || !eq) KINTERNAL_ERROR("term != 0 && source != 0 && eq != 0");
  auto sub = std::make_unique<CDB_EQN_INFO>();
  cut_push_back_source_literal(sub.get(), term, source);
  CDB_EQN_CELL cell;
  cell.replace_with_sub_equation(sub.release(), name);
  eq->push_back(std::move(cell));
}

void cut_push_back_ddio_output_sub_eqn(CDB_EQN_INFO* eq, std::string const& name, CDB_ATOM_OTERM* first,
                                       CDB_ATOM_OTERM* second) {
  if (!eq) KINTERNAL_ERROR("eq != 0");
  auto sub = std::make_unique<CDB_EQN_INFO>();
  sub->push_back(CDB_EQN_CELL("DDIO_OUT("));
  // A null term leaves its place empty but keeps the comma: with only the first given, named "d",
  // the text is "DDIO_OUT(d, )".
  if (first) sub->push_back(oterm_cell(first));
  sub->push_back(CDB_EQN_CELL(", "));
  if (second) sub->push_back(oterm_cell(second));
  sub->push_back(CDB_EQN_CELL(")"));
  CDB_EQN_CELL cell;
  cell.replace_with_sub_equation(sub.release(), name + "_ddio");
  eq->push_back(std::move(cell));
}

// Consumes both sub-equations and nulls the caller's pointers. With data "a" and enable "oe" the
// text is "OUTPUT(TRI(a, oe))"; an empty enable equation gives "OUTPUT(a)".
void cut_splice_in_output_eqn(CDB_EQN_INFO* eq, CDB_EQN_INFO** data, CDB_EQN_INFO** enable) {
  check_pin_equations(eq, data, enable);
  if ((*enable)->empty()) {
    eq->push_back(CDB_EQN_CELL("OUTPUT("));
    eq->splice_back(**data);
    eq->push_back(CDB_EQN_CELL(")"));
  } else {
    eq->push_back(CDB_EQN_CELL("OUTPUT(TRI("));
    splice_in_tri(eq, **data, **enable);
  }
  release(data, enable);
}

void cut_splice_in_bidir_eqn(CDB_EQN_INFO* eq, CDB_EQN_INFO** data, CDB_EQN_INFO** enable) {
  check_pin_equations(eq, data, enable);
  // Unlike for an output pin, TRI is written even when the enable equation is empty.
  eq->push_back(CDB_EQN_CELL("BIDIR(TRI("));
  splice_in_tri(eq, **data, **enable);
  release(data, enable);
}

void cut_generate_jtagb_eqn(CDB_ATOM_NODE* atom, CDB_EQN_INFO* eq) {
  if (!eq || !atom) KINTERNAL_ERROR("eq != 0 && atom != 0");
  static constexpr DB_INPUT_PORT_TYPE inputs[] = {DB_IPORT_TMS,   DB_IPORT_TCK,     DB_IPORT_TDI,
                                                  DB_IPORT_NTRST, DB_IPORT_TDOUTAP, DB_IPORT_TDOUSER};
  for (DB_INPUT_PORT_TYPE const& input : inputs) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(input);
    if (term && term->is_connected(false)) cut_push_back_connected_operand(eq, term, atom->port_defaults_to_vcc(input));
    // The loop variable is a reference so that its address identifies the last input, which gets
    // the closing parenthesis. With only the first input connected, to a source named "x", the
    // result is "x, , , , , )".
    eq->push_back(CDB_EQN_CELL(&input == std::end(inputs) - 1 ? ")" : ", "));
  }
}

namespace {

using INPUT_ID = CDB_LUTMASK::INPUT_ID;

// The operator cells of LUT equations.
struct LUT_EQN_OPERATORS {
  // e_ps, e_ap and e_xp each open a parenthesis, which the writer has to match with an e_pe.
  CDB_EQN_CELL const e_a{" & "}, e_o{" # "}, e_x{" $ "}, e_n{"!"}, e_ps{"("}, e_pe{")"}, e_ap{" & ("},
      e_xp{" $ ("}, e_vcc{"VCC"}, e_gnd{"GND"};
};

LUT_EQN_OPERATORS const& ops() {
  static LUT_EQN_OPERATORS const operators;
  return operators;
}

// The mask with input i fixed at 1; low_cofactor fixes it at 0. The result has one input fewer,
// and the inputs above i move down by one. The parameter is a copy, so the caller's mask is
// untouched.
CDB_LUTMASK high_cofactor(CDB_LUTMASK mask, INPUT_ID i) {
  mask.make_independent_of(i);
  return mask;
}

CDB_LUTMASK low_cofactor(CDB_LUTMASK mask, INPUT_ID i) {
  mask.make_independent_of_bar(i);
  return mask;
}

bool is_constant(CDB_LUTMASK const& mask) { return mask.is_vcc() || mask.is_gnd(); }

unsigned best_score(CDB_LUTMASK const& mask) { return cut_find_overall_lit(mask, cut_calculate_best_pivot(mask)); }

// Only a cell in TEXT mode can match, so a cell of another mode is not taken for a constant,
// whatever its name.
bool reads(CDB_EQN_CELL const& cell, char const* text) {
  return cell.get_mode() == CDB_EQN_CELL::TEXT && cell.get_string() == text;
}

// The mask is input q's literal or its complement, or an XOR in q.
bool is_simple_xor_operand(CDB_LUTMASK const& mask) {
  INPUT_ID const q = cut_calculate_best_pivot(mask);
  CDB_LUTMASK const high = high_cofactor(mask, q);
  CDB_LUTMASK const low = low_cofactor(mask, q);
  return (high.is_gnd() && low.is_vcc()) || (high.is_vcc() && low.is_gnd()) || cut_is_xor(mask, q);
}

// One input of an expansion step: its cell and marks, and how its literals are written.
struct PIVOT_INPUT {
  // Refers to the cell itself, not to its slot in the domain, so erasing the slot during recursion
  // leaves it valid.
  CDB_EQN_CELL const& cell;
  bool inverted;
  bool global;

  void push_plain(CDB_EQN_INFO* eq) const { eq->push_back_global(cell, global, inverted); }
  void push_complement(CDB_EQN_INFO* eq) const {
    if (inverted) {
      eq->push_back_global(cell, global, false);
    } else if (reads(cell, "VCC") || reads(cell, "GND")) {
      eq->push_back(reads(cell, "VCC") ? ops().e_gnd : ops().e_vcc);
    } else {
      eq->push_back(ops().e_n);
      eq->push_back_global(cell, global, false);
    }
  }
};

// The expansion of one step: its mask and pivot, and the recursion on a cofactor over
// the domain without the pivot, restored afterwards.
class LUT_EXPANSION {
 public:
  LUT_EXPANSION(CDB_LUTMASK const& mask, INPUT_ID pivot, std::vector<CDB_EQN_CELL*>& domain,
                std::vector<bool>& inverted, std::vector<bool>& global, CDB_EQN_INFO* eq)
      : m_mask(mask), m_pivot(pivot), m_domain(domain), m_inverted(inverted), m_global(global), m_eq(eq),
        m_input{*domain[pivot], inverted[pivot], global[pivot]},
        m_vcc(reads(m_input.cell, "VCC")), m_gnd(reads(m_input.cell, "GND")) {}

  // Picks the form of this step. The one-input case comes first because it ends the recursion. An
  // XOR is caught before the general expansion, which would write the rest of the function twice,
  // once complemented.
  void write() {
    if (m_mask.get_num_inputs() == 1) {
      write_one_input();
    } else if (cut_is_xor(m_mask, m_pivot)) {
      write_xor();
    } else if (m_mask.is_independent_of(m_pivot)) {
      push(ops().e_ps);
      // Both cofactors are equal here, so either one stands for the whole mask, and the pivot is
      // not written.
      recurse(high_cofactor(m_mask, m_pivot));
      push(ops().e_pe);
    } else {
      write_expansion();
    }
  }

 private:
  void push(CDB_EQN_CELL const& cell) { m_eq->push_back(cell); }

  // The pivot's entries leave all three lists because sub no longer has that input. They are put
  // back because write_expansion may recurse a second time, for the low half, with the same lists.
  void recurse(CDB_LUTMASK const& sub) {
    auto const at = static_cast<std::ptrdiff_t>(m_pivot);
    CDB_EQN_CELL* const cell = m_domain[m_pivot];
    bool const inverted = m_inverted[m_pivot];
    bool const global = m_global[m_pivot];
    m_domain.erase(m_domain.begin() + at);
    m_inverted.erase(m_inverted.begin() + at);
    m_global.erase(m_global.begin() + at);
    cut_create_lut_eqn_recurse(sub, cut_calculate_best_pivot(sub), m_domain, m_inverted, m_global, m_eq);
    m_domain.insert(m_domain.begin() + at, cell);
    m_inverted.insert(m_inverted.begin() + at, inverted);
    m_global.insert(m_global.begin() + at, global);
  }

  void write_one_input() {
    if (m_mask.is_vcc()) KINTERNAL_ERROR("!lut_mask.is_vcc()");
    if (m_mask.is_gnd()) KINTERNAL_ERROR("!lut_mask.is_gnd()");
    if (m_mask == CDB_LUTMASK::imask(1, 0))
      m_input.push_plain(m_eq);
    else
      m_input.push_complement(m_eq);
  }

  // A pivot reading "VCC" selects the high cofactor, written alone.
  void write_xor() {
    // High is the complement of low here, so the function is the pivot XOR low. With p as pivot, p
    // XOR q comes out as "p $ (q)"; for p XOR (q AND r) the operand is not simple and gets a
    // further pair of parentheses.
    CDB_LUTMASK const low = low_cofactor(m_mask, m_pivot);
    bool const simple = is_simple_xor_operand(low);
    if (!m_vcc) {
      m_input.push_plain(m_eq);
      push(simple ? ops().e_x : ops().e_xp);
    } else if (!simple) {
      push(ops().e_ps);
    }
    push(ops().e_ps);
    recurse(m_vcc ? high_cofactor(m_mask, m_pivot) : low);
    push(ops().e_pe);
    if (!simple) push(ops().e_pe);
  }

  // Writes the pivot AND high, OR the complemented pivot AND low, leaving out a half that is GND.
  // When s selects between a and b, with s as pivot, the text is "(s & a) # (!s & b)".
  void write_expansion() {
    CDB_LUTMASK const high = high_cofactor(m_mask, m_pivot);
    CDB_LUTMASK const low = low_cofactor(m_mask, m_pivot);
    if (!high.is_gnd()) {
      write_high_half(high, low);
      if (!low.is_gnd()) push(ops().e_o);
    }
    if (!low.is_gnd()) write_low_half(high, low);
  }

  void write_high_half(CDB_LUTMASK const& high, CDB_LUTMASK const& low) {
    push(ops().e_ps);
    if (high.is_vcc()) {
      m_input.push_plain(m_eq);
      push(ops().e_pe);
      return;
    }
    bool const only_and = cut_is_lut_mask_only_and(high, cut_calculate_best_pivot(high));
    // When low is VCC the pivot is redundant in this half: (p & q) # !p equals q # !p, so the text
    // becomes "(q) # (!p)".
    if (!low.is_vcc()) {
      if (!m_vcc) m_input.push_plain(m_eq);
      if (!only_and) push(m_vcc ? ops().e_ps : ops().e_ap);
      else if (!m_vcc) push(ops().e_a);
    }
    recurse(high);
    // Closes the parenthesis that e_ap or e_ps opened before the recursion, so both conditions
    // have to stay in step.
    if (!only_and && !low.is_vcc()) push(ops().e_pe);
    push(ops().e_pe);
  }

  void write_low_half(CDB_LUTMASK const& high, CDB_LUTMASK const& low) {
    push(ops().e_ps);
    if (low.is_vcc()) {
      m_input.push_complement(m_eq);
      push(ops().e_pe);
      return;
    }
    bool const only_and = cut_is_lut_mask_only_and(low, cut_calculate_best_pivot(low));
    // The mirror case: with high VCC, p # (!p & q) equals p # q, and the complement is dropped.
    if (!high.is_vcc()) {
      if (m_vcc) {  // the low half of an input that is true is empty
        push(ops().e_gnd);
        push(ops().e_pe);
        return;
      }
      // The complement of a GND pivot is true, so the low cofactor is written without it.
      if (!m_gnd) {
        m_input.push_complement(m_eq);
        push(only_and ? ops().e_a : ops().e_ap);
      } else if (!only_and) {
        push(ops().e_ps);
      }
    }
    recurse(low);
    if (!only_and && !high.is_vcc()) push(ops().e_pe);
    push(ops().e_pe);
  }

  CDB_LUTMASK const m_mask;
  INPUT_ID const m_pivot;
  std::vector<CDB_EQN_CELL*>& m_domain;
  std::vector<bool>& m_inverted;
  std::vector<bool>& m_global;
  CDB_EQN_INFO* const m_eq;
  // Has to be declared before m_vcc and m_gnd, whose initialisers read it, as members are
  // initialised in declaration order.
  PIVOT_INPUT const m_input;
  bool const m_vcc;  // the pivot's cell reads "VCC"
  bool const m_gnd;  // the pivot's cell reads "GND"
};

// In the regression-test remap mode, the domain cell named "F" of a six-cell domain.
INPUT_ID remapped_first_pivot(std::vector<CDB_EQN_CELL*> const& domain) {
  auto const named_f = std::find_if(domain.begin(), domain.end(),
                                    [](CDB_EQN_CELL const* cell) { return cell && cell->get_collapsed_name() == "F"; });
  // The caller passes six cells, so without one named "F" the position is 6 and the check below
  // rejects it.
  auto const new_pos = named_f - domain.begin();
  if (!(new_pos < 6)) KINTERNAL_ERROR("new_pos<6");
  return static_cast<INPUT_ID>(new_pos);
}

// The source of a literal's input term as a cell named by its very short name.
void push_back_literal_source(CDB_EQN_INFO* eq, CDB_PTERM_LITERAL_USAGE const& literal, bool inverted) {
  CDB_ATOM_OTERM const* source = literal.iterm->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) KINTERNAL_ERROR("lit_src != 0");
  eq->push_back_global(oterm_cell(source), cut_iterm_is_global_for_eqn(literal.iterm), inverted);
}

// A literal without input term: the constant VCC, GND when read inverted.
void push_back_literal_constant(CDB_EQN_INFO* eq, CDB_PTERM_LITERAL_USAGE const& literal) {
  eq->push_back(literal.inverted ? ops().e_gnd : ops().e_vcc);
}

}  // namespace

// Removes the inputs the mask ignores and records the outcome by original index, so kept needs
// room for the original number of inputs. If only input 1 of three is unused, kept becomes true,
// false, true, and the old input 2 is input 1 of the reduced mask.
void reduce_lutmask_to_dependents(CDB_LUTMASK& mask, bool* kept) {
  unsigned const num_inputs = mask.get_num_inputs();
  if (!(num_inputs >= 1)) KINTERNAL_ERROR("num_inputs>=1");
  // Downwards, so that removing an input leaves the lower indexes as they were.
  for (INPUT_ID i = num_inputs; i-- > 0;) {
    kept[i] = mask.depends_on(i);
    if (!kept[i]) mask.make_independent_of(i);
  }
}

// Counts the literals of an expansion that starts at input i and goes on with the best pivots. It
// recurses through best_score on masks with one input fewer, which bounds the depth. A pivot
// counts once even where it is written twice: "(s & a) # (!s & b)" with pivot s scores 1 + 1 + 1 =
// 3.
unsigned cut_find_overall_lit(CDB_LUTMASK mask, unsigned int i) {
  if (mask.get_num_inputs() == 1) return is_constant(mask) ? 0 : 1;
  CDB_LUTMASK const low = low_cofactor(mask, i);
  if (mask.is_independent_of(i)) return best_score(low);
  CDB_LUTMASK const high = high_cofactor(mask, i);
  if (cut_is_xor(mask, i) || is_constant(high)) return best_score(low) + 1;
  if (is_constant(low)) return best_score(high) + 1;
  return best_score(high) + best_score(low) + 1;
}

CDB_LUTMASK::INPUT_ID cut_calculate_best_pivot(CDB_LUTMASK mask) {
  unsigned const num_inputs = mask.get_num_inputs();
  if (num_inputs <= 1) return 0;
  INPUT_ID best = 0;
  unsigned best_literals = 0;
  for (INPUT_ID i = 0; i < num_inputs; ++i) {
    unsigned const literals = cut_find_overall_lit(mask, i);
    // A score of 0 means the mask is constant; if every score is 0 the answer stays input 0. The
    // strict comparison keeps the lowest index on a tie.
    if (literals != 0 && (best_literals == 0 || literals < best_literals)) {
      best = i;
      best_literals = literals;
    }
  }
  return best;
}

// True when one half is GND, so that the expansion writes a single term that can follow " & "
// without extra parentheses. Only this step is examined: a AND (b OR c) qualifies for pivot a.
bool cut_is_lut_mask_only_and(CDB_LUTMASK mask, unsigned int i) {
  return high_cofactor(mask, i).is_gnd() || low_cofactor(mask, i).is_gnd();
}

bool cut_is_xor(CDB_LUTMASK const& mask, unsigned int const& i) {
  CDB_LUTMASK const high = high_cofactor(mask, i);
  CDB_LUTMASK const low = low_cofactor(mask, i);
  // The GND tests keep out a lone literal, whose halves, VCC and GND, are complementary too.
  return !high.is_gnd() && !low.is_gnd() && high == ~low;
}

bool cut_eqn_lutmask_remap_test_on() {
  static CFG_READ_ONCE_SWITCH const regtest_mode("tst_regtest_mode", false);
  static CFG_READ_ONCE_SWITCH const remap_test("fbel_do_lutmask_remap_test", false);
  return regtest_mode.is_on() && remap_test.is_on();
}

void cut_create_lut_eqn_helper(CDB_LUTMASK mask, std::vector<CDB_EQN_CELL*> domain, std::vector<bool> inverted,
                               std::vector<bool> global, CDB_EQN_INFO* eq) {
  if (!(domain.size() > 0)) KINTERNAL_ERROR("domain.size()>0");
  if (inverted.size() != domain.size() || global.size() != domain.size())
    KINTERNAL_ERROR("inverted.size() == domain.size() && global.size() == domain.size()");
  // The remap choice governs only the first step; deeper steps go back to the best pivot.
  INPUT_ID const pivot = cut_eqn_lutmask_remap_test_on() && domain.size() == 6 ? remapped_first_pivot(domain)
                                                                                : cut_calculate_best_pivot(mask);
  cut_create_lut_eqn_recurse(mask, pivot, std::move(domain), std::move(inverted), std::move(global), eq);
}

// The lists are taken by value because the expansion shortens them in place while it recurses.
void cut_create_lut_eqn_recurse(CDB_LUTMASK mask, CDB_LUTMASK::INPUT_ID pivot, std::vector<CDB_EQN_CELL*> domain,
                                std::vector<bool> inverted, std::vector<bool> global, CDB_EQN_INFO* eq) {
  if (!eq) KINTERNAL_ERROR("eq != 0");
  if (!(pivot < domain.size())) KINTERNAL_ERROR("(pos < size) && (pos >= 0)");
  if (!domain[pivot]) KINTERNAL_ERROR("in_cell != 0");
  if (domain[pivot]->get_mode() == CDB_EQN_CELL::FIN) KINTERNAL_ERROR("cell_mode != CDB_EQN_CELL::FIN");
  if (!(pivot < mask.get_num_inputs())) KINTERNAL_ERROR("(pos < size) && (pos >= 0)");
  LUT_EXPANSION(mask, pivot, domain, inverted, global, eq).write();
}

void cut_create_product_eqn(std::vector<CDB_PTERM_LITERAL_USAGE>& literals, CDB_EQN_INFO* eq) {
  if (!(literals.size() >= 2)) KINTERNAL_ERROR("size >= 2");
  for (std::size_t i = 0; i < literals.size(); ++i) {
    if (i != 0) eq->push_back(ops().e_a);
    if (literals[i].iterm)
      push_back_literal_source(eq, literals[i], literals[i].inverted);
    else
      push_back_literal_constant(eq, literals[i]);
  }
}

void cut_push_back_literal_set(std::vector<CDB_PTERM_LITERAL_USAGE>& literals, CDB_EQN_INFO* eq, bool invert,
                               std::string name) {
  if (literals.empty()) return;
  if (literals.size() == 1) {
    CDB_PTERM_LITERAL_USAGE const& literal = literals.front();
    if (literal.iterm) {
      // Two inversions cancel: an inverted literal in an inverted set is written plain.
      push_back_literal_source(eq, literal, literal.inverted != invert);
      return;
    }
    // A constant keeps its own inversion and gets the set's as a "!" in front, so an inverted
    // constant in an inverted set reads "!GND".
    if (invert) eq->push_back(ops().e_n);
    push_back_literal_constant(eq, literal);
    return;
  }
  // Two or more literals become a sub-equation called name, so that one "!" applies to the whole
  // product; smaller sets ignore name.
  auto product = std::make_unique<CDB_EQN_INFO>();
  cut_create_product_eqn(literals, product.get());
  CDB_EQN_CELL cell;
  cell.replace_with_sub_equation(product.release(), std::move(name));
  if (invert) eq->push_back(ops().e_n);
  eq->push_back(std::move(cell));
}
