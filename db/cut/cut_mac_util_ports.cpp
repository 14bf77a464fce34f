// CUT_MAC_UTIL: port widths and register settings of legacy DSP ports, and the clock
// atom behind a CLK input. A port the atom does not implement has no width and no
// register; the register settings of an implemented port belong to legacy atoms.
#include "cut_mac_util_sys.h"

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "msg/msg_internal_error.h"

namespace {

// The legacy width parameters, by parameter id (unsigned; no catalogue names).
constexpr CGA_UINT_DATA_ENUM uint_id(int id) { return static_cast<CGA_UINT_DATA_ENUM>(id); }


constexpr int k_no_register = -1;
constexpr int k_no_param = -1;

// A variable-width port: its adjusted and its original width parameter.
struct WIDTH_PARAMS {
  int adjusted;
  int original;
};

WIDTH_PARAMS output_width_params(DB_OUTPUT_PORT_TYPE port) {
  if (port == DB_DATA_OUT) return {24, 31};
  if (port == DB_OPORT_SCAN_OUT_A) return {25, 32};
  if (port == DB_OPORT_SCAN_OUT_B) return {26, 33};
  return {k_no_param, k_no_param};
}

// Data inputs; the scan-in ports share their data input's parameters.
WIDTH_PARAMS data_input_width_params(DB_INPUT_PORT_TYPE port) {
  if (port == DB_DATA_A || port == DB_SCAN_IN_A) return {20, 27};
  if (port == DB_DATA_B || port == DB_SCAN_IN_B) return {21, 28};
  if (port == DB_DATA_C) return {34, 36};
  if (port == DB_DATA_D) return {35, 37};
  return {k_no_param, k_no_param};
}

// The clear, clock and clock-enable inputs have an adjusted width only.
int control_input_width_param(DB_INPUT_PORT_TYPE port) {
  switch (port) {
    case DB_IPORT_CLEAR: return 23;
    case DB_CLOCK:
    case DB_IPORT_8: return 22;
    default: return k_no_param;
  }
}

bool is_control_input(DB_INPUT_PORT_TYPE port) { return control_input_width_param(port) != k_no_param; }
bool is_scan_in(DB_INPUT_PORT_TYPE port) { return port == DB_SCAN_IN_A || port == DB_SCAN_IN_B; }

unsigned read_width(CDB_ATOM_NODE const* atom, int id) { return cut_cga_get_uint_data(atom, uint_id(id), false); }
void write_width(CDB_ATOM_NODE* atom, int id, unsigned width) { cut_cga_set_uint_data(atom, uint_id(id), width); }

// A scan-in port is as wide as its data input; its width is never written.
void check_scan_in_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned width) {
  if (width != CUT_MAC_UTIL::get_input_port_width(atom, port))
    KINTERNAL_ERROR("MAC scan-in port width cannot be set different from data width");
}

// Writes an input's width parameters: the adjusted one, and with `original` the
// original one too. Answers false for a port without width parameters.
bool write_input_width(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width, bool original) {
  if (is_scan_in(port)) {
    check_scan_in_width(atom, port, width);
    return true;
  }
  if (is_control_input(port)) {
    write_width(atom, control_input_width_param(port), width);
    if (original) CUT_MAC_UTIL::is_clock_original_width_supported(atom);
    return true;
  }
  if (port == DB_IPORT_CHAININ) {
    CUT_MAC_UTIL::is_chain_out_supported(atom);
    return true;
  }
  WIDTH_PARAMS const params = data_input_width_params(port);
  if (params.adjusted == k_no_param) return false;
  write_width(atom, params.adjusted, width);
  if (original) write_width(atom, params.original, width);
  return true;
}

bool write_output_width(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width, bool original) {
  WIDTH_PARAMS const params = output_width_params(port);
  if (params.adjusted == k_no_param) return false;
  write_width(atom, params.adjusted, width);
  if (original) write_width(atom, params.original, width);
  return true;
}

// Register settings of an implemented port are those of a legacy atom.
template <class PORT>
[[noreturn]] void legacy_register(CDB_ATOM_NODE const*, PORT) {
  KINTERNAL_ERROR("node is not MAC atom");
}

template <class PORT>
int register_setting(CDB_ATOM_NODE const* atom, PORT port) {
  if (!atom->implements(port)) return k_no_register;
  legacy_register(atom, port);
}

template <class PORT>
void set_register_setting(CDB_ATOM_NODE const* atom, PORT port) {
  if (atom->implements(port)) legacy_register(atom, port);
}

// The output register of a control signal exists on blocks with chain-out adders.
int output_register_setting(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  if (!atom->implements(port)) return k_no_register;
  CUT_MAC_UTIL::is_chain_out_supported(atom);
  return k_no_register;
}
}  // namespace

unsigned CUT_MAC_UTIL::get_input_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  if (!atom->implements(port)) return 0;
  if (is_control_input(port)) return read_width(atom, control_input_width_param(port));
  if (port == DB_IPORT_CHAININ) return is_chain_out_supported(atom);
  WIDTH_PARAMS const params = data_input_width_params(port);
  return params.adjusted == k_no_param ? 1 : read_width(atom, params.adjusted);
}

unsigned CUT_MAC_UTIL::get_input_port_original_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  if (!atom->implements(port)) return 0;
  if (is_control_input(port)) return is_clock_original_width_supported(atom);
  if (port == DB_IPORT_CHAININ) return is_chain_out_supported(atom);
  WIDTH_PARAMS const params = data_input_width_params(port);
  return params.original == k_no_param ? 1 : read_width(atom, params.original);
}

void CUT_MAC_UTIL::set_input_port_width(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width) {
  if (!atom->implements(port)) return;
  if (!write_input_width(atom, port, width, true)) KINTERNAL_ERROR("Cannot set port width for a non-variable port.");
}

void CUT_MAC_UTIL::set_input_port_adjusted_width(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width) {
  if (!atom->implements(port)) return;
  if (!write_input_width(atom, port, width, false))
    KINTERNAL_ERROR("Cannot set port adjusted_width for a non-variable port.");
}

unsigned CUT_MAC_UTIL::get_output_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  if (!atom->implements(port) || port == DB_OPORT_UNSIZED_OUT) return 0;
  WIDTH_PARAMS const params = output_width_params(port);
  return params.adjusted == k_no_param ? 1 : read_width(atom, params.adjusted);
}

unsigned CUT_MAC_UTIL::get_output_port_original_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  if (!atom->implements(port)) return 0;
  WIDTH_PARAMS const params = output_width_params(port);
  return params.original == k_no_param ? 1 : read_width(atom, params.original);
}

void CUT_MAC_UTIL::set_output_port_width(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width) {
  if (!atom->implements(port)) return;
  if (!write_output_width(atom, port, width, true)) KINTERNAL_ERROR("Cannot set port width for a non-variable port.");
}

void CUT_MAC_UTIL::set_output_port_adjusted_width(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width) {
  if (!atom->implements(port)) return;
  if (!write_output_width(atom, port, width, false))
    KINTERNAL_ERROR("Cannot set port adjusted_width for a non-variable port.");
}

unsigned CUT_MAC_UTIL::get_num_output_banks(CDB_ATOM_NODE const*, DB_OUTPUT_PORT_TYPE) { return 1; }

unsigned CUT_MAC_UTIL::get_output_bank_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return get_output_port_width(atom, port) / get_num_output_banks(atom, port);
}

int CUT_MAC_UTIL::get_input_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return register_setting(atom, port);
}
int CUT_MAC_UTIL::get_input_port_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return register_setting(atom, port);
}
void CUT_MAC_UTIL::set_input_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int) {
  set_register_setting(atom, port);
}
void CUT_MAC_UTIL::set_input_port_clear(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int) {
  set_register_setting(atom, port);
}
bool CUT_MAC_UTIL::is_input_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return get_input_port_clock(atom, port) != k_no_register;
}

int CUT_MAC_UTIL::get_pipeline_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return register_setting(atom, port);
}
int CUT_MAC_UTIL::get_pipeline_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return register_setting(atom, port);
}
void CUT_MAC_UTIL::set_pipeline_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int) {
  set_register_setting(atom, port);
}
void CUT_MAC_UTIL::set_pipeline_clear(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int) {
  set_register_setting(atom, port);
}
bool CUT_MAC_UTIL::is_pipeline_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return get_pipeline_clock(atom, port) != k_no_register;
}

bool CUT_MAC_UTIL::control_signal_has_output_register(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return register_setting(atom, port) != k_no_register;
}
void CUT_MAC_UTIL::set_output_register_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int) {
  set_register_setting(atom, port);
}
int CUT_MAC_UTIL::get_output_register_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return output_register_setting(atom, port);
}
int CUT_MAC_UTIL::get_output_register_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return output_register_setting(atom, port);
}
void CUT_MAC_UTIL::set_output_register_clear(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int) {
  output_register_setting(atom, port);
}
bool CUT_MAC_UTIL::is_output_register_used(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return get_output_register_clock(atom, port) != k_no_register;
}

int CUT_MAC_UTIL::get_output_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return register_setting(atom, port);
}
int CUT_MAC_UTIL::get_output_port_clear(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return register_setting(atom, port);
}
void CUT_MAC_UTIL::set_output_port_clock(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, int) {
  set_register_setting(atom, port);
}
void CUT_MAC_UTIL::set_output_port_clear(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, int) {
  set_register_setting(atom, port);
}
bool CUT_MAC_UTIL::is_output_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return get_output_port_clock(atom, port) != k_no_register;
}

int CUT_MAC_UTIL::get_output_bank_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, unsigned) {
  return register_setting(atom, port);
}
int CUT_MAC_UTIL::get_output_bank_clear(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, unsigned) {
  return register_setting(atom, port);
}
void CUT_MAC_UTIL::set_output_bank_clock(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned, int) {
  set_register_setting(atom, port);
}
void CUT_MAC_UTIL::set_output_bank_clear(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned, int) {
  set_register_setting(atom, port);
}

CDB_ATOM_NODE* CUT_MAC_UTIL::get_clock_node_from_mac_index(CDB_ATOM_NODE const* atom, int clock_index) {
  if (!atom) KINTERNAL_ERROR("mac_atom != 0");
  if (clock_index < 0) return nullptr;
  CDB_ATOM_ITERM const* clk = atom->get_input_term_by_type(DB_CLOCK, static_cast<unsigned short>(clock_index));
  if (!clk || !clk->is_connected(false) || clk->is_vcc_or_gnd()) return nullptr;
  CDB_ATOM_OTERM const* clk_oterm = clk->get_source(CDB_TRAVERSE::FLATTEN);
  if (!clk_oterm) KINTERNAL_ERROR("clk_oterm != 0");
  CDB_ATOM_NODE* clk_atom = clk_oterm->get_atom();
  if (!clk_atom) KINTERNAL_ERROR("clk_atom != 0");
  return clk_atom;
}
