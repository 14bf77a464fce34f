// The Tcl package ::korvane::design 1.0: the design jobs of the internal scripts as
// commands. The glue's interpreter knows it as the static package "Kdesign", which
// a script loads with "load {} Kdesign".
//
//   export_design   -project P ?-revision R? ?-file F?                  answers the file
//   import_design   -project P ?-revision R? ?-file F?                  answers the file
//   export_block    -project P ?-revision R? -block B ?-file F?
//                   ?-exclude_subblocks? ?-obfuscate_names?              answers the file
//   import_block    -project P ?-revision R? -block B ?-file F?          answers the file
//   convert_design  -project P ?-revision R?        answers 1 when it was converted, else 0
//   design_metadata -project P ?-revision R?        answers a dictionary of facts
//   back_annotate_pins -project P ?-revision R?     answers the pins left out
//   place_registers -project P ?-revision R?        answers how many were placed
//   post_info text                                  posts the text as an info message
//   post_warning text                               posts the text as a warning
//
// The import flow's check is a global command of every interpreter of the glue:
//   _internal_check_netlist_for_import_database_internal_ revision project
#include <tcl.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "btcl/btcl.h"
#include "btcl/btcl_design.h"
#include "msg/msg_post.h"
#include "xfer/xfer_design_transfer.h"

namespace {

constexpr char const* PACKAGE = "::korvane::design";
constexpr char const* VERSION = "1.0";

struct OPTION {
  char const* name;
  bool takes_value;
};

// "-name value" and "-switch" words after the command's name.
class ARGS {
 public:
  bool parse(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], std::initializer_list<OPTION> options) {
    for (int i = 1; i < objc; ++i) {
      std::string_view const word = Tcl_GetString(objv[i]);
      OPTION const* option = find(options, word);
      if (option == nullptr) return refuse(interp, objv[0], "unknown option \"" + std::string(word) + "\"", options);
      if (option->takes_value && i + 1 == objc)
        return refuse(interp, objv[0], "option \"" + std::string(word) + "\" needs a value", options);
      m_given.emplace_back(option->name, option->takes_value ? Tcl_GetString(objv[++i]) : "");
    }
    return true;
  }
  std::string value(std::string_view name) const {
    for (auto const& [given, value] : m_given)
      if (given == name) return value;
    return {};
  }
  bool has(std::string_view name) const {
    for (auto const& given : m_given)
      if (given.first == name) return true;
    return false;
  }

 private:
  static OPTION const* find(std::initializer_list<OPTION> options, std::string_view word) {
    if (!word.starts_with('-')) return nullptr;
    for (OPTION const& option : options)
      if (word.substr(1) == option.name) return &option;
    return nullptr;
  }
  static bool refuse(Tcl_Interp* interp, Tcl_Obj* command, std::string reason, std::initializer_list<OPTION> options) {
    reason += "; usage: " + std::string(Tcl_GetString(command));
    for (OPTION const& option : options) reason += std::string(" ?-") + option.name + (option.takes_value ? " value?" : "?");
    Tcl_SetObjResult(interp, Tcl_NewStringObj(reason.c_str(), -1));
    return false;
  }

  std::vector<std::pair<std::string, std::string>> m_given;
};

constexpr OPTION PROJECT{"project", true};
constexpr OPTION REVISION{"revision", true};
constexpr OPTION FILE_OPTION{"file", true};
constexpr OPTION BLOCK{"block", true};

int failed(Tcl_Interp* interp, std::string const& error) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj(error.c_str(), -1));
  return TCL_ERROR;
}

// A refusal for read-only settings carries the error code {KORVANE SETTINGS_READ_ONLY},
// so that the program running the script can post its own message for it.
int failed_saving(Tcl_Interp* interp, std::string const& error, bool read_only) {
  failed(interp, error);
  if (read_only) Tcl_SetErrorCode(interp, "KORVANE", "SETTINGS_READ_ONLY", nullptr);
  return TCL_ERROR;
}

int answer(Tcl_Interp* interp, std::string const& text) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
  return TCL_OK;
}

int answer(Tcl_Interp* interp, long number) {
  Tcl_SetObjResult(interp, Tcl_NewLongObj(number));
  return TCL_OK;
}

using FILE_JOB = bool (*)(std::string const&, std::string const&, std::string&, std::string*);

int run_file_job(FILE_JOB job, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv, {PROJECT, REVISION, FILE_OPTION})) return TCL_ERROR;
  std::string file = args.value("file"), error;
  if (!job(args.value("project"), args.value("revision"), file, &error)) return failed(interp, error);
  return answer(interp, file);
}

int export_design(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  return run_file_job(&xfer_export_design, interp, objc, objv);
}

int import_design(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv, {PROJECT, REVISION, FILE_OPTION})) return TCL_ERROR;
  std::string file = args.value("file"), error;
  bool read_only = false;
  if (xfer_import_design(args.value("project"), args.value("revision"), file, &error, &read_only))
    return answer(interp, file);
  return failed_saving(interp, error, read_only);
}

int export_block(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv,
                  {PROJECT, REVISION, BLOCK, FILE_OPTION, {"exclude_subblocks", false}, {"obfuscate_names", false}}))
    return TCL_ERROR;
  XFER_BLOCK_OPTIONS options;
  options.exclude_subblocks = args.has("exclude_subblocks");
  options.obfuscate_names = args.has("obfuscate_names");
  std::string file = args.value("file"), error;
  if (!xfer_export_block(args.value("project"), args.value("revision"), args.value("block"), options, file, &error))
    return failed(interp, error);
  return answer(interp, file);
}

int import_block(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv, {PROJECT, REVISION, BLOCK, FILE_OPTION})) return TCL_ERROR;
  std::string file = args.value("file"), error;
  if (!xfer_import_block(args.value("project"), args.value("revision"), args.value("block"), file, &error))
    return failed(interp, error);
  return answer(interp, file);
}

int convert_design(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv, {PROJECT, REVISION})) return TCL_ERROR;
  bool converted = false;
  std::string error;
  if (!xfer_convert_design(args.value("project"), args.value("revision"), converted, &error))
    return failed(interp, error);
  return answer(interp, converted ? 1L : 0L);
}

int design_metadata(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv, {PROJECT, REVISION})) return TCL_ERROR;
  std::vector<std::pair<std::string, std::string>> facts;
  std::string error;
  if (!xfer_design_metadata(args.value("project"), args.value("revision"), facts, &error))
    return failed(interp, error);
  Tcl_Obj* dictionary = Tcl_NewDictObj();
  for (auto const& [key, value] : facts)
    Tcl_DictObjPut(interp, dictionary, Tcl_NewStringObj(key.c_str(), -1), Tcl_NewStringObj(value.c_str(), -1));
  Tcl_SetObjResult(interp, dictionary);
  return TCL_OK;
}

int back_annotate_pins(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv, {PROJECT, REVISION})) return TCL_ERROR;
  std::string error;
  std::vector<std::string> left_out;
  bool read_only = false;
  if (!xfer_back_annotate_pins(args.value("project"), args.value("revision"), left_out, &error, &read_only))
    return failed_saving(interp, error, read_only);
  Tcl_Obj* pins = Tcl_NewListObj(0, nullptr);
  for (std::string const& pin : left_out) Tcl_ListObjAppendElement(interp, pins, Tcl_NewStringObj(pin.c_str(), -1));
  Tcl_SetObjResult(interp, pins);
  return TCL_OK;
}

int place_registers(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  ARGS args;
  if (!args.parse(interp, objc, objv, {PROJECT, REVISION})) return TCL_ERROR;
  unsigned placed = 0;
  std::string error;
  if (!xfer_place_registers(args.value("project"), args.value("revision"), placed, &error))
    return failed(interp, error);
  return answer(interp, static_cast<long>(placed));
}

// The import flow's check, called by ::korvane::database_manager's
// check_netlist_for_import_database with the revision and the project: answers 1
// when the revision's design export can be imported, else fails with the reason.
int check_netlist_for_import(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "revision project");
    return TCL_ERROR;
  }
  std::string error;
  if (!xfer_check_design_import(Tcl_GetString(objv[2]), Tcl_GetString(objv[1]), &error))
    return failed(interp, error);
  return answer(interp, 1L);
}

// A script's report, posted so that the run's message file holds it too.
int post_info(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "text");
    return TCL_ERROR;
  }
  msg_post_plain_info(Tcl_GetString(objv[1]));
  return TCL_OK;
}

int post_warning(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "text");
    return TCL_ERROR;
  }
  MSG_W warning(nullptr);
  warning.set_text(Tcl_GetString(objv[1]), {});
  warning.post();
  return TCL_OK;
}

struct COMMAND {
  char const* name;
  Tcl_ObjCmdProc* function;
};

constexpr COMMAND l_commands[] = {
    {"export_design", &export_design},   {"import_design", &import_design},
    {"export_block", &export_block},     {"import_block", &import_block},
    {"convert_design", &convert_design}, {"design_metadata", &design_metadata},
    {"back_annotate_pins", &back_annotate_pins}, {"place_registers", &place_registers},
    {"post_info", &post_info}, {"post_warning", &post_warning},
};

}  // namespace

// The commands work on the process's design database, which only the glue's own
// interpreter reaches; a Tcl shell that loads the library is refused at once.
extern "C" int Kdesign_Init(Tcl_Interp* interp) {
  if (interp != btcl_get_interpreter()) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("the package ::korvane::design runs only in the interpreter of "
                                              "korvane_cdb (korvane_cdb -t script.tcl), not in a Tcl shell",
                                              -1));
    return TCL_ERROR;
  }
  Tcl_Namespace* ns = Tcl_FindNamespace(interp, PACKAGE, nullptr, 0);
  if (ns == nullptr) ns = Tcl_CreateNamespace(interp, PACKAGE, nullptr, nullptr);
  if (ns == nullptr) return TCL_ERROR;
  for (COMMAND const& command : l_commands) {
    Tcl_CreateObjCommand(interp, (std::string(PACKAGE) + "::" + command.name).c_str(), command.function, nullptr,
                         nullptr);
    Tcl_Export(interp, ns, command.name, 0);
  }
  return Tcl_PkgProvide(interp, PACKAGE, VERSION);
}

// Not done by a static initialiser: one that calls Tcl while a Tcl shell loads the
// library waits forever on the lock the shell's "load" holds.
void btcl_register_design_package() { Tcl_StaticPackage(nullptr, "Kdesign", &Kdesign_Init, nullptr); }

void btcl_register_import_check(Tcl_Interp* interp) {
  Tcl_CreateObjCommand(interp, "_internal_check_netlist_for_import_database_internal_", &check_netlist_for_import,
                       nullptr, nullptr);
}
