// Pin back-annotation: the placement of the last fit written back into the
// settings, and for routing runs a routing constraints file.
#include <string>
#include <vector>

#include "a2c/a2c_interface.h"
#include "acf/acf_manager.h"
#include "asl/asl_back_annotation.h"
#include "brevant_fmt_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "fio/fio_path.h"
#include "gen/gen_util.h"
#include "hdb/hdb_namespace.h"
#include "katm_cmd.h"
#include "katm_msgs.h"
#include "kcu/kcu_chip_entry.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "rcf/rcf_writer.h"

namespace {

constexpr int FITTED_COMPILE_STATUS = 4;
constexpr DEV_FAMILY_TRAIT_ENUM A2C_FAMILY_TRAIT = DEV_FAMILY_TRAIT_ENUM(187);
constexpr DEV_FAMILY_TRAIT_ENUM RCF_FAMILY_TRAIT = DEV_FAMILY_TRAIT_ENUM(38);
constexpr int RCF_COLLECT_DETAIL = 2;

void post(MSG_POST* msg) { msg_post(msg, nullptr); }

// The project's location on disk as the back-annotation library and the settings take it.
std::string project_directory(CMP_FACADE const* facade) {
  return facade->get_project_directory().get_directory();
}

struct ASL_DESIGN {
  std::string directory;
  std::string revision;
  std::string project;
  std::string design;
};

ASL_DESIGN asl_design_of(CMP_FACADE const* facade, HDB_NAMESPACE const* revision_namespace) {
  return {project_directory(facade), revision_namespace->get_name(), facade->get_project_name(),
          ""};
}

// The mask of a demotion type (ignoring case); false for a type that has none.
bool choose_mask(char const* demotion_type, ASL_DESIGN const& design, unsigned& mask,
                 bool& routing) {
  routing = false;
  if (gen_stricmp(demotion_type, "pin_device") == 0) {
    mask = ASL_MASK_PIN_DEVICE;
  } else if (gen_stricmp(demotion_type, "lc") == 0) {
    mask = ASL_MASK_LC;
  } else if (gen_stricmp(demotion_type, "io") == 0) {
    mask = ASL_MASK_IO;
  } else if (gen_stricmp(demotion_type, "routing") == 0) {
    bool const delay_chains =
        cfg_is_on("katm_back_annotate_delay_chains_with_rcf", false) ||
        asl_supports_delay_chain_back_annotation(design.directory, design.revision,
                                                 design.project, design.design);
    mask = delay_chains ? ASL_MASK_ROUTING_WITH_DELAY_CHAINS : ASL_MASK_LC;
    routing = true;
  } else {
    return false;
  }
  return true;
}

MSG_E* not_supported_message(char const* file_name) {
  return *file_name ? MSG_KATM::E::RCF_NOT_SUPPORTED()
                    : MSG_KATM::E::BACK_ANNOTATION_NOT_SUPPORTED();
}

// Runs the library; answers whether the settings were back-annotated (in memory:
// the success is posted once they are saved). Each atom whose location names no site
// of the device is warned of and its name kept in `left_out`.
bool run_back_annotation(ASL_DESIGN const& design, unsigned mask, char const* demotion_type,
                         char const* file_name, std::vector<std::string>& left_out) {
  switch (asl_back_annotate(design.directory, design.revision, design.project, design.design,
                            mask, &left_out)) {
    case ASL_SUCCESS:
      for (std::string const& atom : left_out) post(MSG_KATM::W::BACK_ANNOTATION_LEFT_OUT_ATOM(atom));
      return true;
    case ASL_NODE_LOCATIONS_NOT_SUPPORTED:
      post(MSG_KATM::E::NODE_LOCATION_BA_NOT_SUPPORTED());
      return false;
    case ASL_DEMOTION_NOT_ACCEPTED:
      post(MSG_KATM::E::INVALID_DEMOTION_TYPE(demotion_type));
      return false;
    default:
      post(not_supported_message(file_name));
      return false;
  }
}

void ensure_current_device(CDB_CHIP_DB_ENTRY const* entry) {
  if (DMGR_UTILITY::get_current_device() != nullptr) return;
  auto const part = DEV_PART_ENUM(entry->get_part_enum());
  if (part != DEV_PART_INVALID && part != DEV_PART_GENERIC)
    DMGR_UTILITY::create_device(part);
  else
    DMGR_UTILITY::create_typical_device(DEV_FAMILY_ENUM(entry->get_user_family_enum()));
  if (DMGR_UTILITY::get_current_device() == nullptr) KINTERNAL_ERROR("device != 0");
}

// Writes the routing constraints file of the compiled netlist and reports it.
void write_routing_constraints(CMP_FACADE* facade, std::string file_name, bool for_vkm) {
  CDB_CHIP_DB_ENTRY* entry = kcu_get_chip_entry(facade);
  if (entry == nullptr) KINTERNAL_ERROR("chip_entry != 0");
  HDB_NAMESPACE* revision_namespace = facade->get_revision_namespace();
  if (revision_namespace == nullptr) KINTERNAL_ERROR("cap_inst != NULL");
  auto const family = DEV_FAMILY_ENUM(entry->get_user_family_enum());
  if (family == DEV_FAMILY_INVALID) KINTERNAL_ERROR("user_family != DEV_FAMILY_INVALID");
  if (family == DEV_FAMILY_GENERIC) KINTERNAL_ERROR("user_family != DEV_FAMILY_GENERIC");
  if (!DEV_FAMILY_MANAGER::test_trait_of(family, RCF_FAMILY_TRAIT)) {
    post(MSG_KATM::W::FAMILY_HAS_NO_RCF_SUPPORT(dstr_get_user_string(family)));
    return;
  }
  ACF_MANAGER* acf_mgr = ACF_MANAGER::get_acf_manager();
  if (acf_mgr == nullptr) KINTERNAL_ERROR("acf_mgr != NULL");
  if (!acf_mgr->is_project_open())
    acf_mgr->open_project(project_directory(facade), facade->get_project_name(),
                          revision_namespace->get_name(), false, true, true, true, true, true);
  CDB_ATOM_NETLIST* netlist = entry->get_atom_netlist();
  ensure_current_device(entry);

  RCF_DRL_RCF_WRAPPER* rcf = rcf_drl_rcf_wrapper_factory();
  if (rcf == nullptr) KINTERNAL_ERROR("rcf");
  if (cfg_is_on("rcf_dump_rtl", false)) rcf->dump_rtl();
  rcf->set_chip_entry(entry, false);
  std::string output_path;
  if (file_name.empty()) {
    FIO_PATH const default_path = rcf->get_default_file_path();
    output_path = default_path.fullpath();
    file_name = default_path.get_file_name();
  } else {
    output_path = FIO_PATH::join(project_directory(facade), file_name);
  }
  bool written = false;
  if (rcf->collect_routing_constraints(netlist, for_vkm, RCF_COLLECT_DETAIL)) {
    if (msg_debug_is_on(KMODULE_NAME, 2))
      msg_vdebug_impl(2, "%s",
                      BREVANT::fmt_sprintf("rcf->write_all_routing_constraints_to_file(%s)",
                                           output_path.c_str()).c_str());
    written = rcf->write_all_routing_constraints_to_file(output_path, for_vkm, 0, netlist, 0) &&
              rcf->close_file(true, output_path);
  }
  rcf_drl_rcf_wrapper_delete(rcf);
  if (written)
    post(MSG_KATM::I::GENERATED_RCF_FILE(file_name));
  else
    post(MSG_KATM::W::NO_RCF_FILE_GENERATED(file_name));
}

// Saves the settings under the write lock; a save that cannot be made is an error.
bool save_settings() {
  ACF_MANAGER* acf_mgr = ACF_MANAGER::get_acf_manager();
  if (acf_mgr == nullptr) KINTERNAL_ERROR("acf_mgr != NULL");
  if (!acf_mgr->is_project_open()) return true;
  bool const took_lock = !acf_mgr->is_write_locked() && acf_mgr->write_lock(false);
  bool const saved = acf_mgr->is_write_locked() && acf_mgr->save_project(true, false);
  if (took_lock) acf_mgr->write_unlock(true);
  if (!saved) post(MSG_KATM::E::FAILED_TO_WRITE(acf_mgr->get_settings_file_path()));
  return saved;
}

void write_hack_banner() {
  static bool s_written = false;
  if (!s_written) katm_write_hack_banner(494, "back_annotation needs to be cleanup", 411604);
  s_written = true;
}

}  // namespace

bool katm_back_annotate(CMP_FACADE* facade, char const* demotion_type, char const* file_name,
                        bool for_vkm) {
  HDB_NAMESPACE* revision_namespace = facade->get_revision_namespace();
  ASL_DESIGN const design =
      revision_namespace ? asl_design_of(facade, revision_namespace) : ASL_DESIGN{};
  unsigned mask = 0;
  bool routing = false;
  if (!choose_mask(demotion_type, design, mask, routing)) {
    post(MSG_KATM::E::INVALID_DEMOTION_TYPE(demotion_type));
    return false;
  }
  if (revision_namespace == nullptr) KINTERNAL_ERROR("cap_inst != 0");
  if (revision_namespace->test_compile_status(FITTED_COMPILE_STATUS) &&
      DEV_FAMILY_MANAGER::test_trait_of(facade->get_family(), A2C_FAMILY_TRAIT))
    A2C_INTERFACE::get_or_create_instance();
  if (asl_can_back_annotate(design.directory, design.revision, design.project, design.design) !=
      ASL_SUCCESS) {
    post(not_supported_message(file_name));
    return false;
  }
  std::vector<std::string> left_out;
  if (!run_back_annotation(design, mask, demotion_type, file_name, left_out)) return false;
  if (routing) write_routing_constraints(facade, file_name, for_vkm);
  if (!save_settings()) return false;
  if (left_out.empty())
    post(MSG_KATM::I::SUCCESSFUL_BACK_ANNOTATION(demotion_type));
  else
    post(MSG_KATM::W::BACK_ANNOTATED_ALL_BUT_LEFT_OUT_ATOMS(demotion_type, static_cast<int>(left_out.size())));
  return true;
}

void KATM_FRAMEWORK::post_read_only_settings(char const* option) {
  MSG_E* error = MSG_KATM::E::KSF_IS_READ_ONLY(option);
  error->set_report(nullptr);
  post(error);
}

bool KATM_FRAMEWORK::post_read_only_settings_refusal() {
  if (m_handoff_option.empty()) return false;
  post_read_only_settings(m_handoff_option.c_str());
  return true;
}

bool KATM_FRAMEWORK::execute_pin_backannotation_vantor(CMP_FACADE* facade) {
  ACF_MANAGER* acf_mgr = ACF_MANAGER::get_acf_manager();
  if (acf_mgr == nullptr) KINTERNAL_ERROR("acf_mgr");
  if (acf_mgr->is_read_only()) {
    post_read_only_settings("back_annotate");
    return false;
  }
  if (m_demotion_type == "pin_device")
    return katm_back_annotate(facade, m_demotion_type.c_str(), "", m_write_rcf_for_vkm);
  if (cfg_is_on("vantor_allow_all_back_annotation", false)) {
    if (!m_rcf_file.empty())
      return katm_back_annotate(facade, "routing", m_rcf_file.c_str(), m_write_rcf_for_vkm);
    if (!m_demotion_type.empty())
      return katm_back_annotate(facade, m_demotion_type.c_str(), "", m_write_rcf_for_vkm);
    return false;
  }
  write_hack_banner();
  if (m_demotion_type != "io" && m_demotion_type != "lc" && m_demotion_type != "routing") {
    post(MSG_KATM::E::INVALID_DEMOTION_TYPE(m_demotion_type));
    return false;
  }
  post(MSG_KATM::W::ONLY_PIN_DEVICE_BACK_ANNOTATION_IN_KHD());
  return true;
}
