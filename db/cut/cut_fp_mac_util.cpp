/*
 * Finds the clock or clock-enable parameter behind a register of a floating-point DSP atom and
 * tells whether that register is in use. The atom's mode picks a row of m_port_clk_map, the stage
 * picks a parameter in that row, and the value is then read from the atom through the CGA.
 * m_clock_param_kind says whether such values are clocks or enables, and the typed accessors check
 * it before they cast. Parameter lists follow the order of l_clock_param_order, not that of the
 * map. The last methods look at connections instead: constant inputs and chains that run in a
 * ring.
 */
#include "cut_fp_mac_util_sys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_fp_mac_report.h"
#include "cut_msgs.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/dbs_translator.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialisation and drops its result, so the
// constant itself is 0.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

struct CLOCK_PARAM_ROW {
  CGA_ENUM_DATA_ENUM param;
  bool timing_critical;
};

// The row order here is the order of the returned parameter lists. A parameter that the map uses
// but the .def file lacks is silently left out of those lists.
constexpr std::array l_clock_param_order = {
#define CUT_FP_MAC_CLOCK_PARAM(param, timing_critical) CLOCK_PARAM_ROW{param, timing_critical != 0},
#include "cut_fp_mac_clock_params.def"
};

// With chain-in in these modes the AX operand skips its input register.
bool chain_in_skips_ax_register(CDB_MAC_MODE_ENUM mode) {
  return mode == CDB_MAC_MODE_SP_MULT_ADD || mode == CDB_MAC_MODE_FP32_MULT_ADD || mode == CDB_MAC_MODE_FP16_SUMOF2_ADD;
}

bool is_ax_input_register(CGA_ENUM_DATA_ENUM param) {
  return param == CGA_ENUM_AX_CLOCK || param == CGA_ENUM_FP32_ADDER_A_CLKEN;
}

// A parameter that the CGA cannot supply reads as 0, the same value as "no register", so callers
// cannot tell the two apart.
int read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) {
  int value = 0;
  if (!cut_get_cga()->get_enum_data(atom, param, &value)) return 0;
  return value;
}

}  // namespace

bool FP_MAC_INPUT_PORT_CLK_MAP::applies_in(CDB_MAC_MODE_ENUM mode) const {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

CDB_MAC_MODE_ENUM CUT_FP_MAC_UTIL::get_fp_mode(CDB_ATOM_NODE const* atom) const {
  return static_cast<CDB_MAC_MODE_ENUM>(read_enum(atom, CGA_ENUM_OPERATION_MODE));
}

bool CUT_FP_MAC_UTIL::is_enable_chain(CDB_ATOM_NODE const* atom) const {
  bool value = false;
  if (!cut_get_cga()->get_bool_data(atom, CGA_BOOL_USE_CHAININ, &value)) return false;
  return value;
}

// The first matching row wins. A second row for the same port and mode would be ignored here, yet
// get_register_clock_params and is_fully_registered would still visit it, so keep port and mode
// pairs unique. The result points into the map, and null means that the port has no registers in
// this mode.
FP_MAC_INPUT_PORT_CLK_MAP const* CUT_FP_MAC_UTIL::find_row(DB_INPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode) const {
  for (FP_MAC_INPUT_PORT_CLK_MAP const& row : m_port_clk_map)
    if (row.port == port && row.applies_in(mode)) return &row;
  return nullptr;
}

CGA_ENUM_DATA_ENUM CUT_FP_MAC_UTIL::get_enum_data_for_port_clock(DB_INPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode,
                                                                 unsigned short stage) const {
  FP_MAC_INPUT_PORT_CLK_MAP const* row = find_row(port, mode);
  // A port without a row is a normal answer, given before the stage is looked at, so no stage
  // number can raise the error below for it.
  if (!row) return NO_CLOCK_PARAM;
  // Stages count from 0: a row with three parameters admits stages 0 to 2, and stage 3 is an
  // internal error.
  if (stage >= row->clock_params.size()) {
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("There are no registers at level %d for port %s", static_cast<int>(stage),
                                         DBS_TRANSLATOR::get_debug_string_name(port)));
  }
  return row->clock_params[stage];
}

// Both arguments are ignored: one parameter serves every output port in every mode.
CGA_ENUM_DATA_ENUM CUT_FP_MAC_UTIL::get_enum_data_for_port_clock(DB_OUTPUT_PORT_TYPE, CDB_MAC_MODE_ENUM) const {
  return CGA_ENUM_OUTPUT_CLOCK;
}

CGA_ENUM_DATA_ENUM CUT_FP_MAC_UTIL::get_enum_data_for_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                                 unsigned short stage) const {
  return get_enum_data_for_port_clock(port, get_fp_mode(atom), stage);
}

CGA_ENUM_DATA_ENUM CUT_FP_MAC_UTIL::get_enum_data_for_port_clock(CDB_ATOM_NODE const* atom,
                                                                 DB_OUTPUT_PORT_TYPE port) const {
  return get_enum_data_for_port_clock(port, get_fp_mode(atom));
}

// Guards the typed accessors. The stored value is a plain integer, so reading an enable as a clock
// would give a plausible but wrong answer. The null test also has to come before the accessors
// read the mode from the atom.
void CUT_FP_MAC_UTIL::require_clock_param_kind(CDB_ATOM_NODE const* atom, CLOCK_PARAM_KIND kind) const {
  if (!atom) KINTERNAL_ERROR("atom_fp_mac != nullptr");
  if (m_clock_param_kind == kind) return;
  KINTERNAL_ERROR(kind == CLOCK_PARAM_IS_CLOCK ? "FP MAC atom clock parameter is *_clock not *_clken"
                                               : "FP MAC atom clock parameter is *_clken not *_clock");
}

CDB_MAC_CLK_ENUM CUT_FP_MAC_UTIL::get_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                 unsigned short stage) const {
  require_clock_param_kind(atom, CLOCK_PARAM_IS_CLOCK);
  return static_cast<CDB_MAC_CLK_ENUM>(read_enum(atom, get_enum_data_for_port_clock(atom, port, stage)));
}

CDB_MAC_CLK_ENUM CUT_FP_MAC_UTIL::get_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  require_clock_param_kind(atom, CLOCK_PARAM_IS_CLOCK);
  return static_cast<CDB_MAC_CLK_ENUM>(read_enum(atom, get_enum_data_for_port_clock(atom, port)));
}

CDB_MAC_CLKEN_ENUM CUT_FP_MAC_UTIL::get_port_clock_enable(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                          unsigned short stage) const {
  require_clock_param_kind(atom, CLOCK_PARAM_IS_CLKEN);
  return static_cast<CDB_MAC_CLKEN_ENUM>(read_enum(atom, get_enum_data_for_port_clock(atom, port, stage)));
}

CDB_MAC_CLKEN_ENUM CUT_FP_MAC_UTIL::get_port_clock_enable(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  require_clock_param_kind(atom, CLOCK_PARAM_IS_CLKEN);
  return static_cast<CDB_MAC_CLKEN_ENUM>(read_enum(atom, get_enum_data_for_port_clock(atom, port)));
}

bool CUT_FP_MAC_UTIL::is_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                         unsigned short stage) const {
  // Choosing the accessor by kind keeps the check in require_clock_param_kind from firing, so this
  // query works for both kinds.
  if (m_clock_param_kind != CLOCK_PARAM_IS_CLOCK) return get_port_clock_enable(atom, port, stage) != CDB_MAC_CLKEN_NO_REG;
  return get_port_clock(atom, port, stage) != CDB_MAC_CLK_NONE;
}

bool CUT_FP_MAC_UTIL::is_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  if (m_clock_param_kind != CLOCK_PARAM_IS_CLOCK) return get_port_clock_enable(atom, port) != CDB_MAC_CLKEN_NO_REG;
  return get_port_clock(atom, port) != CDB_MAC_CLK_NONE;
}

// Takes the parameter directly and compares the raw integer, so it needs neither a port nor a
// check of the parameter kind.
bool CUT_FP_MAC_UTIL::is_param_registered(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const {
  // Both kinds read "no register" as 0.
  return read_enum(atom, param) != 0;
}

// Counts the stages that the mode offers, not those in use: a row with three parameters gives 3
// even if all three read 0. A port without a row gives 0.
unsigned CUT_FP_MAC_UTIL::get_num_register_stages_for_port(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  if (!atom) KINTERNAL_ERROR("mac != nullptr");
  FP_MAC_INPUT_PORT_CLK_MAP const* row = find_row(port, get_fp_mode(atom));
  return row ? static_cast<unsigned>(row->clock_params.size()) : 0;
}

// A null atom means "no particular mode": the mode filter and the AX exception are both off, and
// the result is the union over all rows of the port.
std::vector<CGA_ENUM_DATA_ENUM> CUT_FP_MAC_UTIL::get_register_clock_params(CDB_ATOM_NODE const* atom,
                                                                           DB_INPUT_PORT_TYPE port) const {
  CDB_MAC_MODE_ENUM const mode = atom ? get_fp_mode(atom) : CDB_MAC_MODE_MODE_0;
  bool const skip_ax = atom && is_enable_chain(atom) && chain_in_skips_ax_register(mode);
  // Flags indexed by position in l_clock_param_order do two jobs: a parameter shared by several
  // rows is returned once, and the result order does not depend on the map.
  std::array<bool, l_clock_param_order.size()> collected{};
  for (FP_MAC_INPUT_PORT_CLK_MAP const& row : m_port_clk_map) {
    if (atom && !row.applies_in(mode)) continue;
    if (row.port != port && port != DB_IPORT_ALL_PORTS) continue;
    for (CGA_ENUM_DATA_ENUM param : row.clock_params) {
      if (skip_ax && is_ax_input_register(param)) continue;
      for (std::size_t i = 0; i < l_clock_param_order.size(); ++i)
        if (l_clock_param_order[i].param == param) collected[i] = true;
    }
  }
  std::vector<CGA_ENUM_DATA_ENUM> params;
  for (std::size_t i = 0; i < l_clock_param_order.size(); ++i)
    if (collected[i]) params.push_back(l_clock_param_order[i].param);
  return params;
}

// A null atom is allowed and gives the timing-critical parameters of all modes, as in
// get_register_clock_params.
std::vector<CGA_ENUM_DATA_ENUM> CUT_FP_MAC_UTIL::get_timing_critical_clock_params(CDB_ATOM_NODE const* atom) const {
  std::vector<CGA_ENUM_DATA_ENUM> params = get_register_clock_params(atom, DB_IPORT_ALL_PORTS);
  // The timing-critical parameters keep the register order, so filtering keeps their order.
  std::erase_if(params, [](CGA_ENUM_DATA_ENUM param) {
    return std::none_of(l_clock_param_order.begin(), l_clock_param_order.end(),
                        [param](CLOCK_PARAM_ROW const& row) { return row.param == param && row.timing_critical; });
  });
  return params;
}

// One parameter that reads 0 settles the answer as false. A mode that no row lists has nothing to
// fail and gives true.
bool CUT_FP_MAC_UTIL::is_fully_registered(CDB_ATOM_NODE const* atom) const {
  if (!atom || !atom->is_fp_mac()) KINTERNAL_ERROR("atom && atom->is_fp_mac()");
  CDB_MAC_MODE_ENUM const mode = get_fp_mode(atom);
  for (FP_MAC_INPUT_PORT_CLK_MAP const& row : m_port_clk_map) {
    if (!row.applies_in(mode)) continue;
    for (CGA_ENUM_DATA_ENUM param : row.clock_params)
      if (!is_param_registered(atom, param)) return false;
  }
  return true;
}

bool CUT_FP_MAC_UTIL::is_clk_param_input_constant(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const {
  CDB_MAC_MODE_ENUM const mode = get_fp_mode(atom);
  // One parameter may clock several ports, so all of them are gathered before any terminal is
  // judged.
  std::vector<DB_INPUT_PORT_TYPE> ports;
  for (FP_MAC_INPUT_PORT_CLK_MAP const& row : m_port_clk_map) {
    bool const registers = std::find(row.clock_params.begin(), row.clock_params.end(), param) != row.clock_params.end();
    if (row.applies_in(mode) && registers) ports.push_back(row.port);
  }
  // A register that serves no port in this mode has no varying input and counts as constant.
  if (ports.empty()) return true;
  for (CDB_ATOM_ITERM const* iterm : atom->citerms()) {
    if (std::find(ports.begin(), ports.end(), iterm->get_port_type()) == ports.end()) continue;
    // Unconnected bits count as constant. With 31 bits tied to GND and one driven by logic, the
    // driven bit makes the answer false.
    if (iterm->is_connected(false) && !iterm->is_vcc_or_gnd()) return false;
  }
  return true;
}

bool CUT_FP_MAC_UTIL::port_is_connected(CDB_ATOM_OTERM const* oterm, int index) {
  if (!oterm) KINTERNAL_ERROR("oterm != nullptr");
  return CUT_DSP_PORT_TESTS::port_is_connected(oterm, index);
}

// Returns false only after posting the invalid chain-out error; true means that nothing was
// reported. The walk goes upstream from the atom, along bit 0 of the chain-in.
bool CUT_FP_MAC_UTIL::chain_closes_on_itself(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE chain_in,
                                             DB_OUTPUT_PORT_TYPE chain_out, char const* port_name,
                                             char const* source_file) const {
  // The starting atom is left out at first, so finding it here later proves that the walk came
  // back to it. If 7 is fed by 5 and 5 by 7, the set becomes {5, 7}.
  std::set<std::uint32_t> met;
  CDB_ATOM_ITERM const* link = atom->get_input_term_by_type(chain_in, 0);
  while (link && link->is_connected(false) && !link->is_vcc_or_gnd()) {
    CDB_ATOM_OTERM const* source = link->get_source(CDB_TRAVERSE::FLATTEN);
    if (!source) break;  // a boundary on the way is not driven: the chain starts there
    CDB_ATOM_NODE const* previous = source->get_atom();
    if (!previous) ::msg_internal_error(KMODULE_NAME, source_file, __LINE__, "curr_mac_atom");
    // A repeated atom ends the walk; without this a ring would loop forever. It need not be the
    // starting atom: if 9 is fed by a ring of 5 and 6, the walk stops at the second 5, and 9,
    // which is not in the ring, passes.
    if (!met.insert(previous->get_id()).second) break;
    link = previous->get_input_term_by_type(chain_in, 0);
  }
  if (!met.contains(atom->get_id())) return true;
  // The ring may close through another port of the atom: then it has no chain-out bit 0.
  CDB_ATOM_OTERM const* chain_out_term = atom->get_output_term_by_type(chain_out, 0);
  if (!chain_out_term || !port_is_connected(chain_out_term, -1)) return true;
  fp_mac_post(atom, MSG_CUT::E::CUT_FP_MAC_INVALID_CHAINOUT(cut_mac_atom_name(atom), port_name));
  return false;
}
