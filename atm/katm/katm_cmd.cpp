#include "katm_cmd.h"


#include <filesystem>
#include <string_view>

#include "acf/acf_manager.h"
#include "hdb/acf_variables.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_source_file.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_design.h"
#include "khd/khd_design_file.h"
#include "brevant_fmt_sys.h"
#include "cfg/cfg.h"
#include "fio/fio_path.h"
#include "gen/gen_util.h"
#include "katm_msgs.h"
#include "khd/khd_root.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_short_of_memory.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("KATM");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr FSTR_EXECUTABLE_ENUM KATM_EXECUTABLE = FSTR_EXECUTABLE_ENUM(34);
constexpr FSTR_FLOW_ENUM UPDATE_MIF_FLOW = FSTR_FLOW_ENUM(73);
constexpr ACF_VARIABLE_TYPE_ENUM ROUTING_BACK_ANNOTATION_VARIABLE = ACF_VARIABLE_ROUTING_BACK_ANNOTATION_MODE;

KATM_FRAMEWORK& fw() { return *KATM_FRAMEWORK::instance(); }

bool is_on(char const* value) { return value && gen_stricmp(value, "on") == 0; }
bool is_off(char const* value) { return value && gen_stricmp(value, "off") == 0; }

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

bool KATM_FRAMEWORK::will_back_annotate() const {
  return !m_demotion_type.empty() ||
         (cfg_is_on("vantor_allow_all_back_annotation", false) && !m_rcf_file.empty());
}

bool KATM_FRAMEWORK::execute_vantor() {
  CMP_FACADE* facade = get_facade();
  if (will_back_annotate()) return execute_pin_backannotation_vantor(facade);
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

std::string KATM_FRAMEWORK::get_option_help(char const* option_name) const {
  if (std::string_view(option_name) != "back_annotate") return {};
  return "Demotion types: pin_device, lc, routing, io (all but pin_device need the INI\n"
         "switch vantor_allow_all_back_annotation). Without a type, an internal script\n"
         "back-annotates the pins.";
}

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
    refuse_command_line();
    return false;
  }
  if (!m_block_given && !m_block_refusal.empty()) {
    msg_post_plain_error(m_block_refusal);
    refuse_command_line();
    return false;
  }
  if (m_update_mif) setup_exe_info(UPDATE_MIF_FLOW);
  return true;
}

// ---------------------------------------------------------------------------
// Database initialisation

namespace {

using FAMILY_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_STRING>;
constexpr int SETTINGS_FILE_TYPE = 20;
constexpr DEV_PART_TRAIT_ENUM UNSELECTABLE_PART_TRAIT = DEV_PART_TRAIT_ENUM(16);

enum class SETTINGS_OPEN { ALREADY_OPEN, OPENED, FAILED };

// Opens the project's settings unless they are open. A project that cannot be
// opened (no project file, a malformed one, an unreadable settings file) is posted
// with the manager's reason, which names the file and the fault.
SETTINGS_OPEN open_settings_if_closed(ACF_MANAGER* acf_mgr, CMP_FACADE const* facade,
                                      std::string const& revision) {
  if (acf_mgr->is_project_open()) return SETTINGS_OPEN::ALREADY_OPEN;
  if (acf_mgr->open_project(facade->get_project_directory().get_directory(),
                            facade->get_project_name(), revision, false, true, true, true, true,
                            true))
    return SETTINGS_OPEN::OPENED;
  msg_post_plain_error("Can't open project " + facade->get_project() + ": " +
                       acf_mgr->get_last_error());
  return SETTINGS_OPEN::FAILED;
}

DEV_PART_ENUM known_part(std::string const& name) {
  return DEV_PART_MANAGER::get_part_enum_by_string(name);
}

// Sets the facade's and the entry's family and part from the compiled family option.
void apply_derived_family(CMP_FACADE* facade, CDB_CHIP_DB_ENTRY* entry,
                          HDB_NAMESPACE const* revision_namespace) {
  auto const* option = FAMILY_OPTION::get_single_option(revision_namespace, ACF_VARIABLE_FAMILY, true);
  if (option == nullptr) return;
  DEV_FAMILY_ENUM const family = DEV_FAMILY_MANAGER::get_family_enum_by_string(option->get_value());
  DEV_FAMILY_ENUM const base = DEV_FAMILY_MANAGER::get_base_family_enum(family);
  facade->set_family(family);
  entry->set_base_family_enum(base);
  entry->set_user_family_enum(family);
  DEV_PART_ENUM part = known_part(entry->get_device_name());
  if (part != DEV_PART_INVALID) {
    if (msg_debug_is_on(KMODULE_NAME, 2))
      msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf("Reseting Facade's part_enum to %s",
                                                    entry->get_device_name().c_str()).c_str());
  } else {
    part = DEV_PART_GENERIC;
  }
  facade->set_part(part);
  entry->set_part_enum(part);
}

struct DEVICE_CHOICE {
  std::string device;
  std::string family;
};

// The device and family settings of the revision, defaulting to the compiled ones.
DEVICE_CHOICE read_device_settings(ACF_MANAGER* acf_mgr, DEVICE_CHOICE choice) {
  if (!acf_mgr->is_project_open()) return choice;
  if (!acf_mgr->read_lock(true))
    KINTERNAL_ERROR("Could not obtain the ACF_MANAGER's read_lock.");
  ACF_MGR_INPUT_PARAMETERS parameters;
  parameters.set_variable_type(ACF_VARIABLE_DEVICE);
  if (char const* device = acf_mgr->get_value(parameters)) choice.device = device;
  parameters.set_variable_type(ACF_VARIABLE_FAMILY);
  if (char const* family = acf_mgr->get_value(parameters)) choice.family = family;
  acf_mgr->read_unlock();
  return choice;
}

// Whether the device setting is a part the user may compile for, or "AUTO".
bool device_setting_is_valid(std::string const& device) {
  DEV_PART_ENUM const part = known_part(device);
  if (part == DEV_PART_INVALID) return gen_stricmp(device.c_str(), "AUTO") == 0;
  return DEV_PART_MANAGER::device_is_installed(DEV_PART_MANAGER::get_device_of(part), part, "") &&
         !DEV_PART_MANAGER::test_part_trait_of(part, UNSELECTABLE_PART_TRAIT);
}

// The compiled design's file, for messages about what it holds.
std::string design_file_of(KHD_DESIGN* design, KHD_PARTITION_STATE const* state) {
  return khd_design_file_path(design->get_project_directory(), design->get_revision(),
                              state->get_snapshot());
}

// What the compiled design must name for its settings to be checked: its device
// and its compiled family. Answers false, with the fault posted, when it lacks one.
bool design_names_its_device(std::string const& design_file, CDB_CHIP_DB_ENTRY const* entry,
                             HDB_NAMESPACE const* revision_namespace) {
  if (entry->get_device_name().empty()) {
    msg_post_plain_error(design_file + ": the compiled design names no device");
    return false;
  }
  if (FAMILY_OPTION::get_single_option(revision_namespace, ACF_VARIABLE_FAMILY, true) == nullptr) {
    msg_post_plain_error(design_file + ": the compiled design holds no FAMILY assignment");
    return false;
  }
  return true;
}

// Whether the revision was never compiled: it has no snapshot list, or one naming no
// snapshot. A list that cannot be read (not a file, say) is a fault of its own.
bool lists_no_snapshot(KHD_DESIGN const& design) {
  std::string const list = khd_snapshot_list_path(design.get_project_directory(), design.get_revision());
  std::error_code ignored;
  if (!std::filesystem::exists(std::filesystem::symlink_status(list, ignored))) return true;
  std::vector<KHD_SNAPSHOT> snapshots;
  return khd_read_snapshot_list(list, snapshots, nullptr) && snapshots.empty();
}

// Loads the latest snapshot; answers false, with the reason posted, when it cannot.
bool load_latest_snapshot(KHD_DESIGN* design) {
  KHD_DATABASE_UTILS* utils = design->get_database_utils();
  if (utils->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(), KHD_LOAD_TYPE_FULL,
                         KHD_LOAD_SETTINGS{false, false, false, false}))
    return true;
  msg_end_run_if_any_shortage(utils->get_short_of_memory());
  if (lists_no_snapshot(*design))
    post(MSG_KATM::E::KSYN_NOT_RUN(design->get_revision()));
  else
    msg_post_plain_error(utils->get_last_error());
  return false;
}

}  // namespace

bool KATM_FRAMEWORK::initialize_databases_vantor() {
  if (!will_back_annotate() && !m_update_mif) return true;

  CMP_FACADE* facade = get_facade();
  ACF_MANAGER* acf_mgr = ACF_MANAGER::get_acf_manager();
  if (acf_mgr == nullptr) KINTERNAL_ERROR("acf_mgr");
  SETTINGS_OPEN const open = open_settings_if_closed(acf_mgr, facade, facade->get_revision_name());
  if (open == SETTINGS_OPEN::FAILED) return false;
  bool const opened = open == SETTINGS_OPEN::OPENED;

  static bool s_banner_written = false;
  if (!s_banner_written)
    katm_write_hack_banner(361, "korvane_cdb should open_project() once an for all", 386879);
  s_banner_written = true;

  m_design = KHD_ROOT::get()->get_design("");
  if (!load_latest_snapshot(m_design)) {
    if (opened) acf_mgr->end_open_project(true);
    return false;
  }
  KHD_PARTITION_STATE* top = m_design->get_top_partition()->get_current_state();
  facade->set_revision_namespace(top->get_namespace(), false);
  if (opened) acf_mgr->end_open_project(true);
  HDB_NAMESPACE* revision_namespace = facade->get_revision_namespace();

  CDB_CHIP_DB_ENTRY* entry = top->get_chip_entry();
  if (entry == nullptr) KINTERNAL_ERROR("chip_entry");
  apply_derived_family(facade, entry, revision_namespace);
  cga_init_for(DEV_FAMILY_ENUM(entry->get_user_family_enum()));

  entry = kcu_get_chip_entry(facade);
  if (entry == nullptr) KINTERNAL_ERROR("chip_entry != NULL");
  if (revision_namespace == nullptr) KINTERNAL_ERROR("cap_inst != NULL");
  if (!design_names_its_device(design_file_of(m_design, top), entry, revision_namespace))
    return false;

  std::string const compiled_device = entry->get_device_name();
  DEV_FAMILY_ENUM compiled_family = DEV_FAMILY_ENUM(entry->get_user_family_enum());
  auto const* family_opt =
      FAMILY_OPTION::get_single_option(revision_namespace, ACF_VARIABLE_FAMILY, true);
  if (family_opt == nullptr) KINTERNAL_ERROR("family_opt != 0");

  FIO_PATH settings_file;
  settings_file.change_directory(facade->get_project_directory().get_directory());
  settings_file.set_base_name(revision_namespace->get_name());
  settings_file.set_extension(
      std::string(HDB_SOURCE_FILE::get_first_extension(HDB_SOURCE_FILE_TYPE(SETTINGS_FILE_TYPE))));
  msg_vdebug_impl(2, "About to read %s :", settings_file.fullpath().c_str());

  acf_mgr = ACF_MANAGER::get_acf_manager();
  if (acf_mgr == nullptr) KINTERNAL_ERROR("acf_mgr != NULL");
  if (open_settings_if_closed(acf_mgr, facade, revision_namespace->get_name()) ==
      SETTINGS_OPEN::FAILED)
    return false;
  DEVICE_CHOICE const settings =
      read_device_settings(acf_mgr, {compiled_device, family_opt->get_value()});

  bool const family_supported = kcu_check_family_support(settings.family);
  DEV_FAMILY_ENUM settings_family = family_supported
                                        ? dstr_get_dev_family_enum_by_string(settings.family)
                                        : DEV_FAMILY_INVALID;
  DEV_PART_ENUM const compiled_part = known_part(compiled_device);
  DEV_PART_ENUM const settings_part = known_part(settings.device);
  if (compiled_part != DEV_PART_INVALID) compiled_family = DEV_PART_MANAGER::get_family_of(compiled_part);
  if (settings_part != DEV_PART_INVALID) settings_family = DEV_PART_MANAGER::get_family_of(settings_part);

  if (!family_supported) {
    post(MSG_KATM::E::RUN_KSYN_WITH_FAMILY(settings.family));
    return false;
  }
  if (!device_setting_is_valid(settings.device)) {
    post(MSG_KATM::E::PART_NOT_VALID(settings.device));
    return false;
  }
  if (settings_part != DEV_PART_INVALID && compiled_part != DEV_PART_INVALID &&
      settings_part != compiled_part) {
    msg_post_plain_error("The settings name device " + settings.device +
                         ", but the design was compiled for device " + compiled_device +
                         ": run Analysis and Synthesis and the Fitter for " + settings.device +
                         " first");
    return false;
  }
  if (compiled_family != settings_family) {
    post(MSG_KATM::E::RUN_KSYN_WITH_FAMILY(dstr_get_user_string(settings_family)));
    return false;
  }
  facade->set_family(settings_family);
  entry->set_base_family_enum(DEV_FAMILY_MANAGER::get_base_family_enum(settings_family));
  entry->set_user_family_enum(settings_family);
  return true;
}

void katm_write_hack_banner(int line, char const* description, int tracking_case) {
  if (!msg_vdebug_is_enabled(2)) return;
  for (std::string const& text :
       {std::string("****** HACK WARNING ******"),
        BREVANT::fmt_format_checked("\t{}({}) contains a hack by {} and is tracked by case {}",
                                    "katm_cmd", line, "the database team", tracking_case),
        BREVANT::fmt_format_checked("\tDescription: {}.", description),
        std::string("**** END HACK WARNING ****")})
    msg_local_vdebug_no_checking_impl(KMODULE_NAME, "%s", text.c_str());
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

bool katm_process_bypass_project_open_failure_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  ACF_MANAGER* acf_mgr = ACF_MANAGER::get_acf_manager();
  if (acf_mgr == nullptr) KINTERNAL_ERROR("acf_mgr != NULL");
  acf_mgr->set_bypass_project_open_failure_status(true);
  return true;
}

// ---------------------------------------------------------------------------
// Settings

std::string katm_get_acf_value(ACF_VARIABLE_TYPE_ENUM variable) {
  std::string result;
  ACF_MANAGER* acf_mgr = ACF_MANAGER::get_acf_manager();
  if (acf_mgr == nullptr) KINTERNAL_ERROR("acf_mgr != 0");
  bool const took_lock = !acf_mgr->is_read_locked() && !acf_mgr->is_write_locked();
  if (took_lock) acf_mgr->read_lock(true);
  if (!acf_mgr->is_read_locked() && !acf_mgr->is_write_locked())
    KINTERNAL_ERROR("Could not obtain the ACF_MANAGER's read_lock.");
  ACF_MGR_INPUT_PARAMETERS parameters;
  parameters.set_variable_type(variable);
  if (char const* value = acf_mgr->get_value(parameters)) result = value;
  if (took_lock) acf_mgr->read_unlock();
  return result;
}

// ---------------------------------------------------------------------------
// Option table and entry

KEXE_OPTION_DEFINITION const katm_option_def[] = {
#define KATM_OPTION(name, alias, arg_text, kind, hidden, handler, help_id, script, path) \
  {ACF_VARIABLE_NONE, name, alias, nullptr, arg_text, kind, hidden, handler, help_id,     \
   "katm.options.hlp", {script, script}, path, nullptr},
#include "katm_options.def"
    {},
};

int katm_main(int argc, char** argv) {
  KEXE_OPTION_DEFINITION const* tables[] = {kexe_get_tcl_options(), kexe_get_common_options(),
                                            kcu_get_common_options(), katm_option_def, nullptr};
  return kexe_standard_main(KATM_FRAMEWORK::instance(), tables, argc, argv);
}
