#include "cut_fp_mac_report.h"

#include "cdb/cdb_atom_node.h"
#include "cut_cga_util_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg_helpers_sys.h"

std::string fp_mac_param_name(CGA_ENUM_DATA_ENUM param) { return cga_get_param_name(CGA_KIND_ENUM, param); }

std::string fp_mac_param_name(CGA_BOOL_DATA_ENUM param) { return cga_get_param_name(CGA_KIND_BOOL, param); }

std::string fp_mac_mode_name(CDB_MAC_MODE_ENUM mode) {
  char const* name = ktl_get_translator<CDB_MAC_MODE_ENUM>().get_user_string(mode);
  return name ? name : "";
}

int fp_mac_read_clock(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) {
  int value = CDB_MAC_CLK_NONE;
  if (!cut_get_cga()->get_enum_data(atom, param, &value)) return CDB_MAC_CLK_NONE;
  return value;
}

bool fp_mac_read_bool(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM param) {
  bool value = false;
  if (!cut_get_cga()->get_bool_data(atom, param, &value)) return false;
  return value;
}

void fp_mac_post(CDB_ATOM_NODE const* atom, MSG_POST* message) {
  cdb_add_msg_location(message, atom, false);
  msg_post(message, nullptr);
}
