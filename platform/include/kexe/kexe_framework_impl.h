#pragma once
// Internals of the framework driver, shared with its tests.
#include <string>
#include <utility>
#include <vector>

#include "kexe/kexe_framework.h"

KEXE_FRAMEWORK* kexe_get_framework();
void kexe_set_command_line(int argc, char** argv);
// The value of the option whose handler is running, when its row runs a script
// (script flags set); empty otherwise. Scripts sourced by that handler get it as
// their last word.
std::string const& kexe_get_script_option_value();
// The option whose handler is running, as the user typed it ("--export_block");
// empty outside a handler.
std::string const& kexe_get_option_word();

// While deferring (the driver does while the options' handlers run), sourcing a
// script only records it as the run's hand-off, with the running option's value
// appended to the script arguments; a second, different script is an error. The
// driver then sources the hand-off once, with every handler's words.
void kexe_tcl_defer_handoffs(bool defer);
bool kexe_tcl_has_pending_handoff();
// Sources the recorded hand-off with the script arguments, records its outcome as
// the run's script result and answers it; nothing stays recorded.
bool kexe_tcl_run_pending_handoff();

namespace kexe_detail {

struct PARSED_COMMAND_LINE {
  std::vector<std::pair<KEXE_OPTION_DEFINITION const*, std::string>> options;
  std::vector<std::string> script_args;
  bool help = false;
};

KEXE_OPTION_DEFINITION const* find_option(KEXE_OPTION_DEFINITION const* const* tables,
                                          std::string_view name);
// Fills `out`; a malformed command line posts an error and answers false.
bool parse_command_line(KEXE_FRAMEWORK& framework, KEXE_OPTION_DEFINITION const* const* tables,
                        int argc, char** argv, PARSED_COMMAND_LINE& out);
// The run's message file: "<project file>.<exe>.kmsg" beside the project.
void set_message_file_for_project(KEXE_FRAMEWORK const& framework);

}  // namespace kexe_detail
