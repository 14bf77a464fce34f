// Stages and handlers whose full behaviour arrives with the database,
// back-annotation and script hand-off work; until then they refuse the request.
#include "katm_cmd.h"
#include "katm_msgs.h"
#include "msg_helpers_sys.h"

namespace {
bool refuse() {
  msg_post(MSG_KATM::W::INCOMPATIBLE_WITH_KHD(), nullptr);
  return false;
}
bool hand_off() {
  KATM_FRAMEWORK::instance()->m_script_handoff = true;
  return refuse();
}
}  // namespace

std::string katm_get_acf_value(ACF_VARIABLE_TYPE_ENUM) { return {}; }

bool katm_process_back_annotate_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  if (value && *value) {
    KATM_FRAMEWORK::instance()->m_demotion_type = value;
    return true;
  }
  return hand_off();
}
bool katm_process_bypass_project_open_failure_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  return true;
}
bool katm_process_convert_partition_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }
bool katm_process_export_design_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }
bool katm_process_export_block_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }
bool katm_process_export_pr_static_block_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }
bool katm_process_extract_metadata_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }
bool katm_process_import_design_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }
bool katm_process_import_block_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }
bool katm_process_name_obfuscation_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return hand_off(); }

bool KATM_FRAMEWORK::initialize_databases_vantor() {
  if (m_demotion_type.empty() && !m_update_mif) return true;
  return refuse();
}
bool KATM_FRAMEWORK::execute_pin_backannotation_vantor(CMP_FACADE*) { return refuse(); }
bool KATM_FRAMEWORK::execute_update_mif_vantor() { return refuse(); }
