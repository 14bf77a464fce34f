/*
 * Reads and sets the signedness of a MAC input port, and gives the port's natural width. The
 * signedness calls share one path: the port picks a multiplier, its state is read, and the operand
 * sources decide whether the port has a sign of its own. The width query goes by mode first and
 * asks for operand sources only in the 27x27 mode and the modes handled as 18x18.
 */
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_preadder_util_sys.h"
#include "msg/msg_internal_error.h"

namespace {

bool is_x_port(DB_INPUT_PORT_TYPE port) {
  switch (port) {
    case DB_IPORT_AX:
    case DB_IPORT_BX:
    case DB_IPORT_CX:
    case DB_IPORT_DX:
    case DB_IPORT_EX:
    case DB_IPORT_FX:
      return true;
    default:
      return false;
  }
}

// The y ports of the multipliers c to f, which take no scan chain.
bool is_cf_y_port(DB_INPUT_PORT_TYPE port) {
  return port == DB_IPORT_CY || port == DB_IPORT_DY || port == DB_IPORT_EY || port == DB_IPORT_FY;
}

// The scan chain may take AY's place unless DISABLE_SCANIN is driven by a signal or VCC.
bool is_scan_in_enabled(CDB_ATOM_NODE const* atom) {
  // A missing or unconnected term counts like GND, so the scan chain stays enabled by default.
  CDB_ATOM_ITERM const* disable = atom->get_input_term_by_type(DB_IPORT_DISABLE_SCANIN, 0);
  return !disable || !disable->is_connected(false) || disable->is_logical_gnd();
}

// The 9-bit and complex modes: the x and y ports of the multipliers in use.
unsigned small_multiplier_width(DB_INPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode) {
  switch (port) {
    case DB_IPORT_AX:
    case DB_IPORT_AY:
    case DB_IPORT_BX:
    case DB_IPORT_BY:
      // Complex multiply uses 16-bit operands on multipliers a and b only, so CX is 9 in the 9-bit
      // modes but 0 here. The e and f ports have a width in the sum of six alone.
      return mode == CDB_MAC_MODE_COMPLEX_MULT ? 16 : 9;
    case DB_IPORT_CX:
    case DB_IPORT_CY:
    case DB_IPORT_DX:
    case DB_IPORT_DY:
      return mode == CDB_MAC_MODE_COMPLEX_MULT ? 0 : 9;
    case DB_IPORT_EX:
    case DB_IPORT_EY:
    case DB_IPORT_FX:
    case DB_IPORT_FY:
      return mode == CDB_MAC_MODE_M9X9_SUMOF6 ? 9 : 0;
    default:
      return 0;
  }
}

// m18x18_plus36: a 36-bit BX.
unsigned plus36_width(DB_INPUT_PORT_TYPE port) {
  // BY falls to the default and gives 0.
  switch (port) {
    case DB_IPORT_AX:
      return 18;
    case DB_IPORT_AY:
      return 19;
    case DB_IPORT_BX:
      return 36;
    default:
      return 0;
  }
}

}  // namespace

// The y operands of multipliers c to f take any write; an x operand one from the inputs
// or the pre-adder.
CUT_MAC_PREADDER_UTIL::SIGNED_TARGET CUT_MAC_KE_PREADDER_UTIL::signed_target(DB_INPUT_PORT_TYPE port,
                                                                            MULTIPLIER_STATE const& state) {
  // An x operand taken from a coefficient leaves nothing for the port to set; is_signed_input_port
  // likewise reports such a port as unsigned.
  if (is_x_port(port)) return state.x != CDB_MAC_OP_SRC_COEF ? SIGNED_TARGET::X : SIGNED_TARGET::NONE;
  if (is_cf_y_port(port)) return SIGNED_TARGET::Y;
  return ab_y_target(port, state);
}

CUT_MAC_KE_PREADDER_UTIL::CUT_MAC_KE_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen) : CUT_MAC_PREADDER_UTIL(gen) {
  fill_ke_rows();
}

// Every operand combination is accepted.
bool CUT_MAC_KE_PREADDER_UTIL::is_signed_input_port(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                    DB_INPUT_PORT_TYPE port) {
  open_signedness_query(atom, sgate);
  // Six covers the multipliers a to f.
  unsigned const mul_elem = multiplier_of_port(port, 6);
  if (!has_multiplier(atom, mul_elem)) return false;
  MULTIPLIER_STATE const state = read_multiplier_state(atom, mul_elem, "\n");
  // The starting value holds for ports whose sign is simply that of y; the branches below narrow
  // it. For example, BY reports false when by_use_scan_in is set, even if signed_y is true,
  // because the operand then doesn't come from BY.
  bool result = state.signed_y;  // AY and CY to FY
  if (is_x_port(port))
    result = state.x != CDB_MAC_OP_SRC_COEF && state.signed_x;
  else if (port == DB_IPORT_BY)
    result = !state.by_use_scan_in && state.signed_y;
  else if (port == DB_IPORT_SCANIN)
    result = state.ay_use_scan_in && state.signed_y;
  else if (port == DB_IPORT_AZ || port == DB_IPORT_BZ)
    result = state.y == CDB_MAC_OP_SRC_PREADDER && state.signed_y;
  log_signedness(port, result);
  return result;
}

void CUT_MAC_KE_PREADDER_UTIL::set_signed_input_port(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate,
                                                     DB_INPUT_PORT_TYPE port, bool is_signed) {
  open_signedness_setter(atom, sgate, port, is_signed);
  unsigned const mul_elem = multiplier_of_port(port, 6);
  has_multiplier(atom, mul_elem);
  // The state must be read before the write, since the operand sources in it select the target.
  MULTIPLIER_STATE const state = read_multiplier_state(atom, mul_elem, "\nBefore set:\n ");
  write_signedness(atom, mul_elem, state, signed_target(port, state), is_signed);
}

unsigned CUT_MAC_KE_PREADDER_UTIL::get_input_port_natural_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                                DB_INPUT_PORT_TYPE port) {
  dump_debug_file("\n\n--- get_input_port_natural_width() ---");
  if (sgate) KINTERNAL_ERROR("Unhandled");
  if (!atom) KINTERNAL_ERROR("MAC atom cannot be NULL");
  bool const scan_in_enabled = is_scan_in_enabled(atom);
  if (!cut_get_cga()) KINTERNAL_ERROR("cga");
  // Both flags are read before the mode is known, although the plus36, 9-bit and complex widths
  // make no use of them.
  bool const ay_use_scan_in = read_required_bool(atom, CGA_BOOL_AY_USE_SCAN_IN, "success");
  bool const by_use_scan_in = read_required_bool(atom, CGA_BOOL_BY_USE_SCAN_IN, "success");
  CDB_MAC_MODE_ENUM const mode = m_basic_util->get_basic_mode(atom, nullptr);
  switch (mode) {
    case CDB_MAC_MODE_M18X18_PLUS36:
      return plus36_width(port);
    case CDB_MAC_MODE_M9X9_SUMOF4:
    case CDB_MAC_MODE_M9X9_SUMOF6:
    case CDB_MAC_MODE_COMPLEX_MULT:
      return small_multiplier_width(port, mode);
    default:
      break;
  }
  if (!can_have_preadder_coefficient(atom, nullptr)) KINTERNAL_ERROR("can_have_preadder_coefficient(atom_mac,NULL)");
  CDB_MAC_OP_SRC_ENUM x, y;
  get_operand_sources(atom, nullptr, 0, &x, &y);
  if (mode == CDB_MAC_MODE_M27X27) return m27x27_natural_width(port, x, y, ay_use_scan_in);
  // Only AY also looks at DISABLE_SCANIN. With ay_use_scan_in set and DISABLE_SCANIN at VCC, AY is
  // sized as if it were not replaced, while the other ports still see the flag as true.
  bool const scan_in_replaces_ay = port == DB_IPORT_AY ? scan_in_enabled && ay_use_scan_in : ay_use_scan_in;
  return m18x18_natural_width(port, x, y, scan_in_replaces_ay, by_use_scan_in);
}
