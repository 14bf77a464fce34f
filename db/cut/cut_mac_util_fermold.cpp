// CUT_MAC_UTIL: the Fermold structured-ASIC members: a DSP block's fk id, the walks
// past the wire buffers that the Fermold flow inserts, and whether the design migrates
// to a Fermold device.
#include "cut_mac_util_sys.h"

#include <cstdint>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_assignment.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "msg/msg_internal_error.h"

namespace {

// A logic cell the Fermold flow inserts that only passes its one used input through.
bool is_fk_wire_buffer(CDB_ATOM_NODE const* atom) {
  CDB_WYSIWYG_TYPE const type = atom->get_wysiwyg_type();
  return atom->is_lcell_comb() && (type == CDB_FERMOLD_LCELL_COMB_ENUM || type == CDB_FERMOLD_II_LCELL_COMB_ENUM) &&
         CUT_LCELL_UTIL::atom_is_wire_lut(atom);
}

bool is_fermold_family(DEV_FAMILY_ENUM family) { return family == DEV_FAMILY_FERMOLD || family == DEV_FAMILY_FERMOLD_II; }

// The design's migration device assignment names a part of a Fermold family.
bool migration_device_is_fermold(HDB_NAMESPACE const* cap) {
  HDB_ASSIGNMENT const* assignment = cap->get_chip()->get_assignments().find_assignment(ACF_VARIABLE_MIGRATION_DEVICE);
  std::string part_name;
  if (!assignment || !assignment->get_value_str(part_name)) return false;
  if (!dstr_exists_dev_part_enum_by_string(part_name)) return false;
  DEV_PART_ENUM const part = dstr_get_dev_part_enum_by_string(part_name);
  return part != DEV_PART_INVALID && is_fermold_family(DEV_PART_MANAGER::get_family_of(part));
}

// The answer, kept for the design namespace it was computed for (by serial, so a new
// namespace at a freed one's address asks again).
struct MIGRATION_SETTING {
  bool setting_checked = false;
  bool migration_set = false;
  std::uint64_t namespace_serial = 0;
};
MIGRATION_SETTING l_migration;
}  // namespace

int CUT_MAC_UTIL::get_fk_id(CDB_ATOM_NODE const* mac_out) {
  if (!mac_out) KINTERNAL_ERROR("mac_out != 0");
  return cut_cga_get_int_data(mac_out, CGA_INT_FK_ID, false);
}

void CUT_MAC_UTIL::set_fk_id(CDB_ATOM_NODE* mac_out, int id) {
  if (!mac_out) KINTERNAL_ERROR("mac_out != 0");
  cut_cga_set_int_data(mac_out, CGA_INT_FK_ID, id);
}

int CUT_MAC_UTIL::get_fk_id_from_atom_properties(DEV_FK_INFO const*, CDB_ATOM_NODE const*) { return -1; }

CDB_ATOM_ITERM* CUT_MAC_UTIL::cut_filter_out_fk_buffers_dst(CDB_ATOM_ITERM* iterm) {
  while (iterm) {
    CDB_ATOM_NODE const* atom = iterm->get_atom();
    if (!atom || !is_fk_wire_buffer(atom)) break;
    CDB_ATOM_OTERM const* out = atom->get_output_term_by_type(DB_COMB_OUT, 0);
    if (!out) break;
    iterm = out->get_first_fanout(CDB_TRAVERSE::FLATTEN);
  }
  return iterm;
}

CDB_ATOM_OTERM* CUT_MAC_UTIL::cut_filter_out_fk_buffers_src(CDB_ATOM_OTERM* oterm) {
  while (oterm) {
    CDB_ATOM_NODE const* atom = oterm->get_atom();
    if (!atom || !is_fk_wire_buffer(atom)) break;
    CDB_ATOM_ITERM const* wire_input = CUT_LCELL_UTIL::get_wire_lut_iterm(atom);
    if (!wire_input || wire_input->is_vcc_or_gnd()) break;
    oterm = wire_input->get_source(CDB_TRAVERSE::FLATTEN);
  }
  return oterm;
}

bool CUT_MAC_UTIL::fermold_migration_enabled() {
  HDB_NAME_MGR const* manager = hdb_get_current_name_mgr();
  HDB_NAMESPACE const* cap = manager ? manager->get_cap() : nullptr;
  if (!cap) KINTERNAL_ERROR("cap != 0");
  if (l_migration.setting_checked && l_migration.namespace_serial == cap->get_serial()) return l_migration.migration_set;
  l_migration = {true, migration_device_is_fermold(cap), cap->get_serial()};
  return l_migration.migration_set;
}
