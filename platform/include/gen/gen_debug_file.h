#pragma once
// The debug files that INI switches ask for, opened as the message file is: never through
// a link at the name, never waiting on a named pipe, only a regular file. A file that
// cannot be had gives one warning naming it and why (once a path in a process), and the
// run goes on without it.
#include <cstdio>
#include <string>
#include <string_view>

// Opens the debug file for writing from its start, or with `append` at its end; null,
// the warning given, when it is refused. Close it with std::fclose.
std::FILE* gen_open_debug_file(std::string const& path, bool append = false);
// Writes the whole text as the debug file; false, the warning given, when it is refused.
bool gen_write_debug_file(std::string const& path, std::string_view text);
