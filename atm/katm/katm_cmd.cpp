#include "katm_cmd.h"

#include <strings.h>

#include "brevant_fmt_sys.h"
#include "cfg/cfg.h"
#include "katm_msgs.h"
#include "khd/khd_root.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("KATM");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr FSTR_EXECUTABLE_ENUM KATM_EXECUTABLE = FSTR_EXECUTABLE_ENUM(34);
constexpr FSTR_FLOW_ENUM UPDATE_MIF_FLOW = FSTR_FLOW_ENUM(73);
constexpr ACF_VARIABLE_TYPE_ENUM ROUTING_BACK_ANNOTATION_VARIABLE = ACF_VARIABLE_TYPE_ENUM(1023);

KATM_FRAMEWORK& fw() { return *KATM_FRAMEWORK::instance(); }

bool is_on(char const* value) { return value && strcasecmp(value, "on") == 0; }
bool is_off(char const* value) { return value && strcasecmp(value, "off") == 0; }

void post(MSG_POST* msg) { msg_post(msg, nullptr); }

}  // namespace

// ---------------------------------------------------------------------------
// Framework object

KATM_FRAMEWORK::KATM_FRAMEWORK() : KCU_FRAMEWORK(KATM_EXECUTABLE, false) {}

KATM_FRAMEWORK::~KATM_FRAMEWORK() = default;

KATM_FRAMEWORK* KATM_FRAMEWORK::instance() {
  static KATM_FRAMEWORK framework;
  return &framework;
}

bool KATM_FRAMEWORK::cmdline_has_options() const {
  int blanks = 0;
  for (char const* c = kexe_get_command_line(); *c; ++c)
    if (*c == ' ' && ++blanks >= 2) return true;
  return false;
}

bool KATM_FRAMEWORK::create_facade() {
  if (!KCU_FRAMEWORK::create_facade()) return false;
  CMP_FACADE* facade = get_facade();
  if (facade == nullptr) KINTERNAL_ERROR("facade != NULL");
  return KHD_ROOT::get()->set_facade(facade);
}

bool KATM_FRAMEWORK::initialize_databases() {
  CMP_FACADE* facade = get_facade();
  if (facade == nullptr) KINTERNAL_ERROR("facade != NULL");
  if (!KHD_ROOT::get()->set_facade(facade)) return false;
  return initialize_databases_vantor();
}

bool KATM_FRAMEWORK::execute() { return execute_vantor(); }

bool KATM_FRAMEWORK::execute_vantor() {
  CMP_FACADE* facade = get_facade();
  if (!m_demotion_type.empty()) return execute_pin_backannotation_vantor(facade);
  if (cfg_is_on("vantor_allow_all_back_annotation", false) && !m_rcf_file.empty())
    return execute_pin_backannotation_vantor(facade);
  if (m_update_mif) return execute_update_mif_vantor();
  MSG_W* warning = MSG_KATM::W::INCOMPATIBLE_WITH_KHD();
  warning->set_report(nullptr);
  warning->post();
  delete warning;
  return true;
}

bool KATM_FRAMEWORK::write_reports(bool, char const*) { return true; }
bool KATM_FRAMEWORK::write_databases(bool) { return true; }
bool KATM_FRAMEWORK::release_databases() { return true; }

bool KATM_FRAMEWORK::post_check_arguments() {
  std::string const project = get_project();
  if (!project.empty() && !cmdline_has_options()) {
    post(MSG_KATM::E::NO_OPTION_SPECIFIED());
    return false;
  }
  if (!project.empty()) {
    if (kcu_get_design_name(project.c_str()).empty()) {
      post(MSG_KATM::E::INVALID_PROJECT_NAME(project));
      return false;
    }
    std::string const revision = get_cap();
    if (!revision.empty() && kcu_get_design_name(revision.c_str()).empty()) {
      post(MSG_KATM::E::INVALID_FOCUS_ENTITY_NAME(revision));
      return false;
    }
  } else if (!is_tcl_mode() || m_script_handoff) {
    post(MSG_KATM::E::PROJECT_NAME_REQUIRED());
    return false;
  }
  if (m_update_mif) setup_exe_info(UPDATE_MIF_FLOW);
  return true;
}

// ---------------------------------------------------------------------------
// Option handlers

bool katm_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_compare = value;
  return true;
}
bool katm_simple_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_simple_compare = is_on(value);
  return true;
}
bool katm_strict_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_strict_compare = is_on(value);
  return true;
}
bool katm_process_post_map_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_post_map = is_on(value);
  return true;
}
bool katm_fast_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_fast_compare = is_on(value);
  return true;
}
bool katm_netlist_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_netlist_compare = value;
  return true;
}
bool katm_process_netlist_type_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_netlist_type = value;
  return true;
}
bool katm_process_write_equation_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_write_equation_file = true;
  if (value != nullptr) fw().m_equation_file = value;
  return true;
}
bool katm_process_write_rcf_for_vkm_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_write_rcf_for_vkm = is_on(value);
  return true;
}
bool katm_process_acf_option(ACF_VARIABLE_TYPE_ENUM variable, char const* value) {
  fw().add_assignment(variable, value);
  return true;
}

bool katm_process_partition_source_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  auto& framework = fw();
  if (framework.m_partition_sources == nullptr)
    framework.m_partition_sources = new std::map<std::string, std::string>;
  std::string const text = value ? value : "";
  auto const eq = text.find('=');
  if (text.empty() || eq == std::string::npos) {
    msg_vdebug_impl(2, "Bad argument A: %s", text.c_str());
    return false;
  }
  std::string const name = text.substr(0, eq);
  std::string const source = text.substr(eq + 1);
  if (source.find('=') != std::string::npos) {
    msg_vdebug_impl(2, "Bad argument B: %s", text.c_str());
    return false;
  }
  msg_vdebug_impl(2, "Using one-time partition source: %s = %s", name.c_str(), source.c_str());
  framework.m_partition_sources->emplace(name, source);
  return true;
}

bool katm_fit_to_asm_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_compare_fit_to_asm = is_on(value);
  return true;
}
bool katm_process_modular_output_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  if (is_on(value)) fw().m_modular_output = true;
  return true;
}
bool katm_process_rcf_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_rcf_file = value;
  katm_process_acf_option(ROUTING_BACK_ANNOTATION_VARIABLE, "NORMAL");
  return true;
}
bool katm_process_rcf_for_kic_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_rcf_for_kic_file = value;
  return true;
}
bool katm_process_read_assignment_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  if (is_off(value)) fw().m_read_settings_files = false;
  return true;
}
bool katm_process_split_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  if (is_on(value)) fw().m_split_demo = true;
  return true;
}
bool katm_process_update_mif_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  fw().m_update_mif = true;
  return true;
}
bool katm_process_write_atom_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_atom_file = value;
  return true;
}
bool katm_process_write_hdbx_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_hdbx_file = value;
  return true;
}
bool katm_process_write_placement_constraint_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_write_placement_constraint = is_on(value);
  return true;
}
bool katm_process_write_routing_constraint_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_write_routing_constraint = is_on(value);
  return true;
}
bool katm_process_write_assignment_option(ACF_VARIABLE_TYPE_ENUM, char const*) { return true; }
bool katm_process_write_verilog_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  fw().m_verilog_file = value;
  return true;
}

// ---------------------------------------------------------------------------
// Option table and entry

KEXE_OPTION_DEFINITION const katm_option_def[] = {
#define KATM_OPTION(name, alias, arg_text, kind, hidden, handler, help_id, script, path) \
  {ACF_VARIABLE_NONE, name, alias, nullptr, arg_text, kind, hidden, handler, help_id,     \
   "katm.options.hlp", {script, script}, path, nullptr},
#include "katm_options.def"
#undef KATM_OPTION
    {},
};

int katm_main(int argc, char** argv) {
  KEXE_OPTION_DEFINITION const* tables[] = {kexe_get_tcl_options(), kexe_get_common_options(),
                                            kcu_get_common_options(), katm_option_def, nullptr};
  return kexe_standard_main(KATM_FRAMEWORK::instance(), tables, argc, argv);
}
