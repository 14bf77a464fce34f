// The equation visitor's forms of black boxes and boundary ports: a box reads like an
// instance in a netlist, a port as the pin it stands for.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_eqn_info.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_misc.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// A connected input's operand, its constant read with the data input's default; one
// that reaches no driver through the hierarchy reads as ground, as an unconnected one.
void push_back_connected_operand(CDB_EQN_INFO* eq, CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM* term) {
  if (!cut_push_back_connected_operand(eq, term, atom->port_defaults_to_vcc(DB_DATA_IN)))
    eq->push_back(CDB_EQN_CELL("GND"));
}

// A missing or unconnected input reads as ground; a constant one, connected or not, as
// its constant.
void push_back_port_operand(CDB_EQN_INFO* eq, CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM* term) {
  if (!term || (!term->is_vcc_or_gnd() && !term->is_connected(false)))
    eq->push_back(CDB_EQN_CELL("GND"));
  else
    push_back_connected_operand(eq, atom, term);
}

std::string instance_text(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath() : std::string();
}

}  // namespace

void CUT_EQN_UTIL_IMPL::visit_atom_boundary_port(CDB_ATOM_BOUNDARY_PORT* port) {
  if (!m_oterm) KINTERNAL_ERROR("oterm != 0");
  if (m_oterm->get_any_usage_as() != DB_DATA_OUT) return;
  if (port->is_input_port() && !port->is_bidir()) {
    for (char const* text : {"INPUT", "(", ")"}) m_eq->push_back(CDB_EQN_CELL(text));
    return;
  }
  if (!port->is_output()) KINTERNAL_ERROR("atom->is_output()");
  m_eq->push_back(CDB_EQN_CELL(port->is_bidir() ? "BIDIR" : "OUTPUT"));
  m_eq->push_back(CDB_EQN_CELL("("));
  push_back_port_operand(m_eq, port, port->get_input_term_by_type(DB_DATA_IN));
  m_eq->push_back(CDB_EQN_CELL(")"));
}

void CUT_EQN_UTIL_IMPL::visit_atom_blackbox(CDB_ATOM_BLACKBOX* box) {
  if (!m_oterm) KINTERNAL_ERROR("oterm != 0");
  if (m_oterm->get_port_index() != 0) return;
  m_eq->push_back(CDB_EQN_CELL(instance_text(box)));
  m_eq->push_back(CDB_EQN_CELL("("));
  bool first = true;
  for (CDB_ATOM_BOUNDARY_PORT const* port : box->get_ports()) {
    CDB_ATOM_ITERM* term = port->get_box_iterm();
    if (!term) continue;
    if (!first) m_eq->push_back(CDB_EQN_CELL(", "));
    first = false;
    m_eq->push_back(CDB_EQN_CELL("."));
    m_eq->push_back(CDB_EQN_CELL(port->get_port_name()));
    m_eq->push_back(CDB_EQN_CELL("("));
    if (term->is_connected(false))
      push_back_connected_operand(m_eq, box, term);
    else
      m_eq->push_back(CDB_EQN_CELL("GND"));
    m_eq->push_back(CDB_EQN_CELL(")"));
  }
  m_eq->push_back(CDB_EQN_CELL(")"));
}
