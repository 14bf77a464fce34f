// Single virtual logic cells on request: a virtual input or output cell for a name, its
// clock input, the search of the netlist for a clock (with its cache), and the port
// and inversion queries other tools ask of such cells.
#include <vector>

#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_virtual_io_util_impl.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"

namespace {

bool is_constant_tie(CDB_ATOM_ITERM const* term) { return term->is_vcc_or_gnd(); }

// The source of the atom's own connected clock input, or null.
CDB_ATOM_OTERM* own_clock(CDB_ATOM_NODE const* atom) {
  if (!atom->implements(DB_CLOCK)) return nullptr;
  CDB_ATOM_ITERM const* clock = atom->get_input_term_by_type(DB_CLOCK);
  if (!clock || !clock->is_connected(false) || is_constant_tie(clock)) return nullptr;
  return clock->get_source(CDB_TRAVERSE::FLATTEN);
}

// The atoms the search goes on to, in its order: fan-outs of each connected output,
// then the drivers of each driven input.
void append_neighbours(CDB_ATOM_NODE const* atom, std::vector<CDB_ATOM_NODE*>& next) {
  for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
    if (!cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) continue;
    for (CDB_ATOM_ITERM* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) next.push_back(fanout->get_atom());
  }
  for (CDB_ATOM_ITERM* iterm : atom->iterms()) {
    if (!iterm->is_connected(false) || is_constant_tie(iterm)) continue;
    if (CDB_ATOM_OTERM* source = iterm->get_source(CDB_TRAVERSE::FLATTEN)) next.push_back(source->get_atom());
  }
}

}  // namespace

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::create_vio(HDB_INSTANCE_NAME* name, bool registered) {
  if (!m_make_lcell) KINTERNAL_ERROR("make_lcell");
  CDB_ATOM_NODE* lcell = (this->*m_make_lcell)(registered);
  if (!lcell) return nullptr;
  mark_virtual_lcell(lcell, name);
  DB_OUTPUT_PORT_TYPE const out_port = get_lcell_output_port(lcell);
  if (!lcell->implements(out_port)) KINTERNAL_ERROR("lcell->implements(out_port)");
  lcell->create_output_term(out_port)->set_instance_name(name);
  return lcell;
}

CDB_ATOM_OTERM* CUT_VIRTUAL_IO_UTIL_IMPL::create_vio_input(HDB_INSTANCE_NAME* name) {
  if (!name) KINTERNAL_ERROR("iname");
  name->add_flags(HDB_INSTANCE_NAME_FLAG_INPUT_PIN);
  CDB_ATOM_NODE* lcell = create_vio(name, m_force_register);
  if (!lcell) KINTERNAL_ERROR("atom");
  if (!m_set_input) KINTERNAL_ERROR("set_input");
  (this->*m_set_input)(lcell);
  return lcell->get_output_term_by_type(get_lcell_output_port(lcell));
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::create_vio_output(HDB_INSTANCE_NAME* name, CDB_ATOM_OTERM* driver) {
  if (!name) KINTERNAL_ERROR("iname");
  name->add_flags(HDB_INSTANCE_NAME_FLAG_OUTPUT_PIN);
  if (!driver) KINTERNAL_ERROR("oterm");
  CDB_ATOM_NODE* lcell = create_vio(name, m_force_register);
  if (!lcell) KINTERNAL_ERROR("atom");
  if (!m_set_output) KINTERNAL_ERROR("set_output");
  (this->*m_set_output)(lcell, nullptr, driver);
  return lcell;
}

bool CUT_VIRTUAL_IO_UTIL_IMPL::connect_clock_to_vio(CDB_ATOM_NODE* vio, CDB_ATOM_OTERM* clock) {
  if (!vio) KINTERNAL_ERROR("vio");
  if (!m_force_register) return true;
  CDB_ATOM_ITERM* clock_in = vio->create_input_term(DB_CLOCK);
  if (!clock_in) KINTERNAL_ERROR("clk_iterm");
  clock_in->set_usage_as(DB_CLOCK);
  clock_in->set_port_type(DB_CLOCK);
  if (clock)
    clock->insert_fanout(clock_in);
  else
    clock_in->set_gnd();
  (this->*m_clock_adjust)(clock_in);
  return true;
}

void CUT_VIRTUAL_IO_UTIL_IMPL::clock_adjust_none(CDB_ATOM_ITERM*) {}

CDB_ATOM_OTERM* CUT_VIRTUAL_IO_UTIL_IMPL::find_clock_for_vio(CDB_ATOM_NODE* vio) {
  return m_force_register ? begin_clock_search_for_atom(vio) : nullptr;
}

// Every atom the search visited takes its result, so a later search stops at them.
CDB_ATOM_OTERM* CUT_VIRTUAL_IO_UTIL_IMPL::begin_clock_search_for_atom(CDB_ATOM_NODE* atom) {
  std::vector<CDB_ATOM_NODE*> visited;
  CDB_ATOM_OTERM* result = check_for_pll(find_clock_for_atom(atom, visited));
  for (CDB_ATOM_NODE* local_atom : visited) {
    if (!local_atom) KINTERNAL_ERROR("local_atom");
    m_clock_cache[local_atom] = result;
  }
  return result;
}

// Depth first, forwards before backwards, each branch to its end: the source of the
// first clock input met. An atom being searched is cached as "no clock", which ends
// cycles. The stack is explicit, as chains of atoms run long.
CDB_ATOM_OTERM* CUT_VIRTUAL_IO_UTIL_IMPL::find_clock_for_atom(CDB_ATOM_NODE* atom,
                                                              std::vector<CDB_ATOM_NODE*>& visited) {
  struct FRAME {
    std::size_t begin, next, end;  // the atom's neighbours in `pending`
  };
  std::vector<CDB_ATOM_NODE*> pending;
  std::vector<FRAME> frames;
  // Answers the atom's result when it ends the atom's branch at once; else opens its frame.
  auto enter = [&](CDB_ATOM_NODE* next, CDB_ATOM_OTERM** result) {
    if (!next) KINTERNAL_ERROR("atom!=NULL");
    if (auto const cached = m_clock_cache.find(next); cached != m_clock_cache.end()) {
      *result = cached->second;
      return true;
    }
    visited.push_back(next);
    if ((*result = own_clock(next))) return true;
    m_clock_cache[next] = nullptr;
    std::size_t const begin = pending.size();
    append_neighbours(next, pending);
    frames.push_back({begin, begin, pending.size()});
    return false;
  };
  CDB_ATOM_OTERM* result = nullptr;
  if (enter(atom, &result)) return result;
  while (!frames.empty()) {
    FRAME& top = frames.back();
    if (top.next == top.end) {
      pending.resize(top.begin);
      frames.pop_back();
      continue;
    }
    CDB_ATOM_NODE* next = pending[top.next++];
    if (enter(next, &result) && result) return result;
  }
  return nullptr;
}

CDB_ATOM_OTERM* CUT_VIRTUAL_IO_UTIL_IMPL::check_for_pll(CDB_ATOM_OTERM* clock) {
  if (!clock) return nullptr;
  for (CDB_ATOM_ITERM* fanout : clock->fanout(CDB_TRAVERSE::FLATTEN))
    if (!fanout->get_atom()) KINTERNAL_ERROR("atom");
  return clock;
}

DB_INPUT_PORT_TYPE CUT_VIRTUAL_IO_UTIL_IMPL::get_pad_iport_for_vio(CDB_ATOM_NODE const* atom) {
  for (DB_INPUT_PORT_TYPE port : {DB_DATA_IN, DB_DATA_C, DB_IPORT_IBUF_DATAIN, DB_IPORT_OBUF_DATAIN})
    if (atom->implements(port)) return port;
  KINTERNAL_ERROR("None supported input_port_type found.");
}

DB_OUTPUT_PORT_TYPE CUT_VIRTUAL_IO_UTIL_IMPL::get_pad_oport_for_vio(CDB_ATOM_NODE const* atom) {
  if (atom->implements(DB_OPORT_16)) return DB_OPORT_16;
  if (atom->implements(DB_REG_OUT) && atom->get_output_term_by_type(DB_REG_OUT)) return DB_REG_OUT;
  return DB_COMB_OUT;
}

DB_OUTPUT_PORT_TYPE CUT_VIRTUAL_IO_UTIL_IMPL::get_lcell_output_port(CDB_ATOM_NODE const* lcell) {
  return lcell->is_lcell_comb() ? DB_COMB_OUT : DB_REG_OUT;
}

// Logic cells made as the two primitives below count a wire as inverting.
bool CUT_VIRTUAL_IO_UTIL_IMPL::is_inverted(CDB_ATOM_NODE const* vio) {
  if (!vio) KINTERNAL_ERROR("vio");
  CDB_WYSIWYG_TYPE const type = vio->get_wysiwyg_type();
  if (type == CDB_DUSKAVEL_LCELL_COMB_ENUM || type == CDB_VELTRONA_LCELL_COMB_ENUM)
    return CUT_LCELL_UTIL::atom_is_wire_lut(vio);
  return CUT_LCELL_UTIL::atom_is_inverter_lut(vio);
}
