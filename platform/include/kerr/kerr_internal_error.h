#pragma once
// Internal-error report: impossible states end the process after printing the
// module, source file, line and text. Tests replace the handler to observe the text.
#include <string>

using MSG_INTERNAL_ERROR_HANDLER = void (*)(char const* module, char const* file, int line,
                                            std::string const& text);

// Exit status of a process ended by an internal error.
inline constexpr int MSG_INTERNAL_ERROR_EXIT_STATUS = 70;

// Reports the error through the installed handler; if the handler returns, the
// process ends with MSG_INTERNAL_ERROR_EXIT_STATUS.
[[noreturn]] void msg_internal_error(char const* module, char const* file, int line,
                                     std::string const& text);

// Installs a handler (null restores the default) and answers the previous one.
MSG_INTERNAL_ERROR_HANDLER msg_set_internal_error_handler(MSG_INTERNAL_ERROR_HANDLER handler);

#ifndef KMODULE_NAME
#define KMODULE_NAME "KPLAT"
#endif

// Report an internal error of the compiling module with a fixed or built text.
#define KINTERNAL_ERROR(text) ::msg_internal_error(KMODULE_NAME, __FILE__, __LINE__, (text))
// Report the failed condition's own text unless it holds.
#define KASSERT(cond)                                                                  \
  do {                                                                                 \
    if (!(cond)) ::msg_internal_error(KMODULE_NAME, __FILE__, __LINE__, #cond);        \
  } while (0)
