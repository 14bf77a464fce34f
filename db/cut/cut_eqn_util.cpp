// The equation builder's entry, the visitor's dispatch of dynamic atoms, its default
// form and the censored form of instances from encrypted design files.
#include "cut_eqn_util_sys.h"

#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_eqn_info.h"
#include "cdb_atom_node_sys.h"
#include "cut_eqn_signal_names.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_misc.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The atom types the dispatch may send to a member.
#define CUT_EQN_VISIT_RANGE(first, last)              \
  constexpr CDB_ATOM_TYPE FIRST_DISPATCHED_TYPE = first; \
  constexpr CDB_ATOM_TYPE LAST_DISPATCHED_TYPE = last;
#include "cut_eqn_util_visits.def"

// The inputs whose inversion the censored form reads without the port's polarity.
bool reads_polarity_in_censored_form(DB_INPUT_PORT_TYPE port) { return port != DB_IPORT_CLEAR && port != DB_IPORT_27; }

}  // namespace

void CUT_EQN_UTIL::fill_in_eqn(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eq, DB_INPUT_PORT_TYPE port_type, int index,
                               bool allow_full) {
  if (!oterm || !eq) KINTERNAL_ERROR("oterm != 0 && eq != 0");
  // A term without an instance name (a design file may lack them) is written in full,
  // under its very short name.
  HDB_INSTANCE_NAME const* iname = oterm->get_instance_name();
  if (!allow_full && iname && iname->is_from_encrypted_file()) {
    cut_write_censored_eqn(oterm, eq);
    return;
  }
  CDB_ATOM_NODE* node = oterm->get_atom();
  if (!node) KINTERNAL_ERROR("node != 0");
  CUT_EQN_UTIL_IMPL visitor(oterm, eq, static_cast<unsigned int>(port_type), index);
  node->accept(visitor);
}

void CUT_EQN_UTIL_IMPL::visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) {
  if (!atom->is_dynamic()) {
    default_visit(atom);
    return;
  }
  switch (atom->get_atom_type()) {
#define CUT_EQN_VISIT(type, member)                                                                \
  case type:                                                                                       \
    static_assert(type >= FIRST_DISPATCHED_TYPE && type <= LAST_DISPATCHED_TYPE, "not dispatched"); \
    member(atom);                                                                                  \
    return;
#include "cut_eqn_util_visits.def"
    default:
      default_visit(atom);
      return;
  }
}

void CUT_EQN_UTIL_IMPL::default_visit(CDB_ATOM_NODE* /*atom*/) {
  if (!m_eq) KINTERNAL_ERROR("m_eq != 0");
  m_eq->push_back(CDB_EQN_CELL("EQUATION NOT SUPPORTED"));
}

namespace {

// The connected input terms, in the atom's order, that the output term depends on.
std::vector<CDB_ATOM_ITERM*> censored_inputs(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  std::vector<CDB_ATOM_ITERM*> inputs;
  for (CDB_ATOM_ITERM* term : atom->iterms())
    if (term->is_connected(false) &&
        atom->does_oterm_depend_on_iport(oterm, term->get_port_type(), term->get_port_index(*atom)))
      inputs.push_back(term);
  return inputs;
}

void push_back_censored_input(CDB_EQN_INFO* eq, CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM* term) {
  DB_INPUT_PORT_TYPE const port = term->get_port_type();
  if (term->is_vcc_or_gnd()) {
    cut_push_back_vcc_or_gnd_in_eqn(eq, term, atom->port_defaults_to_vcc(port), false);
    return;
  }
  CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) KINTERNAL_ERROR("iterm_src != 0");
  eq->push_back_global(CDB_EQN_CELL(source, cut_eqn_signal_name(source)), source->is_global(),
                       term->invert_for_eqn(reads_polarity_in_censored_form(port)));
}

}  // namespace

void cut_write_censored_eqn(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eq) {
  if (!oterm) KINTERNAL_ERROR("oterm != 0");
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  if (!atom) KINTERNAL_ERROR("atom != 0");
  std::vector<CDB_ATOM_ITERM*> const inputs = censored_inputs(atom, oterm);
  eq->push_back(CDB_EQN_CELL("ZORP_FUNCTION"));
  eq->push_back(CDB_EQN_CELL("("));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i != 0) eq->push_back(CDB_EQN_CELL(", "));
    push_back_censored_input(eq, atom, inputs[i]);
  }
  eq->push_back(CDB_EQN_CELL(")"));
}
