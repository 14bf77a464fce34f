// The Tcl glue's script runner for the executable framework: a script runs in the
// process's interpreter with argv set to its arguments.
#include <tcl.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "btcl/btcl.h"
#include "kcu/kcu_framework.h"
#include "kexe/kexe_framework.h"
#include "msg/msg_post.h"
#include "msg/msg_short_of_memory.h"
#include "msg/msg_system.h"

namespace {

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

// The project and revision the command line names (empty when it names none), as
// ::korvane::project and ::korvane::revision: scripts that get no project among
// their words, such as the metadata script, read them there.
void set_command_line_project(Tcl_Interp* interp, KEXE_FRAMEWORK const* framework) {
  if (Tcl_FindNamespace(interp, "::korvane", nullptr, 0) == nullptr &&
      Tcl_CreateNamespace(interp, "::korvane", nullptr, nullptr) == nullptr)
    return;
  auto const* kcu = dynamic_cast<KCU_FRAMEWORK const*>(framework);
  std::string const project = framework ? framework->get_project() : "";
  std::string const revision = kcu ? kcu->get_cap() : "";
  Tcl_SetVar2Ex(interp, "::korvane::project", nullptr, Tcl_NewStringObj(project.c_str(), -1), TCL_GLOBAL_ONLY);
  Tcl_SetVar2Ex(interp, "::korvane::revision", nullptr, Tcl_NewStringObj(revision.c_str(), -1), TCL_GLOBAL_ONLY);
}

void flush_tcl_output() {
  for (int const type : {TCL_STDOUT, TCL_STDERR})
    if (Tcl_Channel channel = Tcl_GetStdChannel(type)) Tcl_Flush(channel);
}

// The posted message is an error already: the "ERROR: " that starts a line of a
// command's error result is not repeated.
std::string without_error_prefixes(std::string_view text) {
  constexpr std::string_view PREFIX = "ERROR: ";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::string_view line = text.substr(0, std::min(text.find('\n'), text.size() - 1) + 1);
    text.remove_prefix(line.size());
    if (line.starts_with(PREFIX)) line.remove_prefix(PREFIX.size());
    out.append(line);
  }
  return out;
}

bool refused_for_read_only_settings(Tcl_Interp* interp) {
  char const* code = Tcl_GetVar2(interp, "errorCode", nullptr, TCL_GLOBAL_ONLY);
  return code != nullptr && std::string_view(code) == "KORVANE SETTINGS_READ_ONLY";
}

// Tcl's own allocations fail by panicking; its regular expressions' give an error instead.
bool failed_short_of_memory(Tcl_Interp* interp) {
  char const* code = Tcl_GetVar2(interp, "errorCode", nullptr, TCL_GLOBAL_ONLY);
  return code != nullptr && std::string_view(code).starts_with("REGEXP REG_ESPACE");
}

bool run_script(KEXE_FRAMEWORK* framework, std::string const& script, std::vector<std::string> const& args) {
  if (!std::filesystem::is_regular_file(script)) {
    msg_post_plain_error("Tcl script \"" + script + "\" does not exist");
    return false;
  }
  Tcl_Interp* interp = btcl_initialize_interpreter();
  set_script_argv(interp, script, args);
  set_command_line_project(interp, framework);
  int code = TCL_ERROR;
  try {
    code = Tcl_EvalFile(interp, script.c_str());
  } catch (...) {
    // A shortage out of a command through Tcl's frames: the interpreter is left as it
    // was torn and never deleted (which would end the process in Tcl's panic).
    flush_tcl_output();
    msg_end_run_if_short_of_memory("the Tcl script " + script);
    throw;
  }
  flush_tcl_output();
  if (code == TCL_OK) return true;
  if (failed_short_of_memory(interp)) msg_end_run_short_of_memory("the Tcl script " + script);
  // The user sees the error's message; where in the suite's scripts it happened is
  // for the debug channel.
  char const* info = Tcl_GetVar2(interp, "errorInfo", nullptr, TCL_GLOBAL_ONLY);
  if (info != nullptr && *info && msg_debug_is_on("BTCL", 2))
    msg_local_vdebug_no_checking_impl("BTCL", "Tcl script %s failed:\n%s", script.c_str(), info);
  if (!(refused_for_read_only_settings(interp) && framework && framework->post_read_only_settings_refusal()))
    msg_post_plain_error(without_error_prefixes(Tcl_GetStringResult(interp)));
  Tcl_ResetResult(interp);
  return false;
}

int const l_runner_installed = (kexe_set_tcl_script_runner(&run_script), 0);

}  // namespace
