/*
 * Hands a run over to a Tcl script, at once or after the command line's options have been handled.
 * Both sourcing calls resolve the path and end in source_for_run(), which runs the script or,
 * while hand-offs are deferred, records it as pending. A deferring caller switches deferral on,
 * handles the options, switches it off, then asks whether a hand-off is pending and runs it. The
 * word list is shared by both ways and lives until it is cleared.
 */
#include "kexe/kexe_tcl.h"

#include <filesystem>
#include <utility>

#include "gen/gen_util.h"
#include "kexe/kexe_framework_impl.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"

namespace {

// Built at the first call, so words can be added even while other static objects are still being
// initialised.
std::vector<std::string>& args_list() {
  static std::vector<std::string> words;
  return words;
}

bool l_deferring = false;
std::string l_pending_handoff;

bool run_now(std::string const& script, std::vector<std::string> const& words) {
  KEXE_FRAMEWORK* framework = kexe_get_framework();
  bool const ok = kexe_tcl_run_script(framework, script, words);
  // The outcome is kept in the framework as well as returned; without a framework only the return
  // value carries it.
  if (framework) framework->set_script_result(ok);
  return ok;
}

std::string file_name(std::string const& path) {
  return std::filesystem::path(path).filename().string();
}

// While the options' handlers run, a hand-off only records its script (and the
// option's value among the words): a later option may still add words, and the
// script must see all of them before it writes anything.
// A run handed to a script is a Tcl run, as one of "-t" is.
bool defer(std::string const& script) {
  KEXE_FRAMEWORK* framework = kexe_get_framework();
  // The same script named twice is accepted, and each mention still adds its option value. A
  // different one is refused and the first stays recorded.
  if (!l_pending_handoff.empty() && l_pending_handoff != script) {
    msg_post_plain_error("The options hand the run to two scripts, " + file_name(l_pending_handoff) +
                         " and " + file_name(script) + ": give one action per run");
    if (framework) framework->refuse_command_line();
    return false;
  }
  if (framework) framework->set_tcl_mode(true);
  l_pending_handoff = script;
  if (std::string const& value = kexe_get_script_option_value(); !value.empty())
    args_list().push_back(value);
  return true;
}

int source_for_run(char const* path) {
  std::string const script = kexe_tcl_get_script_fullpath(path);
  if (l_deferring) return defer(script) ? 1 : 0;
  std::vector<std::string> words = args_list();
  // The value joins a copy here, so a later run does not inherit it; defer() adds it to the shared
  // list instead.
  if (std::string const& value = kexe_get_script_option_value(); !value.empty())
    words.push_back(value);
  return run_now(script, words) ? 1 : 0;
}

}  // namespace

void kexe_tcl_add_to_args_list(char const* word) {
  args_list().emplace_back(word != nullptr ? word : "");
}
std::vector<std::string> const& kexe_tcl_get_args_list() { return args_list(); }
void kexe_tcl_clear_args_list() { args_list().clear(); }

std::string kexe_tcl_get_script_fullpath(char const* path) {
  std::string const script = path != nullptr ? path : "";
  // An absolute path is kept as it is; "a/b.tcl" becomes the install prefix followed by
  // "/share/korvane/a/b.tcl".
  if (script.starts_with('/')) return script;
  return gen_get_install_prefix() + "/share/korvane/" + script;
}

int kexe_tcl_source_tcl_script(char const* path) {
  KEXE_FRAMEWORK* framework = kexe_get_framework();
  std::string const project = framework != nullptr ? framework->get_project() : "";
  if (!project.empty()) {
    msg_post_plain_error("The Tcl script \"" + kexe_tcl_get_script_fullpath(path) +
               "\" does not take the project \"" + project + "\" given on the command line");
    // A non-empty project can only have come from a framework, so the pointer needs no test here.
    framework->set_script_result(false);
    return 0;
  }
  return source_for_run(path);
}

int kexe_tcl_source_tcl_script_bypass_incompatible_args_check(char const* path) {
  return source_for_run(path);
}

void kexe_tcl_defer_handoffs(bool defer) {
  l_deferring = defer;
  // Only the start of deferral clears the hand-off; ending it keeps the recorded script for
  // kexe_tcl_run_pending_handoff().
  if (defer) l_pending_handoff.clear();
}
bool kexe_tcl_has_pending_handoff() { return !l_pending_handoff.empty(); }
bool kexe_tcl_run_pending_handoff() {
  // Emptied before the run, so the script itself sees no pending hand-off. Call this only when one
  // is pending, or an empty script name is run.
  std::string const script = std::exchange(l_pending_handoff, std::string());
  return run_now(script, args_list());
}

bool kexe_tcl_run_script(KEXE_FRAMEWORK* framework, std::string const& script,
                         std::vector<std::string> const& args) {
  KEXE_TCL_SCRIPT_RUNNER const runner = kexe_get_tcl_script_runner();
  KASSERT(runner != nullptr);
  return runner(framework, script, args);
}
