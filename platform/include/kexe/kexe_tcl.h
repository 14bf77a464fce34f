#pragma once
// Tcl in the executable framework: the run's list of script arguments and the
// sourcing of scripts in the framework's interpreter. The framework runs the
// script of "-t script.tcl" through this code; programs need no set-up of their own.
#include <string>
#include <vector>

class KEXE_FRAMEWORK;

// Appends one word to the script arguments; words stay in the order appended.
void kexe_tcl_add_to_args_list(char const* word);
std::vector<std::string> const& kexe_tcl_get_args_list();
void kexe_tcl_clear_args_list();

// Where a script is looked up: an absolute path stays as it is; a relative one,
// such as "common/tcl/internal/x.tcl", lies under <prefix>/share/korvane of the
// installed program (never the working directory).
std::string kexe_tcl_get_script_fullpath(char const* path);

// Source the script with argv set to the script arguments, record the outcome as
// the run's script result and answer non-zero on success. A missing or failing
// script posts an error. Called by an option's handler in kexe_standard_main, they
// only make the script the run's hand-off, which the driver sources once every
// handler has added its words (see kexe_tcl_defer_handoffs). The plain form also refuses a run whose command line names
// a project, which such a script does not take; the bypass form, for scripts that
// are handed the project among their arguments, skips that check.
int kexe_tcl_source_tcl_script(char const* path);
int kexe_tcl_source_tcl_script_bypass_incompatible_args_check(char const* path);

// Runs the script at the path as given with argv set to args through the runner
// the Tcl glue installed (the framework's runner for "-t"); answers success.
bool kexe_tcl_run_script(KEXE_FRAMEWORK* framework, std::string const& script,
                         std::vector<std::string> const& args);
