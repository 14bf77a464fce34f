// Device-level checks of the visitor core: atoms whose resource the current device
// lacks, and transceiver atoms generated for another silicon revision than the
// project's device. Also the Duskavel register check.
#include <memory>
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_legality_impl.h"
#include "cut_cga_util_sys.h"
#include "cut_du_hssi_pma_util_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "kcu/kcu_chip_entry.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"

namespace {

// The family whose devices reject atoms of resources they lack.
constexpr DEV_FAMILY_ENUM DEVICE_IP_FAMILY = DEV_FAMILY_WYVREL;

bool is_real_part(DEV_PART_ENUM part) { return part != DEV_PART_INVALID && part != DEV_PART_GENERIC; }

// The part of the running compilation; `part` when there is no compilation.
DEV_PART_ENUM compilation_part_or(DEV_PART_ENUM part) {
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  return facade ? facade->get_part() : part;
}

// The project's part: the current device's, else the running compilation's.
DEV_PART_ENUM project_part() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_PART_ENUM const part = device ? device->get_basic_info()->get_part_enum() : DEV_PART_INVALID;
  return is_real_part(part) ? part : compilation_part_or(part);
}

DEV_DEVICE_ENUM base_device_of(DEV_PART_ENUM part) {
  DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_of(part);
  DEV_DEVICE_ENUM const base = DEV_PART_MANAGER::get_base_device_of(device);
  return base == DEV_DEVICE_INVALID ? device : base;
}

// Whether the atom was generated for a silicon revision at all: a revision never
// written reads as 0, which names no revision of the transceiver utility's table.
bool has_silicon_revision(CDB_ATOM_NODE const* atom) {
  return cut_get_cga()->is_written(atom, CGA_KIND_ENUM, CGA_ENUM_SILICON_REV);
}

CDB_SILICON_REV_ENUM silicon_revision_of(CDB_ATOM_NODE const* atom) {
  int revision = 0;
  cut_get_cga()->get_enum_data(atom, CGA_ENUM_SILICON_REV, &revision);
  return static_cast<CDB_SILICON_REV_ENUM>(revision);
}

std::string short_name(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath() : std::string();
}

}  // namespace

bool CUT_ATOM_LEGALITY_VISITOR_CORE::report_device_ip_incompatibility(CDB_ATOM_NODE* atom) {
  if (m_device_ip_reported) return false;
  DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
  if (!device) return false;
  DEV_POWER_SUPPLY_INFO const* power = device->get_power_supply_info();
  if (!power || !power->is_initialized()) return false;
  DEV_PART_ENUM const part = power->get_part();
  // An atom not yet mapped onto a resource has none to lack.
  CDB_DEVICE_ELEMENT const element = atom->get_device_element();
  if (element.is_none()) return false;
  auto const kind = static_cast<DEV_ELEMENT_ENUM>(element.number);
  if (kind == dsym_get_generic_dev_element_enum() || device->get_basic_info()->get_element_by_enum(kind) ||
      DEV_PART_MANAGER::get_family_of(part) != DEVICE_IP_FAMILY)
    return false;
  std::unique_ptr<MSG_POST> const error(
      MSG_CUT::E::HSSI_DEVICE_IP_INCOMPATIBLE(short_name(atom), DEV_PART_MANAGER::get_user_string_name(part)));
  error->post();
  m_device_ip_reported = true;
  return true;
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::check_silicon_revision(CDB_ATOM_DYNAMIC* atom) {
  if (cfg_is_on("skip_d10_silicon_revision_legality", false)) return;
  // The atom type is asked first, so atoms of other types need no instance name.
  if (!CUT_DU_HSSI_PMA_UTIL::is_in_check_atom_type(atom->get_atom_type())) return;
  if (!atom->get_instance_name()) KINTERNAL_ERROR("instance_name != 0");
  std::string const name = short_name(atom);
  if (!has_silicon_revision(atom)) return;
  CDB_SILICON_REV_ENUM const revision = silicon_revision_of(atom);
  DEV_PART_ENUM const part = project_part();
  if (!is_real_part(part)) return;
  if (CUT_DU_HSSI_PMA_UTIL::is_silicon_rev_match_device(revision, base_device_of(part))) return;
  m_is_legal = false;
  msg_vdebug_impl(2, "%s", "Legality check: The silicion revision of atom doesn't match the current device!");
  if (cfg_is_on("d10_silicon_revision_legality_errmsg_on", false)) {
    KINTERNAL_ERROR(BREVANT::fmt_sprintf(
        "Legality Check: The silicion revision of atom doesn't match the current device, part=%s,atom_name=%s",
        dstr_get_user_string(part), name.c_str()));
  }
  report_error(MSG_CUT::E::CUT_DU_SICICON_REV_DEVICE_CHECK_FAILED(dstr_get_user_string(part)), atom);
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom) {
  static CFG_READ_ONCE_SWITCH const dont_run("cut_dont_run_vv_ff_check", false);
  if (!dont_run.is_on()) visit_atom_pellor_pgx_ff_common(atom);
}
