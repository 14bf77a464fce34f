/*
 * Answers how an output of an atom moves when one input changes: the same way, the opposite way,
 * not at all, or unknown. Either end may be an ordinary port or a buried port, which gives four
 * kinds of query. A query stores its ends and terms in the visitor, lets the atom call back the
 * visit method for its type, and reads the answer that method left in m_unateness. The state is
 * reset at the start of each query, so a visitor can be reused, but it can serve just one query at
 * a time.
 */
#include "cut_unateness.h"

#include <algorithm>
#include <iterator>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_unateness_sys.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Inputs that the default rule calls positive unate (clocks and the like).
constexpr int l_positive_unate_input_ports[] = {7,   35,  36,  68,  71,  84,  85,  96,  97,
                                                111, 122, 182, 187, 200, 203, 274, 359, 362};

// Ports are matched by their numeric value, so renumbering the port enumeration would silently
// change which ports match.
bool is_positive_unate_input(DB_INPUT_PORT_TYPE port) {
  return std::find(std::begin(l_positive_unate_input_ports), std::end(l_positive_unate_input_ports), port) !=
         std::end(l_positive_unate_input_ports);
}

// Driven by an output term: connected, and not a bare constant tie.
bool is_driven(CDB_ATOM_ITERM const* iterm) { return iterm->is_connected(false) && !iterm->is_vcc_or_gnd(); }

// Empty slots hold null and are not counted. The result bounds the search in
// get_connected_iterm_by_type.
unsigned count_iterms(CDB_ATOM_NODE const* atom) {
  unsigned count = 0;
  for (unsigned slot = 0; slot < atom->get_num_iterm_slots(); ++slot) count += atom->get_iterm_slot(slot) != nullptr;
  return count;
}

// The enumeration's bound stands for "no port of this kind" in a query, and the same value ends a
// table.
template <class E>
E none() {
  return dsym_get_max_enum<E>();
}

}  // namespace

CUT_UNATENESS_VISITOR::CUT_UNATENESS_VISITOR()
    : m_unateness(CDB_UNATENESS_UNKNOWN),
      m_input_type(none<DB_INPUT_PORT_TYPE>()),
      m_output_type(none<DB_OUTPUT_PORT_TYPE>()),
      m_buried_input_type(none<DB_BURIED_PORT_TYPE>()),
      m_buried_output_type(none<DB_BURIED_PORT_TYPE>()) {}

// Must run before the atom is visited, since the visit methods take no ports and read the query
// from these fields. A buried end leaves its term null, which later switches off the dependence
// test and, for a buried input, the inversion.
void CUT_UNATENESS_VISITOR::start(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input, DB_BURIED_PORT_TYPE buried_input,
                                  DB_OUTPUT_PORT_TYPE output, DB_BURIED_PORT_TYPE buried_output) {
  if (!atom) KINTERNAL_ERROR("node != 0");
  m_unateness = CDB_UNATENESS_UNKNOWN;
  m_input_type = input;
  m_buried_input_type = buried_input;
  m_output_type = output;
  m_buried_output_type = buried_output;
  m_iterm = input != none<DB_INPUT_PORT_TYPE>() ? get_connected_iterm_by_type(atom, input) : nullptr;
  m_oterm = output != none<DB_OUTPUT_PORT_TYPE>() ? atom->get_output_term_by_type(output, 0) : nullptr;
}

// Dispatches, then applies the debug switches, which force every answer.
CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::finish(CDB_ATOM_NODE* atom) {
  atom->accept(*this);
  // The switches are read once, on the first query. With the first one alone every answer becomes
  // positive, with both it becomes negative, and the second one alone changes nothing.
  static CFG_READ_ONCE_SWITCH const force_unate("cut_dbg_force_unate", false);
  static CFG_READ_ONCE_SWITCH const force_negative_unate("cut_dbg_force_negative_unate", false);
  if (force_unate.is_on()) {
    m_unateness = force_negative_unate.is_on() ? CDB_UNATENESS_NEGATIVE : CDB_UNATENESS_POSITIVE;
  }
  // The answer is kept in a single byte, hence the cast back to the enumeration.
  return static_cast<CDB_UNATENESS_ENUM>(m_unateness);
}

// This overload and the three after it differ only in which two ends they fill in. The other two
// carry the bound value, and generic_visit picks its table by that.
CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input,
                                                        DB_OUTPUT_PORT_TYPE output) {
  start(atom, input, none<DB_BURIED_PORT_TYPE>(), output, none<DB_BURIED_PORT_TYPE>());
  return finish(atom);
}

CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input,
                                                        DB_BURIED_PORT_TYPE output) {
  start(atom, input, none<DB_BURIED_PORT_TYPE>(), none<DB_OUTPUT_PORT_TYPE>(), output);
  return finish(atom);
}

CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE input,
                                                        DB_OUTPUT_PORT_TYPE output) {
  start(atom, none<DB_INPUT_PORT_TYPE>(), input, output, none<DB_BURIED_PORT_TYPE>());
  return finish(atom);
}

CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE input,
                                                        DB_BURIED_PORT_TYPE output) {
  start(atom, none<DB_INPUT_PORT_TYPE>(), input, none<DB_OUTPUT_PORT_TYPE>(), output);
  return finish(atom);
}

// Unknown and none have no direction to reverse, so they come back unchanged.
CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::invert_unateness(CDB_UNATENESS_ENUM unateness) {
  switch (unateness) {
    case CDB_UNATENESS_POSITIVE:
      return CDB_UNATENESS_NEGATIVE;
    case CDB_UNATENESS_NEGATIVE:
      return CDB_UNATENESS_POSITIVE;
    default:
      return unateness;
  }
}

// Scans the rows in order and takes the first match, so a later duplicate of a path has no effect.
// The scan stops only at the sentinel row, so a table without one would be read past its end.
template <class FROM, class TO>
CDB_UNATENESS_ENUM CUT_UNATENESS_VISITOR::get_unateness_entry_from_table(CUT_UNATENESS_ROW<FROM, TO> const* table,
                                                                         FROM from, TO to, bool invert, bool* found) {
  if (!table) KINTERNAL_ERROR("iter_table != 0");
  for (auto const* row = table; row->from != none<FROM>(); ++row) {
    if (row->from != from || row->to != to) continue;
    // A row marked none is answered like a missing row: unknown, with *found left as it was. Since
    // *found is only ever set to true here, the caller must clear it beforehand.
    if (row->unateness == CDB_UNATENESS_NONE) return CDB_UNATENESS_UNKNOWN;
    *found = true;
    return invert ? invert_unateness(row->unateness) : row->unateness;
  }
  return CDB_UNATENESS_UNKNOWN;
}

bool CUT_UNATENESS_VISITOR::need_to_invert_unateness(CDB_ATOM_ITERM* iterm, DB_INPUT_PORT_TYPE port) {
  return iterm->get_atom()->is_active_high(port) == iterm->is_inverted();
}

CDB_ATOM_ITERM* CUT_UNATENESS_VISITOR::get_connected_iterm_by_type(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
  if (!atom) KINTERNAL_ERROR("node != 0");
  CDB_ATOM_ITERM* current = atom->get_input_term_by_type(port, 0);
  if (!current) return nullptr;
  // The bound is the number of filled slots on the whole atom, not on this port, so the search
  // usually ends when the next index yields null. If the port has three terms and none is driven,
  // the term at index 2 is returned undriven. With a single filled slot the loop does not run and
  // the term at index 0 is returned untested.
  unsigned const total = count_iterms(atom);
  for (unsigned index = 1; index < total; ++index) {
    if (is_driven(current)) return current;
    CDB_ATOM_ITERM* const next = atom->get_input_term_by_type(port, static_cast<unsigned short>(index));
    if (!next) return current;
    current = next;
  }
  return current;
}

// If either term is null, as for a buried end, the result is false and the output is treated as
// dependent.
bool CUT_UNATENESS_VISITOR::output_does_not_depend_on_input() const {
  return m_iterm && m_oterm &&
         !m_iterm->get_atom()->does_oterm_depend_on_iport(m_oterm, m_iterm->get_port_type(), m_iterm->get_port_index());
}

// Atoms that are not dynamic, and dynamic types without a case here, fall back to default_visit.
void CUT_UNATENESS_VISITOR::visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) {
  if (!atom->is_dynamic()) {
    default_visit(atom);
    return;
  }
  switch (atom->get_atom_type()) {
    case CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM:
      visit_atom_duskavel_io_ibuf(atom);
      return;
    case CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM:
      visit_atom_duskavel_io_obuf(atom);
      return;
    case CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM:
      visit_atom_duskavel_lcell_comb(atom);
      return;
    case CDB_ATOM_DUSKAVEL_LUTRAM_ENUM:
      visit_atom_duskavel_lutram(atom);
      return;
    case CDB_ATOM_DUSKAVEL_RAM_ENUM:
      visit_atom_duskavel_ram(atom);
      return;
    // These five register types share one handler.
    case CDB_ATOM_DUSKAVEL_FF_ENUM:
    case CDB_ATOM_DUSKAVEL_FF_IO_IN_ENUM:
    case CDB_ATOM_DUSKAVEL_FF_IO_OUT_ENUM:
    case CDB_ATOM_DUSKAVEL_FF_IO_OE_ENUM:
    case CDB_ATOM_DUSKAVEL_FF_IO_OCT_ENUM:
      visit_atom_duskavel_ff(atom);
      return;
    default:
      default_visit(atom);
  }
}

// Independence is tested first, so it wins even for a listed port. For a listed active-high port,
// an uninverted signal compares true with false and gives positive, while an inverted one compares
// true with true and gives negative. Without an input term no inversion is assumed and the answer
// is positive.
void CUT_UNATENESS_VISITOR::default_visit(CDB_ATOM_NODE*) {
  if (output_does_not_depend_on_input()) {
    m_unateness = CDB_UNATENESS_NONE;
  } else if (is_positive_unate_input(m_input_type)) {
    bool const invert = m_iterm && need_to_invert_unateness(m_iterm, m_input_type);
    m_unateness = invert ? CDB_UNATENESS_NEGATIVE : CDB_UNATENESS_POSITIVE;
  } else {
    m_unateness = CDB_UNATENESS_UNKNOWN;
  }
}

// Picks one of four tables by which ends of the query are set; a null table answers unknown. The
// assertions check that each side of the query names one kind of port and not both.
void CUT_UNATENESS_VISITOR::generic_visit(CUT_UNATENESS_TABLE const* table,
                                          CUT_UNATENESS_TABLE_TO_BURIED const* to_buried,
                                          CUT_UNATENESS_TABLE_FROM_BURIED const* from_buried,
                                          CUT_UNATENESS_TABLE_TO_AND_FROM_BURIED const* to_and_from_buried) {
  bool found = false;
  if (m_input_type != none<DB_INPUT_PORT_TYPE>()) {
    KASSERT(m_buried_input_type == dsym_get_max_enum<DB_BURIED_PORT_TYPE>());
    if (output_does_not_depend_on_input()) {
      m_unateness = CDB_UNATENESS_NONE;
      return;
    }
    bool const invert = m_iterm && need_to_invert_unateness(m_iterm, m_input_type);
    // The input term's polarity is folded into the lookup: a positive row read through an
    // inversion comes back negative.
    if (m_output_type != none<DB_OUTPUT_PORT_TYPE>()) {
      KASSERT(m_buried_output_type == dsym_get_max_enum<DB_BURIED_PORT_TYPE>());
      m_unateness = table ? get_unateness_entry_from_table(table, m_input_type, m_output_type, invert, &found)
                          : CDB_UNATENESS_UNKNOWN;
      return;
    }
    KASSERT(m_buried_output_type != dsym_get_max_enum<DB_BURIED_PORT_TYPE>() &&
            m_output_type == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());
    m_unateness = to_buried
                      ? get_unateness_entry_from_table(to_buried, m_input_type, m_buried_output_type, invert, &found)
                      : CDB_UNATENESS_UNKNOWN;
    return;
  }
  KASSERT(m_input_type == dsym_get_max_enum<DB_INPUT_PORT_TYPE>() &&
          m_buried_input_type != dsym_get_max_enum<DB_BURIED_PORT_TYPE>());
  if (m_output_type != none<DB_OUTPUT_PORT_TYPE>()) {
    KASSERT(m_buried_output_type == dsym_get_max_enum<DB_BURIED_PORT_TYPE>());
    // A buried input has no input term whose polarity could matter, so the row's value is used
    // without inversion.
    m_unateness = from_buried
                      ? get_unateness_entry_from_table(from_buried, m_buried_input_type, m_output_type, false, &found)
                      : CDB_UNATENESS_UNKNOWN;
    return;
  }
  KASSERT(m_buried_output_type != dsym_get_max_enum<DB_BURIED_PORT_TYPE>());
  m_unateness = to_and_from_buried ? get_unateness_entry_from_table(to_and_from_buried, m_buried_input_type,
                                                                    m_buried_output_type, false, &found)
                                   : CDB_UNATENESS_UNKNOWN;
}

// Callers of this overload cannot tell "does not depend" from "unknown", since none is folded into
// unknown. In the other three overloads one term is null, so default_visit and generic_visit do
// not produce none there.
CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input, DB_OUTPUT_PORT_TYPE output) {
  CUT_UNATENESS_VISITOR visitor;
  CDB_UNATENESS_ENUM const unateness = visitor.get_unateness(atom, input, output);
  return unateness == CDB_UNATENESS_NONE ? CDB_UNATENESS_UNKNOWN : unateness;
}

CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input, DB_BURIED_PORT_TYPE output) {
  CUT_UNATENESS_VISITOR visitor;
  return visitor.get_unateness(atom, input, output);
}

CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE input, DB_OUTPUT_PORT_TYPE output) {
  CUT_UNATENESS_VISITOR visitor;
  return visitor.get_unateness(atom, input, output);
}

CDB_UNATENESS_ENUM cut_get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE input, DB_BURIED_PORT_TYPE output) {
  CUT_UNATENESS_VISITOR visitor;
  return visitor.get_unateness(atom, input, output);
}
