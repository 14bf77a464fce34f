// ::korvane::load_design: opens a project and loads its design through the
// loader the design database installs.
#include "btcl/btcl_design.h"

#include <string>
#include <string_view>

#include "btcl/btcl.h"
#include "msg/msg_short_of_memory.h"

namespace {

BTCL_DESIGN_LOADER l_loader = nullptr;

enum LOAD_DESIGN_ARGUMENT : int { ARG_H = 1, ARG_HELP, ARG_LONG_HELP, ARG_PROJECT, ARG_REVISION };
constexpr char const* ARGUMENT_NAMES[] = {"", "h", "help", "long_help", "project", "revision"};
constexpr int NAMED_ARGUMENTS[] = {ARG_H, ARG_HELP, ARG_LONG_HELP, ARG_REVISION};

char const* name_of(int argument) {
  return argument > 0 && argument <= ARG_REVISION ? ARGUMENT_NAMES[argument] : "";
}

// An exact name, else the one named argument the text abbreviates; 0 for none.
int argument_of(char const* text) {
  std::string_view const name = text != nullptr ? text : "";
  int found = 0;
  for (int const argument : NAMED_ARGUMENTS) {
    if (name == ARGUMENT_NAMES[argument]) return argument;
    if (!name.empty() && std::string_view(ARGUMENT_NAMES[argument]).starts_with(name))
      found = found == 0 ? argument : -1;
  }
  return found > 0 ? found : 0;
}

constexpr BTCL_ARG_DEFINITION l_arguments[] = {
    {ARG_REVISION, 1, BTCL_ARG_OPTIONAL, 0, 0},
    {ARG_PROJECT, 1, BTCL_ARG_POSITIONAL, 0, 0},
    {0, 0, 0, 0, 0},
};
constexpr BTCL_CMD_DEFINITION l_definition = {"korvane",    "load_design", &name_of,
                                              &argument_of, nullptr,       nullptr,
                                              l_arguments,  nullptr,       nullptr};

int load_design(ClientData, Tcl_Interp*, int argc, char const** argv) {
  static BTCL_CMD const command(&l_definition);
  BTCL_ARGS args;
  bool help = false;
  if (int const code = args.process_tcl_command_arguments(&command, &help, argc, argv);
      code != TCL_OK || help)
    return code;
  char const* project = args.get_value(ARG_PROJECT);
  char const* revision = args.get_value(ARG_REVISION);
  if (l_loader == nullptr) {
    btcl_error_msg_impl("ERROR: No design database is available to load project %s.", project);
    return TCL_ERROR;
  }
  bool loaded = false;
  try {
    loaded = l_loader(project, revision != nullptr ? revision : "");
  } catch (...) {  // a shortage ends here, not through Tcl's frames, which would be left torn
    msg_end_run_if_short_of_memory(std::string("the design of project ") + project);
    throw;
  }
  if (!loaded) {
    btcl_error_msg_impl("ERROR: Cannot load the design of project %s.", project);
    return TCL_ERROR;
  }
  return TCL_OK;
}

}  // namespace

void btcl_set_design_loader(BTCL_DESIGN_LOADER loader) { l_loader = loader; }

void btcl_register_design_commands(Tcl_Interp* interp) {
  Tcl_CreateCommand(interp, "::korvane::load_design", &load_design, nullptr, nullptr);
  if (Tcl_Namespace* ns = Tcl_FindNamespace(interp, "::korvane", nullptr, 0))
    Tcl_Export(interp, ns, "load_design", 0);
}
