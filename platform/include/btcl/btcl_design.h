#pragma once
// The platform's Tcl command that opens a project and loads its compiled design,
// as a program's database initialisation does:
//   ::korvane::load_design ?-revision <revision>? <project>
// The design database installs the loader; until then the command fails.
#include <tcl.h>

#include <string>

// Opens the project (the revision is empty when none was given) and loads the
// latest snapshot of its design; posts its own messages and answers success.
using BTCL_DESIGN_LOADER = bool (*)(std::string const& project, std::string const& revision);

void btcl_set_design_loader(BTCL_DESIGN_LOADER loader);

// Creates the command in the interpreter (done for the glue's own interpreter).
void btcl_register_design_commands(Tcl_Interp* interp);

// Creates the import flow's check "_internal_check_netlist_for_import_database_internal_
// <revision> <project>" (done for the glue's own interpreter): answers 1 when the
// revision's design export file can be imported into the project, else fails
// with the reason.
void btcl_register_import_check(Tcl_Interp* interp);

// Makes the package ::korvane::design known to Tcl as the static package "Kdesign"
// (done by btcl_initialize_interpreter); only the glue's own interpreter can load it.
void btcl_register_design_package();
