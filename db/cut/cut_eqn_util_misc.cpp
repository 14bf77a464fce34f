// Writers of input terms, ports, pins, DDIO outputs and the JTAG block into equations.
#include "cut_eqn_util_misc.h"

#include <memory>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// An output term as a cell named by its very short name.
CDB_EQN_CELL oterm_cell(CDB_ATOM_OTERM const* oterm) { return CDB_EQN_CELL(oterm, oterm->get_very_short_string_name()); }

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
  eq->push_back_global(oterm_cell(source), cut_iterm_is_global_for_eqn(term), term->invert_for_eqn(true));
}

void cut_push_back_connected_operand(CDB_EQN_INFO* eq, CDB_ATOM_ITERM* term, bool port_default,
                                     char const* no_source) {
  if (term->is_vcc_or_gnd()) {
    cut_push_back_vcc_or_gnd_in_eqn(eq, term, port_default, true);
    return;
  }
  CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) KINTERNAL_ERROR(no_source);
  cut_push_back_source_literal(eq, term, source);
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
  if (!term || !term->is_connected(false)) {
    out.set_string(unconnected_text ? unconnected_text : "");
    return;
  }
  if (term->is_vcc_or_gnd()) {
    out = term->is_logical_vcc() ? vcc_cell : gnd_cell;
    return;
  }
  CDB_ATOM_OTERM const* source = resolver ? resolver(term) : term->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) KINTERNAL_ERROR("src != 0");
  std::string name = source->get_very_short_string_name();
  if (name.empty() && fallback_name) name = fallback_name;
  out.set_ptr(source, std::move(name));
}

void cut_push_back_indexed_input_port(CDB_EQN_INFO* eq, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type,
                                      unsigned short index, bool separator) {
  if (!eq || !atom) KINTERNAL_ERROR("eq != 0 && atom != 0");
  CDB_ATOM_ITERM* term = atom->get_input_term_by_type(type, index);
  if (separator) eq->push_back(CDB_EQN_CELL(", "));
  if (!term || !term->is_connected(false)) return;
  cut_push_back_connected_operand(eq, term, atom->port_defaults_to_vcc(type), "oterm != 0");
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
  if (first) sub->push_back(oterm_cell(first));
  sub->push_back(CDB_EQN_CELL(", "));
  if (second) sub->push_back(oterm_cell(second));
  sub->push_back(CDB_EQN_CELL(")"));
  CDB_EQN_CELL cell;
  cell.replace_with_sub_equation(sub.release(), name + "_ddio");
  eq->push_back(std::move(cell));
}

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
  eq->push_back(CDB_EQN_CELL("BIDIR(TRI("));
  splice_in_tri(eq, **data, **enable);
  release(data, enable);
}

void cut_generate_jtagb_eqn(CDB_ATOM_NODE* atom, CDB_EQN_INFO* eq) {
  if (!eq || !atom) KINTERNAL_ERROR("eq != 0 && atom != 0");
  struct JTAG_INPUT {
    DB_INPUT_PORT_TYPE port;
    char const* no_source;
  };
  static constexpr JTAG_INPUT inputs[] = {
      {DB_IPORT_TMS, "tms_src != 0"},         {DB_IPORT_TCK, "tck_src != 0"},
      {DB_IPORT_TDI, "tdi_src != 0"},         {DB_IPORT_NTRST, "ntrst_src != 0"},
      {DB_IPORT_TDOUTAP, "tdoutap_src != 0"}, {DB_IPORT_TDOUSER, "tdouser_src != 0"},
  };
  for (JTAG_INPUT const& input : inputs) {
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(input.port);
    if (term && term->is_connected(false))
      cut_push_back_connected_operand(eq, term, atom->port_defaults_to_vcc(input.port), input.no_source);
    eq->push_back(CDB_EQN_CELL(&input == std::end(inputs) - 1 ? ")" : ", "));
  }
}
