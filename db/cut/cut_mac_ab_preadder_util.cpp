#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_msg_util.h"
#include "cut_mac_preadder_util.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "wys/dbs_translator.h"

namespace {

// The multiplier whose operands enter through the port.
unsigned multiplier_of(DB_INPUT_PORT_TYPE port) {
  switch (port) {
    case DB_IPORT_AX:
    case DB_IPORT_AY:
    case DB_IPORT_SCANIN:
    case DB_IPORT_AZ:
      return 0;
    case DB_IPORT_BX:
    case DB_IPORT_BY:
    case DB_IPORT_BZ:
      return 1;
    default:
      KINTERNAL_ERROR("Port which is not valid for the signed query");
      return 0;
  }
}

char const* bool_name(std::uint32_t id) { return cga_get_param_name(CGA_KIND_BOOL, static_cast<int>(id)); }

// The debug line of the operand combination; a pair the blocks do not support is an
// internal error.
char const* combination_line(CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y) {
  if (x == CDB_MAC_OP_SRC_INPUT && y == CDB_MAC_OP_SRC_INPUT) return "\nPre-adder simple mode";
  if (x == CDB_MAC_OP_SRC_INPUT && y == CDB_MAC_OP_SRC_PREADDER) return "\nPre-adder input mode";
  if (x == CDB_MAC_OP_SRC_COEF && y == CDB_MAC_OP_SRC_PREADDER) return "\nPre-adder coefficient mode";
  if (x == CDB_MAC_OP_SRC_COEF && y == CDB_MAC_OP_SRC_INPUT) return "\nConstant mode";
  KINTERNAL_ERROR("Undocumented pre-adder mode");
  return "";
}

CGA_INTERFACE const* checked_store() {
  CGA_INTERFACE const* store = cut_get_cga();
  if (!store) KINTERNAL_ERROR("cga != 0");
  return store;
}

}  // namespace

struct CUT_MAC_AB_PREADDER_UTIL::MULTIPLIER_STATE {
  CDB_MAC_OP_SRC_ENUM x = CDB_MAC_OP_SRC_COEF;
  CDB_MAC_OP_SRC_ENUM y = CDB_MAC_OP_SRC_COEF;
  bool ay_use_scan_in = false;
  bool by_use_scan_in = false;
  bool signed_y = false;
  bool signed_x = false;
};

CUT_MAC_AB_PREADDER_UTIL::CUT_MAC_AB_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen) : CUT_MAC_PREADDER_UTIL(gen) {
  fill_ab_rows();
}

bool CUT_MAC_AB_PREADDER_UTIL::can_have_preadder_coefficient(CDB_ATOM_NODE const* atom,
                                                             CDB_SGATE_NODE const* sgate) const {
  switch (m_basic_util->get_basic_mode(atom, sgate)) {
    case CDB_MAC_MODE_M18X18_FULL:
    case CDB_MAC_MODE_M18X18_SYSTOLIC:
    case CDB_MAC_MODE_M18X18_SUMOF2:
    case CDB_MAC_MODE_M27X27:
      return true;
    default:
      return false;
  }
}

std::pair<bool, bool> CUT_MAC_AB_PREADDER_UTIL::read_signed_flags(CDB_ATOM_NODE const* atom, unsigned mul_elem,
                                                                 char const* prefix) {
  CUT_MAC_PREADDER_PARAM_ELEMENT const& row = atom_row(mul_elem);
  bool const signed_y = cut_cga_get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.signed_y), true);
  bool const signed_x = cut_cga_get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.signed_x), true);
  dump_debug_file("%sMult element-> %u| %s-> %d| %s-> %d ", prefix, mul_elem, bool_name(row.signed_y), signed_y,
                  bool_name(row.signed_x), signed_x);
  return {signed_y, signed_x};
}

CUT_MAC_AB_PREADDER_UTIL::MULTIPLIER_STATE CUT_MAC_AB_PREADDER_UTIL::read_multiplier_state(CDB_ATOM_NODE const* atom,
                                                                                          unsigned mul_elem,
                                                                                          char const* flags_prefix) {
  MULTIPLIER_STATE state;
  get_operand_sources(atom, nullptr, mul_elem, &state.x, &state.y);
  state.ay_use_scan_in = read_required_bool(atom, CGA_BOOL_AY_USE_SCAN_IN, "result");
  state.by_use_scan_in = read_required_bool(atom, CGA_BOOL_BY_USE_SCAN_IN, "result");
  dump_debug_file("\n%s-> %d| %s-> %d ", bool_name(CGA_BOOL_AY_USE_SCAN_IN), state.ay_use_scan_in,
                  bool_name(CGA_BOOL_BY_USE_SCAN_IN), state.by_use_scan_in);
  std::tie(state.signed_y, state.signed_x) = read_signed_flags(atom, mul_elem, flags_prefix);
  dump_debug_file("%s", combination_line(state.x, state.y));
  return state;
}

bool CUT_MAC_AB_PREADDER_UTIL::is_signed_input_port(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                    DB_INPUT_PORT_TYPE port) {
  dump_debug_file("\n\n--- is_signed_input_port() ---");
  require_atom(atom, sgate);
  dump_debug_file("\nATOM: %s ", DBS_TRANSLATOR::get_debug_string_name(atom->get_atom_type()));
  checked_store();
  unsigned const mul_elem = multiplier_of(port);
  if (m_basic_util->get_num_of_mult_elements(atom, nullptr) <= mul_elem) {
    dump_debug_file("\nQuery for invalid mult elements. Always return false");
    return false;
  }
  MULTIPLIER_STATE const state = read_multiplier_state(atom, mul_elem, "\n");
  bool const signed_y = state.signed_y;
  bool result = false;
  switch (port) {
    case DB_IPORT_AX:
    case DB_IPORT_BX:
      result = state.x == CDB_MAC_OP_SRC_INPUT && state.signed_x;
      break;
    case DB_IPORT_AY:
      result = !state.ay_use_scan_in && signed_y;
      break;
    case DB_IPORT_BY:
      result = !state.by_use_scan_in && signed_y;
      break;
    case DB_IPORT_SCANIN:
      result = state.ay_use_scan_in && signed_y;
      break;
    default:  // AZ, BZ
      result = state.y == CDB_MAC_OP_SRC_PREADDER && signed_y;
      break;
  }
  dump_debug_file("\nPort %s is signed -> %d", DBS_TRANSLATOR::get_debug_string_name(port), result);
  return result;
}

void CUT_MAC_AB_PREADDER_UTIL::set_signed_input_port(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate,
                                                     DB_INPUT_PORT_TYPE port, bool is_signed) {
  dump_debug_file("\n\n--- set_signed_input_port() ---");
  require_atom(atom, sgate);
  dump_debug_file("\nATOM: %s ", DBS_TRANSLATOR::get_debug_string_name(atom->get_atom_type()));
  dump_debug_file("\nSet via port %s with %d", DBS_TRANSLATOR::get_debug_string_name(port), is_signed ? 1 : 0);
  checked_store();
  unsigned const mul_elem = multiplier_of(port);
  if (m_basic_util->get_num_of_mult_elements(atom, nullptr) <= mul_elem)
    dump_debug_file("\nQuery for invalid mult elements. Always return false");
  MULTIPLIER_STATE const state = read_multiplier_state(atom, mul_elem, "\nBefore set:\n ");

  bool written = false;
  auto const write = [&](std::uint32_t id) {
    m_param_mod->set_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), is_signed);
    written = true;
  };
  // Multiplier a's y operand, and b's too while b takes its data from a's scan chain.
  auto const write_scan_chain = [&] {
    write(atom_row(0).signed_y);
    if (state.by_use_scan_in) write(atom_row(1).signed_y);
  };
  switch (port) {
    case DB_IPORT_AX:
    case DB_IPORT_BX:
      if (state.x == CDB_MAC_OP_SRC_INPUT) write(atom_row(mul_elem).signed_x);
      break;
    case DB_IPORT_AY:
      if (!state.ay_use_scan_in) write_scan_chain();
      break;
    case DB_IPORT_SCANIN:
      if (state.ay_use_scan_in) write_scan_chain();
      break;
    case DB_IPORT_BY:
      if (!state.by_use_scan_in) write(atom_row(1).signed_y);
      break;
    default:  // AZ, BZ
      if (state.y == CDB_MAC_OP_SRC_PREADDER) write(atom_row(mul_elem).signed_y);
      break;
  }
  if (written)
    read_signed_flags(atom, mul_elem, "\nAfter set:\n ");
  else
    dump_debug_file("No parameter is set");
}

bool CUT_MAC_AB_PREADDER_UTIL::read_required_bool(CDB_ATOM_NODE const* atom, std::uint32_t id, char const* refused) {
  bool value = false;
  if (!cut_get_cga()->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), &value)) KINTERNAL_ERROR(refused);
  return value;
}

unsigned CUT_MAC_AB_PREADDER_UTIL::plus36_natural_width(DB_INPUT_PORT_TYPE port) {
  switch (port) {
    case DB_IPORT_AY:
      return 19;
    case DB_IPORT_AX:
    case DB_IPORT_BX:
    case DB_IPORT_BY:
      return 18;
    default:
      return 0;
  }
}

bool CUT_MAC_AB_PREADDER_UTIL::report(CDB_ATOM_NODE const* atom, MSG_E* error) const {
  return cut_mac_report_error(*m_basic_util, atom, error);
}

bool CUT_MAC_AB_PREADDER_UTIL::check_simultaneous_clk_used(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port1,
                                                           DB_INPUT_PORT_TYPE port2) {
  if (m_basic_util->get_input_port_clock(atom, nullptr, port1, 0) == CDB_MAC_CLK_NONE) return true;
  if (m_basic_util->get_input_port_clock(atom, nullptr, port2, 0) == CDB_MAC_CLK_NONE) return true;
  std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> const table = m_basic_util->get_iport_to_clk_param_tbl();
  auto const clock_name = [&](DB_INPUT_PORT_TYPE port) -> std::string {
    for (CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const& row : table)
      if (row.port == port) return cga_get_param_name(CGA_KIND_ENUM, row.cga_clk_param[0]);
    KINTERNAL_ERROR("found");
    return {};
  };
  std::string const first = clock_name(port1);
  std::string const second = clock_name(port2);
  return report(atom, MSG_CUT::E::CUT_MAC_REDUNDANT_CLK(cut_mac_atom_name(atom), first, second));
}

bool CUT_MAC_AB_PREADDER_UTIL::check_preadder_sub_signedness(CDB_ATOM_NODE* atom) {
  bool az_signed = is_signed_input_port(atom, nullptr, DB_IPORT_AZ);
  bool bz_signed = is_signed_input_port(atom, nullptr, DB_IPORT_BZ);
  if (!is_preadder_subtract(atom, nullptr, 0)) az_signed = true;
  if (!is_preadder_subtract(atom, nullptr, 1)) bz_signed = true;
  if (cfg_is_on("cut_skip_is_preaader_sub_legal_check", false)) return true;
  if (az_signed && bz_signed) return true;
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  if (!name) KINTERNAL_ERROR("instance_name!=0");
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("dev_device != NULL");
  DEV_FAMILY_ENUM const family = device->get_basic_info()->get_family_enum();
  return report(atom, MSG_CUT::E::CUT_MAC_PREADDER_SUB_WITH_UNSIGNED_DATAIN(
                          name->get_short_hpath(), DEV_FAMILY_MANAGER::get_user_string_name(family)));
}

bool CUT_MAC_AB_PREADDER_UTIL::check_plus36_by_signedness(CDB_ATOM_NODE* atom) {
  checked_store();
  bool const signed_mby = read_required_bool(atom, atom_row(1).signed_y, "result");
  if (m_basic_util->get_basic_mode(atom, nullptr) != CDB_MAC_MODE_M18X18_PLUS36 || !signed_mby) return true;
  return report(atom, MSG_CUT::E::CUT_MAC_PLUS_36_BY_SIGN_INVALID(cut_mac_atom_name(atom)));
}
