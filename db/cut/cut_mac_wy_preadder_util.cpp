/*
 * Finds the natural width of a MAC input port and checks the preadder settings. The mode picks the
 * width function: PLUS36 is answered from the port alone, while M27X27 and the 18x18 modes also
 * need the operand sources and scan-in flags. Both entry points take whole atoms and treat an
 * sgate as an internal error.
 */
#include "cdb/cdb_atom_node.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_preadder_util_sys.h"
#include "msg/msg_internal_error.h"

unsigned CUT_MAC_WY_PREADDER_UTIL::get_input_port_natural_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                                DB_INPUT_PORT_TYPE port) {
  dump_debug_file("\n\n--- get_input_port_natural_width() ---");
  if (sgate) KINTERNAL_ERROR("Unhandled");
  if (!atom) KINTERNAL_ERROR("MAC atom cannot be NULL");
  if (!cut_get_cga()) KINTERNAL_ERROR("cga");
  bool const ay_use_scan_in = read_required_bool(atom, CGA_BOOL_AY_USE_SCAN_IN, "success");
  bool const by_use_scan_in = read_required_bool(atom, CGA_BOOL_BY_USE_SCAN_IN, "success");
  CDB_MAC_MODE_ENUM const mode = m_basic_util->get_basic_mode(atom, nullptr);
  if (mode == CDB_MAC_MODE_M18X18_PLUS36)
    return plus36_natural_width(port);
  if (mode != CDB_MAC_MODE_M27X27 && !can_have_preadder_coefficient(atom, nullptr))
    KINTERNAL_ERROR("can_have_preadder_coefficient(atom_mac,NULL)");
  CDB_MAC_OP_SRC_ENUM x, y;
  // x and y have no value until this call, so it must stay ahead of both width functions.
  get_operand_sources(atom, nullptr, 0, &x, &y);
  if (mode == CDB_MAC_MODE_M27X27) return m27x27_natural_width(port, x, y, ay_use_scan_in);
  return m18x18_natural_width(port, x, y, ay_use_scan_in, by_use_scan_in);
}

bool CUT_MAC_WY_PREADDER_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  bool legal = CUT_MAC_PREADDER_UTIL::is_legal(atom, nullptr) &&
               check_simultaneous_clk_used(atom, DB_IPORT_COEFSELA, DB_IPORT_AX) &&
               check_simultaneous_clk_used(atom, DB_IPORT_COEFSELB, DB_IPORT_BX) && is_preadder_sub_legal(atom);
  // The signedness check stands left of &&, so it runs even when an earlier check has failed.
  if (m_basic_util->get_num_of_mult_elements(atom, nullptr) == 1) legal = check_plus36_by_signedness(atom) && legal;
  return legal;
}
