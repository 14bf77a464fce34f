// The process's interpreter, package set-up, error texts and evaluation helpers.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "btcl/btcl.h"
#include "btcl/btcl_design.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_short_of_memory.h"
#include "msg/msg_system.h"

namespace {

Tcl_Interp* l_interp = nullptr;
bool l_finalized = false;

void note_finalized(ClientData) { l_finalized = true; }

// Tcl's state belongs to the thread that made the interpreter: when that thread
// ends, the interpreter goes and Tcl releases what it holds, unless Tcl's own exit
// already did.
struct THREAD_CLEANUP {
  ~THREAD_CLEANUP() {
    if (l_interp == nullptr || l_finalized) return;
    Tcl_DeleteInterp(std::exchange(l_interp, nullptr));
    Tcl_Finalize();
  }
};
thread_local THREAD_CLEANUP l_thread_cleanup;

struct PACKAGE_SETUP {
  bool open = false;
  bool import_into_global = false;
  std::string ns;
  std::vector<std::string> commands;
};
PACKAGE_SETUP& setup() {
  static PACKAGE_SETUP state;
  return state;
}

struct STATIC_PACKAGE {
  char const* package;
  char const* version;
  char const* prefix;
};
constexpr STATIC_PACKAGE l_static_packages[] = {
#define BTCL_STATIC_PACKAGE(package, version, prefix) {package, version, prefix},
#include "btcl/btcl_package_index.def"
};

// "package require" of a linked-in package loads it from the process itself.
void install_package_index(Tcl_Interp* interp) {
  for (auto const& p : l_static_packages) {
    std::string const load = std::string("load {} ") + p.prefix;
    if (btcl_tcl_eval_words(interp, {"package", "ifneeded", p.package, p.version, load}, true) !=
        TCL_OK)
      KINTERNAL_ERROR(std::string("Cannot index the Tcl package ") + p.package);
  }
}

// Tcl panics when it (or its threads' allocator) cannot allocate: that ends the run as any shortage of memory does;
// another panic ends the process as Tcl's own handler would.
void end_on_panic(char const* format, ...) {
  char text[512];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string_view const said = text;
  if (said.starts_with("unable to alloc") || said.starts_with("unable to realloc") ||
      said.starts_with("alloc: could not allocate"))
    msg_end_run_short_of_memory("the Tcl interpreter");
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  std::abort();
}

// Set when the library loads: the program's own static objects may call Tcl (registering
// its linked-in packages) before main, and a shortage there ends the run as any other.
[[maybe_unused]] bool const l_panic_set_at_load = (Tcl_SetPanicProc(&end_on_panic), true);

std::string executable_path() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace

Tcl_Interp* btcl_get_interpreter() { return l_interp; }

bool btcl_is_dynamically_loading() { return false; }

Tcl_Interp* btcl_initialize_interpreter() {
  if (l_interp != nullptr) return l_interp;
  Tcl_SetPanicProc(&end_on_panic);
  Tcl_FindExecutable(executable_path().c_str());
  btcl_register_design_package();
  Tcl_CreateExitHandler(&note_finalized, nullptr);
  Tcl_Interp* interp = Tcl_CreateInterp();
  // Without the Tcl library's scripts the core commands still work.
  if (Tcl_Init(interp) != TCL_OK && msg_debug_is_on("BTCL", 2))
    msg_local_vdebug_no_checking_impl("BTCL", "Tcl library not initialised: %s",
                                      Tcl_GetStringResult(interp));
  // Keeps script output in order with the messages, which are written at once.
  btcl_tcl_eval(interp, "fconfigure stdout -buffering line", true);
  Tcl_ResetResult(interp);
  l_interp = interp;
  (void)&l_thread_cleanup;
  install_package_index(interp);
  btcl_register_design_commands(interp);
  btcl_register_import_check(interp);
  return interp;
}

// ---------------------------------------------------------------------------
// Package set-up

int btcl_begin_package_setup(char const* package, char const* version, char const* required_package,
                             char const* required_version, bool import_into_global) {
  KASSERT(package != nullptr);
  auto& state = setup();
  if (state.open) KINTERNAL_ERROR(std::string("Set-up of Tcl package ") + state.ns + " not ended");
  state = PACKAGE_SETUP{true, import_into_global, package, {}};
  Tcl_Interp* interp = btcl_get_interpreter();
  if (interp == nullptr) return TCL_OK;
  if (required_package != nullptr &&
      Tcl_PkgRequire(interp, required_package, required_version, 0) == nullptr)
    return TCL_ERROR;
  if (Tcl_FindNamespace(interp, package, nullptr, 0) == nullptr &&
      Tcl_CreateNamespace(interp, package, nullptr, nullptr) == nullptr)
    return TCL_ERROR;
  return TCL_OK;
}

void btcl_register_callbacks(BTCL_CALLBACK const* callbacks) {
  auto& state = setup();
  if (!state.open) KINTERNAL_ERROR("Tcl commands registered outside a package set-up");
  Tcl_Interp* interp = btcl_get_interpreter();
  for (auto const* row = callbacks; row != nullptr && row->function != nullptr; ++row) {
    state.commands.emplace_back(row->name);
    if (interp != nullptr)
      Tcl_CreateCommand(interp, (state.ns + "::" + row->name).c_str(), row->function,
                        row->client_data, nullptr);
  }
}

void btcl_end_package_setup() {
  auto& state = setup();
  if (!state.open) KINTERNAL_ERROR("Tcl package set-up ended without a beginning");
  state.open = false;
  Tcl_Interp* interp = btcl_get_interpreter();
  if (interp == nullptr) return;
  Tcl_Namespace* ns = Tcl_FindNamespace(interp, state.ns.c_str(), nullptr, 0);
  if (ns == nullptr) return;
  for (auto const& name : state.commands) {
    Tcl_Export(interp, ns, name.c_str(), 0);
    if (state.import_into_global)
      Tcl_Import(interp, Tcl_GetGlobalNamespace(interp), (state.ns + "::" + name).c_str(), 1);
  }
}

// ---------------------------------------------------------------------------
// Texts and evaluation

void btcl_error_msg_impl(char const* format, ...) {
  va_list args;
  va_start(args, format);
  std::string const text = msg_vformat(format, args);
  va_end(args);

  Tcl_Interp* interp = btcl_get_interpreter();
  if (interp == nullptr) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  if (*Tcl_GetStringResult(interp) != '\0') Tcl_AppendResult(interp, "\n", nullptr);
  Tcl_AppendResult(interp, text.c_str(), nullptr);
}

std::string btcl_transform_string(char const* value) {
  std::string out;
  if (value == nullptr) return out;
  for (char const* c = value; *c; ++c) {
    if (*c == '\\' || *c == '"' || *c == '$' || *c == '[' || *c == ']') out += '\\';
    out += *c;
  }
  return out;
}

int btcl_tcl_eval(Tcl_Interp* interp, char const* script, bool global) {
  KASSERT(interp != nullptr);
  return Tcl_EvalEx(interp, script, -1, global ? TCL_EVAL_GLOBAL : 0);
}

int btcl_tcl_eval_words(Tcl_Interp* interp, std::vector<std::string_view> const& words,
                        bool global) {
  KASSERT(interp != nullptr);
  KASSERT(!words.empty());
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (auto const word : words) {
    Tcl_Obj* obj = Tcl_NewStringObj(word.data(), static_cast<int>(word.size()));
    Tcl_IncrRefCount(obj);
    objv.push_back(obj);
  }
  int const code = Tcl_EvalObjv(interp, static_cast<int>(objv.size()), objv.data(),
                                global ? TCL_EVAL_GLOBAL : 0);
  for (Tcl_Obj* obj : objv) Tcl_DecrRefCount(obj);
  return code;
}
