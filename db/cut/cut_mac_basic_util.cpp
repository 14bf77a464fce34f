/*
 * Reads and writes the operation mode, port widths, clocks, clock enables and clear type of a DSP
 * block, held either as an atom or as a WYSIWYG gate. Most methods take both pointers, and
 * checked_gate insists that exactly one is set and tells which path to follow. Table members map a
 * port to its parameters, while m_clk_param_type says whether registers are described by clocks or
 * by clock enables; calling the reader of the other kind is an internal error. Atom widths are
 * written directly to the CGA interface, other atom parameters through the shared writer
 * m_param_mod. The register queries and the packing level are built on the clock readers.
 */
#include "cut_mac_basic_util_sys.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_sgate.h"
#include "cut_cga_util_sys.h"
#include "cut_atom_message_name.h"
#include "cut_mac_basic_util_tables.h"
#include "cut_mac_msg_util.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The node rules: exactly one node, and a gate is a WYSIWYG gate. Answers the gate's
// parameters, null for an atom.
CDB_SGATE_WYSIWYG_GENERIC const* checked_gate(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  // Both sides are equal when both pointers are null or both are set, so either mistake is caught
  // by one comparison.
  if ((atom == nullptr) == (sgate == nullptr)) KINTERNAL_ERROR("(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
  if (!sgate) return nullptr;
  if (!sgate->is_wysiwyg()) KINTERNAL_ERROR("sgate_mac->is_wysiwyg()");
  return sgate->as_wysiwyg();
}

CDB_SGATE_WYSIWYG_GENERIC* checked_gate(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE* sgate) {
  // The cast to a const pointer selects the other overload; without it this function would call
  // itself without end. Removing const afterwards is sound because the caller passed a non-const
  // node.
  return const_cast<CDB_SGATE_WYSIWYG_GENERIC*>(checked_gate(atom, static_cast<CDB_SGATE_NODE const*>(sgate)));
}

// The result starts at 0 and the status of the read is ignored, so an unset parameter cannot be
// told from a stored 0.
int atom_enum_value(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  cut_get_cga()->get_enum_data(atom, id, &value);
  return value;
}

unsigned atom_uint_value(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id) {
  unsigned value = 0;
  // A failed read answers 0, whatever the call may have left in value.
  if (!cut_get_cga()->get_uint_data(atom, id, &value)) return 0;
  return value;
}

template <class ROW, class PORT>
ROW const* find_row(std::vector<ROW> const& table, PORT port) {
  // Linear search in which the first matching row wins. The pointer refers into the table, so it
  // holds until the table is changed; null means the port is not listed.
  for (ROW const& row : table)
    if (row.port == port) return &row;
  return nullptr;
}

template <class ROW, class PORT>
ROW const& width_row(std::vector<ROW> const& table, PORT port) {
  ROW const* row = find_row(table, port);
  // Unlike the clock lookup for inputs, a width lookup has no answer for an unlisted port, so each
  // port asked for needs a row.
  if (!row) KINTERNAL_ERROR("Unhandled ports");
  return *row;
}

template <class ROW>
unsigned atom_width(CDB_ATOM_NODE const* atom, ROW const& row) {
  // CGA_UINT_DATA_MAX marks a row of fixed width. A row with a parameter whose read fails gives 0,
  // not the width in the row.
  return row.width_param != CGA_UINT_DATA_MAX ? atom_uint_value(atom, row.width_param) : row.width;
}

template <class ROW>
void set_atom_width(CDB_ATOM_NODE* atom, ROW const& row, unsigned width) {
  // A fixed-width row is refused before the interface is called, so the marker is not used as a
  // parameter id.
  if (row.width_param == CGA_UINT_DATA_MAX || !cut_get_cga()->set_uint_data(atom, row.width_param, width))
    KINTERNAL_ERROR("Unable to set the CGA_UINT_DATA_ENUM");
}

// A stage's parameter of a clock row; none stands for a missing row.
template <class ID>
ID stage_param(ID const* by_stage, short stage, ID none) {
  if (stage < 0) KINTERNAL_ERROR("stage >= 0");
  // A missing row is answered before the stage is range-checked, so stage 7 of an unlisted port
  // yields none, while stage 7 of a listed one is an internal error.
  if (!by_stage) return none;
  switch (stage) {
    case 0:
      // Stage 0 is handed back even when it equals none; the callers treat that as a port without
      // a register parameter.
      return by_stage[0];
    case 1:
      // A listed port must really have the pipeline stage asked for. A row with stage 0 alone
      // raises an error for stage 1 instead of passing as unregistered.
      if (by_stage[1] == none) KINTERNAL_ERROR("Stage 1 pipeline register doesn't exist");
      return by_stage[1];
    case 2:
      if (by_stage[2] == none) KINTERNAL_ERROR("Stage 2 pipeline register doesn't exist");
      return by_stage[2];
    default:
      KINTERNAL_ERROR("Invalid stage");
      return none;
  }
}
}  // namespace

// The writer is held by shared ownership, so it lives at least as long as this object refers to
// it. It must not be null when an atom's mode, clock, clock enable or clear type is written,
// because it is dereferenced without a test.
CUT_MAC_BASIC_UTIL::CUT_MAC_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod,
                                       bool debug_dump)
    : m_debug_dump(debug_dump), m_param_mod(std::move(param_mod)) {}

CDB_MAC_MODE_ENUM CUT_MAC_BASIC_UTIL::get_basic_mode(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_gate(atom, sgate);
  int const mode = gate ? gate->get_param_int(WYS_PARAM_OPERATION_MODE) : atom_enum_value(atom, CGA_ENUM_OPERATION_MODE);
  // The stored integer is cast without a range check, so the result may match no enumerator.
  // Callers that switch on the mode need a default.
  return static_cast<CDB_MAC_MODE_ENUM>(mode);
}

void CUT_MAC_BASIC_UTIL::set_basic_mode(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, CDB_MAC_MODE_ENUM mode) {
  if (CDB_SGATE_WYSIWYG_GENERIC* gate = checked_gate(atom, sgate)) {
    gate->set_param_int(WYS_PARAM_OPERATION_MODE, mode);
    return;
  }
  // The local copy of the shared pointer keeps the writer alive until the call returns, even if
  // the member were replaced meanwhile.
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> const param_mod = m_param_mod;
  param_mod->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, mode);
}

unsigned CUT_MAC_BASIC_UTIL::get_mode_sub_location(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_gate(atom, sgate);
  if (gate) return static_cast<unsigned>(gate->get_param_int(WYS_PARAM_MODE_SUB_LOCATION));
  // An atom whose sub-location cannot be read answers 0, the same as a stored 0.
  return atom_uint_value(atom, CGA_UINT_MODE_SUB_LOCATION);
}

// A gate's width is the number of its terminals of that port, connected or not; an atom's comes
// from the width table. A gate with 18 BX terminals answers 18 and one with none answers 0,
// whereas an atom port missing from the table is an internal error.
unsigned CUT_MAC_BASIC_UTIL::get_input_port_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                  DB_INPUT_PORT_TYPE port) const {
  if (checked_gate(atom, sgate)) {
    unsigned count = 0;
    for (auto const& term : sgate->get_iterms())
      if (term->get_port_type() == port) ++count;
    return count;
  }
  return atom_width(atom, width_row(m_iport_to_width_param_tbl, port));
}

unsigned CUT_MAC_BASIC_UTIL::get_output_port_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                   DB_OUTPUT_PORT_TYPE port) const {
  if (CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_gate(atom, sgate)) {
    // Gate outputs are not counted from terminals as inputs are: they have their own table, in
    // which WYS_MAX_PARAM_TYPE marks a fixed width.
    CUT_MAC_OPORT_TO_WYS_WIDTH_PARAM_ELEMENT const& row = width_row(m_oport_to_wys_width_param_tbl, port);
    return row.width_param != WYS_MAX_PARAM_TYPE ? static_cast<unsigned>(gate->get_param_int(row.width_param))
                                                 : row.width;
  }
  return atom_width(atom, width_row(m_oport_to_width_param_tbl, port));
}

// Works for atoms alone. There the answer is true, since an unlisted port, a fixed width or a
// refused write raises an internal error on the way.
bool CUT_MAC_BASIC_UTIL::set_input_port_width(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                              unsigned width) {
  if (checked_gate(atom, sgate)) {
    KINTERNAL_ERROR("Not yet supported for sgate input ports");
    return false;
  }
  set_atom_width(atom, width_row(m_iport_to_width_param_tbl, port), width);
  return true;
}

// A gate row without parameter has nothing to write: the gate refuses the bound, so the
// answer is false.
bool CUT_MAC_BASIC_UTIL::set_output_port_width(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port,
                                               unsigned width) {
  if (CDB_SGATE_WYSIWYG_GENERIC* gate = checked_gate(atom, sgate))
    return gate->set_param_int(width_row(m_oport_to_wys_width_param_tbl, port).width_param, static_cast<int>(width));
  // An atom row without a parameter does not answer false as a gate row does; set_atom_width
  // raises an internal error for it.
  set_atom_width(atom, width_row(m_oport_to_width_param_tbl, port), width);
  return true;
}

// Returns CUT_MAC_NO_CGA_ENUM for a port that is not in the clock table, or whose stage 0 entry is
// that value. Callers must test for it before using the id to access an atom.
CGA_ENUM_DATA_ENUM CUT_MAC_BASIC_UTIL::get_enum_data_for_port_clock(DB_INPUT_PORT_TYPE port, short stage) const {
  CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const* row = find_row(m_iport_to_clk_param_tbl, port);
  return stage_param(row ? row->cga_clk_param : nullptr, stage, CUT_MAC_NO_CGA_ENUM);
}

// Gate counterpart of the lookup above, with the same stage rules; WYS_MAX_PARAM_TYPE is its value
// for no parameter.
WYS_PARAM_TYPE CUT_MAC_BASIC_UTIL::get_clock_wys_param_type_for_port(DB_INPUT_PORT_TYPE port, short stage) const {
  CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const* row = find_row(m_iport_to_clk_param_tbl, port);
  return stage_param(row ? row->wys_clk_param : nullptr, stage, WYS_MAX_PARAM_TYPE);
}

CGA_ENUM_DATA_ENUM CUT_MAC_BASIC_UTIL::get_enum_data_for_port_clock(DB_OUTPUT_PORT_TYPE port) const {
  CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT const* row = find_row(m_oport_to_clk_param_tbl, port);
  // Outputs have one register and no stages. An unlisted output is an error, where an unlisted
  // input is not, but a listed row may still hold CUT_MAC_NO_CGA_ENUM, which is passed on.
  if (!row) {
    KINTERNAL_ERROR("found");
    return CUT_MAC_NO_CGA_ENUM;
  }
  return row->cga_clk_param;
}

WYS_PARAM_TYPE CUT_MAC_BASIC_UTIL::get_clock_wys_param_type_for_port(DB_OUTPUT_PORT_TYPE port) const {
  CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT const* row = find_row(m_oport_to_clk_param_tbl, port);
  // Stricter than the atom lookup: a missing row and a row without a gate parameter are folded
  // into one value, and both raise the error.
  WYS_PARAM_TYPE const wys_type = row ? row->wys_clk_param : WYS_MAX_PARAM_TYPE;
  if (wys_type == WYS_MAX_PARAM_TYPE) KINTERNAL_ERROR("wys_type != WYS_MAX_PARAM_TYPE");
  return wys_type;
}

// A gate's register without a parameter reads 0; an atom's reads the unregistered value.
int CUT_MAC_BASIC_UTIL::get_register_param_value(CDB_ATOM_NODE const* atom, CDB_SGATE_WYSIWYG_GENERIC const* gate,
                                                 CGA_ENUM_DATA_ENUM cga_id, WYS_PARAM_TYPE wys_id,
                                                 int unregistered) const {
  // One of the two ids matters, depending on the node; callers fill the other with its none value.
  if (gate) return wys_id == WYS_MAX_PARAM_TYPE ? 0 : gate->get_param_int(wys_id);
  return cga_id == CUT_MAC_NO_CGA_ENUM ? unregistered : atom_enum_value(atom, cga_id);
}

CDB_MAC_CLK_ENUM CUT_MAC_BASIC_UTIL::get_input_port_clock(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                          DB_INPUT_PORT_TYPE port) const {
  return get_input_port_clock(atom, sgate, port, 0);
}

// Reads the clock of one pipeline stage. It requires a family described by clocks; with clock
// enables, get_input_port_clock_enable is the reader to use.
CDB_MAC_CLK_ENUM CUT_MAC_BASIC_UTIL::get_input_port_clock(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                          DB_INPUT_PORT_TYPE port, short stage) const {
  CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_gate(atom, sgate);
  if (stage < 0) KINTERNAL_ERROR("stage >= 0");
  if (m_clk_param_type != CUT_MAC_CLK_PARAM_TYPE_CLOCK)
    KINTERNAL_ERROR("m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLOCK");
  // The id is looked up just for the kind of node at hand, because the lookup can itself raise an
  // error for a stage that the other kind's column does not have.
  WYS_PARAM_TYPE const wys_id = gate ? get_clock_wys_param_type_for_port(port, stage) : WYS_MAX_PARAM_TYPE;
  CGA_ENUM_DATA_ENUM const cga_id = gate ? CUT_MAC_NO_CGA_ENUM : get_enum_data_for_port_clock(port, stage);
  return static_cast<CDB_MAC_CLK_ENUM>(get_register_param_value(atom, gate, cga_id, wys_id, CDB_MAC_CLK_UNCLOCKED));
}

int CUT_MAC_BASIC_UTIL::get_input_port_clock_value(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                   DB_INPUT_PORT_TYPE port) const {
  return get_input_port_clock_value(atom, sgate, port, 0);
}

int CUT_MAC_BASIC_UTIL::get_input_port_clock_value(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                   DB_INPUT_PORT_TYPE port, short stage) const {
  // A gate takes precedence: the atom is dropped when both are passed, so this method accepts a
  // pair that get_input_port_clock would reject.
  CDB_MAC_CLK_ENUM const clk = get_input_port_clock(sgate ? nullptr : atom, sgate, port, stage);
  switch (clk) {
    case CDB_MAC_CLK_NONE:
    case CDB_MAC_CLK_UNCLOCKED:
      // No clock and unclocked become one answer. Callers must compare with CDB_MAC_CLK_UNCLOCKED
      // before using the result as a clock index.
      return CDB_MAC_CLK_UNCLOCKED;
    case CDB_MAC_CLK_0:
    case CDB_MAC_CLK_1:
    case CDB_MAC_CLK_2:
    case CDB_MAC_CLK_3:
      // Turns the enumerator into an index counted from clock 0, so CDB_MAC_CLK_0 gives 0. This
      // relies on the four clock enumerators being consecutive.
      return clk - CDB_MAC_CLK_0;
  }
  // Reached when the stored integer matches none of the enumerators above, which the unchecked
  // cast in the reader allows.
  KINTERNAL_ERROR("Invalid clock");
  return CDB_MAC_CLK_UNCLOCKED;
}

void CUT_MAC_BASIC_UTIL::set_input_port_clock(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                              CDB_MAC_CLK_ENUM clk) {
  set_input_port_clock(atom, sgate, port, clk, 0);
}

namespace {
// Common guard of the two clock setters. After it, the node is an atom, the stage is not negative
// and the registers are not described by clock enables; gates are rejected here, so the setters
// need no gate path.
void check_clock_write(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, short stage,
                       CUT_MAC_CLK_PARAM_TYPE type) {
  // Called for its node checks alone; the gate it returns is not needed.
  checked_gate(atom, sgate);
  if (stage < 0) KINTERNAL_ERROR("stage >= 0");
  if (type == CUT_MAC_CLK_PARAM_TYPE_CLKEN) KINTERNAL_ERROR("Only the CLKENA port can be set in this device family");
  if (sgate) KINTERNAL_ERROR("Unhandled");
}

// Writes through the writer only what differs from the stored value. A port without a
// register parameter has nothing to write.
void write_changed_clock(CUT_MAC_ATOM_PARAM_MOD_INTERFACE& param_mod, CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id,
                         CDB_MAC_CLK_ENUM clk) {
  // The test for a missing parameter comes first so that the none value is not used as an id for
  // the read. An equal value returns early, so the writer is not called for it.
  if (id == CUT_MAC_NO_CGA_ENUM || atom_enum_value(atom, id) == clk) return;
  param_mod.set_enum_data(atom, id, clk);
}
}  // namespace

void CUT_MAC_BASIC_UTIL::set_input_port_clock(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                              CDB_MAC_CLK_ENUM clk, short stage) {
  // The guard must run before the lookup and the write, since neither of them looks at the gate
  // pointer or the parameter kind.
  check_clock_write(atom, sgate, stage, m_clk_param_type);
  write_changed_clock(*m_param_mod, atom, get_enum_data_for_port_clock(port, stage), clk);
}

CDB_MAC_CLK_ENUM CUT_MAC_BASIC_UTIL::get_output_port_clock(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                           DB_OUTPUT_PORT_TYPE port) const {
  CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_gate(atom, sgate);
  if (m_clk_param_type != CUT_MAC_CLK_PARAM_TYPE_CLOCK)
    KINTERNAL_ERROR("m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLOCK");
  // A gate output without a clock parameter raises an error in the lookup, so unlike a gate input
  // it does not read as 0.
  if (gate) return static_cast<CDB_MAC_CLK_ENUM>(gate->get_param_int(get_clock_wys_param_type_for_port(port)));
  return static_cast<CDB_MAC_CLK_ENUM>(atom_enum_value(atom, get_enum_data_for_port_clock(port)));
}

void CUT_MAC_BASIC_UTIL::set_output_port_clock(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port,
                                               CDB_MAC_CLK_ENUM clk) {
  // Outputs have no pipeline stages; stage 0 is passed to satisfy the shared guard.
  check_clock_write(atom, sgate, 0, m_clk_param_type);
  write_changed_clock(*m_param_mod, atom, get_enum_data_for_port_clock(port), clk);
}

// Mirror of get_input_port_clock for families described by clock enables. An atom port without a
// parameter reads CDB_MAC_CLKEN_UNREGISTERED, which cut_mac_register_in_use counts as not
// registered.
CDB_MAC_CLKEN_ENUM CUT_MAC_BASIC_UTIL::get_input_port_clock_enable(CDB_ATOM_NODE const* atom,
                                                                   CDB_SGATE_NODE const* sgate,
                                                                   DB_INPUT_PORT_TYPE port, short stage) const {
  CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_gate(atom, sgate);
  if (stage < 0 || m_clk_param_type != CUT_MAC_CLK_PARAM_TYPE_CLKEN)
    KINTERNAL_ERROR("(stage >= 0) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)");
  WYS_PARAM_TYPE const wys_id = gate ? get_clock_wys_param_type_for_port(port, stage) : WYS_MAX_PARAM_TYPE;
  CGA_ENUM_DATA_ENUM const cga_id = gate ? CUT_MAC_NO_CGA_ENUM : get_enum_data_for_port_clock(port, stage);
  return static_cast<CDB_MAC_CLKEN_ENUM>(
      get_register_param_value(atom, gate, cga_id, wys_id, CDB_MAC_CLKEN_UNREGISTERED));
}

CDB_MAC_CLKEN_ENUM CUT_MAC_BASIC_UTIL::get_output_port_clock_enable(CDB_ATOM_NODE const* atom,
                                                                    CDB_SGATE_NODE const* sgate,
                                                                    DB_OUTPUT_PORT_TYPE port) const {
  CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_gate(atom, sgate);
  if (m_clk_param_type != CUT_MAC_CLK_PARAM_TYPE_CLKEN)
    KINTERNAL_ERROR("m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN");
  if (gate) return static_cast<CDB_MAC_CLKEN_ENUM>(gate->get_param_int(get_clock_wys_param_type_for_port(port)));
  // A listed output may have no atom parameter, so the id is tested before it is read; such a port
  // answers unregistered.
  CGA_ENUM_DATA_ENUM const id = get_enum_data_for_port_clock(port);
  return static_cast<CDB_MAC_CLKEN_ENUM>(id == CUT_MAC_NO_CGA_ENUM ? CDB_MAC_CLKEN_UNREGISTERED
                                                                   : atom_enum_value(atom, id));
}

// A port without a register parameter has nothing to write.
void CUT_MAC_BASIC_UTIL::set_input_port_clock_enable(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port,
                                                     CDB_MAC_CLKEN_ENUM clken, unsigned short stage) {
  if (atom == nullptr || m_clk_param_type != CUT_MAC_CLK_PARAM_TYPE_CLKEN)
    KINTERNAL_ERROR("(atom_mac != nullptr) && (stage >= 0) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)");
  // The stage is unsigned here but the lookup takes a signed short: 40000 turns into -25536 and is
  // rejected by the stage check there.
  CGA_ENUM_DATA_ENUM const id = get_enum_data_for_port_clock(port, static_cast<short>(stage));
  // Unlike the clock setters, this writes without comparing, so the writer is called even when the
  // value stays the same.
  if (id != CUT_MAC_NO_CGA_ENUM) m_param_mod->set_enum_data(atom, id, clken);
}

void CUT_MAC_BASIC_UTIL::set_output_port_clock_enable(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port,
                                                      CDB_MAC_CLKEN_ENUM clken) {
  // Clock enables can be written on atoms alone; there is no gate parameter, and a null atom is an
  // internal error.
  if (atom == nullptr || m_clk_param_type != CUT_MAC_CLK_PARAM_TYPE_CLKEN)
    KINTERNAL_ERROR("(atom_mac != nullptr) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)");
  CGA_ENUM_DATA_ENUM const id = get_enum_data_for_port_clock(port);
  if (id != CUT_MAC_NO_CGA_ENUM) m_param_mod->set_enum_data(atom, id, clken);
}

// The base class offers no clear type: this getter and its setter raise an error. The working
// access is in read_clear_type and write_clear_type, which a caller has to choose explicitly.
CDB_MAC_CLEAR_TYPE_ENUM CUT_MAC_BASIC_UTIL::get_clear_type(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const {
  KINTERNAL_ERROR("The DSP on this family do not support this function");
  return CDB_MAC_CLEAR_TYPE_NONE;
}

void CUT_MAC_BASIC_UTIL::set_clear_type(CDB_ATOM_NODE*, CDB_SGATE_NODE*, CDB_MAC_CLEAR_TYPE_ENUM) {
  KINTERNAL_ERROR("The DSP on this family do not support this function");
}

CDB_MAC_CLEAR_TYPE_ENUM CUT_MAC_BASIC_UTIL::read_clear_type(CDB_ATOM_NODE const* atom,
                                                           CDB_SGATE_NODE const* sgate) const {
  if (CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_wysiwyg(atom, sgate))
    return static_cast<CDB_MAC_CLEAR_TYPE_ENUM>(gate->get_param_int(WYS_PARAM_CLEAR_TYPE));
  // A failed read answers CDB_MAC_CLEAR_TYPE_NONE regardless of what the call left in value.
  int value = CDB_MAC_CLEAR_TYPE_NONE;
  if (!cut_get_cga()->get_enum_data(atom, CGA_ENUM_CLEAR_TYPE, &value)) return CDB_MAC_CLEAR_TYPE_NONE;
  return static_cast<CDB_MAC_CLEAR_TYPE_ENUM>(value);
}

// The gate is written directly and the atom through the shared writer, as in set_basic_mode. The
// outcome of either write is not reported to the caller.
void CUT_MAC_BASIC_UTIL::write_clear_type(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, CDB_MAC_CLEAR_TYPE_ENUM type) {
  if (CDB_SGATE_WYSIWYG_GENERIC* gate = checked_wysiwyg(atom, sgate)) {
    gate->set_param_int(WYS_PARAM_CLEAR_TYPE, type);
    return;
  }
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> const param_mod = m_param_mod;
  param_mod->set_enum_data(atom, CGA_ENUM_CLEAR_TYPE, type);
}

// This getter and the next two return copies: changing the result does not alter the lookups of
// this object, and a loop should fetch the table once.
std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT> CUT_MAC_BASIC_UTIL::get_iport_to_wdith_param_tbl() const {
  return m_iport_to_width_param_tbl;
}

std::vector<CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT> CUT_MAC_BASIC_UTIL::get_oport_to_wdith_param_tbl() const {
  return m_oport_to_width_param_tbl;
}

std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> CUT_MAC_BASIC_UTIL::get_iport_to_clk_param_tbl() const {
  return m_iport_to_clk_param_tbl;
}

// Gives the width in use at a gate's output, counted up to the connected bit. Atoms are not
// supported.
unsigned CUT_MAC_BASIC_UTIL::get_output_fanout_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                     DB_OUTPUT_PORT_TYPE port) const {
  if (!checked_gate(atom, sgate)) {
    KINTERNAL_ERROR("Not yet supported for atom output ports");
    return 0;
  }
  bool found = false;
  unsigned width = 0;
  for (auto const& term : sgate->get_oterms()) {
    if (term->get_port_type() != port) continue;
    found = true;
    // The last connected terminal in list order sets the width, so the list has to run from low to
    // high index. With bits 0, 1 and 5 connected the result is 6, not 3: gaps count.
    if (term->is_connected()) width = static_cast<unsigned>(term->get_literal_index()) + 1;
  }
  // A port whose terminals are all unconnected answers 0; a port without terminals is an error.
  // The flag keeps the two apart.
  if (!found) KINTERNAL_ERROR("Indicated DB_OUTPUT_PORT_TYPE not found");
  return width;
}

// Each kind of parameter has two values that mean no register. The value must come from the reader
// that matches the type, because the same integer may mean something else in the other
// enumeration.
bool cut_mac_register_in_use(CUT_MAC_CLK_PARAM_TYPE type, int value) {
  if (type == CUT_MAC_CLK_PARAM_TYPE_CLOCK) return value != CDB_MAC_CLK_NONE && value != CDB_MAC_CLK_UNCLOCKED;
  return value != CDB_MAC_CLKEN_NO_REG && value != CDB_MAC_CLKEN_UNREGISTERED;
}

namespace {

// Guards the atom-only queries: both a null pointer and an atom that is not a DSP block are
// internal errors.
void check_dsp_atom(CDB_ATOM_NODE const* atom) {
  if (!atom || atom->get_basic_type() != CDB_ATOM_MAC_ENUM) KINTERNAL_ERROR("atom_mac && atom_mac->is_mac()");
}

// The highest pipeline stage of an AX row: 2, 1, or 0 when it has none.
short highest_stage(CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const& row) {
  // Looks from the top down, so a row with stage 2 but not stage 1 answers 2. The loops that use
  // this bound would then ask for stage 1 and raise an error, so the stages of a row must have no
  // gap.
  if (row.cga_clk_param[2] != CUT_MAC_NO_CGA_ENUM) return 2;
  return row.cga_clk_param[1] != CUT_MAC_NO_CGA_ENUM ? 1 : 0;
}

// The ports of a table's rows, in table order.
template <class ROW>
std::vector<decltype(ROW::port)> ports_of(std::vector<ROW> const& table) {
  // The element type follows the port field of the row, so one template serves both input and
  // output tables. Ports listed twice appear twice.
  std::vector<decltype(ROW::port)> ports;
  ports.reserve(table.size());
  for (ROW const& row : table) ports.push_back(row.port);
  return ports;
}

// These four ports steer the block instead of carrying operands, so their registers are kept out
// of the packing level.
bool is_control_port(DB_INPUT_PORT_TYPE port) {
  return port == DB_IPORT_NEGATE || port == DB_IPORT_LOADCONST || port == DB_IPORT_ACCUMULATE || port == DB_IPORT_SUB;
}
}  // namespace

bool CUT_MAC_BASIC_UTIL::is_input_port_registered(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                  DB_INPUT_PORT_TYPE port, short stage) const {
  checked_gate(atom, sgate);
  if (stage < 0) KINTERNAL_ERROR("stage >= 0");
  // The two readers return different enumerations, so both are converted to int and judged by
  // cut_mac_register_in_use with the same type that chose the reader. A stage missing from a
  // listed port's row is an internal error, not false.
  int const value = m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLOCK
                        ? static_cast<int>(get_input_port_clock(atom, sgate, port, stage))
                        : static_cast<int>(get_input_port_clock_enable(atom, sgate, port, stage));
  return cut_mac_register_in_use(m_clk_param_type, value);
}

bool CUT_MAC_BASIC_UTIL::is_input_port_registered(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                  DB_INPUT_PORT_TYPE port) const {
  return is_input_port_registered(atom, sgate, port, 0);
}

bool CUT_MAC_BASIC_UTIL::is_output_port_registered(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                   DB_OUTPUT_PORT_TYPE port) const {
  // Same choice of reader as for inputs, without a stage because an output has one register.
  int const value = m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLOCK
                        ? static_cast<int>(get_output_port_clock(atom, sgate, port))
                        : static_cast<int>(get_output_port_clock_enable(atom, sgate, port));
  return cut_mac_register_in_use(m_clk_param_type, value);
}

// Only bit 0 of a port tells whether the port is driven.
bool CUT_MAC_BASIC_UTIL::is_fully_registered(CDB_ATOM_NODE const* atom) const {
  // True when the driven inputs are registered at stage 0, the pipeline stages that AX has are in
  // use, and RESULTA is registered. Undriven inputs are skipped, and no other output is looked at.
  check_dsp_atom(atom);
  for (CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const& row : m_iport_to_clk_param_tbl) {
    CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(row.port, 0);
    if (iterm && iterm->get_source(CDB_TRAVERSE::FLATTEN) && !is_input_port_registered(atom, nullptr, row.port))
      return false;
  }
  if (CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const* ax = find_row(m_iport_to_clk_param_tbl, DB_IPORT_AX)) {
    // Starts at 1 because stage 0 was handled above. An AX row without pipeline stages gives a
    // bound of 0 and the loop does not run. These stages are tested whether or not AX is driven.
    for (short stage = 1; stage <= highest_stage(*ax); ++stage)
      if (!is_input_port_registered(atom, nullptr, DB_IPORT_AX, stage)) return false;
  }
  return is_output_port_registered(atom, nullptr, DB_OPORT_RESULTA);
}

// A stage counts whether or not a lower one does.
unsigned short CUT_MAC_BASIC_UTIL::get_register_packing_level(CDB_ATOM_NODE const* atom) const {
  // Counts the register levels in use: one for each stage at which some data port is registered,
  // plus one for RESULTA. Stages 0 and 2 in use, stage 1 not, and a registered output give 3.
  check_dsp_atom(atom);
  short highest = 0;
  // AX alone decides how many stages are visited; without an AX row just stage 0 is.
  for (CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const& row : m_iport_to_clk_param_tbl)
    if (row.port == DB_IPORT_AX) highest = std::max(highest, highest_stage(row));
  std::vector<DB_INPUT_PORT_TYPE> const data_ports = get_packable_iport_data_types();
  unsigned short level = 0;
  for (short stage = 0; stage <= highest; ++stage) {
    // The search stops at the first registered port. A listed port asked for a stage its row lacks
    // ends in the internal error of stage_param, so data ports need the stages AX has.
    bool const registered = std::any_of(data_ports.begin(), data_ports.end(), [&](DB_INPUT_PORT_TYPE port) {
      return is_input_port_registered(atom, nullptr, port, stage);
    });
    if (registered) ++level;
  }
  if (is_output_port_registered(atom, nullptr, DB_OPORT_RESULTA)) ++level;
  return level;
}

std::vector<DB_INPUT_PORT_TYPE> CUT_MAC_BASIC_UTIL::get_packable_iport_types() const {
  return ports_of(m_iport_to_clk_param_tbl);
}

std::vector<DB_INPUT_PORT_TYPE> CUT_MAC_BASIC_UTIL::get_packable_iport_data_types() const {
  std::vector<DB_INPUT_PORT_TYPE> ports = get_packable_iport_types();
  // Removes the control ports from a copy, leaving the table and the order of the other ports as
  // they were.
  std::erase_if(ports, is_control_port);
  return ports;
}

std::vector<DB_OUTPUT_PORT_TYPE> CUT_MAC_BASIC_UTIL::get_packable_oport_types() const {
  return ports_of(m_oport_to_clk_param_tbl);
}

void CUT_MAC_BASIC_UTIL::dump_debug_file(char const* format, ...) {
  va_list args;
  // The arguments are forwarded as a va_list, and va_end must follow on the same path. The address
  // of m_dump_started is passed so that its state carries over from one call to the next.
  va_start(args, format);
  cut_mac_vdump_debug_file("mac_basic_util.util_dump", m_debug_dump, &m_dump_started, format, args);
  va_end(args);
}

// Applies the same node rules as checked_gate, but with external linkage, so code elsewhere can
// use it; the text of the first error differs.
CDB_SGATE_WYSIWYG_GENERIC const* cut_mac_checked_node(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  if ((atom == nullptr) == (sgate == nullptr))
    KINTERNAL_ERROR("(atom_mac == 0 && sgate_mac != 0) || (atom_mac != 0 && sgate_mac == 0)");
  if (!sgate) return nullptr;
  if (!sgate->is_wysiwyg()) KINTERNAL_ERROR("sgate_mac->is_wysiwyg()");
  return sgate->as_wysiwyg();
}

// Member access to the file-local checked_gate, in a const and a non-const form; the clear type
// reader and writer use them.
CDB_SGATE_WYSIWYG_GENERIC const* CUT_MAC_BASIC_UTIL::checked_wysiwyg(CDB_ATOM_NODE const* atom,
                                                                    CDB_SGATE_NODE const* sgate) {
  return checked_gate(atom, sgate);
}

CDB_SGATE_WYSIWYG_GENERIC* CUT_MAC_BASIC_UTIL::checked_wysiwyg(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE* sgate) {
  return checked_gate(atom, sgate);
}

// This method and the next three have no general answer here and raise an internal error; the
// value returned after it is a filler and carries no meaning.
unsigned CUT_MAC_BASIC_UTIL::get_mode_size(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const {
  KINTERNAL_ERROR("Unhandled");
  return 0;
}

unsigned CUT_MAC_BASIC_UTIL::get_num_of_mult_elements(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const {
  KINTERNAL_ERROR("Unhandled");
  return 0;
}

double CUT_MAC_BASIC_UTIL::get_usage_estimation(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const {
  KINTERNAL_ERROR("Unhandled");
  return 0.0;
}

bool CUT_MAC_BASIC_UTIL::is_clear_bit_used(CDB_ATOM_NODE const*, unsigned short) const {
  KINTERNAL_ERROR("Unhandled");
  return false;
}

// Multiplier count for blocks with the 18x18 family of modes. It is separate from
// get_num_of_mult_elements, which raises an error in this class.
unsigned CUT_MAC_BASIC_UTIL::count_mult_elements_18x18(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  switch (get_basic_mode(atom, sgate)) {
    case CDB_MAC_MODE_M18X18_FULL:
      // Full mode can hold one or two independent multipliers; a RESULTB width other than 0 shows
      // that the second is present.
      return get_output_port_width(atom, sgate, DB_OPORT_RESULTB) != 0 ? 2 : 1;
    case CDB_MAC_MODE_M18X18_PLUS36:
    case CDB_MAC_MODE_M18X18_SYSTOLIC:
    case CDB_MAC_MODE_M18X18_SUMOF2:
      return 2;
    case CDB_MAC_MODE_M27X27:
      return 1;
    default:
      KINTERNAL_ERROR("Unknown DSP basic mode!");
      return 0;
  }
}

// Share of a DSP block that the node takes, either 0.5 or 1.0.
double CUT_MAC_BASIC_UTIL::estimate_usage_18x18(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  switch (get_basic_mode(atom, sgate)) {
    case CDB_MAC_MODE_M18X18_PLUS36:
    case CDB_MAC_MODE_M18X18_SYSTOLIC:
    case CDB_MAC_MODE_M18X18_SUMOF2:
    case CDB_MAC_MODE_M27X27:
      return 1.0;
    case CDB_MAC_MODE_M18X18_FULL: {
      unsigned const by = get_input_port_width(atom, sgate, DB_IPORT_BY);
      unsigned const bx = get_input_port_width(atom, sgate, DB_IPORT_BX);
      // In full mode a block whose BX and BY widths are both 0 leaves its second multiplier free
      // and counts as half. One used bit on either port makes it a whole block.
      return by + bx == 0 ? 0.5 : 1.0;
    }
    // The node kind decides how an unknown mode is treated: an error for a gate, a warning and 1.0
    // for an atom.
    default:
      // A design file may hold any mode: such a block is taken as wholly used.
      if (!atom) KINTERNAL_ERROR("Unsupported basic mode");
      cut_mac_post_warning(atom, MSG_CUT::W::CUT_DSP_WITHOUT_ESTIMATED_MODE(cut_atom_message_name(atom)));
      return 1.0;
  }
}

// Tells whether a clear bit has a clock parameter in its group that is set. The bit indexes the
// outer vector, so it must be below the number of groups.
bool CUT_MAC_BASIC_UTIL::any_clock_set(CDB_ATOM_NODE const* atom, unsigned short clear_bit,
                                       std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const& groupings) {
  if (!atom || atom->get_basic_type() != CDB_ATOM_MAC_ENUM) KINTERNAL_ERROR("atom_mac && atom_mac->is_mac()");
  if (clear_bit >= groupings.size()) KINTERNAL_ERROR("clear_bit_index < s_clear_to_clk_groupings.size()");
  // An unset parameter reads 0 and so counts as not set, just like a stored 0. An empty group
  // answers false.
  return std::ranges::any_of(groupings[clear_bit], [atom](CGA_ENUM_DATA_ENUM id) { return atom_enum_value(atom, id) != 0; });
}
