// Options that hand the whole run to one of the suite's internal Tcl scripts. The
// framework sources the script once every option's handler has added its words, so
// the words of several options (--export_block=B --name_obfuscation) reach it together.
#include "fio/fio_path.h"
#include "gen/gen_util.h"
#include "katm_cmd.h"
#include "katm_msgs.h"
#include "kexe/kexe_framework_impl.h"
#include "kexe/kexe_tcl.h"
#include "msg_helpers_sys.h"

namespace {

constexpr int TCL_EXTENSION = 56;

KATM_FRAMEWORK& fw() { return *KATM_FRAMEWORK::instance(); }

std::string script_path(std::string const& directory, char const* base_name) {
  FIO_PATH path;
  path.change_directory(directory);
  path.set_base_name(base_name);
  path.set_extension(TCL_EXTENSION, -1);
  return path.fullpath();
}

std::string internal_script(char const* base_name) {
  return script_path(gen_get_tcl_internal_fullpath(), base_name);
}

// "--project", the project, then "-c" and the revision when one was given.
void add_project_words() {
  kexe_tcl_add_to_args_list("--project");
  kexe_tcl_add_to_args_list(fw().get_project());
  std::string const revision = fw().get_cap();
  if (!revision.empty()) {
    kexe_tcl_add_to_args_list("-c");
    kexe_tcl_add_to_args_list(revision.c_str());
  }
}

bool source_bypassing(std::string const& path) {
  return kexe_tcl_source_tcl_script_bypass_incompatible_args_check(path.c_str()) != 0;
}

// Hand-offs that need a project check it before their script runs, as the
// argument check would after it.
bool project_given() {
  if (*fw().get_project() != '\0') return true;
  msg_post(MSG_KATM::E::PROJECT_NAME_REQUIRED(), nullptr);
  fw().refuse_command_line();
  return false;
}

// Records whether the running option names its block. One that cannot (an export
// variant) or whose value was left out is refused by the argument check, with the
// option that names it, unless another option of the run names the block.
void note_block(std::string const& naming_option) {
  KATM_FRAMEWORK& framework = fw();
  if (!kexe_get_script_option_value().empty()) {
    framework.m_block_given = true;
    return;
  }
  if (framework.m_block_refusal.empty())
    framework.m_block_refusal = kexe_get_option_word() + " needs a block: " + naming_option + "=B";
}

// A member that needs the project: sets the hand-off flag and the project words.
bool project_script(char const* base_name, bool block) {
  if (!project_given()) return false;
  std::string const path = internal_script(base_name);
  fw().m_script_handoff = true;
  add_project_words();
  if (block) kexe_tcl_add_to_args_list("--block_name");
  return source_bypassing(path);
}

}  // namespace

bool katm_process_export_design_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  return project_script("katm_export_design", false);
}
bool katm_process_import_design_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  fw().m_handoff_option = "import_design";
  return project_script("katm_import_design", false);
}
bool katm_process_export_block_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  note_block(kexe_get_option_word());
  return project_script("katm_export_block", true);
}
bool katm_process_import_block_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  note_block(kexe_get_option_word());
  return project_script("katm_import_block", true);
}

// The conversion script works on a project, so one must be given here too, though
// this hand-off leaves the argument check's project requirement alone.
bool katm_process_convert_partition_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  if (!project_given()) return false;
  std::string const path = internal_script("katm_convert_partition");
  kexe_tcl_add_to_args_list("--project");
  kexe_tcl_add_to_args_list(fw().get_project());
  std::string const revision = fw().get_cap();
  if (!revision.empty()) {
    kexe_tcl_add_to_args_list("-c");
    kexe_tcl_add_to_args_list(revision.c_str());
  }
  return source_bypassing(path);
}

bool katm_process_extract_metadata_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  return source_bypassing(internal_script("katm_extract_metadata"));
}

bool katm_process_name_obfuscation_option(ACF_VARIABLE_TYPE_ENUM variable, char const* value) {
  msg_vdebug_impl(2, "Turn on NAME OBFUSCATION mode.");
  kexe_tcl_add_to_args_list("--name_obfuscation");
  note_block("--export_block");
  return katm_process_export_block_option(variable, value);
}

bool katm_process_export_pr_static_block_option(ACF_VARIABLE_TYPE_ENUM variable,
                                                char const* value) {
  msg_vdebug_impl(2, "Exporting PR block.");
  kexe_tcl_add_to_args_list("--exclude_pr_subblocks");
  note_block("--export_block");
  return katm_process_export_block_option(variable, value);
}

bool katm_process_back_annotate_option(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  if (value != nullptr && gen_stricmp(value, "") != 0) {
    fw().m_demotion_type = value;
    return true;
  }
  if (!project_given()) return false;
  std::string const path = internal_script("katm_back_annotate");
  fw().m_script_handoff = true;
  fw().m_handoff_option = "back_annotate";
  add_project_words();
  kcu_do_set_up_kmsg_for_tcl_mode(&fw());
  return source_bypassing(path);
}

bool katm_tcl_process_pmaff_option(ACF_VARIABLE_TYPE_ENUM, char const*) {
  std::string const path =
      script_path(gen_get_tcl_apps_fullpath() + "/pmaff", "pmadirect_ff_placer");
  return kexe_tcl_source_tcl_script(path.c_str()) != 0;
}
