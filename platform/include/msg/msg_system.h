#pragma once
// Process-wide state of the message system: initialisation, the console and the
// run's message file, error counting, the debug channel and the executable main.
#include <cstdarg>
#include <string>

#include "msg/msg_post.h"

// Set once the message system is initialised (by msg_exe_main or msg_initialize).
extern bool msg_initialized;
void msg_initialize();

// The run's message file: one JSON object per posted message and line
// ({"type", "id", "key", "text", "level", "sub"}); empty path for none.
void msg_set_message_file(std::string const& path);
std::string const& msg_get_message_file();

// Errors posted in this process (sub-messages included).
int msg_error_count();
void msg_reset_error_count();

// Writes the console line(s) of a message and records it in the message file.
void msg_post_to_console(MSG_POST const& msg);

// Debug channel: INI value "debug_msg_modules" such as "KATM:2, CUT:3" turns
// a module's debug lines on up to a level (a module without ":N" means level 2).
bool msg_debug_is_on(char const* module, MSG_D_LEVEL level);
bool msg_debug_any_module_on();
void msg_reload_debug_settings();
void msg_local_vdebug(char const* module, MSG_D_LEVEL level, char const* format, va_list args);
// Writes without asking whether the module is on.
void msg_local_vdebug_no_checking_impl(char const* module, char const* format, ...);

// Executable main: initialises the message system, runs the program's main and
// answers its result.
using MSG_EXE_MAIN_FN = int (*)(int argc, char** argv);
void msg_set_stack_size(unsigned long bytes);
int msg_exe_main(int argc, char** argv, MSG_EXE_MAIN_FN main_fn);

// Fills %N!c! placeholders of a text from values already made text, by position.
std::string msg_fill_placeholders(std::string const& text, std::vector<std::string> const& args);
