/*
 * Reduces an atom's input terminal to a small comparable value: connected or not, source,
 * inversion, delay chain and global type. Terminals, or ports that may have no connected terminal,
 * are first turned into such values, and comparisons then work on the values alone. Constants
 * share the connected state with driven inputs and use the inversion flag to tell VCC from GND.
 * The free functions at the end apply this to pairs of terminals, the last one also weighing port
 * polarity.
 */
#include "cut_signal_sys.h"

#include "cdb/cdb_atom_node.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the setup call during static initialization and then yields 0; the
// variable exists only for that side effect.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

CUT_SIGNAL::CUT_SIGNAL(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short index,
                       CUT_SIGNAL_DISCONNECT_INTERPRET interpret)
    : CUT_SIGNAL() {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, index);
  initialize_from_iterm(iterm);
  if (iterm && m_connected) return;
  read_disconnected_port(atom, port, interpret);
}

void CUT_SIGNAL::read_disconnected_port(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                        CUT_SIGNAL_DISCONNECT_INTERPRET interpret) {
  switch (interpret) {
    case CUT_SIGNAL_DISCONNECT_AS_UNCONNECTED:
      return;
    case CUT_SIGNAL_DISCONNECT_AS_DEFAULT:
      // A port with neither default stays unconnected.
      if (atom->port_defaults_to_vcc(port))
        initialize_to_vcc_or_gnd(true);
      else if (atom->port_defaults_to_gnd(port))
        initialize_to_vcc_or_gnd(false);
      return;
    case CUT_SIGNAL_DISCONNECT_AS_INACTIVE:
      // Inactive is the opposite of the port's active level: an active-high port becomes GND, so
      // m_inverted ends up true.
      initialize_to_vcc_or_gnd(!atom->is_active_high(port));
      return;
    case CUT_SIGNAL_DISCONNECT_AS_ACTIVE:
      initialize_to_vcc_or_gnd(atom->is_active_high(port));
      return;
  }
  // Every handled case returns, so only a value outside the enum's four cases gets here.
  KINTERNAL_ERROR("Bad CUT_SIGNAL_DISCONNECT_INTERPRET enum");
}

void CUT_SIGNAL::initialize_from_iterm(CDB_ATOM_ITERM const* iterm) {
  *this = CUT_SIGNAL();
  if (!iterm || !iterm->is_connected(false)) return;
  m_connected = true;
  if (iterm->is_vcc_or_gnd()) {
    // An inverted VCC/GND terminal reads as GND, a non-inverted one as VCC. The call resets the
    // object and sets m_connected again itself.
    initialize_to_vcc_or_gnd(!iterm->is_inverted());
    return;
  }
  m_source_oterm = iterm->get_source(CDB_TRAVERSE::LOCAL);
  if (!m_source_oterm) KINTERNAL_ERROR("m_source_oterm != 0");
  m_inverted = iterm->is_inverted();
  m_delay_chain_used = iterm->use_delay_chain(CUT_SIGNAL_DELAY_CHAIN_TYPE);
  // The fixed -1 keeps two signals without a delay chain from differing by index.
  m_delay_chain_index = m_delay_chain_used ? iterm->get_delay_chain_index(CUT_SIGNAL_DELAY_CHAIN_TYPE) : -1;
  m_global_type = iterm->get_global_type();
}

void CUT_SIGNAL::initialize_to_vcc_or_gnd(bool vcc) {
  *this = CUT_SIGNAL();
  m_connected = true;
  m_inverted = !vcc;
}

bool CUT_SIGNAL::is_equal_to(CUT_SIGNAL const& other) const {
  return m_connected == other.m_connected && m_source_oterm == other.m_source_oterm &&
         m_inverted == other.m_inverted && m_delay_chain_used == other.m_delay_chain_used &&
         m_delay_chain_index == other.m_delay_chain_index && !global_types_differ(other);
}

unsigned CUT_SIGNAL::get_difference(CUT_SIGNAL const& other) const {
  unsigned mask = 0;
  if (m_connected != other.m_connected) mask |= DIFF_CONNECTED;
  if (m_source_oterm != other.m_source_oterm) mask |= DIFF_SOURCE;
  if (m_inverted != other.m_inverted) mask |= DIFF_INVERTED;
  if (global_types_differ(other)) mask |= DIFF_GLOBAL_TYPE;
  if (m_delay_chain_used != other.m_delay_chain_used || m_delay_chain_index != other.m_delay_chain_index) {
    mask |= DIFF_DELAY_CHAIN;
  }
  // Cross-checks the two comparisons, so a field added to one must be added to the other.
  if ((mask == 0) != is_equal_to(other)) KINTERNAL_ERROR("Bad CUT_SIGNAL::get_difference");
  return mask;
}

bool CUT_SIGNAL::matches(CUT_SIGNAL const& other, CUT_SIGNAL* merged) const {
  if (get_difference(other) != 0) return false;
  if (merged) {
    *merged = *this;
    // The merged signal keeps a nonzero global type if either side has one. Since other is read
    // after *merged is written, merged must not point to other.
    if (m_global_type == 0) merged->m_global_type = other.m_global_type;
  }
  return true;
}

bool CUT_SIGNAL_PAIR::matches(CUT_SIGNAL_PAIR const& other, CUT_SIGNAL_PAIR* merged) const {
  CUT_SIGNAL first;
  CUT_SIGNAL second;
  if (!m_first.matches(other.m_first, &first) || !m_second.matches(other.m_second, &second)) return false;
  // Written only once both halves match, so a failed match leaves *merged untouched.
  if (merged) *merged = CUT_SIGNAL_PAIR(first, second);
  return true;
}

bool cut_are_signal_sources_equal(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b) {
  return CUT_SIGNAL(a).is_equal_to(CUT_SIGNAL(b));
}

unsigned cut_get_signal_difference(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b) {
  return CUT_SIGNAL(a).get_difference(CUT_SIGNAL(b));
}

bool cut_are_iterms_identical(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b) {
  if (!a || !b) {
    // A missing terminal equals another missing one or an unconnected one.
    CDB_ATOM_ITERM const* other = a ? a : b;
    return !other || !other->is_connected(false);
  }
  bool const a_connected = a->is_connected(false);
  if (a_connected != b->is_connected(false)) return false;
  if (!a_connected) return true;
  bool const same_polarity =
      a->get_atom()->is_active_high(a->get_port_type()) == b->get_atom()->is_active_high(b->get_port_type());
  bool const same_inversion = a->is_inverted() == b->is_inverted();
  // Opposite port polarity must be offset by opposite inversion: active-high non-inverted pairs
  // with active-low inverted, but not with active-low non-inverted.
  if (same_polarity != same_inversion) return false;
  // Inversion was already judged together with polarity, so its bit is masked out here.
  return (cut_get_signal_difference(a, b) & ~unsigned{CUT_SIGNAL::DIFF_INVERTED}) == 0;
}
