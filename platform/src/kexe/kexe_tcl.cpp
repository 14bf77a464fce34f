#include "kexe/kexe_tcl.h"

#include "gen/gen_util.h"
#include "kexe/kexe_framework_impl.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"

namespace {

std::vector<std::string>& args_list() {
  static std::vector<std::string> words;
  return words;
}

int source_for_run(char const* path) {
  std::vector<std::string> words = args_list();
  if (std::string const& value = kexe_get_script_option_value(); !value.empty())
    words.push_back(value);
  KEXE_FRAMEWORK* framework = kexe_get_framework();
  bool const ok = kexe_tcl_run_script(framework, kexe_tcl_get_script_fullpath(path), words);
  if (framework) framework->set_script_result(ok);
  return ok ? 1 : 0;
}

}  // namespace

void kexe_tcl_add_to_args_list(char const* word) {
  args_list().emplace_back(word != nullptr ? word : "");
}
std::vector<std::string> const& kexe_tcl_get_args_list() { return args_list(); }
void kexe_tcl_clear_args_list() { args_list().clear(); }

std::string kexe_tcl_get_script_fullpath(char const* path) {
  std::string const script = path != nullptr ? path : "";
  if (script.starts_with('/')) return script;
  return gen_get_install_prefix() + "/share/korvane/" + script;
}

int kexe_tcl_source_tcl_script(char const* path) {
  KEXE_FRAMEWORK* framework = kexe_get_framework();
  std::string const project = framework != nullptr ? framework->get_project() : "";
  if (!project.empty()) {
    msg_post_plain_error("The Tcl script \"" + kexe_tcl_get_script_fullpath(path) +
               "\" does not take the project \"" + project + "\" given on the command line");
    framework->set_script_result(false);
    return 0;
  }
  return source_for_run(path);
}

int kexe_tcl_source_tcl_script_bypass_incompatible_args_check(char const* path) {
  return source_for_run(path);
}

bool kexe_tcl_run_script(KEXE_FRAMEWORK* framework, std::string const& script,
                         std::vector<std::string> const& args) {
  KEXE_TCL_SCRIPT_RUNNER const runner = kexe_get_tcl_script_runner();
  KASSERT(runner != nullptr);
  return runner(framework, script, args);
}
