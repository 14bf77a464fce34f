#include "kexe/kexe_tcl.h"

#include <tcl.h>

#include <filesystem>

#include "btcl/btcl.h"
#include "gen/gen_util.h"
#include "kexe/kexe_framework_impl.h"
#include "msg/msg_post.h"

namespace {

std::vector<std::string>& args_list() {
  static std::vector<std::string> words;
  return words;
}

void set_script_argv(Tcl_Interp* interp, std::string const& script,
                     std::vector<std::string> const& args) {
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (auto const& word : args)
    Tcl_ListObjAppendElement(nullptr, list,
                             Tcl_NewStringObj(word.data(), static_cast<int>(word.size())));
  Tcl_SetVar2Ex(interp, "argv", nullptr, list, TCL_GLOBAL_ONLY);
  Tcl_SetVar2Ex(interp, "argc", nullptr, Tcl_NewIntObj(static_cast<int>(args.size())),
                TCL_GLOBAL_ONLY);
  Tcl_SetVar2Ex(interp, "argv0", nullptr, Tcl_NewStringObj(script.c_str(), -1), TCL_GLOBAL_ONLY);
}

void flush_tcl_output() {
  for (int const type : {TCL_STDOUT, TCL_STDERR})
    if (Tcl_Channel channel = Tcl_GetStdChannel(type)) Tcl_Flush(channel);
}

bool evaluate(std::string const& script, std::vector<std::string> const& args) {
  if (!std::filesystem::is_regular_file(script)) {
    msg_post_plain_error("Tcl script \"" + script + "\" does not exist");
    return false;
  }
  Tcl_Interp* interp = btcl_initialize_interpreter();
  set_script_argv(interp, script, args);
  int const code = Tcl_EvalFile(interp, script.c_str());
  flush_tcl_output();
  if (code == TCL_OK) return true;
  // The error with where it happened, as Tcl reports it.
  char const* info = Tcl_GetVar2(interp, "errorInfo", nullptr, TCL_GLOBAL_ONLY);
  msg_post_plain_error(info != nullptr && *info ? info : Tcl_GetStringResult(interp));
  Tcl_ResetResult(interp);
  return false;
}

int source_for_run(char const* path) {
  std::vector<std::string> words = args_list();
  if (std::string const& value = kexe_get_script_option_value(); !value.empty())
    words.push_back(value);
  bool const ok = evaluate(kexe_tcl_get_script_fullpath(path), words);
  if (KEXE_FRAMEWORK* framework = kexe_get_framework()) framework->set_script_result(ok);
  return ok ? 1 : 0;
}

int const l_runner_installed = (kexe_set_tcl_script_runner(&kexe_tcl_run_script), 0);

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

bool kexe_tcl_run_script(KEXE_FRAMEWORK*, std::string const& script,
                         std::vector<std::string> const& args) {
  return evaluate(script, args);
}
