/*
 * Finds terminals and integer parameters on gates, and builds small gate networks by hand through
 * the test builder. The builder owns its gates and each gate owns its terminals, so the raw
 * pointers handed back are borrowed. A network is built in order, gate, then terminals, then
 * connections, because each step takes pointers that the step before returned.
 */
#include "cdb/cdb_sgate.h"

#include <algorithm>

#include "kerr/kerr_internal_error.h"

// The cast is unchecked, so `m_wysiwyg` may be true only in objects built as
// CDB_SGATE_WYSIWYG_GENERIC. Gates from `add_gate` pass false and get null here.
CDB_SGATE_WYSIWYG_GENERIC* CDB_SGATE_NODE::as_wysiwyg() {
  return m_wysiwyg ? static_cast<CDB_SGATE_WYSIWYG_GENERIC*>(this) : nullptr;
}

CDB_SGATE_WYSIWYG_GENERIC const* CDB_SGATE_NODE::as_wysiwyg() const {
  return m_wysiwyg ? static_cast<CDB_SGATE_WYSIWYG_GENERIC const*>(this) : nullptr;
}

namespace {

template <class TERMS, class PORT>
auto* find_term(TERMS const& terms, PORT port, int index) {
  // A linear scan in stored order: if two terminals share port and index, the first one added is
  // found.
  auto found = std::find_if(terms.begin(), terms.end(), [port, index](auto const& term) {
    return term->get_port_type() == port && term->get_literal_index() == index;
  });
  return found == terms.end() ? nullptr : found->get();
}

auto param_slot(std::vector<std::pair<WYS_PARAM_TYPE, int>> const& params, WYS_PARAM_TYPE type) {
  // Gives the first entry whose type is not below `type`. With types 2 and 5 stored, asking for 3
  // lands on 5, which is also where 3 must be inserted to keep the order. Callers therefore
  // compare the type before using the entry.
  return std::lower_bound(params.begin(), params.end(), type,
                          [](std::pair<WYS_PARAM_TYPE, int> const& entry, WYS_PARAM_TYPE t) { return entry.first < t; });
}

}  // namespace

CDB_SGATE_ITERM* CDB_SGATE_WYSIWYG::get_iterm_by_type(DB_INPUT_PORT_TYPE port, int index) const {
  return find_term(get_iterms(), port, index);
}

CDB_SGATE_OTERM* CDB_SGATE_WYSIWYG::get_oterm_by_type(DB_OUTPUT_PORT_TYPE port, int index) const {
  return find_term(get_oterms(), port, index);
}

int CDB_SGATE_WYSIWYG_GENERIC::get_param_int(WYS_PARAM_TYPE type) const {
  auto const found = param_slot(m_params, type);
  // An absent parameter reads as 0, the same as one set to 0.
  return found != m_params.end() && found->first == type ? found->second : 0;
}

bool CDB_SGATE_WYSIWYG_GENERIC::set_param_int(WYS_PARAM_TYPE type, int value) {
  if (type < 0 || type >= WYS_MAX_PARAM_TYPE) return false;
  auto const found = param_slot(m_params, type);
  // `found` is a const iterator, so an existing value is changed through its index.
  if (found != m_params.end() && found->first == type)
    m_params[static_cast<std::size_t>(found - m_params.begin())].second = value;
  else
    m_params.insert(found, {type, value});
  return true;
}

bool cdb_is_parent_connected(CDB_SGATE_ITERM const* input) {
  // The input itself is the first level tested; a null input gives false.
  for (CDB_SGATE_ITERM const* level = input; level; level = level->get_parent_input())
    if (level->is_connected()) return true;
  return false;
}

CDB_SGATE_WYSIWYG_GENERIC* CDB_SGATE_TEST_BUILDER::add_wysiwyg(CDB_WYSIWYG_TYPE type) {
  auto gate = std::make_unique<CDB_SGATE_WYSIWYG_GENERIC>(type);
  // Taken before the move, which leaves `gate` null.
  CDB_SGATE_WYSIWYG_GENERIC* made = gate.get();
  m_gates.push_back(std::move(gate));
  return made;
}

CDB_SGATE_NODE* CDB_SGATE_TEST_BUILDER::add_gate() {
  struct PLAIN_GATE : CDB_SGATE_NODE {
    PLAIN_GATE() : CDB_SGATE_NODE(false, CDB_WYSIWYG_TYPE{}) {}
  };
  m_gates.push_back(std::make_unique<PLAIN_GATE>());
  return m_gates.back().get();
}

CDB_SGATE_ITERM* CDB_SGATE_TEST_BUILDER::add_iterm(CDB_SGATE_NODE* gate, DB_INPUT_PORT_TYPE port, int index) {
  KASSERT(gate);
  gate->m_iterms.push_back(std::make_unique<CDB_SGATE_ITERM>(gate, port, index));
  return gate->m_iterms.back().get();
}

CDB_SGATE_OTERM* CDB_SGATE_TEST_BUILDER::add_oterm(CDB_SGATE_NODE* gate, DB_OUTPUT_PORT_TYPE port, int index) {
  KASSERT(gate);
  gate->m_oterms.push_back(std::make_unique<CDB_SGATE_OTERM>(gate, port, index));
  return gate->m_oterms.back().get();
}

void CDB_SGATE_TEST_BUILDER::add_iterms(CDB_SGATE_NODE* gate, DB_INPUT_PORT_TYPE port, int width) {
  for (int i = 0; i < width; ++i) add_iterm(gate, port, i);
}

void CDB_SGATE_TEST_BUILDER::add_oterms(CDB_SGATE_NODE* gate, DB_OUTPUT_PORT_TYPE port, int width) {
  for (int i = 0; i < width; ++i) add_oterm(gate, port, i);
}

void CDB_SGATE_TEST_BUILDER::connect(CDB_SGATE_OTERM* source, CDB_SGATE_ITERM* input) {
  // An input has at most one source, while an output collects many fanouts. Both ends are recorded
  // so the link can be followed either way.
  KASSERT(source && input && !input->m_source);
  input->m_source = source;
  source->m_fanouts.push_back(input);
}

void CDB_SGATE_TEST_BUILDER::tie_to_vcc(CDB_SGATE_ITERM* input) {
  KASSERT(input);
  input->m_constant = true;
  // A tied level is the pair of flags: constant and not inverted is VCC, constant and inverted is
  // GND. Calling `set_inverted` afterwards therefore changes the level.
  input->m_inverted = false;
}

void CDB_SGATE_TEST_BUILDER::tie_to_gnd(CDB_SGATE_ITERM* input) {
  KASSERT(input);
  input->m_constant = true;
  input->m_inverted = true;
}

void CDB_SGATE_TEST_BUILDER::set_inverted(CDB_SGATE_ITERM* input, bool inverted) {
  KASSERT(input);
  input->m_inverted = inverted;
}

void CDB_SGATE_TEST_BUILDER::set_parent_input(CDB_SGATE_ITERM* input, CDB_SGATE_ITERM* parent) {
  // A null parent is accepted and ends the chain that `cdb_is_parent_connected` climbs.
  KASSERT(input && input != parent);
  input->m_parent = parent;
}

void CDB_SGATE_TEST_BUILDER::set_instance_name(CDB_SGATE_NODE* gate, HDB_INSTANCE_NAME* name) {
  KASSERT(gate);
  gate->m_name = name;
}

void CDB_SGATE_TEST_BUILDER::set_instance_name(CDB_SGATE_OTERM* output, HDB_INSTANCE_NAME* name) {
  KASSERT(output);
  output->m_name = name;
}
