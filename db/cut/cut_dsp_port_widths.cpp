/*
 * Counts the terms of every port of one atom in a single pass over its slots and answers width
 * queries from the result. The constructor fills an input and an output table and publishes the
 * object through a thread-local pointer. The static queries look there first and walk the slots
 * themselves when the pointer is null or its object belongs to another atom. Objects nest through
 * m_previous, so they must be destroyed on the same thread in the reverse order of their
 * construction.
 */
#include "cut_dsp_port_widths.h"

#include <type_traits>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"

namespace {

thread_local CUT_DSP_PORT_WIDTHS const* t_current = nullptr;

bool connected(CDB_ATOM_ITERM const* term) { return term->is_connected(false); }
bool connected(CDB_ATOM_OTERM const* term) { return cdb_is_connected(term, CDB_TRAVERSE::FLATTEN); }

CDB_ATOM_ITERM const* term_at(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE, unsigned slot) {
  return atom->get_iterm_slot(slot);
}
CDB_ATOM_OTERM const* term_at(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE, unsigned slot) {
  return atom->get_oterm_slot(slot);
}
unsigned slots(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE) { return atom->get_num_iterm_slots(); }
unsigned slots(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE) { return atom->get_num_oterm_slots(); }

// The atom's terms of the port in slots `first` to before `end`, or only its connected ones.
template <class PORT>
unsigned walk(CDB_ATOM_NODE const* atom, PORT port, unsigned first, unsigned end, bool connected_only) {
  unsigned width = 0;
  for (unsigned slot = first; slot < end; ++slot) {
    auto const* term = term_at(atom, port, slot);
    // A slot can be empty, and slots between a port's first and last can hold other ports, so each
    // term's port type is tested even inside a narrowed range.
    if (term && term->get_port_type() == port && (!connected_only || connected(term))) ++width;
  }
  return width;
}

}  // namespace

CUT_DSP_PORT_WIDTHS::CUT_DSP_PORT_WIDTHS(CDB_ATOM_NODE const* atom) : m_atom(atom), m_previous(t_current) {
  // On any of these exits m_current stays false, so the destructor leaves the thread's pointer
  // alone. Only the innermost object is looked at: with objects for A, B and A again nested, the
  // third one counts A anew.
  if (!atom || current_of(atom) || !count(atom)) return;
  m_current = true;
  t_current = this;
}

CUT_DSP_PORT_WIDTHS::~CUT_DSP_PORT_WIDTHS() {
  if (m_current) t_current = m_previous;
}

CUT_DSP_PORT_WIDTHS const* CUT_DSP_PORT_WIDTHS::current_of(CDB_ATOM_NODE const* atom) {
  return t_current && t_current->m_atom == atom ? t_current : nullptr;
}

// Terms of one port mostly sit side by side: the last port counted is looked at first.
bool CUT_DSP_PORT_WIDTHS::SIDE::add(int port, unsigned slot) {
  // find is const, but its result points into this object's own array, so casting the const away
  // is sound here.
  COUNT* count = used && counts[used - 1].port == port ? &counts[used - 1] : const_cast<COUNT*>(find(port));
  if (!count) {
    // The limit is on distinct ports, not terms: a 129th port type on one side fails the whole
    // count, and the object is then never made current.
    if (used == CAPACITY) return false;
    count = &counts[used++];
    *count = {port, 0, slot, slot, UNCOUNTED};
  }
  ++count->terms;
  count->last_slot = slot;
  return true;
}

CUT_DSP_PORT_WIDTHS::COUNT const* CUT_DSP_PORT_WIDTHS::SIDE::find(int port) const {
  for (std::size_t i = 0; i < used; ++i)
    if (counts[i].port == port) return &counts[i];
  return nullptr;
}

template <class PORT>
bool CUT_DSP_PORT_WIDTHS::count_side(CDB_ATOM_NODE const* atom, PORT side, SIDE& counts) {
  for (unsigned slot = 0; slot < slots(atom, side); ++slot)
    if (auto const* term = term_at(atom, side, slot); term && !counts.add(term->get_port_type(), slot)) return false;
  return true;
}

bool CUT_DSP_PORT_WIDTHS::count(CDB_ATOM_NODE const* atom) {
  return count_side(atom, DB_INPUT_PORT_TYPE{}, m_inputs) && count_side(atom, DB_OUTPUT_PORT_TYPE{}, m_outputs);
}

template <class PORT>
unsigned CUT_DSP_PORT_WIDTHS::width(CDB_ATOM_NODE const* atom, PORT port, bool connected_only) {
  CUT_DSP_PORT_WIDTHS const* const widths = current_of(atom);
  if (!widths) return walk(atom, port, 0, slots(atom, port), connected_only);
  SIDE const& side = std::is_same_v<PORT, DB_INPUT_PORT_TYPE> ? widths->m_inputs : widths->m_outputs;
  COUNT const* const count = side.find(port);
  // A port without an entry has no terms on this block, which is the 0 a full walk would give.
  if (!count) return 0;
  if (!connected_only) return count->terms;
  // The end slot is exclusive, hence the + 1: a port with terms in slots 4, 5 and 9 is walked from
  // 4 to before 10. A result of 0 is kept too, as it differs from UNCOUNTED.
  if (count->connected == UNCOUNTED) count->connected = walk(atom, port, count->first_slot, count->last_slot + 1, true);
  return count->connected;
}

unsigned CUT_DSP_PORT_WIDTHS::input_terms(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return width(atom, port, false);
}
unsigned CUT_DSP_PORT_WIDTHS::connected_inputs(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return width(atom, port, true);
}
unsigned CUT_DSP_PORT_WIDTHS::output_terms(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return width(atom, port, false);
}
unsigned CUT_DSP_PORT_WIDTHS::connected_outputs(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return width(atom, port, true);
}
