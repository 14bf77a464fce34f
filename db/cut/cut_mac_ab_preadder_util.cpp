/*
 * Answers and changes the signedness of the input ports of a DSP block whose two multipliers may
 * take an operand from a pre-adder, and checks the rules that depend on it. Query and setter both
 * open a session, map the port to its multiplier, and read that multiplier's state through
 * read_classified_state, which also logs the operand pair. The state then decides which operand,
 * if any, the port feeds. The legality checks work on atoms; they return true when the rule holds
 * and otherwise hand a message to report, whose result becomes theirs.
 */
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_msg_util.h"
#include "cut_mac_preadder_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "wys/dbs_translator.h"

namespace {

// Whether the blocks support the operand pair: x from the inputs or the coefficients,
// y from the inputs or the pre-adder.
bool is_supported_combination(int x, int y) {
  // Two choices for x and two for y give four legal pairs, the same four that combination_line
  // names. Change both together, or is_z_operand_signed will let a pair through that ends in an
  // internal error.
  return (x == CDB_MAC_OP_SRC_INPUT || x == CDB_MAC_OP_SRC_COEF) &&
         (y == CDB_MAC_OP_SRC_INPUT || y == CDB_MAC_OP_SRC_PREADDER);
}

// The operand source the parameter holds; an unset one reads as "coef" (0).
int stored_source(CDB_ATOM_NODE const* atom, std::uint32_t id) {
  int value = 0;
  cut_get_cga()->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), &value);
  return value;
}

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

}  // namespace

// Picks the operand whose signedness a port controls. With x taken from the coefficients, AX and
// BX feed nothing that has a sign, so the target is NONE; the remaining ports are decided by
// ab_y_target.
CUT_MAC_PREADDER_UTIL::SIGNED_TARGET CUT_MAC_AB_PREADDER_UTIL::signed_target(DB_INPUT_PORT_TYPE port,
                                                                            MULTIPLIER_STATE const& state) {
  if (port == DB_IPORT_AX || port == DB_IPORT_BX)
    return state.x == CDB_MAC_OP_SRC_INPUT ? SIGNED_TARGET::X : SIGNED_TARGET::NONE;
  return ab_y_target(port, state);
}

CUT_MAC_AB_PREADDER_UTIL::CUT_MAC_AB_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen) : CUT_MAC_PREADDER_UTIL(gen) {
  fill_ab_rows();
}

// Both the query and the setter come through here, so a multiplier with an unsupported operand
// pair raises the internal error of combination_line before its state is used.
CUT_MAC_PREADDER_UTIL::MULTIPLIER_STATE CUT_MAC_AB_PREADDER_UTIL::read_classified_state(CDB_ATOM_NODE const* atom,
                                                                                       unsigned mul_elem,
                                                                                       char const* flags_prefix) {
  MULTIPLIER_STATE const state = read_multiplier_state(atom, mul_elem, flags_prefix);
  dump_debug_file("%s", combination_line(state.x, state.y));
  return state;
}

// A port is signed when it really feeds an operand and that operand is signed. With ay_use_scan_in
// set and signed_y true, SCANIN answers true while AY answers false, because the scan chain has
// taken the place of AY.
bool CUT_MAC_AB_PREADDER_UTIL::is_signed_input_port(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                    DB_INPUT_PORT_TYPE port) {
  open_signedness_query(atom, sgate);
  unsigned const mul_elem = multiplier_of_port(port, 2);
  // A multiplier that is not there answers false before its state is read, so neither the operand
  // pair nor the result is logged.
  if (!has_multiplier(atom, mul_elem)) return false;
  MULTIPLIER_STATE const state = read_classified_state(atom, mul_elem, "\n");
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
    // Z ports reach the multiplier through the pre-adder and share the signedness of y; without
    // the pre-adder as source of y the answer is false. Other ports without a case of their own
    // land here too.
    default:  // AZ, BZ
      result = state.y == CDB_MAC_OP_SRC_PREADDER && signed_y;
      break;
  }
  log_signedness(port, result);
  return result;
}

// The state is read before the write because signed_target needs the operand sources to choose
// between X, Y and NONE. The same read leaves the old values in the debug dump.
void CUT_MAC_AB_PREADDER_UTIL::set_signed_input_port(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate,
                                                     DB_INPUT_PORT_TYPE port, bool is_signed) {
  open_signedness_setter(atom, sgate, port, is_signed);
  unsigned const mul_elem = multiplier_of_port(port, 2);
  has_multiplier(atom, mul_elem);
  MULTIPLIER_STATE const state = read_classified_state(atom, mul_elem, "\nBefore set:\n ");
  write_signedness(atom, mul_elem, state, signed_target(port, state), is_signed);
}

// AY is one bit wider than the other three listed ports, 19 against 18. A result of 0 marks a port
// that has no width here.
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

// Passes as soon as one port has no clock at stage 0. When both have a value other than
// CDB_MAC_CLK_NONE, the message names the two clock parameters, not the ports.
bool CUT_MAC_AB_PREADDER_UTIL::check_simultaneous_clk_used(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port1,
                                                           DB_INPUT_PORT_TYPE port2) {
  if (m_basic_util->get_input_port_clock(atom, nullptr, port1, 0) == CDB_MAC_CLK_NONE) return true;
  if (m_basic_util->get_input_port_clock(atom, nullptr, port2, 0) == CDB_MAC_CLK_NONE) return true;
  std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> const table = m_basic_util->get_iport_to_clk_param_tbl();
  // Returns the name of the port's stage 0 clock parameter. A port without a row in the table is
  // an internal error, so both ports must be listed there.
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

bool CUT_MAC_AB_PREADDER_UTIL::is_z_operand_signed(CDB_ATOM_NODE* atom, unsigned mul_elem, DB_INPUT_PORT_TYPE z) {
  CUT_MAC_PREADDER_PARAM_ELEMENT const& row = atom_row(mul_elem);
  // The operand pair is tested first because is_signed_input_port raises an internal error on an
  // unsupported one. Such a multiplier counts as unsigned here.
  if (!is_supported_combination(stored_source(atom, row.operand_source_x), stored_source(atom, row.operand_source_y)))
    return false;
  return is_signed_input_port(atom, nullptr, z);
}

// A pre-adder that subtracts needs a signed Z operand. The two flags start as the signedness of AZ
// and BZ and are then forced to true where the pre-adder does not subtract, so false is left just
// for a violation. Example: multiplier 0 subtracts with signed AZ and multiplier 1 adds with
// unsigned BZ; both flags end true and the block passes.
bool CUT_MAC_AB_PREADDER_UTIL::check_preadder_sub_signedness(CDB_ATOM_NODE* atom) {
  bool az_signed = is_z_operand_signed(atom, 0, DB_IPORT_AZ);
  bool bz_signed = is_z_operand_signed(atom, 1, DB_IPORT_BZ);
  if (!is_preadder_subtract(atom, nullptr, 0)) az_signed = true;
  if (!is_preadder_subtract(atom, nullptr, 1)) bz_signed = true;
  // The switch is looked at after the reads above, so it suppresses the message but not their
  // debug output or internal errors.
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
  if (!cut_get_cga()) KINTERNAL_ERROR("cga != 0");
  // The sign of the second multiplier's y operand is read before the mode is tested, hence in
  // other modes as well. Just the combination of plus-36 mode and a signed value is reported.
  bool const signed_mby = read_required_bool(atom, atom_row(1).signed_y, "result");
  if (m_basic_util->get_basic_mode(atom, nullptr) != CDB_MAC_MODE_M18X18_PLUS36 || !signed_mby) return true;
  return report(atom, MSG_CUT::E::CUT_MAC_PLUS_36_BY_SIGN_INVALID(cut_mac_atom_name(atom)));
}
